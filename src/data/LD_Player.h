// Actors of the database (chunk 11): the playable characters with their parameter curves,
// equipment at the start, skills learned by level and condition and attribute ranks. Read once;
// the run-time actor state builds on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace kestel {

// One skill learned on reaching a level.
class TLcfPlayerLearningItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t Level = 1;
  int32_t SkillID = 1;
};

// Skills learned by level; list order is the learning order.
class TLcfPlayerLearning : public TCatalogOf<TLcfPlayerLearningItem> {
public:
  TLcfPlayerLearning() : TCatalogOf("Invalid Skill") {}
};

// The rows of an actor's parameter curves.
enum class TCurveRow : int { MaxHp = 0, MaxMp = 1, Attack = 2, Defense = 3, Intelligence = 4, Agility = 5 };

class TLcfPlayerItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kCurveRows = 6;
  static constexpr int kMaxLevel = 50;

  std::string Name;
  std::string Title;
  std::string CharSetName;
  int32_t CharSetIndex = 0;
  uint8_t CharSetTransparent = 0;
  int32_t InitialLevel = 1;
  int32_t MaxLevel = 50;
  uint8_t CriticalEnabled = 1;
  int32_t CriticalRate = 30;
  std::string FaceName;
  int32_t FaceIndex = 0;
  uint8_t TwoWeapons = 0;
  uint8_t FixedEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongDefense = 0;
  // Row r, level L at [r * 50 + L - 1].
  std::array<uint16_t, kCurveRows * kMaxLevel> Curves{};
  int32_t ExpBase = 30;
  int32_t ExpInflation = 30;
  int32_t ExpCorrection = 0;
  std::array<uint16_t, 5> InitialEquipment{};  // weapon, shield, armour, helmet, accessory
  int32_t UnarmedAnimation = 1;
  TLcfPlayerLearning Learning;
  uint8_t OwnSkillCommand = 0;
  std::string SkillCommandName;
  int32_t ConditionRankCount = 0;
  std::vector<uint8_t> ConditionRanks;  // rank 0..4 per condition ID
  int32_t AttributeRankCount = 0;
  std::vector<uint8_t> AttributeRanks;  // rank 0..4 per attribute ID

  // Fills the curves with the built-in rows.
  void Clear() override;

  // 0 outside rows 0..5 and levels 1..50.
  int Curve(int row, int level) const;
  int Curve(TCurveRow row, int level) const { return Curve(static_cast<int>(row), level); }
  void SetCurve(int row, int level, int value);
  int ConditionRank(int conditionID) const;  // 2 beyond the list
  int AttributeRank(int attributeID) const;  // 2 beyond the list
  void SetConditionRank(int conditionID, int rank);
  void SetAttributeRank(int attributeID, int rank);
  int Equipment(int slot) const { return slot >= 0 && slot < 5 ? InitialEquipment[slot] : 0; }

protected:
  void BeforeSave() override;
};

class TLcfPlayer : public TCatalogOf<TLcfPlayerItem> {
public:
  TLcfPlayer() : TCatalogOf("Invalid Hero") {}
};

}  // namespace kestel
