// Event scripts and the records that own them: script lines and lists with their byte codec,
// the base of every record with a script, and map events with their pages and conditions.
// Scripts are run by the interpreter; pages are chosen by the map-event runtime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_MoveRoute.h"

namespace kestel {

// One script line: the command, its nesting depth, a string and integer parameters.
struct TLcfEventScriptLine {
  int32_t Code = 0;
  int32_t Indent = 0;
  std::string Text;
  std::vector<int32_t> Params;

  int Count() const { return static_cast<int>(Params.size()); }
  int32_t Param(int i) const { return i >= 0 && i < Count() ? Params[i] : 0; }
  void SetParam(int i, int32_t v) {
    if (i >= 0 && i < Count()) Params[i] = v;
  }
  bool operator==(const TLcfEventScriptLine&) const = default;
};

// An ordered list of script lines and its encoding (lines back to back until the block ends).
class TLcfEventScriptList {
public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const TLcfEventScriptLine* Lines(int index) const {
    return index >= 0 && index < Count() ? &lines_[index] : nullptr;
  }
  TLcfEventScriptLine* Lines(int index) {
    return index >= 0 && index < Count() ? &lines_[index] : nullptr;
  }
  void Add(TLcfEventScriptLine line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  // Clears, then reads lines until the stream ends; a block that ends inside a line raises.
  void Parse(TByteReader& stream);
  void Pack(TByteWriter& stream) const;
  void Assign(const TLcfEventScriptList& other) { lines_ = other.lines_; }
  const std::vector<TLcfEventScriptLine>& All() const { return lines_; }

private:
  std::vector<TLcfEventScriptLine> lines_;
};

// Reads one line; exposed for the script fuzz target and the data tool.
TLcfEventScriptLine ReadScriptLine(TByteReader& stream);
void WriteScriptLine(const TLcfEventScriptLine& line, TByteWriter& stream);

// Base of map event pages, common events and battle-event pages: the script as a byte block
// (two chunks of the subclass) and parsed.
class TLcfBaseEventPageItem : public TCatalogItem {
public:
  int32_t ScriptSize = 4;
  std::vector<uint8_t> ScriptData{0, 0, 0, 0};
  TLcfEventScriptList Script;

  void Clear() override;  // four zero bytes: a single end line

protected:
  void AfterLoad() override;
  void BeforeSave() override;
};

// The conditions of a map event page.
class TLcfEventCondition : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  enum : uint8_t {
    kSwitchA = 0x01, kSwitchB = 0x02, kVariable = 0x04, kItem = 0x08, kActor = 0x10, kTimer = 0x20,
  };
  uint8_t Flags = 0;
  int32_t SwitchA = 1;
  int32_t SwitchB = 1;
  int32_t VariableID = 1;
  int32_t VariableValue = 0;
  int32_t ItemID = 1;
  int32_t ActorID = 1;  // written when not 0, cleared to 1: a stored 0 reads back as 1
  int32_t TimerSeconds = 0;

  void Clear() override;
};

// One page of a map event; its ID is the page number.
class TLcfEventPageItem : public TLcfBaseEventPageItem {
public:
  KESTEL_RECORD_SCHEMA
  TLcfEventCondition Condition;
  std::string CharSetName;
  int32_t CharSetIndex = 0;
  uint8_t Direction = 2;
  int32_t Pattern = 1;
  uint8_t Transparent = 0;
  uint8_t MoveType = 0;
  int32_t MoveFrequency = 3;
  uint8_t Trigger = 0;
  uint8_t Layer = 0;
  uint8_t Overlap = 0;
  uint8_t AnimType = 0;
  int32_t MoveSpeed = 3;
  TLcfMoveRoute MoveRoute;
};

class TLcfEventPage : public TCatalogOf<TLcfEventPageItem> {
public:
  TLcfEventPage() : TCatalogOf("Invalid Event Page") {}
};

// One map event.
class TLcfEventItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  int32_t X = 0;
  int32_t Y = 0;
  TLcfEventPage Pages;

  void Clear() override;  // leaves one default page with ID 1
};

class TLcfEvent : public TCatalogOf<TLcfEventItem> {
public:
  TLcfEvent() : TCatalogOf("Invalid Event Name") {}
};

}  // namespace kestel
