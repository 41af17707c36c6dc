// Sheets (8-bit indexed pictures with a colour pipeline) and boards (16-bit 5-6-5 drawing
// surfaces). The display driver's board is the screen; scenes keep further boards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestel {

// A 16-bit 5-6-5 drawing surface, rows top to bottom.
class TVeliskBoard {
public:
  TVeliskBoard() = default;
  TVeliskBoard(int width, int height) { SetSize(width, height); }

  // Resizes (or only clears, when the size is unchanged) and fills with black.
  void SetSize(int width, int height);
  void Clear();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Distance in pixels from one row to the next.
  int Stride() const { return width_; }
  uint16_t* Scanline(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* Scanline(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t* Pixels() { return pixels_.data(); }
  const uint16_t* Pixels() const { return pixels_.data(); }

  // Percentage, 100 at creation; applied by FillColor and kept in step with sheets drawn here.
  int Brightness = 100;

private:
  int width_ = 0, height_ = 0;
  std::vector<uint16_t> pixels_;
};

}  // namespace kestel
