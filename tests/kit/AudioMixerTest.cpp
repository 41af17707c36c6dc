// The engine rendered offline: what comes out for given music and sound commands.
#include "platform/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "AudioFixtures.h"
#include "platform/AudioSynth.h"

namespace kestel::platform {
namespace {

using testing::MakeWav;
using testing::Sine;
using testing::TempDir;

// Output rate the tests measure against: Ms() and the frame arithmetic below assume the engine
// renders this many frames a second, as the stream test's 441 frames for 10 ms confirms.
constexpr int kRate = 44100;

// Counts entries in /proc/self/task, one per thread of this process on Linux, so a thread left
// running by an engine shows up as a higher count.
size_t ThreadCount() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator()));
}

// Collects every line the engine hands to its warn callback, in order.
struct Warnings {
  std::vector<std::string> lines;
  // Counts lines that contain `text` anywhere, so two warnings naming the same path count as 2.
  int About(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }
};

// The warn callback captures `warnings` by reference, so the Warnings object must outlive the
// engine it is given to; InitMidi then OpenOutput(0) is the start-up order every test here uses.
std::unique_ptr<AudioEngine> Offline(Warnings& warnings, std::vector<std::string> soundFonts = {},
                                     bool defaults = false) {
  AudioOptions options;
  options.soundFonts = std::move(soundFonts);
  options.defaultSoundFonts = defaults;
  options.warn = [&warnings](const std::string& line) { warnings.lines.push_back(line); };
  auto engine = std::make_unique<AudioEngine>(AudioOutput::Offline, options);
  engine->InitMidi();
  engine->OpenOutput(0);
  return engine;
}

// Root mean square of one channel (0 left, 1 right) over frames [from, to).
double Rms(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX) {
  // Clamps `to` to the frame count (half the interleaved length), which is how the SIZE_MAX
  // default means "to the end".
  to = std::min(to, stereo.size() / 2);
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double{stereo[2 * i + channel]} * stereo[2 * i + channel];
  // An empty or inverted range yields 0 rather than dividing by zero.
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Frames in `ms` at kRate, truncated: Ms(100) = 4410, Ms(2) = 88.
size_t Ms(int ms) { return static_cast<size_t>(ms) * kRate / 1000; }

// Upward zero crossings of the left channel in [from, to): a frequency measure.
int Crossings(const std::vector<float>& stereo, size_t from, size_t to) {
  int n = 0;
  // Starts one past `from` because each step compares a frame with the one before it; a 441 Hz
  // tone at 44100 Hz has exactly 100 frames a cycle, so about 44 crossings in 100 ms.
  for (size_t i = from + 1; i < to; ++i)
    if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) ++n;
  return n;
}

// The last frame with sound on it, +1.
size_t SoundEnd(const std::vector<float>& stereo) {
  // `i` is one past the frame being checked: left sample at 2(i-1), right at 2i-1; a wholly silent
  // buffer falls through to 0.
  for (size_t i = stereo.size() / 2; i > 0; --i)
    if (stereo[2 * (i - 1)] != 0 || stereo[2 * i - 1] != 0) return i;
  return 0;
}

class AudioEngineTest : public ::testing::Test {
protected:
  Warnings warnings;
  TempDir dir;
  // Declared after `dir`, so `dir` exists when this initialiser writes the file; two seconds of
  // 441 Hz at amplitude 0.5, whose RMS 0.5/sqrt(2) is the `full` level the tests expect.
  std::string tone = dir.Write("tone.wav", MakeWav(Sine(441, 2000, kRate), kRate, 1, 16));
};

TEST_F(AudioEngineTest, VolumeFollowsTheSquareCurve) {
  const double full = 0.5 / std::sqrt(2.0);
  // Gain is (volume/100)^2: 50 gives 0.25 and 10 gives 0.01; 150 plays like 100 and -5 like 0.
  for (const auto& [volume, level] : std::vector<std::pair<int, double>>{
           {100, full}, {50, full * 0.25}, {10, full * 0.01}, {0, 0}, {150, full}, {-5, 0}}) {
    auto engine = Offline(warnings);
    engine->PlayMusic(tone);
    engine->SetMusicVolume(volume);
    // Music is read on the left channel and the sound on the right; at balance 50 both channels
    // carry the full level, so either side serves.
    EXPECT_NEAR(Rms(engine->RenderMs(500), 0), level, 0.002) << "music volume " << volume;

    // Stopping the music first leaves only the sound on the output for the second measurement.
    engine->StopMusic();
    engine->PlaySound(tone, volume, 100, 50);
    EXPECT_NEAR(Rms(engine->RenderMs(500), 1), level, 0.002) << "sound volume " << volume;
  }
}

TEST_F(AudioEngineTest, BalancePansMusicAndSounds) {
  const double full = 0.5 / std::sqrt(2.0);
  for (const auto& [balance, left, right] : std::vector<std::tuple<int, double, double>>{
           {0, full, 0}, {25, full, full / 2}, {50, full, full}, {75, full / 2, full}, {100, 0, full}}) {
    auto engine = Offline(warnings);
    engine->PlayMusic(tone);
    engine->SetMusicBalance(balance);
    auto out = engine->RenderMs(300);
    EXPECT_NEAR(Rms(out, 0), left, 0.002) << "music balance " << balance;
    EXPECT_NEAR(Rms(out, 1), right, 0.002) << "music balance " << balance;
    engine->StopMusic();
    engine->PlaySound(tone, 100, 100, balance);
    out = engine->RenderMs(300);
    EXPECT_NEAR(Rms(out, 0), left, 0.002) << "sound balance " << balance;
    EXPECT_NEAR(Rms(out, 1), right, 0.002) << "sound balance " << balance;
  }
}

TEST_F(AudioEngineTest, WaveTempoChangesLengthAndPitchTogether) {
  // 200 ms of 441 Hz at 22050 Hz: the engine also resamples to its own rate.
  const std::string blip = dir.Write("blip.wav", MakeWav(Sine(441, 200, 22050), 22050, 1, 16));
  // Length scales by 100/tempo and pitch by tempo/100: at 150, 200 ms becomes 133 ms and 441 Hz
  // becomes 661 Hz, about 66 crossings in 100 ms.
  for (const auto& [tempo, ms, hz] : std::vector<std::tuple<int, int, int>>{
           {100, 200, 441}, {50, 400, 220}, {150, 133, 661}, {200, 100, 882}}) {
    auto engine = Offline(warnings);
    engine->PlaySound(blip, 100, tempo, 50);
    const auto out = engine->RenderMs(600);
    // Tolerance Ms(2) = 88 frames on where the sound ends.
    EXPECT_NEAR(static_cast<double>(SoundEnd(out)), static_cast<double>(Ms(ms)), Ms(2)) << "tempo " << tempo;
    EXPECT_NEAR(Crossings(out, 0, Ms(100)), hz / 10, 1) << "tempo " << tempo;
    // The 600 ms render outlasts the longest case (400 ms), so every sound has finished by now.
    EXPECT_EQ(engine->LentResources(), 0u) << "a finished sound is handed back";
  }
}

TEST_F(AudioEngineTest, FadesAreLinearInVolumeAndFadeOutStopsTheMusic) {
  // Constant 0.5 samples, so each left sample read below equals 0.5 times the current gain.
  const std::string dc = dir.Write("dc.wav", MakeWav(std::vector<float>(kRate, 0.5f), kRate, 1, 16));
  auto engine = Offline(warnings);
  engine->PlayMusic(dc);
  engine->FadeInMusic(1000);
  auto in = engine->RenderMs(1000);
  // 500 ms into a 1000 ms fade-in the volume is 50, gain 0.25, sample 0.125.
  EXPECT_NEAR(in[2 * Ms(500)], 0.5 * 0.25, 0.002);  // half the volume: a quarter of the gain
  EXPECT_NEAR(in[2 * (Ms(1000) - 1)], 0.5, 0.002);

  engine->FadeOutMusic(400);
  auto out = engine->RenderMs(500);
  // Halfway through the 400 ms fade-out from full the volume is 50 again, so the same 0.125.
  EXPECT_NEAR(out[2 * Ms(200)], 0.5 * 0.25, 0.002);
  EXPECT_LT(std::abs(out[2 * (Ms(400) - 1)]), 0.001);
  EXPECT_LE(SoundEnd(out), Ms(400));
  EXPECT_FALSE(engine->MusicPlaying());

  engine->PlayMusic(dc);
  engine->FadeInMusic(1000);
  // No frames were rendered since the fade-in began, so the volume is still 0 and the fade-out
  // ends the music at once.
  engine->FadeOutMusic(300);  // still silent: nothing left to fade
  EXPECT_FALSE(engine->MusicPlaying());

  engine->PlayMusic(dc);
  engine->FadeInMusic(1000);
  engine->RenderMs(500);
  // After 500 ms of fade-in the volume is 50; 150 ms into a 300 ms fade-out it is 25, gain 0.0625,
  // sample 0.03125.
  engine->FadeOutMusic(300);  // from half volume down in the full time
  EXPECT_NEAR(engine->RenderMs(150)[2 * (Ms(150) - 1)], 0.5 * 0.0625, 0.002);
  // 150 + 160 ms passes the 300 ms fade, so the music has stopped.
  engine->RenderMs(160);
  EXPECT_FALSE(engine->MusicPlaying());

  engine->PlayMusic(dc);
  // A zero-length fade-out stops the music immediately, and the next render is silent.
  engine->FadeOutMusic(0);
  EXPECT_FALSE(engine->MusicPlaying());
  EXPECT_EQ(SoundEnd(engine->RenderMs(100)), 0u);
}

TEST_F(AudioEngineTest, ShortWaveMusicLoopsSeamlesslyAndReportsIt) {
  const std::string shortTone = dir.Write("short.wav", MakeWav(Sine(441, 100, kRate), kRate, 1, 16));
  auto engine = Offline(warnings);
  engine->PlayMusic(shortTone);
  // 90 ms ends just before the 100 ms tune wraps, so looping is not yet reported.
  const auto first = engine->RenderMs(90);
  EXPECT_TRUE(engine->MusicPlaying());
  EXPECT_FALSE(engine->MusicLooping());
  const auto second = engine->RenderMs(100);
  EXPECT_TRUE(engine->MusicLooping());
  EXPECT_TRUE(engine->MusicPlaying());
  // Wave music has no MIDI position, so the tick stays 0.
  EXPECT_EQ(engine->MidiTick(), 0);
  // 100 ms and a frame in, the music is one frame into its second round.
  EXPECT_NEAR(second[2 * (Ms(10) + 1)], first[2], 1e-4);
  EXPECT_NEAR(Rms(second, 0), 0.5 / std::sqrt(2.0), 0.01);

  engine->PlayMusic(shortTone);  // a new start forgets the loop
  EXPECT_FALSE(engine->MusicLooping());
  engine->SetMusicTempo(200);   // twice as fast: the 100 ms tune wraps after 50 ms
  const auto fast = engine->RenderMs(45);
  EXPECT_FALSE(engine->MusicLooping());
  // At tempo 200, 45 ms covers 90 ms of tune at 882 Hz, about 40 upward crossings.
  EXPECT_NEAR(Crossings(fast, 0, Ms(45)), 40, 1);  // and an octave up
  engine->RenderMs(10);
  // 55 ms at double speed is 110 ms of tune, past the wrap at 100.
  EXPECT_TRUE(engine->MusicLooping());
}

TEST_F(AudioEngineTest, MidiTicksFollowTheTempoAndLoop) {
  const std::string song = dir.Write("tune.mid", testing::OneSecondTune());
  auto engine = Offline(warnings);  // no SoundFont: silent, but the song still runs
  engine->PlayMusic(song);
  EXPECT_TRUE(engine->MusicPlaying());
  engine->RenderMs(250);
  // The tune runs 960 ticks a second, so 250 ms at tempo 100 is 240 ticks.
  EXPECT_NEAR(engine->MidiTick(), 240, 1);
  engine->SetMusicTempo(200);
  engine->RenderMs(250);
  // At tempo 200, 250 ms adds 480 ticks: 240 + 480 = 720.
  EXPECT_NEAR(engine->MidiTick(), 720, 1);
  EXPECT_FALSE(engine->MusicLooping());
  engine->SetMusicTempo(50);
  engine->RenderMs(1000);  // 480 more ticks: past the end at 960, on from 0
  EXPECT_TRUE(engine->MusicLooping());
  // At tempo 50, 1000 ms adds 480 ticks: 1200, which wraps past 960 to 240.
  EXPECT_NEAR(engine->MidiTick(), 240, 1);
  engine->SetMusicTempo(100);
  engine->RenderMs(250);
  EXPECT_NEAR(engine->MidiTick(), 480, 1);
  // With no SoundFont the engine warns exactly once, for the whole test.
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("SoundFont"), std::string::npos);
}

TEST_F(AudioEngineTest, WithoutItsSynthesiserModuleMidiRunsSilentlyAfterOneWarning) {
  AudioOptions options;
  options.soundFonts = DefaultSoundFontCandidates();
  // A module path inside the scratch folder that was never created, so loading it fails.
  options.synthModule = dir.Path("nowhere/kestel-synth.so");
  options.warn = [this](const std::string& line) { warnings.lines.push_back(line); };
  AudioEngine engine(AudioOutput::Offline, options);
  engine.InitMidi();
  engine.OpenOutput(0);
  engine.PlayMusic(dir.Write("tune.mid", testing::OneSecondTune()));
  EXPECT_TRUE(engine.MusicPlaying());
  engine.RenderMs(250);
  EXPECT_NEAR(engine.MidiTick(), 240, 1) << "the song still runs";
  EXPECT_FALSE(engine.MidiAvailable());
  ASSERT_EQ(warnings.lines.size(), 1u);
  // rfind at position 0 returns 0 only when the warning starts with this prefix.
  EXPECT_EQ(warnings.lines[0].rfind("cannot load the synthesiser module " + options.synthModule + ": ", 0), 0u)
      << warnings.lines[0];
  EXPECT_NE(warnings.lines[0].find("MIDI music is silent"), std::string::npos) << warnings.lines[0];
}

TEST_F(AudioEngineTest, MidiSoundsWithASoundFont) {
  std::vector<std::string> fonts = DefaultSoundFontCandidates();
  {
    // An engine that ends while its SoundFont still loads waits for the loading thread, so no
    // thread is left to load libraries while the program exits.
    const size_t threads = ThreadCount();
    {
      auto early = Offline(warnings, fonts);
      early->StartMidiLoad();
    }
    // The engine above was destroyed mid-load; the thread count is back to its starting value.
    EXPECT_EQ(ThreadCount(), threads);
  }
  auto engine = Offline(warnings, fonts);
  engine->StartMidiLoad();
  // Straight after the load starts, while the SoundFont loads: the song waits for it.
  engine->PlayMusic(dir.Write("tune.mid", testing::OneSecondTune()));
  // Machines where none of the default candidates gives a usable font skip the rest.
  if (!engine->MidiAvailable()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const auto out = engine->RenderMs(1200);
  // The note is held for the first 500 ms of the tune, so the first 400 ms must carry sound.
  EXPECT_GT(Rms(out, 0, 0, Ms(400)), 0.01);             // the note sounds
  EXPECT_LT(Rms(out, 0, Ms(900), Ms(1000)), 0.01);      // and has died away before the end
  // From 1000 ms the tune has wrapped and its note starts again.
  EXPECT_GT(Rms(out, 0, Ms(1000), Ms(1200)), 0.01);     // the loop plays it again
  EXPECT_TRUE(engine->MusicLooping());
  engine->SetMusicVolume(0);
  // Volume 0 must give exact zeros, not merely quiet output.
  EXPECT_EQ(Rms(engine->RenderMs(100), 0), 0);
  EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(AudioEngineTest, SoundsMixOverMusicAndStopTogether) {
  auto engine = Offline(warnings);
  engine->PlayMusic(tone);
  // Every sound starts at the same instant from the same file, so their samples add in phase.
  for (int i = 0; i < 40; ++i) engine->PlaySound(tone, 100, 100, 50);  // more than the voices
  auto out = engine->RenderMs(100);
  // 32 voices and the music, all in phase.
  EXPECT_NEAR(Rms(out, 0), 33 * 0.5 / std::sqrt(2.0), 0.05);
  engine->StopSounds();
  out = engine->RenderMs(100);
  // After StopSounds only the music is left.
  EXPECT_NEAR(Rms(out, 0), 0.5 / std::sqrt(2.0), 0.002);
  engine->StopMusic();
  EXPECT_EQ(engine->LentResources(), 0u);
}

TEST_F(AudioEngineTest, ReservedSoundsOutliveTheirFile) {
  // An 8-bit 11025 Hz file, so reserving also covers that decoding and resampling path.
  const std::string beep = dir.Write("beep.wav", MakeWav(Sine(441, 100, 11025), 11025, 1, 8));
  auto engine = Offline(warnings);
  // Two reservations of one path are counted separately; each CancelSound below removes one.
  engine->ReserveSound(beep);
  engine->ReserveSound(beep);
  std::filesystem::remove(beep);
  // The file is gone, so this plays from the reserved copy.
  engine->PlaySound(beep, 100, 100, 50);
  EXPECT_GT(Rms(engine->RenderMs(50), 0), 0.1);
  engine->CancelSound(beep);
  EXPECT_EQ(engine->ReservedSounds(), 1u);
  engine->CancelSound(beep);
  EXPECT_EQ(engine->ReservedSounds(), 0u);
  engine->CancelSound(beep);  // one cancel too many is harmless
  engine->StopSounds();
  engine->PlaySound(beep, 100, 100, 50);
  engine->PlaySound(beep, 100, 100, 50);
  // With both reservations cancelled and the file deleted, both plays are silent.
  EXPECT_EQ(Rms(engine->RenderMs(50), 0), 0);
  // Two failed plays of the missing file still produce a single warning.
  EXPECT_EQ(warnings.About(beep), 1);  // the missing file, once
}

TEST_F(AudioEngineTest, MissingAndDamagedFilesAreIgnoredWithAWarning) {
  auto wav = MakeWav(Sine(441, 100, kRate), kRate, 1, 16);
  auto badFormat = wav;
  // Offset 20 is the WAV encoding field, 22 the channel count and 40 to 43 the data chunk size,
  // per the layout MakeWav writes; truncating to 40 cuts the file before the data size.
  badFormat[20] = 0x55;  // unknown encoding
  auto truncated = wav;
  truncated.resize(40);
  auto hugeChunk = wav;
  hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;
  auto noChannels = wav;
  noChannels[22] = 0;
  const auto tune = testing::OneSecondTune();
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"missing.wav", {}},
      {"empty.wav", {0}},
      {"junk.mid", std::vector<uint8_t>(100, 0xAB)},
      {"format.wav", badFormat},
      {"truncated.wav", truncated},
      {"hugechunk.wav", hugeChunk},
      {"nochannels.wav", noChannels},
      {"nosamples.wav", MakeWav({}, kRate, 1, 16)},  // a header and an empty data chunk
      {"cut.mid", std::vector<uint8_t>(tune.begin(), tune.begin() + 20)},
  };
  for (const auto& [name, bytes] : cases) {
    // The missing case is never written, only named.
    const std::string path = name == "missing.wav" ? dir.Path(name) : dir.Write(name, bytes);
    Warnings w;
    auto engine = Offline(w);
    // Good music is started first, so each case also checks that a bad PlayMusic stops the old
    // music.
    engine->PlayMusic(tone);
    engine->PlayMusic(path);
    engine->PlaySound(path, 100, 100, 50);
    engine->ReserveSound(path);
    const auto out = engine->RenderMs(100);
    if (name == "hugechunk.wav") {
      // A data chunk claiming 4 GB: the bytes there are play, nothing more is allocated.
      EXPECT_TRUE(engine->MusicPlaying());
      // The file holds 4410 frames, so sound must reach past Ms(99) = 4365.
      EXPECT_GT(SoundEnd(out), Ms(99));
      continue;
    }
    EXPECT_FALSE(engine->MusicPlaying()) << name << ": the old music must not go on";
    EXPECT_EQ(SoundEnd(out), 0u) << name;
    // PlayMusic, PlaySound and ReserveSound all used this path, yet together they produce exactly
    // one warning line naming it.
    EXPECT_EQ(w.About(path), 1) << name;
  }
}

TEST_F(AudioEngineTest, AStreamPlaysWhatTheGameWritesHoldsWhenPausedAndIsLetGo) {
  auto engine = Offline(warnings);
  // Room for 1000 frames; in the ramp below, both channels of frame f hold f/2000.
  auto stream = std::make_shared<AudioStream>(1000);
  std::vector<float> ramp(2 * 1500);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i / 2) / 2000.0f;
  // Of the 1500 frames offered, 1000 are accepted and 500 are dropped.
  EXPECT_EQ(stream->Write(ramp.data(), 1500), 1000u) << "only what fits";
  engine->StartStream(stream, 0);
  std::vector<float> out = engine->RenderMs(10);  // 441 frames
  EXPECT_EQ(out[0], 0.0f);
  // Right channel of frame 440, the last of the 441 frames rendered.
  EXPECT_EQ(out[2 * 440 + 1], 440 / 2000.0f);
  engine->PauseStream(true);
  out = engine->RenderMs(10);
  EXPECT_EQ(Rms(out, 0), 0.0) << "held";
  // The paused render consumed nothing: 559 frames remain queued.
  EXPECT_EQ(stream->Queued(), 1000u - 441);
  engine->PauseStream(false);
  out = engine->RenderMs(20);  // 882 frames: the rest, then silence
  EXPECT_EQ(out[0], 441 / 2000.0f);
  // Only 559 frames were left, so frame 600 of this render is past them and silent.
  EXPECT_EQ(out[2 * 600], 0.0f);
  // The stream stays lent while it is attached, even with nothing queued.
  EXPECT_EQ(engine->LentResources(), 1u);
  engine->StopStream();
  EXPECT_EQ(engine->LentResources(), 0u);
}

TEST_F(AudioEngineTest, DeviceOutputRunsOnTheAudioThread) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioOptions options;
  options.defaultSoundFonts = false;
  options.warn = [this](const std::string& line) { warnings.lines.push_back(line); };
  AudioEngine engine(AudioOutput::Device, options);
  engine.OpenOutput(0);
  ASSERT_EQ(engine.ActiveOutput(), AudioOutput::Device);
  engine.PlayMusic(dir.Write("short.wav", MakeWav(Sine(441, 50, kRate), kRate, 1, 16)));
  EXPECT_TRUE(engine.MusicPlaying());  // at once, before the audio thread has seen it
  EXPECT_FALSE(engine.MusicLooping());
  // Polls up to two seconds for the audio thread to wrap the 50 ms tune.
  for (int i = 0; i < 200 && !engine.MusicLooping(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(engine.MusicLooping());
  for (int i = 0; i < 10; ++i) engine.PlaySound(tone, 100, 100, 50);
  engine.CloseOutput();
  // Closing the output leaves the reported output kind unchanged.
  EXPECT_EQ(engine.ActiveOutput(), AudioOutput::Device);
  engine.StopMusic();
  // Once the music is stopped, the ten sounds started just before CloseOutput hold no resources
  // either.
  EXPECT_EQ(engine.LentResources(), 0u);
  EXPECT_TRUE(warnings.lines.empty());
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kestel::platform
