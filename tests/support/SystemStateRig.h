// A system state with only what it needs around it: a game folder, the audio binding logging
// its calls there, a display driver, the window skin and an empty database. Fixtures of the units
// that use the system state derive from it.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/CodePage.h"
#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "presentation/GR_System.h"
#include "shell/HelperUtils.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace kestel::testing {

struct SystemStateRig {
  SystemStateRig()
      : melvane_(platform_),
        draw_(platform_),
        resources_(game_.Path(), ""),
        graphic_(resources_, codePage_, TFontFiles{}),
        database_(std::make_unique<TLcfGameDatabase>()),
        system_(database_, melvane_, resources_, graphic_, draw_) {
    database_->ClearAll();
  }

  // The audio library calls logged since the last look (the log is opened by the fixture).
  std::string AudioCallsSinceLastLook() {
    std::ifstream in(game_.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    const std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }

  TempDir game_;
  FakePlatform platform_;
  TMelvane melvane_;
  TVeliskDraw draw_;
  TResourceFinder resources_;
  TCodePage codePage_{932};
  TLcfSystemGraphic graphic_;
  std::unique_ptr<TLcfGameDatabase> database_;
  TLcfgSystem system_;

private:
  size_t seen_ = 0;
};

}  // namespace kestel::testing
