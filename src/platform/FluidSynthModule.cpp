// The synthesiser module: FluidSynth behind the AudioSynth seam. Built as kestel-synth.so and
// loaded by the player's SoundFont loader thread.
#include "platform/AudioSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include <unistd.h>

namespace kestel::platform {

namespace {

// FluidSynth's default gain (0.2) leaves General MIDI songs far quieter than WAV music.
constexpr double kSynthGain = 0.5;

// Installing a null handler for every level from panic to debug keeps FluidSynth from printing
// anything of its own.
void SilenceFluidSynthLog() {
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

class FluidSynth final : public AudioSynth {
public:
  ~FluidSynth() override {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  // Settings and an empty synth; false when FluidSynth cannot make them.
  bool Make(int sampleRate) {
    settings_ = new_fluid_settings();
    // If the synth cannot be made after this, settings_ stays set and the destructor frees it, so
    // the caller only deletes the object.
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings_, "synth.gain", kSynthGain);
    // Only one thread at a time drives the synth (the loader thread, then the mixer).
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setint(settings_, "synth.polyphony", 128);
    synth_ = new_fluid_synth(settings_);
    return synth_ != nullptr;
  }

  // The last argument resets the presets to the new font; the call answers the font's id, or
  // FLUID_FAILED.
  bool LoadSoundFont(const char* path) { return fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED; }

  // The high nibble of status picks the message and the low nibble the channel 0..15; system
  // messages (0xF0 and up) are ignored.
  void Send(uint8_t status, uint8_t d1, uint8_t d2) override {
    fluid_synth_t* s = synth_;
    const int ch = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(s, ch, d1); break;
      // A note-on with velocity 0 is treated as a note-off, as MIDI allows.
      case 0x90: d2 ? fluid_synth_noteon(s, ch, d1, d2) : fluid_synth_noteoff(s, ch, d1); break;
      case 0xA0: fluid_synth_key_pressure(s, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(s, ch, d1, d2); break;
      case 0xC0: fluid_synth_program_change(s, ch, d1); break;
      case 0xD0: fluid_synth_channel_pressure(s, ch, d1); break;
      // The two data bytes form a 14-bit bend, low seven bits first: d1 0x00 and d2 0x40 give
      // 8192, the centre.
      case 0xE0: fluid_synth_pitch_bend(s, ch, d2 << 7 | d1); break;
      default: break;
    }
  }

  // Channel -1 stops the notes on every channel.
  void AllNotesOff() override { fluid_synth_all_notes_off(synth_, -1); }

  void Reset() override { fluid_synth_system_reset(synth_); }

  void Render(float* left, float* right, int frames) override {
    // Offset 0 and increment 1 fill two separate, non-interleaved buffers of `frames` samples
    // each.
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
  }

private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

}  // namespace
}  // namespace kestel::platform

extern "C" __attribute__((visibility("default"))) kestel::platform::AudioSynth* kestel_make_synth(
    int seamVersion, int sampleRate, const char* const* candidates, size_t count, char* loaded, size_t loadedSize) {
  using namespace kestel::platform;
  // A module built against another AudioSynth layout is refused before anything is created.
  if (seamVersion != kSynthSeamVersion) return nullptr;
  SilenceFluidSynthLog();
  FluidSynth* synth = new (std::nothrow) FluidSynth;
  if (!synth || !synth->Make(sampleRate)) {
    delete synth;
    return nullptr;
  }
  for (size_t i = 0; i < count; ++i) {
    const char* path = candidates[i];
    // Null, empty and unreadable candidates are skipped; the first one FluidSynth loads wins.
    if (!path || !*path || ::access(path, R_OK) != 0) continue;
    if (synth->LoadSoundFont(path)) {
      if (loaded && loadedSize > 0) {
        // The path is cut to leave room for the terminator: loadedSize 8 and a 13-character path
        // copy 7 characters and a NUL.
        const size_t n = std::min(std::strlen(path), loadedSize - 1);
        std::memcpy(loaded, path, n);
        loaded[n] = '\0';
      }
      return synth;
    }
  }
  // When no candidate loads, the synth is freed, null is returned and `loaded` is left untouched.
  delete synth;
  return nullptr;
}
