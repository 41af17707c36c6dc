// The General MIDI synthesiser behind MIDI music: FluidSynth with a SoundFont from the system,
// inside the synthesiser module (kestel-synth.so, found as SharedModule.h says) so that start-up
// maps none of FluidSynth's libraries. Made on a loader thread (AudioEngine::InitMidi); after
// that only the mixer, on the audio thread, drives it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestel::platform {

// Where a SoundFont is looked for: $KESTEL_SOUNDFONT first, then the Debian packages' places.
std::vector<std::string> DefaultSoundFontCandidates();

class AudioSynth {
public:
  virtual ~AudioSynth() = default;

  // Audio thread only; none of these allocate.
  virtual void Send(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  virtual void AllNotesOff() = 0;
  virtual void Reset() = 0;  // programs, controllers and sounding notes back to power-on
  // Renders `frames` frames, replacing the contents of `left` and `right`.
  virtual void Render(float* left, float* right, int frames) = 0;
};

inline constexpr char kSynthModuleFile[] = "kestel-synth.so";
// Bumped whenever AudioSynth or SynthEntry changes, so that a module from another build is refused.
inline constexpr int kSynthSeamVersion = 1;
inline constexpr char kSynthEntryName[] = "kestel_make_synth";
// The module's one export: a synth with the first of `candidates` that FluidSynth accepts, its
// path in `loaded` (NUL-terminated, cut to `loadedSize`); nullptr when none does. Never throws.
using SynthEntry = AudioSynth* (*)(int seamVersion, int sampleRate, const char* const* candidates, size_t count,
                                   char* loaded, size_t loadedSize);

// Loads the module (from `modulePath`, or the usual places when it is empty) and makes the
// synth. nullptr when the module cannot be loaded (`problem` says why, naming it) or no
// candidate loads (`problem` left empty). Once `abandoned` is set the SoundFont is not loaded:
// the module may take a moment to map, the SoundFont far longer.
std::unique_ptr<AudioSynth> MakeAudioSynth(const std::string& modulePath, int sampleRate,
                                           const std::vector<std::string>& candidates, std::string& loaded,
                                           std::string& problem, const std::atomic<bool>* abandoned = nullptr);

}  // namespace kestel::platform
