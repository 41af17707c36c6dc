/*
 * Builds the vocabulary's field table at compile time from a list of chunk ranges and keeps every
 * text in one array indexed by chunk ID. Shop and inn views hold a base chunk and read through
 * Text, so they see later changes to the owner's texts.
 */
#include "data/LD_Vocabulary.h"

namespace kestel {
namespace {

// The chunk IDs the vocabulary holds, as inclusive ranges.
constexpr std::pair<int, int> kRanges[] = {
    {1, 37},    {41, 51},   {54, 64},   {67, 77},   {80, 89},   {92, 93},   {95, 95},
    {101, 108}, {110, 110}, {112, 112}, {114, 115}, {117, 117}, {123, 140}, {146, 148},
    {151, 153},
};

// Counts the chunks in all ranges; the static_assert below pins the total at 120.
constexpr size_t CountTexts() {
  size_t n = 0;
  for (auto [a, b] : kRanges) n += b - a + 1;
  return n;
}

constexpr auto MakeRows() {
  std::array<TFieldRow, CountTexts()> rows{};
  size_t i = 0;
  for (auto [a, b] : kRanges) {
    for (int c = a; c <= b; ++c) {
      // Every row is a nameless string field.
      rows[i++] = fields::Custom(static_cast<uint16_t>(c), nullptr, TFieldKind::String);
    }
  }
  return rows;
}

constexpr auto kVocabularyRows = MakeRows();
static_assert(kVocabularyRows.size() == 120);

const std::string kEmpty;

}  // namespace

const TRecordSchema TLcfVocabulary::kSchema{"TLcfVocabulary", kVocabularyRows};

const std::string& TLcfVocabularyShop::At(int i) const { return owner_.Text(base_ + i); }
const std::string& TLcfVocabularyInn::At(int i) const { return owner_.Text(base_ + i); }

// Shop sets start at chunks 41, 54 and 67 and inn sets at 80 and 85; for example shop set 1,
// At(2), reads chunk 56.
TLcfVocabulary::TLcfVocabulary()
    : shops_{TLcfVocabularyShop(*this, 41), TLcfVocabularyShop(*this, 54),
             TLcfVocabularyShop(*this, 67)},
      inns_{TLcfVocabularyInn(*this, 80), TLcfVocabularyInn(*this, 85)} {}

void TLcfVocabulary::Clear() {
  for (auto& t : texts_) t.clear();
}

// Only chunks in the table are bound to texts_; any other chunk leaves d as passed in.
void TLcfVocabulary::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  // Every text is written, even when empty.
  if (kSchema.Find(chunk)) d = TCatalogVarData(&texts_[chunk], false);
}

const std::string& TLcfVocabulary::Text(int id) const {
  // Any id from 0 to kLastChunk is answered from texts_, including IDs between the ranges; others
  // get kEmpty.
  return id >= 0 && id <= kLastChunk ? texts_[id] : kEmpty;
}

void TLcfVocabulary::SetText(int id, const std::string& text) {
  // Unlike Text, this accepts only IDs listed in the table.
  if (kSchema.Find(id)) texts_[id] = text;
}

const TLcfVocabularyShop* TLcfVocabulary::ShopTexts(int set) const {
  // Returns null for a set outside 0..2.
  return set >= 0 && set < 3 ? &shops_[set] : nullptr;
}

const TLcfVocabularyInn* TLcfVocabulary::InnTexts(int set) const {
  return set >= 0 && set < 2 ? &inns_[set] : nullptr;
}

}  // namespace kestel
