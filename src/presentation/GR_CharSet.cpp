// Character sprites: the case-blind charset cache and DrawCharacter.
#include "presentation/GR_CharSet.h"

#include <algorithm>

#include "common/Error.h"

namespace kestel {

namespace {

// Only ASCII A-Z is folded to lowercase; every other byte, including those of multibyte names,
// must match exactly, and names of different lengths never match.
bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<uint8_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<uint8_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Linear search in cache order that returns the first match, so "Hero" finds an entry stored as
// "HERO".
int TLcfCharSetGraphic::FindCharSet(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (SameNameNoCase(entries_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

int TLcfCharSetGraphic::AcquireCharSet(const std::string& name) {
  const int found = FindCharSet(name);
  if (found >= 0) {
    entries_[found].InUse = true;
    return found;
  }
  entries_.push_back({name, true, std::make_unique<TVeliskSheet>(kWidth, kHeight)});
  // The new entry's index is the cache size before the append.
  const int index = Count() - 1;
  entries_.back().Sheet->LoadFromFile(
      resources_.RequireResourceFile(name, "CharSet", TResourceKind::Images), true);
  return index;
}

void TLcfCharSetGraphic::MarkAllIdle() {
  for (TEntry& e : entries_) e.InUse = false;
}

void TLcfCharSetGraphic::PurgeIdle() {
  size_t i = 0;
  // An erase does not advance i, so the next entry slides into place. The i + 1 test keeps the
  // final entry. The loop stops as soon as the cache falls below kPurgeThreshold: with 22 entries
  // whose first five are idle, only three are removed.
  while (i + 1 < entries_.size() && entries_.size() >= kPurgeThreshold) {
    if (entries_[i].InUse) ++i;
    else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TLcfCharSetGraphic::ClearCache() {
  entries_.clear();
  Transparent = false;
  TransparencyLevel = 0;
  Greyed = false;
}

TRect TLcfCharSetGraphic::SourceRect(int charIndex, int direction, int frame) {
  // Walking cycles through the columns 0, 1, 2, 1.
  const int column = frame == 3 ? 1 : frame;
  // Each character owns a 72 x 128 block in a grid four blocks wide. For example, charIndex 5,
  // direction 2 and frame 3 give x = 72 + 24 = 96 and y = 128 + 64 = 192.
  return Bounds((charIndex % 4) * 72 + column * kFrameWidth,
                (charIndex / 4) * 128 + direction * kFrameHeight, kFrameWidth, kFrameHeight);
}

void TLcfCharSetGraphic::DrawCharacter(TVeliskBoard& board, int x, int y, int bushMode, int frame,
                                       int direction, int charIndex, int cacheIndex) {
  if (cacheIndex < 0 || cacheIndex >= Count()) return;
  // Indexes outside the picture would read a neighbour's frames or nothing at all.
  if (charIndex < 0 || charIndex > 7 || direction < 0 || direction > 3 || frame < 0 || frame > 3)
    return;
  TVeliskSheet& sheet = *entries_[cacheIndex].Sheet;
  const TRect src = SourceRect(charIndex, direction, frame);
  // These settings live on the sheet, which every caller shares, so they are set again on each
  // draw.
  sheet.Transparent = Transparent;
  sheet.ItemColor.SetTone(100, 100, 100, Greyed ? 0 : 100, true);
  // Subtracting 12 centres the 24-pixel frame on x, and each top at y - 32 puts the frame's bottom
  // edge on y.
  const int left = x - 12;
  // Level 3 gives 165 with a half of 82; level 9 and above clamp to 0.
  const int opaque = Clamp(255 - 30 * TransparencyLevel, 0, 255);
  const int half = opaque / 2;
  // Draws `rows` rows of the frame, starting at frameRow `firstRow`, at `top` with the given
  // opacity.
  auto draw = [&](int top, int firstRow, int rows, int opacity) {
    sheet.Opacity = opacity;
    board.DrawSheet(left, top, Bounds(src.Left, src.Top + firstRow, kFrameWidth, rows), sheet);
  };
  switch (bushMode) {
    case kBushNone: draw(y - 32, 0, 32, opaque); break;
    case kBushShallow:
      draw(y - 32, 0, 21, opaque);
      draw(y - 11, 21, 11, half);
      break;
    case kBushDeep:
      draw(y - 32, 0, 16, opaque);
      draw(y - 16, 16, 16, half);
      break;
    case kBushWhole: draw(y - 32, 0, 32, half); break;
    default: break;
  }
}

}  // namespace kestel
