// Tile rendering: chipset layout, pattern tables, analysis after loading and DrawTile.
#include "presentation/GR_ChipSet.h"

#include "common/Error.h"
#include "data/LD_ChipSet.h"

namespace kestel {

namespace {

// Because the packing is y * 256 + x, adding 1 moves one sub-tile right and adding 256 moves one
// sub-tile down. DrawQuarters, the animation offsets and the block offsets depend on this.
constexpr uint16_t Sub(int x, int y) { return static_cast<uint16_t>(y * 256 + x); }
constexpr int SubX(uint16_t s) { return s & 0xFF; }
constexpr int SubY(uint16_t s) { return s >> 8; }

// Sides of a cell that border another tile, and inner corners that need a corner piece.
enum TSide : uint8_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
// Quarters in drawing order; the corner bit of quarter q is 1 << q.
enum TQuarter { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

struct TShape {
  uint8_t Sides = 0;
  uint8_t Corners = 0;  // bit 1 << quarter
};

constexpr uint8_t Corner(TQuarter q) { return static_cast<uint8_t>(1 << q); }

// Corner bits of a pattern group, in the group's own bit order.
constexpr uint8_t GroupCorners(int bits, TQuarter first, TQuarter second) {
  return static_cast<uint8_t>(((bits & 1) ? Corner(first) : 0) | ((bits & 2) ? Corner(second) : 0));
}

// Patterns 0-15 carry only corner bits: bits 0 and 1 are top-left and top-right, bits 2 and 3 are
// bottom-right and bottom-left, so pattern 5 is top-left plus bottom-right. Patterns 16-31 are one
// side plus two corner bits, in groups of four. Patterns 32-46 are combinations of two or more
// sides, and 35 is top and left with a bottom-right inner corner.
constexpr TShape ShapeOf(int pattern) {
  if (pattern < 16) {
    uint8_t c = GroupCorners(pattern, kTopLeft, kTopRight);
    c |= GroupCorners(pattern >> 2, kBottomRight, kBottomLeft);
    return {0, c};
  }
  if (pattern < 20) return {kLeft, GroupCorners(pattern - 16, kTopRight, kBottomRight)};
  if (pattern < 24) return {kTop, GroupCorners(pattern - 20, kBottomRight, kBottomLeft)};
  if (pattern < 28) return {kRight, GroupCorners(pattern - 24, kBottomLeft, kTopLeft)};
  if (pattern < 32) return {kBottom, GroupCorners(pattern - 28, kTopLeft, kTopRight)};
  switch (pattern) {
    case 32: return {kLeft | kRight, 0};
    case 33: return {kTop | kBottom, 0};
    case 34: return {kTop | kLeft, 0};
    case 35: return {kTop | kLeft, Corner(kBottomRight)};
    case 36: return {kTop | kRight, 0};
    case 37: return {kTop | kRight, Corner(kBottomLeft)};
    case 38: return {kBottom | kRight, 0};
    case 39: return {kBottom | kRight, Corner(kTopLeft)};
    case 40: return {kBottom | kLeft, 0};
    case 41: return {kBottom | kLeft, Corner(kTopRight)};
    case 42: return {kTop | kLeft | kRight, 0};
    case 43: return {kTop | kLeft | kBottom, 0};
    case 44: return {kLeft | kBottom | kRight, 0};
    case 45: return {kTop | kRight | kBottom, 0};
    case 46: return {kLeft | kTop | kRight | kBottom, 0};
    default: return {0, 0};  // 47, 48
  }
}

struct TQuarterSides {
  bool Left, Top, OwnVertical, OwnHorizontal, CornerBit;
};

// Left and Top give the quarter's position. OwnVertical tells whether the left or right side it
// touches borders another tile, OwnHorizontal does the same for top or bottom, and CornerBit is
// the quarter's corner flag.
constexpr TQuarterSides SidesOf(const TShape& shape, int q) {
  const bool left = (q == kTopLeft || q == kBottomLeft);
  const bool top = (q == kTopLeft || q == kTopRight);
  return {left, top, (shape.Sides & (left ? kLeft : kRight)) != 0,
          (shape.Sides & (top ? kTop : kBottom)) != 0, (shape.Corners & (1 << q)) != 0};
}

using TQuarters = std::array<uint16_t, 4>;
constexpr int kPatterns = 50;
constexpr int kThumbnail = 49;

// A quarter whose own sides are both open but whose corner bit is set takes an inner-corner piece
// from columns 4-5, rows 0-1. Otherwise its column and row come from the sides of the whole cell.
// In pattern 46 the top-right quarter gets x = 5 (r) and y = 2 (t), matching the first
// static_assert.
constexpr TQuarters ComputeAutotile(int pattern) {
  if (pattern == kThumbnail) return {Sub(0, 0), Sub(1, 0), Sub(0, 1), Sub(1, 1)};
  const TShape shape = ShapeOf(pattern);
  const bool l = shape.Sides & kLeft, t = shape.Sides & kTop;
  const bool r = shape.Sides & kRight, b = shape.Sides & kBottom;
  TQuarters out{};
  for (int q = 0; q < 4; ++q) {
    const TQuarterSides s = SidesOf(shape, q);
    if (!s.OwnVertical && !s.OwnHorizontal && s.CornerBit) {
      out[q] = Sub(s.Left ? 4 : 5, s.Top ? 0 : 1);
      continue;
    }
    const int x = s.Left ? (l ? 0 : r ? 4 : 2) : (r ? 5 : l ? 1 : 3);
    const int y = s.Top ? (t ? 2 : b ? 6 : 4) : (b ? 7 : t ? 3 : 5);
    out[q] = Sub(x, y);
  }
  return out;
}

// The row depends on the quarter: both own sides give 0, vertical only 2, horizontal only 4,
// corner only 6, none 8, and a bottom quarter adds 1. Pattern 34 (top and left) gives (0,0),
// (1,4), (0,3) and (1,9), as the second static_assert checks.
constexpr TQuarters ComputeWater(int kind, int pattern) {
  TQuarters out{};
  // For the deep kind, the thumbnail is the kind-2 replacement block itself.
  if (pattern == kThumbnail && kind == 2) return {Sub(0, 12), Sub(1, 12), Sub(0, 13), Sub(1, 13)};
  for (int q = 0; q < 4; ++q) {
    int x, y;
    // For kinds 0 and 1, the thumbnail is the 2 x 2 block at the origin; kind 1 then gets its +6
    // column shift below.
    if (pattern == kThumbnail) {
      x = q & 1, y = q >> 1;
    } else {
      const TQuarterSides s = SidesOf(ShapeOf(pattern), q);
      int row;
      if (s.OwnVertical && s.OwnHorizontal) row = 0;
      else if (s.OwnVertical) row = 2;
      else if (s.OwnHorizontal) row = 4;
      else if (s.CornerBit) row = 6;
      else row = 8;
      x = s.Left ? 0 : 1;
      y = row + (s.Top ? 0 : 1);
    }
    // The second kind has its own edges beside the first's but shares its centre; the third
    // (deep) kind borrows the first's edges and has its own centre.
    if (kind == 1 && y != 8 && y != 9) x += 6;
    if (kind == 2 && (y == 8 || y == 9)) y += 6;
    out[q] = Sub(x, y);
  }
  return out;
}

struct TPatternTables {
  std::array<TQuarters, kPatterns> Autotile{};
  std::array<std::array<TQuarters, kPatterns>, 3> Water{};
};

constexpr TPatternTables BuildTables() {
  TPatternTables t{};
  for (int p = 0; p < kPatterns; ++p) {
    t.Autotile[p] = ComputeAutotile(p);
    for (int k = 0; k < 3; ++k) t.Water[k][p] = ComputeWater(k, p);
  }
  return t;
}

// Both tables are built at compile time, so drawing only indexes them.
constexpr TPatternTables kTables = BuildTables();

static_assert(kTables.Autotile[46] == TQuarters{Sub(0, 2), Sub(5, 2), Sub(0, 7), Sub(5, 7)});
static_assert(kTables.Water[0][34] == TQuarters{Sub(0, 0), Sub(1, 4), Sub(0, 3), Sub(1, 9)});

// Top-left sub-tile of each autotile block.
constexpr std::array<uint16_t, 12> kBlockCorners = {
    Sub(0, 16), Sub(6, 16), Sub(0, 24), Sub(6, 24), Sub(12, 0),  Sub(18, 0),
    Sub(12, 8), Sub(18, 8), Sub(12, 16), Sub(18, 16), Sub(12, 24), Sub(18, 24)};

// Water pieces that replace a quarter for each replacement bit (kinds 0 and 1, kind 2).
constexpr TQuarters kReplacement[2] = {{Sub(0, 10), Sub(1, 10), Sub(0, 11), Sub(1, 11)},
                                       {Sub(0, 12), Sub(1, 12), Sub(0, 13), Sub(1, 13)}};

// The water frames are two sub-tiles apart; type 0 plays 1, 2, 3, 2, any other type 1, 2, 3.
constexpr int kWaterPingPong[4] = {0, 2, 4, 2};

constexpr int kAnimatedKinds = 3;
constexpr int kAutotileBlocks = 12;
constexpr int kWaterChips = 3, kAnimatedChip0 = 3, kAutotileChip0 = 6, kPlainChip0 = 18;

TRect PixelRect(uint16_t source, int width, int height) {
  return Bounds(SubX(source) * 8, SubY(source) * 8, width, height);
}

}  // namespace

std::array<uint16_t, 4> AutotileQuarters(int pattern) {
  // Patterns outside 0-49 fall back to pattern 0 instead of reading past the table.
  return kTables.Autotile[pattern >= 0 && pattern < kPatterns ? pattern : 0];
}

std::array<uint16_t, 4> WaterQuarters(int kind, int pattern) {
  if (kind < 0 || kind > 2) kind = 0;
  return kTables.Water[kind][pattern >= 0 && pattern < kPatterns ? pattern : 0];
}

TLcfChipSetGraphic::TLcfChipSetGraphic(const TResourceFinder& resources) : resources_(resources) {
  // Analysing the empty sheet fills every chip's Source before any picture is loaded.
  Analyse();
}

void TLcfChipSetGraphic::SetChipSet(const TLcfChipSetItem* record) {
  if (record) {
    SetAnimation(record->WaterAnimation, record->AnimationSpeed);
    LoadChipSet(record->GraphicName);
  } else {
    SetAnimation(0, 0);
    LoadChipSet("");
  }
}

void TLcfChipSetGraphic::LoadChipSet(const std::string& name) {
  if (name == fileName_) return;
  // The sheet is cleared first, so a failed load leaves no part of the previous picture. The catch
  // path re-analyses that cleared sheet before rethrowing. An empty name only clears the sheet and
  // re-analyses it.
  sheet_.Clear();
  try {
    if (!name.empty())
      sheet_.LoadFromFile(resources_.RequireResourceFile(name, "ChipSet", TResourceKind::Images), true);
    fileName_ = name;
  } catch (const Error&) {
    fileName_.clear();
    Analyse();
    throw;
  }
  Analyse();
}

void TLcfChipSetGraphic::Analyse() {
  const TVeliskSheet& s = sheet_;
  // All three water chips share one flag, which is set only when both the 96 x 64 area at the
  // origin and the 48 x 64 area below it are solid.
  const bool waterSolid = s.IsSolid(Bounds(0, 0, 96, 64)) && s.IsSolid(Bounds(0, 64, 48, 64));
  for (int i = 0; i < kWaterChips; ++i) lower_[i] = {0, false, waterSolid};
  for (int i = 0; i < kAnimatedKinds; ++i) {
    const uint16_t source = Sub(6 + 2 * i, 8);
    // Animated chips start at pixel (48 + 16i, 64), and their four 16-pixel frames stack into the
    // 16 x 64 area checked here.
    lower_[kAnimatedChip0 + i] = {source, false, s.IsSolid(PixelRect(source, 16, 64))};
  }
  for (int i = 0; i < kAutotileBlocks; ++i) {
    const uint16_t source = kBlockCorners[i];
    lower_[kAutotileChip0 + i] = {source, false, s.IsSolid(PixelRect(source, 48, 64))};
  }
  for (int k = 0; k < kPlainTiles; ++k) {
    // Plain tiles sit six to a row and sixteen rows to a 96-pixel column, starting at x 192. For k
    // = 100: x = 192 + 96 + 4 * 16 = 352 and y = 0.
    const int x = 192 + (k / 96) * 96 + (k % 6) * 16;
    const int y = ((k % 96) / 6) * 16;
    const uint16_t source = Sub(x / 8, y / 8);
    const TRect r = Bounds(x, y, 16, 16);
    lower_[kPlainChip0 + k] = {source, s.IsBlank(r), s.IsSolid(r)};
  }
  for (int k = 0; k < kUpperTiles; ++k) {
    // Upper tiles continue the same grid from slot 48 with a base of 288. Tile 0 lands at
    // (288,128) and tile 143 at (464,240), inside the 480 x 256 picture.
    const int m = k + 48;
    const int x = 288 + (m / 96) * 96 + (k % 6) * 16;
    const int y = ((m % 96) / 6) * 16;
    const TRect r = Bounds(x, y, 16, 16);
    upper_[k] = {Sub(x / 8, y / 8), s.IsBlank(r), s.IsSolid(r)};
  }
}

TTileKind TLcfChipSetGraphic::KindOf(int id) {
  if (id < 0) return TTileKind::None;
  if (id < 3000) return TTileKind::Water;
  // IDs in the gaps are None: 3150 is an animated kind 3, and 4600 is an autotile block 12.
  if (id < 4000) return (id - 3000) / 50 < kAnimatedKinds ? TTileKind::Animated : TTileKind::None;
  if (id < 5000) return (id - 4000) / 50 < kAutotileBlocks ? TTileKind::Autotile : TTileKind::None;
  if (id < 10000) return id - 5000 < kPlainTiles ? TTileKind::Lower : TTileKind::None;
  if (id < 20000) return TTileKind::Upper;
  return TTileKind::None;
}

int TLcfChipSetGraphic::LowerChipIndex(int id) {
  switch (KindOf(id)) {
    // For example, 4120 maps to chip 6 + 2 = 8 and 5010 to chip 28.
    case TTileKind::Water: return id / 1000;
    case TTileKind::Animated: return kAnimatedChip0 + (id - 3000) / 50;
    case TTileKind::Autotile: return kAutotileChip0 + (id - 4000) / 50;
    case TTileKind::Lower: return id - 5000 + kPlainChip0;
    default: return -1;
  }
}

int TLcfChipSetGraphic::UpperChipIndex(int id) {
  if (KindOf(id) != TTileKind::Upper) return -1;
  // The clamp maps every ID from 10143 to 19999 onto tile 143.
  return Clamp(id - 10000, 0, kUpperTiles - 1);
}

bool TLcfChipSetGraphic::IsSolidTile(int id) const {
  const int chip = LowerChipIndex(id);
  return chip >= 0 && lower_[chip].Solid;
}

void TLcfChipSetGraphic::SetOpacityLevel(int level) {
  // Level 9 and above give 0.
  sheet_.Opacity = Clamp(255 - 30 * level, 0, 255);
}

void TLcfChipSetGraphic::DrawSource(TVeliskBoard& board, int x, int y, uint16_t source, int size) {
  const TRect from = PixelRect(source, 16, 16);
  if (size == 16) board.DrawSheet(x, y, from, sheet_);
  else board.StretchSheet(Bounds(x, y, size, size), sheet_, from);
}

void TLcfChipSetGraphic::DrawQuarters(TVeliskBoard& board, int x, int y, const TQuarters& q,
                                      int size) {
  // The quarters form one whole tile when they are right, below and diagonal of the first quarter;
  // one 16-pixel blit then replaces four 8-pixel ones.
  if (q[1] == q[0] + 1 && q[2] == q[0] + 256 && q[3] == q[0] + 257) {
    DrawSource(board, x, y, q[0], size);
    return;
  }
  const int h = size / 2;
  for (int i = 0; i < 4; ++i) {
    const TRect from = PixelRect(q[i], 8, 8);
    // Quarter i goes right when bit 0 of i is set and down when bit 1 is set, each step being half
    // the cell.
    const int dx = x + (i & 1) * h, dy = y + (i >> 1) * h;
    if (h == 8) board.DrawSheet(dx, dy, from, sheet_);
    else board.StretchSheet(Bounds(dx, dy, h, h), sheet_, from);
  }
}

void TLcfChipSetGraphic::DrawTile(TVeliskBoard& board, int x, int y, int id, int frameCounter,
                                  int size) {
  // The counter is taken as unsigned so a wrapped count still picks a valid frame.
  const uint32_t counter = static_cast<uint32_t>(frameCounter);
  switch (KindOf(id)) {
    case TTileKind::Water: {
      // An ID's thousands digit is the kind, (id % 1000) / 50 gives one replacement bit per
      // quarter, and id % 50 is the pattern. For 1234: kind 1, bits 4 (bottom-left replaced),
      // pattern 34.
      const int kind = id / 1000;
      const int bits = (id % 1000) / 50;
      TQuarters q = kTables.Water[kind][id % 50];
      const TQuarters& pieces = kReplacement[kind == 2 ? 1 : 0];
      for (int i = 0; i < 4; ++i)
        if (bits & (1 << i)) q[i] = pieces[i];
      // With speed 0 and counter 80, t = 3, so type 0 shifts by kWaterPingPong[3] = 2.
      const uint32_t t = counter / (animationSpeed_ != 0 ? 12 : 24);
      const int f = waterAnimation_ != 0 ? static_cast<int>(t % 3) * 2 : kWaterPingPong[t % 4];
      // Adding f to the packed value moves every quarter f sub-tiles right, to the matching piece
      // of the next frame.
      for (uint16_t& s : q) s = static_cast<uint16_t>(s + f);
      DrawQuarters(board, x, y, q, size);
      break;
    }
    case TTileKind::Animated: {
      // The frame advances every 6 counts, and each step moves two sub-tiles down to the next
      // stacked frame.
      const int step = static_cast<int>((counter / 6) % 4);
      DrawSource(board, x, y, Sub(6 + 2 * ((id - 3000) / 50), 8 + 2 * step), size);
      break;
    }
    case TTileKind::Autotile: {
      const uint16_t corner = kBlockCorners[(id - 4000) / 50];
      TQuarters q = kTables.Autotile[id % 50];
      // Adding the block corner relocates the pattern. For 4046, Sub(0,16) + Sub(0,2) gives
      // Sub(0,18), which is pixel (0,144).
      for (uint16_t& s : q) s = static_cast<uint16_t>(s + corner);
      DrawQuarters(board, x, y, q, size);
      break;
    }
    case TTileKind::Lower: {
      const TChip& chip = lower_[id - 5000 + kPlainChip0];
      // Blank chips are skipped only while the sheet is transparent; an opaque sheet still draws
      // them.
      if (!(sheet_.Transparent && chip.Blank)) DrawSource(board, x, y, chip.Source, size);
      break;
    }
    case TTileKind::Upper: {
      const TChip& chip = upper_[UpperChipIndex(id)];
      if (!(sheet_.Transparent && chip.Blank)) DrawSource(board, x, y, chip.Source, size);
      break;
    }
    case TTileKind::None: break;
  }
}

}  // namespace kestel
