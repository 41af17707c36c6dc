/*
 * Maps the music, sound, battle-test party and system records onto their file chunks and adds
 * helpers for the starting party. PartyMembers stores each actor ID as two bytes, low byte first,
 * and PartyMember and SetParty read and write that same layout. PartyCount relies on neither
 * PartySize nor the block alone but takes the smaller of the two. The music and sound records
 * clear to the name "(OFF)".
 */
#include "data/LD_System.h"

namespace kestel {
using namespace fields;

constexpr TFieldRow kMusicRows[] = {
    Text<&TLcfMusic::Name>(1, "Name"),
    Int<&TLcfMusic::FadeIn>(2, "FadeIn", 0),
    Int<&TLcfMusic::Volume>(3, "Volume", 100),
    Int<&TLcfMusic::Tempo>(4, "Tempo", 100),
    Int<&TLcfMusic::Balance>(5, "Balance", 50),
};
const TRecordSchema TLcfMusic::kSchema{"TLcfMusic", kMusicRows};

void TLcfMusic::Clear() {
  TCatalogBaseItem::Clear();
  // Applied after the base Clear, so this name is what a cleared selection holds.
  Name = "(OFF)";
}

constexpr TFieldRow kSoundRows[] = {
    Text<&TLcfSound::Name>(1, "Name"),
    Int<&TLcfSound::Volume>(3, "Volume", 100),
    Int<&TLcfSound::Tempo>(4, "Tempo", 100),
    Int<&TLcfSound::Balance>(5, "Balance", 50),
};
const TRecordSchema TLcfSound::kSchema{"TLcfSound", kSoundRows};

void TLcfSound::Clear() {
  TCatalogBaseItem::Clear();
  Name = "(OFF)";
}

// Rows without names; chunks 11 to 15 fill the five equipment slots in order.
constexpr TFieldRow kTestPlayerRows[] = {
    Int<&TLcfTestPlayerItem::ActorID>(1, nullptr, 1),
    Int<&TLcfTestPlayerItem::Level>(2, nullptr, 1),
    IntAt<&TLcfTestPlayerItem::Equipment, 0>(11, nullptr, 0),
    IntAt<&TLcfTestPlayerItem::Equipment, 1>(12, nullptr, 0),
    IntAt<&TLcfTestPlayerItem::Equipment, 2>(13, nullptr, 0),
    IntAt<&TLcfTestPlayerItem::Equipment, 3>(14, nullptr, 0),
    IntAt<&TLcfTestPlayerItem::Equipment, 4>(15, nullptr, 0),
};
const TRecordSchema TLcfTestPlayerItem::kSchema{"TLcfTestPlayerItem", kTestPlayerRows};

using S = TLcfSystem;
// PartyMembers is a block of 16-bit words; chunks 81 and 82 have no name and are only kept for
// writing back.
constexpr TFieldRow kSystemRows[] = {
    Str<&S::BoatCharSet>(11, "BoatCharSet"),
    Str<&S::ShipCharSet>(12, "ShipCharSet"),
    Str<&S::AirshipCharSet>(13, "AirshipCharSet"),
    Int<&S::BoatIndex>(14, "BoatIndex", 0),
    Int<&S::ShipIndex>(15, "ShipIndex", 0),
    Int<&S::AirshipIndex>(16, "AirshipIndex", 0),
    Str<&S::TitleName>(17, "TitleName"),
    Str<&S::GameOverName>(18, "GameOverName"),
    Str<&S::SystemName>(19, "SystemName"),
    Int<&S::PartySize>(21, "PartySize", 1),
    Block<&S::PartyMembers>(22, "PartyMembers", TFieldHint::Words),
    Nested<&S::TitleMusic>(31, "TitleMusic"),
    Nested<&S::BattleMusic>(32, "BattleMusic"),
    Nested<&S::VictoryMusic>(33, "VictoryMusic"),
    Nested<&S::InnMusic>(34, "InnMusic"),
    Nested<&S::BoatMusic>(35, "BoatMusic"),
    Nested<&S::ShipMusic>(36, "ShipMusic"),
    Nested<&S::AirshipMusic>(37, "AirshipMusic"),
    Nested<&S::GameOverMusic>(38, "GameOverMusic"),
    Nested<&S::CursorSound>(41, "CursorSound"),
    Nested<&S::DecisionSound>(42, "DecisionSound"),
    Nested<&S::CancelSound>(43, "CancelSound"),
    Nested<&S::BuzzerSound>(44, "BuzzerSound"),
    Nested<&S::BattleStartSound>(45, "BattleStartSound"),
    Nested<&S::EscapeSound>(46, "EscapeSound"),
    Nested<&S::EnemyAttackSound>(47, "EnemyAttackSound"),
    Nested<&S::EnemyDamageSound>(48, "EnemyDamageSound"),
    Nested<&S::ActorDamageSound>(49, "ActorDamageSound"),
    Nested<&S::EvasionSound>(50, "EvasionSound"),
    Nested<&S::EnemyDeathSound>(51, "EnemyDeathSound"),
    Nested<&S::ItemSound>(52, "ItemSound"),
    Raw<&S::TeleportEraseTransition>(61, "TeleportEraseTransition"),
    Raw<&S::TeleportShowTransition>(62, "TeleportShowTransition"),
    Raw<&S::BattleStartEraseTransition>(63, "BattleStartEraseTransition"),
    Raw<&S::BattleStartShowTransition>(64, "BattleStartShowTransition"),
    Raw<&S::BattleEndEraseTransition>(65, "BattleEndEraseTransition"),
    Raw<&S::BattleEndShowTransition>(66, "BattleEndShowTransition"),
    Int<&S::TileBackground>(71, "TileBackground", 0),
    Int<&S::FontChoice>(72, "FontChoice", 0),
    Int<&S::EditorSetting81>(81, nullptr, 1),
    Raw<&S::EditorSetting82>(82, nullptr, 1),
    Str<&S::BattleTestBackground>(84, "BattleTestBackground"),
    Nested<&S::TestPlayers>(85, "TestPlayers"),
    Int<&S::EditCount>(91, "EditCount", 0),
};
const TRecordSchema TLcfSystem::kSchema{"TLcfSystem", kSystemRows};

void TLcfSystem::Clear() {
  TCatalogBaseItem::Clear();
  // One starting member, actor 1, stored as two bytes.
  PartyMembers = {1, 0};
}

int TLcfSystem::PartyCount() const {
  // Each member takes two bytes, so an odd trailing byte is ignored.
  int stored = static_cast<int>(PartyMembers.size() / 2);
  // Example: PartySize 4 with a 6-byte block gives 3; a negative PartySize gives 0.
  return std::max(0, std::min(PartySize, stored));
}

int TLcfSystem::PartyMember(int index) const {
  if (index < 0 || index >= PartyCount()) return 0;
  // Low byte first: bytes 5 and 1 give 5 | 256 = 261.
  return PartyMembers[2 * index] | (PartyMembers[2 * index + 1] << 8);
}

void TLcfSystem::SetParty(const std::vector<int>& actorIDs) {
  // PartySize and the block are rebuilt together, so PartyCount afterwards equals the list length.
  PartySize = static_cast<int32_t>(actorIDs.size());
  PartyMembers.clear();
  for (int id : actorIDs) {
    // Only the low 16 bits of each ID are kept.
    PartyMembers.push_back(static_cast<uint8_t>(id & 0xFF));
    PartyMembers.push_back(static_cast<uint8_t>((id >> 8) & 0xFF));
  }
}

}  // namespace kestel
