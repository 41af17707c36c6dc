/*
 * Parses the palette text and looks up colour indices, and implements the rectangle operations and
 * the noise and dither helpers painters use. Palette text is line based: "color NAME #rrggbb" adds
 * one entry and "ramp NAME COUNT #.. #.." adds COUNT entries NAME0, NAME1, ... interpolated
 * between the anchor colours. Index 0 is never assigned by Parse (count_ starts at 1) and Nearest
 * skips it, keeping 0 free as the transparent index. Fill, Blit and Crop go through Set and Get,
 * so they silently clip at the picture's edges.
 */
#include "DemoPicture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/Error.h"

namespace kestel::demo {

namespace {

// Accepts exactly '#' plus six hex digits in either case; anything else raises an Error naming
// source and line.
Rgb ParseHex(const std::string& s, const std::string& source, int line) {
  if (s.size() != 7 || s[0] != '#')
    throw Error(source + ":" + std::to_string(line) + ": colour '" + s + "' is not #rrggbb");
  unsigned v = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else throw Error(source + ":" + std::to_string(line) + ": colour '" + s + "' is not #rrggbb");
    // Accumulates the six digits into one 24-bit value, e.g. "#ff8000" gives 0xff8000.
    v = v * 16 + d;
  }
  // Each shift followed by the uint8_t conversion keeps one byte, so 0xff8000 becomes r 255, g
  // 128, b 0.
  return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

}  // namespace

DemoPalette DemoPalette::Parse(const std::string& text, const std::string& source) {
  DemoPalette p;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Adds one entry at the next index; the count check comes before the write, so indices stay
  // within 1..255 of the 256-entry array.
  auto add = [&](const std::string& name, Rgb c) {
    // Names share one namespace, so a "color" whose name equals a generated ramp entry such as
    // "grass3" is also a duplicate.
    if (p.count_ > 255) throw Error(source + ": more than 255 palette entries");
    if (p.names_.count(name)) throw Error(source + ": palette entry '" + name + "' defined twice");
    p.colors_[p.count_] = c;
    p.names_[name] = uint8_t(p.count_);
    ++p.count_;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::istringstream ls(raw);
    std::string kind;
    // Skips blank lines and lines whose first word starts with '#'.
    if (!(ls >> kind) || kind[0] == '#') continue;
    if (kind == "color") {
      std::string name, hex;
      ls >> name >> hex;
      add(name, ParseHex(hex, source, lineNo));
    } else if (kind == "ramp") {
      std::string name;
      int count = 0;
      ls >> name >> count;
      std::vector<Rgb> anchors;
      std::string hex;
      while (ls >> hex) anchors.push_back(ParseHex(hex, source, lineNo));
      if (count < 2 || anchors.size() < 2)
        throw Error(source + ":" + std::to_string(lineNo) + ": a ramp needs a count and two colours");
      // Records the ramp's first index and size before its entries are added, so Ramp(name, i) is
      // first + i.
      p.ramps_[name] = {uint8_t(p.count_), count};
      for (int i = 0; i < count; ++i) {
        // t is the position along the chain of anchors; with count 5 and three anchors, i = 0..4
        // gives t = 0, 0.5, 1, 1.5, 2.
        const double t = double(i) / (count - 1) * (anchors.size() - 1);
        // The segment index is clamped to the last pair, so the final entry (t = 2 above) uses
        // segment 1 with f = 1 and lands exactly on the last anchor.
        const size_t a = std::min(size_t(t), anchors.size() - 2);
        const double f = t - a;
        // The operands are promoted to int, so v - u may be negative; lround rounds to the nearest
        // channel value.
        auto mix = [&](uint8_t u, uint8_t v) { return uint8_t(std::lround(u + (v - u) * f)); };
        add(name + std::to_string(i), {mix(anchors[a].r, anchors[a + 1].r),
                                       mix(anchors[a].g, anchors[a + 1].g),
                                       mix(anchors[a].b, anchors[a + 1].b)});
      }
    } else {
      throw Error(source + ":" + std::to_string(lineNo) + ": unknown palette line '" + kind + "'");
    }
  }
  return p;
}

// The palette keeps no source name, so these errors carry only the missing name.
uint8_t DemoPalette::operator()(const std::string& name) const {
  auto it = names_.find(name);
  if (it == names_.end()) throw Error("palette has no colour '" + name + "'");
  return it->second;
}

uint8_t DemoPalette::Ramp(const std::string& ramp, int shade) const {
  auto it = ramps_.find(ramp);
  if (it == ramps_.end()) throw Error("palette has no ramp '" + ramp + "'");
  // Out-of-range shades clamp to the ramp's ends; for a ramp starting at 10 with size 4, shade 7
  // gives 13 and shade -1 gives 10.
  return uint8_t(it->second.first + std::clamp(shade, 0, it->second.second - 1));
}

int DemoPalette::RampSize(const std::string& ramp) const {
  auto it = ramps_.find(ramp);
  if (it == ramps_.end()) throw Error("palette has no ramp '" + ramp + "'");
  return it->second.second;
}

// Linear search from index 1 so the transparent index 0 is never returned; with no entries defined
// the loop does not run and 1 comes back.
uint8_t DemoPalette::Nearest(Rgb c) const {
  int best = 1;
  long bestD = -1;
  for (int i = 1; i < count_; ++i) {
    const long dr = colors_[i].r - c.r, dg = colors_[i].g - c.g, db = colors_[i].b - c.b;
    // Squared distance weighted 3 : 4 : 2 for red, green and blue.
    const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    // The strict comparison keeps the lowest index among equally near entries.
    if (bestD < 0 || d < bestD) bestD = d, best = i;
  }
  return uint8_t(best);
}

void DemoPicture::Fill(int x, int y, int w, int h, uint8_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// With keyed false, index 0 pixels are copied too and erase the destination.
void DemoPicture::Blit(const DemoPicture& src, int x, int y, bool keyed) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      const uint8_t c = src.Get(i, j);
      if (keyed && c == 0) continue;
      Set(x + i, y + j, c);
    }
}

// Parts of the rectangle outside the picture read as 0, so the result is padded with transparency
// and always has size w x h.
DemoPicture DemoPicture::Crop(int x, int y, int w, int h) const {
  DemoPicture out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
  return out;
}

// Integer hash of the coordinates and seed; the uint32_t arithmetic wraps, so negative coordinates
// are valid and equal inputs always give equal output.
double Noise(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps the low 24 bits and divides by 2^24, giving values in [0, 1).
  return (h & 0xFFFFFF) / double(0x1000000);
}

double SmoothNoise(double x, double y, int cell, uint32_t seed) {
  // Lattice coordinates: with cell 8, x = 12 gives fx = 1.5, x0 = 1 and tx = 0.5; floor keeps
  // negative positions on the correct lattice cell.
  const double fx = x / cell, fy = y / cell;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  double tx = fx - x0, ty = fy - y0;
  // Smoothstep 3t^2 - 2t^3 eases the weights so the slope is flat at lattice points and cell seams
  // do not show.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Noise(x0, y0, seed), b = Noise(x0 + 1, y0, seed);
  const double c = Noise(x0, y0 + 1, seed), d = Noise(x0 + 1, y0 + 1, seed);
  // Bilinear mix: first along x on the top and bottom edges, then between those two along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // x & 3 and y & 3 tile the matrix every 4 pixels; adding 0.5 before dividing by 16 gives
  // thresholds 1/32 .. 31/32, never 0 or 1.
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

}  // namespace kestel::demo
