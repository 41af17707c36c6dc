// The system graphic (160 x 80): window background gradient, frame, two cursor frames, arrows,
// shop icons, background and shadow colours, timer digits, ship shadow and the 20 text colours.
#include <algorithm>
#include <cmath>

#include "DemoArt.h"
#include "DemoPaint.h"

namespace kestel::demo {

namespace {

// 3 x 5 digit shapes for the timer, scaled 2x into 8 x 16 cells.
const uint8_t kDigits[11][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2},
                                {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 2, 0, 2, 0}};

}  // namespace

DemoPicture PaintSystem(const DemoPalette& pal) {
  DemoPicture p(160, 80);
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };

  // Window background: a deep blue vertical gradient, dithered, so stretched windows stay smooth.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double t = (y + 0.5) / 32.0 * 9.0 + 3;
      const int s = int(t) + (Bayer(x, y) < t - int(t) ? 1 : 0);
      p.Set(x, y, C("win", 15 - s));
    }

  // Frame: gold outer line, a bevel and see-through middle so the background shows.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int e = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
      uint8_t c = 0;
      if (e == 0) c = C("gold", 1);
      else if (e == 1) c = C("gold", 6);
      else if (e == 2) c = C("gold", 4);
      else if (e == 3) c = C("win", 2);
      p.Set(32 + x, y, c);
    }
  // Rounded corners: cut the outermost corner pixel, brighten the corner studs.
  for (int cx : {0, 31})
    for (int cy : {0, 31}) {
      p.Set(32 + cx, cy, 0);
      p.Set(32 + (cx ? 30 : 1), cy ? 30 : 1, C("gold", 7));
    }
  // The arrows sit in the frame's middle, (40, 8) and (40, 16); windows never draw it.
  p.Fill(40, 8, 16, 16, 0);
  for (int i = 0; i < 4; ++i)
    for (int x = 47 - i; x < 49 + i; ++x) {
      p.Set(x, 10 + i, C("gold", i == 0 ? 7 : 5));
      p.Set(x, 21 - i, C("gold", i == 0 ? 7 : 5));
    }
  Outline(p, 40, 8, 16, 8, C("gold", 1));
  Outline(p, 40, 16, 16, 8, C("gold", 1));

  // Cursor frames: a soft rounded highlight, brighter in the second frame.
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int e = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
        const bool corner = (x == 0 || x == 31) && (y == 0 || y == 31);
        uint8_t c = 0;
        if (corner) c = 0;
        else if (e == 0) c = C("sky", f ? 7 : 6);
        else if (e == 1) c = C("sky", f ? 6 : 5);
        else c = C("win", f ? 12 : 11);
        p.Set(64 + f * 32 + x, y, c);
      }

  // Shop icons, 8 x 8, four frames (columns) by four kinds (rows): equip better, worse, same,
  // cannot equip. Frames bob the arrow by one pixel.
  for (int kind = 0; kind < 4; ++kind)
    for (int f = 0; f < 4; ++f) {
      const int ox = 128 + f * 8, oy = kind * 8;
      const int bob = (f == 1 || f == 2) ? 1 : 0;
      if (kind == 0 || kind == 1) {
        const uint8_t c = kind == 0 ? C("grass", 6) : C("red", 5);
        for (int i = 0; i < 4; ++i)
          for (int x = 3 - i; x <= 4 + i; ++x) {
            const int y = kind == 0 ? 1 + i : 6 - i;
            p.Set(ox + x, oy + y + (kind == 0 ? -bob : bob) + (kind == 0 ? 1 : -1), c);
          }
        Outline(p, ox, oy, 8, 8, C("grey", 0));
      } else if (kind == 2) {
        p.Fill(ox + 1, oy + 2 + bob, 6, 1, C("grey", 10));
        p.Fill(ox + 1, oy + 5 - bob, 6, 1, C("grey", 10));
        Outline(p, ox, oy, 8, 8, C("grey", 0));
      } else {
        for (int i = 1; i < 7; ++i) p.Set(ox + i, oy + i, C("grey", 6)), p.Set(ox + 7 - i, oy + i, C("grey", 6));
      }
    }

  // Full-screen background colour and text shadow colour.
  p.Fill(0, 32, 16, 16, C("win", 1));
  p.Fill(16, 32, 16, 16, pal("shadow"));

  // Timer digits 0-9 and the colon.
  for (int d = 0; d < 11; ++d)
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[d][row] & (4 >> col)) {
          p.Fill(32 + d * 8 + 1 + col * 2, 32 + 3 + row * 2, 2, 2, pal("white"));
          p.Set(32 + d * 8 + 1 + col * 2 + 2, 32 + 3 + row * 2 + 2, C("grey", 1));
        }

  // Ship shadow: a dithered oval and its solid core, drawn over each other.
  ShadeEllipse(p, 136, 40, 7.5, 4, [&](int x, int y, double, double) {
    return (x + y) % 2 == 0 ? pal("shadow") : uint8_t(0);
  });
  FillEllipse(p, 152, 40, 4.5, 2.5, pal("shadow"));

  // The 20 text colours: vertical gradients in 16 x 16 cells; glyph rows 4..15 take them.
  struct Grad {
    const char* ramp;
    int top, bottom;
  };
  const Grad grads[20] = {
      {"grey", 11, 8},  {"sky", 7, 4},    {"orange", 7, 4}, {"grey", 7, 5},   {"grass", 7, 4},
      {"red", 7, 4},    {"purple", 7, 4}, {"gold", 7, 4},   {"teal", 7, 4},   {"pink", 7, 4},
      {"water", 7, 4},  {"sand", 7, 4},   {"leaf", 7, 4},   {"gold", 5, 3},   {"navy", 7, 5},
      {"ember", 7, 5},  {"skin", 7, 5},   {"stone", 7, 4},  {"wood", 7, 4},   {"grey", 11, 11},
  };
  for (int n = 0; n < 20; ++n) {
    const int ox = (n % 10) * 16, oy = 48 + (n / 10) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double t = std::clamp((y - 4) / 11.0, 0.0, 1.0);
        const double s = grads[n].top + (grads[n].bottom - grads[n].top) * t;
        const int shade = int(s) + (Bayer(x, y) < s - int(s) ? 1 : 0);
        p.Set(ox + x, oy + y, C(grads[n].ramp, shade));
      }
  }
  return p;
}

}  // namespace kestel::demo
