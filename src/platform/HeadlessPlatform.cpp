/*
 * Headless message boxes only print their text through PrintMessage; the caption and the error
 * flag go unused.
 */
#include "platform/HeadlessPlatform.h"

#include "platform/Warning.h"

namespace kestel::platform {

void HeadlessPlatform::ShowMessage(const std::string&, const std::string& text, bool) {
  PrintMessage(text);
}

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace kestel::platform
