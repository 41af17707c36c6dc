// Sheets (8-bit indexed pictures with a colour pipeline) and boards (16-bit 5-6-5 drawing
// surfaces). Every picture of the game is held as a sheet and drawn onto a board; the display
// driver's board is the screen, scenes keep further boards for transitions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/VeliskBitmap.h"
#include "kit/VeliskRect.h"

namespace kestel {

class TVeliskSheet;

// Tone (percentages, 100 neutral) and flash (0..31 colour, strength 0..32) of one role of a
// sheet. Each setter rebuilds the owner's colours only when a value changed and `update` is set.
class TVeliskColorControl {
public:
  explicit TVeliskColorControl(TVeliskSheet& owner) : owner_(owner) { ResetColors(false); }
  TVeliskColorControl(const TVeliskColorControl&) = delete;
  TVeliskColorControl& operator=(const TVeliskColorControl&) = delete;

  void SetTone(int red, int green, int blue, int saturation, bool update);
  void SetFlash(int red, int green, int blue, int strength, bool update);
  void SetColors(int red, int green, int blue, int saturation, int flashRed, int flashGreen,
                 int flashBlue, int strength, bool update);
  void ResetColors(bool update) { SetColors(100, 100, 100, 100, 0, 0, 0, 0, update); }

  int Red() const { return red_; }
  int Green() const { return green_; }
  int Blue() const { return blue_; }
  int Saturation() const { return saturation_; }
  int FlashRed() const { return flashRed_; }
  int FlashGreen() const { return flashGreen_; }
  int FlashBlue() const { return flashBlue_; }
  int Strength() const { return strength_; }

private:
  TVeliskSheet& owner_;
  int red_ = -1, green_ = -1, blue_ = -1, saturation_ = -1;
  int flashRed_ = -1, flashGreen_ = -1, flashBlue_ = -1, strength_ = -1;
};

// An 8-bit indexed picture with a 256-colour palette; Colors16 is the palette after tone,
// flash and brightness, as drawn.
class TVeliskSheet {
public:
  TVeliskSheet() = default;
  TVeliskSheet(int width, int height) { SetSize(width, height); }
  TVeliskSheet(const TVeliskSheet&) = delete;
  TVeliskSheet& operator=(const TVeliskSheet&) = delete;

  // Reallocates zero-filled pixels when the size differs.
  void SetSize(int width, int height);
  // Zeroes pixels, palette and Colors16; the size stays.
  void Clear();
  void SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue);
  void RebuildColors();
  // Rotates the hue of palette entries 1 to 255 by `degrees`, then rebuilds.
  void ShiftHue(int degrees);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }
  // Writable pixels; asking for them counts as a change (see Rendition).
  uint8_t* Scanline(int y) {
    pixelsTouched_ = true;
    return pixels_.data() + static_cast<size_t>(y) * width_;
  }
  const uint8_t* Scanline(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint8_t* Pixels() {
    pixelsTouched_ = true;
    return pixels_.data();
  }
  const uint8_t* Pixels() const { return pixels_.data(); }

  // The pixels looked up in Colors16 (row y at y x width), for opaque blits of a sheet that is
  // drawn again unchanged: nullptr when the pixels were written or Colors16 differs since the
  // previous call, else the rendition, made once and kept until the next change.
  const uint16_t* Rendition();

  // Takes an 8-bit bitmap (else EInvalidGraphic "An image format is illegal"): with AutoSize
  // the sheet takes its size first; then the overlap from the origin is copied, the palette
  // read and the colours rebuilt.
  void LoadFromBitmap(const TVeliskBitmap& bitmap, int originX = 0, int originY = 0);
  // Clears, then loads the picture file (any of BMP, PNG, XYZ). Errors are raised only when
  // `raiseErrors` is set; otherwise the sheet stays cleared.
  void LoadFromFile(const std::string& path, int originX, int originY, bool raiseErrors);
  void LoadFromFile(const std::string& path, bool raiseErrors) { LoadFromFile(path, 0, 0, raiseErrors); }
  // The same from picture bytes held by the program (its built-in pictures); `name` is used in
  // error messages.
  void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& name, bool raiseErrors);

  void Mirror();
  bool SameArea(const TRect& a, const TRect& b) const;
  bool IsBlank(const TRect& r) const;
  bool IsSolid(const TRect& r) const;
  void FillIndex(const TRect& r, uint8_t index);
  // Copies indices from `source` (clipped); a transparent source leaves the target unchanged
  // where its index is 0.
  void CopySheet(int x, int y, const TRect& sourceRect, const TVeliskSheet& source);

  std::array<TPaletteEntry, 256> Palette{};
  std::array<uint16_t, 256> Colors16{};
  bool Transparent = false;
  int Opacity = 255;
  bool AutoSize = false;
  int Brightness = 100;
  TVeliskColorControl ItemColor{*this};
  TVeliskColorControl OverlayColor{*this};

private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  bool pixelsTouched_ = true;
  std::array<uint16_t, 256> renditionColors_{};
  std::vector<uint16_t> rendition_;  // empty until made
};

// Writes colors[index] for each of `count` indices.
void LookUpColors(uint16_t* out, const uint8_t* indices, size_t count, const uint16_t* colors);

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
  TRect BoundsRect() const { return {0, 0, width_, height_}; }
  // Distance in pixels from one row to the next.
  int Stride() const { return width_; }
  uint16_t* Scanline(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* Scanline(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t* Pixels() { return pixels_.data(); }
  const uint16_t* Pixels() const { return pixels_.data(); }

  // Fills with a 24-bit RGB colour (0xRRGGBB) after applying Brightness to each channel.
  void FillColor(const TRect& r, uint32_t rgb);
  // Nearest-neighbour stretch of the whole board onto `dest` of `target` (the zoom transition).
  void StretchTo(TVeliskBoard& target, const TRect& dest) const;
  // 16-bit copy, clipped, no transparency; the source may be this board.
  void CopyBoard(int x, int y, const TRect& sourceRect, const TVeliskBoard& source);

  void DrawSheet(int x, int y, const TRect& sourceRect, TVeliskSheet& sheet);
  void StretchSheet(const TRect& dest, TVeliskSheet& sheet, const TRect& sourceRect);
  void ZoomSheet(double centerX, double centerY, double zoom, double halfHeight, double halfWidth,
                 const TRect& sourceRect, TVeliskSheet& sheet);
  // `angle` in 256ths of a turn.
  void RotateSheet(double centerX, double centerY, double zoom, int angle, double halfHeight,
                   double halfWidth, const TRect& sourceRect, TVeliskSheet& sheet);
  // `phase` in 256ths of a turn, `period` in source rows per wave, `amplitude` in pixels.
  void WaveSheet(int centerX, int centerY, double zoom, int phase, int period, int amplitude,
                 int halfHeight, int halfWidth, const TRect& sourceRect, TVeliskSheet& sheet);

  // Glyph seam for the text renderer: draws the set bits of a 1-bit bitmap (rows of `pitch`
  // bytes, most significant bit leftmost) in `color` (5-6-5) with its top-left at x, y.
  void DrawMonochrome(int x, int y, const uint8_t* bits, int width, int height, int pitch,
                      uint16_t color);

  // Percentage, 100 at creation; applied by FillColor and pushed into sheets drawn here.
  int Brightness = 100;

private:
  void SyncBrightness(TVeliskSheet& sheet) const;

  int width_ = 0, height_ = 0;
  std::vector<uint16_t> pixels_;
  std::vector<int> columnMap_, rowMap_;  // scratch for the stretching blits
};

// Packs 0..255 channels into a 5-6-5 colour.
constexpr uint16_t Rgb565(int red, int green, int blue) {
  return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

}  // namespace kestel
