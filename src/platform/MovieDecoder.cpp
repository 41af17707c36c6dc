/*
 * Forwards each call to the MovieReader that OpenMovieReader made, which throws when the module or
 * movie cannot open. After AdvanceTo, ScalePicture and ReadSound, Check turns the reader's Error
 * text into a thrown MovieError naming the path; the other queries pass through unchecked.
 */
#include "platform/MovieDecoder.h"

#include "platform/MovieError.h"
#include "platform/MovieModule.h"

namespace kestel::platform {

MovieDecoder::MovieDecoder(const std::string& path, int sampleRate)
    : path_(path), reader_(OpenMovieReader(path, sampleRate)) {}

MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::Check() const {
  // A null or empty reason means nothing has failed.
  if (const char* reason = reader_->Error(); reason && *reason) throw MovieError(path_, reason);
}

int MovieDecoder::Width() const { return reader_->Width(); }
int MovieDecoder::Height() const { return reader_->Height(); }
bool MovieDecoder::HasSound() const { return reader_->HasSound(); }
bool MovieDecoder::HasPicture() const { return reader_->HasPicture(); }

bool MovieDecoder::AdvanceTo(int64_t ms) {
  const bool changed = reader_->AdvanceTo(ms);
  Check();
  return changed;
}

void MovieDecoder::ScalePicture(uint16_t* pixels, int width, int height, int stride) {
  reader_->ScalePicture(pixels, width, height, stride);
  Check();
}

int MovieDecoder::ReadSound(float* out, int frames) {
  const int n = reader_->ReadSound(out, frames);
  Check();
  return n;
}

bool MovieDecoder::EndedAt(int64_t ms) const { return reader_->EndedAt(ms); }

}  // namespace kestel::platform
