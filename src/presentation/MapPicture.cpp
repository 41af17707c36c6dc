// Map pictures: the whole map in the field's layer order, events by their first page.
#include "presentation/MapPicture.h"

#include <algorithm>
#include <exception>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"

namespace kestel {

namespace {

// Pixels per map cell on both axes, so the board is Width * 16 by Height * 16 and an event at X =
// 3 is anchored at x + 56.
constexpr int kCell = 16;
// Passage flag that moves a tile into the second tile pass in IsAbove, drawn after the events of
// layers 0 and 1.
constexpr uint8_t kAboveBit = 0x10;
// A page marked transparent draws its event at this transparency level.
constexpr int kTransparentLevel = 3;

// Callers treat a null result as an event with no usable page and skip the event.
const TLcfEventPageItem* FirstPage(const TLcfEventItem& event) { return event.Pages.Items(0); }

// A map unit's layers as stored.
class TUnitTiles : public TMapTiles {
public:
  // Holds only a reference to the map, so the map must outlive it; DrawTiles uses it as a
  // temporary.
  explicit TUnitTiles(const TLcfMap& map) : map_(map) {}
  int LowerTileAt(int x, int y) const override { return map_.Lower.TileAt(x, y); }
  int UpperTileAt(int x, int y) const override { return map_.Upper.TileAt(x, y); }

private:
  const TLcfMap& map_;
};

}  // namespace

TMapPicture::TMapPicture(const TResourceFinder& resources) : chips_(resources), chars_(resources) {}

// The record is kept for IsAbove; with a null record every tile counts as below the characters.
void TMapPicture::SetChipSet(const TLcfChipSetItem* chipSet) {
  record_ = chipSet;
  chips_.SetChipSet(chipSet);
}

// MarkAllIdle first and PurgeIdle after the acquisitions lets sheets that some page still names
// survive the purge.
void TMapPicture::PrepareForPlay(const TLcfMap& map, const TLcfChipSetItem& chipSet) {
  SetChipSet(&chipSet);
  chips_.SetTransparent(true);
  chars_.Transparent = true;
  chars_.MarkAllIdle();
  // The first failure stops both loops and is held here so that PurgeIdle still runs before it is
  // raised again.
  std::exception_ptr failure;
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventPage& pages = map.Events.Items(i)->Pages;
    for (int p = 0; p < pages.Count(); ++p) {
      const std::string& name = pages.Items(p)->CharSetName;
      if (name.empty()) continue;
      try {
        chars_.AcquireCharSet(name);
      } catch (...) {
        failure = std::current_exception();
        break;
      }
    }
    if (failure) break;
  }
  chars_.PurgeIdle();
  if (failure) std::rethrow_exception(failure);
}

// Only a failure of type Error becomes a warning; any other exception passes through before
// PurgeIdle.
void TMapPicture::Prepare(const TLcfMap& map, const TLcfChipSetItem& chipSet) {
  SetChipSet(&chipSet);
  chips_.SetTransparent(true);
  chars_.Transparent = true;
  chars_.MarkAllIdle();
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventPageItem* page = FirstPage(*map.Events.Items(i));
    if (!page || page->CharSetName.empty()) continue;
    // A failed sheet stays cached cleared, so each missing charset is reported once.
    try {
      chars_.AcquireCharSet(page->CharSetName);
    } catch (const Error& e) {
      Warnings.push_back("CharSet " + page->CharSetName + ": " + e.what());
    }
  }
  chars_.PurgeIdle();
}

// A tile ID with no chip gives a negative index and so counts as below the characters.
bool TMapPicture::IsAbove(int tileId, bool upperLayer) const {
  if (!record_) return false;
  if (upperLayer) {
    const int chip = TLcfChipSetGraphic::UpperChipIndex(tileId);
    return chip >= 0 && (record_->UpperPass(chip) & kAboveBit);
  }
  const int chip = TLcfChipSetGraphic::LowerChipIndex(tileId);
  return chip >= 0 && (record_->LowerPass(chip) & kAboveBit);
}

// For each cell the lower layer is drawn before the upper one, each only when its above flag
// matches the pass. A cell can therefore be split between the two passes. With cells.Left = 2,
// cells.Top = 1 and x = y = 0, cell (3, 1) lands at (16, 0).
void TMapPicture::DrawTiles(TVeliskBoard& board, const TMapTiles& tiles, const TRect& cells,
                            int x, int y, bool above, int frameCounter) {
  for (int row = cells.Top; row < cells.Bottom; ++row) {
    const int py = y + (row - cells.Top) * kCell;
    for (int col = cells.Left; col < cells.Right; ++col) {
      const int px = x + (col - cells.Left) * kCell;
      const int lower = tiles.LowerTileAt(col, row);
      if (IsAbove(lower, false) == above) chips_.DrawTile(board, px, py, lower, frameCounter);
      const int upper = tiles.UpperTileAt(col, row);
      if (IsAbove(upper, true) == above) chips_.DrawTile(board, px, py, upper, frameCounter);
    }
  }
}

void TMapPicture::DrawTiles(TVeliskBoard& board, const TLcfMap& map, const TRect& cells, int x,
                            int y, bool above, int frameCounter) {
  DrawTiles(board, TUnitTiles(map), cells, x, y, above, frameCounter);
}

// A tile character is drawn as upper tile 10000 + Index, shifted by (-8, -16) so that the 16 x 16
// tile's bottom middle sits at (x, y). The opacity is set back to 0 so that later tiles are
// unaffected.
void TMapPicture::DrawSprite(TVeliskBoard& board, int x, int y, const TSpriteLook& look,
                             int frameCounter) {
  if (look.CharSetName.empty()) {
    chips_.SetOpacityLevel(look.TransparencyLevel);
    chips_.DrawTile(board, x - 8, y - 16, 10000 + look.Index, frameCounter);
    chips_.SetOpacityLevel(0);
    return;
  }
  const std::string name(look.CharSetName);
  int sheet = chars_.FindCharSet(name);
  if (sheet < 0) sheet = chars_.AcquireCharSet(name);
  // Without strength the colour does not matter; keeping it 0 spares rebuilding the colours.
  const bool flash = look.FlashStrength != 0;
  chars_.CharSheet(sheet).OverlayColor.SetColors(100, 100, 100, 100, flash ? look.FlashRed : 0,
                                                 flash ? look.FlashGreen : 0,
                                                 flash ? look.FlashBlue : 0, look.FlashStrength, true);
  // The level is set for this character only and reset afterwards, because chars_ is shared by
  // every draw.
  chars_.TransparencyLevel = look.TransparencyLevel;
  chars_.DrawCharacter(board, x, y, look.BushMode, look.Pattern, look.Facing, look.Index, sheet);
  chars_.TransparencyLevel = 0;
}

// Events are chosen by their first page's layer, and an event with no page is never drawn.
void TMapPicture::DrawEvents(TVeliskBoard& board, const TLcfMap& map, int layer, int x, int y,
                             int frameCounter) {
  std::vector<const TLcfEventItem*> events;
  for (int i = 0; i < map.Events.Count(); ++i) {
    const TLcfEventItem* e = map.Events.Items(i);
    const TLcfEventPageItem* page = FirstPage(*e);
    if (page && page->Layer == layer) events.push_back(e);
  }
  // The stable sort keeps the map's order for events on the same cell, so the later one is drawn
  // on top.
  std::stable_sort(events.begin(), events.end(), [](const TLcfEventItem* a, const TLcfEventItem* b) {
    return a->Y != b->Y ? a->Y < b->Y : a->X < b->X;
  });
  for (const TLcfEventItem* e : events) {
    const TLcfEventPageItem& page = *FirstPage(*e);
    // The anchor is the middle of the cell's bottom edge, as for characters on the field.
    const int ax = x + e->X * kCell + kCell / 2;
    const int ay = y + e->Y * kCell + kCell;
    // A charset that could not be loaded was warned about in Prepare.
    if (!page.CharSetName.empty() && chars_.FindCharSet(page.CharSetName) < 0) continue;
    TSpriteLook look;
    look.CharSetName = page.CharSetName;
    look.Index = page.CharSetIndex;
    look.Pattern = page.Pattern;
    look.Facing = page.Direction;
    look.TransparencyLevel = page.Transparent ? kTransparentLevel : 0;
    DrawSprite(board, ax, ay, look, frameCounter);
  }
}

void TMapPicture::Draw(TVeliskBoard& board, const TLcfMap& map, int frameCounter) {
  // The product is taken in 64 bits, so huge sizes cannot overflow before the check: 500 x 500 is
  // drawn, while 501 x 500 is refused.
  const int64_t cells = int64_t{map.Width} * map.Height;
  if (map.Width <= 0 || map.Height <= 0 || cells > kMaxPictureCells)
    throw Error("a map of " + std::to_string(map.Width) + " x " + std::to_string(map.Height) +
                " cells is too large for a picture");
  board.SetSize(map.Width * kCell, map.Height * kCell);
  const TRect all = Bounds(0, 0, map.Width, map.Height);
  // The order of the passes gives the layering: lower tiles, events of layers 0 and 1, tiles
  // marked above, then events of layer 2.
  DrawTiles(board, map, all, 0, 0, false, frameCounter);
  DrawEvents(board, map, 0, 0, 0, frameCounter);
  DrawEvents(board, map, 1, 0, 0, frameCounter);
  DrawTiles(board, map, all, 0, 0, true, frameCounter);
  DrawEvents(board, map, 2, 0, 0, frameCounter);
}

void RenderMapPicture(TVeliskBoard& board, const std::string& gameFolder,
                      const std::string& packageFolder, const std::string& mapPath,
                      int frameCounter, std::vector<std::string>* warnings) {
  const std::string folder = IncludeDelimiter(gameFolder);
  TLcfGameDatabase db;
  db.LoadDatabase(folder);
  TLcfMap map;
  // The folder is tried only when `mapPath` does not exist as given but does exist under the game
  // folder.
  const bool inFolder = !FileExists(mapPath) && FileExists(folder + mapPath);
  const std::string path = inFolder ? folder + mapPath : mapPath;
  map.LoadFromFile(path);
  const TResourceFinder resources(folder, packageFolder);
  TMapPicture picture(resources);
  // A map naming a chipset ID absent from the database is raised as a file error on the map's
  // path.
  const TLcfChipSetItem* chipSet = db.ChipSets.Find(map.ChipSetID);
  if (!chipSet)
    throw FileError(path, db.ChipSets.InvalidMessage() + (" " + std::to_string(map.ChipSetID)));
  picture.Prepare(map, *chipSet);
  picture.Draw(board, map, frameCounter);
  // The warnings are copied out only when the caller passes a list.
  if (warnings) *warnings = picture.Warnings;
}

}  // namespace kestel
