// Switch names of the database (chunk 23); the debug scene lists them.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace kestel {

class TLcfSwitchItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
};

class TLcfSwitch : public TCatalogOf<TLcfSwitchItem> {
public:
  TLcfSwitch() : TCatalogOf("Invalid Switch") {}
};

}  // namespace kestel
