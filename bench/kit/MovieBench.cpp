// A movie's cost per frame at 320 x 240 against one plain copy of a 320 x 240 board: the next
// picture decoded (MJPEG, as the demo's movie is) and scaled into a 5-6-5 board, its sound read
// along. The movie is made once by our own writer: 320 x 240 at 30 pictures a second with a
// moving pattern, so every picture differs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "kit/VeliskSheet.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieWriter.h"

namespace {

using namespace kestel::platform;

constexpr int kWidth = 320, kHeight = 240, kFps = 30, kPictures = 90, kRate = 22050;

std::string BenchMovie() {
  const std::string path = (std::filesystem::temp_directory_path() / "kestel-bench-movie.avi").string();
  MovieSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.framesPerSecond = kFps;
  spec.sampleRate = kRate;
  MovieWriter writer(path, spec);
  std::vector<uint8_t> rgb(3 * kWidth * kHeight);
  std::vector<int16_t> sound(2 * kRate / kFps);
  for (int k = 0; k < kPictures; ++k) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &rgb[3 * (y * kWidth + x)];
        p[0] = static_cast<uint8_t>((x + 3 * k) ^ y);
        p[1] = static_cast<uint8_t>(y * 2 + k);
        p[2] = static_cast<uint8_t>(x - k * 5);
      }
    writer.AddPicture(rgb.data());
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<int16_t>((i * 97 + k * 31) % 4000);
    writer.AddSound(sound.data(), static_cast<int>(sound.size() / 2));
  }
  writer.Finish();
  return path;
}

void BM_MovieFrame320x240(benchmark::State& state) {
  static const std::string path = BenchMovie();
  kestel::TVeliskBoard board(kWidth, kHeight);
  std::vector<float> sound(2 * 2048);
  auto movie = std::make_unique<MovieDecoder>(path, 44100);
  int64_t ms = 0;
  for (auto _ : state) {
    // One picture later each time; the movie starts over when it runs out.
    ms += 1000 / kFps;
    if (movie->EndedAt(ms) || ms >= kPictures * 1000 / kFps) {
      state.PauseTiming();
      movie = std::make_unique<MovieDecoder>(path, 44100);
      ms = 0;
      state.ResumeTiming();
    }
    movie->AdvanceTo(ms);
    movie->ScalePicture(board.Pixels(), board.Width(), board.Height(), board.Stride());
    movie->ReadSound(sound.data(), 44100 / kFps);
    benchmark::DoNotOptimize(board.Pixels());
  }
}
BENCHMARK(BM_MovieFrame320x240);

}  // namespace
