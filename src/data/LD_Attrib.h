// Attributes of the database (chunk 17): physical or magical, with the damage rate of each of
// the five resistance ranks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace kestel {

enum class TAttribType : uint8_t { Physical = 0, Magical = 1 };

class TLcfAttribItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kRanks = 5;
  std::string Name;
  TAttribType AttribType = TAttribType::Physical;
  std::array<int32_t, kRanks> Rate{300, 200, 100, 50, 0};  // percent for ranks 0..4

  // The rate of rank 0..4; 100 for another rank.
  int RateOf(int rank) const { return rank >= 0 && rank < kRanks ? Rate[rank] : 100; }
};

class TLcfAttrib : public TCatalogOf<TLcfAttribItem> {
public:
  TLcfAttrib() : TCatalogOf("Invalid Attribute Name") {}
};

}  // namespace kestel
