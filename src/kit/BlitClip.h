// Clipping of a copy between two surfaces, shared by the sheet and board blits. Positions are
// widened to 64 bits so that odd values from game data cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/VeliskRect.h"

namespace kestel {

struct TBlitArea {
  int SourceX = 0, SourceY = 0, DestX = 0, DestY = 0, Width = 0, Height = 0;
};

// One step: position p with its paired position q and length n against limit l.
inline void ClipStep(int64_t& p, int64_t& q, int64_t& n, int64_t l) {
  if (p < 0) {
    n += p;
    q -= p;
    p = 0;
  }
  if (p + n > l) n = l - p;
}

// Clips source x, source y (against the whole source surface), then destination x and y.
// False when nothing is left to draw.
inline bool ClipBlit(int destX, int destY, const TRect& source, int sourceWidth, int sourceHeight,
                     int destWidth, int destHeight, TBlitArea& area) {
  int64_t sx = source.Left, sy = source.Top, dx = destX, dy = destY;
  int64_t w = int64_t{source.Right} - source.Left, h = int64_t{source.Bottom} - source.Top;
  ClipStep(sx, dx, w, sourceWidth);
  ClipStep(sy, dy, h, sourceHeight);
  ClipStep(dx, sx, w, destWidth);
  ClipStep(dy, sy, h, destHeight);
  if (w <= 0 || h <= 0) return false;
  area = {int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
  return true;
}

// The scaling step of the stretching blits: position p, paired position q, length n, limit l,
// paired length m. False when the length ends at 0 or below.
inline bool ClipScaledStep(int64_t& p, int64_t& q, int64_t& n, int64_t l, int64_t& m) {
  if (n <= 0 || m <= 0) return false;
  if (p < 0) {
    const int64_t n2 = n + p;
    if (n2 > 0) {
      m = m * n2 / n;
      q = q - p * m / n2;
      p = 0;
    }
    n = n2;
  }
  if (n <= 0) return false;
  if (p + n > l) {
    m = std::max<int64_t>(1, m * (l - p) / n);
    n = l - p;
  }
  return n > 0 && m > 0;
}

}  // namespace kestel
