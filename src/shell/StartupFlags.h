// What the positional arguments of the command line mean: how the program was started. The
// root keeps them for the run and hands them to the scenes.
#pragma once

#include <string>

namespace kestel {

struct TStartupFlags {
  bool BattleTestMode = false;
  bool TestPlayMode = false;
  bool ShowLogos = true;     // cleared once the title has shown them
  bool ShowTitle = true;
  bool WindowMode = false;   // third argument is exactly "Window"
  std::string TroopArgument; // fourth argument, read in battle-test mode
};

}  // namespace kestel
