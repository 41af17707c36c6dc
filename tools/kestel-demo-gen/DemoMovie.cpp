#include "DemoMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "platform/MovieWriter.h"

namespace kestel::demo {

namespace {

constexpr int kFps = 12, kSeconds = 3, kRate = 22050;
constexpr double kPi = 3.14159265358979;

// The movie writer writes files; the generator works in memory, so the movie passes through a
// scratch file that is removed again.
class ScratchFile {
public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestel-demo-movie-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw FileError(pattern, "cannot create a scratch file");
    ::close(fd);
    path_ = pattern;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Picture k: the cave wall, the lantern in the middle, its flame and its light by then.
void PaintPicture(const DemoPalette& pal, int k, std::vector<uint8_t>& rgb) {
  const auto& c = pal.Colors();
  const double t = double(k) / (kFps * kSeconds - 1);
  const double lit = std::clamp((t - 0.2) / 0.6, 0.0, 1.0);  // 0 dark, 1 fully lit
  const double radius = 8 + 70 * lit;
  const int cx = kLanternMovieWidth / 2, cy = 64;
  for (int y = 0; y < kLanternMovieHeight; ++y)
    for (int x = 0; x < kLanternMovieWidth; ++x) {
      // Rock in the dark: a few shades by smooth noise.
      const double n = SmoothNoise(x, y, 12, 5) * 0.7 + Noise(x, y, 9) * 0.3;
      Rgb px = c[pal.Ramp("rock", 1 + int(n * 3))];
      // The light: warm near the lantern, fading out at the radius.
      const double d = std::hypot(x - cx, (y - cy) * 1.2);
      const double glow = std::clamp(1 - d / radius, 0.0, 1.0);
      if (glow > 0) {
        px = Mix(px, c[pal.Ramp("ember", 5)], glow * 0.9 * lit);
        px = Mix(px, c[pal.Ramp("gold", 7)], glow * glow * lit);
      }
      // The lantern: a frame of wood with a glass pane and a cap.
      const int lx = x - cx, ly = y - cy;
      if (std::abs(lx) <= 9 && ly >= -14 && ly <= 14) {
        const bool frame = std::abs(lx) >= 8 || ly <= -13 || ly >= 13;
        px = frame ? c[pal.Ramp("wood", 2)] : Mix(c[pal.Ramp("navy", 1)], c[pal.Ramp("gold", 5)], lit);
      }
      if (std::abs(lx) <= 4 && ly >= -19 && ly < -14) px = c[pal.Ramp("wood", 3)];
      // The flame, flickering as it grows.
      const double flame = std::sqrt(lit) * (14 + 2 * std::sin(k * 1.7));
      const double fy = ly - 8;
      if (lit > 0 && fy < 0 && -fy < flame && std::abs(lx) < std::sin(kPi * -fy / flame) * 4.5 + 0.5)
        px = -fy < flame * 0.5 ? c[pal.Ramp("ember", 7)] : c[pal.Ramp("ember", 6)];
      uint8_t* p = &rgb[3 * (y * kLanternMovieWidth + x)];
      p[0] = px.r, p[1] = px.g, p[2] = px.b;
    }
}

// The sound track: a crackle when the flame catches, then a warm chord swelling and fading.
std::vector<int16_t> SoundTrack() {
  const int n = kRate * kSeconds;
  std::vector<int16_t> out(2 * static_cast<size_t>(n));
  const double chord[] = {220.0, 277.18, 329.63, 440.0};
  for (int i = 0; i < n; ++i) {
    const double s = double(i) / kRate;
    double crackle = 0;
    if (s > 0.5 && s < 1.3) {
      const double env = std::exp(-(s - 0.5) * 4);
      crackle = (Noise(i / 7, 3, 11) * 2 - 1) * env * (Noise(i / 300, 1, 12) > 0.6 ? 0.5 : 0.12);
    }
    const double swell = std::clamp((s - 0.7) / 1.0, 0.0, 1.0) * std::clamp((kSeconds - s) / 0.6, 0.0, 1.0);
    double left = crackle, right = crackle;
    for (size_t v = 0; v < std::size(chord); ++v) {
      const double tone = std::sin(2 * kPi * chord[v] * s) * swell * 0.12;
      left += tone * (v % 2 ? 0.7 : 1.0);
      right += tone * (v % 2 ? 1.0 : 0.7);
    }
    out[2 * i] = static_cast<int16_t>(std::lround(std::clamp(left, -1.0, 1.0) * 30000));
    out[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(right, -1.0, 1.0) * 30000));
  }
  return out;
}

}  // namespace

std::vector<uint8_t> MakeLanternMovie(const DemoPalette& pal) {
  ScratchFile scratch;
  {
    platform::MovieSpec spec;
    spec.width = kLanternMovieWidth;
    spec.height = kLanternMovieHeight;
    spec.framesPerSecond = kFps;
    spec.sampleRate = kRate;
    platform::MovieWriter writer(scratch.Path(), spec);
    std::vector<uint8_t> rgb(3 * kLanternMovieWidth * kLanternMovieHeight);
    const std::vector<int16_t> sound = SoundTrack();
    constexpr int kSoundPerPicture = kRate / kFps;
    for (int k = 0; k < kFps * kSeconds; ++k) {
      PaintPicture(pal, k, rgb);
      writer.AddPicture(rgb.data());
      writer.AddSound(sound.data() + 2 * static_cast<size_t>(k) * kSoundPerPicture, kSoundPerPicture);
    }
    writer.Finish();
  }
  return ReadFileBytes(scratch.Path());
}

}  // namespace kestel::demo
