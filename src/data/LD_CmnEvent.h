// Common events of the database (chunk 25): named scripts started automatically, run in
// parallel, or called from other scripts.
#pragma once

#include <string>

#include "data/LD_Event.h"

namespace kestel {

enum class TCommonTrigger : uint8_t { AutoStart = 3, Parallel = 4, Call = 5 };

class TLcfCommonEventItem : public TLcfBaseEventPageItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
  uint8_t Trigger = 5;
  uint8_t UseSwitch = 0;
  int32_t SwitchID = 1;
};

class TLcfCommonEvent : public TCatalogOf<TLcfCommonEventItem> {
public:
  TLcfCommonEvent() : TCatalogOf("Invalid Common Event") {}
};

}  // namespace kestel
