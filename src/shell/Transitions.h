// Screen transitions: the per-frame pictures of the twenty transition types, built from the
// picture before (a board) and after (another board). TLcfScene runs them inside its blocking
// ShowScreen and EraseScreen loops; the contact-sheet tool and the tests drive them frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Random.h"
#include "kit/VeliskSheet.h"

namespace kestel {

// Transition numbers as stored in the database and the save file.
enum TTransitionType : uint8_t {
  ttFade = 0,
  ttRandomBlocks = 1,
  ttBlocksDown = 2,
  ttBlocksUp = 3,
  ttBlinds = 4,
  ttVerticalStripes = 5,
  ttHorizontalStripes = 6,
  ttBorderToCenter = 7,
  ttCenterToBorder = 8,
  ttScrollUp = 9,
  ttScrollDown = 10,
  ttScrollLeft = 11,
  ttScrollRight = 12,
  ttVerticalDivision = 13,
  ttHorizontalDivision = 14,
  ttQuarterDivision = 15,
  ttZoom = 16,
  ttMosaic = 17,
  ttWave = 18,
  ttInstant = 19,
};

inline constexpr int kTransitionTypes = 20;
// Frames 0 to 40 of every transition other than the fade and the instant one.
inline constexpr int kTransitionFrames = 41;

// One run of a frame-based transition (any number but 0 and 19; unknown numbers change
// nothing). Per frame i: Advance always (types 1-8 build on the screen incrementally), then
// Render only when the frame is drawn (types 9-18 repaint the whole screen).
class TTransition {
public:
  // Types 1-3 draw their block order from `rng` here; the mosaic draws an offset per rendered
  // frame. (focusX, focusY) is the point a zoom closes on or opens from.
  TTransition(int type, bool showing, Random& rng, int focusX = 160, int focusY = 120);

  void Advance(int frame, TVeliskBoard& screen, const TVeliskBoard& before,
               const TVeliskBoard& after);
  void Render(int frame, TVeliskBoard& screen, const TVeliskBoard& before,
              const TVeliskBoard& after);

  int Type() const { return type_; }
  // The 4 x 4 blocks of types 1-3 in the order they appear (block n covers x = (n mod 80) x 4,
  // y = (n div 80) x 4).
  const std::vector<int>& BlockOrder() const { return order_; }

  static constexpr int kBlockColumns = 80, kBlocks = 4800, kBlocksPerFrame = 120;

private:
  int type_;
  bool showing_;
  Random& rng_;
  int focusX_, focusY_;
  std::vector<int> order_;
};

// Stretches `rect` of `source` onto the whole of `target`, nearest neighbour; an empty rect
// draws nothing.
void StretchBoardRect(TVeliskBoard& target, const TVeliskBoard& source, const TRect& rect);
// Mosaic of block size s with offset o (0 <= o < s): every pixel takes the value of its block's
// sample point, clamped to the board.
void MosaicBoard(TVeliskBoard& target, const TVeliskBoard& source, int size, int offset);
// Horizontal wave with amplitude parameter a: row y shifts by
// trunc(sin(2 pi ((16a + 8y) mod 256) / 256) x 2a), uncovered pixels black.
void WaveBoard(TVeliskBoard& target, const TVeliskBoard& source, int amplitude);
// 41-step blend: frame i weighs `before` by 256 - trunc(6.4 i) against `after`.
void CrossFadeBoards(TVeliskBoard& target, const TVeliskBoard& before, const TVeliskBoard& after,
                     int frame);

}  // namespace kestel
