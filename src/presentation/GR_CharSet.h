// TLcfCharSetGraphic: the cache of character sprite sheets (charsets) the current map needs,
// and the drawing of single sprite frames. The map owns one; loading a map marks every sheet
// idle, acquires the charsets of all event pages and purges what stayed idle. Menus, the shop
// and the save screen draw party members through the same instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfCharSetGraphic {
public:
  static constexpr int kWidth = 288, kHeight = 256;
  static constexpr int kFrameWidth = 24, kFrameHeight = 32;
  // A purge removes idle sheets only while the cache holds at least this many.
  static constexpr int kPurgeThreshold = 20;

  // Bush modes of DrawCharacter: how much of the frame's lower part is drawn at half opacity.
  enum TBushMode { kBushNone = 0, kBushShallow = 1, kBushDeep = 2, kBushWhole = 3 };

  explicit TLcfCharSetGraphic(const TResourceFinder& resources) : resources_(resources) {}
  TLcfCharSetGraphic(const TLcfCharSetGraphic&) = delete;
  TLcfCharSetGraphic& operator=(const TLcfCharSetGraphic&) = delete;

  // The cache index of the charset, marked in use; a new name is appended and its picture
  // loaded from the "CharSet" folder. A load error is raised after the entry was appended, so
  // the same name later returns the cleared sheet without trying again.
  int AcquireCharSet(const std::string& name);
  // Names match without regard to letter case; -1 when not cached.
  int FindCharSet(const std::string& name) const;
  TVeliskSheet& CharSheet(int index) { return *entries_.at(index).Sheet; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Name(int index) const { return entries_.at(index).Name; }
  bool InUse(int index) const { return entries_.at(index).InUse; }

  void MarkAllIdle();
  // Removes idle entries in cache order while 20 or more are cached; the last entry stays.
  void PurgeIdle();
  // Frees every sheet and resets Transparent, TransparencyLevel and Greyed.
  void ClearCache();

  // Draws frame `frame` (0-3, 3 repeating column 1) of character `charIndex` (0-7) facing
  // `direction` (0 up, 1 right, 2 down, 3 left) so that (x, y) is the middle of its bottom
  // edge. An unknown cache index or bush mode draws nothing.
  void DrawCharacter(TVeliskBoard& board, int x, int y, int bushMode, int frame, int direction,
                     int charIndex, int cacheIndex);
  static TRect SourceRect(int charIndex, int direction, int frame);

  bool Transparent = false;
  int TransparencyLevel = 0;  // 0-7
  bool Greyed = false;

private:
  struct TEntry {
    std::string Name;
    bool InUse = true;
    std::unique_ptr<TVeliskSheet> Sheet;
  };

  const TResourceFinder& resources_;
  std::vector<TEntry> entries_;
};

}  // namespace kestel
