/*
 * Encodes and decodes script lines and ties each scripted record's byte block to its parsed list.
 * AfterLoad parses ScriptData into Script, and BeforeSave packs Script back and sets ScriptSize,
 * so the parsed list is what gets written. Also declares the field layouts of page conditions, map
 * event pages and map events.
 */
#include "data/LD_Event.h"

namespace kestel {
using namespace fields;

namespace {

// Reads in the same order WriteScriptLine writes: code, indent, text, parameter count, then each
// parameter.
void ReadLineInto(TByteReader& stream, TLcfEventScriptLine& line) {
  line.Code = stream.ReadInt();
  line.Indent = stream.ReadInt();
  stream.ReadString(line.Text);
  uint32_t n = stream.ReadCount(1, "parameter");
  line.Params.resize(n);
  for (uint32_t i = 0; i < n; ++i) line.Params[i] = stream.ReadInt();
}

}  // namespace

TLcfEventScriptLine ReadScriptLine(TByteReader& stream) {
  TLcfEventScriptLine line;
  ReadLineInto(stream, line);
  return line;
}

void WriteScriptLine(const TLcfEventScriptLine& line, TByteWriter& stream) {
  stream.WriteInt(line.Code);
  stream.WriteInt(line.Indent);
  stream.WriteString(line.Text);
  stream.WriteCompressed(static_cast<uint32_t>(line.Params.size()));
  for (int32_t p : line.Params) stream.WriteInt(p);
}

void TLcfEventScriptList::Parse(TByteReader& stream) {
  lines_.clear();
  // A line takes at least four bytes; most take a dozen or more.
  lines_.reserve(stream.Remaining() / 12 + 1);
  while (!stream.AtEnd()) ReadLineInto(stream, lines_.emplace_back());
}

void TLcfEventScriptList::Pack(TByteWriter& stream) const {
  for (const auto& line : lines_) WriteScriptLine(line, stream);
}

void TLcfBaseEventPageItem::Clear() {
  TCatalogBaseItem::Clear();
  // The block and the parsed list are set together so they agree: four zero bytes with size 4, and
  // one default line (code 0, indent 0, no text, no parameters) as their parsed form.
  ScriptData.assign(4, 0);
  ScriptSize = 4;
  Script.Clear();
  Script.Add({});
}

void TLcfBaseEventPageItem::AfterLoad() {
  TByteReader r(ScriptData);
  try {
    Script.Parse(r);
  } catch (const EStreamRead&) {
    // Rethrows with the offset reached inside the script block and the owning item's ID, so the
    // error names the record.
    throw EStreamRead(r.Offset(), "script of item " + std::to_string(ID) + " ends inside a line");
  }
}

void TLcfBaseEventPageItem::BeforeSave() {
  TByteWriter w;
  Script.Pack(w);
  // Edits made through Script replace the stored bytes here, and the size follows so the size and
  // block chunks match.
  ScriptData = w.Take();
  ScriptSize = static_cast<int32_t>(ScriptData.size());
}

constexpr TFieldRow kConditionRows[] = {
    Raw<&TLcfEventCondition::Flags>(1, "Flags"),
    Int<&TLcfEventCondition::SwitchA>(2, "SwitchA", 1),
    Int<&TLcfEventCondition::SwitchB>(3, "SwitchB", 1),
    Int<&TLcfEventCondition::VariableID>(4, "VariableID", 1),
    Int<&TLcfEventCondition::VariableValue>(5, "VariableValue", 0),
    Int<&TLcfEventCondition::ItemID>(6, "ItemID", 1),
    Int<&TLcfEventCondition::ActorID>(7, "ActorID", 0),
    Int<&TLcfEventCondition::TimerSeconds>(8, "TimerSeconds", 0),
};
const TRecordSchema TLcfEventCondition::kSchema{"TLcfEventCondition", kConditionRows};

void TLcfEventCondition::Clear() {
  TCatalogBaseItem::Clear();
  // The row default stays 0, so the field is written whenever it is not 0, while a cleared
  // condition starts at actor 1.
  ActorID = 1;
}

using P = TLcfEventPageItem;
constexpr TFieldRow kPageRows[] = {
    Nested<&P::Condition>(2, "Condition"),
    Str<&P::CharSetName>(21, "CharSetName"),
    Int<&P::CharSetIndex>(22, "CharSetIndex", 0),
    Raw<&P::Direction>(23, "Direction", 2),
    Int<&P::Pattern>(24, "Pattern", 1),
    Raw<&P::Transparent>(25, "Transparent"),
    Raw<&P::MoveType>(31, "MoveType"),
    Int<&P::MoveFrequency>(32, "MoveFrequency", 3),
    Raw<&P::Trigger>(33, "Trigger"),
    Raw<&P::Layer>(34, "Layer"),
    Raw<&P::Overlap>(35, "Overlap"),
    Raw<&P::AnimType>(36, "AnimType"),
    Int<&P::MoveSpeed>(37, "MoveSpeed", 3),
    Nested<&P::MoveRoute>(41, "MoveRoute"),
    SizeOf<&TLcfBaseEventPageItem::ScriptSize>(51, "ScriptSize", 52),
    Block<&TLcfBaseEventPageItem::ScriptData>(52, "ScriptData", TFieldHint::Script),
};
const TRecordSchema TLcfEventPageItem::kSchema{"TLcfEventPageItem", kPageRows};

constexpr TFieldRow kEventRows[] = {
    Str<&TLcfEventItem::Name>(1, "Name"),
    Int<&TLcfEventItem::X>(2, "X", 0),
    Int<&TLcfEventItem::Y>(3, "Y", 0),
    Nested<&TLcfEventItem::Pages>(5, "Pages"),
};
const TRecordSchema TLcfEventItem::kSchema{"TLcfEventItem", kEventRows};

void TLcfEventItem::Clear() {
  TCatalogBaseItem::Clear();
  // Creates page 1 only if it is missing, so the event has page 1 after a clear.
  Pages.FindOrCreate(1);
}

}  // namespace kestel
