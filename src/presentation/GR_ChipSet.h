// TLcfChipSetGraphic: draws map tiles from a 480 x 256 chipset picture. The map owns one and
// hands it the chipset record when a map is set up or a script changes the chipset; the field
// draws both layers through DrawTile, and events whose graphic is a tile draw an upper tile.
// Sources and blank/solid flags of every chip are worked out once per picture load, so a plain
// tile is one blit and a water or autotile cell one or four.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfChipSetItem;

// Where a tile ID points, and its index in the chipset record's terrain and passage arrays.
enum class TTileKind : uint8_t { None, Water, Animated, Autotile, Lower, Upper };

class TLcfChipSetGraphic {
public:
  static constexpr int kWidth = 480, kHeight = 256;
  static constexpr int kLowerChips = 162, kUpperTiles = 144;
  static constexpr int kPlainTiles = 144;

  explicit TLcfChipSetGraphic(const TResourceFinder& resources);
  TLcfChipSetGraphic(const TLcfChipSetGraphic&) = delete;
  TLcfChipSetGraphic& operator=(const TLcfChipSetGraphic&) = delete;

  // Remembers the record's animation settings and loads its picture (none: no picture).
  void SetChipSet(const TLcfChipSetItem* record);
  // Reloads only when the name changes. Raises the image reader's FileError when the picture
  // is missing or unreadable; the sheet is then left cleared and the name forgotten, so asking
  // for the same picture again retries.
  void LoadChipSet(const std::string& name);

  // Draws the tile with its top-left at (x, y), scaled to size x size; `frameCounter` is the
  // game-wide frame count that drives water and animated tiles.
  void DrawTile(TVeliskBoard& board, int x, int y, int tileId, int frameCounter, int size = 16);
  // True when the lower-layer tile covers its cell completely (no panorama behind it).
  bool IsSolidTile(int tileId) const;
  void SetTransparent(bool transparent) { sheet_.Transparent = transparent; }
  // Opacity 255 - 30 x level, for events drawn as a tile.
  void SetOpacityLevel(int level);

  static TTileKind KindOf(int tileId);
  // Index into the record's lower arrays (0-161), or -1 for an ID that is no lower tile.
  static int LowerChipIndex(int tileId);
  // Index into the record's upper array (0-143, clamped), or -1 for an ID below 10000 or from
  // 20000 on.
  static int UpperChipIndex(int tileId);

  TVeliskSheet& Sheet() { return sheet_; }
  const std::string& FileName() const { return fileName_; }
  int WaterAnimation() const { return waterAnimation_; }
  int AnimationSpeed() const { return animationSpeed_; }
  void SetAnimation(int waterAnimation, int animationSpeed) {
    waterAnimation_ = waterAnimation, animationSpeed_ = animationSpeed;
  }

  // Facts of the loaded picture, exposed for tests and tools. Sources are in 8-pixel sub-tile
  // units packed as y x 256 + x.
  uint16_t LowerSource(int chip) const { return lower_[chip].Source; }
  bool LowerBlank(int chip) const { return lower_[chip].Blank; }
  bool LowerSolid(int chip) const { return lower_[chip].Solid; }
  uint16_t UpperSource(int tile) const { return upper_[tile].Source; }
  bool UpperBlank(int tile) const { return upper_[tile].Blank; }

private:
  struct TChip {
    uint16_t Source = 0;
    bool Blank = false;
    bool Solid = false;
  };

  void Analyse();
  void DrawSource(TVeliskBoard& board, int x, int y, uint16_t source, int size);
  // Four sub-tiles top-left, top-right, bottom-left, bottom-right; one blit when they form
  // one tile.
  void DrawQuarters(TVeliskBoard& board, int x, int y, const std::array<uint16_t, 4>& quarters,
                    int size);

  const TResourceFinder& resources_;
  TVeliskSheet sheet_{kWidth, kHeight};
  std::string fileName_;
  int waterAnimation_ = 0;
  int animationSpeed_ = 0;
  std::array<TChip, kLowerChips> lower_{};
  std::array<TChip, kUpperTiles> upper_{};
};

// The sub-tiles of an autotile pattern relative to its block, and of a water pattern of a kind
// (0-2) before the animation offset; patterns outside 0-49 are taken as 0. Exposed for tests.
std::array<uint16_t, 4> AutotileQuarters(int pattern);
std::array<uint16_t, 4> WaterQuarters(int kind, int pattern);

}  // namespace kestel
