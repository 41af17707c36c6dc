// Every event script and move route of the demo game built into the build tree (the demo_game
// target), for the tests that check each code the demo uses has a row.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MoveRoute.h"
#include "interpreter/EventCode.h"

namespace kestel::testing {

struct TDemoScripts {
  // (where, script) of every map event page, common event and troop battle page.
  std::vector<std::pair<std::string, const TLcfEventScriptList*>> Scripts;
  // (where, commands) of every page's own route and of every set-move-route line.
  std::vector<std::pair<std::string, std::vector<TLcfMoveRouteItem>>> Routes;

  std::vector<std::unique_ptr<TLcfMap>> Maps;
  TLcfGameDatabase Database;
};

inline std::string DemoGameFolder() { return std::string(KESTEL_BINARY_DIR) + "/games/demo/"; }

// Fails the calling test when the demo has not been built; call through ASSERT_NO_FATAL_FAILURE.
inline void LoadDemoScripts(TDemoScripts& demo) {
  const std::string folder = DemoGameFolder();
  ASSERT_TRUE(FileExists(folder + TLcfGameDatabase::kFileName))
      << "the demo game is missing from " << folder << "; build the demo_game target";
  demo.Database.LoadDatabase(folder);
  std::vector<std::string> mapFiles;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Map", 0) == 0 && name.ends_with(".lmu")) mapFiles.push_back(name);
  }
  std::sort(mapFiles.begin(), mapFiles.end());
  ASSERT_FALSE(mapFiles.empty()) << "no map units in " << folder;

  for (const std::string& name : mapFiles) {
    auto map = std::make_unique<TLcfMap>();
    map->LoadFromFile(folder + name);
    for (int e = 0; e < map->Events.Count(); ++e) {
      const TLcfEventItem& event = *map->Events.Items(e);
      for (int p = 0; p < event.Pages.Count(); ++p) {
        const TLcfEventPageItem& page = *event.Pages.Items(p);
        const std::string where =
            name + " event " + std::to_string(event.ID) + " page " + std::to_string(page.ID);
        demo.Scripts.emplace_back(where, &page.Script);
        demo.Routes.emplace_back(where + " route", page.MoveRoute.Commands);
      }
    }
    demo.Maps.push_back(std::move(map));
  }
  for (int c = 0; c < demo.Database.CommonEvents.Count(); ++c) {
    const TLcfCommonEventItem& common = *demo.Database.CommonEvents.Items(c);
    demo.Scripts.emplace_back("common event " + std::to_string(common.ID), &common.Script);
  }
  for (int t = 0; t < demo.Database.MonGroups.Count(); ++t) {
    const TLcfMonGroupItem& troop = *demo.Database.MonGroups.Items(t);
    for (int p = 0; p < troop.BattlePages.Count(); ++p)
      demo.Scripts.emplace_back("troop " + std::to_string(troop.ID) + " page " + std::to_string(p + 1),
                                &troop.BattlePages.Items(p)->Script);
  }

  // A set-move-route line carries its encoded route one byte per parameter from the fifth on.
  for (const auto& [where, script] : demo.Scripts) {
    for (const TLcfEventScriptLine& line : script->All()) {
      if (line.Code != CodeNumber(EventCode::SetMoveRoute)) continue;
      std::vector<uint8_t> bytes;
      for (size_t i = 4; i < line.Params.size(); ++i) bytes.push_back(static_cast<uint8_t>(line.Params[i]));
      TByteReader reader(bytes);
      demo.Routes.emplace_back(where + " set-move-route", DecodeMoveRoute(reader));
    }
  }
}

}  // namespace kestel::testing
