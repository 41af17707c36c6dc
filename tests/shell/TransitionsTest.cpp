// Fades and screen transitions: the board at chosen frames against the geometry of each type,
// computed pixel by pixel from two distinct pictures; frame counts through the driver's slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "shell/GameMain.h"
#include "shell/LS_Base.h"
#include "shell/Transitions.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::TempDir;

// The screen is 320 by 240, so types 1-3 split it into 80 by 60 blocks of 4 by 4 pixels, 4800 in
// all, which Covered and ExpectedOrder index row by row.
constexpr int kW = 320, kH = 240;

// Two pictures that differ at every pixel (top bit clear in one, set in the other) and vary
// enough along both axes that a misplaced copy shows.
TVeliskBoard Picture(bool second) {
  // Both pictures fill every pixel from x and y, and only the second sets the top bit, so every
  // pixel of the second differs from the one in the first.
  TVeliskBoard board(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      board.Scanline(y)[x] = second ? static_cast<uint16_t>(0x8000 | (((x * 53) ^ (y * 29)) & 0x7FFF))
                                    : static_cast<uint16_t>((x * 37 + y * 101) & 0x7FFF);
  return board;
}

// Draw copies the chosen picture onto the driver's screen board and counts its calls. Step does
// nothing, so a transition only shows what Draw paints. The zoom reads focusX and focusY through
// PlayerScreenPosition.
struct PictureScene : TLcfScene {
  using TLcfScene::TLcfScene;
  const TVeliskBoard* picture = nullptr;
  int draws = 0;
  int focusX = 160, focusY = 120;
  void Draw() override {
    ++draws;
    if (picture) Game.Draw.Board()->CopyBoard(0, 0, picture->BoundsRect(), *picture);
  }
  void Step() override {}
  void PlayerScreenPosition(int& x, int& y) const override {
    x = focusX;
    y = focusY;
  }
};

// Takes the screen board at the start of every frame wait: the picture of that frame, whether
// it was presented or not.
struct Recorder : TFrameObserver {
  // Must point at the driver before any wait, since OnWaitBegin dereferences it.
  TVeliskDraw* draw = nullptr;
  std::vector<TVeliskBoard> frames;
  std::vector<int> brightness;
  int presents = 0;
  TVeliskBoard presented;
  std::function<void(int64_t)> onWait;
  void OnPresent(const TVeliskBoard& board) override {
    ++presents;
    presented = board;
  }
  // Runs once per frame slot, so frames[i] is what frame i drew even when it was skipped and never
  // presented; onWait lets a test act at a given frame.
  void OnWaitBegin(int64_t slot) override {
    frames.push_back(*draw->Board());
    brightness.push_back(draw->Board()->Brightness);
    if (onWait) onWait(slot);
  }
  // Also drops onWait, so a hook set by one effect does not fire during the next; presented is
  // kept.
  void Clear() {
    frames.clear();
    brightness.clear();
    presents = 0;
    onWait = nullptr;
  }
};

struct TransitionFixture : ::testing::Test {
  TempDir game, config;
  // Declared after config so that folder exists before XDG_CONFIG_HOME points at it for the
  // fixture's lifetime.
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<PictureScene> scene;
  Recorder recorder;
  // black is the target that erasing draws towards in the expected pictures.
  const TVeliskBoard before = Picture(false), after = Picture(true), black{kW, kH};

  void SetUp() override {
    testing::WriteMinimalGame(game);
    TCommandLine cl;
    // A fixed seed makes root->Rng repeat, so the block orders and mosaic offsets can be drawn
    // again from a copy.
    cl.seed = 1234;
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    scene = std::make_unique<PictureScene>(root->Context);
    recorder.draw = &root->Draw;
    root->Draw.SetFrameObserver(&recorder);
    // On the title scene the zoom closes on the screen centre, not on the player.
    root->System.SceneId = sidTitle;
  }
  TVeliskBoard& Screen() { return *root->Draw.Board(); }
  // The screen shows `before` at full brightness and the scene will draw `after`.
  void PrepareShow() {
    Screen().CopyBoard(0, 0, before.BoundsRect(), before);
    Screen().Brightness = 100;
    scene->picture = &after;
    recorder.Clear();
  }
  // The scene shows `before` and is to be erased.
  void PrepareErase() {
    Screen().Brightness = 100;
    scene->picture = &before;
    recorder.Clear();
  }
  // Counts the frame slots the call used up, whether or not each was presented.
  int64_t Frames(const std::function<void()>& run) {
    const int64_t start = root->Draw.FrameSlot();
    run();
    return root->Draw.FrameSlot() - start;
  }
};

// Number of differing pixels, with the first one described in `where`.
int Mismatches(const TVeliskBoard& got, const std::function<uint16_t(int, int)>& expected,
               std::string& where) {
  int count = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint16_t e = expected(x, y);
      if (got.Scanline(y)[x] == e) continue;
      // Only the first mismatch is described; later ones just add to the count.
      if (count++ == 0)
        where = "(" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                std::to_string(got.Scanline(y)[x]) + " expected " + std::to_string(e);
    }
  return count;
}

uint16_t At(const TVeliskBoard& b, int x, int y) { return b.Scanline(y)[x]; }

// Whether pixel (x, y) has been taken from the after picture by frames 0..i of types 1-8.
// `blockFrame` gives the frame in which each 4 x 4 block of types 1-3 appears.
bool Covered(int type, bool showing, const std::vector<int>& blockFrame, int i, int x, int y) {
  // The block of pixel (10,5) is 5/4*80 + 10/4 = 82; it is covered once the frame it appears in is
  // no later than i.
  if (type <= 3) return blockFrame[y / 4 * 80 + x / 4] <= i;
  for (int j = 0; j <= i; ++j) {
    switch (type) {
      case 4:
        // Every five frames one more row in each band of eight is added: showing starts at rows 7,
        // 15, ..., erasing at rows 0, 8, ....
        if (showing ? (y + j / 5 + 1) % 8 == 0 : y % 8 == j / 5 % 8) return true;
        break;
      case 5:
        // Three-row stripes every 6 rows, one added per frame from the top and mirrored from the
        // bottom; frame 39 reaches row 236.
        if ((y >= 6 * j && y < 6 * j + 3) || (y >= 237 - 6 * j && y < 240 - 6 * j)) return true;
        break;
      case 6:
        if ((x >= 8 * j && x < 8 * j + 4) || (x >= 316 - 8 * j && x < 320 - 8 * j)) return true;
        break;
      case 7:
        if ((y >= 3 * j && y < 3 * j + 3) || (y >= 240 - 3 * j && y < 243 - 3 * j) ||
            (x >= 4 * j && x < 4 * j + 4) || (x >= 320 - 4 * j && x < 324 - 4 * j))
          return true;
        break;
      case 8:
        // A rectangle grows from (160,120) by 8 by 6 pixels a frame; at j = 10 it spans x 120-199
        // and y 90-149.
        if (x >= 160 - 4 * j && x < 160 + 4 * j && y >= 120 - 3 * j && y < 120 + 3 * j) return true;
        break;
    }
  }
  return false;
}

// The picture of frame i of a whole-screen type (9-18) from B (before) and A (after).
uint16_t Composed(int type, bool showing, int i, const TVeliskBoard& B, const TVeliskBoard& A,
                  int x, int y, int fx, int fy, int mosaicOffset) {
  switch (type) {
    case 9: return y + 6 * i < kH ? At(B, x, y + 6 * i) : At(A, x, y + 6 * i - kH);
    case 10: return y < 6 * i ? At(A, x, y - 6 * i + kH) : At(B, x, y - 6 * i);
    case 11: return x + 8 * i < kW ? At(B, x + 8 * i, y) : At(A, x + 8 * i - kW, y);
    case 12: return x < 8 * i ? At(A, x - 8 * i + kW, y) : At(B, x - 8 * i, y);
    case 13:
      if (showing) {
        // Showing, the after picture's halves come in from the top and bottom edges; erasing, the
        // before picture splits from the middle outwards.
        if (y < 3 * i) return At(A, x, y - 3 * i + 120);
        if (y >= 240 - 3 * i) return At(A, x, y - (240 - 3 * i) + 120);
        return At(B, x, y);
      }
      if (y < 120 - 3 * i) return At(B, x, y + 3 * i);
      if (y >= 120 + 3 * i) return At(B, x, y - 3 * i);
      return At(A, x, y);
    case 14:
      if (showing) {
        if (x < 4 * i) return At(A, x - 4 * i + 160, y);
        if (x >= 320 - 4 * i) return At(A, x - (320 - 4 * i) + 160, y);
        return At(B, x, y);
      }
      if (x < 160 - 4 * i) return At(B, x + 4 * i, y);
      if (x >= 160 + 4 * i) return At(B, x - 4 * i, y);
      return At(A, x, y);
    case 15: {
      if (showing) {
        const bool left = x < 4 * i, right = x >= 320 - 4 * i, top = y < 3 * i, bottom = y >= 240 - 3 * i;
        if ((left || right) && (top || bottom))
          return At(A, left ? x - 4 * i + 160 : x - (320 - 4 * i) + 160,
                    top ? y - 3 * i + 120 : y - (240 - 3 * i) + 120);
        return At(B, x, y);
      }
      const bool left = x < 160 - 4 * i, right = x >= 160 + 4 * i, top = y < 120 - 3 * i,
                 bottom = y >= 120 + 3 * i;
      if ((left || right) && (top || bottom))
        return At(B, left ? x + 4 * i : x - 4 * i, top ? y + 3 * i : y - 3 * i);
      return At(A, x, y);
    }
    case 16: {
      // m is the frames left. Showing scales an 8i by 6i rectangle of A that moves from the focus
      // to the whole screen; erasing shrinks B's rectangle towards the focus, with fy taken 8
      // pixels higher.
      const int m = 40 - i;
      int l, t, w, h;
      if (showing) {
        l = std::clamp((2 * m * fx + 160 * i) / (80 - i) - 4 * i, 0, 320 - 8 * i);
        t = std::clamp((120 * i + 2 * m * (fy - 8)) / (80 - i) - 3 * i, 0, 240 - 6 * i);
        w = 8 * i, h = 6 * i;
      } else {
        l = std::clamp((2 * i * fx + 160 * m) / (i + 40) + 4 * i - 160, 0, 8 * i);
        t = std::clamp((2 * i * (fy - 8) + 120 * m) / (i + 40) - (120 - 3 * i), 0, 6 * i);
        w = 320 - 8 * i, h = 240 - 6 * i;
      }
      return At(showing ? A : B, l + x * w / kW, t + y * h / kH);
    }
    case 17: {
      // Block size s shrinks from 41 to 1 when showing and grows from 1 to 41 when erasing; each
      // pixel takes the sample of its block shifted by that frame's offset, clamped to the board.
      const int s = showing ? 41 - i : i + 1, o = mosaicOffset, d = s / 2;
      return At(showing ? A : B, std::clamp(s * ((o + d + x) / s) - d, 0, 319),
                std::clamp(s * ((o + d + y) / s) - d, 0, 239));
    }
    case 18: {
      const int a = showing ? 41 - i : i + 1;
      // Each row shifts sideways by up to 2a pixels; a pixel whose source falls off the board is
      // 0.
      const int c = static_cast<int>(std::sin(2 * std::numbers::pi * ((16 * a + 8 * y) % 256) / 256) * 2 * a);
      const int sx = x + c;
      return sx >= 0 && sx < kW ? At(showing ? A : B, sx, y) : 0;
    }
  }
  return 0;
}

// The block order of types 1-3, drawn from a copy of the stream the transition uses.
std::vector<int> ExpectedOrder(int type, Random rng) {
  std::vector<int> order(4800);
  for (int k = 0; k < 4800; ++k) order[k] = type == 3 ? 4799 - k : k;
  // Type 1 shuffles every block; types 2 and 3 keep the top-down or bottom-up order but swap each
  // middle block with one up to 800 places away.
  if (type == 1)
    for (int k = 0; k < 4800; ++k) std::swap(order[k], order[rng.Next(4800)]);
  else if (type == 2 || type == 3)
    for (int k = 800; k <= 3999; ++k) std::swap(order[k], order[k - 800 + rng.Next(1600)]);
  return order;
}

// Every type, shown and erased, takes 41 slots and presents each; frames 0, 1, 10, 20, 33, 39 and
// 40 are compared in full.
TEST_F(TransitionFixture, EveryTypeDrawsItsGeometryFrameByFrame) {
  for (int type = 1; type <= 18; ++type) {
    for (bool showing : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(type) + (showing ? " showing" : " erasing"));
      if (showing) PrepareShow();
      else PrepareErase();
      // The zoom only follows the focus on the field scene, so type 16 runs there with focus
      // (100,60).
      root->System.SceneId = type == 16 ? sidField : sidTitle;
      scene->focusX = 100, scene->focusY = 60;
      // Copied before the call so the block order and mosaic offsets can be replayed from the same
      // point.
      const Random rng = root->Rng;
      const int64_t frames = Frames([&] { showing ? scene->ShowScreen(type) : scene->EraseScreen(type); });
      ASSERT_EQ(frames, 41);
      ASSERT_EQ(recorder.frames.size(), 41u);
      EXPECT_EQ(recorder.presents, 41);
      const TVeliskBoard& B = before;
      const TVeliskBoard& A = showing ? after : black;
      const std::vector<int> order = ExpectedOrder(type, rng);
      std::vector<int> blockFrame(4800);
      // 120 blocks appear per frame: position 1199 lands in frame 9 and the last in frame 39, so
      // frame 40 shows the whole target.
      for (int k = 0; k < 4800; ++k) blockFrame[order[k]] = k / 120;
      // The mosaic draws one offset per rendered frame, in frame order.
      std::vector<int> offsets;
      Random mosaic = rng;
      for (int i = 0; i < 41; ++i) offsets.push_back(mosaic.Next(showing ? 41 - i : i + 1));
      for (int i : {0, 1, 10, 20, 33, 39, 40}) {
        std::string where;
        const int bad = Mismatches(recorder.frames[i], [&](int x, int y) {
          if (type <= 8) return Covered(type, showing, blockFrame, i, x, y) ? At(A, x, y) : At(B, x, y);
          // Frame 0 showing and frame 40 erasing have a zoom rectangle of width 0, so the screen
          // keeps the previous frame's board, or frame 0 itself.
          if (type == 16 && i == (showing ? 0 : 40))  // an empty source rectangle draws nothing
            return At(recorder.frames[showing ? 0 : 39], x, y);
          return Composed(type, showing, i, B, A, x, y, 100, 60, offsets[i]);
        }, where);
        EXPECT_EQ(bad, 0) << "frame " << i << ": first at " << where;
      }
      EXPECT_EQ(Screen().Brightness, showing ? 100 : 0);
    }
  }
}

// Frame 9 holds only the blocks at order positions below 1200.
TEST_F(TransitionFixture, BlocksFollowTheirSweepAndFillTheScreen) {
  // Downward blocks: in the first quarter every shown block lies in the top 20 block rows plus
  // the swap reach of ten rows; upward mirrors it; all three end on the whole after picture.
  for (int type : {1, 2, 3}) {
    PrepareShow();
    scene->ShowScreen(type);
    std::string where;
    EXPECT_EQ(Mismatches(recorder.frames[39], [&](int x, int y) { return At(after, x, y); }, where), 0)
        << "type " << type << " " << where;
    int lowest = kH, highest = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(recorder.frames[9], x, y) == At(after, x, y)) {
          lowest = std::min(lowest, y);
          highest = std::max(highest, y);
        }
    if (type == 2) {
      EXPECT_LT(highest, 4 * 25);
    } else if (type == 3) {
      EXPECT_GE(lowest, kH - 4 * 25);
    } else {
      // The full shuffle scatters the first quarter across more than 200 rows.
      EXPECT_GT(highest - lowest, 200);
    }
  }
}

TEST_F(TransitionFixture, ZoomClosesOnThePlayerOnlyOnTheField) {
  for (uint8_t sceneId : {sidField, sidMenu}) {
    PrepareErase();
    root->System.SceneId = sceneId;
    scene->focusX = 40, scene->focusY = 200;
    scene->EraseScreen(ttZoom);
    // On the menu the zoom ignores the player at (40,200) and closes on (160,120).
    const int fx = sceneId == sidField ? 40 : 160, fy = sceneId == sidField ? 200 : 120;
    std::string where;
    EXPECT_EQ(Mismatches(recorder.frames[30], [&](int x, int y) {
      return Composed(16, false, 30, before, black, x, y, fx, fy, 0);
    }, where), 0) << int(sceneId) << " " << where;
  }
}

TEST_F(TransitionFixture, FadesTakeTheirFrameCounts) {
  struct Case { double step; int frames; };
  // Frames are 100 divided by the step, rounded up: step 3 needs 34 and step 1 needs 100.
  for (Case c : {Case{3, 34}, Case{10, 10}, Case{20, 5}, Case{4, 25}, Case{1, 100}}) {
    Screen().Brightness = 0;
    recorder.Clear();
    EXPECT_EQ(Frames([&] { scene->FadeIn(c.step); }), c.frames) << c.step;
    EXPECT_EQ(Screen().Brightness, 100);
    // The first waited frame already has brightness raised by one step, capped at 100.
    EXPECT_EQ(recorder.brightness.front(), std::min(100, int(c.step)));
    EXPECT_EQ(Frames([&] { scene->FadeOut(c.step); }), c.frames) << c.step;
    EXPECT_EQ(Screen().Brightness, 0);
  }
  // A step that never arrives ends at once instead of hanging.
  EXPECT_EQ(Frames([&] { scene->FadeIn(0); }), 0);
  EXPECT_EQ(Screen().Brightness, 100);
  EXPECT_EQ(Frames([&] { scene->FadeOut(-1); }), 0);
  EXPECT_EQ(Screen().Brightness, 0);
}

TEST_F(TransitionFixture, FlashRunsTwentyBrightFrames) {
  Screen().Brightness = 100;
  recorder.Clear();
  EXPECT_EQ(Frames([&] { scene->Flash(); }), 20);
  std::vector<int> expected;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 10; ++i) expected.push_back(200 - 10 * i);
  EXPECT_EQ(recorder.brightness, expected);
  EXPECT_EQ(Screen().Brightness, 100);
}

TEST_F(TransitionFixture, FadeTransitionFadesOrCrossFades) {
  PrepareErase();
  // Erasing by fade takes as long as FadeOut(3).
  EXPECT_EQ(Frames([&] { scene->EraseScreen(ttFade); }), 34);
  EXPECT_EQ(Screen().Brightness, 0);
  // After an erase the show fades in over 34 frames.
  scene->picture = &after;
  EXPECT_EQ(Frames([&] { scene->ShowScreen(ttFade); }), 34);
  EXPECT_EQ(Screen().Brightness, 100);
  // At full brightness it cross-fades over 41.
  PrepareShow();
  EXPECT_EQ(Frames([&] { scene->ShowScreen(ttFade); }), 41);
  ASSERT_EQ(recorder.frames.size(), 41u);
  for (int i : {0, 13, 25, 40}) {
    // The before weight h falls from 256 at frame 0 to 0 at frame 40; the small term keeps
    // products such as 25 * 6.4 from truncating one too low.
    const int h = 256 - static_cast<int>(std::trunc(i * 6.4 + 1e-9));
    std::string where;
    EXPECT_EQ(Mismatches(recorder.frames[i], [&](int x, int y) {
      const int f = At(before, x, y), g = At(after, x, y);
      auto mix = [&](int shift, int mask) {
        // Each 5-6-5 colour field is mixed on its own. At h = 256 a field gives (256f + g) / 256 =
        // f, since g is below 64, and at h = 0 it gives 257g / 256 = g.
        return ((h * ((f >> shift) & mask) + (257 - h) * ((g >> shift) & mask)) / 256) << shift;
      };
      return static_cast<uint16_t>(mix(11, 31) | mix(5, 63) | mix(0, 31));
    }, where), 0) << "frame " << i << " " << where;
  }
  std::string where;
  EXPECT_EQ(Mismatches(recorder.frames[0], [&](int x, int y) { return At(before, x, y); }, where), 0);
  EXPECT_EQ(Mismatches(recorder.frames[40], [&](int x, int y) { return At(after, x, y); }, where), 0);
}

TEST_F(TransitionFixture, InstantPresentsOnceAndUnknownNumbersOnlyWait) {
  PrepareShow();
  // An instant show uses no frame slot yet presents the new picture once.
  EXPECT_EQ(Frames([&] { scene->ShowScreen(ttInstant); }), 0);
  EXPECT_EQ(recorder.presents, 1);
  std::string where;
  EXPECT_EQ(Mismatches(Screen(), [&](int x, int y) { return At(after, x, y); }, where), 0);
  PrepareErase();
  EXPECT_EQ(Frames([&] { scene->EraseScreen(ttInstant); }), 0);
  EXPECT_EQ(recorder.presents, 1);
  // An instant erase presents an all-zero board.
  EXPECT_EQ(Mismatches(recorder.presented, [&](int, int) { return uint16_t{0}; }, where), 0);

  // Unknown type numbers wait out 41 frames and leave the before picture on screen.
  for (int t : {20, 100, 255}) {
    PrepareShow();
    EXPECT_EQ(Frames([&] { scene->ShowScreen(t); }), 41);
    EXPECT_EQ(recorder.presents, 41);
    for (const TVeliskBoard& frame : recorder.frames)
      EXPECT_EQ(Mismatches(frame, [&](int x, int y) { return At(before, x, y); }, where), 0) << t;
  }
}

TEST_F(TransitionFixture, EveryEraseLeavesTheScreenDark) {
  // Includes 0, ttInstant, and the unknown numbers 19 and 20.
  for (int t = 0; t <= 20; ++t) {
    PrepareErase();
    scene->EraseScreen(t);
    EXPECT_EQ(Screen().Brightness, 0) << t;
  }
}

TEST_F(TransitionFixture, IncrementalTypesKeepBuildingWhileFramesAreSkipped) {
  for (int type : {1, 4, 7, 8, 9}) {
    PrepareShow();
    // Three frames in, the loop falls 12 frames behind and skips drawing until it catches up.
    recorder.onWait = [&](int64_t) {
      // Moving the fake clock 200 ms ahead at the third wait puts the loop behind, so it skips
      // presenting until it catches up.
      if (recorder.frames.size() == 3) platform.SetTicks(platform.Ticks() + 200);
    };
    EXPECT_EQ(Frames([&] { scene->ShowScreen(type); }), 41);
    // Fewer presents than slots proves frames were skipped, yet all 41 slots still pass.
    EXPECT_LT(recorder.presents, 41) << type;
    std::string where;
    const int bad = Mismatches(Screen(), [&](int x, int y) { return At(after, x, y); }, where);
    // Types 1-8 end on the after picture; the scroll's last frame was drawn in time as well.
    EXPECT_EQ(bad, 0) << type << " " << where;
  }
}

TEST_F(TransitionFixture, KeysPressedDuringAnEffectDoNotActAfterwards) {
  const std::vector<std::function<void()>> effects = {
      [&] { Screen().Brightness = 0, scene->FadeIn(10); },
      [&] { Screen().Brightness = 100, scene->FadeOut(10); }, [&] { scene->Flash(); },
      [&] { scene->CrossFade(); }, [&] { scene->ShowScreen(5); }, [&] { scene->EraseScreen(12); }};
  for (size_t n = 0; n < effects.size(); ++n) {
    recorder.Clear();
    scene->picture = &after;
    recorder.onWait = [&](int64_t) {
      if (recorder.frames.size() == 2) {
        // Return is pressed and released during the second frame of the effect.
        root->Input->OnKey({platform::vk::Return, true});
        root->Input->OnKey({platform::vk::Return, false});
      }
    };
    effects[n]();
    // After the effect the next input update must show neither a held key nor a new trigger.
    root->Input->UpdateInput();
    EXPECT_EQ(root->Input->Pressed(), 0) << n;
    EXPECT_EQ(root->Input->Trigger(), 0) << n;
  }
}

}  // namespace
}  // namespace kestel
