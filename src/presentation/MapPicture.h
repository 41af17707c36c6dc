// The map painter: tiles in the field's two passes and single characters, at 16 pixels per
// cell. `kestel-data render` draws a whole map unit with it, every event shown by its first
// page's graphic; the world draws the view of the current map through the same painter, with
// its substituted tiles and its characters as they stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/VeliskSheet.h"
#include "presentation/GR_CharSet.h"
#include "presentation/GR_ChipSet.h"

namespace kestel {

class TLcfChipSetItem;
class TLcfMap;

// Maps with more cells than this are refused rather than drawn into a huge board.
inline constexpr int kMaxPictureCells = 500 * 500;

// Where the tiles of a cell come from: a map unit's layers as stored, or the current map with
// its substitutions. -1 (or any ID without a chip) outside the map draws nothing.
class TMapTiles {
public:
  virtual ~TMapTiles() = default;
  virtual int LowerTileAt(int x, int y) const = 0;
  virtual int UpperTileAt(int x, int y) const = 0;
};

// How one character looks in this frame.
struct TSpriteLook {
  std::string_view CharSetName;  // empty: the character shows upper tile Index
  int Index = 0;
  int Pattern = 1;
  int Facing = 2;
  int TransparencyLevel = 0;  // 0-7
  int BushMode = 0;
  int FlashRed = 0, FlashGreen = 0, FlashBlue = 0, FlashStrength = 0;
};

class TMapPicture {
public:
  explicit TMapPicture(const TResourceFinder& resources);

  // Hands the chipset record to the tile renderer (its picture's errors are raised) and caches
  // the charset of every event's first page; a charset that cannot be loaded is noted in
  // Warnings and its events are left out.
  void Prepare(const TLcfMap& map, const TLcfChipSetItem& chipSet);
  // For play: the chipset as above; the charsets of every page of every event are cached and
  // what no page uses any more is purged. A charset that cannot be loaded is raised, after the
  // purge.
  void PrepareForPlay(const TLcfMap& map, const TLcfChipSetItem& chipSet);
  // Another chipset record (its picture loaded when the name changed; errors raised).
  void SetChipSet(const TLcfChipSetItem* chipSet);

  // Draws tiles of the cells (left, top) to (right, bottom) exclusive of `map` with the cell
  // (left, top) at board position (x, y): the tiles below the characters when `above` is false,
  // else the tiles marked to be drawn over them (passage bit 0x10).
  void DrawTiles(TVeliskBoard& board, const TMapTiles& tiles, const TRect& cells, int x, int y,
                 bool above, int frameCounter);
  void DrawTiles(TVeliskBoard& board, const TLcfMap& map, const TRect& cells, int x, int y,
                 bool above, int frameCounter);
  // Draws one character so that (x, y) is the middle of its sprite's bottom edge (a tile
  // character: of its tile's). A charset not cached yet is loaded first (errors raised).
  void DrawSprite(TVeliskBoard& board, int x, int y, const TSpriteLook& look, int frameCounter);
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
