// Movie files: AVI (Cinepak, MJPEG, MPEG-4 and others, with PCM, ADPCM or MP3 sound) and
// MPEG-1, read by FFmpeg inside the movie module (MovieModule.h), which is loaded when the first
// movie opens. The display driver's PlayMovie asks for the picture due at a moment of the movie,
// scaled into the board, and for the sound as it plays it; nothing here keeps time.
//
// Every failure is a kestel::FileError naming the file, its message "Movie Error(REASON)" with
// FFmpeg's reason, or the module's and dlerror()'s when the module cannot be loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/MovieReader.h"

namespace kestel::platform {

class MovieDecoder {
public:
  // Opens the movie; its sound comes out as interleaved stereo floats at `sampleRate`.
  MovieDecoder(const std::string& path, int sampleRate);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  int Width() const;
  int Height() const;
  bool HasSound() const;

  // Makes the last picture that starts at or before `ms` (movie time) current; true when that
  // changed the picture. A movie whose pictures all fail to decode raises at its end.
  bool AdvanceTo(int64_t ms);
  bool HasPicture() const;
  // The current picture scaled to width x height 5-6-5 pixels (`stride` in pixels).
  void ScalePicture(uint16_t* pixels, int width, int height, int stride);
  // Up to `frames` stereo frames of sound; fewer (0) once the sound is used up.
  int ReadSound(float* out, int frames);
  // Whether everything is decoded and shown or handed out and `ms` lies past the last picture's
  // and the sound's end.
  bool EndedAt(int64_t ms) const;

private:
  // Raises the reader's failure, if any, as the movie error.
  void Check() const;

  std::string path_;
  std::unique_ptr<MovieReader> reader_;
};

}  // namespace kestel::platform
