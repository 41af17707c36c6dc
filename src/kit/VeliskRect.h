// TRect: a rectangle of pixels, left and top inclusive, right and bottom exclusive.
#pragma once

namespace kestel {

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// A rectangle given by its position and size.
inline TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace kestel
