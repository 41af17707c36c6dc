// The seam between the player and its movie module (kestel-movie.so): FFmpeg and the codecs it
// brings are mapped only when the first movie plays, so the player starts without them. The
// module exports one C function, kMovieEntryName, of type MovieEntry; it returns a MovieReader.
//
// No exception crosses the seam: a reader that fails keeps the reason in Error() and the
// player's side (MovieDecoder) raises it as a movie error.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestel::platform {

class MovieReader {
public:
  virtual ~MovieReader() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool HasSound() const = 0;
  // As MovieDecoder's namesakes; a failure sets Error() and the movie goes no further.
  virtual bool AdvanceTo(int64_t ms) = 0;
  virtual bool HasPicture() const = 0;
  virtual void ScalePicture(uint16_t* pixels, int width, int height, int stride) = 0;
  virtual int ReadSound(float* out, int frames) = 0;
  virtual bool EndedAt(int64_t ms) const = 0;
  // Why the movie cannot go on; empty while nothing failed.
  virtual const char* Error() const = 0;
};

// Bumped whenever MovieReader changes, so that a module from another build is refused.
inline constexpr int kMovieSeamVersion = 1;
inline constexpr char kMovieEntryName[] = "kestel_open_movie";

// Opens the movie at `path` with its sound as stereo floats at `sampleRate`. nullptr on failure,
// with the reason (NUL-terminated, cut to `reasonSize`) in `reason`.
using MovieEntry = MovieReader* (*)(int seamVersion, const char* path, int sampleRate, char* reason,
                                    size_t reasonSize);

}  // namespace kestel::platform
