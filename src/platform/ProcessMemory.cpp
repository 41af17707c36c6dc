/*
 * Scans /proc/self/status for the VmRSS and VmHWM lines and stores their kilobyte values; lines
 * that are absent leave zeros.
 */
#include "platform/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kestel::platform {

ProcessMemory ReadProcessMemory() {
  ProcessMemory memory;
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    int64_t kb = 0;
    // Lines that do not start with a key and an integer are skipped.
    if (!(fields >> key >> kb)) continue;
    if (key == "VmRSS:") memory.residentKb = kb;
    else if (key == "VmHWM:") memory.peakKb = kb;
  }
  return memory;
}

}  // namespace kestel::platform
