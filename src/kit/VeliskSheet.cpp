#include "kit/VeliskSheet.h"

#include <algorithm>

namespace kestel {

void TVeliskBoard::SetSize(int width, int height) {
  if (width == width_ && height == height_) {
    Clear();
    return;
  }
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void TVeliskBoard::Clear() { std::fill(pixels_.begin(), pixels_.end(), uint16_t{0}); }

}  // namespace kestel
