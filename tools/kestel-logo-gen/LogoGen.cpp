// kestel-logo-gen: paints the three start-up logos (320 x 240) and writes them, as XYZ pictures,
// into a C++ source defining LogoResource (src/game/Logos.h). The build runs it and compiles the
// source into kestel_logos. The pictures are drawn by code: supersampled shapes and a stroke
// font, reduced to 256 colours by median cut.
//
//   kestel-logo-gen OUT.cpp             write the source
//   kestel-logo-gen --png DIR OUT.cpp   also write LOGO1.png .. LOGO3.png into DIR, for looking at
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/VeliskPng.h"
#include "kit/VeliskXyz.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr int kSamples = 4;  // per axis

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Hex(uint32_t c) { return {double(c >> 16 & 255), double(c >> 8 & 255), double(c & 255)}; }

struct Pt {
  double x, y;
};

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

bool InPolygon(Pt p, const std::vector<Pt>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

// --- stroke font: letters as segments on a 4 x 6 grid ---------------------------------------

using Strokes = std::vector<std::array<double, 4>>;

const std::map<char, Strokes>& Font() {
  static const std::map<char, Strokes> font = {
      {'A', {{0, 6, 0, 2}, {0, 2, 2, 0}, {2, 0, 4, 2}, {4, 2, 4, 6}, {0, 3.6, 4, 3.6}}},
      {'B', {{0, 0, 0, 6}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2}, {4, 2, 3, 3}, {0, 3, 3, 3},
             {3, 3, 4, 4}, {4, 4, 4, 5}, {4, 5, 3, 6}, {3, 6, 0, 6}}},
      {'C', {{4, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 5}, {0, 5, 1, 6}, {1, 6, 4, 6}}},
      {'D', {{0, 0, 0, 6}, {0, 0, 2.5, 0}, {2.5, 0, 4, 1.5}, {4, 1.5, 4, 4.5}, {4, 4.5, 2.5, 6}, {2.5, 6, 0, 6}}},
      {'E', {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}}},
      {'F', {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 3, 3, 3}}},
      {'G', {{4, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 5}, {0, 5, 1, 6}, {1, 6, 4, 6}, {4, 6, 4, 3}, {4, 3, 2, 3}}},
      {'H', {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 3, 4, 3}}},
      {'I', {{2, 0, 2, 6}, {1, 0, 3, 0}, {1, 6, 3, 6}}},
      {'K', {{0, 0, 0, 6}, {0, 3.4, 1.2, 3.4}, {1.2, 3.4, 4, 0}, {1.2, 3.4, 4, 6}}},
      {'L', {{0, 0, 0, 6}, {0, 6, 4, 6}}},
      {'M', {{0, 6, 0, 0}, {0, 0, 2, 3}, {2, 3, 4, 0}, {4, 0, 4, 6}}},
      {'N', {{0, 6, 0, 0}, {0, 0, 4, 6}, {4, 6, 4, 0}}},
      {'O', {{1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 5}, {4, 5, 3, 6}, {3, 6, 1, 6}, {1, 6, 0, 5}, {0, 5, 0, 1}, {0, 1, 1, 0}}},
      {'P', {{0, 6, 0, 0}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2}, {4, 2, 3, 3}, {3, 3, 0, 3}}},
      {'R', {{0, 6, 0, 0}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2}, {4, 2, 3, 3}, {3, 3, 0, 3}, {2, 3, 4, 6}}},
      {'S', {{4, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {0, 2, 1, 3}, {1, 3, 3, 3}, {3, 3, 4, 4},
             {4, 4, 4, 5}, {4, 5, 3, 6}, {3, 6, 0, 6}}},
      {'T', {{0, 0, 4, 0}, {2, 0, 2, 6}}},
      {'U', {{0, 0, 0, 5}, {0, 5, 1, 6}, {1, 6, 3, 6}, {3, 6, 4, 5}, {4, 5, 4, 0}}},
      {'V', {{0, 0, 2, 6}, {2, 6, 4, 0}}},
      {'W', {{0, 0, 1, 6}, {1, 6, 2, 2.5}, {2, 2.5, 3, 6}, {3, 6, 4, 0}}},
      {'Y', {{0, 0, 2, 3}, {4, 0, 2, 3}, {2, 3, 2, 6}}},
      {'Z', {{0, 0, 4, 0}, {4, 0, 0, 6}, {0, 6, 4, 6}}},
      {'-', {{0.8, 3, 3.2, 3}}},
      {' ', {}},
  };
  return font;
}

// A line of text: letters of `size` pixels per grid unit, centred on cx, top at y, strokes of
// half-width `weight`; `spacing` grid units between letters.
struct TextLine {
  std::string text;
  double cx, y, size, weight, spacing = 1.6;

  double Width() const { return (text.size() * (4 + spacing) - spacing) * size; }
  // Distance from p to the nearest stroke (large when far away).
  double Distance(Pt p) const {
    const double left = cx - Width() / 2;
    if (p.y < y - size * 2 || p.y > y + size * 8 || p.x < left - size * 2 || p.x > left + Width() + size * 2)
      return 1e9;
    double best = 1e9;
    const double advance = (4 + spacing) * size;
    const int i = static_cast<int>((p.x - left) / advance);
    for (int k = std::max(0, i - 1); k <= std::min<int>(static_cast<int>(text.size()) - 1, i + 1); ++k) {
      auto it = Font().find(text[static_cast<size_t>(k)]);
      if (it == Font().end()) continue;
      const double ox = left + k * advance;
      for (const auto& s : it->second)
        best = std::min(best, SegmentDistance(p, {ox + s[0] * size, y + s[1] * size}, {ox + s[2] * size, y + s[3] * size}));
    }
    return best;
  }
  bool Covers(Pt p) const { return Distance(p) <= weight; }
};

// --- the emblem: a kestrel hovering inside a ring ---------------------------------------------

// The bird, drawn for a ring of radius r centred at (cx, cy).
bool Bird(Pt p, double cx, double cy, double r) {
  auto at = [&](double x, double y) { return Pt{cx + x * r, cy + y * r}; };
  static const double wingL[][2] = {{-0.08, -0.05}, {-0.35, -0.32}, {-0.72, -0.30}, {-0.55, -0.18},
                                    {-0.68, -0.12}, {-0.45, -0.02}, {-0.52, 0.05}, {-0.12, 0.08}};
  std::vector<Pt> left, right;
  for (const auto& q : wingL) {
    left.push_back(at(q[0], q[1]));
    right.push_back(at(-q[0], q[1]));
  }
  const std::vector<Pt> body = {at(0, -0.42), at(0.09, -0.30), at(0.11, 0.10), at(0.06, 0.30),
                                at(-0.06, 0.30), at(-0.11, 0.10), at(-0.09, -0.30)};
  const std::vector<Pt> tail = {at(-0.06, 0.26), at(0.06, 0.26), at(0.16, 0.58), at(0, 0.52), at(-0.16, 0.58)};
  return InPolygon(p, left) || InPolygon(p, right) || InPolygon(p, body) || InPolygon(p, tail);
}

bool Ring(Pt p, double cx, double cy, double r, double w) {
  const double d = std::hypot(p.x - cx, p.y - cy);
  return std::fabs(d - r) <= w;
}

// --- the three pictures -----------------------------------------------------------------------

using Scene = std::function<Rgb(Pt)>;

Rgb Logo1(Pt p) {
  // Night-blue field with a soft glow behind the emblem; gold emblem and name.
  const Rgb top = Hex(0x0b1430), bottom = Hex(0x1d2c5a);
  Rgb c = Mix(top, bottom, p.y / kH);
  const double glow = std::exp(-(std::pow(p.x - 160, 2) + std::pow(p.y - 86, 2)) / (2 * 55.0 * 55.0));
  c = Mix(c, Hex(0x3a4f8c), glow * 0.8);
  const Rgb goldHi = Hex(0xffe9a0), goldLo = Hex(0xc7862a);
  auto gold = [&](double y0, double y1) { return Mix(goldHi, goldLo, (p.y - y0) / (y1 - y0)); };
  if (Ring(p, 160, 86, 50, 3.2)) return gold(36, 136);
  if (Ring(p, 160, 86, 43, 0.9)) return Mix(gold(36, 136), c, 0.35);
  if (Bird(p, 160, 88, 50)) return gold(50, 120);
  static const TextLine name{"KESTEL", 160, 158, 5.2, 2.4, 1.9};
  if (name.Covers(p)) return gold(156, 192);
  if (std::fabs(p.y - 204) <= 0.6 && std::fabs(p.x - 160) <= 82) return Mix(goldLo, c, std::fabs(p.x - 160) / 82);
  static const TextLine tag{"TILE WORLDS AT PLAY", 160, 214, 1.35, 0.75, 2.0};
  if (tag.Covers(p)) return Hex(0xaab6d8);
  return c;
}

Rgb Logo2(Pt p) {
  // Slate field with a faint tile grid; white lettering.
  Rgb c = Mix(Hex(0x23313a), Hex(0x121a20), std::hypot(p.x - 160, p.y - 120) / 200);
  const int gx = static_cast<int>(std::floor(p.x)) % 16, gy = static_cast<int>(std::floor(p.y)) % 16;
  if (gx == 0 || gy == 0) c = Mix(c, Hex(0x3d5563), 0.35);
  const double band = std::fabs(p.y - 120);
  if (band < 44) c = Mix(c, Hex(0x0e1418), 0.55 * (1 - band / 44));
  static const TextLine lead{"BUILT WITH", 160, 84, 1.6, 0.8, 2.0};
  static const TextLine main{"FREE SOFTWARE", 160, 106, 3.0, 1.35, 1.8};
  static const TextLine libs{"SDL  FLUIDSYNTH  FREETYPE  ZLIB", 160, 148, 1.2, 0.65, 2.0};
  if (lead.Covers(p)) return Hex(0x9fc3d6);
  if (main.Covers(p)) return Mix(Hex(0xffffff), Hex(0xbfd9e6), (p.y - 106) / 18);
  if (libs.Covers(p)) return Hex(0x7fa6ba);
  // Small emblem in the corner.
  if (Ring(p, 292, 212, 14, 1.2) || Bird(p, 292, 213, 14)) return Hex(0xe0b450);
  return c;
}

Rgb Logo3(Pt p) {
  // Dusk over tiled hills, the kestrel hovering; title text in warm white.
  const double horizon = 168;
  Rgb c = p.y < 90 ? Mix(Hex(0x2b1d4f), Hex(0x8a3f6e), p.y / 90)
                   : Mix(Hex(0x8a3f6e), Hex(0xf0a05a), (p.y - 90) / (horizon - 90));
  const double sun = std::hypot(p.x - 210, p.y - 150);
  if (sun < 26) c = Mix(Hex(0xffe2a0), Hex(0xffc46a), sun / 26);
  else c = Mix(c, Hex(0xffc46a), 0.35 * std::exp(-(sun - 26) / 30));
  // Two ranges of hills, stepped in 4-pixel columns like a tile map.
  const double col = std::floor(p.x / 4) * 4;
  const double far = horizon - 18 - 14 * std::sin(col / 37.0) - 8 * std::sin(col / 13.0 + 1);
  const double near = horizon + 6 - 10 * std::sin(col / 29.0 + 2) - 5 * std::sin(col / 9.0);
  static const TextLine title{"A TILE WORLD AWAITS", 160, 200, 1.9, 0.95, 1.9};
  if (title.Covers(p)) return Hex(0xfff1d8);
  if (title.Distance(p) <= 2.6) return Hex(0x0c1a12);  // a dark outline over the checked hills
  if (p.y >= near) {
    const bool check = (static_cast<int>(p.x) / 8 + static_cast<int>(p.y) / 8) % 2 == 0;
    return Mix(Hex(0x1f3a2c), Hex(0x13261c), check ? 0.0 : 0.4);
  }
  if (p.y >= far) return Mix(Hex(0x3e3458), Hex(0x2c2744), (p.y - far) / 30);
  if (Bird(p, 104, 78, 30)) return Hex(0x1a1226);
  return c;
}

// --- colour reduction -------------------------------------------------------------------------

struct Pixel {
  uint8_t r, g, b;
};

// Median cut to at most `count` colours; returns the palette (768 bytes) and fills `indices`.
std::vector<uint8_t> Reduce(const std::vector<Pixel>& image, int count, std::vector<uint8_t>& indices) {
  std::map<uint32_t, int> histogram;
  for (const Pixel& p : image) ++histogram[uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b];
  using Box = std::vector<std::pair<uint32_t, int>>;
  std::vector<Box> boxes(1, Box(histogram.begin(), histogram.end()));
  auto channel = [](uint32_t c, int k) { return static_cast<int>(c >> (16 - 8 * k) & 255); };
  while (static_cast<int>(boxes.size()) < count) {
    int best = -1, bestRange = 0, bestChannel = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (const auto& [c, n] : boxes[i]) lo = std::min(lo, channel(c, k)), hi = std::max(hi, channel(c, k));
        if (hi - lo > bestRange) best = static_cast<int>(i), bestRange = hi - lo, bestChannel = k;
      }
    }
    if (best < 0) break;
    Box& box = boxes[static_cast<size_t>(best)];
    std::sort(box.begin(), box.end(), [&](const auto& a, const auto& b) {
      return channel(a.first, bestChannel) < channel(b.first, bestChannel);
    });
    long total = 0;
    for (const auto& e : box) total += e.second;
    long run = 0;
    size_t cut = 1;
    for (; cut < box.size() - 1; ++cut) {
      run += box[cut - 1].second;
      if (run * 2 >= total) break;
    }
    Box upper(box.begin() + static_cast<long>(cut), box.end());
    box.resize(cut);
    boxes.push_back(std::move(upper));
  }
  // Index 0 stays black: the sheet treats it as its transparent colour.
  std::vector<uint8_t> palette(768, 0);
  std::map<uint32_t, uint8_t> lookup;
  for (size_t i = 0; i < boxes.size(); ++i) {
    double r = 0, g = 0, b = 0, n = 0;
    for (const auto& [c, k] : boxes[i]) r += channel(c, 0) * k, g += channel(c, 1) * k, b += channel(c, 2) * k, n += k;
    const size_t index = i + 1;
    palette[index * 3] = static_cast<uint8_t>(std::lround(r / n));
    palette[index * 3 + 1] = static_cast<uint8_t>(std::lround(g / n));
    palette[index * 3 + 2] = static_cast<uint8_t>(std::lround(b / n));
    for (const auto& e : boxes[i]) lookup[e.first] = static_cast<uint8_t>(index);
  }
  indices.resize(image.size());
  for (size_t i = 0; i < image.size(); ++i)
    indices[i] = lookup[uint32_t{image[i].r} << 16 | uint32_t{image[i].g} << 8 | image[i].b];
  return palette;
}

struct Picture {
  std::vector<uint8_t> indices, palette;
};

Picture Paint(const Scene& scene) {
  std::vector<Pixel> image(kW * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = scene({x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples});
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      }
      const double n = kSamples * kSamples;
      image[static_cast<size_t>(y * kW + x)] = {static_cast<uint8_t>(std::lround(sum.r / n)),
                                                static_cast<uint8_t>(std::lround(sum.g / n)),
                                                static_cast<uint8_t>(std::lround(sum.b / n))};
    }
  }
  Picture pic;
  pic.palette = Reduce(image, 255, pic.indices);
  return pic;
}

std::string Source(const std::vector<std::vector<uint8_t>>& logos) {
  std::ostringstream out;
  out << "// Generated by tools/kestel-logo-gen during the build; do not edit.\n"
         "// The start-up logos LOGO1, LOGO2 and LOGO3: 320 x 240 XYZ pictures.\n"
         "#include \"game/Logos.h\"\n\n"
         "namespace kestel {\n\nnamespace {\n\n";
  for (size_t i = 0; i < logos.size(); ++i) {
    out << "const uint8_t kLogo" << i + 1 << "[] = {";
    for (size_t k = 0; k < logos[i].size(); ++k) {
      if (k % 16 == 0) out << "\n   ";
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02x,", logos[i][k]);
      out << hex;
    }
    out << "\n};\n\n";
  }
  out << "}  // namespace\n\n"
         "std::span<const uint8_t> LogoResource(std::string_view name) {\n";
  for (size_t i = 0; i < logos.size(); ++i)
    out << "  if (name == \"LOGO" << i + 1 << "\") return kLogo" << i + 1 << ";\n";
  out << "  return {};\n}\n\n}  // namespace kestel\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, pngDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--png" && i + 1 < argc) pngDir = argv[++i];
    else out = a;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: kestel-logo-gen [--png DIR] OUT.cpp\n");
    return 2;
  }
  try {
    std::vector<std::vector<uint8_t>> logos;
    int n = 0;
    for (const Scene& scene : {Scene(Logo1), Scene(Logo2), Scene(Logo3)}) {
      const Picture pic = Paint(scene);
      logos.push_back(kestel::EncodeIndexedXyz(kW, kH, pic.indices, pic.palette));
      ++n;
      if (!pngDir.empty())
        kestel::SaveIndexedPng(pngDir + "/LOGO" + std::to_string(n) + ".png", kW, kH, pic.indices, pic.palette);
    }
    // A half-written source must not pass for a finished one: the build would compile it.
    std::ofstream file(out, std::ios::binary);
    file << Source(logos);
    file.close();
    if (!file) {
      std::remove(out.c_str());
      throw std::runtime_error("cannot write " + out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestel-logo-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
