// Finding the code page of arbitrary text in both tiers, and the code page cache's reader over
// arbitrary bytes: whatever it accepts, it writes back and reads again unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "data/CodePageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kestel::TCodePageCache cache("/game/");
  if (const auto choice = cache.Parse(bytes)) {
    const auto again = cache.Parse(cache.Format(*choice));
    if (!again || again->Number != choice->Number || again->Reason != choice->Reason ||
        again->Details != choice->Details)
      __builtin_trap();
  }
  // Lines up to a 0 byte are the author's texts, those after it the editor's defaults.
  std::vector<std::string> own, defaults;
  std::vector<std::string>* tier = &own;
  std::string line;
  for (const char c : bytes) {
    if (c == '\n' || c == '\0') {
      tier->push_back(line);
      line.clear();
      if (c == '\0') tier = &defaults;
    } else {
      line += c;
    }
  }
  tier->push_back(line);
  kestel::DetectCodePage(own, defaults);
  return 0;
}
