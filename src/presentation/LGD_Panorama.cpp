#include "presentation/LGD_Panorama.h"

#include <algorithm>

#include "kit/VeliskImage.h"

namespace kestel {

namespace {

int64_t FloorMod(int64_t value, int64_t range) {
  const int64_t m = value % range;
  return m < 0 ? m + range : m;
}

// The offset of a non-looping axis: the picture's first edge at the map's first edge and, for a
// picture longer than the screen, its far edge at the screen's far edge when the view reaches
// the map's far edge.
int64_t PlacedOffset(int mapCells, int screenCells, int pictureSize, int view) {
  const int64_t span = (int64_t{mapCells} - screenCells) * 16;
  if (span == 0) return 0;
  const int64_t reach = std::min<int64_t>(span, std::max(0, pictureSize - screenCells * 16));
  return reach * view * 2 / span;
}

// Auto-scroll speeds 1-8 move 1, 4, 9 ... 64 thirty-seconds of a pixel a frame; a negative
// speed makes the picture drift left (or up).
int64_t AutoStep(int speed) {
  const int64_t square = int64_t{speed} * speed;
  return speed < 0 ? square : -square;
}

}  // namespace

const TRecordSchema TLcfgPanorama::kSchema{"TLcfgPanorama", {}};

TPanoramaView TLcfgPanorama::View() const { return map_ ? map_->PanoramaView() : TPanoramaView{}; }

void TLcfgPanorama::Clear() {
  sheet_.SetSize(0, 0);
  width_ = height_ = 0;
  offsetX_ = offsetY_ = 0;
}

void TLcfgPanorama::LoadPanorama() {
  const TPanoramaView view = View();
  if (!view.Used) {
    sheet_.SetSize(0, 0);
    width_ = height_ = 0;
  } else if (view.Name.empty()) {
    sheet_.SetSize(2 * kBlock, 2 * kBlock);
    sheet_.Clear();
    sheet_.RebuildColors();
    width_ = height_ = kBlock;
  } else {
    const TVeliskBitmap picture =
        LoadImageFile(resources_.RequireResourceFile(view.Name, "Panorama", TResourceKind::Images));
    sheet_.AutoSize = false;
    sheet_.SetSize(picture.Width + kBlock, picture.Height + kBlock);
    sheet_.Clear();
    sheet_.LoadFromBitmap(picture);
    width_ = picture.Width;
    height_ = picture.Height;
    // The picture's first columns again past its right edge and its first rows (corner too)
    // below it, so a block read anywhere inside the picture is one piece even where it wraps.
    for (int y = 0; y < height_; ++y) {
      uint8_t* row = sheet_.Scanline(y);
      for (int k = 0; k < kBlock; ++k) row[width_ + k] = row[k % width_];
    }
    for (int k = 0; k < kBlock; ++k)
      std::copy_n(sheet_.Scanline(k % height_), sheet_.Width(), sheet_.Scanline(height_ + k));
  }
  sheet_.Transparent = false;
  SetOffsetX(offsetX_);
  SetOffsetY(offsetY_);
  PlacePanorama();
}

void TLcfgPanorama::SetOffsetX(int64_t value) {
  offsetX_ = width_ > 0 ? static_cast<int>(FloorMod(value, int64_t{kOffsetUnits} * width_)) : 0;
}

void TLcfgPanorama::SetOffsetY(int64_t value) {
  offsetY_ = height_ > 0 ? static_cast<int>(FloorMod(value, int64_t{kOffsetUnits} * height_)) : 0;
}

void TLcfgPanorama::ScrollPanorama(int dx, int dy) {
  const TPanoramaView view = View();
  bool place = false;
  if (dx != 0) {
    if (view.LoopX) SetOffsetX(int64_t{offsetX_} + dx);
    else place = true;
  }
  if (dy != 0) {
    if (view.LoopY) SetOffsetY(int64_t{offsetY_} + dy);
    else place = true;
  }
  if (place) PlacePanorama();
}

void TLcfgPanorama::UpdatePanorama() {
  const TPanoramaView view = View();
  if (view.LoopX && view.AutoX) SetOffsetX(offsetX_ + AutoStep(view.SpeedX));
  if (view.LoopY && view.AutoY) SetOffsetY(offsetY_ + AutoStep(view.SpeedY));
}

void TLcfgPanorama::PlacePanorama() {
  const TPanoramaView view = View();
  if (!view.LoopX && !view.MapLoopsX)
    SetOffsetX(PlacedOffset(view.MapWidth, 20, width_, view.ViewX));
  if (!view.LoopY && !view.MapLoopsY)
    SetOffsetY(PlacedOffset(view.MapHeight, 15, height_, view.ViewY));
}

void TLcfgPanorama::DrawPanoramaBlock(TVeliskBoard& board, int x, int y, int verticalShake,
                                      int horizontalShake) {
  if (width_ <= 0 || height_ <= 0) return;
  const int64_t sx = FloorMod(int64_t{offsetX_} / kOffsetUnits + x - horizontalShake, width_);
  const int64_t sy = FloorMod(int64_t{offsetY_} / kOffsetUnits + y - verticalShake, height_);
  board.DrawSheet(x, y, Bounds(static_cast<int>(sx), static_cast<int>(sy), kBlock, kBlock), sheet_);
}

}  // namespace kestel
