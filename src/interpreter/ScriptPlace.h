// Where a script line runs, in the words an author finds it by in the editor: the map and the
// event with its page, the common event, or the troop with its battle page, and the line
// (counted from 1, every line of the script counted, the editor's empty block ends too). Fatal
// errors raised by a line carry it, and so does the warning about a command code the
// interpreter does not know:
//
//   Map0012 "Harbour", event 3 "Door", page 1, line 14
//   common event 4 "Rest", line 3, called from Map0012 "Harbour", event 3 "Door", page 1, line 14
//   troop 3 "Slimes", battle page 2, line 5
//
// A name the game leaves empty is left out with its quotes.
#pragma once

#include <cstdint>
#include <string>

namespace kestel {

class TLcfEventItem;
class TLcfCommonEventItem;
class TLcfMonGroupItem;
class TLcfgBaseScripter;
class TLcfgMap;
class TLcfgScriptData;

enum class TScriptSource : uint8_t { Unknown, MapEvent, CommonEvent, BattleEvent };

// What a frame's script was copied from, set when the frame is pushed. Not saved: a frame read
// from a save is recognised by its script when a message needs its place.
struct TScriptOrigin {
  TScriptSource Source = TScriptSource::Unknown;
  int32_t MapId = 0;  // map events: the map unit the event belongs to (0: none loaded)
  int32_t Id = 0;     // the event, the common event or the troop
  int32_t Page = 0;   // the event's page or the troop's battle page; 0: not known
  // The event's, common event's or troop's name as the game stores it, taken when the frame is
  // pushed: the map unit that names an event may be gone (a transfer) when the line fails.
  std::string Name;
};

// A page of `event`, an event of the map unit `map` has loaded.
TScriptOrigin MapEventOrigin(const TLcfgMap& map, const TLcfEventItem& event, int32_t page);
TScriptOrigin CommonEventOrigin(const TLcfCommonEventItem& record);
TScriptOrigin BattleEventOrigin(const TLcfMonGroupItem& troop, int32_t page);

// The place of line `line` (from 1; 0 or less: no line) of `frame`, a frame of `scripter`'s
// stack: the frame's own place, then the frame that called it and, when the stack is deeper,
// the one at its bottom ("..., called from ..., ..., called from ...").
std::string ScriptPlace(const TLcfgBaseScripter& scripter, const TLcfgScriptData& frame, int32_t line);

}  // namespace kestel
