// transition-sheet OUT.png [SEED]: one row per transition type (0 to 19), the showing run on
// the left and the erasing run on the right, each as frames 0, 10, 20, 30 and 40 at half size.
// The pictures come from the same transition code the scenes run; the seed feeds the block
// orders and the mosaic.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/Random.h"
#include "kit/VeliskPng.h"
#include "shell/Transitions.h"

namespace kestel {
namespace {

constexpr int kW = 320, kH = 240;
constexpr int kShots[] = {0, 10, 20, 30, 40};
constexpr int kThumbW = kW / 2, kThumbH = kH / 2, kGap = 4, kLabel = 24;

// Before: diagonal colour bands over a grid. After: rings around the centre with a checker.
TVeliskBoard TestPicture(bool after) {
  TVeliskBoard board(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int r, g, b;
      if (!after) {
        r = (x + y) * 255 / (kW + kH);
        g = 64 + (x * 3 % 128);
        b = 255 - y;
        if (x % 40 == 0 || y % 40 == 0) r = g = b = 255;
      } else {
        const int ring = static_cast<int>(std::hypot(x - 160, y - 120)) / 12;
        const bool check = (x / 20 + y / 20) % 2 == 0;
        r = ring % 2 ? 230 : 40;
        g = check ? 200 : 90;
        b = ring % 3 == 0 ? 60 : 180;
      }
      board.Scanline(y)[x] = Rgb565(r, g, b);
    }
  return board;
}

// 3 x 5 digits for the row labels.
constexpr const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                     "111001111001111", "101101111001001", "111100111001111",
                                     "111100111101111", "111001001001001", "111101111101111",
                                     "111101111001111"};

void DrawNumber(TVeliskBoard& sheet, int x, int y, int n) {
  const std::string text = std::to_string(n);
  for (char c : text) {
    const char* glyph = kDigits[c - '0'];
    for (int i = 0; i < 15; ++i)
      if (glyph[i] == '1') sheet.FillColor(Bounds(x + i % 3 * 2, y + i / 3 * 2, 2, 2), 0xFFFFFF);
    x += 8;
  }
}

void PutThumb(TVeliskBoard& sheet, int left, int top, const TVeliskBoard& frame) {
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x) sheet.Scanline(top + y)[left + x] = frame.Scanline(y * 2)[x * 2];
}

// The fade darkens through the sheets' colour pipeline; here the picture is darkened directly.
TVeliskBoard Darkened(const TVeliskBoard& picture, int brightness) {
  TVeliskBoard out = picture;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint16_t c = picture.Scanline(y)[x];
      const int r = (c >> 11) * brightness / 100, g = ((c >> 5) & 63) * brightness / 100,
                b = (c & 31) * brightness / 100;
      out.Scanline(y)[x] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
  return out;
}

int Run(const std::string& path, uint64_t seed) {
  const TVeliskBoard before = TestPicture(false), picture = TestPicture(true), black(kW, kH);
  const int columnW = 5 * (kThumbW + kGap);
  TVeliskBoard sheet(kLabel + 2 * columnW + kGap, kTransitionTypes * (kThumbH + kGap) + kGap);
  sheet.FillColor(sheet.BoundsRect(), 0x303030);
  Random rng(seed);
  for (int type = 0; type < kTransitionTypes; ++type) {
    const int top = kGap + type * (kThumbH + kGap);
    DrawNumber(sheet, 4, top + kThumbH / 2 - 5, type);
    for (int side = 0; side < 2; ++side) {
      const bool showing = side == 0;
      const TVeliskBoard& after = showing ? picture : black;
      TVeliskBoard screen = before;
      TTransition run(type, showing, rng);
      int shot = 0;
      for (int i = 0; i < kTransitionFrames; ++i) {
        if (type == ttFade) {
          if (showing) CrossFadeBoards(screen, before, after, i);
          else screen = Darkened(before, std::max(0, 100 - 3 * (i + 1)));
        } else if (type == ttInstant) {
          screen = after;
        } else {
          run.Advance(i, screen, before, after);
          run.Render(i, screen, before, after);
        }
        if (shot < 5 && i == kShots[shot])
          PutThumb(sheet, kLabel + side * (columnW + kGap) + shot++ * (kThumbW + kGap), top, screen);
      }
    }
  }
  SaveBoardPng(sheet, path);
  std::printf("%s: %d x %d\n", path.c_str(), sheet.Width(), sheet.Height());
  return 0;
}

}  // namespace
}  // namespace kestel

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: transition-sheet OUT.png [SEED]\n");
    return 2;
  }
  try {
    return kestel::Run(argv[1], argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "transition-sheet: %s\n", e.what());
    return 1;
  }
}
