// Tiny WAV and MIDI files made on the spot for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kestel::testing {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutBe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A PCM WAV; `samples` are interleaved, full scale +-1.
inline std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int rate, int channels, int bits) {
  std::vector<uint8_t> data;
  for (float s : samples) {
    if (bits == 8) data.push_back(static_cast<uint8_t>(std::lround(128 + s * 127)));
    else PutLe(data, static_cast<uint32_t>(static_cast<int16_t>(std::lround(s * 32767))), 2);
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, static_cast<uint32_t>(rate), 4);
  PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  PutLe(out, static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A mono sine of `hz` lasting `ms`, at amplitude `amp`.
inline std::vector<float> Sine(double hz, int ms, int rate, float amp = 0.5f) {
  std::vector<float> s(static_cast<size_t>(rate) * static_cast<size_t>(ms) / 1000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = amp * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  return s;
}

// One MIDI track chunk from raw event bytes (delta times included); adds the end of track.
inline std::vector<uint8_t> Track(std::vector<uint8_t> events, uint32_t endDelta = 0) {
  if (endDelta >= 128) {
    events.push_back(static_cast<uint8_t>(0x80 | endDelta >> 7));
    events.push_back(static_cast<uint8_t>(endDelta & 0x7F));
  } else {
    events.push_back(static_cast<uint8_t>(endDelta));
  }
  events.insert(events.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  PutBe(out, static_cast<uint32_t>(events.size()), 4);
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

inline std::vector<uint8_t> MakeMidi(int format, int division, const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  PutBe(out, static_cast<uint32_t>(format), 2);
  PutBe(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBe(out, static_cast<uint32_t>(division), 2);
  for (const auto& t : tracks) out.insert(out.end(), t.begin(), t.end());
  return out;
}

// A one-second tune at 120 bpm (division 480: 960 ticks a second): a piano note held for
// half a second, then silence until the end at tick 960.
inline std::vector<uint8_t> OneSecondTune() {
  return MakeMidi(0, 480, {Track({0x00, 0xC0, 0x00,           // program: piano
                                  0x00, 0x90, 60, 100,        // note on
                                  0x83, 0x60, 0x80, 60, 0},   // 480 ticks later: note off
                                 480)});
}

// A scratch folder removed with the test.
class TempDir {
public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("kestel-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

}  // namespace kestel::testing
