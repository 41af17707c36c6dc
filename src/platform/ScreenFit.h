// Where the 320 x 240 picture goes in a window or screen of any size: the largest 4:3 rectangle
// that fits, centred, with black bars on the other two sides. The SDL backend scales into it
// nearest-neighbour, so whole multiples show every pixel as an even square.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kestel::platform {

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FitRect&) const = default;
};

inline FitRect FitPicture(int outW, int outH, int picW = 320, int picH = 240) {
  if (outW <= 0 || outH <= 0) return {};
  // Width-limited when the output is no wider than 4:3 (compared by cross-multiplying), else
  // height-limited: the other side is then rounded down, never past 4:3.
  int w = outW, h = outH;
  if (int64_t{outW} * picH <= int64_t{outH} * picW) h = outW * picH / picW;
  else w = outH * picW / picH;
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// The window size of a setup: `scale` times the picture, else 1 or 2 times by the zoom.
inline void WindowSize(int scale, bool zoom, int& w, int& h, int picW = 320, int picH = 240) {
  const int n = scale > 0 ? scale : (zoom ? 2 : 1);
  w = n * picW;
  h = n * picH;
}

}  // namespace kestel::platform
