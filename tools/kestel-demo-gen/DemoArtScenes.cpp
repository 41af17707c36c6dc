// Full-screen and battle pictures: title, game over, panorama, battle backdrops, monsters and the
// battle-animation sheet.
#include <cmath>

#include "DemoArt.h"
#include "DemoPaint.h"

namespace kestel::demo {

namespace {

constexpr double kPi = 3.14159265358979;

// Vertical dithered gradient through shades [from, to] of a ramp over rows y0..y1.
void Gradient(DemoPicture& p, const DemoPalette& pal, const char* ramp, int from, int to, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < p.width; ++x) {
      // t runs from `from` on row y0 to exactly `to` on row y1-1; std::max(1, ...) keeps the
      // divisor positive when the range has only one row. For "night" 0..12 over rows 0..190, row
      // 95 gives t = 12 * 95 / 189 ≈ 6.03.
      const double t = from + (to - from) * double(y - y0) / std::max(1, y1 - y0 - 1);
      const int lo = int(std::floor(t));
      // Ordered dithering: a pixel takes the next shade up when its Bayer value is below the
      // fraction of t. At t ≈ 6.03 few pixels get shade 7 and most stay at 6, so the shades blend
      // without hard steps.
      p.Set(x, y, pal.Ramp(ramp, lo + (Bayer(x, y) < t - lo ? 1 : 0)));
    }
}

// A ridge line that repeats every `period` pixels.
double Ridge(double x, double period, double base, double amp, uint32_t seed) {
  double h = 0;
  // Harmonic k completes exactly k cycles per period, so the sum repeats every `period` pixels.
  // The phases come from Noise keyed only by k and seed, so the same seed always gives the same
  // ridge.
  for (int k = 1; k <= 4; ++k) {
    const double ph = Noise(k, 0, seed) * 2 * kPi;
    h += std::sin(2 * kPi * k * x / period + ph) / k;
  }
  // The amplitudes 1, 1/2, 1/3 and 1/4 sum to about 2.08, so the ridge stays within base ± 2.08 *
  // amp. For example, Ridge(x, 320, 150, 14, 3) lies between about 121 and 179.
  return base + amp * h;
}

// Scatters `count` stars over rows 0..maxY-1, with position and brightness taken from Noise keyed
// by the star's index and the seed. Callers draw these before the moon and hills so later shapes
// cover them.
void Stars(DemoPicture& p, const DemoPalette& pal, int maxY, int count, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    const int x = int(Noise(i, 1, seed) * p.width), y = int(Noise(i, 2, seed) * maxY);
    const double b = Noise(i, 3, seed);
    // Stars with brightness b above 0.8 are white. The rest get sky shade 5 or 6, because int(b *
    // 2) is 0 or 1 there.
    p.Set(x, y, b > 0.8 ? pal("white") : pal.Ramp("sky", 5 + int(b * 2)));
    // Only the brightest stars, with b above 0.93, get a four-pixel cross of sky shade 4 around
    // them.
    if (b > 0.93) {
      p.Set(x - 1, y, pal.Ramp("sky", 4)), p.Set(x + 1, y, pal.Ramp("sky", 4));
      p.Set(x, y - 1, pal.Ramp("sky", 4)), p.Set(x, y + 1, pal.Ramp("sky", 4));
    }
  }
}

void Glow(DemoPicture& p, const DemoPalette& pal, double cx, double cy, double r, const char* ramp, int top) {
  for (int y = int(cy - r); y <= int(cy + r); ++y)
    for (int x = int(cx - r); x <= int(cx + r); ++x) {
      const double d = std::hypot(x - cx, y - cy) / r;
      // The loop covers the bounding square, so this skips the corners outside the circle and any
      // pixel off the picture.
      if (d >= 1 || !p.Inside(x, y)) continue;
      // Brightness falls linearly from `top` at the centre to 0 at the rim. With top 4, a pixel
      // halfway out has t = 2 and dithers between shades 2 and 3.
      const double t = (1 - d) * top;
      const int lo = int(t);
      const int s = lo + (Bayer(x, y) < t - lo ? 1 : 0);
      // Shade 0 is never written, so the glow's rim leaves what is underneath untouched instead of
      // drawing a dark edge.
      if (s > 0) p.Set(x, y, pal.Ramp(ramp, s));
    }
}

void Lantern(DemoPicture& p, const DemoPalette& pal, int cx, int bottom, bool lit) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  // The glow is painted first, centred 14 rows above the base, so the lantern body drawn next
  // covers its middle.
  if (lit) Glow(p, pal, cx, bottom - 14, 44, "orange", 4);
  p.Fill(cx - 1, bottom - 30, 2, 4, C("gold", 3));
  FillEllipse(p, cx, bottom - 30, 3, 2, C("gold", 4));
  p.Fill(cx - 7, bottom - 26, 14, 2, C("gold", 5));
  p.Fill(cx - 6, bottom - 24, 12, 16, C("gold", 2));
  // The pane is ember when lit and rock when not. Only the lit lantern gets the brighter flame
  // strip.
  p.Fill(cx - 5, bottom - 23, 10, 14, lit ? C("ember", 6) : C("rock", 2));
  if (lit) p.Fill(cx - 3, bottom - 21, 3, 8, C("ember", 7));
  p.Fill(cx - 7, bottom - 8, 14, 2, C("gold", 5));
  p.Fill(cx - 5, bottom - 6, 10, 6, C("gold", 3));
  // The 20 x 36 box starts at bottom-34 and spans columns cx-10..cx+9, which encloses every piece
  // drawn above: the ring reaches up to bottom-32 and the base ends at bottom-1.
  Outline(p, cx - 10, bottom - 34, 20, 36, C("grey", 0));
}

}  // namespace

DemoPicture PaintTitle(const DemoPalette& pal, const std::string& title) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  DemoPicture p(320, 240);
  // Two gradient calls: the sky darkens across shades 0..12 down to row 189, then continues 12..14
  // below, where the hills will cover it.
  Gradient(p, pal, "night", 0, 12, 0, 190);
  Gradient(p, pal, "night", 12, 14, 190, 240);
  Stars(p, pal, 150, 140, 5);
  // Moon.
  FillEllipse(p, 52, 96, 11, 11, C("sand", 7));
  // A night-coloured disc, offset up and to the right over the sand disc, leaves a crescent moon.
  FillEllipse(p, 57, 92, 10, 10, C("night", 5));
  // Mountains, far then near.
  for (int x = 0; x < 320; ++x) {
    // The far ridge repeats once across the 320 columns and the near ridge twice. The near ridge
    // is painted second, so it overlaps the far one. Each ridge's top rows are one shade lighter
    // to form a rim.
    const int far = int(Ridge(x, 320, 150, 14, 3)), near = int(Ridge(x, 160, 178, 8, 9));
    for (int y = far; y < 240; ++y) p.Set(x, y, C("navy", y < far + 2 ? 3 : 2));
    for (int y = near; y < 240; ++y) p.Set(x, y, C("navy", y < near + 1 ? 2 : 1));
  }
  // The hill with the village and the lantern on top.
  for (int x = 0; x < 320; ++x) {
    const double dx = (x - 262) / 120.0;
    // A parabola with its crest at (262, 204). The hill's top goes below row 240 once |dx| exceeds
    // about 1.1, so the hill spans roughly columns 132 and up.
    const int top = int(204 + 30 * dx * dx);
    // Below the hill's one-row shade-2 rim, about 30% of pixels (by Bayer value) take shade 1 and
    // the rest take shade 0.
    for (int y = top; y < 240; ++y) p.Set(x, y, C("leaf", y < top + 1 ? 2 : (Bayer(x, y) < 0.3 ? 1 : 0)));
  }
  // Each house is {left x, base row, width}.
  const int houses[6][3] = {{14, 236, 18}, {40, 240, 14}, {206, 222, 18}, {226, 232, 16}, {290, 226, 14}, {306, 232, 12}};
  for (const auto& h : houses) {
    const int x = h[0], base = h[1], w = h[2];
    // The wall starts 12 rows above the base and is 32 rows tall. For every base listed (222 or
    // more), it runs past the bottom edge.
    p.Fill(x, base - 12, w, 12 + 20, C("night", 0));
    // The roof narrows by one pixel on each side per step, and two steps share each row. For w =
    // 18, its 11 rows end in a 2-pixel peak at base-18.
    for (int k = 0; k < w / 2 + 2; ++k) p.Fill(x - 2 + k, base - 12 - k / 2 - 1, w + 4 - 2 * k, 1, C("night", 0));
    // A lit 4 x 4 window centred in the wall, with a brighter top-left pixel.
    p.Fill(x + w / 2 - 2, base - 8, 4, 4, C("gold", 6));
    p.Set(x + w / 2 - 2, base - 8, C("gold", 7));
  }
  // The base at row 206 sits two rows into the hill's crest at 204.
  Lantern(p, pal, 262, 206, true);
  // The title in two lines.
  const std::string first = "THE", rest = title.substr(title.find(' ') + 1);
  const std::vector<uint8_t> grad = {C("gold", 7), C("gold", 6), C("gold", 5), C("orange", 5), C("orange", 4)};
  // Each line is centred on column 160 by subtracting half its width at that scale.
  DrawFancyText(p, 160 - TextWidth(first, 2) / 2, 22, first, 2, grad, C("wood", 0), C("night", 0));
  DrawFancyText(p, 160 - TextWidth(rest, 3) / 2, 44, rest, 3, grad, C("wood", 0), C("night", 0));
  return p;
}

DemoPicture PaintGameOver(const DemoPalette& pal) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  DemoPicture p(320, 240);
  Gradient(p, pal, "purple", 0, 2, 0, 240);
  // A faint purple halo behind the unlit lantern.
  Glow(p, pal, 160, 120, 90, "purple", 3);
  Lantern(p, pal, 160, 150, false);
  // A curl of smoke from the lantern.
  for (int i = 0; i < 40; ++i) {
    const double t = i / 40.0;
    // The smoke rises from row 116, just above the lantern's ring top at 150 - 32 = 118. It climbs
    // 40 rows while sin(t * 9) swings it up to 6 pixels either side.
    const int x = int(160 + 6 * std::sin(t * 9)), y = 116 - i;
    // Two columns wide, with the right one a shade darker. Both lighten as the smoke rises, since
    // int(t * 3) goes from 0 to 2.
    p.Set(x, y, C("grey", 4 + int(t * 3))), p.Set(x + 1, y, C("grey", 3 + int(t * 3)));
  }
  const std::vector<uint8_t> grad = {C("red", 6), C("red", 5), C("red", 4), C("red", 3)};
  DrawFancyText(p, 160 - TextWidth("GAME OVER", 3) / 2, 170, "GAME OVER", 3, grad, C("red", 0), C("purple", 0));
  DrawText(p, 160 - TextWidth("THE LIGHT HAS GONE OUT", 1) / 2, 204, "THE LIGHT HAS GONE OUT", 1, C("purple", 6));
  return p;
}

DemoPicture PaintPanorama(const DemoPalette& pal) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  DemoPicture p(320, 240);
  Gradient(p, pal, "sky", 2, 7, 0, 240);
  // Clouds that repeat across the width.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Three sine waves with 1, 2 and 3 whole cycles across the width, so the clouds join at the
      // left and right edges. The y * 0.02 term slants them slowly down the picture.
      double c = 0;
      for (int k = 0; k < 3; ++k)
        c += std::sin(2 * kPi * (k + 1) * x / 320 + Noise(k, 7, 2) * 6 + y * 0.02) * (0.5 / (k + 1));
      // A bell curve on y % 80 confines clouds to bands centred on rows 40, 120 and 200.
      const double band = std::exp(-std::pow((y % 80 - 40) / 14.0, 2));
      // At a band's centre, band is 1 and v ≈ c - 0.05 ± 0.05. Since c lies within about ±0.92,
      // clouds form only where the waves add up above roughly 0.07.
      const double v = c * band + band * 0.4 - 0.45 + (Noise(x, y, 4) - 0.5) * 0.1;
      // White for v above 0.3, shade 7 for v above 0.1, and shade 6 as a thin fringe between 0.02
      // and 0.1.
      if (v > 0.1) p.Set(x, y, v > 0.3 ? pal("white") : C("sky", 7));
      else if (v > 0.02) p.Set(x, y, C("sky", 6));
    }
  // Distant mountain tops poking through the haze.
  for (int x = 0; x < 320; ++x) {
    // A period of 320 makes the mountain line repeat across the width like the clouds. Its top
    // stays within about 200 ± 37.
    const int top = int(Ridge(x, 320, 200, 18, 21));
    for (int y = top; y < 240; ++y) p.Set(x, y, C("sky", y < top + 2 ? 6 : 5));
  }
  return p;
}

std::map<std::string, DemoPicture> PaintBackdrops(const DemoPalette& pal) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  std::map<std::string, DemoPicture> out;
  {
    DemoPicture p(320, 160);
    Gradient(p, pal, "sky", 3, 6, 0, 70);
    for (int x = 0; x < 320; ++x) {
      // Distant hills, then a treeline drawn in front. The treeline repeats every 80 pixels, and
      // Noise on x / 3 adds lumps three columns wide.
      const int hill = int(Ridge(x, 320, 66, 6, 31));
      for (int y = hill; y < 80; ++y) p.Set(x, y, C("leaf", 3));
      const int trees = int(Ridge(x, 80, 74, 3, 32) + (Noise(x / 3, 0, 3) * 3));
      for (int y = trees; y < 84; ++y) p.Set(x, y, C("leaf", y < trees + 2 ? 4 : 2));
    }
    for (int y = 84; y < 160; ++y)
      for (int x = 0; x < 320; ++x) {
        const double depth = (y - 84) / 76.0;
        // The factor multiplying the row offset shrinks with depth, so the grass stripes spread
        // apart towards the bottom.
        const int stripe = int(std::sin((y - 84) * (0.4 - depth * 0.25) * 2) > 0.6);
        int s = 3 + int(depth * 2) + stripe;
        // The speckle threshold falls from 0.97 to 0.93, so speckles thicken lower down. Shade s
        // tops out at 6, because int(depth * 2) never reaches 2 above row 160.
        if (Noise(x, y, 9) > 0.97 - depth * 0.04) s += 1;
        p.Set(x, y, C("grass", s));
      }
    out["Meadow"] = p;
  }
  {
    DemoPicture p(320, 160);
    // Unlike the earlier gradients, the ceiling is painted from row 0 down to the ridge. The back
    // wall then runs from its ridge to row 109, behind the floor that starts at row 100.
    Gradient(p, pal, "rock", 0, 2, 0, 100);
    for (int x = 0; x < 320; ++x) {
      const int ceil = int(Ridge(x, 320, 26, 10, 41));
      for (int y = 0; y < ceil; ++y) p.Set(x, y, C("rock", 1));
      const int back = int(Ridge(x, 160, 92, 8, 43));
      for (int y = back; y < 110; ++y) p.Set(x, y, C("rock", 2));
    }
    for (int y = 100; y < 160; ++y)
      for (int x = 0; x < 320; ++x) {
        const double depth = (y - 100) / 60.0;
        // The bool comparison adds 0 or 1, so about one floor pixel in ten is a shade lighter.
        p.Set(x, y, C("rock", 2 + int(depth * 2) + (Noise(x, y, 5) > 0.9)));
      }
    // Crystals glowing on the walls.
    const int crystals[5][3] = {{30, 80, 9}, {80, 70, 6}, {250, 76, 10}, {290, 86, 6}, {160, 60, 5}};
    // Each crystal is {x, centre row, size}. Its glow has a radius of 2.5 times the size and is
    // drawn before the crystal body.
    for (const auto& c : crystals) {
      Glow(p, pal, c[0], c[1], c[2] * 2.5, "teal", 3);
      // A triangle 2 * size rows tall with its tip at centre - size, widening one pixel each side
      // every four rows. Size 9 gives columns -4..4 on its last row. Negative columns use shade 7
      // and the rest shade 5.
      for (int y = 0; y < c[2] * 2; ++y)
        for (int x = -c[2] / 2; x <= c[2] / 2; ++x)
          if (std::abs(x) * 4 <= y) p.Set(c[0] + x, c[1] - c[2] + y, C("teal", x < 0 ? 7 : 5));
    }
    out["Cave"] = p;
  }
  return out;
}

std::map<std::string, DemoPicture> PaintMonsters(const DemoPalette& pal) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  std::map<std::string, DemoPicture> out;
  // Builds a shading callback for ShadeEllipse, lit from the upper left. Where nx = ny = -0.5, l =
  // 0.625, which adds 2 to the base shade.
  auto lit = [&](const char* ramp, int base) {
    return [&pal, ramp, base](int x, int y, double nx, double ny) -> uint8_t {
      const double l = -nx * 0.55 - ny * 0.7;
      return pal.Ramp(ramp, base + (l > 0.55 ? 2 : l > 0.1 ? 1 : l < -0.5 ? -1 : 0) + (Bayer(x, y) < 0.1 ? 0 : 0));
    };
  };
  // Draws two eyes, at x0 and x1. Each is a white oval, with an iris one pixel down-right and a
  // white glint one pixel up-left.
  auto eyes = [&](DemoPicture& p, int x0, int x1, int y, int r, uint8_t iris) {
    for (int x : {x0, x1}) {
      FillEllipse(p, x, y, r, r + 1, pal("white"));
      FillEllipse(p, x + 1, y + 1, r / 2 + 1, r / 2 + 1, iris);
      p.Set(x - 1, y - 1, pal("white"));
    }
  };
  {
    DemoPicture p(48, 40);
    ShadeEllipse(p, 24, 26, 21, 14, lit("grass", 4));
    FillEllipse(p, 24, 14, 10, 9, C("grass", 4));
    ShadeEllipse(p, 24, 20, 19, 16, lit("grass", 4));
    FillEllipse(p, 16, 14, 4, 3, C("grass", 7));
    eyes(p, 18, 30, 22, 3, C("grey", 0));
    p.Fill(22, 30, 5, 1, C("grass", 1));
    Outline(p, 0, 0, 48, 40, C("grass", 0));
    out["Slime"] = p;
  }
  {
    DemoPicture p(64, 40);
    for (int side : {-1, 1})
      for (int y = 4; y < 34; ++y)
        for (int x = 6; x < 31; ++x) {
          // u runs from 0.2 to 1 along the wing. The lower edge drops with u but has three
          // scallops cut by |sin(3πu)|, and the upper edge rises towards the tip.
          const double u = x / 30.0, edge = 6 + 20 * u - 6 * std::fabs(std::sin(u * kPi * 3));
          if (y < 20 - u * 14 || y > edge + 6) continue;
          // The same column offset is mirrored by `side`, so both wings are identical about column
          // 32.
          p.Set(32 + side * x, y, C("purple", (y < 14) ? 4 : 3));
        }
    ShadeEllipse(p, 32, 20, 9, 10, lit("purple", 3));
    p.Set(27, 9, C("purple", 5)), p.Set(26, 8, C("purple", 5)), p.Set(37, 9, C("purple", 5)), p.Set(38, 8, C("purple", 5));
    p.Fill(28, 18, 3, 2, C("red", 6)), p.Fill(34, 18, 3, 2, C("red", 6));
    p.Set(30, 25, pal("white")), p.Set(34, 25, pal("white"));
    Outline(p, 0, 0, 64, 40, C("purple", 0));
    out["Bat"] = p;
  }
  {
    DemoPicture p(72, 52);
    ShadeEllipse(p, 34, 28, 22, 11, lit("stone", 4));  // body
    // The back legs (x below 30) are a shade darker than the front ones. Each leg ends in a 6 x 2
    // foot at row 47.
    for (int leg : {18, 26, 42, 50}) p.Fill(leg, 34, 4, 14, C("stone", leg < 30 ? 3 : 4)), p.Fill(leg - 1, 47, 6, 2, C("stone", 2));
    ShadeEllipse(p, 56, 20, 11, 9, lit("stone", 4));  // head
    // Each step is one column further right, lower by k / 3 and shorter, tapering the snout to its
    // tip.
    for (int k = 0; k < 9; ++k) p.Fill(60 + k, 21 + k / 3, 2, 5 - k / 3, C("stone", 4));  // snout
    p.Fill(68, 21, 3, 2, C("grey", 0));
    for (int k = 0; k < 6; ++k) p.Fill(50 + k / 2, 8 + k, 3, 1, C("stone", 3)), p.Fill(56 + k / 2, 7 + k, 3, 1, C("stone", 5));
    // Integer division gives rows 20, 18 at k = 6, and 21 at k = 11, so the tail lifts and then
    // droops.
    for (int k = 0; k < 12; ++k) p.Fill(6 + k, 20 - k / 2 + (k * k) / 20, 4, 3, C("stone", 3));  // tail
    p.Fill(57, 17, 3, 2, C("gold", 6));
    p.Fill(62, 27, 5, 1, pal("white"));
    Outline(p, 0, 0, 72, 52, C("grey", 0));
    out["Wolf"] = p;
  }
  {
    DemoPicture p(44, 52);
    p.Fill(14, 26, 16, 18, C("sand", 6));
    p.Fill(14, 26, 4, 18, C("sand", 7));
    p.Fill(26, 26, 4, 18, C("sand", 4));
    p.Fill(12, 44, 8, 5, C("sand", 5)), p.Fill(24, 44, 8, 5, C("sand", 5));
    ShadeEllipse(p, 22, 20, 20, 14, lit("red", 4));
    // Index 0 is written over rows 26..29 across the cap's lower part and the stem's top. The eyes
    // below sit on the stem.
    p.Fill(2, 26, 40, 4, 0);
    for (const auto& s : {std::pair{12, 14}, {26, 10}, {32, 20}, {18, 22}}) FillEllipse(p, s.first, s.second, 3, 2, pal("white"));
    eyes(p, 18, 26, 34, 2, C("grey", 0));
    Outline(p, 0, 0, 44, 52, C("red", 0));
    out["Shroom"] = p;
  }
  {
    DemoPicture p(112, 120);
    // The Cave Warden: a hooded spirit with a cold lantern heart.
    for (int y = 10; y < 116; ++y) {
      const double t = (y - 10) / 106.0;
      // The robe widens from a half-width of 18 to 50 down the picture, with a sine ripple of ±4.
      const double half = 18 + 32 * t + 4 * std::sin(y * 0.3);
      for (int x = int(56 - half); x < int(56 + half); ++x) {
        // Below row 100, every other 6-pixel column is cut away on a diagonal, giving a toothed
        // hem.
        if (y > 100 && ((x / 6) % 2) && y > 106 - (x % 6)) continue;  // ragged hem
        const double nx = (x - 56) / half;
        // nx is the position across the robe from -1 to 1, so the left side is lighter, matching
        // the light from the upper left.
        p.Set(x, y, C("navy", nx < -0.4 ? 4 : nx < 0.3 ? 3 : 2));
      }
    }
    ShadeEllipse(p, 56, 30, 24, 24, lit("navy", 3));
    FillEllipse(p, 56, 34, 15, 15, C("navy", 0));
    FillEllipse(p, 49, 34, 3, 2, C("teal", 7)), FillEllipse(p, 63, 34, 3, 2, C("teal", 7));
    p.Set(49, 34, pal("white")), p.Set(63, 34, pal("white"));
    Glow(p, pal, 56, 74, 18, "teal", 5);
    p.Fill(50, 66, 12, 16, C("teal", 6));
    p.Fill(52, 68, 8, 12, C("teal", 7));
    p.Fill(48, 64, 16, 2, C("gold", 5)), p.Fill(48, 82, 16, 2, C("gold", 5));
    // The arms are lines from the shoulders at (56 ± 30, 56) in to (56 ± 14, 72) beside the
    // lantern.
    for (int side : {-1, 1}) Line(p, 56 + side * 30, 56, 56 + side * 14, 72, C("navy", 5));
    Outline(p, 0, 0, 112, 120, C("navy", 0));
    out["Warden"] = p;
  }
  return out;
}

// The battle-animation sheet: 96 x 96 cells, five to a row. Patterns 0-9 the slash (arc sweep,
// cut streak, impact star, sparks), 10-19 the healing sparkle (rising motes, stars, glow, ring,
// twinkle), 20-29 the fire burst (growing blast, flame tongues, embers, smoke, shock ring).
std::map<std::string, DemoPicture> PaintBattleSheets(const DemoPalette& pal) {
  auto C = [&](const char* r, int s) { return pal.Ramp(r, s); };
  const uint8_t white = pal("white");
  // 480 x 576 holds 5 columns and 6 rows of 96-pixel cells, giving 30 patterns. origin(17), for
  // example, is (2 * 96 + 48, 3 * 96 + 48) = (240, 336).
  DemoPicture p(480, 576);
  // Each painter draws cell `n` around its centre (cx, cy); nothing leaves the cell.
  auto origin = [](int n) { return std::pair{n % 5 * 96 + 48, n / 5 * 96 + 48}; };

  // A tapered stroke from (x0, y0) to (x1, y1): white core, `edge` outside, widest in the middle.
  auto stroke = [&](int cx, int cy, double x0, double y0, double x1, double y1, double width, uint8_t edge) {
    // (ux, uy) is the unit direction of the stroke, and (-uy, ux) is its perpendicular, used for
    // the offset o.
    const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    for (double t = 0; t <= len; t += 0.5) {
      // The half-width follows sin over the length, so it is zero at both ends and `width` at the
      // middle.
      const double w = width * std::sin(kPi * t / len);
      for (double o = -w; o <= w; o += 0.5) {
        const int x = int(cx + x0 + ux * t - uy * o), y = int(cy + y0 + uy * t + ux * o);
        // The stroke is clipped to the 96 x 96 cell around (cx, cy). The inner 40% of its width is
        // white.
        if (std::abs(x - cx) < 48 && std::abs(y - cy) < 48) p.Set(x, y, std::abs(o) < w * 0.4 ? white : edge);
      }
    }
  };
  // A star of `rays` strokes around the centre, alternately long and short.
  auto star = [&](int cx, int cy, int rays, double longRay, double shortRay, double width, uint8_t edge, double turn) {
    for (int k = 0; k < rays; ++k) {
      // Odd rays use shortRay and 60% of the width. When both lengths are equal, the odd rays are
      // only thinner.
      const double a = turn + 2 * kPi * k / rays, r = k % 2 ? shortRay : longRay;
      stroke(cx, cy, 0, 0, std::cos(a) * r, std::sin(a) * r, width * (k % 2 ? 0.6 : 1), edge);
    }
  };
  // A dithered disc fading outwards through shades top..1 of a ramp.
  auto glow = [&](int cx, int cy, double radius, const char* ramp, int top) {
    ShadeEllipse(p, cx, cy, radius, radius, [&](int x, int y, double nx, double ny) -> uint8_t {
      // nx and ny are treated as normalised, so hypot is 0 at the centre and 1 at the rim. The rim
      // gets shade 0, returned as index 0.
      const double t = (1 - std::hypot(nx, ny)) * top;
      const int lo = int(t), shade = lo + (Bayer(x, y) < t - lo ? 1 : 0);
      return shade > 0 ? C(ramp, shade) : 0;
    });
  };
  // A dithered ring between radii r0 and r1, brightest in its middle.
  auto ring = [&](int cx, int cy, double r0, double r1, const char* ramp, int top) {
    for (int y = -47; y < 48; ++y)
      for (int x = -47; x < 48; ++x) {
        const double d = std::hypot(x, y);
        if (d < r0 || d > r1) continue;
        // Brightness peaks halfway between r0 and r1. For r0 = 28, r1 = 42 and top 7, d = 35 gives
        // t = 7.
        const double t = std::sin(kPi * (d - r0) / (r1 - r0)) * top;
        const int lo = int(t), shade = lo + (Bayer(x, y) < t - lo ? 1 : 0);
        if (shade > 0) p.Set(cx + x, cy + y, C(ramp, shade));
      }
  };

  // Each pass paints frame f of three animations: the slash in cell f, the motes in cell 10 + f
  // and the fire in cell 20 + f.
  for (int f = 0; f < 5; ++f) {
    // 0-4: a sword slash sweeping across the cell.
    {
      const auto [cx, cy] = origin(f);
      // The arc spans 1.1 radians and its end advances 0.55 radians per frame, from -2.4 at f = 0
      // to -0.2 at f = 4.
      const double a1 = -2.4 + f * 0.55, a0 = a1 - 1.1;
      for (int k = 0; k < 60; ++k) {
        // Thickness follows sin along the arc, up to ±5 pixels around radius 34, so the arc tapers
        // at both ends.
        const double a = a0 + (a1 - a0) * k / 59.0, w = std::sin(kPi * k / 59.0) * 5;
        for (double r = 34 - w; r <= 34 + w; r += 0.5)
          p.Set(int(cx + std::cos(a) * r), int(cy + std::sin(a) * r), std::abs(r - 34) < w * 0.4 ? white : C("sky", 6));
      }
    }
    // 10-14: healing motes rising.
    {
      const auto [cx, cy] = origin(10 + f);
      for (int k = 0; k < 9; ++k) {
        // Each mote keeps its column across frames because its Noise is keyed only by k. It climbs
        // 14 rows per frame and wraps every 70 rows: k = 0 sits at offsets 32, 18, 4, -10, -24.
        const int x = cx - 34 + int(Noise(k, 1, 3) * 68), y = cy + 32 - ((f * 14 + k * 9) % 70);
        const int r = 2 + (k + f) % 3;
        const uint8_t c = k % 2 ? C("grass", 7) : white;
        Line(p, x - r, y, x + r, y, c), Line(p, x, y - r, x, y + r, c);
        p.Set(x, y, C("gold", 7));
      }
    }
    // 20-24: a fire burst growing and breaking up.
    {
      const auto [cx, cy] = origin(20 + f);
      // The radius grows by 8 per frame, from 10 to 42. The Noise on 3 x 3 blocks jitters each
      // distance by up to ±5, so the edge is ragged.
      const double R = 10 + f * 8;
      for (int y = -44; y < 44; ++y)
        for (int x = -44; x < 44; ++x) {
          const double d = std::hypot(x, y) + (Noise(x / 3, y / 3, f) - 0.5) * 10;
          // From frame 3 a hole opens: at f = 3 it has radius 0.35 * 34 ≈ 12, and at f = 4 it has
          // radius 0.7 * 42 ≈ 29.
          if (d > R || (f >= 3 && d < R * (f - 2) * 0.35)) continue;
          const int s = d < R * 0.4 ? 7 : d < R * 0.7 ? 5 : 3;
          p.Set(cx + x, cy + y, C("ember", s));
        }
    }
  }

  // 5-7: the cut itself, a streak growing from top right to bottom left.
  for (int k = 0; k < 3; ++k) {
    const auto [cx, cy] = origin(5 + k);
    // The streak starts at (36, -36) and its reach grows by thirds. At k = 2 it ends at (-36, 36),
    // crossing the cell's whole diagonal.
    const double reach = 40 * (k + 1) / 3.0;
    stroke(cx, cy, 36, -36, 36 - reach * 1.8, -36 + reach * 1.8, 2.5 + k, C("sky", 6));
  }
  // 8: the impact star.
  {
    const auto [cx, cy] = origin(8);
    glow(cx, cy, 16, "gold", 6);
    // The glow goes first, so the eight rays, turned 0.2 radians, lie on top of it.
    star(cx, cy, 8, 40, 22, 3.5, C("gold", 6), 0.2);
  }
  // 9: sparks flying off.
  {
    const auto [cx, cy] = origin(9);
    for (int k = 0; k < 14; ++k) {
      // Each spark is the outer fifth of a ray at a random angle and radius 18..40. Every third
      // spark is sky-coloured and the rest are gold.
      const double a = Noise(k, 2, 11) * 2 * kPi, r = 18 + Noise(k, 3, 11) * 22;
      const double x = std::cos(a) * r, y = std::sin(a) * r;
      stroke(cx, cy, x * 0.8, y * 0.8, x, y, 1.5, k % 3 ? C("gold", 7) : C("sky", 7));
    }
  }

  // 15, 16: a large and a small four-pointed star; 17 a soft glow; 18 a ring of light; 19 a twinkle.
  {
    const auto [cx, cy] = origin(15);
    glow(cx, cy, 14, "grass", 7);
    // Turned -π/2, the long star points up, right, down and left, while the small one at -π/4
    // points along the diagonals.
    star(cx, cy, 4, 44, 44, 4, C("grass", 6), -kPi / 2);
    star(cx, cy, 4, 16, 16, 2, C("grass", 7), -kPi / 4);
  }
  {
    const auto [cx, cy] = origin(16);
    star(cx, cy, 4, 22, 22, 2.5, C("grass", 7), -kPi / 2);
    star(cx, cy, 4, 8, 8, 1.5, C("gold", 7), -kPi / 4);
  }
  {
    const auto [cx, cy] = origin(17);
    glow(cx, cy, 44, "grass", 6);
  }
  {
    const auto [cx, cy] = origin(18);
    ring(cx, cy, 28, 42, "teal", 7);
  }
  {
    const auto [cx, cy] = origin(19);
    star(cx, cy, 4, 10, 10, 1.5, C("gold", 6), 0);
  }

  // 25, 26: flame tongues, round at the bottom and flickering to a point at the top.
  for (int k = 0; k < 2; ++k) {
    const auto [cx, cy] = origin(25 + k);
    // The first tongue is taller, wider and leans left; the second is smaller and leans right.
    const double height = k ? 64 : 86, half = k ? 16 : 24, lean = k ? 8 : -4;
    for (int y = 0; y < int(height); ++y) {
      const double t = y / height;  // 0 at the bottom
      // The width rises from about 65% of `half` at the base to a bulge, then narrows to a point.
      // The (1 - 0.6t) factor slims the upper part.
      const double w = half * std::pow(std::sin(kPi * (0.18 + 0.82 * t)), 0.7) * (1 - 0.6 * t);
      // The centre line bends with t² and flickers by SmoothNoise scaled by t, so the base stays
      // steady and the tip sways.
      const double mid = lean * t * t + (SmoothNoise(0, y, 8, 21 + k) - 0.5) * 6 * t;
      for (int x = -int(w) - 1; x <= int(w) + 1; ++x) {
        // std::max(w, 0.5) keeps the divisor above zero near the tip, where w shrinks towards
        // zero.
        const double edge = std::abs(x - mid) / std::max(w, 0.5) + (Noise(x, y, 30 + k) - 0.5) * 0.25;
        if (edge > 1) continue;
        // The bright core narrows with height: its threshold falls from 0.35 at the base to 0.15
        // at the top.
        const int shade = edge < 0.35 - t * 0.2 ? 7 : edge < 0.7 ? 5 : 3;
        // Row y counts up from the base, which is drawn at cy + 44, near the cell's bottom.
        p.Set(cx + x, cy + 44 - y, C("ember", shade));
      }
    }
  }
  // 27: embers.
  {
    const auto [cx, cy] = origin(27);
    for (int k = 0; k < 18; ++k) {
      // 18 squares of 1 to 3 pixels, placed within ±40 of the centre. Those larger than one pixel
      // get a white top-left pixel.
      const int x = cx - 40 + int(Noise(k, 4, 13) * 80), y = cy - 40 + int(Noise(k, 5, 13) * 80);
      const int size = 1 + k % 3;
      p.Fill(x, y, size, size, k % 2 ? C("ember", 7) : C("orange", 6));
      if (size > 1) p.Set(x, y, white);
    }
  }
  // 28: a puff of smoke.
  {
    const auto [cx, cy] = origin(28);
    // Five grey glows with radii 16 to 24. Each one is painted over the glows before it.
    for (int k = 0; k < 5; ++k)
      glow(cx - 18 + int(Noise(k, 6, 17) * 36), cy - 14 + int(Noise(k, 7, 17) * 28), 16 + k * 2, "grey", 5);
  }
  // 29: the shock ring.
  {
    const auto [cx, cy] = origin(29);
    // The radii 32..46 stay within the ±47 loop of `ring`, so the ring fits inside its cell.
    ring(cx, cy, 32, 46, "orange", 7);
  }
  // All 30 patterns share one picture, returned under the single name "Battle".
  return {{"Battle", p}};
}

}  // namespace kestel::demo
