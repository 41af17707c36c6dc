// TLcfgPartyInfo: what belongs to the party as a whole: the members in their order with their
// face pictures, the items carried, the gold, the countdown timer and the play counters. It is
// reset for a new game, saved as one section of a save file, and read or changed by the event
// commands, the field scene, the menus, the shop and the battle. Nothing here reports an error:
// what passes a limit is cut to it, and what is not there to remove is left alone.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battlers/LGD_Player.h"
#include "kit/VeliskSheet.h"

namespace kestel {

class TLcfgPartyInfo : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kMaxMembers = 4;
  static constexpr int kMaxItemCount = 99;
  static constexpr int kMaxGold = 999999;
  static constexpr int kMaxTimerFrames = 359999;
  static constexpr int kFaceSize = 48;

  explicit TLcfgPartyInfo(TLcfgBattlerWorld& world);

  // Every field to its cleared value: no members, items, gold, timer or counts. The face
  // sheets keep their pictures.
  void Clear() override;
  // A new game: cleared, then the database's starting party joins.
  void ResetParty();

  // Members; position 0 is the leader.
  void AddMember(int actorId);     // nothing when full, already a member, or not an actor
  void RemoveMember(int actorId);  // the members behind move up and their faces follow
  bool IsMember(int actorId) const { return PositionOf(actorId) >= 0; }
  int PositionOf(int actorId) const;  // -1 when not a member
  int MemberCount() const { return static_cast<int>(Members.size()); }
  int MemberId(int position) const;  // 0 outside the party
  TLcfgPlayerItem* MemberAt(int position) const;  // nullptr outside the party
  TLcfgPlayerItem* Leader() const { return MemberAt(0); }
  // Loads the face of the member at the position into its sheet (cleared when it has none).
  void RefreshFace(int position);
  TVeliskSheet& FaceSheet(int position) { return FaceSheets.at(static_cast<size_t>(position)); }

  // Items, ascending by ID; counts 1..99.
  int ItemKindCount() const { return static_cast<int>(ItemIds.size()); }
  int ItemIdAt(int i) const;     // 0 outside the list
  int ItemCountAt(int i) const;  // 0 outside the list
  void GainItem(int itemId, int n);  // spent uses stay
  void LoseItem(int itemId, int n);  // spent uses start again
  // One use of an item with a limited number of uses; the last use takes one copy away.
  void SpendItem(int itemId);
  int ItemCount(int itemId) const;
  int EquippedCount(int itemId) const;  // slots of the members holding it
  bool HasItem(int itemId) const { return ItemCount(itemId) > 0 || EquippedCount(itemId) > 0; }
  // Whether the item can be used now, by the game mode.
  bool CanUseItem(int itemId) const;

  void GainGold(int n);
  void LoseGold(int n);

  // The countdown timer, in frames.
  void SetTimer(int seconds);  // the flags stay
  void StartTimer(bool visible, bool inBattle);
  void StopTimer();
  // One frame. Answers whether a whole second passed (event pages that test the timer are then
  // looked at again); the timer stops once it shows 0 seconds.
  bool TickTimer();
  int TimerSeconds() const { return TimerFrames / 60; }

  // Counters.
  void CountBattle() { ++BattleCount; }
  void CountVictory() { ++VictoryCount; }
  void CountDefeat() { ++DefeatCount; }
  void CountEscape() { ++EscapeCount; }
  void CountTurn() { ++TurnCount; }
  void CountStep() { ++StepCount; }
  void ResetTurns() { TurnCount = 0; }
  // Period 0: exactly turn `start`; else turn `start` and every `period` turns after it.
  bool IsTurn(int period, int start) const;

  // Statistics of the members.
  int AverageAgility() const;  // 1 at least
  int AverageLevel() const;    // 1 at least
  // 0 fresh .. 100 exhausted, from HP (twice) and MP; 0 for an empty party.
  int Fatigue() const;
  bool CanCommandAnyone() const;

  // After a step of the player: conditions that hurt on the map every so many steps take HP
  // (never the last one) or MP. Answers whether such a condition struck, for the screen to flash.
  bool ApplyStepDamage();

  // The saved fields.
  std::vector<uint16_t> Members;
  std::vector<uint16_t> ItemIds;
  std::vector<uint8_t> ItemCounts;
  std::vector<uint8_t> ItemUses;
  int32_t Gold = 0;
  int32_t TimerFrames = 0;
  uint8_t TimerRunning = 0;
  uint8_t TimerVisible = 0;
  uint8_t TimerInBattle = 0;
  int32_t BattleCount = 0;
  int32_t VictoryCount = 0;
  int32_t DefeatCount = 0;
  int32_t EscapeCount = 0;
  int32_t TurnCount = 0;
  int32_t StepCount = 0;

  std::array<TVeliskSheet, kMaxMembers> FaceSheets;

protected:
  void AfterLoad() override;
  void BeforeSave() override;

private:
  static const TFieldRow kRows[];

  const TLcfGameDatabase& Db() const { return world_.Database(); }
  int IndexOf(int itemId) const;  // -1 when not carried
  bool MenuCanUseSkillItem(const TLcfItemItem& item) const;

  TLcfgBattlerWorld& world_;
  // Chunks derived around saving and loading.
  int32_t memberCount_ = 0;
  std::vector<uint8_t> memberBytes_;
  int32_t itemKindCount_ = 0;
  std::vector<uint8_t> itemIdBytes_;
};

}  // namespace kestel
