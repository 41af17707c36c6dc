/*
 * Renders screen transitions on 320×240 RGB565 boards. Block, blind, stripe and border types work
 * incrementally in Advance: each frame copies only new pieces of the after board onto a screen
 * that keeps the earlier frames. Scroll, division, zoom, mosaic and wave types redraw the whole
 * screen each frame in Render from the before and after boards, using the helper functions below.
 * CrossFadeBoards blends the two boards per channel. Block order and the mosaic offset draw on the
 * Random passed in.
 */
#include "shell/Transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kestel {

namespace {

constexpr int kW = 320, kH = 240, kLastFrame = kTransitionFrames - 1;

// Blends 5-6-5 channels with weight h for f and 257 - h for g, divided by 256. Since 257 × 31 /
// 256 and 257 × 63 / 256 truncate to 31 and 63, no channel overflows its bits. Example: h = 256
// with f red 31, g red 0 gives red 31.
inline int BlendChannels(uint16_t f, uint16_t g, int h) {
  const int l = 257 - h;
  const int r = (h * (f >> 11) + l * (g >> 11)) / 256;
  const int gr = (h * ((f >> 5) & 63) + l * ((g >> 5) & 63)) / 256;
  const int b = (h * (f & 31) + l * (g & 31)) / 256;
  return (r << 11) | (gr << 5) | b;
}

}  // namespace

// Only the three block types build an order. It starts ascending, or descending for ttBlocksUp,
// then positions are swapped with draws from the game's stream, so the pattern follows the seed.
TTransition::TTransition(int type, bool showing, Random& rng, int focusX, int focusY)
    : type_(type), showing_(showing), rng_(rng), focusX_(focusX), focusY_(focusY) {
  if (type_ < ttRandomBlocks || type_ > ttBlocksUp) return;
  order_.resize(kBlocks);
  for (int k = 0; k < kBlocks; ++k) order_[k] = type_ == ttBlocksUp ? kBlocks - 1 - k : k;
  if (type_ == ttRandomBlocks) {
    for (int k = 0; k < kBlocks; ++k) std::swap(order_[k], order_[rng_.Next(kBlocks)]);
  } else {
    // Swaps only within 800 blocks (ten rows) either way: the sweep keeps its direction.
    for (int k = 800; k < 4000; ++k) std::swap(order_[k], order_[k - 800 + rng_.Next(1600)]);
  }
}

// Frame i copies the 4×4 blocks at order_ indices kBlocksPerFrame × i up to kBlocksPerFrame × (i +
// 1) - 1, at column × 4, row × 4. The last frame copies nothing.
void TTransition::Advance(int i, TVeliskBoard& screen, const TVeliskBoard& before,
                          const TVeliskBoard& after) {
  const TVeliskBoard& a = after;
  switch (type_) {
    case ttRandomBlocks:
    case ttBlocksDown:
    case ttBlocksUp:
      if (i >= kLastFrame) return;
      for (int k = kBlocksPerFrame * i; k < kBlocksPerFrame * (i + 1); ++k) {
        const int x = order_[k] % kBlockColumns * 4, y = order_[k] / kBlockColumns * 4;
        screen.CopyBoard(x, y, Bounds(x, y, 4, 4), a);
      }
      return;
    case ttBlinds:
      // 60 bands over a 240-row board: the bands below row 240 are clipped away.
      for (int k = 0; k < 60; ++k) {
        // Each 8-row band gains one row every 5 frames. When showing, i = 12 copies row 8k + 5,
        // and rows fill from the band's bottom up; when hiding they fill from its top down.
        const int y = showing_ ? 8 * k - i / 5 + 7 : 8 * k + i / 5;
        screen.CopyBoard(0, y, Bounds(0, y, kW, 1), a);
      }
      return;
    case ttVerticalStripes:
      // Two 3-row strips close in from top and bottom: i = 0 copies rows 0 and 237, i = 10 copies
      // rows 60 and 177.
      screen.CopyBoard(0, 6 * i, Bounds(0, 6 * i, kW, 3), a);
      screen.CopyBoard(0, 237 - 6 * i, Bounds(0, 237 - 6 * i, kW, 3), a);
      return;
    case ttHorizontalStripes:
      screen.CopyBoard(8 * i, 0, Bounds(8 * i, 0, 4, kH), a);
      screen.CopyBoard(316 - 8 * i, 0, Bounds(316 - 8 * i, 0, 4, kH), a);
      return;
    case ttBorderToCenter:
      // At i = 0 the bottom strip starts at row 240 and the right strip at column 320, both off
      // the board, so only the top and left edges appear first.
      screen.CopyBoard(0, 3 * i, Bounds(0, 3 * i, kW, 3), a);
      screen.CopyBoard(0, 240 - 3 * i, Bounds(0, 240 - 3 * i, kW, 3), a);
      screen.CopyBoard(4 * i, 0, Bounds(4 * i, 0, 4, kH), a);
      screen.CopyBoard(320 - 4 * i, 0, Bounds(320 - 4 * i, 0, 4, kH), a);
      return;
    case ttCenterToBorder:
      // An 8i × 6i rectangle centred on (160, 120); i = 10 copies 80×60 at (120, 90).
      screen.CopyBoard(160 - 4 * i, 120 - 3 * i, Bounds(160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i), a);
      return;
    default:
      (void)before;
      return;
  }
}

// Unlike Advance, each frame here rebuilds the screen from before and after, so no frame depends
// on the previous one.
void TTransition::Render(int i, TVeliskBoard& screen, const TVeliskBoard& before,
                         const TVeliskBoard& after) {
  const TVeliskBoard& a = after;
  const TVeliskBoard& b = before;
  const TRect whole{0, 0, kW, kH};
  const TRect top{0, 0, kW, 120}, bottom{0, 120, kW, kH};
  const TRect left{0, 0, 160, kH}, right{160, 0, kW, kH};
  switch (type_) {
    case ttScrollUp:
      // At i = 20 before is drawn from row -120 and after from row 120, so each covers half the
      // screen.
      screen.CopyBoard(0, -6 * i, whole, b);
      screen.CopyBoard(0, 240 - 6 * i, whole, a);
      return;
    case ttScrollDown:
      screen.CopyBoard(0, 6 * i - 240, whole, a);
      screen.CopyBoard(0, 6 * i, whole, b);
      return;
    case ttScrollLeft:
      screen.CopyBoard(-8 * i, 0, whole, b);
      screen.CopyBoard(320 - 8 * i, 0, whole, a);
      return;
    case ttScrollRight:
      screen.CopyBoard(8 * i - 320, 0, whole, a);
      screen.CopyBoard(8 * i, 0, whole, b);
      return;
    case ttVerticalDivision:
      if (showing_) {
        // Showing: after's halves slide in from top and bottom while before's middle 240 - 6i rows
        // stay between them. Hiding: before's halves slide out while after's middle 6i rows show.
        screen.CopyBoard(0, 3 * i - 120, top, a);
        screen.CopyBoard(0, 240 - 3 * i, bottom, a);
        screen.CopyBoard(0, 3 * i, Bounds(0, 3 * i, kW, 240 - 6 * i), b);
      } else {
        screen.CopyBoard(0, -3 * i, top, b);
        screen.CopyBoard(0, 120 + 3 * i, bottom, b);
        screen.CopyBoard(0, 120 - 3 * i, Bounds(0, 120 - 3 * i, kW, 6 * i), a);
      }
      return;
    case ttHorizontalDivision:
      if (showing_) {
        // Showing: after's halves slide in from left and right, leaving before's middle 320 - 8i
        // columns visible between them. Hiding: before's halves slide out while after's middle 8i
        // columns show.
        screen.CopyBoard(4 * i - 160, 0, left, a);
        screen.CopyBoard(320 - 4 * i, 0, right, a);
        screen.CopyBoard(4 * i, 0, Bounds(4 * i, 0, 320 - 8 * i, kH), b);
      } else {
        screen.CopyBoard(-4 * i, 0, left, b);
        screen.CopyBoard(160 + 4 * i, 0, right, b);
        screen.CopyBoard(160 - 4 * i, 0, Bounds(160 - 4 * i, 0, 8 * i, kH), a);
      }
      return;
    case ttQuarterDivision: {
      const TRect tl{0, 0, 160, 120}, tr{160, 0, kW, 120}, bl{0, 120, 160, kH}, br{160, 120, kW, kH};
      if (showing_) {
        // The whole board goes first, then the four quarters of the other board slide in towards,
        // or out from, the corners by 4i and 3i pixels a frame.
        screen.CopyBoard(0, 0, whole, b);
        screen.CopyBoard(4 * i - 160, 3 * i - 120, tl, a);
        screen.CopyBoard(320 - 4 * i, 3 * i - 120, tr, a);
        screen.CopyBoard(4 * i - 160, 240 - 3 * i, bl, a);
        screen.CopyBoard(320 - 4 * i, 240 - 3 * i, br, a);
      } else {
        screen.CopyBoard(0, 0, whole, a);
        screen.CopyBoard(-4 * i, -3 * i, tl, b);
        screen.CopyBoard(160 + 4 * i, -3 * i, tr, b);
        screen.CopyBoard(-4 * i, 120 + 3 * i, bl, b);
        screen.CopyBoard(160 + 4 * i, 120 + 3 * i, br, b);
      }
      return;
    }
    case ttZoom: {
      const int m = kLastFrame - i;
      if (showing_) {
        // The window of after grows to 8i × 6i, and its centre moves from near the focus towards
        // the screen centre. Clamping keeps it on the board: at i = 10 a centre x of 300 gives
        // left clamp(260, 0, 240) = 240.
        const int sx = (2 * m * focusX_ + 160 * i) / (80 - i);
        const int sy = (120 * i + 2 * m * (focusY_ - 8)) / (80 - i);
        const int l = std::clamp(sx - 4 * i, 0, 320 - 8 * i);
        const int t = std::clamp(sy - 3 * i, 0, 240 - 6 * i);
        StretchBoardRect(screen, a, Bounds(l, t, 8 * i, 6 * i));
      } else {
        // The window of before shrinks to (320 - 8i) × (240 - 6i), drifting from the screen centre
        // towards the focus, clamped so it stays on the board.
        const int sx = (2 * i * focusX_ + 160 * m) / (i + 40);
        const int sy = (2 * i * (focusY_ - 8) + 120 * m) / (i + 40);
        const int l = std::clamp(sx + 4 * i - 160, 0, 8 * i);
        const int t = std::clamp(sy - (120 - 3 * i), 0, 6 * i);
        StretchBoardRect(screen, b, Bounds(l, t, 320 - 8 * i, 240 - 6 * i));
      }
      return;
    }
    case ttMosaic: {
      // Cells shrink from 41 - i when showing and grow to i + 1 when hiding; the offset is redrawn
      // each frame in [0, s).
      const int s = showing_ ? 41 - i : i + 1;
      MosaicBoard(screen, showing_ ? a : b, s, rng_.Next(s));
      return;
    }
    case ttWave:
      WaveBoard(screen, showing_ ? a : b, showing_ ? 41 - i : i + 1);
      return;
    default:
      return;
  }
}

// Nearest-neighbour stretch of rect over the whole target. Example: a rect 80 wide on a 320-wide
// target samples rect.Left for x 0–3 and Left + 1 for x 4–7. Samples outside the source leave the
// target pixel unchanged, and an empty rect draws nothing.
void StretchBoardRect(TVeliskBoard& target, const TVeliskBoard& source, const TRect& rect) {
  const int w = rect.Width(), h = rect.Height();
  const int tw = target.Width(), th = target.Height();
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
  std::vector<int> columns(static_cast<size_t>(tw));
  for (int x = 0; x < tw; ++x) columns[x] = rect.Left + x * w / tw;
  for (int y = 0; y < th; ++y) {
    const int sy = rect.Top + y * h / th;
    uint16_t* d = target.Scanline(y);
    if (sy < 0 || sy >= source.Height()) continue;
    const uint16_t* s = source.Scanline(sy);
    for (int x = 0; x < tw; ++x)
      if (columns[x] >= 0 && columns[x] < source.Width()) d[x] = s[columns[x]];
  }
}

// Each size-wide cell repeats one source pixel. With size 4, offset 0 and d 2: positions 0–1
// sample 0 (-2 clamped), positions 2–5 sample 2, and positions 6–9 sample 6.
void MosaicBoard(TVeliskBoard& target, const TVeliskBoard& source, int size, int offset) {
  if (size <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  const int d = size / 2;
  const int w = std::min(target.Width(), source.Width()), h = std::min(target.Height(), source.Height());
  auto sample = [&](int p, int limit) {
    return std::clamp(size * ((offset + d + p) / size) - d, 0, limit - 1);
  };
  std::vector<int> columns(static_cast<size_t>(std::max(w, 0)));
  for (int x = 0; x < w; ++x) columns[x] = sample(x, source.Width());
  for (int y = 0; y < h; ++y) {
    const uint16_t* s = source.Scanline(sample(y, source.Height()));
    uint16_t* t = target.Scanline(y);
    for (int x = 0; x < w; ++x) t[x] = s[columns[x]];
  }
}

// Shifts each row by c = trunc(sin(2π·phase/256) × 2 × amplitude), where phase is 16 × amplitude +
// 8y mod 256 made non-negative. Example, amplitude 1: row 0 has phase 16, 0.77 truncates to 0; row
// 4 has phase 48, 1.85 gives 1. Pixels shifted in from beyond the width become 0.
void WaveBoard(TVeliskBoard& target, const TVeliskBoard& source, int amplitude) {
  const int w = std::min(target.Width(), source.Width()), h = std::min(target.Height(), source.Height());
  for (int y = 0; y < h; ++y) {
    const int phase = ((16 * amplitude + 8 * y) % 256 + 256) % 256;
    const int c = static_cast<int>(std::sin(2 * std::numbers::pi * phase / 256) * 2 * amplitude);
    const uint16_t* s = source.Scanline(y);
    uint16_t* t = target.Scanline(y);
    for (int x = 0; x < w; ++x) {
      const int sx = x + c;
      t[x] = sx >= 0 && sx < w ? s[sx] : 0;
    }
  }
}

// h weights before and falls by 6.4 a frame: frame 5 gives 224 and frame 10 gives 192. Only the
// area common to all three boards is blended.
void CrossFadeBoards(TVeliskBoard& target, const TVeliskBoard& before, const TVeliskBoard& after,
                     int frame) {
  const int h = 256 - frame * 32 / 5;  // trunc(6.4 i), without the rounding of 6.4 in binary
  const int w = std::min({target.Width(), before.Width(), after.Width()});
  const int rows = std::min({target.Height(), before.Height(), after.Height()});
  for (int y = 0; y < rows; ++y) {
    const uint16_t* f = before.Scanline(y);
    const uint16_t* g = after.Scanline(y);
    uint16_t* t = target.Scanline(y);
    for (int x = 0; x < w; ++x) t[x] = static_cast<uint16_t>(BlendChannels(f[x], g[x], h));
  }
}

}  // namespace kestel
