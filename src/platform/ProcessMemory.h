// The program's own memory use, for --progress: a soak watches it for leaks.
#pragma once

#include <cstdint>

namespace kestel::platform {

struct ProcessMemory {
  int64_t residentKb = 0;  // resident set now
  int64_t peakKb = 0;      // the highest resident set so far
};

// Read from /proc/self/status; zeros where the system does not tell.
ProcessMemory ReadProcessMemory();

}  // namespace kestel::platform
