// The chipset painter: terrain textures (periodic over 16 pixels so pieces join without seams),
// water and autotile pieces built from a distance-to-edge field, and one painter per named
// plain tile. Slot positions follow the 480 x 256 chipset layout.
#include <cmath>
#include <functional>

#include "DemoArt.h"
#include "DemoPaint.h"
#include "common/Error.h"

namespace kestel::demo {

// Paints a 480 x 256 picture of palette indices from a list of chipset slots. PaintChipset sends
// each slot, by kind, to a method of a Painter that holds only the palette; that method writes
// into the picture directly or into a 16 x 16 scratch tile that is then blitted to a position
// computed from the slot index. Every pixel depends only on its coordinates, fixed noise seeds,
// the slot name and, for water, the frame. Autotile and water pieces turn a distance-to-edge value
// into a choice of outside terrain, rim or inside texture, and any unknown name throws Error.
// TileNoise, defined here, is smoothstep-interpolated value noise on a lattice of `cell`-pixel
// squares whose indices wrap modulo 16 / cell, so it repeats every 16 pixels only when cell
// divides 16; with cell 4 the lattice index 4 wraps to 0, so pixel 15 blends toward the same value
// pixel 0 starts from.
double TileNoise(int x, int y, int cell, uint32_t seed) {
  const int n = 16 / cell;
  const double fx = double(((x % 16) + 16) % 16) / cell, fy = double(((y % 16) + 16) % 16) / cell;
  const int x0 = int(fx), y0 = int(fy);
  double tx = fx - x0, ty = fy - y0;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto at = [&](int i, int j) { return Noise(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  const double top = a + (b - a) * tx, bot = c + (d - c) * tx;
  return top + (bot - top) * ty;
}

namespace {

constexpr double kPi = 3.14159265358979;

// Holds only a reference to the palette, so the palette must outlive the painter; every method is
// const and gets its colours through C, which takes a named ramp and a shade number.
struct Painter {
  const DemoPalette& pal;
  uint8_t C(const char* ramp, int shade) const { return pal.Ramp(ramp, shade); }

  // --- terrain textures, any integer coordinates, period 16 -------------------------------
  uint8_t Terrain(const std::string& t, int x, int y, int frame = 0) const {
    // C++ % keeps the sign, so this folds any integer into 0..15: x = -1 gives ((-1 % 16) + 16) %
    // 16 = 15, which keeps textures continuous across negative and out-of-tile coordinates.
    const int px = ((x % 16) + 16) % 16, py = ((y % 16) + 16) % 16;
    // n is smooth noise over 4-pixel cells (seed 11) used for broad shade patches; h is per-pixel
    // noise (seed 7) whose extreme thresholds scatter rare single-pixel specks.
    const double n = TileNoise(px, py, 4, 11), h = Noise(px, py, 7);
    if (t == "grass") {
      if (h > 0.94) return C("grass", 6);
      // A pixel whose upper neighbour is a bright speck gets a darker shade, giving each speck a
      // one-pixel shadow below it.
      if (Noise(px, py - 1, 7) > 0.94) return C("grass", 3);
      return C("grass", n > 0.62 ? 5 : n < 0.3 ? 3 : 4);
    }
    if (t == "path" || t == "dirt") {
      const bool dirt = t == "dirt";
      if (h > 0.95) return dirt ? C("wood", 2) : C("stone", 5);
      if (h < 0.04) return dirt ? C("wood", 5) : C("sand", 2);
      if (dirt) return C("wood", n > 0.6 ? 4 : n < 0.35 ? 2 : 3);
      return C("sand", n > 0.6 ? 4 : n < 0.35 ? 2 : 3);
    }
    if (t == "sand") {
      if (h > 0.93) return C("sand", 3);
      return C("sand", n > 0.55 ? 6 : 5);
    }
    if (t == "tall-grass") {
      const double stripe = Noise(px, 0, 3);
      // Blades are short vertical dashes: each column's phase is shifted by its stripe noise, rows
      // where (py + shift) % 5 < 2 are blade pixels, and a second per-column noise leaves some
      // columns bare.
      const bool blade = ((py + int(stripe * 7)) % 5) < 2 && Noise(px, 1, 5) > 0.35;
      if (blade) return C("leaf", (py % 5 == 0) ? 6 : 5);
      return C("leaf", n > 0.5 ? 4 : 3);
    }
    if (t == "wall-top") {
      // Stone blocks 8 pixels square in running bond: odd block rows shift by 4, the bottom and
      // right joints are dark and the top and left joints are light.
      const int row = py / 8, off = row % 2 ? 4 : 0;
      if (py % 8 == 7 || (px + off) % 8 == 7) return C("stone", 3);
      if (py % 8 == 0 || (px + off) % 8 == 0) return C("stone", 6);
      return C("stone", h > 0.9 ? 4 : 5);
    }
    if (t == "floor") {
      // Planks are 4 rows tall with a dark seam on their last row; each plank's butt joint moves
      // by 7 pixels, so planks 0 to 3 have joints at x = 0, 9, 2 and 11.
      const int plank = py / 4, off = (plank * 7) % 16;
      if (py % 4 == 3) return C("wood", 2);
      if ((px + off) % 16 == 0) return C("wood", 3);
      return C("wood", n > 0.6 ? 5 : 4);
    }
    if (t == "cave-floor") {
      if (h > 0.95) return C("rock", 5);
      if (h < 0.05) return C("rock", 1);
      return C("rock", n > 0.6 ? 3 : 2);
    }
    if (t == "rock-top") {
      const double m = TileNoise(px, py, 8, 23);
      if (h > 0.9) return C("rock", 4);
      return C("rock", m > 0.55 ? 3 : m > 0.3 ? 2 : 1);
    }
    if (t == "carpet") {
      // Manhattan distance from the centre gives a diamond pattern: a gold ring exactly 6 steps
      // out and a bright red core under 3 steps.
      const int dx = std::abs(px - 8), dy = std::abs(py - 8);
      if (dx + dy == 6) return C("gold", 5);
      if (dx + dy < 3) return C("red", 5);
      return C("red", 3);
    }
    if (t == "cobble") {
      // Cobbles on an 8 x 8 grid with a shifted second row.
      const int cx = (py / 8) % 2 ? (px + 4) % 8 : px % 8, cy = py % 8;
      // Distance from the cobble's centre at (3.5, 3.5); beyond 3.6 is grout, and the upper-left
      // part of each stone is highlighted.
      const double d = std::hypot(cx - 3.5, cy - 3.5);
      if (d > 3.6) return C("stone", 2);
      return C("stone", cy < 3 && cx < 5 ? 6 : d > 2.8 ? 4 : 5);
    }
    if (t == "moss") {
      if (h > 0.9) return C("moss", 5);
      return C("moss", n > 0.5 ? 3 : 2);
    }
    if (t == "dark") return C("rock", 0);
    if (t == "shadow-wood") return C("wood", 1);
    if (t == "water" || t == "cave-water" || t == "deep-water") {
      const bool deep = t == "deep-water";
      const bool cave = t == "cave-water";
      // Warp bends the wave fronts; it comes from TileNoise, so it also repeats every 16 pixels.
      const double warp = TileNoise(px, py, 8, 31) * 2.0;
      // One sine cycle across x and two down y both fit 16 pixels exactly, so the diagonal waves
      // join at tile seams; each frame shifts the phase by a third of a cycle, so frames 0, 1, 2
      // loop.
      const double v = std::sin(2 * kPi * (px / 16.0 + 2 * py / 16.0) + warp + 2 * kPi * frame / 3.0);
      const char* ramp = cave ? "teal" : "water";
      // Shallow water centres on shade 4, cave water on 3 and deep water on 2; crests (v > 0.93)
      // take base + 2 and troughs (v < -0.9) base - 1, so water at base 4 uses shades 3 to 6.
      const int base = deep ? 2 : cave ? 3 : 4;
      if (v > 0.93) return C(ramp, base + 2);
      if (v > 0.7) return C(ramp, base + 1);
      if (v < -0.9) return C(ramp, base - 1);
      return C(ramp, base);
    }
    throw Error("chipset: no texture '" + t + "'");
  }

  // What lies beyond the edge of an autotile, and how its edge looks.
  struct EdgeStyle {
    // Terrain painted wherever the edge distance is below width.
    std::string outside;
    // Colour of the one-unit band between the outside terrain and the inside texture.
    uint8_t rim;
    // When set, EdgeDistance bends straight edges with Wobble.
    bool organic;
    // Depth of the outside band, in pixels of edge distance.
    double width;
  };
  // Every name Terrain accepts except dark, shadow-wood and the water names has a style here;
  // anything else throws.
  EdgeStyle Edge(const std::string& t) const {
    if (t == "grass") return {"dirt", C("grass", 2), true, 2};
    if (t == "path") return {"grass", C("sand", 1), true, 2.5};
    if (t == "sand") return {"grass", C("sand", 3), true, 2.5};
    if (t == "tall-grass") return {"grass", C("leaf", 2), true, 2};
    if (t == "wall-top") return {"grass", C("stone", 2), false, 1};
    if (t == "floor") return {"shadow-wood", C("wood", 2), false, 1};
    if (t == "cave-floor") return {"dark", C("rock", 1), true, 2};
    if (t == "rock-top") return {"cave-floor", C("rock", 0), true, 1.5};
    if (t == "dirt") return {"grass", C("wood", 1), true, 2.5};
    if (t == "carpet") return {"floor", C("gold", 3), false, 1};
    if (t == "cobble") return {"grass", C("stone", 2), false, 1.5};
    if (t == "moss") return {"cave-floor", C("moss", 1), true, 2};
    throw Error("chipset: no edge style for '" + t + "'");
  }

  // Sines with periods 16 and 8 pixels, so the offset repeats every tile and never exceeds 0.7 +
  // 0.4 = 1.1 pixels.
  static double Wobble(double t) {
    return 0.7 * std::sin(2 * kPi * t / 16) + 0.4 * std::sin(2 * kPi * 2 * t / 16 + 1.3);
  }

  // Distance into the terrain from the nearest bordered side of a w x h area whose sides
  // listed in `sides` (1 left, 2 top, 4 right, 8 bottom) border something else; corners round.
  static double EdgeDistance(double lx, double ly, int w, int h, int sides, bool organic) {
    // Radius of the rounded outer corners.
    const double R = 7;
    // 1e9 marks an axis with no bordered side; the tests against 1e8 below keep wobble off such an
    // axis.
    double dx = 1e9, dy = 1e9;
    // The + 0.5 measures from pixel centres, so the first column is 0.5 from the left edge and the
    // last column of a 16-wide area is 0.5 from the right one.
    if (sides & 1) dx = std::min(dx, lx + 0.5);
    if (sides & 4) dx = std::min(dx, w - (lx + 0.5));
    if (sides & 2) dy = std::min(dy, ly + 0.5);
    if (sides & 8) dy = std::min(dy, h - (ly + 0.5));
    if (organic) {
      // Vertical edges wobble with ly and horizontal edges with lx shifted by 5, so the two kinds
      // of edge do not carry the same bumps.
      if (dx < 1e8) dx -= Wobble(ly);
      if (dy < 1e8) dy -= Wobble(lx + 5);
    }
    // Within R of two bordered sides the distance is measured to a circle of radius R centred R
    // inside both edges, which rounds the corner: dx = dy = 0.5 gives 7 - hypot(6.5, 6.5) ≈ -2.19,
    // further outside than either edge alone.
    if (dx < R && dy < R) return R - std::hypot(R - dx, R - dy);
    return std::min(dx, dy);
  }
  // Distance from the inner-corner notches at the four corners of a 16 x 16 tile.
  static double NotchDistance(double lx, double ly) {
    // Picks whichever tile corner lies in the pixel's quadrant.
    const double cx = lx < 8 ? 0 : 16, cy = ly < 8 ? 0 : 16;
    // Negative inside a circle of radius 4.5 around that corner: pixel (0, 0) gives hypot(0.5,
    // 0.5) - 4.5 ≈ -3.79.
    return std::hypot(lx + 0.5 - cx, ly + 0.5 - cy) - 4.5;
  }

  // Bands from the edge inward: below width is the outside terrain, the next unit is the rim, and
  // everything deeper is the terrain itself.
  uint8_t EdgedPixel(const std::string& t, const EdgeStyle& e, double d, int x, int y, int frame) const {
    if (d < e.width) return Terrain(e.outside, x, y, frame);
    if (d < e.width + 1) return e.rim;
    return Terrain(t, x, y, frame);
  }

  // Builds a 48 x 64 autotile block: the top 16 rows hold two island thumbnails (x < 32) and an
  // inner-corner piece (x >= 32), and the 48 x 48 area below is one big island bordered on all
  // four sides, so its 16 x 16 cells give the corner, edge and centre pieces.
  void AutotileBlock(DemoPicture& p, int ox, int oy, const std::string& t) const {
    const EdgeStyle e = Edge(t);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 48; ++x) {
        uint8_t c;
        // The inner-corner piece adds width + 1 to the notch distance so the notch circle
        // (distance 0) falls exactly where the rim ends: points more than 1 inside the circle show
        // outside terrain, the last unit is rim and everything beyond is terrain; the thumbnails
        // add 1 so their islands come out a pixel larger than the big area's corners.
        if (y < 16 && x >= 32) {
          c = EdgedPixel(t, e, NotchDistance(x - 32, y) + e.width + 1, x, y, 0);
        } else if (y < 16) {
          // Thumbnail: a small island, so the block reads at a glance.
          c = EdgedPixel(t, e, EdgeDistance(x % 16, y, 16, 16, 15, e.organic) + 1, x, y, 0);
        } else {
          // Sides mask 15 borders all four sides; y - 16 moves into the big area's own
          // coordinates, and frame 0 is always passed, so no autotile animates.
          c = EdgedPixel(t, e, EdgeDistance(x, y - 16, 48, 48, 15, e.organic), x, y, 0);
        }
        p.Set(ox + x, oy + y, c);
      }
  }

  // One 16 x 16 water piece at sub-tile (sx, sy) for all three frames (columns +2 each).
  void WaterTile(DemoPicture& p, int sx, int sy, const std::string& water, bool cave,
                 const std::function<double(int, int)>& dist, const std::function<int(int, int)>& mix) const {
    const std::string land = cave ? "cave-floor" : "grass";
    // Each frame goes 16 pixels further right; sub-tile coordinates are in 8-pixel units, so sx =
    // 6 starts at x = 48.
    for (int f = 0; f < 3; ++f)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Bands by distance: under 2.5 land, then one unit of shore (rock in caves, sand
          // outside), one unit of foam (water 7), a band of water 5 up to 6, and open water
          // beyond.
          const double d = dist(x, y);
          uint8_t c;
          // Land is drawn without a frame, so it is the same in all three frames.
          if (d < 2.5) c = Terrain(land, x, y);
          else if (d < 3.5) c = cave ? C("rock", 4) : C("sand", 5);
          else if (d < 4.5) c = C("water", 7);
          else if (d < 6) c = C("water", 5);
          else {
            // mix: 0 this water, 1..3 blend toward the other depth, 4 fully the other.
            const int m = mix(x, y);
            // The depth this water blends toward is always the other of water and deep-water.
            const std::string& other = water == "deep-water" ? std::string("water") : std::string("deep-water");
            // Ordered dithering: a pixel takes the other depth when its Bayer value is below m /
            // 4, so larger m switches more pixels, and m >= 4 switches every one.
            const bool useOther = m >= 4 || (m > 0 && Bayer(x, y) < m / 4.0);
            // Only open water is animated, through frame f.
            c = Terrain(useOther ? other : water, x, y, f);
          }
          p.Set(sx * 8 + f * 16 + x, sy * 8 + y, c);
        }
  }

  // kind 0 is open-air water, kind 1 cave water and kind 2 deep water; kind 1 is drawn from x = 48
  // and the other kinds from x = 0.
  void Water(DemoPicture& p, int kind, const std::string& name) const {
    // The second kind shares the first kind's open water; only its shore (rock) differs.
    const bool cave = kind == 1;
    // Only kind 2 takes its open-water terrain from the slot name, and that name must be one
    // Terrain accepts.
    const std::string water = kind == 2 ? name : std::string("water");
    (void)name;
    const int col = kind == 1 ? 6 : 0;
    auto none = [](int, int) { return 0; };
    // Builds a distance function for a given side mask, always with organic wobble.
    auto edges = [](int sides) {
      return [sides](int x, int y) { return EdgeDistance(x, y, 16, 16, sides, true); };
    };
    // A constant 99 puts every pixel in the open-water band.
    auto open = [](int, int) { return 99.0; };
    if (kind == 2) {
      // Deep water: its thumbnail and corner pieces blend toward shallow water, then its centre.
      auto corners = [](int x, int y) {
        // Distance to the nearest tile corner is turned into a mix level: 4 within 4 pixels,
        // falling to 0 past 11; the centre pixel (8, 8) lies hypot(7.5, 7.5) ≈ 10.6 from (16, 16),
        // so it gets 1.
        const double d = std::hypot(x + 0.5 - (x < 8 ? 0 : 16), y + 0.5 - (y < 8 ? 0 : 16));
        return d < 4 ? 4 : d < 7 ? 3 : d < 9 ? 2 : d < 11 ? 1 : 0;
      };
      // Deep water fills only two pieces, at y = 96 (corners blending toward shallow water) and y
      // = 112 (plain), and skips the shore pieces.
      WaterTile(p, 0, 12, water, false, open, corners);
      WaterTile(p, 0, 14, water, false, open, none);
      return;
    }
    // Rows 0, 16, 32 and 48 hold the island (all four sides), the left-right and top-bottom
    // channels and the inner-corner piece, each in three frames.
    WaterTile(p, col, 0, water, cave, edges(15), none);
    WaterTile(p, col, 2, water, cave, edges(1 | 4), none);
    WaterTile(p, col, 4, water, cave, edges(2 | 8), none);
    // Adding 3.5 to the notch distance makes the notch circle the outer edge of the foam band, so
    // land reaches 2 pixels in from radius 4.5.
    WaterTile(p, col, 6, water, cave, [](int x, int y) { return NotchDistance(x, y) + 3.5; }, none);
    // Only open-air water adds a plain open-water piece at y = 64 and one at y = 80 whose corners
    // dither into deep water.
    if (kind == 0) {
      WaterTile(p, 0, 8, water, cave, open, none);
      auto corners = [](int x, int y) {
        const double d = std::hypot(x + 0.5 - (x < 8 ? 0 : 16), y + 0.5 - (y < 8 ? 0 : 16));
        return d < 4 ? 4 : d < 7 ? 3 : d < 9 ? 2 : d < 11 ? 1 : 0;
      };
      WaterTile(p, 0, 10, water, cave, open, corners);
    }
  }

  // --- animated tiles: four 16 x 16 frames stacked downwards ---------------------------------
  void Animated(DemoPicture& p, int n, const std::string& name) const {
    for (int f = 0; f < 4; ++f) {
      DemoPicture t(16, 16);
      if (name == "flowers") {
        Shade(t, 0, 0, 16, 16, [&](int x, int y) { return Terrain("grass", x, y); });
        const int sway[4] = {0, 1, 0, -1};
        const int spots[5][2] = {{3, 4}, {11, 3}, {7, 9}, {2, 12}, {12, 12}};
        for (int i = 0; i < 5; ++i) {
          // Odd flowers sway the opposite way to even ones, so they do not move in lockstep.
          const int x = spots[i][0] + (i % 2 ? sway[f] : -sway[f]), y = spots[i][1];
          const uint8_t petal = i % 2 ? C("pink", 5) : C("gold", 6);
          t.Set(x, y + 2, C("leaf", 3));
          t.Set(x, y + 3, C("leaf", 3));
          t.Set(x - 1, y, petal), t.Set(x + 1, y, petal), t.Set(x, y - 1, petal), t.Set(x, y + 1, petal);
          t.Set(x, y, C("gold", 7));
        }
      } else if (name == "torch") {
        // The torch stands on the cave-wall lower tile, so it matches the walls around it.
        PaintLower(t, "cave-wall");
        t.Fill(7, 8, 2, 6, C("wood", 2));
        t.Fill(6, 7, 4, 2, C("stone", 3));
        // Per-frame flame height and lean make the flicker.
        const int h[4] = {5, 6, 5, 4};
        const int lean[4] = {0, 1, 0, -1};
        for (int y = 0; y < h[f]; ++y)
          for (int x = -2; x <= 2; ++x) {
            // Half-width grows from 2.2 / h at the flame's top row to 2.2 at its bottom row.
            const double w = 2.2 * (y + 1) / h[f];
            // The lean term uses integer division: with lean 1 and h = 6, y = 0 gives 6 / 6 = 1
            // and y = 1 gives 5 / 6 = 0, so only the top row shifts sideways.
            if (std::abs(x - lean[f] * (h[f] - y) / h[f]) > w) continue;
            // The flame's bottom row is brightest (shade 7), then the centre column (6), then the
            // flanks (4).
            const int shade = y > h[f] - 2 ? 7 : std::abs(x) < 1 ? 6 : 4;
            // The flame covers rows 7 - h to 6, sitting just above the bracket drawn at rows 7 and
            // 8.
            t.Set(8 + x, 6 - h[f] + y + 1, C("ember", shade));
          }
        // The wall glows a little around the flame.
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            if (t.Get(x, y) == C("rock", 2) && std::hypot(x - 8, y - 4) < 5 + (f % 2)) t.Set(x, y, C("wood", 3));
      } else if (name == "crystal") {
        Shade(t, 0, 0, 16, 16, [&](int x, int y) { return Terrain("cave-floor", x, y); });
        // Per-frame brightness of the crystal's left face; the right face is 2 shades lighter.
        const int glow[4] = {3, 4, 5, 4};
        FillEllipse(t, 8, 12, 6, 3, C("rock", 1));
        for (int y = 2; y < 13; ++y)
          for (int x = 4; x < 13; ++x) {
            const int dx = std::abs(x - 8);
            // Upper half: a pixel is kept while 2·dx <= y - 1, so y = 2 keeps only the middle
            // column and y = 7 keeps dx up to 3, giving a point.
            if (dx * 2 > (y - 1) && y < 8) continue;
            // Lower half narrows again: dx up to 4 at y = 8 and 9, up to 3 at y = 10 and 11, up to
            // 2 at y = 12.
            if (dx > 4 - (y - 8) / 2 && y >= 8) continue;
            t.Set(x, y, C("teal", x < 8 ? glow[f] : glow[f] + 2));
          }
        t.Set(7, 4, pal("white"));
        if (f == 2) t.Set(10, 3, pal("white")), t.Set(3, 6, C("teal", 7));
        if (f == 0) t.Set(6, 6, C("teal", 7));
      }
      p.Blit(t, 48 + 16 * n, 64 + 16 * f, false);
    }
  }

  // --- plain lower tiles ---------------------------------------------------------------------
  void Planks(DemoPicture& t, int x0, int y0, int w, int h, bool vertical) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // a runs across the boards and b along them; each board is 4 pixels wide, with a dark seam
        // on its last line.
        const int a = vertical ? x : y, b = vertical ? y : x;
        uint8_t c = C("wood", (a % 4 == 3) ? 2 : Noise(x0 + x, y0 + y, 3) > 0.8 ? 4 : 5);
        // Each board gets one joint, at b = (a / 4) * 5 % 16, so joints step 5 pixels from board
        // to board.
        if (b % 16 == (a / 4) * 5 % 16 && a % 4 != 3) c = C("wood", 3);
        t.Set(x0 + x, y0 + y, c);
      }
  }
  void Bricks(DemoPicture& t, const char* ramp, int base) const {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Courses are 4 rows tall and bricks 8 wide, odd courses shifted by 4; joints take base -
        // 2, the top row of each course base + 1, and noisy pixels base - 1.
        const int row = y / 4, off = row % 2 ? 4 : 0;
        uint8_t c = C(ramp, base);
        if (y % 4 == 3 || (x + off) % 8 == 7) c = C(ramp, base - 2);
        else if (y % 4 == 0) c = C(ramp, base + 1);
        else if (Noise(x, y, 5) > 0.85) c = C(ramp, base - 1);
        t.Set(x, y, c);
      }
  }
  void Window(DemoPicture& t, bool lit) const {
    t.Fill(4, 3, 8, 8, C("wood", 1));
    t.Fill(5, 4, 6, 6, lit ? C("gold", 6) : C("sky", 4));
    t.Fill(5, 4, 2, 2, lit ? C("gold", 7) : C("sky", 6));
    t.Fill(7, 4, 1, 6, C("wood", 2));
    t.Fill(5, 6, 6, 1, C("wood", 2));
    t.Fill(3, 11, 10, 1, C("wood", 3));
  }
  void RockFace(DemoPicture& t, int top) const {
    for (int y = top; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Doubling x makes the noise vary twice as fast across than down, giving thin vertical
        // strata; the noise shifts which columns fall on the dark (% 5 == 0) and light (% 5 == 1)
        // streaks.
        const double n = TileNoise(x * 2, y, 4, 41);
        int s = 3;
        if ((x + int(n * 6)) % 5 == 0) s = 2;
        if ((x + int(n * 6)) % 5 == 1) s = 4;
        if (Noise(x, y, 9) > 0.92) s = 1;
        t.Set(x, y, C("rock", s));
      }
  }

  void PaintLower(DemoPicture& t, const std::string& name) const {
    // Returns at once, so a void tile keeps the blank scratch tile it was given.
    if (name == "void") return;
    if (name == "cliff" || name == "cliff-base" || name == "cliff-cave") {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Tripling y stretches the noise vertically, so the cliff's light and dark bands run as
          // horizontal ledges.
          const double n = TileNoise(x, y * 3, 4, 43);
          int s = (x + int(n * 5)) % 6 < 2 ? 2 : (x + int(n * 5)) % 6 == 5 ? 5 : 4;
          if (Noise(x, y, 2) > 0.93) s = 1;
          t.Set(x, y, C("stone", s));
        }
      if (name == "cliff-base") {
        for (int x = 0; x < 16; ++x) {
          // A wavy cut line per column: rows below it are set to index 0, and the row above it
          // gets a dark lip.
          const int cut = 9 + int(3 * std::sin(x * 0.9) + 2 * Noise(x, 0, 4));
          for (int y = cut; y < 16; ++y) t.Set(x, y, 0);
          t.Set(x, cut - 1, C("stone", 1));
        }
      }
      if (name == "cliff-cave") {
        // The cave opening is two stacked ellipses: a dark stone rim and a black interior one
        // pixel lower.
        FillEllipse(t, 8, 12, 6.5, 9, C("stone", 1));
        FillEllipse(t, 8, 13, 5, 8, C("rock", 0));
      }
      return;
    }
    if (name == "wall-wood" || name == "wall-wood-win") {
      Planks(t, 0, 0, 16, 16, false);
      t.Fill(0, 0, 16, 2, C("wood", 2));
      t.Fill(0, 14, 16, 2, C("stone", 3));
      if (name == "wall-wood-win") Window(t, true);
      return;
    }
    if (name == "doorway") {
      t.Fill(0, 0, 16, 16, C("wood", 3));
      t.Fill(2, 1, 12, 15, C("wood", 0));
      t.Fill(3, 2, 10, 14, pal("shadow"));
      return;
    }
    if (name == "wall-stone" || name == "wall-stone-win") {
      Bricks(t, "stone", 5);
      if (name == "wall-stone-win") Window(t, true);
      return;
    }
    if (name == "wall-plaster" || name == "wall-plaster-win") {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.Set(x, y, C("sand", Noise(x, y, 8) > 0.9 ? 5 : 6));
      t.Fill(0, 0, 16, 2, C("wood", 3));
      t.Fill(0, 2, 16, 1, C("wood", 1));
      t.Fill(0, 13, 16, 3, C("wood", 3));
      t.Fill(0, 13, 16, 1, C("wood", 5));
      if (name == "wall-plaster-win") Window(t, false);
      return;
    }
    if (name == "cave-wall" || name == "cave-wall-low") {
      RockFace(t, 0);
      if (name == "cave-wall-low")
        for (int x = 0; x < 16; ++x) t.Set(x, 15, C("rock", 0)), t.Set(x, 14, C("rock", 1));
      return;
    }
    if (name == "cave-mouth") {
      RockFace(t, 0);
      FillEllipse(t, 8, 14, 7, 12, C("rock", 1));
      FillEllipse(t, 8, 15, 6, 11, C("rock", 0));
      return;
    }
    if (name == "bridge-h" || name == "bridge-v") {
      const bool v = name == "bridge-v";
      // bridge-h gets boards that run up and down, so planks cross the direction of travel;
      // bridge-v the reverse.
      Planks(t, 0, 0, 16, 16, !v);
      for (int i = 0; i < 16; ++i) {
        if (v) t.Set(0, i, C("wood", 1)), t.Set(15, i, C("wood", 1)), t.Set(1, i, C("wood", 6));
        else t.Set(i, 0, C("wood", 6)), t.Set(i, 15, C("wood", 1)), t.Set(i, 14, C("wood", 2));
      }
      return;
    }
    if (name == "crops") {
      Shade(t, 0, 0, 16, 16, [&](int x, int y) { return Terrain("dirt", x, y); });
      // Sprouts sit every 3 columns in rows 2, 7 and 12, each a four-pixel cross shaded from top
      // to bottom.
      for (int y = 2; y < 16; y += 5)
        for (int x = 1; x < 16; x += 3) {
          t.Set(x, y, C("grass", 5));
          t.Set(x - 1, y - 1, C("grass", 6));
          t.Set(x + 1, y - 1, C("grass", 4));
          t.Set(x, y + 1, C("grass", 3));
        }
      return;
    }
    if (name == "stairs") {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.Set(x, y, C("stone", y % 4 == 3 ? 2 : 6 - y / 4));
      return;
    }
    if (name == "hearth") {
      Bricks(t, "stone", 4);
      t.Fill(3, 6, 10, 10, C("rock", 0));
      t.Fill(2, 5, 12, 1, C("stone", 6));
      for (int x = 4; x < 12; ++x) {
        // Flame columns of 2 to 5 pixels rise from the bottom row, with a dimmer tip on each.
        const int hgt = 2 + int(4 * Noise(x, 0, 12));
        for (int y = 0; y < hgt; ++y) t.Set(x, 15 - y, C("ember", y == hgt - 1 ? 3 : 5 + (x % 2)));
      }
      return;
    }
    if (name == "mat") {
      Shade(t, 0, 0, 16, 16, [&](int x, int y) { return Terrain("floor", x, y); });
      t.Fill(2, 4, 12, 8, C("red", 2));
      t.Fill(3, 5, 10, 6, C("orange", 4));
      for (int x = 3; x < 13; x += 2) t.Set(x, 7, C("red", 3)), t.Set(x + 1, 8, C("red", 3));
      return;
    }
    throw Error("chipset: no painter for lower tile '" + name + "'");
  }

  // --- upper tiles (index 0 is see-through) ---------------------------------------------------
  DemoPicture Tree() const {
    // 32 x 32 tree drawn whole and then cut into four quarters by PaintUpper, so the crown joins
    // across tile borders.
    DemoPicture t(32, 32);
    t.Fill(13, 20, 6, 10, C("wood", 2));
    t.Fill(14, 20, 2, 10, C("wood", 4));
    t.Fill(12, 29, 8, 2, C("wood", 1));
    const double blobs[6][3] = {{16, 10, 10}, {9, 14, 7}, {23, 14, 7}, {12, 7, 6}, {20, 7, 6}, {16, 17, 7}};
    for (const auto& b : blobs)
      ShadeEllipse(t, b[0], b[1], b[2], b[2] * 0.9, [&](int x, int y, double nx, double ny) {
        // Light comes from the upper left: negative ellipse offsets (left and top) raise the
        // value, noise roughens it, and thresholds pick leaf shades 3 to 6.
        const double light = -nx * 0.5 - ny * 0.8 + (Noise(x, y, 17) - 0.5) * 0.5;
        return C("leaf", light > 0.55 ? 6 : light > 0.1 ? 5 : light > -0.4 ? 4 : 3);
      });
    Outline(t, 0, 0, 32, 32, C("leaf", 1));
    return t;
  }
  DemoPicture Pine() const {
    DemoPicture t(16, 32);
    t.Fill(7, 26, 3, 5, C("wood", 2));
    for (int tier = 0; tier < 3; ++tier) {
      // Three tiers start at rows 2, 9 and 16, each 12 rows tall and overlapping the tier above;
      // rows from 28 down are left for the trunk.
      const int top = 2 + tier * 7, bottom = top + 12;
      for (int y = top; y < bottom && y < 28; ++y) {
        // Half-width widens from 1 at a tier's top to 1 + 11 * 7 / 12 = 7 at its last row.
        const int half = 1 + (y - top) * 7 / 12;
        // The left half uses lighter shades than the right, shading the pine from the left.
        for (int x = 8 - half; x <= 8 + half - 1; ++x)
          t.Set(x, y, C("leaf", x < 8 ? ((y + x) % 3 ? 4 : 5) : ((y + x) % 3 ? 3 : 2)));
      }
    }
    Outline(t, 0, 0, 16, 32, C("leaf", 0));
    return t;
  }
  DemoPicture Roof(bool blue) const {
    // 48 x 32: three columns (left gable, middle, right gable), two rows (ridge, eaves).
    DemoPicture t(48, 32);
    const char* ramp = blue ? "navy" : "red";
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) {
        // Shingles are 4 rows tall and 6 wide, odd rows shifted by 3, with a dark bottom line, a
        // mid-dark joint and a light top line.
        const int row = y / 4, off = row % 2 ? 3 : 0;
        int s = 4;
        if (y % 4 == 3) s = 2;
        else if ((x + off) % 6 == 5) s = 3;
        else if (y % 4 == 0) s = 5;
        // Rows 0 to 2 form the ridge cap and rows 28 to 31 the dark eaves, overriding the shingle
        // pattern.
        if (y < 3) s = y == 0 ? 2 : 6;
        if (y >= 28) s = y >= 30 ? 1 : 2;
        t.Set(x, y, C(ramp, s));
      }
    // Gable ends: darker trim down the sides.
    for (int y = 0; y < 32; ++y) {
      t.Set(0, y, C("wood", 1)), t.Set(1, y, C("wood", 3));
      t.Set(47, y, C("wood", 1)), t.Set(46, y, C("wood", 3));
    }
    return t;
  }

  void PaintUpper(DemoPicture& t, const std::string& name) const {
    // Crops one 16 x 16 quarter of a larger picture into the tile; Tree, Pine and Roof are rebuilt
    // for each piece requested.
    auto piece = [&](const DemoPicture& big, int x, int y) { t.Blit(big.Crop(x, y, 16, 16), 0, 0); };
    if (name == "tree-tl") return piece(Tree(), 0, 0);
    if (name == "tree-tr") return piece(Tree(), 16, 0);
    if (name == "tree-bl") return piece(Tree(), 0, 16);
    if (name == "tree-br") return piece(Tree(), 16, 16);
    if (name == "pine-top") return piece(Pine(), 0, 0);
    if (name == "pine") return piece(Pine(), 0, 16);
    if (name.rfind("roof-", 0) == 0) {
      const bool blue = name.find("blue") != std::string::npos;
      // Drops 10 characters from names containing blue and 9 from others, leaving the part code
      // that picks the piece.
      const std::string part = name.substr(blue ? 10 : 9);
      // The part's last character picks the column (l left, r right, anything else middle) and its
      // first picks the row (t top, anything else bottom); a part ending in r with a first letter
      // other than t takes x = 32, y = 16.
      const int col = part.back() == 'l' ? 0 : part.back() == 'r' ? 2 : 1;
      const int row = part[0] == 't' ? 0 : 1;
      return piece(Roof(blue), col * 16, row * 16);
    }
    if (name == "bush") {
      ShadeEllipse(t, 8, 9, 7, 6, [&](int x, int y, double nx, double ny) {
        const double l = -nx * 0.4 - ny * 0.8 + (Noise(x, y, 3) - 0.5) * 0.6;
        return C("grass", l > 0.4 ? 5 : l > -0.2 ? 4 : 3);
      });
      t.Set(5, 7, C("red", 5)), t.Set(10, 9, C("red", 5)), t.Set(7, 11, C("red", 5));
      Outline(t, 0, 0, 16, 16, C("grass", 1));
      return;
    }
    if (name == "rock" || name == "cave-rock") {
      const char* ramp = name == "rock" ? "stone" : "rock";
      ShadeEllipse(t, 8, 10, 6.5, 5, [&](int, int, double nx, double ny) {
        const double l = -nx * 0.5 - ny * 0.9;
        return C(ramp, l > 0.5 ? 6 : l > 0 ? 5 : l > -0.5 ? 4 : 3);
      });
      Outline(t, 0, 0, 16, 16, C(ramp, 1));
      return;
    }
    if (name == "stump") {
      t.Fill(4, 7, 8, 7, C("wood", 3));
      FillEllipse(t, 8, 7, 4, 2, C("wood", 6));
      t.Set(8, 7, C("wood", 4));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "fence-h" || name == "fence-v") {
      if (name == "fence-h") {
        t.Fill(0, 6, 16, 2, C("wood", 5)), t.Fill(0, 10, 16, 2, C("wood", 4));
        t.Fill(2, 4, 2, 10, C("wood", 3)), t.Fill(12, 4, 2, 10, C("wood", 3));
      } else {
        t.Fill(7, 0, 2, 16, C("wood", 4));
        t.Fill(6, 3, 4, 3, C("wood", 5)), t.Fill(6, 11, 4, 3, C("wood", 5));
      }
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "sign" || name == "sign-inn" || name == "sign-shop") {
      if (name == "sign") t.Fill(7, 9, 2, 6, C("wood", 2));
      else t.Fill(1, 2, 14, 1, C("stone", 2));
      t.Fill(2, 3, 12, 7, C("wood", 5));
      t.Fill(3, 4, 10, 5, C("wood", 6));
      if (name == "sign-inn") {
        FillEllipse(t, 8, 6.5, 3, 2, C("navy", 4)), t.Set(9, 6, C("gold", 7));
      } else if (name == "sign-shop") {
        FillEllipse(t, 8, 6.5, 2.5, 2.5, C("gold", 5)), t.Set(8, 6, C("gold", 7));
      } else {
        for (int x = 4; x < 12; x += 2) t.Set(x, 5, C("wood", 2)), t.Set(x + 1, 7, C("wood", 2));
      }
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "well") {
      FillEllipse(t, 8, 9, 7, 6, C("stone", 5));
      FillEllipse(t, 8, 8, 5, 4, C("water", 2));
      FillEllipse(t, 7, 7, 2, 1, C("water", 4));
      for (int y = 10; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
          if (t.Get(x, y) == C("stone", 5) && (x + y / 2 * 3) % 4 == 0) t.Set(x, y, C("stone", 3));
      Outline(t, 0, 0, 16, 16, C("stone", 1));
      return;
    }
    if (name == "lamp-top") {
      t.Fill(5, 8, 6, 7, C("gold", 6));
      t.Fill(6, 9, 4, 5, C("gold", 7));
      t.Fill(4, 7, 8, 1, C("grey", 2)), t.Fill(5, 6, 6, 1, C("grey", 3));
      t.Fill(7, 15, 2, 1, C("grey", 2));
      Outline(t, 0, 0, 16, 16, C("grey", 1));
      return;
    }
    if (name == "lamp-glow") {
      // The lamp head burning bright, with a halo around the glass.
      for (int y = 1; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const double d = std::hypot(x - 7.5, y - 9.5);
          // Checkerboard pixels within 7.5 of the glass form a dithered halo, brighter within 5.
          if (d < 7.5 && (x + y) % 2 == 0) t.Set(x, y, C("gold", d < 5 ? 5 : 3));
        }
      t.Fill(5, 8, 6, 7, C("gold", 7));
      t.Fill(6, 9, 4, 5, C("gold", 7));
      t.Fill(7, 10, 2, 3, C("ember", 7));
      t.Fill(4, 7, 8, 1, C("grey", 2)), t.Fill(5, 6, 6, 1, C("grey", 3));
      t.Fill(7, 15, 2, 1, C("grey", 2));
      return;
    }
    if (name == "lamp") {
      t.Fill(7, 0, 2, 13, C("grey", 3));
      t.Fill(7, 0, 1, 13, C("grey", 5));
      t.Fill(5, 12, 6, 3, C("grey", 2));
      Outline(t, 0, 0, 16, 16, C("grey", 0));
      return;
    }
    if (name == "barrel") {
      ShadeEllipse(t, 8, 9, 6, 6.5, [&](int, int y, double nx, double) {
        // Rows 5 and 12 become grey hoops whatever the shading.
        if (y == 5 || y == 12) return C("grey", 3);
        return C("wood", nx < -0.3 ? 5 : nx < 0.4 ? 4 : 3);
      });
      FillEllipse(t, 8, 4, 5, 2, C("wood", 5));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "crate") {
      t.Fill(2, 3, 12, 12, C("wood", 4));
      Rect(t, 2, 3, 12, 12, C("wood", 2));
      Line(t, 3, 4, 12, 13, C("wood", 2)), Line(t, 12, 4, 3, 13, C("wood", 2));
      t.Fill(3, 4, 10, 1, C("wood", 6));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "pot" || name == "plant") {
      ShadeEllipse(t, 8, 11, 5, 4, [&](int, int, double nx, double) { return C("orange", nx < 0 ? 4 : 3); });
      t.Fill(5, 6, 6, 2, C("orange", 5));
      if (name == "plant") {
        for (int i = 0; i < 6; ++i) {
          // Six leaves fan out 0.45 radians apart around straight up, each drawn as 5 points from
          // the pot's rim at (8, 6).
          const double a = -kPi / 2 + (i - 2.5) * 0.45;
          for (int r = 1; r < 6; ++r)
            t.Set(8 + int(std::cos(a) * r), 6 + int(std::sin(a) * r), C("grass", r > 3 ? 5 : 4));
        }
      }
      Outline(t, 0, 0, 16, 16, C("orange", 1));
      return;
    }
    if (name == "table") {
      t.Fill(1, 3, 14, 8, C("wood", 5));
      t.Fill(1, 3, 14, 1, C("wood", 6));
      t.Fill(1, 11, 14, 1, C("wood", 2));
      t.Fill(2, 12, 2, 3, C("wood", 2)), t.Fill(12, 12, 2, 3, C("wood", 2));
      t.Fill(6, 5, 4, 3, pal("white")), t.Set(7, 6, C("red", 4));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "chair") {
      t.Fill(4, 2, 8, 7, C("wood", 4));
      t.Fill(5, 3, 6, 5, C("wood", 5));
      t.Fill(4, 9, 8, 3, C("wood", 3));
      t.Fill(4, 12, 2, 3, C("wood", 2)), t.Fill(10, 12, 2, 3, C("wood", 2));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    if (name == "bed-top" || name == "bed") {
      // The bed is drawn 32 tall and bed-top or bed takes its upper or lower half, so the two
      // tiles join.
      DemoPicture b(16, 32);
      b.Fill(1, 2, 14, 28, C("wood", 3));
      b.Fill(2, 4, 12, 6, pal("white"));
      b.Fill(3, 5, 10, 4, C("grey", 10));
      b.Fill(2, 11, 12, 18, C("navy", 4));
      for (int y = 11; y < 29; y += 3) b.Fill(2, y, 12, 1, C("navy", 5));
      b.Fill(2, 11, 12, 1, C("navy", 6));
      Outline(b, 0, 0, 16, 32, C("wood", 1));
      return piece(b, 0, name == "bed" ? 16 : 0);
    }
    if (name == "shelf-top" || name == "shelf") {
      DemoPicture s(16, 32);
      s.Fill(1, 4, 14, 26, C("wood", 3));
      s.Fill(2, 5, 12, 24, C("wood", 1));
      // Shelf boards at rows 12, 20 and 28 divide the case into three compartments.
      for (int shelfY : {12, 20, 28}) s.Fill(2, shelfY, 12, 1, C("wood", 4));
      const char* colors[] = {"red", "navy", "grass", "gold", "purple", "orange"};
      for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5; ++k) {
          // Five books per shelf, 2 wide and 4 to 6 tall, standing on the compartment floor; odd
          // shelves shift one pixel right, and colour and shade cycle with k and row so
          // neighbouring books differ.
          const int x = 3 + k * 2 + (row % 2), h = 4 + (k + row) % 3;
          s.Fill(x, 5 + row * 8 + (7 - h), 2, h, C(colors[(k + row * 2) % 6], 4 + (k % 2)));
        }
      Outline(s, 0, 0, 16, 32, C("wood", 0));
      return piece(s, 0, name == "shelf" ? 16 : 0);
    }
    if (name == "counter") {
      t.Fill(0, 2, 16, 7, C("wood", 6));
      t.Fill(0, 8, 16, 7, C("wood", 3));
      t.Fill(0, 8, 16, 1, C("wood", 2));
      for (int x = 2; x < 16; x += 5) t.Fill(x, 10, 1, 5, C("wood", 2));
      t.Fill(0, 15, 16, 1, C("wood", 1));
      return;
    }
    if (name == "stalagmite") {
      for (int y = 1; y < 15; ++y) {
        // The spike widens from half-width 1 at row 1 to 1 + 13 * 5 / 14 = 5 at row 14; its left
        // side is lit.
        const int half = 1 + (y - 1) * 5 / 14;
        for (int x = 8 - half; x < 8 + half; ++x) t.Set(x, y, C("rock", x < 8 ? 4 : 2));
      }
      Outline(t, 0, 0, 16, 16, C("rock", 0));
      return;
    }
    if (name == "mushrooms") {
      const int spots[3][3] = {{4, 9, 3}, {10, 11, 2}, {8, 5, 2}};
      for (const auto& s : spots) {
        t.Fill(s[0], s[1], 1, 3, C("sand", 6));
        FillEllipse(t, s[0] + 0.5, s[1], s[2], 1.6, C("purple", 5));
        t.Set(s[0], s[1] - 1, C("pink", 6));
      }
      return;
    }
    if (name == "bones") {
      Line(t, 3, 10, 12, 7, C("sand", 7));
      Line(t, 4, 6, 11, 12, C("sand", 6));
      FillEllipse(t, 9, 10, 2.5, 2, C("sand", 7));
      t.Set(8, 10, C("rock", 0)), t.Set(10, 10, C("rock", 0));
      return;
    }
    if (name == "flower-bed") {
      for (int i = 0; i < 9; ++i) {
        // A 3 x 3 grid of 2 x 2 blooms 5 pixels apart, the middle row shifted one pixel right,
        // each with a stem pixel below.
        const int x = 2 + (i % 3) * 5 + (i / 3) % 2, y = 3 + (i / 3) * 5;
        const uint8_t c = i % 3 == 0 ? C("red", 5) : i % 3 == 1 ? C("gold", 6) : C("purple", 6);
        t.Set(x, y, c), t.Set(x + 1, y, c), t.Set(x, y + 1, c), t.Set(x + 1, y + 1, c);
        t.Set(x, y + 2, C("grass", 2));
      }
      return;
    }
    if (name == "grass-tuft") {
      for (int k = 0; k < 3; ++k) {
        const int x = 3 + k * 4, y = 6 + (k % 2) * 4;
        t.Set(x, y, C("grass", 6)), t.Set(x - 1, y + 1, C("grass", 5)), t.Set(x + 1, y + 1, C("grass", 5));
        t.Set(x, y + 1, C("grass", 5)), t.Set(x, y + 2, C("grass", 3));
      }
      return;
    }
    if (name == "chimney") {
      t.Fill(5, 4, 6, 12, C("stone", 4));
      t.Fill(4, 3, 8, 2, C("stone", 6));
      t.Fill(6, 4, 4, 1, C("rock", 0));
      for (int y = 6; y < 16; y += 3) t.Fill(5, y, 6, 1, C("stone", 3));
      Outline(t, 0, 0, 16, 16, C("stone", 1));
      return;
    }
    if (name == "window-box") {
      t.Fill(2, 10, 12, 4, C("wood", 4));
      t.Fill(2, 10, 12, 1, C("wood", 6));
      for (int x = 3; x < 13; x += 3) t.Set(x, 8, C("pink", 5)), t.Set(x + 1, 9, C("grass", 4)), t.Set(x, 9, C("grass", 5));
      Outline(t, 0, 0, 16, 16, C("wood", 1));
      return;
    }
    throw Error("chipset: no painter for upper tile '" + name + "'");
  }
};

}  // namespace

// Blank 480 x 256 picture; slots are painted in list order, so a later slot overwrites any earlier
// one that targets the same pixels.
DemoPicture PaintChipset(const ChipsetDef& def, const DemoPalette& pal) {
  DemoPicture p(480, 256);
  const Painter painter{pal};
  // Top-left corners of the 12 autotile blocks, each 48 x 64, indexed by slot index; an index
  // outside 0..11 reads past this table.
  static const int kBlock[12][2] = {{0, 128}, {48, 128}, {0, 192}, {48, 192}, {96, 0}, {144, 0},
                                    {96, 64}, {144, 64}, {96, 128}, {144, 128}, {96, 192}, {144, 192}};
  for (const TileSlot& s : def.slots) {
    switch (s.kind) {
      case SlotKind::Water: painter.Water(p, s.index, s.name); break;
      case SlotKind::Animated: painter.Animated(p, s.index, s.name); break;
      case SlotKind::Autotile: painter.AutotileBlock(p, kBlock[s.index][0], kBlock[s.index][1], s.name); break;
      case SlotKind::Lower: {
        DemoPicture t(16, 16);
        painter.PaintLower(t, s.name);
        const int k = s.index;
        // Lower tiles run six to a row across a 96-pixel band and 16 rows down, 96 per band: k =
        // 100 gives x = 192 + 96 + 4 * 16 = 352 and y = (4 / 6) * 16 = 0.
        p.Blit(t, 192 + (k / 96) * 96 + (k % 6) * 16, ((k % 96) / 6) * 16, false);
        break;
      }
      case SlotKind::Upper: {
        DemoPicture t(16, 16);
        painter.PaintUpper(t, s.name);
        // Upper tiles use the same layout shifted 48 indices on, after the first band's first
        // half; 48 is a multiple of 6, so k % 6 equals m % 6, and k = 0 lands at x = 288, y = (48
        // / 6) * 16 = 128.
        const int k = s.index, m = k + 48;
        p.Blit(t, 288 + (m / 96) * 96 + (k % 6) * 16, ((m % 96) / 6) * 16, false);
        break;
      }
    }
  }
  return p;
}

}  // namespace kestel::demo
