// Pattern numbers for water and autotile cells, computed from which neighbours hold the same
// kind of terrain. The renderer composes a cell from quarter pieces by this number: bordered
// sides get edge pieces, and a corner whose two sides are open but whose diagonal neighbour
// differs gets an inner-corner piece.
#pragma once

#include <cstdint>

namespace kestel::demo {

// same[dy + 1][dx + 1]: whether the neighbour at (dx, dy) counts as the same terrain
// (the centre entry is ignored). Cells outside the map count as the same.
struct Neighbourhood {
  bool same[3][3] = {{true, true, true}, {true, true, true}, {true, true, true}};
};

// Pattern 0..46 for a cell (47..49 are never produced).
int AutotilePattern(const Neighbourhood& n);

// Quarter bits 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right: the quarters whose own
// two sides are open (not bordered) and whose corner touches `other` terrain, given other[dy+1][dx+1].
int CornerQuarters(const Neighbourhood& n, const bool other[3][3]);

// Tile IDs of the map layers.
constexpr int WaterTileId(int kind, int replacementBits, int pattern) {
  return kind * 1000 + replacementBits * 50 + pattern;
}
constexpr int AnimatedTileId(int tile) { return 3000 + tile * 50; }
constexpr int AutotileId(int block, int pattern) { return 4000 + block * 50 + pattern; }
constexpr int PlainLowerTileId(int tile) { return 5000 + tile; }
constexpr int UpperTileId(int tile) { return 10000 + tile; }

}  // namespace kestel::demo
