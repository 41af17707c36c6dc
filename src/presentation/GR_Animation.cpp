/*
 * Turns one database battle animation into drawing and sound. PrepareAnimation keeps the record,
 * loads its picture once per name and fills per-frame target and screen flash tables, which the
 * drawing methods and flash getters read by frame index. Nothing draws before PrepareAnimation has
 * run. One sheet serves every cell, so each cell draw sets its overlay, tone and opacity anew.
 */
#include "presentation/GR_Animation.h"

#include <algorithm>

#include "game/LGD_System.h"

namespace kestel {

namespace {

// A timing whose sound has this name plays nothing.
constexpr const char* kOff = "(OFF)";
// A flash is written on its timing's frame, the one before and the four after.
constexpr int kFlashFirst = -1, kFlashLast = 4;

}  // namespace

TLcfAnimationGraphic::TLcfAnimationGraphic(const TResourceFinder& resources)
    : resources_(resources) {
  sheet_.AutoSize = true;
  sheet_.Transparent = true;
}

void TLcfAnimationGraphic::PrepareAnimation(const TLcfAnimationItem& record, TAnimFlashes flashes) {
  record_ = &record;
  // fileName_ changes only after a load that returns, so a raised load error keeps the old name
  // and the next call loads again.
  if (record.GraphicName != fileName_) {
    sheet_.LoadFromFile(resources_.FindResourceFile(record.GraphicName, "Battle", TResourceKind::Images),
                        true);
    fileName_ = record.GraphicName;
  }
  // Ten spare entries let flashes near the last frame fade out. Both tables get the same size,
  // which TableSize reports.
  const size_t n = static_cast<size_t>(record.Frames.Count() + kSpareFrames);
  targetFlashes_.assign(n, TAnimationFlash{});
  screenFlashes_.assign(n, TAnimationFlash{});
  if (flashes == TAnimFlashes::Skip) return;
  for (int i = 0; i < record.Timings.Count(); ++i) {
    const TLcfAnimationTimingItem& t = *record.Timings.Items(i);
    // Timings with any other flash scope add nothing.
    std::vector<TAnimationFlash>* table = t.FlashScope == TFlashScope::Target   ? &targetFlashes_
                                          : t.FlashScope == TFlashScope::Screen ? &screenFlashes_
                                                                                : nullptr;
    if (!table) continue;
    // The flash starts at 7/6 of its strength (at most 31) and falls to 2/6 five frames later.
    for (int64_t j = int64_t{t.Frame} + kFlashFirst; j <= int64_t{t.Frame} + kFlashLast; ++j) {
      if (j < 0 || j >= static_cast<int64_t>(n)) continue;
      // For example, strength 30 at frame 5 gives 35, clamped to 31, at frame 4; 30 at frame 5;
      // and 10 at frame 9. A later timing overwrites an earlier one on frames they share.
      const int64_t level = int64_t{t.FlashStrength} * (t.Frame - j + 6) / 6;
      (*table)[j] = {t.FlashRed, t.FlashGreen, t.FlashBlue,
                     static_cast<int>(std::clamp<int64_t>(level, INT32_MIN, 31))};
    }
  }
}

void TLcfAnimationGraphic::ClearAnimation() {
  // Emptying the name makes the next PrepareAnimation reload even the same picture.
  fileName_.clear();
  sheet_.Clear();
}

int TLcfAnimationGraphic::FrameCount() const { return record_ ? record_->Frames.Count() : 0; }

TRect TLcfAnimationGraphic::PatternRect(int pattern) {
  // Pattern 7 lies at (192, 96): column 7 mod 5, row 7 div 5.
  return Bounds(pattern % kCellsPerRow * kCellSize, pattern / kCellsPerRow * kCellSize, kCellSize,
                kCellSize);
}

void TLcfAnimationGraphic::DrawAnimationFrame(TVeliskBoard& board, int x, int y, int frame) {
  if (!record_) return;
  const TLcfAnimationPatternItem* pattern = record_->Frames.Items(frame);
  if (!pattern) return;
  for (int i = 0; i < pattern->Cells.Count(); ++i) {
    const TLcfAnimationCellItem& cell = *pattern->Cells.Items(i);
    if (cell.Visible) DrawAnimationCell(board, x, y, TCellFlash::Screen, cell, frame);
  }
}

void TLcfAnimationGraphic::DrawAnimationCell(TVeliskBoard& board, int x, int y, TCellFlash flash,
                                             const TLcfAnimationCellItem& cell, int frame) {
  if (flash == TCellFlash::Screen)
    ApplyFrameFlash(sheet_, frame);
  else
    sheet_.OverlayColor.ResetColors(true);
  sheet_.ItemColor.SetTone(cell.Red, cell.Green, cell.Blue, cell.Saturation, true);
  // Transparency 30 gives 70 x 255 / 100 = 178.
  sheet_.Opacity = static_cast<int>((100 - int64_t{cell.Transparency}) * 255 / 100);
  // Zoom is a percentage, so 100 draws the cell at its natural size.
  board.ZoomSheet(double(x) + cell.X, double(y) + cell.Y, cell.Zoom / 100.0, kCellSize / 2,
                  kCellSize / 2, PatternRect(cell.CellIndex), sheet_);
}

void TLcfAnimationGraphic::ApplyFrameFlash(TVeliskSheet& sheet, int frame) const {
  // Before any PrepareAnimation the table is empty, so every frame resets the overlay.
  if (frame < 0 || frame >= TableSize()) {
    sheet.OverlayColor.ResetColors(true);
    return;
  }
  const TAnimationFlash& f = screenFlashes_[frame];
  sheet.OverlayColor.SetFlash(f.Red, f.Green, f.Blue, f.Level, true);
}

TAnimationFlash TLcfAnimationGraphic::Entry(const std::vector<TAnimationFlash>& table, int frame) {
  if (frame < 0 || frame >= static_cast<int>(table.size())) return {};
  return table[frame];
}

TAnimationFlash TLcfAnimationGraphic::TargetFlash(int frame) const {
  return Entry(targetFlashes_, frame);
}

TAnimationFlash TLcfAnimationGraphic::ScreenFlash(int frame) const {
  return Entry(screenFlashes_, frame);
}

void TLcfAnimationGraphic::PlayFrameSounds(int frame, TLcfgSystem& system) const {
  if (!record_) return;
  for (int i = 0; i < record_->Timings.Count(); ++i) {
    const TLcfAnimationTimingItem& t = *record_->Timings.Items(i);
    // Frame 0 plays the timings numbered 1; the int64 sum keeps frame + 1 from overflowing.
    if (int64_t{t.Frame} == int64_t{frame} + 1 && t.Sound.Name != kOff) system.PlaySound(t.Sound);
  }
}

int TLcfAnimationGraphic::EffectiveLength() const {
  if (!record_ || record_->Timings.Count() == 0) return 0;
  // Takes the frame of the last timing in list order, so timings ending at frame 25 give 20.
  return std::min(kMaxEffectiveLength, record_->Timings.Items(record_->Timings.Count() - 1)->Frame);
}

}  // namespace kestel
