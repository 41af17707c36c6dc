#include "platform/HeadlessPlatform.h"

#include <cstdio>

namespace kestel::platform {

void HeadlessPlatform::ShowMessage(const std::string& caption, const std::string& text, bool) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace kestel::platform
