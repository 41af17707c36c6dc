#include "platform/AudioSynth.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <unistd.h>

namespace kestel::platform {

namespace {

// FluidSynth's default gain (0.2) leaves General MIDI songs far quieter than WAV music.
constexpr double kSynthGain = 0.5;

void SilenceFluidSynthLog() {
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

std::vector<std::string> DefaultSoundFontCandidates() {
  std::vector<std::string> list;
  if (const char* env = std::getenv("KESTEL_SOUNDFONT"); env && *env) list.emplace_back(env);
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                           "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2",
                           "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                           "/usr/share/sounds/sf3/MuseScore_General.sf3"})
    list.emplace_back(path);
  return list;
}

struct AudioSynth::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Impl() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

AudioSynth::AudioSynth(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioSynth::~AudioSynth() = default;

std::unique_ptr<AudioSynth> AudioSynth::Create(int sampleRate, const std::vector<std::string>& candidates,
                                               std::string& loaded) {
  SilenceFluidSynthLog();
  auto impl = std::make_unique<Impl>();
  impl->settings = new_fluid_settings();
  if (!impl->settings) return nullptr;
  fluid_settings_setnum(impl->settings, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(impl->settings, "synth.gain", kSynthGain);
  // Only one thread at a time drives the synth (the loader thread, then the mixer).
  fluid_settings_setint(impl->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(impl->settings, "synth.lock-memory", 0);
  fluid_settings_setint(impl->settings, "synth.polyphony", 128);
  impl->synth = new_fluid_synth(impl->settings);
  if (!impl->synth) return nullptr;
  for (const std::string& path : candidates) {
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) continue;
    if (fluid_synth_sfload(impl->synth, path.c_str(), 1) != FLUID_FAILED) {
      loaded = path;
      return std::unique_ptr<AudioSynth>(new AudioSynth(std::move(impl)));
    }
  }
  return nullptr;
}

void AudioSynth::Send(uint8_t status, uint8_t d1, uint8_t d2) {
  fluid_synth_t* s = impl_->synth;
  const int ch = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, d1); break;
    case 0x90: d2 ? fluid_synth_noteon(s, ch, d1, d2) : fluid_synth_noteoff(s, ch, d1); break;
    case 0xA0: fluid_synth_key_pressure(s, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(s, ch, d2 << 7 | d1); break;
    default: break;
  }
}

void AudioSynth::AllNotesOff() { fluid_synth_all_notes_off(impl_->synth, -1); }

void AudioSynth::Reset() { fluid_synth_system_reset(impl_->synth); }

void AudioSynth::Render(float* left, float* right, int frames) {
  fluid_synth_write_float(impl_->synth, frames, left, 0, 1, right, 0, 1);
}

}  // namespace kestel::platform
