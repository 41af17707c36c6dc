// Messages on stderr: one "kestel: " line per line of the text, whatever bytes the text holds.
#include <gtest/gtest.h>

#include "platform/Warning.h"

namespace kestel::platform {
namespace {

using namespace std::string_literals;

TEST(PrintMessage, EveryLineIsPrefixedAndControlBytesAreShown) {
  const struct {
    std::string text, printed;
  } cases[] = {
      {"Invalid Map", "kestel: Invalid Map\n"},
      {"two\nlines", "kestel: two\nkestel: lines\n"},
      // A picture name from a damaged map: the NUL must not cut off the rest.
      {"Panorama/or\0th\x02: not found"s, "kestel: Panorama/or\\x00th\\x02: not found\n"},
      {"tab\tand \xe9", "kestel: tab\tand \xe9\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    PrintMessage(c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
  }
}

}  // namespace
}  // namespace kestel::platform
