// The database's system record (chunk 22): vehicles, title and system pictures, the starting
// party, the default musics, sounds and transitions, and the battle-test party. Read by the
// game-wide system state, which can override most selections at run time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace kestel {

// A music selection; Name "(OFF)" means silence.
class TLcfMusic : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name = "(OFF)";
  int32_t FadeIn = 0;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;

  void Clear() override;
  bool operator==(const TLcfMusic& o) const {
    return Name == o.Name && FadeIn == o.FadeIn && Volume == o.Volume && Tempo == o.Tempo &&
           Balance == o.Balance;
  }
};

// A sound-effect selection; Name "(OFF)" means silence.
class TLcfSound : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string Name = "(OFF)";
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;

  void Clear() override;
  bool operator==(const TLcfSound& o) const {
    return Name == o.Name && Volume == o.Volume && Tempo == o.Tempo && Balance == o.Balance;
  }
};

// One member of the battle-test party.
class TLcfTestPlayerItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t ActorID = 1;
  int32_t Level = 1;
  std::array<int16_t, 5> Equipment{};  // weapon, shield, armour, helmet, accessory

  int Equip(int slot) const { return slot >= 0 && slot < 5 ? Equipment[slot] : 0; }
};

class TLcfTestPlayer : public TCatalogOf<TLcfTestPlayerItem> {
public:
  TLcfTestPlayer() : TCatalogOf("Invalid Hero") {}
};

class TLcfSystem : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  std::string BoatCharSet, ShipCharSet, AirshipCharSet;
  int32_t BoatIndex = 0, ShipIndex = 0, AirshipIndex = 0;
  std::string TitleName, GameOverName, SystemName;
  int32_t PartySize = 1;
  std::vector<uint8_t> PartyMembers{1, 0};  // 16-bit actor IDs, little-endian
  TLcfMusic TitleMusic, BattleMusic, VictoryMusic, InnMusic, BoatMusic, ShipMusic, AirshipMusic,
      GameOverMusic;
  TLcfSound CursorSound, DecisionSound, CancelSound, BuzzerSound, BattleStartSound, EscapeSound,
      EnemyAttackSound, EnemyDamageSound, ActorDamageSound, EvasionSound, EnemyDeathSound,
      ItemSound;
  uint8_t TeleportEraseTransition = 0, TeleportShowTransition = 0;
  uint8_t BattleStartEraseTransition = 0, BattleStartShowTransition = 0;
  uint8_t BattleEndEraseTransition = 0, BattleEndShowTransition = 0;
  int32_t TileBackground = 0;
  int32_t FontChoice = 0;
  int32_t EditorSetting81 = 1;  // editor settings, kept for writing back
  uint8_t EditorSetting82 = 1;
  std::string BattleTestBackground;
  TLcfTestPlayer TestPlayers;
  int32_t EditCount = 0;

  void Clear() override;
  // The actor at position `index` of the starting party; 0 outside the stored entries (the
  // smaller of PartySize and the entries the block actually holds).
  int PartyMember(int index) const;
  int PartyCount() const;
  void SetParty(const std::vector<int>& actorIDs);
};

}  // namespace kestel
