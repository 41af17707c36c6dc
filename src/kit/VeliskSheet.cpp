/*
 * Implements the sheet's colour pipeline, palette edits, loading and area operations on the
 * indices. Each colour control keeps its tone and flash values and, when asked, makes the owning
 * sheet rebuild Colors16. RebuildColors turns the 8-bit palette into 5-6-5 entries in a fixed
 * order: saturation, tone, flash of ItemColor, flash of OverlayColor, then Brightness. Writable
 * Scanline or Pixels calls set pixelsTouched_, so the next Rendition call drops its cache and
 * returns nullptr. Only a later call with no change in between builds and returns the looked-up
 * pixels.
 */
#include "kit/VeliskSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/BlitClip.h"
#include "kit/VeliskImage.h"

namespace kestel {

// --- TVeliskColorControl --------------------------------------------------------------------

void TVeliskColorControl::SetTone(int red, int green, int blue, int saturation, bool update) {
  SetColors(red, green, blue, saturation, flashRed_, flashGreen_, flashBlue_, strength_, update);
}

void TVeliskColorControl::SetFlash(int red, int green, int blue, int strength, bool update) {
  SetColors(red_, green_, blue_, saturation_, red, green, blue, strength, update);
}

void TVeliskColorControl::SetColors(int red, int green, int blue, int saturation, int flashRed,
                                    int flashGreen, int flashBlue, int strength, bool update) {
  // The fields start at -1, so the constructor's ResetColors always stores the neutral values.
  // After that, a call with unchanged values returns without rebuilding, even when update is set.
  if (red == red_ && green == green_ && blue == blue_ && saturation == saturation_ &&
      flashRed == flashRed_ && flashGreen == flashGreen_ && flashBlue == flashBlue_ &&
      strength == strength_)
    return;
  red_ = red;
  green_ = green;
  blue_ = blue;
  saturation_ = saturation;
  flashRed_ = flashRed;
  flashGreen_ = flashGreen;
  flashBlue_ = flashBlue;
  strength_ = strength;
  // With update false, Colors16 stays stale until RebuildColors runs, so callers can batch several
  // changes into one rebuild.
  if (update) owner_.RebuildColors();
}

// --- TVeliskSheet ---------------------------------------------------------------------------

void TVeliskSheet::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // An unchanged size keeps the existing pixels and leaves the touched flag as it was.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  // The flag makes the next Rendition call discard the cached lookup.
  pixelsTouched_ = true;
}

void TVeliskSheet::Clear() {
  pixelsTouched_ = true;
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  Palette.fill({});
  Colors16.fill(0);
}

const uint16_t* TVeliskSheet::Rendition() {
  // The first call after any change only records the state and returns nullptr. For example,
  // pixels written in frame 1 give nullptr in frame 2, and frame 3 builds the cache.
  if (pixelsTouched_ || renditionColors_ != Colors16 || pixels_.empty()) {
    pixelsTouched_ = false;
    renditionColors_ = Colors16;
    rendition_.clear();
    return nullptr;
  }
  // The rendition is built lazily, on the first call that finds nothing changed.
  if (rendition_.empty()) {
    rendition_.resize(pixels_.size());
    LookUpColors(rendition_.data(), pixels_.data(), pixels_.size(), Colors16.data());
  }
  return rendition_.data();
}

void LookUpColors(uint16_t* out, const uint8_t* indices, size_t count, const uint16_t* colors) {
  // Eight at a time through local copies: with no possible overlap between the indices and the
  // colours written, compilers load, look up and store a whole group (one 16-byte store),
  // which measured twice as fast as the plain one-by-one loop.
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint8_t group[8];
    std::memcpy(group, indices + i, sizeof group);
    uint16_t looked[8];
    for (int k = 0; k < 8; ++k) looked[k] = colors[group[k]];
    std::memcpy(out + i, looked, sizeof looked);
  }
  // This loop handles the remainder. With count 13, one group of 8 runs above and 5 single lookups
  // run here. colors must cover all 256 indices.
  for (; i < count; ++i) out[i] = colors[indices[i]];
}

void TVeliskSheet::SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
  // Out-of-range indices are ignored. Colors16 is not rebuilt here.
  if (index < 0 || index > 255) return;
  Palette[index].Red = red;
  Palette[index].Green = green;
  Palette[index].Blue = blue;
}

namespace {

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Applies a percentage factor to a channel: below 100 towards 0, above 100 towards the maximum.
int ApplyFactor(int c, int factor, int maximum) {
  // For c 20, factor 150 and maximum 31, the result is 20 + 50*11/100 = 25. With factor 50 the
  // result is 10.
  if (factor > 100) return c + (factor - 100) * (maximum - c) / 100;
  if (factor < 100) return factor * c / 100;
  return c;
}

void ApplyFlash(const TVeliskColorControl& k, int& r, int& g, int& b) {
  const int a = k.Strength();
  if (a <= 0) return;
  // Strength a out of 32 is the share of the flash colour. With a 16, FlashRed 31 and r 0, r
  // becomes 15. Green doubles the flash value because its channel has 6 bits.
  r = (a * k.FlashRed() + (32 - a) * r) / 32;
  g = (a * 2 * k.FlashGreen() + (32 - a) * g) / 32;
  b = (a * k.FlashBlue() + (32 - a) * b) / 32;
}

}  // namespace

void TVeliskSheet::RebuildColors() {
  // Both controls' tones combine as their sum minus 100. For example, item 150 and overlay 80 give
  // 130, clamped to 0..200.
  const int toneR = Clamp(ItemColor.Red() + OverlayColor.Red() - 100, 0, 200);
  const int toneG = Clamp(ItemColor.Green() + OverlayColor.Green() - 100, 0, 200);
  const int toneB = Clamp(ItemColor.Blue() + OverlayColor.Blue() - 100, 0, 200);
  const int sat = Clamp(ItemColor.Saturation() + OverlayColor.Saturation() - 100, 0, 200);
  for (int i = 0; i < 256; ++i) {
    // The channels are scaled to 5-6-5 ranges: red and blue 0..31, green 0..63.
    int r = Palette[i].Red >> 3, g = Palette[i].Green >> 2, b = Palette[i].Blue >> 3;
    // The grey level is on the 5-bit scale: white gives (93 + 189 + 31) / 10 = 31.
    const int y = (3 * r + 3 * g + b) / 10;
    // Below 100 the colour is blended towards grey, with green using 2*y for its 6-bit scale.
    // Above 100 it is pushed away from grey; at 200, r becomes 3r - 2y, clamped.
    if (sat < 100) {
      r = (y * (100 - sat) + sat * r) / 100;
      g = ((100 - sat) * 2 * y + sat * g) / 100;
      b = (y * (100 - sat) + sat * b) / 100;
    } else if (sat > 100) {
      const int h = 200 - sat, l = sat - 100;
      r = Clamp((h * r + l * (3 * r - 2 * y)) / 100, 0, 31);
      g = Clamp((h * g + l * (3 * g - 4 * y)) / 100, 0, 63);
      b = Clamp((h * b + l * (3 * b - 2 * y)) / 100, 0, 31);
    }
    r = ApplyFactor(r, toneR, 31);
    g = ApplyFactor(g, toneG, 63);
    b = ApplyFactor(b, toneB, 31);
    ApplyFlash(ItemColor, r, g, b);
    ApplyFlash(OverlayColor, r, g, b);
    r = ApplyFactor(r, Brightness, 31);
    g = ApplyFactor(g, Brightness, 63);
    b = ApplyFactor(b, Brightness, 31);
    // Out-of-range flash colours or brightness must not spill into the neighbouring channel.
    Colors16[i] = static_cast<uint16_t>(Clamp(r, 0, 31) * 2048 + Clamp(g, 0, 63) * 32 + Clamp(b, 0, 31));
  }
}

void TVeliskSheet::ShiftHue(int degrees) {
  if (degrees == 0) return;
  // Entry 0 is never changed.
  for (int i = 1; i < 256; ++i) {
    TPaletteEntry& e = Palette[i];
    const int r = e.Red, g = e.Green, b = e.Blue;
    const int v = std::max({r, g, b}), lo = std::min({r, g, b});
    // Saturation is scaled to 0..255. Greys get 0, keep v in every channel and are not rotated.
    const int sat = v == 0 ? 0 : (v - lo) * 255 / v;
    double hue = 0;
    if (sat != 0) {
      const double span = v - lo;
      if (r == v) hue = ((g - b) / span + 0) * 60;
      else if (g == v) hue = ((b - r) / span + 2) * 60;
      else hue = ((r - g) / span + 4) * 60;
      if (hue < 0) hue += 360;
    }
    // The shifted hue is wrapped into 0..359. For example, 350 + 20 gives 10, and 10 - 400 gives
    // -30, which becomes 330.
    int shifted = static_cast<int>(std::nearbyint(hue + degrees)) % 360;
    if (shifted < 0) shifted += 360;
    double nr = v, ng = v, nb = v;
    if (sat != 0) {
      // The sector is 0..5 and f is the position within it. l is the chroma, and m is the rounded
      // step. Pure red (255,0,0) shifted by 120 lands in sector 2 with m 0, giving (0,255,0).
      const int sector = shifted / 60;
      const double f = shifted / 60.0 - sector;
      const double l = sat * v / 255.0;
      const double m = std::nearbyint(f * l);
      const double low = v - l;
      switch (sector) {
        case 0: nr = v; ng = low + m; nb = low; break;
        case 1: nr = v - m; ng = v; nb = low; break;
        case 2: nr = low; ng = v; nb = low + m; break;
        case 3: nr = low; ng = v - m; nb = v; break;
        case 4: nr = low + m; ng = low; nb = v; break;
        case 5: nr = v; ng = low; nb = v - m; break;
        default: break;
      }
    }
    e.Red = static_cast<uint8_t>(Clamp(static_cast<int>(std::nearbyint(nr)), 0, 255));
    e.Green = static_cast<uint8_t>(Clamp(static_cast<int>(std::nearbyint(ng)), 0, 255));
    e.Blue = static_cast<uint8_t>(Clamp(static_cast<int>(std::nearbyint(nb)), 0, 255));
  }
  RebuildColors();
}

void TVeliskSheet::LoadFromBitmap(const TVeliskBitmap& bitmap, int originX, int originY) {
  if (bitmap.BitsPerPixel != 8) throw EInvalidGraphic("An image format is illegal");
  // Without AutoSize the sheet keeps its size and receives only the overlapping part.
  if (AutoSize) SetSize(bitmap.Width, bitmap.Height);
  // A negative origin would read before the bitmap: nothing is copied then.
  if (originX >= 0 && originY >= 0) {
    // For a bitmap 100 wide, origin 30 and a sheet 50 wide, 50 columns are copied; with a sheet 80
    // wide, 70 are. A negative row count skips the loop.
    const int columns = std::min(bitmap.Width - originX, width_);
    const int rows = std::min(bitmap.Height - originY, height_);
    for (int y = 0; y < rows && columns > 0; ++y)
      std::memcpy(Scanline(y), bitmap.Row(originY + y) + originX, static_cast<size_t>(columns));
  }
  // The palette is taken even when no pixels were copied.
  Palette = bitmap.Palette;
  RebuildColors();
}

void TVeliskSheet::LoadFromFile(const std::string& path, int originX, int originY, bool raiseErrors) {
  // The sheet is cleared first, so an empty path leaves a cleared sheet and raises nothing.
  Clear();
  if (path.empty()) return;
  try {
    LoadFromBitmap(LoadImageFile(path), originX, originY);
  } catch (const Error&) {
    // Clearing again drops whatever a failed load had already written.
    Clear();
    if (raiseErrors) throw;
  }
}

void TVeliskSheet::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& name,
                                 bool raiseErrors) {
  Clear();
  try {
    try {
      // Errors other than FileError are rethrown as FileError carrying `name`, so the message
      // names the built-in picture.
      LoadFromBitmap(DecodeImage(bytes));
    } catch (const FileError&) {
      throw;
    } catch (const Error& e) {
      throw FileError(name, e.Message());
    }
  } catch (const Error&) {
    Clear();
    if (raiseErrors) throw;
  }
}

void TVeliskSheet::Mirror() {
  // Each row is reversed in place. The palette is untouched.
  for (int y = 0; y < height_; ++y) std::reverse(Scanline(y), Scanline(y) + width_);
}

namespace {

// The part of `r` inside a width x height surface.
TRect ClipToSize(const TRect& r, int width, int height) {
  return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width), std::min(r.Bottom, height)};
}

}  // namespace

bool TVeliskSheet::SameArea(const TRect& a, const TRect& b) const {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  // Equal empty sizes count as the same, even outside the sheet.
  if (a.Width() <= 0 || a.Height() <= 0) return true;
  // Areas reaching outside the sheet have no bytes to compare.
  if (ClipToSize(a, width_, height_) != a || ClipToSize(b, width_, height_) != b) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(Scanline(a.Top + y) + a.Left, Scanline(b.Top + y) + b.Left,
                    static_cast<size_t>(a.Width())) != 0)
      return false;
  return true;
}

bool TVeliskSheet::IsBlank(const TRect& r) const {
  const TRect c = ClipToSize(r, width_, height_);
  // An area wholly outside the sheet has nothing to test, so it counts as blank. IsSolid answers
  // true likewise.
  for (int y = c.Top; y < c.Bottom; ++y)
    for (int x = c.Left; x < c.Right; ++x)
      if (Scanline(y)[x] != 0) return false;
  return true;
}

bool TVeliskSheet::IsSolid(const TRect& r) const {
  const TRect c = ClipToSize(r, width_, height_);
  for (int y = c.Top; y < c.Bottom; ++y)
    for (int x = c.Left; x < c.Right; ++x)
      if (Scanline(y)[x] == 0) return false;
  return true;
}

void TVeliskSheet::FillIndex(const TRect& r, uint8_t index) {
  const TRect c = ClipToSize(r, width_, height_);
  for (int y = c.Top; y < c.Bottom; ++y)
    if (c.Right > c.Left) std::memset(Scanline(y) + c.Left, index, static_cast<size_t>(c.Width()));
}

void TVeliskSheet::CopySheet(int x, int y, const TRect& sourceRect, const TVeliskSheet& source) {
  TBlitArea a;
  // A false result means nothing overlaps after clipping.
  if (!ClipBlit(x, y, sourceRect, source.width_, source.height_, width_, height_, a)) return;
  // Copying within one sheet downwards must start at the bottom row.
  const bool upwards = &source == this && a.DestY > a.SourceY;
  for (int i = 0; i < a.Height; ++i) {
    const int row = upwards ? a.Height - 1 - i : i;
    const uint8_t* s = source.Scanline(a.SourceY + row) + a.SourceX;
    uint8_t* d = Scanline(a.DestY + row) + a.DestX;
    if (!source.Transparent) {
      // memmove keeps an overlapping copy within one sheet correct.
      std::memmove(d, s, static_cast<size_t>(a.Width));
      continue;
    }
    // A transparent source never writes index 0.
    for (int k = 0; k < a.Width; ++k)
      if (s[k] != 0) d[k] = s[k];
  }
}

}  // namespace kestel
