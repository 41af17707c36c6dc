// Frame pacing, the skip and reset rules, the driver keys and the idle loop, on a fake clock.
#include <gtest/gtest.h>

#include "common/Error.h"
#include "kit/VeliskDraw.h"
#include "support/FakePlatform.h"

namespace kestel {
namespace {

using platform::KeyEvent;
namespace vk = platform::vk;

struct DrawFixture : ::testing::Test {
  testing::FakePlatform platform;
  TVeliskDraw draw{platform};
  void SetUp() override {
    draw.SetFrameRate(60);
    draw.SetMaxLag(20);
  }
};

TEST_F(DrawFixture, PropertySettersFollowTheirRules) {
  draw.SetFrameRate(0);
  draw.SetFrameRate(-5);
  EXPECT_EQ(draw.FrameRate(), 60);
  EXPECT_NEAR(draw.FrameMs(), 1000.0 / 60, 1e-9);
  draw.SetMaxLag(0);
  EXPECT_EQ(draw.MaxLag(), 1);
  draw.SetMaxLag(1);
  EXPECT_EQ(draw.MaxLag(), 1);
  draw.SetMaxLag(2);
  EXPECT_EQ(draw.MaxLag(), 2);
  TVeliskDraw fresh(platform);
  EXPECT_EQ(fresh.FrameRate(), 20);
  EXPECT_EQ(fresh.MaxLag(), 4);
  EXPECT_EQ(fresh.ScreenMode(), TScreenMode::smFullScreen);
  EXPECT_FALSE(fresh.ScreenZoom());
}

TEST_F(DrawFixture, ScheduleReleasesExactlyFrameRateFramesPerSecondWithoutDrift) {
  for (int second = 1; second <= 10; ++second) {
    for (int i = 0; i < 60; ++i) draw.WaitFrame();
    // The 60th wait of each second ends just past the due time of its last frame, 983.3 ms
    // into that second, whatever the rounding of the 16.67 ms frames before it.
    EXPECT_EQ(platform.Ticks(), uint32_t(1000 * second - 16));
    EXPECT_EQ(draw.Lag(), -1);
  }
  EXPECT_EQ(draw.FrameSlot(), 600);
}

TEST_F(DrawFixture, LagRoundsHalvesToEven) {
  draw.SetFrameRate(10);  // 100 ms frames
  draw.ResetTiming();
  const struct { uint32_t ms; int lag; } cases[] = {{250, 2}, {350, 4}, {149, 1}, {151, 2}, {50, 0}};
  for (const auto& c : cases) {
    platform.SetTicks(c.ms);
    EXPECT_EQ(draw.Lag(), c.lag) << c.ms;
  }
}

TEST_F(DrawFixture, FallingFarBehindRestartsTheScheduleInsteadOfCatchingUp) {
  for (int i = 0; i < 5; ++i) draw.WaitFrame();
  platform.SetTicks(platform.Ticks() + 400);  // 24 frames late
  EXPECT_GT(draw.Lag(), 20);
  const uint32_t before = platform.Ticks();
  draw.WaitFrame();
  EXPECT_LE(draw.Lag(), 0);
  draw.WaitFrame();
  // No burst of catch-up frames: the next wait takes a whole frame.
  EXPECT_GE(platform.Ticks() - before, 16u);
}

TEST_F(DrawFixture, ModeratelyLateLoopCatchesUpWithoutWaiting) {
  draw.WaitFrame();
  platform.SetTicks(platform.Ticks() + 100);  // 6 frames late, under MaxLag
  const uint32_t t = platform.Ticks();
  for (int i = 0; i < 5; ++i) draw.WaitFrame();
  EXPECT_EQ(platform.Ticks() - t, 5u);  // only the 1 ms sleeps
  EXPECT_EQ(draw.Lag(), 0);
}

TEST_F(DrawFixture, ABlockingEventOfMoreThanTwoFramesInsideTheWaitRestartsTheSchedule) {
  draw.WaitFrame();
  bool blocked = false;
  platform.onPump = [&](platform::EventSink&) {
    if (!blocked) {
      blocked = true;
      platform.SetTicks(platform.Ticks() + 40);  // a handler that blocks 40 ms
    }
  };
  draw.WaitFrame();
  EXPECT_EQ(draw.Lag(), 0);  // restarted: the frame after is due at once
  const uint32_t t = platform.Ticks();
  draw.WaitFrame();
  EXPECT_EQ(platform.Ticks() - t, 1u);
  draw.WaitFrame();
  EXPECT_GE(platform.Ticks() - t, 17u);
}

TEST_F(DrawFixture, TerminateDuringTheWaitRaisesAbort) {
  platform.onPump = [&](platform::EventSink& sink) { sink.OnQuit(); };
  EXPECT_THROW(draw.WaitFrame(), EVeliskDrawAbort);
  EXPECT_TRUE(draw.Terminated());
}

TEST_F(DrawFixture, DriverKeysActOnlyInsideTheGameLoop) {
  draw.SetScreenMode(TScreenMode::smWindow);
  draw.Initialize();
  draw.OnKey({vk::F4, true, false});
  EXPECT_EQ(draw.ScreenMode(), TScreenMode::smWindow);  // not in main

  std::vector<KeyEvent> forwarded;
  draw.OnKeyEvent = [&](const KeyEvent& e) { forwarded.push_back(e); };
  int resets = 0, rounds = 0;
  draw.OnMain = [&] {
    if (++rounds == 1) {
      draw.OnKey({vk::F4, true, false});
      EXPECT_EQ(draw.ScreenMode(), TScreenMode::smFullScreen);
      draw.OnKey({vk::F4, true, true});  // Alt+F4 closes, it does not toggle
      EXPECT_EQ(draw.ScreenMode(), TScreenMode::smFullScreen);
      draw.OnKey({vk::Return, true, true});
      EXPECT_EQ(draw.ScreenMode(), TScreenMode::smWindow);
      draw.OnKey({vk::Return, true, false});
      EXPECT_EQ(draw.ScreenMode(), TScreenMode::smWindow);
      draw.OnKey({vk::F5, true, false});
      EXPECT_TRUE(draw.ScreenZoom());
      EXPECT_TRUE(platform.Screen().zoom);
      draw.OnKey({vk::F4, false, false});  // releases do nothing
      EXPECT_EQ(draw.ScreenMode(), TScreenMode::smWindow);
      draw.OnKey({vk::F12, true, false});
      ADD_FAILURE() << "F12 must unwind the loop";
    }
    ++resets;
    draw.Terminate();
  };
  EXPECT_EQ(draw.Run(), 0);
  EXPECT_EQ(rounds, 2);  // the reset started OnMain afresh
  EXPECT_EQ(forwarded.size(), 7u);
}

TEST_F(DrawFixture, TabHeldSkipsTheWaitsAndDrawsEveryFourthFrame) {
  platform.realTime = true;
  auto framesDrawn = [&](int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      drawn += draw.DrawDue();
      draw.WaitFrame();
    }
    return drawn;
  };
  EXPECT_EQ(framesDrawn(8), 8);
  draw.OnKey({vk::Tab, true, false});  // outside the game loop too
  ASSERT_TRUE(draw.FastMode());
  const uint32_t t = platform.Ticks();
  const int64_t slot = draw.FrameSlot();
  EXPECT_EQ(framesDrawn(40), 10);
  EXPECT_EQ(draw.FrameSlot(), slot + 40);  // every frame still counts
  EXPECT_EQ(platform.Ticks(), t);          // and none was waited for
  draw.OnKey({vk::Tab, false, false});
  EXPECT_EQ(draw.Lag(), 0);  // leaving fast mode neither stalls nor bursts
  EXPECT_EQ(framesDrawn(4), 4);
  EXPECT_GE(platform.Ticks() - t, 3 * 16u);  // waited again (the first is due at once)

  draw.OnKey({vk::Tab, true, false});
  draw.OnActivate(false);  // the release goes to another window
  EXPECT_FALSE(draw.FastMode());
}

TEST_F(DrawFixture, KeysDuringAWaitReachTheFrameAfterIt) {
  std::vector<int64_t> frames;
  draw.OnKeyEvent = [&](const KeyEvent&) { frames.push_back(draw.InputFrame()); };
  int waits = 0;
  platform.onPump = [&](platform::EventSink& sink) {
    if (waits == 2) sink.OnKey({vk::Down, true, false});
  };
  for (; waits < 4; ++waits) draw.WaitFrame();
  EXPECT_EQ(frames, (std::vector<int64_t>{3}));
}

TEST_F(DrawFixture, FatalErrorIsShownWithTheCaptionAndEndsWithStatusOne) {
  draw.Initialize();
  draw.SetCaption("My Game");
  draw.OnMain = [] { throw Error("Invalid Hero"); };
  EXPECT_EQ(draw.Run(), 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].first, "My Game");
  EXPECT_EQ(platform.messages[0].second, "Invalid Hero");
  EXPECT_EQ(draw.ScreenMode(), TScreenMode::smWindow);  // full screen is left first
}

TEST_F(DrawFixture, OutOfMemoryHasItsOwnMessageAndAbortIsSilent) {
  draw.OnMain = [] { throw std::bad_alloc(); };
  EXPECT_EQ(draw.Run(), 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].second, "Out of memory");

  testing::FakePlatform quiet;
  TVeliskDraw other(quiet);
  other.OnMain = [] { throw EVeliskDrawAbort(); };
  EXPECT_EQ(other.Run(), 0);
  EXPECT_TRUE(quiet.messages.empty());
}

TEST_F(DrawFixture, PresentStopsOnceTheBoardIsReleased) {
  draw.Present();
  EXPECT_EQ(platform.Presents(), 1);
  draw.ReleaseBoard();
  draw.Present();
  EXPECT_EQ(platform.Presents(), 1);
}

}  // namespace
}  // namespace kestel
