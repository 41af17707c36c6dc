/*
 * Turns a cell's 3 x 3 neighbourhood into autotile numbers. A side is bordered when its straight
 * neighbour is not the same terrain. AutotilePattern groups patterns by the set of bordered sides
 * and adds inner-corner bits only for corners whose two sides are both open. CornerQuarters uses
 * the same open-side rule to mark the quarters that touch some other terrain.
 */
#include "DemoAutotile.h"

namespace kestel::demo {

int AutotilePattern(const Neighbourhood& n) {
  const bool left = !n.same[1][0], top = !n.same[0][1], right = !n.same[1][2],
             bottom = !n.same[2][1];
  // Inner corners: both adjoining sides open, diagonal different.
  const bool tl = !left && !top && !n.same[0][0];
  const bool tr = !right && !top && !n.same[0][2];
  const bool br = !right && !bottom && !n.same[2][2];
  const bool bl = !left && !bottom && !n.same[2][0];
  // Bit sum of bordered sides. Example: only the top is bordered, so sides is 2; if bottom-left is
  // also an inner corner, the result is 20 + 2 = 22.
  const int sides = (left ? 1 : 0) | (top ? 2 : 0) | (right ? 4 : 0) | (bottom ? 8 : 0);
  switch (sides) {
    case 0: return (tl ? 1 : 0) | (tr ? 2 : 0) | (br ? 4 : 0) | (bl ? 8 : 0);
    case 1: return 16 + (tr ? 1 : 0) + (br ? 2 : 0);
    case 2: return 20 + (br ? 1 : 0) + (bl ? 2 : 0);
    case 4: return 24 + (bl ? 1 : 0) + (tl ? 2 : 0);
    case 8: return 28 + (tl ? 1 : 0) + (tr ? 2 : 0);
    case 1 | 4: return 32;
    case 2 | 8: return 33;
    case 2 | 1: return 34 + (br ? 1 : 0);
    case 2 | 4: return 36 + (bl ? 1 : 0);
    case 8 | 4: return 38 + (tl ? 1 : 0);
    case 8 | 1: return 40 + (tr ? 1 : 0);
    case 2 | 1 | 4: return 42;
    case 2 | 1 | 8: return 43;
    case 1 | 8 | 4: return 44;
    case 2 | 4 | 8: return 45;
    // Reached only with sides 15, all four bordered, where no inner corner is possible.
    default: return 46;
  }
}

int CornerQuarters(const Neighbourhood& n, const bool other[3][3]) {
  const bool left = !n.same[1][0], top = !n.same[0][1], right = !n.same[1][2],
             bottom = !n.same[2][1];
  // A quarter counts as touching when the vertical, horizontal or diagonal neighbour in its
  // direction is other terrain.
  auto touches = [&](int dx, int dy) {
    return other[1 + dy][1] || other[1][1 + dx] || other[1 + dy][1 + dx];
  };
  int bits = 0;
  if (!left && !top && touches(-1, -1)) bits |= 1;
  if (!right && !top && touches(1, -1)) bits |= 2;
  // Bit 4 is bottom-left here, while in AutotilePattern's inner-corner bits 4 is bottom-right and
  // 8 bottom-left.
  if (!left && !bottom && touches(-1, 1)) bits |= 4;
  if (!right && !bottom && touches(1, 1)) bits |= 8;
  return bits;
}

}  // namespace kestel::demo
