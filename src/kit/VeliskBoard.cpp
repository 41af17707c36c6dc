// TVeliskBoard: the 16-bit surface and every blit onto it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

#include "kit/BlitClip.h"
#include "kit/VeliskSheet.h"

namespace kestel {

namespace {

// Spreads a 5-6-5 colour so that each channel has 16 bits of room: blue at 0, red at 16,
// green at 32. Weighted sums of up to 257 then never spill into the next channel.
inline uint64_t Spread(uint16_t c) {
  // Blue (bits 0-4) lands at bit 0, red (bits 11-15) at bit 16 and green (bits 5-10) at bit 32;
  // the largest channel, green 63, times 257 is 16191, well under the 65536 each slot holds.
  return uint64_t{c & 31u} | (uint64_t(c >> 11) << 16) | (uint64_t{(c >> 5) & 63u} << 32);
}

// Mixes source and destination with weights h and 257 - h per 5-6-5 channel, each channel
// divided by 256 on its own.
inline uint16_t Blend(uint16_t s, uint16_t d, int h) {
  // The two weights always add up to 257, and the shifts by 24, 40 and 8 divide each channel by
  // 256; red 31 over red 0 at h = 129 gives 31 * 129 = 3999, and 3999 >> 8 = 15.
  const uint64_t t = Spread(s) * uint64_t(h) + Spread(d) * uint64_t(257 - h);
  return static_cast<uint16_t>((((t >> 24) & 31) << 11) | (((t >> 40) & 63) << 5) | ((t >> 8) & 31));
}

// How a sheet's pixels land: opaque or blended, with or without index 0 skipped.
struct TPen {
  const uint16_t* colors;
  // Ranges from 1 to 256, so a fully opaque sheet gives the source 256 parts and the destination
  // 1.
  int weight;  // Opacity + 1

  template <bool kTransparent, bool kBlend>
  void Put(uint16_t& d, uint8_t index) const {
    // Index 0 is left undrawn only when the sheet is transparent; kTransparent is a template flag,
    // so the opaque form carries no such test.
    if (kTransparent && index == 0) return;
    if (kBlend) d = Blend(colors[index], d, weight);
    else d = colors[index];
  }
};

// Opaque blits of at least this many pixels, covering at least half of their sheet, copy from
// the sheet's rendition once it stays unchanged; smaller ones (tiles, animation cells) would
// pay for converting more than they draw.
bool RenditionPays(const TBlitArea& a, const TVeliskSheet& sheet) {
  // Worked in 64 bits, as width times height of two ints can overflow int; a 64 x 64 blit from a
  // 64 x 128 sheet gives 4096 and 8192 >= 8192, so it pays, while a 32 x 32 tile (1024) never
  // does.
  const int64_t area = int64_t{a.Width} * a.Height;
  return area >= 4096 && 2 * area >= int64_t{sheet.Width()} * sheet.Height();
}

// Calls f with the transparency and blending of `sheet` as compile-time flags, so that the
// per-pixel loops carry no branches on them.
template <class F>
void WithPen(const TVeliskSheet& sheet, F&& f) {
  // Opacity is clamped to 0-255 before the +1, so weights stay within 1-256 whatever value the
  // sheet holds.
  const TPen pen{sheet.Colors16.data(), std::clamp(sheet.Opacity, 0, 255) + 1};
  // Anything above 254 is drawn unblended, the same test DrawSheet uses to choose its opaque path.
  const bool blend = sheet.Opacity <= 254;
  if (sheet.Transparent) {
    if (blend) f(pen, std::true_type{}, std::true_type{});
    else f(pen, std::true_type{}, std::false_type{});
  } else {
    if (blend) f(pen, std::false_type{}, std::true_type{});
    else f(pen, std::false_type{}, std::false_type{});
  }
}

// One full turn in 256 steps: step i is i * pi / 128 radians, so step 64 is a quarter turn with
// sin 1 and cos 0.
struct TTrig {
  std::array<double, 256> sin, cos;
  TTrig() {
    for (int i = 0; i < 256; ++i) {
      sin[i] = std::sin(i * std::numbers::pi / 128);
      cos[i] = std::cos(i * std::numbers::pi / 128);
    }
  }
};

// A function-local static, built once on first use; C++ makes that first construction thread-safe.
const TTrig& Trig() {
  static const TTrig table;
  return table;
}

// Converts to an integer with the fraction cut off, saturating far outside the int range.
int64_t Trunc64(double v) {
  // 4e18 stays below the int64 maximum of about 9.22e18, so the final cast is always defined.
  constexpr double kLimit = 4.0e18;
  // The negated test also catches NaN, which compares false with everything; NaN maps to 0, and
  // values at or below -4e18 saturate.
  if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int64_t>(kLimit);
  if (v > kLimit) return static_cast<int64_t>(kLimit);
  // The cast cuts toward zero: -2.7 becomes -2, not -3.
  return static_cast<int64_t>(v);
}

// nearbyint rounds in the current rounding mode (to nearest, ties to even by default, so 2.5 gives
// 2); clamping first keeps the int cast defined for huge values.
int RoundInt(double v) {
  return static_cast<int>(std::clamp<double>(std::nearbyint(v), std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
}

int ClampChannel(int c) { return std::clamp(c, 0, 255); }

}  // namespace

// Negative sizes count as 0; an unchanged size only clears, while a new one replaces the buffer
// zero-filled, its count worked out in size_t.
void TVeliskBoard::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) {
    Clear();
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void TVeliskBoard::Clear() { std::fill(pixels_.begin(), pixels_.end(), uint16_t{0}); }

// The sheet remembers the brightness its colours were built for, so repeated blits at one board
// brightness skip the rebuild; the board itself stays unchanged.
void TVeliskBoard::SyncBrightness(TVeliskSheet& sheet) const {
  if (sheet.Brightness == Brightness) return;
  sheet.Brightness = Brightness;
  sheet.RebuildColors();
}

void TVeliskBoard::FillColor(const TRect& r, uint32_t rgb) {
  // Below 100 a channel scales toward black (200 at 50 gives 100); above 100 it moves toward
  // white, so 200 at 150 gives 200 + 50 * 55 / 100 = 227.
  auto bright = [this](int c) {
    if (Brightness < 100) return ClampChannel(c * Brightness / 100);
    if (Brightness > 100) return ClampChannel(c + (Brightness - 100) * (255 - c) / 100);
    return c;
  };
  // rgb is read as 0xRRGGBB: red from bits 16-23, green from 8-15, blue from 0-7.
  const uint16_t color = Rgb565(bright((rgb >> 16) & 255), bright((rgb >> 8) & 255), bright(rgb & 255));
  const int left = std::max(r.Left, 0), right = std::min(r.Right, width_);
  const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, height_);
  // An empty height needs no test here, as the row loop then runs zero times.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) std::fill(Scanline(y) + left, Scanline(y) + right, color);
}

// Nearest-neighbour scaling of the whole board into dest, clipped only to the target; a board 320
// wide drawn 640 wide reads column 5 * 320 / 640 = 2 for destination offset 5.
void TVeliskBoard::StretchTo(TVeliskBoard& target, const TRect& dest) const {
  const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
  if (dw <= 0 || dh <= 0 || width_ == 0 || height_ == 0) return;
  const int64_t left = std::max<int64_t>(dest.Left, 0), right = std::min<int64_t>(dest.Right, target.width_);
  const int64_t top = std::max<int64_t>(dest.Top, 0), bottom = std::min<int64_t>(dest.Bottom, target.height_);
  for (int64_t y = top; y < bottom; ++y) {
    const uint16_t* s = Scanline(static_cast<int>((y - dest.Top) * height_ / dh));
    uint16_t* d = target.Scanline(static_cast<int>(y));
    for (int64_t x = left; x < right; ++x) d[x] = s[(x - dest.Left) * width_ / dw];
  }
}

// When source and destination are the same board and rows move down, they are copied bottom to top
// so no source row is overwritten before it is read; memmove covers the overlap within a row.
void TVeliskBoard::CopyBoard(int x, int y, const TRect& sourceRect, const TVeliskBoard& source) {
  TBlitArea a;
  if (!ClipBlit(x, y, sourceRect, source.width_, source.height_, width_, height_, a)) return;
  const bool upwards = &source == this && a.DestY > a.SourceY;
  for (int i = 0; i < a.Height; ++i) {
    const int row = upwards ? a.Height - 1 - i : i;
    std::memmove(Scanline(a.DestY + row) + a.DestX, source.Scanline(a.SourceY + row) + a.SourceX,
                 sizeof(uint16_t) * static_cast<size_t>(a.Width));
  }
}

void TVeliskBoard::DrawSheet(int x, int y, const TRect& sourceRect, TVeliskSheet& sheet) {
  TBlitArea a;
  if (!ClipBlit(x, y, sourceRect, sheet.Width(), sheet.Height(), width_, height_, a)) return;
  // Brightness is brought up to date first, so both the colour table and the rendition match the
  // board.
  SyncBrightness(sheet);
  const TVeliskSheet& source = sheet;  // read only: writable rows would count as a change
  // Index 0 is drawn like any other colour here and opacity is 255 or more, so a row can be copied
  // straight from converted colours.
  const bool opaque = !sheet.Transparent && sheet.Opacity > 254;
  // A null rendition, a blended or transparent sheet, or a small blit all fall through to the
  // per-pixel path below.
  if (const uint16_t* rendition = opaque && RenditionPays(a, sheet) ? sheet.Rendition() : nullptr) {
    const size_t sheetWidth = static_cast<size_t>(sheet.Width());
    const uint16_t* s = rendition + a.SourceY * sheetWidth + a.SourceX;
    // A clipped width equal to the board width also means DestX is 0, so the destination rows lie
    // end to end as well.
    if (a.Width == sheet.Width() && a.Width == width_) {
      // Whole rows on both sides lie end to end: one copy.
      std::memcpy(Scanline(a.DestY), s, sizeof(uint16_t) * a.Width * static_cast<size_t>(a.Height));
      return;
    }
    // The rendition holds one 16-bit colour per sheet pixel, so its rows are sheetWidth entries
    // apart.
    for (int row = 0; row < a.Height; ++row)
      std::memcpy(Scanline(a.DestY + row) + a.DestX, s + row * sheetWidth, sizeof(uint16_t) * a.Width);
    return;
  }
  WithPen(sheet, [&](const TPen& pen, auto transparent, auto blend) {
    for (int row = 0; row < a.Height; ++row) {
      const uint8_t* s = source.Scanline(a.SourceY + row) + a.SourceX;
      uint16_t* d = Scanline(a.DestY + row) + a.DestX;
      // The plain opaque case hands a whole row to LookUpColors instead of going pixel by pixel
      // through the pen.
      if constexpr (!transparent() && !blend()) LookUpColors(d, s, a.Width, pen.colors);
      else
        for (int i = 0; i < a.Width; ++i) pen.Put<transparent(), blend()>(d[i], s[i]);
    }
  });
}

void TVeliskBoard::StretchSheet(const TRect& dest, TVeliskSheet& sheet, const TRect& sourceRect) {
  int64_t sx = sourceRect.Left, sy = sourceRect.Top, dx = dest.Left, dy = dest.Top;
  int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left, sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
  int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
  // Unscaled requests go to DrawSheet, which can use the rendition path.
  if (dw == sw && dh == sh) {
    DrawSheet(dest.Left, dest.Top, sourceRect, sheet);
    return;
  }
  // Rectangles this large come only from broken data; their products would overflow below.
  constexpr int64_t kMaxExtent = int64_t{1} << 24;
  // 2^24 squared is 2^48, which keeps the offset-times-extent products below within int64.
  if (std::max({dw, dh, sw, sh}) > kMaxExtent) return;
  // Clipping shrinks the working extents; the full ones are kept so the sampling ratio stays that
  // of the unclipped rectangles.
  const int64_t fullSw = sw, fullSh = sh, fullDw = dw, fullDh = dh;
  // Each call trims one axis against a limit and moves the paired position and extent in step; the
  // first two clip to the sheet, the last two to the board, and false means nothing is left to
  // draw.
  if (!ClipScaledStep(sx, dx, sw, sheet.Width(), dw)) return;
  if (!ClipScaledStep(sy, dy, sh, sheet.Height(), dh)) return;
  if (!ClipScaledStep(dx, sx, dw, width_, sw)) return;
  if (!ClipScaledStep(dy, sy, dh, height_, sh)) return;
  SyncBrightness(sheet);
  // Sampling follows the unclipped rectangles; a sample that falls off the sheet is skipped.
  columnMap_.resize(static_cast<size_t>(dw));
  for (int64_t i = 0; i < dw; ++i) {
    // With sourceRect.Left 0, fullSw 100, fullDw 200 and dest.Left 10, destination column 15 reads
    // source column 5 * 100 / 200 = 2.
    const int64_t s = sourceRect.Left + (dx + i - dest.Left) * fullSw / fullDw;
    columnMap_[i] = (s >= 0 && s < sheet.Width()) ? static_cast<int>(s) : -1;
  }
  WithPen(sheet, [&](const TPen& pen, auto transparent, auto blend) {
    for (int64_t j = 0; j < dh; ++j) {
      const int64_t s = sourceRect.Top + (dy + j - dest.Top) * fullSh / fullDh;
      if (s < 0 || s >= sheet.Height()) continue;
      const uint8_t* src = std::as_const(sheet).Scanline(static_cast<int>(s));
      uint16_t* d = Scanline(static_cast<int>(dy + j)) + dx;
      for (int64_t i = 0; i < dw; ++i)
        if (columnMap_[i] >= 0) pen.Put<transparent(), blend()>(d[i], src[columnMap_[i]]);
    }
  });
}

void TVeliskBoard::ZoomSheet(double centerX, double centerY, double zoom, double halfHeight,
                             double halfWidth, const TRect& sourceRect, TVeliskSheet& sheet) {
  // An exact zoom of 1 draws unscaled with the top-left corner at the centre minus the half sizes.
  if (zoom == 1.0) {
    DrawSheet(RoundInt(centerX - halfWidth), RoundInt(centerY - halfHeight), sourceRect, sheet);
    return;
  }
  // Centre 100, halfWidth 20 and zoom 1.5 give columns 70 to 130, sixty pixels wide.
  const TRect dest{RoundInt(centerX - zoom * halfWidth), RoundInt(centerY - zoom * halfHeight),
                   RoundInt(centerX + zoom * halfWidth), RoundInt(centerY + zoom * halfHeight)};
  StretchSheet(dest, sheet, sourceRect);
}

void TVeliskBoard::RotateSheet(double centerX, double centerY, double zoom, int angle,
                               double halfHeight, double halfWidth, const TRect& sourceRect,
                               TVeliskSheet& sheet) {
  // Below 1/65536 the fixed-point step no longer fits; the picture is smaller than a pixel.
  if (!(zoom > 1.0 / 65536)) return;
  SyncBrightness(sheet);
  // Only the low 8 bits of the angle count, so -64 wraps to 192, three quarters of a turn.
  const double sn = Trig().sin[angle & 255], cs = Trig().cos[angle & 255];
  const double w = double(int64_t{sourceRect.Right} - sourceRect.Left);
  const double h = double(int64_t{sourceRect.Bottom} - sourceRect.Top);
  // The rotated top-left corner of the scaled picture, cut to whole pixels.
  const double x0 = std::trunc(centerX - zoom * (halfWidth * cs - halfHeight * sn));
  const double y0 = std::trunc(centerY - zoom * (halfWidth * sn + halfHeight * cs));
  // The four corners (top-left, along the width, along the height, and opposite) bound the drawn
  // area, which is then clipped to the board.
  const double xs[4] = {x0, std::trunc(x0 + zoom * w * cs), std::trunc(x0 - zoom * h * sn),
                        std::trunc(x0 - zoom * h * sn + zoom * w * cs)};
  const double ys[4] = {y0, std::trunc(y0 + zoom * w * sn), std::trunc(y0 + zoom * h * cs),
                        std::trunc(y0 + zoom * h * cs + zoom * w * sn)};
  const int left = static_cast<int>(std::max(*std::min_element(xs, xs + 4), 0.0));
  const int right = static_cast<int>(std::min(*std::max_element(xs, xs + 4), double(width_)));
  const int top = static_cast<int>(std::max(*std::min_element(ys, ys + 4), 0.0));
  const int bottom = static_cast<int>(std::min(*std::max_element(ys, ys + 4), double(height_)));
  if (left >= right || top >= bottom) return;
  // One destination step to the right moves the source position by cos / zoom along u and -sin /
  // zoom along v, both in 16.16 fixed point.
  const int64_t du = Trunc64(cs * 65536 / zoom), dv = Trunc64(-sn * 65536 / zoom);
  // Inside the source rectangle and the sheet.
  const int64_t minU = std::max(sourceRect.Left, 0), maxU = std::min(sourceRect.Right, sheet.Width());
  const int64_t minV = std::max(sourceRect.Top, 0), maxV = std::min(sourceRect.Bottom, sheet.Height());
  WithPen(sheet, [&](const TPen& pen, auto transparent, auto blend) {
    for (int y = top; y < bottom; ++y) {
      const double rx = left - centerX, ry = y - centerY;
      // Each row starts from the inverse rotation of its leftmost pixel, worked in doubles and
      // then stepped in fixed point across the row.
      int64_t u = Trunc64(((rx * cs + ry * sn) / zoom + halfWidth + sourceRect.Left) * 65536);
      int64_t v = Trunc64(((-rx * sn + ry * cs) / zoom + halfHeight + sourceRect.Top) * 65536);
      uint16_t* d = Scanline(y);
      for (int x = left; x < right; ++x, u += du, v += dv) {
        // The upper 16 bits read as unsigned: negative positions fall outside.
        const int64_t su = (u >> 16) & 0xFFFF, sv = (v >> 16) & 0xFFFF;
        // Sampling is limited to the source rectangle within the sheet; u = -1.0 reads as 65535
        // after the mask and is skipped.
        if (su < minU || su >= maxU || sv < minV || sv >= maxV) continue;
        pen.Put<transparent(), blend()>(d[x], std::as_const(sheet).Scanline(static_cast<int>(sv))[su]);
      }
    }
  });
}

void TVeliskBoard::WaveSheet(int centerX, int centerY, double zoom, int phase, int period,
                             int amplitude, int halfHeight, int halfWidth, const TRect& sourceRect,
                             TVeliskSheet& sheet) {
  // A period of 0 or less would divide by zero in the phase step below.
  if (period <= 0) return;
  // The box is the source scaled about the centre; its columns are stretched to boxWidth, while
  // the rows are clipped vertically and each row is shifted sideways by the wave.
  const int64_t left = centerX - Trunc64(halfWidth * zoom), right = centerX + Trunc64(halfWidth * zoom);
  const int64_t top = centerY - Trunc64(zoom * halfHeight), bottom = centerY + Trunc64(zoom * halfHeight);
  if (left >= right || top >= bottom) return;
  const int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left;
  if (sw <= 0 || sw > (int64_t{1} << 24)) return;
  int64_t sy = sourceRect.Top, dy = top, sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
  const int64_t fullSh = sh;
  int64_t dh = Trunc64(zoom * static_cast<double>(sh));
  if (sh > (int64_t{1} << 24) || dh > (int64_t{1} << 24)) return;
  // Only the vertical axis is clipped here; horizontal clipping is left to each row, since every
  // row is shifted by a different amount.
  if (!ClipScaledStep(sy, dy, sh, sheet.Height(), dh)) return;
  if (!ClipScaledStep(dy, sy, dh, height_, sh)) return;
  SyncBrightness(sheet);
  const int64_t boxWidth = right - left, boxHeight = bottom - top;
  constexpr int64_t kMaxExtent = int64_t{1} << 24;  // keeps the products below in range
  if (boxWidth > kMaxExtent || boxHeight > kMaxExtent || std::abs(amplitude * zoom) > kMaxExtent) return;
  const double amp = zoom * amplitude;
  // Only columns that some row can place on the board get a map entry.
  const int64_t maxShift = std::abs(Trunc64(amp)) + 1;
  const int64_t firstColumn = std::max<int64_t>(0, -(left + maxShift));
  const int64_t endColumn = std::min<int64_t>(boxWidth, width_ - (left - maxShift));
  if (firstColumn >= endColumn) return;
  columnMap_.resize(static_cast<size_t>(endColumn - firstColumn));
  for (int64_t i = firstColumn; i < endColumn; ++i) {
    // The min keeps the last column inside the source: sw 100 over boxWidth 150 maps column 149 to
    // 14900 / 150 = 99.
    const int64_t s = sourceRect.Left + std::min<int64_t>(sw - 1, sw * i / boxWidth);
    columnMap_[i - firstColumn] = (s >= 0 && s < sheet.Width()) ? static_cast<int>(s) : -1;
  }
  WithPen(sheet, [&](const TPen& pen, auto transparent, auto blend) {
    for (int64_t j = 0; j < dh; ++j) {
      const int64_t s = sourceRect.Top + std::min<int64_t>(sh - 1, fullSh * (j + dy - top) / boxHeight);
      if (s < 0 || s >= sheet.Height()) continue;
      // The phase advances with the source row and wraps at 256; sh = dh = 64 with period 32 gives
      // 32 at row 4, 8 per row, so one full wave spans 32 rows.
      const int64_t wave = (phase + sh * j * 256 / dh / period) & 255;
      const int64_t start = left + Trunc64(amp * Trig().sin[wave]);
      const uint8_t* src = std::as_const(sheet).Scanline(static_cast<int>(s));
      uint16_t* d = Scanline(static_cast<int>(dy + j));
      // Clips the shifted row to the board, so start + i always lies within 0 and width_ - 1.
      const int64_t from = std::max<int64_t>(firstColumn, -start);
      const int64_t to = std::min<int64_t>(endColumn, width_ - start);
      for (int64_t i = from; i < to; ++i) {
        const int column = columnMap_[i - firstColumn];
        if (column >= 0) pen.Put<transparent(), blend()>(d[start + i], src[column]);
      }
    }
  });
}

// Bits are read most significant first, pitch bytes per row; set bits are painted in color and
// clear ones leave the board as it is, so column 10 tests byte 1 with mask 0x20.
void TVeliskBoard::DrawMonochrome(int x, int y, const uint8_t* bits, int width, int height,
                                  int pitch, uint16_t color) {
  // Rows and columns that start above or left of the board are skipped by starting the loops at -y
  // and -x.
  for (int row = std::max(0, -y); row < height && y + row < height_; ++row) {
    const uint8_t* line = bits + static_cast<size_t>(row) * pitch;
    uint16_t* d = Scanline(y + row);
    for (int col = std::max(0, -x); col < width && x + col < width_; ++col)
      if (line[col >> 3] & (0x80 >> (col & 7))) d[x + col] = color;
  }
}

}  // namespace kestel
