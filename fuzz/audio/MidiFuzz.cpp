// Feeds arbitrary bytes to the MIDI reader, then walks the song's tick map as the mixer would:
// only the reader's own errors may come out.
#include "common/Error.h"
#include "platform/AudioMidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto song = kestel::platform::ParseMidi(data, size, "fuzz.mid");
    for (int i = 0; i <= 16; ++i) (void)song->TickAt(song->lengthUs * i / 16);
  } catch (const kestel::Error&) {
  }
  return 0;
}
