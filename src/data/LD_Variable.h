// Variable names of the database (chunk 24); the debug scene lists them.
#pragma once

#include <string>

#include "data/Catalog.h"

namespace kestel {

class TLcfVariableItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name;
};

class TLcfVariable : public TCatalogOf<TLcfVariableItem> {
public:
  TLcfVariable() : TCatalogOf("Invalid Variable") {}
};

}  // namespace kestel
