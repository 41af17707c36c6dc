#include "platform/AudioEngine.h"
#include "platform/Warning.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <unistd.h>

#include "common/Error.h"
#include "platform/AudioSynth.h"

namespace kestel::platform {

namespace {

// Music and sound files larger than this are refused instead of read.
constexpr size_t kMaxFileBytes = size_t{256} << 20;
// A clock that jumps further than this in one step skips the rest instead of mixing it.
constexpr uint32_t kMaxClockStepMs = 10000;
constexpr int kDeviceFrames = 1024;  // ~23 ms at 44.1 kHz

// One producer thread, one consumer thread, fixed capacity: neither side allocates or locks.
template <typename T, size_t N>
class SpscRing {
public:
  bool Push(const T& value) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == N) return false;
    items_[tail % N] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  bool Pop(T& value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    value = items_[head % N];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

private:
  std::array<T, N> items_{};
  std::atomic<size_t> head_{0}, tail_{0};
};

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, "cannot be opened");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw FileError(path, "cannot be read");
  if (static_cast<uint64_t>(size) > kMaxFileBytes) throw FileError(path, "file too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) throw FileError(path, "cannot be read");
  return bytes;
}

// alsa-lib prints a screenful to stderr when there is no sound card; our one warning says it
// all. Only used while the game thread is the only thread that could write there.
class QuietStderr {
public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  int saved_ = -1;
};

// "(OFF)" selects silence; the resource lookup hands it back unchanged, as for any unfound name.
bool NamesSilence(const std::string& path) { return path.empty() || path == "(OFF)"; }

uint64_t PackStatus(const AudioStatus& s) {
  return uint64_t{s.midiTick} << 2 | uint64_t{s.musicLooping} << 1 | uint64_t{s.musicPlaying};
}

constexpr char kNoSoundFont[] =
    "no General MIDI SoundFont found (set KESTEL_SOUNDFONT or install timgm6mb-soundfont); MIDI music is silent";

// Loading a SoundFont takes longer than everything else before the first frame, so it runs on
// a thread of its own. The thread shares this with the engine. An engine that ends first (a
// short run that never played MIDI) still waits for the thread, since a process that exits
// while another thread is inside dlopen can run the loaded libraries' constructors twice; it
// abandons the load first, so the wait is for the module alone, not the SoundFont.
struct SynthLoad {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::unique_ptr<AudioSynth> synth;
  std::string problem;  // why the synthesiser module could not be loaded
  std::atomic<bool> abandoned{false};

  void Run(const std::string& modulePath, int sampleRate, const std::vector<std::string>& candidates) {
    std::string loaded, why;
    std::unique_ptr<AudioSynth> made;
    try {
      made = MakeAudioSynth(modulePath, sampleRate, candidates, loaded, why, &abandoned);
    } catch (const std::exception& e) {  // nothing on this thread may end the program
      why = std::string("the synthesiser could not be made: ") + e.what();
    }
    std::lock_guard lock(mutex);
    synth = std::move(made);
    problem = std::move(why);
    done = true;
    finished.notify_all();
  }
};

AudioStatus UnpackStatus(uint64_t v) {
  AudioStatus s;
  s.musicPlaying = v & 1;
  s.musicLooping = v & 2;
  s.midiTick = static_cast<uint32_t>(v >> 2);
  return s;
}

}  // namespace

struct AudioEngine::Impl {
  Impl(AudioOutput output, AudioOptions options)
      : requested(output), mode(output), opt(std::move(options)),
        mixer(opt.sampleRate, &Impl::OnRelease, this) {
    if (!opt.warn) opt.warn = [](const std::string& text) { kestel::platform::Warn("audio: " + text); };
  }

  static void OnRelease(void* self, const AudioResource* resource) {
    // Sized so that it cannot fill up (see kReleaseSlots); were it to, the resource would only
    // stay allocated until Shutdown.
    static_cast<Impl*>(self)->releases.Push(resource);
  }

  static void DeviceCallback(void* self, Uint8* stream, int len) {
    auto* d = static_cast<Impl*>(self);
    AudioCommand c;
    uint64_t applied = 0;
    while (d->commands.Pop(c)) {
      d->mixer.Apply(c);
      ++applied;
    }
    d->mixer.Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
    d->status.store(PackStatus(d->mixer.Status()), std::memory_order_release);
    d->applied.fetch_add(applied, std::memory_order_release);
  }

  bool Threaded() const { return device != 0; }

  void Warn(const std::string& text) { opt.warn(text); }
  void WarnOnce(const std::string& key, const std::string& text) {
    if (warned.insert(key).second) Warn(text);
  }

  void DrainReleases() {
    const AudioResource* r;
    while (releases.Pop(r)) {
      auto it = lent.find(r);
      if (it != lent.end() && --it->second.count == 0) lent.erase(it);
    }
  }

  // Hands a command to the mixer: through the queue while the audio thread runs, directly
  // otherwise. `resource` stays alive until the mixer gives it back.
  void Post(const AudioCommand& c, std::shared_ptr<const AudioResource> resource = {}) {
    DrainReleases();
    if (resource) {
      Lent& l = lent[resource.get()];
      l.resource = std::move(resource);
      ++l.count;
    }
    ++posted;
    if (Threaded()) {
      if (!commands.Push(c)) {
        --posted;
        if (const AudioResource* r = c.clip ? static_cast<const AudioResource*>(c.clip) : c.song) {
          auto it = lent.find(r);
          if (it != lent.end() && --it->second.count == 0) lent.erase(it);
        }
        WarnOnce("#queue", "the audio thread is not keeping up; dropping commands");
      }
      return;
    }
    mixer.Apply(c);
    DrainReleases();
  }

  // Music commands whose outcome the game may ask about at once: until the audio thread has
  // taken them, the answer is what they will do.
  void PostMusic(const AudioCommand& c, bool playing, std::shared_ptr<const AudioResource> resource = {}) {
    Post(c, std::move(resource));
    lastMusicCommand = posted;
    predicted = AudioStatus{playing, false, 0};
  }

  AudioStatus Current() {
    DrainReleases();
    if (!Threaded()) return mixer.Status();
    if (applied.load(std::memory_order_acquire) < lastMusicCommand) return predicted;
    return UnpackStatus(status.load(std::memory_order_acquire));
  }

  void Render(float* out, int frames) {
    mixer.Render(out, frames);
    DrainReleases();
  }

  // Takes the synth from its loader, waiting for it if need be, and hands it to the mixer: only
  // what needs MIDI calls this, so nothing else waits for the SoundFont. The mixer gets it
  // before any song, so a song's timing never depends on when the load finished.
  void AwaitSynth() {
    StartLoad();
    if (!synthLoad) return;
    std::string problem;
    {
      std::unique_lock lock(synthLoad->mutex);
      synthLoad->finished.wait(lock, [&] { return synthLoad->done; });
      synth = std::move(synthLoad->synth);
      problem = std::move(synthLoad->problem);
    }
    synthLoad.reset();
    if (!synth) {
      Warn(problem.empty() ? std::string(kNoSoundFont) : problem + "; MIDI music is silent");
      return;
    }
    AudioCommand c;
    c.kind = AudioCommandKind::SetSynth;
    c.synth = synth.get();
    Post(c);
  }

  std::shared_ptr<const AudioClip> LoadClip(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return DecodeWave(bytes.data(), bytes.size(), path);
  }

  bool OpenDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = opt.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &Impl::DeviceCallback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    applied.store(posted, std::memory_order_relaxed);
    status.store(PackStatus(mixer.Status()), std::memory_order_relaxed);
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void CloseDevice() {
    if (!device) return;
    SDL_CloseAudioDevice(device);  // waits for the callback to return
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioCommand c;
    while (commands.Pop(c)) mixer.Apply(c);
    DrainReleases();
  }

  struct Lent {
    std::shared_ptr<const AudioResource> resource;
    int count = 0;
  };
  struct Reserved {
    std::shared_ptr<const AudioClip> clip;
    int count = 0;
  };

  AudioOutput requested;
  AudioOutput mode;
  AudioOptions opt;
  AudioMixer mixer;
  // Every lent resource is released once; between two drains at most the queued commands plus
  // the mixer's voices can be waiting, which the release ring outnumbers.
  static constexpr size_t kCommandSlots = 1024;
  static constexpr size_t kReleaseSlots = 2048;
  SpscRing<AudioCommand, kCommandSlots> commands;
  SpscRing<const AudioResource*, kReleaseSlots> releases;
  std::unordered_map<const AudioResource*, Lent> lent;
  std::unordered_map<std::string, Reserved> reserved;
  std::unique_ptr<AudioSynth> synth;
  std::shared_ptr<SynthLoad> synthLoad;  // while the SoundFont loads
  std::function<void()> pendingLoad;     // set by InitMidi until the load starts
  std::thread loader;

  void StartLoad() {
    if (!pendingLoad) return;
    const std::function<void()> start = std::move(pendingLoad);
    pendingLoad = nullptr;
    start();
  }
  bool midiTried = false;
  bool outputOpen = false;
  bool streaming = false;
  bool outputForStream = false;  // the stream opened the output and closes it
  bool noDeviceWarned = false;
  bool useDummyDriver = false;
  SDL_AudioDeviceID device = 0;
  uint32_t clockBaseMs = 0;
  uint64_t clockFrames = 0;
  std::array<float, 2 * AudioMixer::kBlock> discard{};
  std::atomic<uint64_t> status{0};
  std::atomic<uint64_t> applied{0};
  uint64_t posted = 0;
  uint64_t lastMusicCommand = 0;
  AudioStatus predicted;
  std::unordered_set<std::string> warned;
};

AudioEngine::AudioEngine(AudioOutput output, AudioOptions options)
    : d_(std::make_unique<Impl>(output, std::move(options))) {}

AudioEngine::~AudioEngine() { Shutdown(); }

void AudioEngine::InitMidi() {
  if (d_->midiTried) return;
  d_->midiTried = true;
  std::vector<std::string> candidates = d_->opt.soundFonts;
  if (candidates.empty() && d_->opt.defaultSoundFonts) candidates = DefaultSoundFontCandidates();
  if (candidates.empty()) {
    d_->Warn(kNoSoundFont);
    return;
  }
  auto load = std::make_shared<SynthLoad>();
  d_->synthLoad = load;
  d_->pendingLoad = [d = d_.get(), load, module = d_->opt.synthModule, rate = d_->opt.sampleRate, candidates] {
    try {
      d->loader = std::thread([load, module, rate, candidates] { load->Run(module, rate, candidates); });
    } catch (const std::system_error&) {
      load->Run(module, rate, candidates);  // no thread to be had: load it here
    }
  };
}

void AudioEngine::StartMidiLoad() { d_->StartLoad(); }

void AudioEngine::OpenOutput(uint32_t nowMs) {
  if (d_->outputOpen) return;
  d_->outputOpen = true;
  d_->clockBaseMs = nowMs;
  d_->clockFrames = 0;
  if (d_->requested != AudioOutput::Device) return;
  if (d_->useDummyDriver) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (d_->OpenDevice()) {
    d_->mode = AudioOutput::Device;
    return;
  }
  if (!d_->noDeviceWarned) {
    d_->noDeviceWarned = true;
    d_->Warn(std::string("no audio device (") + SDL_GetError() + "); the game runs silently");
  }
  // The dummy driver keeps the mixer running in real time on its own thread, so music still
  // ends, loops and reports its position as it would with sound.
  d_->useDummyDriver = true;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (d_->OpenDevice()) {
    d_->mode = AudioOutput::Device;
    return;
  }
  d_->mode = AudioOutput::Clock;  // the game's clock drives it then
}

void AudioEngine::CloseOutput() {
  if (!d_->outputOpen) return;
  StopSounds();
  d_->CloseDevice();
  d_->outputOpen = false;
  d_->reserved.clear();
}

void AudioEngine::Shutdown() {
  CloseOutput();
  AudioCommand c;
  c.kind = AudioCommandKind::StopMusic;
  d_->mixer.Apply(c);
  c.kind = AudioCommandKind::StopSounds;
  d_->mixer.Apply(c);
  c.kind = AudioCommandKind::StopStream;
  d_->mixer.Apply(c);
  d_->streaming = d_->outputForStream = false;
  c.kind = AudioCommandKind::SetSynth;
  c.synth = nullptr;
  d_->mixer.Apply(c);
  d_->DrainReleases();
  d_->pendingLoad = nullptr;
  if (d_->loader.joinable()) {
    if (d_->synthLoad) d_->synthLoad->abandoned = true;
    d_->loader.join();
  }
  d_->synthLoad.reset();
  d_->synth.reset();
  d_->midiTried = false;
  d_->reserved.clear();
  d_->lent.clear();
}

void AudioEngine::AdvanceTo(uint32_t nowMs) {
  if (!d_->outputOpen || d_->mode != AudioOutput::Clock) return;
  if (nowMs - d_->clockBaseMs > 0x80000000u) return;  // the clock went back: wait for it
  const uint64_t elapsed = nowMs - d_->clockBaseMs;
  uint64_t target = elapsed * static_cast<uint64_t>(d_->opt.sampleRate) / 1000;
  const uint64_t maxStep = uint64_t{kMaxClockStepMs} * static_cast<uint64_t>(d_->opt.sampleRate) / 1000;
  if (target > d_->clockFrames + maxStep) d_->clockFrames = target - maxStep;
  while (d_->clockFrames < target) {
    const int n = static_cast<int>(std::min<uint64_t>(target - d_->clockFrames, AudioMixer::kBlock));
    d_->Render(d_->discard.data(), n);
    d_->clockFrames += static_cast<uint64_t>(n);
  }
}

void AudioEngine::RenderFrames(float* out, int frames) {
  if (d_->Threaded()) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    return;
  }
  d_->Render(out, frames);
}

std::vector<float> AudioEngine::RenderMs(int ms) {
  const int frames = static_cast<int>(static_cast<int64_t>(std::max(ms, 0)) * d_->opt.sampleRate / 1000);
  std::vector<float> out(2 * static_cast<size_t>(frames));
  RenderFrames(out.data(), frames);
  return out;
}

void AudioEngine::PlayMusic(const std::string& path) {
  AudioCommand c;
  std::shared_ptr<const AudioResource> resource;
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
      auto clip = DecodeWave(bytes.data(), bytes.size(), path);
      if (clip->Frames() == 0) throw FileError(path, "WAV file has no samples");
      c.kind = AudioCommandKind::PlayMusicWave;
      c.clip = clip.get();
      resource = std::move(clip);
    } else {
      auto song = ParseMidi(bytes.data(), bytes.size(), path);
      d_->AwaitSynth();
      c.kind = AudioCommandKind::PlayMusicMidi;
      c.song = song.get();
      resource = std::move(song);
    }
  } catch (const Error& e) {
    // The music asked for cannot play; the old one must not go on in its place.
    d_->WarnOnce(path, e.what());
    StopMusic();
    return;
  }
  d_->PostMusic(c, true, std::move(resource));
}

void AudioEngine::FadeInMusic(int ms) {
  AudioCommand c;
  c.kind = AudioCommandKind::FadeInMusic;
  c.value = ms;
  d_->Post(c);
}

void AudioEngine::FadeOutMusic(int ms) {
  if (ms <= 0) {
    StopMusic();
    return;
  }
  AudioCommand c;
  c.kind = AudioCommandKind::FadeOutMusic;
  c.value = ms;
  d_->Post(c);
}

void AudioEngine::StopMusic() {
  AudioCommand c;
  c.kind = AudioCommandKind::StopMusic;
  d_->PostMusic(c, false);
}

void AudioEngine::SetMusicVolume(int volume) {
  AudioCommand c;
  c.kind = AudioCommandKind::SetMusicVolume;
  c.value = volume;
  d_->Post(c);
}

void AudioEngine::SetMusicTempo(int tempo) {
  AudioCommand c;
  c.kind = AudioCommandKind::SetMusicTempo;
  c.value = tempo;
  d_->Post(c);
}

void AudioEngine::SetMusicBalance(int balance) {
  AudioCommand c;
  c.kind = AudioCommandKind::SetMusicBalance;
  c.value = balance;
  d_->Post(c);
}

bool AudioEngine::MusicPlaying() { return d_->Current().musicPlaying; }
bool AudioEngine::MusicLooping() { return d_->Current().musicLooping; }
int32_t AudioEngine::MidiTick() { return static_cast<int32_t>(d_->Current().midiTick); }

void AudioEngine::StartStream(std::shared_ptr<AudioStream> stream, uint32_t nowMs) {
  if (!stream) return;
  if (!d_->streaming) {
    d_->outputForStream = !d_->outputOpen;
    OpenOutput(nowMs);
  }
  d_->streaming = true;
  AudioCommand c;
  c.kind = AudioCommandKind::StartStream;
  c.stream = stream.get();
  d_->Post(c, std::move(stream));
}

void AudioEngine::PauseStream(bool paused) {
  if (!d_->streaming) return;
  AudioCommand c;
  c.kind = AudioCommandKind::PauseStream;
  c.value = paused ? 1 : 0;
  d_->Post(c);
}

void AudioEngine::StopStream() {
  if (!d_->streaming) return;
  AudioCommand c;
  c.kind = AudioCommandKind::StopStream;
  d_->Post(c);
  d_->streaming = false;
  if (d_->outputForStream) CloseOutput();
  d_->outputForStream = false;
}

void AudioEngine::PlaySound(const std::string& path, int volume, int tempo, int balance) {
  if (NamesSilence(path)) return;
  std::shared_ptr<const AudioClip> clip;
  if (auto it = d_->reserved.find(path); it != d_->reserved.end()) {
    clip = it->second.clip;
  } else {
    try {
      clip = d_->LoadClip(path);
    } catch (const Error& e) {
      d_->WarnOnce(path, e.what());
      return;
    }
  }
  if (clip->Frames() == 0) return;
  AudioCommand c;
  c.kind = AudioCommandKind::PlaySound;
  c.clip = clip.get();
  c.value = volume;
  c.tempo = tempo;
  c.balance = balance;
  d_->Post(c, std::move(clip));
}

void AudioEngine::StopSounds() {
  AudioCommand c;
  c.kind = AudioCommandKind::StopSounds;
  d_->Post(c);
}

void AudioEngine::ReserveSound(const std::string& path) {
  if (NamesSilence(path)) return;
  if (auto it = d_->reserved.find(path); it != d_->reserved.end()) {
    ++it->second.count;
    return;
  }
  try {
    d_->reserved[path] = Impl::Reserved{d_->LoadClip(path), 1};
  } catch (const Error& e) {
    d_->WarnOnce(path, e.what());
  }
}

void AudioEngine::CancelSound(const std::string& path) {
  auto it = d_->reserved.find(path);
  if (it != d_->reserved.end() && --it->second.count <= 0) d_->reserved.erase(it);
}

AudioOutput AudioEngine::ActiveOutput() const { return d_->mode; }
bool AudioEngine::MidiAvailable() const {
  d_->AwaitSynth();
  return d_->synth != nullptr;
}
size_t AudioEngine::ReservedSounds() const { return d_->reserved.size(); }
size_t AudioEngine::LentResources() const {
  d_->DrainReleases();
  return d_->lent.size();
}
int AudioEngine::SampleRate() const { return d_->opt.sampleRate; }

}  // namespace kestel::platform
