// The mixer: music (WAV or MIDI) and up to 32 sound effects mixed into 32-bit float stereo.
// It lives on the audio thread (or, with no device, on the game thread's clock) and is driven
// only by commands; it never allocates, frees or touches a file. What it is lent (clips, songs)
// it gives back through the release callback when it stops playing them.
//
// Units, as the game passes them:
//   volume   0-100, percent of full scale. Gain = (volume / 100)^2, a rough loudness curve:
//            0 is silent, 100 full, 50 a quarter of the amplitude (-12 dB).
//   tempo    percent of the natural speed, clamped to 10-400 (games use 50-150). MIDI changes
//            speed only; WAV changes speed and pitch together, like a tape.
//   balance  0 full left, 50 centre, 100 full right. The far side is attenuated linearly; the
//            near side stays at full gain, so the centre loses nothing.
//   fades    milliseconds; the volume moves linearly (in the percent units above) from its
//            current level to full or to silence in that time.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioMidi.h"
#include "platform/AudioWave.h"

namespace kestel::platform {

class AudioSynth;

float VolumeGain(double volumePercent);
void BalanceGains(int balance, float& left, float& right);
int ClampTempo(int tempoPercent);

// Sound the game thread produces as it goes (a movie's): interleaved stereo frames passed to the
// mixer through a ring that neither side locks or allocates in. An empty ring plays silence.
struct AudioStream : AudioResource {
  explicit AudioStream(size_t capacityFrames) : ring_(2 * capacityFrames) {}
  // Game thread: appends up to `frames` frames; returns how many fit.
  size_t Write(const float* samples, size_t frames);
  // Mixer: adds up to `frames` frames times `gain` into `out`; returns how many there were.
  size_t MixInto(float* out, size_t frames, float gain);
  size_t Queued() const;
  size_t Capacity() const { return ring_.size() / 2; }

private:
  std::vector<float> ring_;
  std::atomic<size_t> head_{0}, tail_{0};  // frames read and written in all
};

enum class AudioCommandKind : uint8_t {
  PlayMusicWave,  // clip; replaces the music, starting at full level
  PlayMusicMidi,  // song; replaces the music
  StopMusic,
  FadeInMusic,    // value = ms; the music starts again from silence
  FadeOutMusic,   // value = ms; stops the music when silent (0: at once)
  SetMusicVolume, // value
  SetMusicTempo,  // value
  SetMusicBalance,// value
  PlaySound,      // clip, value = volume, tempo, balance
  StopSounds,
  SetSynth,       // synth (may be null: MIDI then plays silently)
  StartStream,    // stream; replaces the one playing
  StopStream,
  PauseStream,    // value: 1 holds the stream where it is, 0 lets it play on
};

struct AudioCommand {
  AudioCommandKind kind = AudioCommandKind::StopMusic;
  const AudioClip* clip = nullptr;
  const MidiSong* song = nullptr;
  AudioSynth* synth = nullptr;
  AudioStream* stream = nullptr;
  int value = 0;
  int tempo = 100;
  int balance = 50;
};

struct AudioStatus {
  bool musicPlaying = false;
  bool musicLooping = false;  // the music has wrapped to its start at least once
  uint32_t midiTick = 0;      // the MIDI file's tick position; 0 for WAV music or none
};

class AudioMixer {
public:
  static constexpr int kVoices = 32;
  static constexpr int kBlock = 512;  // frames mixed per inner step
  // Events a MIDI song may send per block; bounds the work a degenerate file can cause.
  static constexpr int kMaxEventsPerBlock = 4096;
  using ReleaseFn = void (*)(void* context, const AudioResource* resource);

  AudioMixer(int sampleRate, ReleaseFn release, void* context);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void Apply(const AudioCommand& command);
  // Writes `frames` interleaved stereo frames to `out`.
  void Render(float* out, int frames);
  AudioStatus Status() const;
  int ActiveSounds() const;
  int SampleRate() const { return rate_; }

private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double pos = 0;
    double step = 1;
    float gainLeft = 1, gainRight = 1;
    uint32_t serial = 0;
  };
  struct Music {
    const AudioClip* clip = nullptr;
    const MidiSong* song = nullptr;
    double pos = 0;  // WAV: source frame; MIDI: microseconds at 100 % tempo
    size_t nextEvent = 0;
    bool looped = false;
    int volume = 100, tempo = 100, balance = 50;
    double fade = 1;       // 0-1, multiplies the volume
    double fadeStep = 0;   // per output frame
  };

  void StopMusicNow();
  void RenderBlock(float* out, int frames);
  void RenderWaveMusic(float* left, float* right, int frames);
  void RenderMidiMusic(float* left, float* right, int frames);
  void MixVoice(Voice& voice, float* out, int frames);
  void Release(const AudioResource* resource) { release_(context_, resource); }

  int rate_;
  ReleaseFn release_;
  void* context_;
  AudioSynth* synth_ = nullptr;
  Music music_;
  AudioStream* stream_ = nullptr;
  bool streamPaused_ = false;
  std::array<Voice, kVoices> voices_{};
  uint32_t serial_ = 0;
  std::array<float, kBlock> left_{}, right_{};
};

}  // namespace kestel::platform
