// Logical buttons, the repeat rule, the direction rule, Alt and the inactive window.
#include <gtest/gtest.h>

#include "kit/MultiInput.h"
#include "support/FakePlatform.h"

namespace kestel {
namespace {

namespace vk = platform::vk;

// Key feeds one key event of code, down and Alt flag. Each UpdateInput call stands for one frame.
struct InputFixture : ::testing::Test {
  testing::FakePlatform platform;
  TMultiInput input{platform};
  void Key(int code, bool down, bool alt = false) { input.OnKey({code, down, alt}); }
};

// Trigger fires on frame 1, stays quiet until frame 24, then fires every fourth frame: 24, 28, 32,
// 36, 40 within 41 frames. Pressed fires only on frame 1.
TEST_F(InputFixture, HeldKeyTriggersOnItsFirstFrameThenEveryFourFromTheTwentyFourth) {
  Key(vk::Space, true);
  std::vector<int> frames;
  for (int frame = 1; frame <= 41; ++frame) {
    input.UpdateInput();
    EXPECT_EQ(input.Held(), ibDecision);
    EXPECT_EQ(input.Pressed(), frame == 1 ? ibDecision : 0);
    if (input.Trigger()) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 24, 28, 32, 36, 40}));
}

// A press is latched even when the release arrives before the frame. Held is already 0, and the
// next frame clears Pressed and Trigger.
TEST_F(InputFixture, PressAndReleaseWithinOneFrameCountsAsPressedAndTriggerOnly) {
  Key(vk::Letter('Z'), true);
  Key(vk::Letter('Z'), false);
  input.UpdateInput();
  EXPECT_EQ(input.Held(), 0);
  EXPECT_EQ(input.Pressed(), ibDecision);
  EXPECT_EQ(input.Trigger(), ibDecision);
  input.UpdateInput();
  EXPECT_EQ(input.Pressed() | input.Trigger(), 0);
}

// Letter A has no button and must read 0.
TEST_F(InputFixture, EveryKeyOfTheTableMapsToItsButton) {
  const struct { int key; uint16_t bit; } cases[] = {
      {vk::Down, ibDown}, {vk::Numpad(2), ibDown}, {vk::Letter('J'), ibDown},
      {vk::Left, ibLeft}, {vk::Numpad(4), ibLeft}, {vk::Letter('H'), ibLeft},
      {vk::Right, ibRight}, {vk::Numpad(6), ibRight}, {vk::Letter('L'), ibRight},
      {vk::Up, ibUp}, {vk::Numpad(8), ibUp}, {vk::Letter('K'), ibUp},
      {vk::Space, ibDecision}, {vk::Return, ibDecision}, {vk::Letter('Z'), ibDecision},
      {vk::Escape, ibCancel}, {vk::Numpad(0), ibCancel}, {vk::Insert, ibCancel},
      {vk::Letter('X'), ibCancel}, {vk::Letter('C'), ibCancel}, {vk::Letter('V'), ibCancel},
      {vk::Letter('B'), ibCancel}, {vk::Letter('N'), ibCancel},
      {vk::LButton, ibMouseLeft}, {vk::RButton, ibMouseRight}, {vk::Shift, ibShift},
      {vk::Control, ibControl}, {vk::Letter('A'), 0}};
  // Each key is released and updated again before the next case, so no button carries over.
  for (const auto& c : cases) {
    Key(c.key, true);
    input.UpdateInput();
    EXPECT_EQ(input.Held(), c.bit) << c.key;
    Key(c.key, false);
    input.UpdateInput();
  }
}

// Return is pressed with Alt down and is masked while Alt is held. Once Alt is released it reads
// as held, so the key was kept down underneath.
TEST_F(InputFixture, HoldingAltReleasesEveryKeyButTheModifiers) {
  Key(vk::Alt, true);
  Key(vk::Return, true, true);
  Key(vk::Shift, true, true);
  input.UpdateInput();
  EXPECT_EQ(input.Held(), ibShift);
  Key(vk::Alt, false);
  input.UpdateInput();
  EXPECT_EQ(input.Held(), ibShift | ibDecision);
}

// Direction uses numpad codes: 2 down, 4 left, 6 right, 8 up, 0 none. With up and down both held
// they cancel and left gives 4; once left goes too the result is 0.
TEST_F(InputFixture, DirectionTakesTheAxisPressedLast) {
  const struct { int key; bool down; int direction; } steps[] = {
      {vk::Down, true, 2}, {vk::Right, true, 6}, {vk::Right, false, 2},
      {vk::Left, true, 4},  // down held, left added last
      {vk::Down, false, 4}, {vk::Up, true, 8}, {vk::Down, true, 4},  // up and down cancel
      {vk::Left, false, 0}, {vk::Up, false, 2}};
  for (const auto& s : steps) {
    Key(s.key, s.down);
    input.UpdateInput();
    EXPECT_EQ(input.Direction(), s.direction) << s.key << (s.down ? " down" : " up");
  }
}

// Both keys are pressed on the same frame, yet Trigger is expected to carry ibCancel alone.
TEST_F(InputFixture, SimultaneousPressesRepeatTheHighestButton) {
  Key(vk::Space, true);
  Key(vk::Escape, true);
  input.UpdateInput();
  EXPECT_EQ(input.Trigger(), ibCancel);
}

// Deactivating clears every reading on the next update, and key events that arrive while inactive
// are not recorded.
TEST_F(InputFixture, InactiveWindowReadsEmpty) {
  Key(vk::Down, true);
  input.UpdateInput();
  input.SetActive(false);
  input.UpdateInput();
  EXPECT_EQ(input.Held() | input.Pressed() | input.Trigger(), 0);
  EXPECT_EQ(input.Direction(), 0);
  Key(vk::Up, true);  // events while inactive are ignored
  input.UpdateInput();
  EXPECT_EQ(input.Held(), 0);
}

// The axes span -1000 to 1000, a half range of 1000, so the dead zone is 250. An offset of exactly
// 250 stays centred and 251 counts. Button masks 1 and 4 give ibDecision and 2 gives ibCancel.
TEST(InputJoystick, DeadZoneIsAQuarterOfTheHalfRange) {
  testing::FakePlatform platform;
  platform.joystick = {true, 0, 0, -1000, 1000, -1000, 1000, 0};
  TMultiInput input(platform);
  const struct { int x, y; uint32_t buttons; uint16_t held; } cases[] = {
      {250, -250, 0, 0}, {251, 0, 0, ibRight}, {-251, 0, 0, ibLeft},
      {0, 251, 0, ibDown}, {0, -251, 0, ibUp}, {0, 0, 1, ibDecision},
      {0, 0, 4, ibDecision}, {0, 0, 2, ibCancel}};
  for (const auto& c : cases) {
    platform.joystick.x = c.x;
    platform.joystick.y = c.y;
    platform.joystick.buttons = c.buttons;
    input.UpdateInput();
    EXPECT_EQ(input.Held(), c.held) << c.x << "," << c.y << " b" << c.buttons;
  }
}

}  // namespace
}  // namespace kestel
