// The cave's underground lake seen through its depths (a panorama that repeats both ways), and
// the pictures the opening shows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DemoArt.h"
#include "DemoPaint.h"

namespace kestel::demo {

namespace {

constexpr double kPi = 3.14159265358979;

// One page of the closing credits, 320 x 240 on the transparent key: a gold heading and lines of
// small text, each centred, with a dark band behind them so they read over the lit square.
struct CreditsPage {
  const char* name;
  const char* heading;
  std::vector<const char*> lines;
};

const CreditsPage kCredits[] = {
    {"Credits1", "THE AMBER LANTERN", {"A TALE OF WILLOWMERE", "", "MADE FOR THE KESTEL PLAYER"}},
    {"Credits2", "MADE BY", {"STORY AND MAPS - THE KESTEL TEAM", "PICTURES, MUSIC AND SOUNDS -", "PAINTED AND WRITTEN BY OUR OWN CODE", "", "INSTRUMENTS - A FREE SOUNDFONT"}},
    {"Credits3", "THANK YOU FOR PLAYING!", {"THE LANTERN SHINES ON."}},
};

DemoPicture PaintCredits(const DemoPalette& pal, const CreditsPage& page) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  DemoPicture p(320, 240);
  const int headingH = 7 * 2, lineH = 12;
  const int total = headingH + 14 + int(page.lines.size()) * lineH;
  const int top = 120 - total / 2;
  // The band: dithered towards its edges so it has no hard border.
  for (int y = top - 16; y < top + total + 16; ++y)
    for (int x = 0; x < 320; ++x) {
      const double edge = std::min({1.0, (y - (top - 16)) / 12.0, (top + total + 16 - y) / 12.0});
      if (Bayer(x, y) < edge * 0.75) p.Set(x, y, C("navy", 0));
    }
  const std::vector<uint8_t> grad = {C("gold", 7), C("gold", 6), C("gold", 5), C("orange", 5), C("orange", 4)};
  DrawFancyText(p, 160 - TextWidth(page.heading, 2) / 2, top, page.heading, 2, grad, C("wood", 0), C("night", 0));
  int y = top + headingH + 14;
  for (const char* line : page.lines) {
    DrawText(p, 160 - TextWidth(line, 1) / 2 + 1, y + 1, line, 1, C("night", 0));
    DrawText(p, 160 - TextWidth(line, 1) / 2, y, line, 1, C("sand", 7));
    y += lineH;
  }
  return p;
}

}  // namespace

DemoPicture PaintLakePanorama(const DemoPalette& pal) {
  constexpr int w = 160, h = 120;
  DemoPicture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Whole waves across the picture, so its edges meet when it repeats.
      const double u = 2 * kPi * x / w, v = 2 * kPi * y / h;
      const double swell = std::sin(2 * u + v) * 0.5 + std::sin(3 * u - 2 * v + 1.3) * 0.3 +
                           std::sin(u + 3 * v + 0.4) * 0.2;
      const double depth = 0.5 + 0.5 * swell + (Bayer(x, y) - 0.5) * 0.25;
      p.Set(x, y, pal.Ramp("navy", 1 + int(depth * 3)));
      // Light from the cave's crystals caught on the ripples.
      if (swell > 0.78 && Noise(x / 2, y, 21) > 0.45) p.Set(x, y, pal.Ramp("teal", swell > 0.9 ? 6 : 4));
    }
  return p;
}

std::map<std::string, DemoPicture> PaintPictures(const DemoPalette& pal) {
  std::map<std::string, DemoPicture> out;
  // The Amber Lantern, 48 x 64, on the transparent key: ring, cap, a wooden frame around four
  // panes and a flame inside.
  DemoPicture p(48, 64);
  const uint8_t wood = pal.Ramp("wood", 2), woodLight = pal.Ramp("wood", 4), brass = pal.Ramp("gold", 4);
  for (int y = 2; y < 10; ++y)
    for (int x = 18; x < 30; ++x) {
      const double r = std::hypot(x - 23.5, y - 7.5);
      if (r >= 3.5 && r < 5.5) p.Set(x, y, brass);
    }
  p.Fill(14, 12, 20, 5, woodLight);
  p.Fill(12, 16, 24, 3, wood);
  p.Fill(12, 55, 24, 4, wood);
  p.Fill(14, 59, 20, 3, woodLight);
  for (int y = 19; y < 55; ++y)
    for (int x = 12; x < 36; ++x) {
      const bool frame = x < 14 || x >= 34 || x == 23 || x == 24 || y == 36;
      const double glass = 0.5 + 0.5 * std::sin((x + y) * 0.35);
      p.Set(x, y, frame ? wood : pal.Ramp("gold", 5 + int(glass * 2)));
    }
  for (int y = 26; y < 52; ++y) {
    const double t = (y - 26) / 26.0;  // 0 at the tip, 1 at the wick
    const double half = std::sin(kPi * (0.15 + 0.85 * t)) * 5;
    for (int x = 17; x < 31; ++x)
      if (std::abs(x - 23.5) < half) p.Set(x, y, pal.Ramp("ember", std::abs(x - 23.5) < half * 0.5 ? 7 : 5));
  }
  out["Lantern"] = p;
  for (const CreditsPage& page : kCredits) out[page.name] = PaintCredits(pal, page);
  return out;
}

}  // namespace kestel::demo
