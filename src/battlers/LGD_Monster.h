// TLcfgMonsterItem: one monster of the running battle: the battler rules answered from its
// database record, its picture and place on the battle screen, and its visual effects (flash,
// hit blink, collapse, explosion). It chooses its own action from the record's rated list.
//
// TLcfgMonster: the monsters of the running battle, built from a troop when the battle starts.
// It also plays battle animations on the monsters (or on the actors, where only the timings
// count) and draws the monsters in depth order. The save container owns the one list; the battle
// scene fills and updates it, the battle actions and the battle-event commands change it.
// Monsters are not saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battlers/LGD_Unit.h"
#include "kit/VeliskSheet.h"
#include "presentation/GR_Animation.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfgMonster;
class TLcfgScreen;
class TLcfgSystem;

// Where a battle animation plays: one monster (its index from 0), every monster, or the actors.
enum TAnimTarget : int { atAllMonsters = -1, atActors = -2 };

class TLcfgMonsterItem : public TLcfgUnitItem {
public:
  static constexpr int kCollapseFrames = 36;
  static constexpr int kExplodeFrames = 20;

  TLcfgMonsterItem(TLcfgBattlerWorld& world, TLcfgMonster& owner);
  const TRecordSchema& Schema() const override { return kNoFields; }

  // A fresh battler of that monster with full HP and MP and its picture (hue shifted).
  void Load(int monsterId);
  // Becomes another monster: HP cut to the new maximum, MP raised to it, a white flash.
  void Transform(int monsterId);
  // The database record; raises "Invalid Monster Chara" when it is gone.
  const TLcfMonsterItem& Record() const;
  // Its place in the list, from 0.
  int Index() const { return ID - 1; }

  void StartFlash(int red, int green, int blue, double strength, int frames);
  void StartBlink(int frames) { BlinkFrames = frames; }
  void StartCollapse() { CollapseFrames = kCollapseFrames; }
  void StartExplosion() { ExplodeFrames = kExplodeFrames; }
  // One frame of every effect.
  void Tick();
  bool IsShown() const { return IsAlive() || CollapseFrames > 0 || ExplodeFrames > 0; }
  int DrawOrderKey() const;

  // The battler rules for monsters.
  std::string GetName() const override;
  int MaxHp() const override { return Record().MaxHp; }
  int MaxMp() const override { return Record().MaxMp; }
  int BaseAttack() const override { return Record().Attack; }
  int BaseDefense() const override { return Record().Defense; }
  int BaseIntelligence() const override { return Record().Intelligence; }
  int BaseAgility() const override { return Record().Agility; }
  int AttributeRank(int attribute) const override { return Record().AttributeRank(attribute); }
  int ConditionRank(int condition) const override { return Record().ConditionRank(condition); }
  // A critical rate of 0 gives no critical hits rather than dividing by zero.
  double CriticalChance() const override;
  int HitRate() const override { return Record().MissesOften ? 70 : 90; }
  bool IsSameSide(const TLcfgUnitItem& other) const override { return other.IsMonster(); }
  bool IsActor() const override { return false; }
  bool IsMonster() const override { return true; }
  // The rated choice of the record's action list (berserk, confused and charged monsters attack).
  void ChooseAction() override;

  int32_t MonsterId = 0;
  int32_t X = 0, Y = 0;
  TVeliskSheet Sheet;
  int32_t FlashRed = 100, FlashGreen = 100, FlashBlue = 100;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;
  int32_t BlinkFrames = 0;
  int32_t CollapseFrames = 0;
  int32_t ExplodeFrames = 0;

private:
  static inline const TRecordSchema kNoFields{"Monster", {}};

  void LoadPicture();
  // The weight of action entry `act` before the rating step: 0 when its condition fails or its
  // skill cannot be used.
  bool ActionConditionHolds(const TLcfMonsterActItem& act) const;
  // A random living party member's position.
  int RandomLivingMember() const;

  TLcfgMonster& owner_;
};

class TLcfgMonster {
public:
  TLcfgMonster(TLcfgBattlerWorld& world, const TResourceFinder& resources);
  TLcfgMonster(const TLcfgMonster&) = delete;
  TLcfgMonster& operator=(const TLcfgMonster&) = delete;

  // The troop's members in order, each at its place and visible unless it starts hidden.
  void SetupTroop(int troopId);
  // Empties the list and stops any animation.
  void Clear();

  int Count() const { return static_cast<int>(list_.size()); }
  // Raises "Invalid Monster Chara" for an index outside the list.
  TLcfgMonsterItem& MonsterAt(int index) const;
  // nullptr outside the list.
  TLcfgMonsterItem* Find(int index) const;
  std::vector<TLcfgUnitItem*> Units() const;
  int AliveCount() const;
  // Effective agility averaged over every listed monster; 1 at least.
  int AverageAgility() const;
  void ChooseActions();

  // Starts animation `animId` (0: a plain monster attack, only its sound and pause) on `target`
  // (a monster index, atAllMonsters or atActors).
  void PlayAnimation(int animId, int target);
  // Once per battle frame: effects tick, the animation moves on, flashing the screen and its
  // targets and playing its sounds.
  void Update(TLcfgSystem& system, TLcfgScreen& screen);
  // The shown monsters in depth order, then the animation over them.
  void Draw(TVeliskBoard& board, const TLcfgScreen& screen);
  // Shown monsters, deepest first (ascending key, equal keys higher index first).
  std::vector<TLcfgMonsterItem*> DrawOrder() const;

  const TLcfGameDatabase& Database() const { return world_.Database(); }
  const TResourceFinder& Resources() const { return resources_; }
  TLcfgBattlerWorld& World() const { return world_; }

  int32_t TroopId = 0;
  int32_t AnimId = 0;
  int32_t AnimTarget = atActors;
  int32_t AnimCounter = 0;
  uint8_t AnimPlaying = 0;
  TLcfAnimationGraphic Graphic;

private:
  void DrawAnimationOn(TVeliskBoard& board, const TLcfgMonsterItem& monster, int frame);

  TLcfgBattlerWorld& world_;
  const TResourceFinder& resources_;
  std::vector<std::unique_ptr<TLcfgMonsterItem>> list_;
};

}  // namespace kestel
