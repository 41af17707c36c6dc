/*
 * Describes an actor record and its learning list for the field-table loader, and adds accessors
 * over the packed curve array and the per-ID rank lists. Clear fills all six curve rows from
 * built-in tables, and Curve and SetCurve share one bounds check. The rank accessors go through
 * the shared list helpers with 2 as the value beyond the list. BeforeSave refreshes both rank
 * counts so each size chunk matches the block it measures.
 */
#include "data/LD_Player.h"

#include <bit>

#include "data/LD_FlagList.h"

namespace kestel {
using namespace fields;

// Raw 16-bit arrays are kept in memory as the file stores them.
static_assert(std::endian::native == std::endian::little);

constexpr TFieldRow kLearningRows[] = {
    Int<&TLcfPlayerLearningItem::Level>(1, "Level", 1),
    Int<&TLcfPlayerLearningItem::SkillID>(2, "SkillID", 1),
};
const TRecordSchema TLcfPlayerLearningItem::kSchema{"TLcfPlayerLearningItem", kLearningRows};

using P = TLcfPlayerItem;
// Curves and InitialEquipment are raw 16-bit arrays kept as the file stores them, which is why a
// little-endian host is required.
constexpr TFieldRow kPlayerRows[] = {
    Str<&P::Name>(1, "Name"),
    Str<&P::Title>(2, "Title"),
    Str<&P::CharSetName>(3, "CharSetName"),
    Int<&P::CharSetIndex>(4, "CharSetIndex", 0),
    Byte<&P::CharSetTransparent>(5, "CharSetTransparent", 0),
    Int<&P::InitialLevel>(7, "InitialLevel", 1),
    Int<&P::MaxLevel>(8, "MaxLevel", 50),
    Byte<&P::CriticalEnabled>(9, "CriticalEnabled", 1),
    Int<&P::CriticalRate>(10, "CriticalRate", 30),
    Str<&P::FaceName>(15, "FaceName"),
    Int<&P::FaceIndex>(16, "FaceIndex", 0),
    Byte<&P::TwoWeapons>(21, "TwoWeapons", 0),
    Byte<&P::FixedEquipment>(22, "FixedEquipment", 0),
    Byte<&P::AutoBattle>(23, "AutoBattle", 0),
    Byte<&P::StrongDefense>(24, "StrongDefense", 0),
    Raw<&P::Curves>(31, "Curves", 0, TFieldHint::Words),
    Int<&P::ExpBase>(41, "ExpBase", 30),
    Int<&P::ExpInflation>(42, "ExpInflation", 30),
    Int<&P::ExpCorrection>(43, "ExpCorrection", 0),
    Raw<&P::InitialEquipment>(51, "InitialEquipment", 0, TFieldHint::Words),
    Int<&P::UnarmedAnimation>(56, "UnarmedAnimation", 1),
    Nested<&P::Learning>(63, "Learning"),
    Byte<&P::OwnSkillCommand>(66, "OwnSkillCommand", 0),
    Str<&P::SkillCommandName>(67, "SkillCommandName"),
    SizeOf<&P::ConditionRankCount>(71, "ConditionRankCount", 72),
    Block<&P::ConditionRanks>(72, "ConditionRanks"),
    SizeOf<&P::AttributeRankCount>(73, "AttributeRankCount", 74),
    Block<&P::AttributeRanks>(74, "AttributeRanks"),
};
const TRecordSchema TLcfPlayerItem::kSchema{"TLcfPlayerItem", kPlayerRows};

namespace {

// The curves of a new actor, levels 1 to 50: A for max HP and MP, B for attack and defense,
// C for intelligence and agility.
constexpr uint16_t kCurveA[50] = {
    40,  43,  49,  55,  60,  66,  72,  79,  85,  92,  98,  105, 112, 120, 127, 135, 143,
    151, 160, 168, 177, 186, 195, 205, 215, 225, 236, 247, 258, 269, 281, 293, 305, 318,
    331, 345, 359, 373, 388, 404, 419, 436, 453, 471, 489, 508, 527, 547, 568, 600};
constexpr uint16_t kCurveB[50] = {
    15, 16, 18, 19, 20, 22, 23, 25, 26,  28,  30,  31,  33,  35,  37,  38,  40,
    42, 44, 47, 49, 51, 53, 55, 58, 60,  63,  65,  68,  71,  74,  77,  80,  83,
    86, 89, 93, 96, 100, 103, 107, 111, 115, 119, 124, 128, 133, 138, 143, 150};
constexpr uint16_t kCurveC[50] = {
    20,  22,  25,  28,  31,  34,  37,  40,  43,  46,  50,  53,  57,  61,  64,  68,  72,
    76,  81,  85,  89,  94,  98,  103, 108, 113, 119, 124, 129, 135, 141, 147, 153, 160,
    166, 173, 180, 187, 194, 202, 210, 218, 227, 236, 245, 254, 264, 274, 284, 300};
// Indexed by curve row: MaxHp and MaxMp share curve A, Attack and Defense share B, Intelligence
// and Agility share C.
constexpr const uint16_t* kDefaultCurves[TLcfPlayerItem::kCurveRows] = {kCurveA, kCurveA, kCurveB,
                                                                        kCurveB, kCurveC, kCurveC};

// True only for rows 0..5 and levels 1..50; the getter and the setter both use it, so out-of-range
// calls read 0 or do nothing.
bool InCurve(int row, int level) {
  return row >= 0 && row < TLcfPlayerItem::kCurveRows && level >= 1 && level <= TLcfPlayerItem::kMaxLevel;
}

}  // namespace

void TLcfPlayerItem::Clear() {
  TCatalogBaseItem::Clear();
  for (int r = 0; r < kCurveRows; ++r) {
    // Row r occupies Curves[r*50] through Curves[r*50+49]; for r = 2 the B table lands at
    // 100..149.
    std::copy_n(kDefaultCurves[r], kMaxLevel, Curves.begin() + r * kMaxLevel);
  }
}

int TLcfPlayerItem::Curve(int row, int level) const {
  // Level is 1-based: row 2, level 10 reads Curves[2*50 + 9], that is Curves[109].
  return InCurve(row, level) ? Curves[row * kMaxLevel + level - 1] : 0;
}

void TLcfPlayerItem::SetCurve(int row, int level, int value) {
  // The value is cast to 16 bits without clamping, so 70000 is stored as 4464.
  if (InCurve(row, level)) Curves[row * kMaxLevel + level - 1] = static_cast<uint16_t>(value);
}

// Both rank getters pass 2 as the value for IDs the list does not reach.
int TLcfPlayerItem::ConditionRank(int conditionID) const { return ListEntry(ConditionRanks, conditionID, 2); }
int TLcfPlayerItem::AttributeRank(int attributeID) const { return ListEntry(AttributeRanks, attributeID, 2); }

void TLcfPlayerItem::SetConditionRank(int conditionID, int rank) {
  // The rank is narrowed to a byte; the field comments give 0..4 as the range.
  SetListEntry(ConditionRanks, conditionID, static_cast<uint8_t>(rank), 2);
}

void TLcfPlayerItem::SetAttributeRank(int attributeID, int rank) {
  SetListEntry(AttributeRanks, attributeID, static_cast<uint8_t>(rank), 2);
}

void TLcfPlayerItem::BeforeSave() {
  // Sizes chunks 71 and 73 from the blocks themselves, so changes made through the setters are
  // written with a matching count.
  ConditionRankCount = static_cast<int32_t>(ConditionRanks.size());
  AttributeRankCount = static_cast<int32_t>(AttributeRanks.size());
}

}  // namespace kestel
