// Mixing cost: one second of General MIDI music plus four sound effects at 44.1 kHz stereo.
// "rt_fraction" is CPU seconds per second of sound (0.01 = 1 % of one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AudioEngine.h"

namespace kestel::platform {
namespace {

// Appends the low `bytes` bytes of `value`, most significant first when `bigEndian`: Put(out, 6,
// 4, true) gives 00 00 00 06.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

// Writes a MIDI variable-length number, one byte below 128 and two from 128 up: 200 becomes 0x81
// (200 >> 7 = 1, with the high bit set) then 0x48 (200 & 0x7F); the deltas written here are 0 or
// 24.
void VarLen(std::vector<uint8_t>& out, uint32_t v) {
  if (v >= 128) out.push_back(static_cast<uint8_t>(0x80 | v >> 7));
  out.push_back(static_cast<uint8_t>(v & 0x7F));
}

// A busy battle-style tune: drums in sixteenths, bass in eighths, four-note string chords and a
// lead, eight bars at 140 bpm, so that a few dozen voices sound at once.
std::vector<uint8_t> BusyTune() {
  std::vector<uint8_t> t;
  auto ev = [&](uint32_t delta, std::initializer_list<uint8_t> bytes) {
    VarLen(t, delta);
    t.insert(t.end(), bytes);
  };
  ev(0, {0xFF, 0x51, 0x03, 0x06, 0x8A, 0x1B});  // 140 bpm
  ev(0, {0xC0, 48});                            // strings
  ev(0, {0xC1, 33});                            // bass
  ev(0, {0xC2, 80});                            // lead
  const int chords[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}, {52, 56, 59, 64}};
  // At 96 ticks per quarter note a sixteenth is 24 ticks, so the 16 steps of a bar span 384 ticks,
  // four beats.
  const int division = 96, sixteenth = division / 4;
  uint32_t pending = 0;
  for (int bar = 0; bar < 8; ++bar) {
    const int* chord = chords[bar % 4];
    for (int n : {0, 1, 2, 3}) ev(n ? 0 : pending, {0x90, static_cast<uint8_t>(chord[n]), 70});
    pending = 0;
    // Each step starts a drum note on channel 10, a bass note two octaves under the root on even
    // steps, and a lead note an octave above chord[step % 4]. It ends them 24 ticks later, while
    // the chord sounds through the whole bar.
    for (int step = 0; step < 16; ++step) {
      ev(0, {0x99, static_cast<uint8_t>(step % 4 == 0 ? 36 : step % 4 == 2 ? 38 : 42), 100});
      if (step % 2 == 0) ev(0, {0x91, static_cast<uint8_t>(chord[0] - 24), 100});
      ev(0, {0x92, static_cast<uint8_t>(chord[step % 4] + 12), 90});
      ev(static_cast<uint32_t>(sixteenth), {0x89, static_cast<uint8_t>(step % 4 == 0 ? 36 : step % 4 == 2 ? 38 : 42), 0});
      if (step % 2 == 0) ev(0, {0x81, static_cast<uint8_t>(chord[0] - 24), 0});
      ev(0, {0x82, static_cast<uint8_t>(chord[step % 4] + 12), 0});
    }
    for (int n : {0, 1, 2, 3}) ev(0, {0x80, static_cast<uint8_t>(chord[n]), 0});
  }
  ev(pending, {0xFF, 0x2F, 0x00});
  // Header: body length 6, format 0, one track and `division` ticks per quarter note; then the
  // track chunk with its byte length.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  Put(file, 6, 4, true);
  Put(file, 0, 2, true);
  Put(file, 1, 2, true);
  Put(file, division, 2, true);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Put(file, static_cast<uint32_t>(t.size()), 4, true);
  file.insert(file.end(), t.begin(), t.end());
  return file;
}

// A one-second 16-bit mono effect at 22.05 kHz (resampled while mixed).
std::vector<uint8_t> EffectWav(double hz) {
  const int rate = 22050;
  std::vector<uint8_t> data;
  for (int i = 0; i < rate; ++i)
    Put(data, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate))), 2, false);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // RIFF size counts everything after this field: 4 bytes of WAVE, 24 of fmt chunk and 8 of data
  // header, so 44,100 data bytes give 44,136.
  Put(out, static_cast<uint32_t>(36 + data.size()), 4, false);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // The fmt body as 32-bit words: size 16, PCM with one channel, sample rate, byte rate, then
  // block align 2 with 16 bits per sample.
  for (uint32_t v : {16u, 1u | 1u << 16, static_cast<uint32_t>(rate), static_cast<uint32_t>(rate * 2), 2u | 16u << 16})
    Put(out, v, 4, false);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put(out, static_cast<uint32_t>(data.size()), 4, false);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("kestel-bench-" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

void BM_MixOneSecondMidiAndFourEffects(benchmark::State& state) {
  const bool midi = state.range(0) != 0;
  AudioOptions options;
  options.warn = [](const std::string&) {};
  AudioEngine engine(AudioOutput::Offline, options);
  engine.InitMidi();
  // MidiAvailable is only asked after InitMidi; the skip returns before any file is written, so
  // nothing is left to remove.
  if (midi && !engine.MidiAvailable()) {
    state.SkipWithError("no General MIDI SoundFont installed");
    return;
  }
  engine.OpenOutput(0);
  const std::string tune = WriteTemp("tune.mid", BusyTune());
  std::vector<std::string> effects;
  for (double hz : {330.0, 440.0, 550.0, 660.0})
    effects.push_back(WriteTemp(std::to_string(static_cast<int>(hz)) + ".wav", EffectWav(hz)));
  // Effects are reserved outside the timed loop, so that cost is not measured.
  for (const auto& e : effects) engine.ReserveSound(e);
  if (midi) engine.PlayMusic(tune);
  engine.SetMusicVolume(100);
  engine.SetMusicTempo(100);

  const int rate = engine.SampleRate();
  std::vector<float> out(2 * static_cast<size_t>(rate));
  for (auto _ : state) {
    int tempo = 80;
    // Each iteration starts all four effects again, with the third argument stepping 100, 120,
    // 140, 160, then renders one second of mixed output.
    for (const auto& e : effects) engine.PlaySound(e, 90, tempo += 20, 50);
    engine.RenderFrames(out.data(), rate);
    benchmark::DoNotOptimize(out.data());
  }
  // CPU seconds per second of audio.
  state.counters["rt_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine.Shutdown();
  std::filesystem::remove(tune);
  for (const auto& e : effects) std::filesystem::remove(e);
}
// The two variants differ only in the music, so their difference is the General MIDI cost.
BENCHMARK(BM_MixOneSecondMidiAndFourEffects)->Arg(1)->ArgName("midi")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecondMidiAndFourEffects)->Arg(0)->ArgName("midi")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestel::platform
