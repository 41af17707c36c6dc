// Writes a movie of our own making through FFmpeg's encoders: MJPEG pictures and 16-bit PCM
// stereo sound in an AVI file. The demo generator makes the demo's movie with it and the tests
// make theirs. The output is bit-exact: the same pictures and sound give the same bytes.
//
// Failures are kestel::FileError naming the file ("Movie Error(REASON)").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kestel::platform {

struct MovieSpec {
  int width = 160, height = 120;  // even
  int framesPerSecond = 10;
  int sampleRate = 22050;         // 0: no sound track
  int quality = 3;                // JPEG quantiser, 2 (best) to 31
};

class MovieWriter {
public:
  MovieWriter(const std::string& path, const MovieSpec& spec);
  ~MovieWriter();
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // The next picture: width x height RGB triples, rows top down.
  void AddPicture(const uint8_t* rgb);
  // More sound: `frames` interleaved stereo samples.
  void AddSound(const int16_t* samples, int frames);
  // Flushes the encoders and completes the file; nothing may be added afterwards.
  void Finish();

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace kestel::platform
