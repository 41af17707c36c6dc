/*
 * Mixes everything the engine plays into interleaved stereo floats: Apply takes commands that hand
 * over clips, songs, a stream and a synthesiser, and Render mixes them in blocks of at most kBlock
 * frames. Each block sums the music (wave or MIDI, through the left_/right_ scratch buffers, then
 * fade, volume and balance), then the sound-effect voices, then the stream. Every clip, song or
 * stream the mixer lets go of is passed to Release. AudioStream is a ring whose head and tail only
 * ever grow: Write fills it and MixInto drains it.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/AudioSynth.h"

namespace kestel::platform {

// Volume is clamped and then squared: 50 gives a gain of 0.25, and 100 gives 1.
float VolumeGain(double volumePercent) {
  const double v = std::clamp(volumePercent, 0.0, 100.0) / 100.0;
  return static_cast<float>(v * v);
}

// The centre value 50 keeps both sides at full gain, and moving away only lowers the far side: 25
// gives left 1 and right 0.5, and 0 silences the right.
void BalanceGains(int balance, float& left, float& right) {
  const int b = std::clamp(balance, 0, 100);
  left = std::min(1.0f, (100 - b) / 50.0f);
  right = std::min(1.0f, b / 50.0f);
}

int ClampTempo(int tempoPercent) { return std::clamp(tempoPercent, 10, 400); }

AudioMixer::AudioMixer(int sampleRate, ReleaseFn release, void* context)
    : rate_(sampleRate), release_(release), context_(context) {}

// Silencing the synthesiser's notes when a song is dropped keeps notes from hanging. Resetting
// looped and fadeStep lets Status and the next fade start clean.
void AudioMixer::StopMusicNow() {
  if (music_.clip) Release(music_.clip);
  if (music_.song) {
    Release(music_.song);
    if (synth_) synth_->AllNotesOff();
  }
  music_.clip = nullptr;
  music_.song = nullptr;
  music_.looped = false;
  music_.fadeStep = 0;
}

void AudioMixer::Apply(const AudioCommand& c) {
  switch (c.kind) {
    case AudioCommandKind::PlayMusicWave:
    case AudioCommandKind::PlayMusicMidi:
      StopMusicNow();
      music_.clip = c.kind == AudioCommandKind::PlayMusicWave ? c.clip : nullptr;
      music_.song = c.kind == AudioCommandKind::PlayMusicMidi ? c.song : nullptr;
      music_.pos = 0;
      music_.nextEvent = 0;
      music_.fade = 1;
      music_.fadeStep = 0;
      // A new song starts on a reset synthesiser, so no programs or controllers carry over from
      // the last one.
      if (music_.song && synth_) synth_->Reset();
      break;
    case AudioCommandKind::StopMusic: StopMusicNow(); break;
    case AudioCommandKind::FadeInMusic:
      if (c.value <= 0) {
        music_.fade = 1;
        music_.fadeStep = 0;
      } else {
        music_.fade = 0;
        // The step is per output frame: 500 ms at 44100 Hz is 22050 frames, so the fade rises by
        // 1/22050 each frame.
        music_.fadeStep = 1000.0 / (static_cast<double>(c.value) * rate_);
      }
      break;
    case AudioCommandKind::FadeOutMusic:
      // A zero time or music that is already silent stops at once; a fade-out with no music has no
      // effect.
      if (c.value <= 0 || music_.fade <= 0) StopMusicNow();
      else if (music_.clip || music_.song)
        // From the current level to silence in the given time.
        music_.fadeStep = -music_.fade * 1000.0 / (static_cast<double>(c.value) * rate_);
      break;
    case AudioCommandKind::SetMusicVolume: music_.volume = std::clamp(c.value, 0, 100); break;
    case AudioCommandKind::SetMusicTempo: music_.tempo = ClampTempo(c.value); break;
    case AudioCommandKind::SetMusicBalance: music_.balance = std::clamp(c.value, 0, 100); break;
    case AudioCommandKind::PlaySound: {
      if (!c.clip) break;
      if (c.clip->Frames() == 0) {
        Release(c.clip);
        break;
      }
      Voice* slot = nullptr;
      for (Voice& v : voices_)
        if (!v.clip) {
          slot = &v;
          break;
        }
      if (!slot) {  // all busy: the oldest effect gives way
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
        Release(slot->clip);
      }
      slot->clip = c.clip;
      slot->pos = 0;
      // Source frames advanced per output frame: a 22050 Hz clip at 44100 Hz and tempo 200 gives
      // 0.5 × 2 = 1.
      slot->step = static_cast<double>(c.clip->rate) / rate_ * ClampTempo(c.tempo) / 100.0;
      BalanceGains(c.balance, slot->gainLeft, slot->gainRight);
      const float gain = VolumeGain(c.value);
      slot->gainLeft *= gain;
      slot->gainRight *= gain;
      // Serials only grow, so the lowest serial marks the oldest effect when a voice must be
      // taken.
      slot->serial = ++serial_;
      break;
    }
    case AudioCommandKind::StopSounds:
      for (Voice& v : voices_)
        if (v.clip) {
          Release(v.clip);
          v.clip = nullptr;
        }
      break;
    case AudioCommandKind::StartStream:
      if (stream_) Release(stream_);
      stream_ = c.stream;
      streamPaused_ = false;
      break;
    case AudioCommandKind::StopStream:
      if (stream_) Release(stream_);
      stream_ = nullptr;
      break;
    case AudioCommandKind::PauseStream:
      streamPaused_ = c.value != 0;
      break;
    case AudioCommandKind::SetSynth:
      // Notes are stopped on the old synthesiser before it is swapped out.
      if (music_.song && synth_) synth_->AllNotesOff();
      synth_ = c.synth;
      if (music_.song && synth_) {
        synth_->Reset();
        music_.nextEvent = 0;  // resend from the start so programs are right
        music_.pos = 0;
      }
      break;
  }
}

AudioStatus AudioMixer::Status() const {
  AudioStatus s;
  s.musicPlaying = music_.clip || music_.song;
  s.musicLooping = s.musicPlaying && music_.looped;
  // The tick is capped at INT32_MAX so it stays within the signed range MidiTick returns.
  if (music_.song) s.midiTick = static_cast<uint32_t>(std::min<uint64_t>(music_.song->TickAt(music_.pos), INT32_MAX));
  return s;
}

int AudioMixer::ActiveSounds() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

// Splitting the request into kBlock chunks means RenderBlock never asks more than kBlock frames of
// the scratch buffers.
void AudioMixer::Render(float* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    RenderBlock(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void AudioMixer::RenderBlock(float* out, int frames) {
  // The block is cleared first because music, voices and the stream all add into it.
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  if (music_.clip || music_.song) {
    if (music_.clip) RenderWaveMusic(left_.data(), right_.data(), frames);
    else RenderMidiMusic(left_.data(), right_.data(), frames);
    float balLeft, balRight;
    BalanceGains(music_.balance, balLeft, balRight);
    // The stop is left until after the loop; the frames after the fade reaches 0 get a gain of 0.
    bool silenced = false;
    for (int i = 0; i < frames; ++i) {
      if (music_.fadeStep != 0) {
        music_.fade += music_.fadeStep;
        if (music_.fade >= 1) {
          music_.fade = 1;
          music_.fadeStep = 0;
        } else if (music_.fade <= 0) {
          music_.fade = 0;
          silenced = true;
        }
      }
      // Fade scales the volume before it is squared, so a linear fade follows the same curve as
      // the volume setting.
      const float gain = VolumeGain(music_.volume * music_.fade);
      out[2 * i] += left_[i] * gain * balLeft;
      out[2 * i + 1] += right_[i] * gain * balRight;
    }
    if (silenced) StopMusicNow();  // a fade-out has run its course
  }
  for (Voice& v : voices_)
    if (v.clip) MixVoice(v, out, frames);
  if (stream_ && !streamPaused_) stream_->MixInto(out, static_cast<size_t>(frames), 1.0f);
}

// Room is capacity minus the frames queued; unsigned subtraction of the two counters stays right
// when they wrap. Fewer frames than asked may be written, and the release store makes the samples
// visible before the new tail.
size_t AudioStream::Write(const float* samples, size_t frames) {
  const size_t tail = tail_.load(std::memory_order_relaxed);
  const size_t room = Capacity() - (tail - head_.load(std::memory_order_acquire));
  const size_t n = std::min(frames, room);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 2 * ((tail + i) % Capacity());
    ring_[at] = samples[2 * i];
    ring_[at + 1] = samples[2 * i + 1];
  }
  tail_.store(tail + n, std::memory_order_release);
  return n;
}

// Adds at most the queued frames; frames the ring cannot supply are left as they were, which is
// silence from the stream. The acquire load pairs with Write's release store.
size_t AudioStream::MixInto(float* out, size_t frames, float gain) {
  const size_t head = head_.load(std::memory_order_relaxed);
  const size_t n = std::min(frames, tail_.load(std::memory_order_acquire) - head);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 2 * ((head + i) % Capacity());
    out[2 * i] += ring_[at] * gain;
    out[2 * i + 1] += ring_[at + 1] * gain;
  }
  head_.store(head + n, std::memory_order_release);
  return n;
}

size_t AudioStream::Queued() const {
  return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
}

// Linear interpolation between neighbouring source frames at a fractional position, with the step
// scaled by music tempo.
void AudioMixer::RenderWaveMusic(float* left, float* right, int frames) {
  const AudioClip& clip = *music_.clip;
  const size_t length = clip.Frames();
  const double step = static_cast<double>(clip.rate) / rate_ * music_.tempo / 100.0;
  const int16_t* s = clip.samples.data();
  const bool stereo = clip.channels == 2;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    const size_t at = static_cast<size_t>(music_.pos);
    const float frac = static_cast<float>(music_.pos - static_cast<double>(at));
    const size_t next = at + 1 < length ? at + 1 : 0;  // the loop joins the end to the start
    if (stereo) {
      left[i] = (s[2 * at] + (s[2 * next] - s[2 * at]) * frac) * kScale;
      right[i] = (s[2 * at + 1] + (s[2 * next + 1] - s[2 * at + 1]) * frac) * kScale;
    } else {
      left[i] = right[i] = (s[at] + (s[next] - s[at]) * frac) * kScale;
    }
    music_.pos += step;
    if (music_.pos >= static_cast<double>(length)) {
      // fmod keeps the overshoot past the end, so the loop stays in time.
      music_.pos = std::fmod(music_.pos, static_cast<double>(length));
      music_.looped = true;
    }
  }
}

// pos is in microseconds at 100 % tempo. Events that are due are sent, then the synthesiser
// renders up to the next event time, so each event lands within a frame of its time.
void AudioMixer::RenderMidiMusic(float* left, float* right, int frames) {
  const MidiSong& song = *music_.song;
  // At 44100 Hz and tempo 100 a frame is about 22.68 µs; tempo 200 doubles that, so the song moves
  // twice as fast.
  const double usPerFrame = 1e6 / rate_ * music_.tempo / 100.0;
  // The budget caps how many events one block sends; once it is spent, the rest of the block
  // renders and the remaining events wait for the next block.
  int budget = kMaxEventsPerBlock;
  int done = 0;
  while (done < frames) {
    while (music_.nextEvent < song.events.size() && song.events[music_.nextEvent].us <= music_.pos &&
           budget > 0) {
      const MidiEvent& e = song.events[music_.nextEvent++];
      if (synth_) synth_->Send(e.status, e.data1, e.data2);
      --budget;
    }
    // At the end of the song the position wraps, notes stop, and the loop goes round again to send
    // the opening events if the budget allows.
    if (music_.nextEvent >= song.events.size() && music_.pos >= song.lengthUs) {
      music_.pos = std::fmod(music_.pos, song.lengthUs);
      music_.nextEvent = 0;
      music_.looped = true;
      if (synth_) synth_->AllNotesOff();
      if (budget > 0) continue;
    }
    int chunk = frames - done;
    const double boundary =
        music_.nextEvent < song.events.size() ? song.events[music_.nextEvent].us : song.lengthUs;
    if (budget > 0 && boundary > music_.pos) {
      // Frames until the next event, rounded up and at least 1: an event 100 µs ahead at 22.68 µs
      // per frame gives ceil(4.41) = 5.
      const double until = std::ceil((boundary - music_.pos) / usPerFrame);
      if (until < chunk) chunk = std::max(1, static_cast<int>(until));
    }
    if (synth_) synth_->Render(left + done, right + done, chunk);
    else {
      std::fill(left + done, left + done + chunk, 0.0f);
      std::fill(right + done, right + done + chunk, 0.0f);
    }
    music_.pos += chunk * usPerFrame;
    done += chunk;
  }
}

// Unlike the music, an effect does not loop: its last frame is interpolated toward silence, and
// the voice is freed at the end.
void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const size_t length = clip.Frames();
  const int16_t* s = clip.samples.data();
  const bool stereo = clip.channels == 2;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    const size_t at = static_cast<size_t>(v.pos);
    if (at >= length) {
      Release(v.clip);
      v.clip = nullptr;
      return;
    }
    const float frac = static_cast<float>(v.pos - static_cast<double>(at));
    float l, r;
    if (stereo) {
      const float l0 = s[2 * at], r0 = s[2 * at + 1];
      const float l1 = at + 1 < length ? s[2 * at + 2] : 0.0f;
      const float r1 = at + 1 < length ? s[2 * at + 3] : 0.0f;
      l = l0 + (l1 - l0) * frac;
      r = r0 + (r1 - r0) * frac;
    } else {
      const float m0 = s[at];
      const float m1 = at + 1 < length ? s[at + 1] : 0.0f;
      l = r = m0 + (m1 - m0) * frac;
    }
    out[2 * i] += l * kScale * v.gainLeft;
    out[2 * i + 1] += r * kScale * v.gainRight;
    v.pos += v.step;
  }
  // Also frees a voice whose position reached the end on the block's last frame.
  if (static_cast<size_t>(v.pos) >= length) {
    Release(v.clip);
    v.clip = nullptr;
  }
}

}  // namespace kestel::platform
