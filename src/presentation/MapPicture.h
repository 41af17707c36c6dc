// Map pictures for authors: a whole map unit drawn at 16 pixels per cell, in the field's layer
// order, with every event shown by its first page's graphic. Used by `kestel-data render` and
// by the tile benchmark; the field scene has its own drawing with scrolling and panorama.
#pragma once

#include <string>
#include <vector>

#include "kit/VeliskSheet.h"
#include "presentation/GR_CharSet.h"
#include "presentation/GR_ChipSet.h"

namespace kestel {

class TLcfChipSetItem;
class TLcfMap;

// Maps with more cells than this are refused rather than drawn into a huge board.
inline constexpr int kMaxPictureCells = 500 * 500;

class TMapPicture {
public:
  explicit TMapPicture(const TResourceFinder& resources);

  // Hands the chipset record to the tile renderer (its picture's errors are raised) and caches
  // the charset of every event's first page; a charset that cannot be loaded is noted in
  // Warnings and its events are left out.
  void Prepare(const TLcfMap& map, const TLcfChipSetItem& chipSet);

  // Draws tiles of the cells (left, top) to (right, bottom) exclusive of `map` with the cell
  // (left, top) at board position (x, y): the tiles below the characters when `above` is false,
  // else the tiles marked to be drawn over them (passage bit 0x10).
  void DrawTiles(TVeliskBoard& board, const TLcfMap& map, const TRect& cells, int x, int y,
                 bool above, int frameCounter);
  // Draws the events of one layer (0 below, 1 with, 2 above the characters) at 16 pixels per
  // cell from board position (x, y), sorted by row, then column.
  void DrawEvents(TVeliskBoard& board, const TLcfMap& map, int layer, int x, int y, int frameCounter);
  // Resizes the board to the whole map and draws it: lower pass, events below and with the
  // characters, upper pass, events above. Raises Error for a map above kMaxPictureCells.
  void Draw(TVeliskBoard& board, const TLcfMap& map, int frameCounter);

  TLcfChipSetGraphic& ChipSet() { return chips_; }
  TLcfCharSetGraphic& CharSet() { return chars_; }
  std::vector<std::string> Warnings;

private:
  bool IsAbove(int tileId, bool upperLayer) const;

  TLcfChipSetGraphic chips_;
  TLcfCharSetGraphic chars_;
  const TLcfChipSetItem* record_ = nullptr;
};

// Loads the game's database and the map file (`mapPath`, or a name in `gameFolder` when no such
// path exists) and draws the map. Raises FileError or Error naming what failed.
void RenderMapPicture(TVeliskBoard& board, const std::string& gameFolder,
                      const std::string& packageFolder, const std::string& mapPath,
                      int frameCounter, std::vector<std::string>* warnings = nullptr);

}  // namespace kestel
