// TLcfAnimationGraphic: one database battle animation made drawable. It loads the animation's
// picture from the "Battle" folder, works out per frame how strongly the target and the screen
// flash, draws the visible cells of a frame around an origin and plays a frame's sounds. The
// screen effects (map animations) and the battle's monster party own one each and decide when
// and where; an animation frame lasts two game frames there.
#pragma once

#include <string>
#include <vector>

#include "data/LD_Animation.h"
#include "kit/VeliskSheet.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfgSystem;

// A flash colour (0-31 each) and its level (0-31); level 0 is no flash.
struct TAnimationFlash {
  int Red = 0, Green = 0, Blue = 0, Level = 0;
  bool operator==(const TAnimationFlash&) const = default;
};

// Whether PrepareAnimation fills the flash tables (battles turned down to no flashes leave them
// empty).
enum class TAnimFlashes { Build, Skip };
// Whether a drawn cell carries the frame's screen flash.
enum class TCellFlash { Reset, Screen };

class TLcfAnimationGraphic {
public:
  static constexpr int kCellSize = 96;
  static constexpr int kCellsPerRow = 5;
  // Flash table entries beyond the last frame: a flash fades over five frames after its timing.
  static constexpr int kSpareFrames = 10;
  static constexpr int kMaxEffectiveLength = 20;

  explicit TLcfAnimationGraphic(const TResourceFinder& resources);
  TLcfAnimationGraphic(const TLcfAnimationGraphic&) = delete;
  TLcfAnimationGraphic& operator=(const TLcfAnimationGraphic&) = delete;

  // Takes `record` (which must outlive its use here), loads its picture unless it is the one
  // already loaded (load errors are raised), and rebuilds both flash tables.
  void PrepareAnimation(const TLcfAnimationItem& record, TAnimFlashes flashes = TAnimFlashes::Build);
  // Forgets the picture's name and clears the sheet.
  void ClearAnimation();

  // Every visible cell of frame `frame` (0-based) in cell order, centred around (x, y) plus the
  // cell's offset, with the frame's screen flash. A frame the record lacks draws nothing.
  void DrawAnimationFrame(TVeliskBoard& board, int x, int y, int frame);
  // One cell: its pattern zoomed by its magnification about (x + cell x, y + cell y), with its
  // tone and saturation, at opacity (100 - transparency) x 255 div 100.
  void DrawAnimationCell(TVeliskBoard& board, int x, int y, TCellFlash flash,
                         const TLcfAnimationCellItem& cell, int frame);
  // The sheet's overlay flash := frame `frame`'s screen flash; reset outside the table.
  void ApplyFrameFlash(TVeliskSheet& sheet, int frame) const;

  // Table entries for frame `frame`; no flash outside the table.
  TAnimationFlash TargetFlash(int frame) const;
  TAnimationFlash ScreenFlash(int frame) const;

  // Plays the sounds of the timings at frame `frame` + 1 (their numbers count from 1).
  void PlayFrameSounds(int frame, TLcfgSystem& system) const;
  // 0 without timings, else the last timing's frame number, at most 20.
  int EffectiveLength() const;

  // Frames of the prepared record (0 before any).
  int FrameCount() const;
  int TableSize() const { return static_cast<int>(targetFlashes_.size()); }
  const TLcfAnimationItem* Record() const { return record_; }
  const std::string& FileName() const { return fileName_; }
  TVeliskSheet& Sheet() { return sheet_; }
  // The picture rectangle of pattern `pattern`: five 96 x 96 cells per row.
  static TRect PatternRect(int pattern);

private:
  static TAnimationFlash Entry(const std::vector<TAnimationFlash>& table, int frame);

  const TResourceFinder& resources_;
  const TLcfAnimationItem* record_ = nullptr;
  std::string fileName_;
  TVeliskSheet sheet_;
  std::vector<TAnimationFlash> targetFlashes_, screenFlashes_;
};

}  // namespace kestel
