// Places of script lines: the names come from the map tree, the frame's origin and, for a frame
// read from a save, from the map unit or the database whose script it copied.
#include "interpreter/ScriptPlace.h"

#include <cstdio>

#include "data/DataBaseObj.h"
#include "data/LD_Event.h"
#include "data/LD_MapTree.h"
#include "interpreter/LGD_Scripter.h"
#include "shell/HelperUtils.h"
#include "world/LGD_Map.h"

namespace kestel {

namespace {

// ` "NAME"` made readable from the game's code page; nothing for an empty name.
std::string Named(const TScriptContext& game, const std::string& name) {
  if (name.empty()) return "";
  return " \"" + (game.Resources ? game.Resources->DisplayName(name) : name) + "\"";
}

// `Map0012 "Harbour"`, named by the map tree.
std::string MapPlace(const TScriptContext& game, int32_t mapId) {
  char file[24];
  std::snprintf(file, sizeof file, "Map%04d", static_cast<int>(mapId));
  const std::unique_ptr<TLcfMapIndex>& tree = game.Map.Context().MapTree;
  const TLcfMapIndexItem* entry = tree ? tree->Find(mapId) : nullptr;
  return file + Named(game, entry ? entry->Name : std::string());
}

// A frame read from a save has no origin: the page of its event, or the common event, whose
// script it copied tells it; its event alone when its script is found nowhere.
TScriptOrigin Recognised(const TScriptContext& game, const TLcfgScriptData& frame) {
  const TLcfMap* unit = game.Map.LoadedMapUnit();
  const TLcfEventItem* event = unit && frame.EventId != 0 ? unit->Events.Find(frame.EventId) : nullptr;
  if (event) {
    for (int i = 0; i < event->Pages.Count(); ++i) {
      const TLcfEventPageItem& page = *event->Pages.Items(i);
      if (page.Script.All() == frame.Script.All()) return MapEventOrigin(game.Map, *event, page.ID);
    }
  }
  if (game.Database) {
    const TLcfCommonEvent& commons = game.Database->CommonEvents;
    for (int i = 0; i < commons.Count(); ++i) {
      const TLcfCommonEventItem& common = *commons.Items(i);
      if (common.Script.All() == frame.Script.All()) return CommonEventOrigin(common);
    }
  }
  if (event) return MapEventOrigin(game.Map, *event, 0);
  return {};
}

std::string FramePlace(const TScriptContext& game, const TLcfgScriptData& frame, int32_t line) {
  const TScriptOrigin origin = frame.Origin.Source == TScriptSource::Unknown ? Recognised(game, frame) : frame.Origin;
  std::string out;
  switch (origin.Source) {
    case TScriptSource::MapEvent:
      if (origin.MapId != 0) out = MapPlace(game, origin.MapId) + ", ";
      out += "event " + std::to_string(origin.Id) + Named(game, origin.Name);
      if (origin.Page > 0) out += ", page " + std::to_string(origin.Page);
      break;
    case TScriptSource::CommonEvent:
      out = "common event " + std::to_string(origin.Id) + Named(game, origin.Name);
      break;
    case TScriptSource::BattleEvent:
      out = "troop " + std::to_string(origin.Id) + Named(game, origin.Name);
      if (origin.Page > 0) out += ", battle page " + std::to_string(origin.Page);
      break;
    case TScriptSource::Unknown:
      out = frame.EventId != 0 ? "event " + std::to_string(frame.EventId) : "event script";
      break;
  }
  if (line > 0) out += ", line " + std::to_string(line);
  return out;
}

}  // namespace

TScriptOrigin MapEventOrigin(const TLcfgMap& map, const TLcfEventItem& event, int32_t page) {
  const TLcfMap* unit = map.LoadedMapUnit();
  return {TScriptSource::MapEvent, unit ? unit->ID : 0, event.ID, page, event.Name};
}

TScriptOrigin CommonEventOrigin(const TLcfCommonEventItem& record) {
  return {TScriptSource::CommonEvent, 0, record.ID, 0, record.Name};
}

TScriptOrigin BattleEventOrigin(const TLcfMonGroupItem& troop, int32_t page) {
  return {TScriptSource::BattleEvent, 0, troop.ID, page, troop.Name};
}

std::string ScriptPlace(const TLcfgBaseScripter& scripter, const TLcfgScriptData& frame, int32_t line) {
  const TScriptContext& game = scripter.Context();
  std::string out = FramePlace(game, frame, line);
  // The frame below a called one is its caller, its line index just past the call.
  const TLcfgScriptDataList& stack = scripter.Stack;
  int depth = 0;
  while (depth < stack.Count() && stack.Items(depth) != &frame) ++depth;
  if (depth == 0 || depth >= stack.Count()) return out;
  const TLcfgScriptData& caller = *stack.Items(depth - 1);
  out += ", called from " + FramePlace(game, caller, caller.LineIndex);
  if (depth >= 2) {
    // The bottom is what the player or the map started; the calls between are left out.
    const TLcfgScriptData& bottom = *stack.Items(0);
    out += std::string(depth > 2 ? ", ..." : "") + ", called from " + FramePlace(game, bottom, bottom.LineIndex);
  }
  return out;
}

}  // namespace kestel
