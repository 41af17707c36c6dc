// --record: key changes become scripted input that plays back the same presses at the same frames.
#include <gtest/gtest.h>

#include "common/FileUtils.h"
#include "kit/MultiInput.h"
#include "shell/FrameHarness.h"
#include "shell/InputRecorder.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

namespace vk = platform::vk;

std::string ReadText(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct RecorderFixture : ::testing::Test {
  testing::TempDir dir;
  testing::FakePlatform platform;
  TMultiInput input{platform};
};

TEST_F(RecorderFixture, KeysAreNamedByTheButtonTheyPress) {
  const struct { int vk; const char* name; } cases[] = {
      {vk::Space, "decision"},      {vk::Letter('Z'), "decision"}, {vk::Return, "enter"},
      {vk::Letter('H'), "left"},    {vk::Numpad(8), "up"},         {vk::Escape, "cancel"},
      {vk::Letter('N'), "cancel"},  {vk::F12, "f12"},              {vk::Tab, "tab"},
      {vk::LButton, "mouseleft"},   {vk::Letter('A'), ""},         {vk::F1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(TInputRecorder::KeyName(c.vk, input.KeyTable()), c.name) << c.vk;
}

TEST_F(RecorderFixture, ARecordingParsesBackIntoTheSameKeyChanges) {
  const std::string path = dir.File("run.txt");
  {
    TInputRecorder recorder(path, "seed 7\ncommand line: kestel --window");
    recorder.SetKeyTable(input.KeyTable());
    auto key = [&](int code, bool down, int64_t frame) { recorder.OnKey({code, down, false}, frame); };
    key(vk::Down, true, 10);
    key(vk::Down, true, 11);  // a key repeat is no change
    key(vk::Space, true, 12);
    key(vk::Letter('Z'), true, 13);  // a second key of the same button
    key(vk::Space, false, 14);
    key(vk::Letter('Z'), false, 16);  // the button is let go only now
    key(vk::Down, false, 20);
    key(vk::Escape, true, 25);  // a tap within one frame
    key(vk::Escape, false, 25);
    key(vk::Letter('Q'), true, 26);  // a key the game ignores
    key(vk::Up, false, 27);          // released without a press seen: nothing
    key(vk::Right, true, 30);
    recorder.ReleaseAll(33);         // the window lost the focus
    key(vk::Right, false, 35);
    key(vk::Left, true, 40);
    recorder.Finish(44);
  }
  const std::string text = ReadText(path);
  EXPECT_EQ(text.rfind("# seed 7\n# command line: kestel --window\n", 0), 0u) << text;
  EXPECT_NE(text.find("# the run ended at frame 44"), std::string::npos) << text;

  const auto events = ParseScriptedInput(text, path);
  const std::vector<std::tuple<int64_t, int, bool>> expected = {
      {10, vk::Down, true},  {12, vk::Letter('Z'), true}, {16, vk::Letter('Z'), false},
      {20, vk::Down, false}, {25, vk::Letter('X'), true}, {25, vk::Letter('X'), false},
      {30, vk::Right, true}, {33, vk::Right, false},      {40, vk::Left, true},
      {44, vk::Left, false}};
  ASSERT_EQ(events.size(), expected.size()) << text;
  for (size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(std::make_tuple(events[i].frame, events[i].vk, events[i].down), expected[i]) << i;
}

}  // namespace
}  // namespace kestel
