// The General MIDI synthesiser behind MIDI music: FluidSynth with a SoundFont from the system.
// Made on a loader thread (AudioEngine::InitMidi); after that only the mixer, on the audio
// thread, drives it.
// FluidSynth stays hidden here so that only src/platform sees its headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestel::platform {

// Where a SoundFont is looked for: $KESTEL_SOUNDFONT first, then the Debian packages' places.
std::vector<std::string> DefaultSoundFontCandidates();

class AudioSynth {
public:
  // Loads the first candidate that FluidSynth accepts; nullptr when none does.
  // `loaded` receives the path that was used.
  static std::unique_ptr<AudioSynth> Create(int sampleRate, const std::vector<std::string>& candidates,
                                            std::string& loaded);
  ~AudioSynth();
  AudioSynth(const AudioSynth&) = delete;
  AudioSynth& operator=(const AudioSynth&) = delete;

  // Audio thread only; none of these allocate.
  void Send(uint8_t status, uint8_t data1, uint8_t data2);
  void AllNotesOff();
  void Reset();  // programs, controllers and sounding notes back to power-on
  // Renders `frames` frames, replacing the contents of `left` and `right`.
  void Render(float* left, float* right, int frames);

private:
  struct Impl;
  explicit AudioSynth(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestel::platform
