// TLcfgPanorama: the background picture a map shows behind its transparent lower tiles, and its
// scroll position. Per axis it either loops (repeats without end, moves at half the view's
// speed and may scroll by itself) or does not (placed in proportion to the view, so that its
// edges meet the map's edges).
//
// The save container owns it (save section 112, a record without fields: it rebuilds itself
// from the current map after a load). The map runtime hands it a TPanoramaMap, reloads it when a
// map is entered or its panorama changes, and draws it block by block (DrawPanoramaBlock); the
// view's followers call ScrollPanorama; the field scene calls UpdatePanorama once per frame and
// puts the screen's tone and flash into Sheet() before the map draws.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"

namespace kestel {

// The current map as the panorama sees it: its panorama settings (the event command's override
// or the map unit's own), its looping, size and view.
struct TPanoramaView {
  bool Used = false;
  std::string Name;  // empty while used: a blank 16 x 16 picture
  bool LoopX = false, LoopY = false;
  bool AutoX = false, AutoY = false;
  int SpeedX = 0, SpeedY = 0;
  bool MapLoopsX = false, MapLoopsY = false;
  int MapWidth = 20, MapHeight = 15;  // cells
  int ViewX = 0, ViewY = 0;           // 1/16 pixel
};

class TPanoramaMap {
public:
  virtual ~TPanoramaMap() = default;
  virtual TPanoramaView PanoramaView() const = 0;
};

class TLcfgPanorama : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA

  // Offsets count 1/32 pixel: a looping panorama moves half as far as the view (1/16 pixel).
  static constexpr int kOffsetUnits = 32;
  static constexpr int kBlock = 16;

  explicit TLcfgPanorama(const TResourceFinder& resources) : resources_(resources) {}

  // Where the settings come from; none reads as a map without a panorama.
  void SetMap(const TPanoramaMap* map) { map_ = map; }

  // New game: no picture, offsets 0.
  void Clear() override;
  // The picture of the current settings, read again (errors raised), then PlacePanorama.
  void LoadPanorama();
  // Offsets in 1/32 pixel, kept within the picture.
  void SetOffsetX(int64_t value);
  void SetOffsetY(int64_t value);
  // The view moved by (dx, dy) in 1/16 pixel, right and down positive.
  void ScrollPanorama(int dx, int dy);
  // Once per frame: the automatic scrolling of a looping panorama.
  void UpdatePanorama();
  // The offsets of the axes that loop on neither the panorama nor the map, from the view.
  void PlacePanorama();
  // The 16 x 16 piece behind the screen position (x, y), shaken as the tiles are.
  void DrawPanoramaBlock(TVeliskBoard& board, int x, int y, int verticalShake, int horizontalShake);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  // The picture with its first 16 columns and rows repeated past its right and bottom edges.
  TVeliskSheet& Sheet() { return sheet_; }

protected:
  // Offsets are not saved: a looping panorama starts over, one that does not is placed by the
  // view the map section brought back.
  void AfterLoad() override {
    offsetX_ = offsetY_ = 0;
    LoadPanorama();
  }

private:
  TPanoramaView View() const;

  const TResourceFinder& resources_;
  const TPanoramaMap* map_ = nullptr;
  TVeliskSheet sheet_;
  int width_ = 0, height_ = 0;
  int offsetX_ = 0, offsetY_ = 0;
};

}  // namespace kestel
