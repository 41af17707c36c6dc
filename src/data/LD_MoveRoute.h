// Move routes: the record kept by event pages and move commands, and the codec of its command
// block. The meaning of each command is the character runtime's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "world/MoveCode.h"

namespace kestel {

// One decoded move command.
struct TLcfMoveRouteItem {
  int32_t Code = 0;
  int32_t SwitchID = 0;  // 32, 33
  std::string Name;      // 34 graphic, 35 sound
  int32_t Index = 0;     // 34
  int32_t Volume = 0, Tempo = 0, Balance = 0;  // 35

  bool operator==(const TLcfMoveRouteItem&) const = default;
};

// Decodes a whole command block; raises EStreamRead when it ends inside a command.
std::vector<TLcfMoveRouteItem> DecodeMoveRoute(TByteReader& stream);
void EncodeMoveRoute(const std::vector<TLcfMoveRouteItem>& commands, TByteWriter& stream);

class TLcfMoveRoute : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t RouteSize = 0;
  std::vector<uint8_t> RouteData;
  uint8_t Repeat = 1;
  uint8_t Skippable = 0;
  std::vector<TLcfMoveRouteItem> Commands;  // decoded from RouteData

  void Clear() override;
  // Replaces the data and decodes it.
  void SetRoute(const uint8_t* bytes, size_t length);
  int Count() const { return static_cast<int>(Commands.size()); }
  // Same number of commands with the same codes in the same order (parameters not compared).
  bool SameRoute(const TLcfMoveRoute& other) const;

protected:
  void AfterLoad() override;
  void BeforeSave() override;
};

}  // namespace kestel
