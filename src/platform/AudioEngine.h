// The audio engine behind the game's audio library binding (kit/Melvane): loads music and sound
// files on the game thread and posts commands to the mixer, which runs on SDL's audio thread.
// Without a device it runs the same mixer on a clock the game gives it (headless runs), or
// renders on demand into a buffer (tests, tools). Units are those of AudioMixer.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioMixer.h"

namespace kestel::platform {

enum class AudioOutput {
  Device,   // an SDL audio device; with none to be had the engine falls back to Clock
  Clock,    // no device: AdvanceTo mixes up to the given time and discards the sound
  Offline,  // no device, no clock: RenderFrames hands the mix to the caller
};

struct AudioOptions {
  int sampleRate = 44100;
  // Tried in order; empty list: MIDI music plays silently.
  std::vector<std::string> soundFonts;
  bool defaultSoundFonts = true;  // look in DefaultSoundFontCandidates() when soundFonts is empty
  // The synthesiser module's file; empty: the usual places (platform/SharedModule.h).
  std::string synthModule;
  // Receives each warning (one line, no newline); default: stderr.
  std::function<void(const std::string&)> warn;
};

class AudioEngine {
public:
  explicit AudioEngine(AudioOutput output, AudioOptions options = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Prepares finding a SoundFont and making the synthesiser on a thread of its own, which
  // StartMidiLoad starts (the shell calls it once the first frame is on screen, so the load
  // does not compete with start-up); the first MIDI music (or MidiAvailable) starts it if need
  // be, waits for it and warns once when there is none.
  void InitMidi();
  void StartMidiLoad();
  // Starts the output (device or clock at `nowMs`); TermWave closes it again, dropping sound
  // effects and reservations. Music keeps its place while the output is closed.
  void OpenOutput(uint32_t nowMs);
  void CloseOutput();
  // Stops everything and frees the synthesiser; the engine can be set up again afterwards.
  void Shutdown();

  // Clock output: mixes up to `nowMs` (ms on the clock OpenOutput was given).
  void AdvanceTo(uint32_t nowMs);
  // Clock or Offline output: mixes `frames` interleaved stereo frames into `out`.
  void RenderFrames(float* out, int frames);
  std::vector<float> RenderMs(int ms);

  // Music: a WAV or MIDI file; it loops. A file that cannot be played stops the music.
  void PlayMusic(const std::string& path);
  void FadeInMusic(int ms);
  void FadeOutMusic(int ms);  // 0 stops at once
  void StopMusic();
  void SetMusicVolume(int volume);
  void SetMusicTempo(int tempo);
  void SetMusicBalance(int balance);
  bool MusicPlaying();
  bool MusicLooping();
  int32_t MidiTick();

  // A stream of sound the game produces as it plays (a movie's), at SampleRate(). Starting one
  // opens the output at `nowMs` when it is closed, and stopping it closes the output again then;
  // a second start replaces the first stream.
  void StartStream(std::shared_ptr<AudioStream> stream, uint32_t nowMs);
  void PauseStream(bool paused);
  void StopStream();

  void PlaySound(const std::string& path, int volume, int tempo, int balance);
  void StopSounds();
  // Keeps a decoded copy of the sound until as many cancels as reserves.
  void ReserveSound(const std::string& path);
  void CancelSound(const std::string& path);

  // For tests.
  AudioOutput ActiveOutput() const;
  bool MidiAvailable() const;
  size_t ReservedSounds() const;
  size_t LentResources() const;  // clips and songs the mixer still holds
  int SampleRate() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace kestel::platform
