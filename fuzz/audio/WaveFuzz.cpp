// Feeds arbitrary bytes to the WAV decoder: only its own errors may come out, and what it
// accepts must be whole frames.
#include "common/Error.h"
#include "platform/AudioWave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto clip = kestel::platform::DecodeWave(data, size, "fuzz.wav");
    if (clip->channels < 1 || clip->channels > 2 || clip->samples.size() % clip->channels) __builtin_trap();
  } catch (const kestel::Error&) {
  }
  return 0;
}
