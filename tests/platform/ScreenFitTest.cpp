// Where the picture goes in a window of any size, and the window sizes of F5 and --scale.
#include <gtest/gtest.h>

#include "platform/ScreenFit.h"

namespace kestel::platform {
namespace {

TEST(ScreenFit, TheLargest4By3RectangleCentredWithBarsOnTheOtherSides) {
  const struct { int w, h; FitRect rect; } cases[] = {
      {320, 240, {0, 0, 320, 240}},     // the window's own sizes fill it
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 900, {0, 150, 800, 600}},      // tall: bars above and below
      {1000, 700, {33, 0, 933, 700}},      // not a whole multiple: still 4:3, still centred
      {641, 480, {0, 0, 640, 480}},        // one column spare: no room to grow
      {1, 1, {0, 0, 1, 1}},
      {0, 480, {}}};                       // minimised
  for (const auto& c : cases) EXPECT_EQ(FitPicture(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

TEST(ScreenFit, WindowSizesFollowScaleElseZoom) {
  const struct { int scale; bool zoom; int w, h; } cases[] = {
      {0, false, 320, 240}, {0, true, 640, 480}, {3, true, 960, 720}, {1, true, 320, 240}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    WindowSize(c.scale, c.zoom, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.scale << " " << c.zoom;
  }
}

}  // namespace
}  // namespace kestel::platform
