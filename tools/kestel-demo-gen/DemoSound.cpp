/*
 * Parses "effect NAME" headers, each followed by "tone WAVE START LENGTH F0 F1 VOL" lines, into
 * lists of voices per effect, then renders each effect into the bytes of a WAV file. EffectsToWav
 * checks every line and value and groups the tones under the last effect header. Render then mixes
 * an effect's voices into one buffer of doubles at 22050 samples per second. Each voice gets a
 * short attack ramp and a release curve, and the mix is written as a 16-bit mono PCM WAV.
 */
#include "DemoSound.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "DemoPicture.h"
#include "DemoText.h"
#include "common/Error.h"

namespace kestel::demo {

namespace {

// Sets where each voice starts and how many samples it covers, and is written into the WAV header,
// so both stay in step.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// One tone: wave name, start and length in seconds, start and end frequency in Hz, and volume; the
// field order matches the brace initialiser in EffectsToWav.
struct Voice {
  std::string wave;
  double start, length, f0, f1, volume;
};

// strtod must use up the whole string, so "" and "1.5x" are both rejected rather than read as 0 or
// 1.5.
double ToReal(const std::string& s, const std::string& where) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) throw Error(where + ": '" + s + "' is not a number");
  return v;
}

// The buffer spans the latest voice end plus one sample; a voice starting at 0.5 s lasting 0.5 s
// gives total 1.0 and 22051 samples.
std::vector<uint8_t> Render(const std::vector<Voice>& voices) {
  double total = 0;
  for (const Voice& v : voices) total = std::max(total, v.start + v.length);
  const size_t n = size_t(total * kRate) + 1;
  std::vector<double> mix(n, 0.0);
  // Each voice adds one to the seed, so the first voice uses seed 2 and two noise voices never
  // share a random stream.
  uint32_t seed = 1;
  for (const Voice& v : voices) {
    ++seed;
    const size_t first = size_t(v.start * kRate), count = size_t(v.length * kRate);
    double phase = 0, held = 0;
    for (size_t i = 0; i < count && first + i < n; ++i) {
      const double t = double(i) / count;
      // f0 and f1 are both positive by the range check, so the ratio is defined; with f0 200 and
      // f1 800, halfway (t 0.5) gives 200 * 4^0.5 = 400 Hz.
      const double f = v.f0 * std::pow(v.f1 / v.f0, t);  // exponential glide sounds even
      const double prev = phase;
      // Phase is counted in whole cycles and accumulated, so a changing frequency never makes the
      // wave jump.
      phase += f / kRate;
      double s;
      const double ph = phase - std::floor(phase);
      if (v.wave == "sine") s = std::sin(2 * kPi * phase);
      else if (v.wave == "square") s = ph < 0.5 ? 0.8 : -0.8;
      else if (v.wave == "triangle") s = 4 * std::fabs(ph - 0.5) - 1;
      else if (v.wave == "saw") s = 2 * ph - 1;
      else {
        // Noise takes a new value only when the phase crosses into the next cycle (or on the first
        // sample), so the voice frequency sets how often the held value changes.
        if (std::floor(phase) != std::floor(prev) || i == 0) held = Noise(int(phase), 0, seed) * 2 - 1;
        s = held;
      }
      // The linear ramp over 3 ms (about 66 samples) keeps the voice from starting with a click.
      const double attack = std::min(1.0, i / (0.003 * kRate));
      // The release falls from 1 to 0 across the voice; at t 0.5 it is 0.5^1.6, about 0.33.
      const double release = std::pow(1.0 - t, 1.6);
      // Voices are summed, so overlapping ones can go past 1; the clamp when writing limits them.
      mix[first + i] += s * v.volume * attack * release;
    }
  }
  std::vector<uint8_t> wav;
  // WAV fields are little-endian, low byte first.
  auto put16 = [&](uint32_t v) { wav.push_back(uint8_t(v)), wav.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  const uint32_t dataBytes = uint32_t(n * 2);
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts the 36 header bytes after this field plus the sample data.
  put32(36 + dataBytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // fmt chunk: 16 bytes long, PCM format 1, one channel, the rate, byte rate rate*2, block align
  // 2, 16 bits per sample.
  put32(16), put16(1), put16(1), put32(kRate), put32(kRate * 2), put16(2), put16(16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  put32(dataBytes);
  // Samples are clamped to -1..1 and scaled by 32000, below the 16-bit limit; the int16 cast keeps
  // the two's-complement bits of negative values.
  for (double s : mix) put16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32000))));
  return wav;
}

}  // namespace

std::map<std::string, std::vector<uint8_t>> EffectsToWav(const std::string& text, const std::string& source) {
  std::map<std::string, std::vector<Voice>> effects;
  std::string current;
  TokenLines lines(text, source);
  while (lines.Next()) {
    auto& t = lines.tokens;
    const std::string& where = lines.where;
    // Token counts must match exactly, so an effect line with an extra word falls through to the
    // final error.
    if (t[0].text == "effect" && t.size() == 2) {
      current = t[1].text;
      if (effects.count(current)) throw Error(where + ": effect '" + current + "' defined twice");
      // An empty entry is made at once, so a second header of that name is caught as a duplicate
      // and a header with no tones is caught later.
      effects[current];
    } else if (t[0].text == "tone" && t.size() == 7) {
      if (current.empty()) throw Error(where + ": tone outside an effect");
      Voice v{t[1].text, ToReal(t[2].text, where), ToReal(t[3].text, where), ToReal(t[4].text, where),
              ToReal(t[5].text, where), ToReal(t[6].text, where)};
      if (v.wave != "sine" && v.wave != "square" && v.wave != "triangle" && v.wave != "saw" && v.wave != "noise")
        throw Error(where + ": unknown wave '" + v.wave + "'");
      // Length is capped at 10 seconds and both frequencies must be above zero, as the glide
      // divides by f0.
      if (v.start < 0 || v.length <= 0 || v.length > 10 || v.f0 <= 0 || v.f1 <= 0 || v.volume < 0 || v.volume > 1)
        throw Error(where + ": tone values out of range");
      effects[current].push_back(v);
    } else {
      throw Error(where + ": expected 'effect NAME' or 'tone WAVE START LENGTH F0 F1 VOL'");
    }
  }
  std::map<std::string, std::vector<uint8_t>> out;
  // The map is iterated in name order, so effects are rendered alphabetically.
  for (const auto& [name, voices] : effects) {
    if (voices.empty()) throw Error(source + ": effect '" + name + "' has no tones");
    out[name] = Render(voices);
  }
  return out;
}

}  // namespace kestel::demo
