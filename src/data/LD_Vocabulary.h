// The vocabulary record (database chunk 21): every fixed text the player shows, 120 strings
// addressed by their chunk ID, with three shop message sets and two inn message sets that are
// runs of those chunks.
#pragma once

#include <array>
#include <string>

#include "data/Catalog.h"

namespace kestel {

class TLcfVocabulary;

// One shop's messages (chunks base..base+10 of the vocabulary).
class TLcfVocabularyShop {
public:
  TLcfVocabularyShop(const TLcfVocabulary& owner, int base) : owner_(owner), base_(base) {}
  const std::string& Greeting() const { return At(0); }
  const std::string& GreetingAgain() const { return At(1); }
  const std::string& BuyCommand() const { return At(2); }
  const std::string& SellCommand() const { return At(3); }
  const std::string& LeaveCommand() const { return At(4); }
  const std::string& BuyWhich() const { return At(5); }
  const std::string& BuyHowMany() const { return At(6); }
  const std::string& Bought() const { return At(7); }
  const std::string& SellWhich() const { return At(8); }
  const std::string& SellHowMany() const { return At(9); }
  const std::string& Sold() const { return At(10); }
  const std::string& At(int i) const;

private:
  const TLcfVocabulary& owner_;
  int base_;
};

// One inn's messages (chunks base..base+4 of the vocabulary).
class TLcfVocabularyInn {
public:
  TLcfVocabularyInn(const TLcfVocabulary& owner, int base) : owner_(owner), base_(base) {}
  const std::string& Greeting() const { return At(0); }
  const std::string& AfterPrice() const { return At(1); }
  const std::string& Question() const { return At(2); }
  const std::string& Stay() const { return At(3); }
  const std::string& Leave() const { return At(4); }
  const std::string& At(int i) const;

private:
  const TLcfVocabulary& owner_;
  int base_;
};

class TLcfVocabulary : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kLastChunk = 153;

  TLcfVocabulary();
  TLcfVocabulary(const TLcfVocabulary&) = delete;  // the sets point back at their owner
  TLcfVocabulary& operator=(const TLcfVocabulary&) = delete;
  void Clear() override;
  void DescribeField(int chunk, TCatalogVarData& d, bool reading) override;

  // The text of chunk `id`; empty for an ID the vocabulary does not have.
  const std::string& Text(int id) const;
  void SetText(int id, const std::string& text);
  // Shop set 0..2 and inn set 0..1; nullptr for another number.
  const TLcfVocabularyShop* ShopTexts(int set) const;
  const TLcfVocabularyInn* InnTexts(int set) const;

private:
  std::array<std::string, kLastChunk + 1> texts_;
  std::array<TLcfVocabularyShop, 3> shops_;
  std::array<TLcfVocabularyInn, 2> inns_;
};

}  // namespace kestel
