/*
 * Decodes a move route's command block into typed commands after loading and re-encodes it before
 * saving, so Commands is the form callers edit and RouteData with RouteSize is the stored form.
 * AfterLoad and SetRoute fill Commands from RouteData, and BeforeSave rebuilds RouteData and
 * RouteSize from Commands. DecodeMoveRoute and EncodeMoveRoute must read and write each code's
 * parameters in the same order.
 */
#include "data/LD_MoveRoute.h"

namespace kestel {
using namespace fields;

// RouteSize (chunk 11) is declared as the size of chunk 12, the raw command block.
constexpr TFieldRow kMoveRouteRows[] = {
    SizeOf<&TLcfMoveRoute::RouteSize>(11, "RouteSize", 12),
    Block<&TLcfMoveRoute::RouteData>(12, "RouteData", TFieldHint::Route),
    Byte<&TLcfMoveRoute::Repeat>(21, "Repeat", 1),
    Byte<&TLcfMoveRoute::Skippable>(22, "Skippable", 0),
};
const TRecordSchema TLcfMoveRoute::kSchema{"TLcfMoveRoute", kMoveRouteRows};

// Reads commands until the stream is exhausted; codes other than the four handled below carry no
// parameters, so only their code is kept.
std::vector<TLcfMoveRouteItem> DecodeMoveRoute(TByteReader& stream) {
  std::vector<TLcfMoveRouteItem> commands;
  while (!stream.AtEnd()) {
    TLcfMoveRouteItem c;
    c.Code = stream.ReadInt();
    switch (static_cast<MoveCode>(c.Code)) {
      case MoveCode::SwitchOn:
      case MoveCode::SwitchOff: c.SwitchID = stream.ReadInt(); break;
      case MoveCode::ChangeGraphic:
        stream.ReadString(c.Name);
        c.Index = stream.ReadInt();
        break;
      case MoveCode::PlaySound:
        stream.ReadString(c.Name);
        c.Volume = stream.ReadInt();
        c.Tempo = stream.ReadInt();
        c.Balance = stream.ReadInt();
        break;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

// Writes exactly the layout DecodeMoveRoute reads, so decoding this output gives back the same
// list.
void EncodeMoveRoute(const std::vector<TLcfMoveRouteItem>& commands, TByteWriter& stream) {
  for (const TLcfMoveRouteItem& c : commands) {
    stream.WriteInt(c.Code);
    switch (static_cast<MoveCode>(c.Code)) {
      case MoveCode::SwitchOn:
      case MoveCode::SwitchOff: stream.WriteInt(c.SwitchID); break;
      case MoveCode::ChangeGraphic:
        stream.WriteString(c.Name);
        stream.WriteInt(c.Index);
        break;
      case MoveCode::PlaySound:
        stream.WriteString(c.Name);
        stream.WriteInt(c.Volume);
        stream.WriteInt(c.Tempo);
        stream.WriteInt(c.Balance);
        break;
    }
  }
}

void TLcfMoveRoute::Clear() {
  TCatalogBaseItem::Clear();
  Commands.clear();
}

// RouteSize is set to the byte length before decoding; a truncated block throws from AfterLoad
// after RouteData has already been replaced.
void TLcfMoveRoute::SetRoute(const uint8_t* bytes, size_t length) {
  RouteData.assign(bytes, bytes + length);
  RouteSize = static_cast<int32_t>(length);
  AfterLoad();
}

void TLcfMoveRoute::AfterLoad() {
  TByteReader r(RouteData);
  try {
    Commands = DecodeMoveRoute(r);
  } catch (const EStreamRead& e) {
    // Rethrown with the reader's offset so the error points at the byte where the partial command
    // stopped.
    throw EStreamRead(r.Offset(), "move route ends inside a command");
  }
}

void TLcfMoveRoute::BeforeSave() {
  TByteWriter w;
  EncodeMoveRoute(Commands, w);
  // The previous RouteData is discarded, so edits must go through Commands to survive a save.
  RouteData = w.Take();
  RouteSize = static_cast<int32_t>(RouteData.size());
}

bool TLcfMoveRoute::SameRoute(const TLcfMoveRoute& other) const {
  if (Commands.size() != other.Commands.size()) return false;
  for (size_t i = 0; i < Commands.size(); ++i) {
    if (Commands[i].Code != other.Commands[i].Code) return false;
  }
  return true;
}

}  // namespace kestel
