// A small battle for the battle tests: two actors, two monster kinds and a troop of each, the
// knock-out, sleep and poison conditions, the battle's words, and a stage that records the
// battle message lines instead of running frames.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleActions.h"
#include "battle/LS_Battle.h"
#include "support/SceneRig.h"

namespace kestel::testing {

// The numbers repeat across the enums on purpose, since each kind of thing is looked up in its own
// database table. For example, kAlba, kSlime and kHeal are all 1.
enum TBattleTestId {
  // Actors.
  kAlba = 1, kBrin = 2,
  // Monsters and troops.
  kSlime = 1, kBrute = 2, kSlimeTroop = 1, kBruteTroop = 2,
  // Conditions.
  kSleep = 2, kPoison = 3,
  // Skills and items.
  kHeal = 1, kRevive = 2, kGuard = 3, kHerb = 1, kFang = 2,
};

// The stage of the actions without frames: every line written, every wait counted.
struct LogStage : TBattleStage {
  explicit LogStage(TLcfgMonster& monsters) : monsters(monsters) {}
  // Counts the longest allowed wait, so frames is an upper bound and not what a real scene would
  // spend.
  void Wait(int, int max) override { frames += max; }
  void WaitAnimation() override {
    // Counts one frame for each step down of AnimPlaying, stopping after 10000 so a counter that
    // never reaches zero cannot hang a test.
    for (int i = 0; i < 10000 && monsters.AnimPlaying; ++i) ++animationFrames, --monsters.AnimPlaying;
  }
  void ClearLines(int from) override {
    for (int i = std::max(0, from); i < kLines; ++i) lines[i].clear();
  }
  void SetLine(int line, const std::string& text) override {
    // Indexes lines without a check, so line must be from 0 to kLines - 1. written keeps every
    // line in order, including those overwritten later.
    lines[line] = text;
    written.push_back(text);
  }
  // How many written lines contain `part`.
  int Count(const std::string& part) const {
    int n = 0;
    // A line counts once however often it contains part.
    for (const std::string& line : written) n += line.find(part) != std::string::npos;
    return n;
  }

  TLcfgMonster& monsters;
  std::string lines[kLines];
  std::vector<std::string> written;
  int frames = 0, animationFrames = 0;
};

struct BattleFixture : SceneRig {
  BattleFixture() {
    // Tests count lines through these texts, for example 13 "Ouch!", 20 " dmg", 23 " unharmed", 26
    // " nothing" and 29 " healed". Texts that begin with a space follow a name, as in "Alba
    // unharmed".
    const std::pair<int, const char*> words[] = {
        {1, " appears!"},   {2, "First strike!"}, {3, "Escaped."},       {4, "No escape!"},
        {5, "Victory!"},    {6, "Defeated..."},   {7, " EXP"},           {8, "Found"},
        {9, "!"},           {10, " found"},       {11, " attacks"},      {12, "Critical!"},
        {13, "Ouch!"},      {14, " defends"},     {15, " looks"},        {16, " charges"},
        {17, " explodes"},  {18, " flees"},       {19, " changes"},      {20, " dmg"},
        {21, " unhurt"},    {22, " hurt"},        {23, " unharmed"},     {24, " failed"},
        {25, " resisted"},  {26, " nothing"},     {27, " dodged"},       {28, " used"},
        {29, " healed"},    {30, " up"},          {31, " down"},         {101, "Fight"},
        {102, "Auto"},      {103, "Run"},         {104, "Attack"},       {105, "Guard"},
        {106, "Item"},      {107, "Skill"},       {123, "Level"},        {124, "HP"},
        {125, "MP"},        {129, "H"},           {130, "M"},            {132, "Atk"},
        {133, "Def"},       {36, " up!"},
    };
    for (const auto& [id, text] : words) db.Vocabulary.SetText(id, text);
    db.System.EnemyDamageSound.Name = "Smack";
    db.System.ActorDamageSound.Name = "Ow";
    db.System.EvasionSound.Name = "Whiff";
    db.System.EnemyDeathSound.Name = "Poof";
    db.System.EscapeSound.Name = "Run";
    db.System.EnemyAttackSound.Name = "Claw";

    // The death condition stops acting and persists. Its monster line " is beaten" is what the
    // kill tests count.
    TLcfStatusItem& death = MakeCondition(db, TLcfgUnitItem::kDeath, 100, TStatusRestriction::CannotAct);
    death.Persistence = 1;
    death.ActorMessage = " falls";
    death.MonsterMessage = " is beaten";
    // Sleep also stops acting, which makes a sleeper a target that is never missed.
    TLcfStatusItem& sleep = MakeCondition(db, kSleep, 45, TStatusRestriction::CannotAct);
    sleep.RecoveryChance = 50;
    sleep.RecoveryMessage = " wakes";
    sleep.MonsterMessage = " sleeps";
    TLcfStatusItem& poison = MakeCondition(db, kPoison, 40);
    poison.Persistence = 1;
    poison.RecoveryChance = 10;
    poison.MonsterMessage = " is poisoned";
    poison.ActorMessage = " is poisoned";
    // Every entry of the chance list is 100, so poison always takes when it is applied.
    poison.Chance = {100, 100, 100, 100, 100};

    // Both actors get the same curves, which differ only in name: curve 0 is max HP, 2 is attack,
    // 3 is defense and 5 is agility. Criticals are off, so actor damage has no critical rolls.
    for (int id : {kAlba, kBrin}) {
      TLcfPlayerItem& a = MakeActor(db, id, id == kAlba ? "Alba" : "Brin");
      a.SetCurve(0, 1, 200);  // max HP
      a.SetCurve(1, 1, 40);
      a.SetCurve(2, 1, 100);  // attack
      a.SetCurve(3, 1, 40);   // defense
      a.SetCurve(4, 1, 20);
      a.SetCurve(5, 1, 20);   // agility
      a.ExpBase = 10;
      a.CriticalEnabled = 0;
    }
    // Attack 100 against the actors' defense 40 gives the base of 40 in the spread test, and
    // agility 20 matches the actors, as the miss test assumes.
    TLcfMonsterItem& slime = db.Monsters.FindOrCreate(kSlime);
    slime.Clear();
    slime.Name = "Slime";
    slime.MaxHp = 300;
    slime.Attack = 100;
    slime.Defense = 40;
    slime.Agility = 20;
    slime.Exp = 7;
    slime.Gold = 5;
    TLcfMonsterItem& brute = db.Monsters.FindOrCreate(kBrute);
    brute.Clear();
    brute.Name = "Brute";
    brute.MaxHp = 999;
    brute.Attack = 999;
    brute.Agility = 999;
    // The slime troop puts two slimes at x 100 and 200, and the brute troop one brute at x 100;
    // all stand at y 80.
    for (auto [troopId, monsterId, count] : {std::tuple{kSlimeTroop, kSlime, 2}, std::tuple{kBruteTroop, kBrute, 1}}) {
      TLcfMonGroupItem& troop = db.MonGroups.FindOrCreate(troopId);
      troop.Clear();
      troop.BattlePages.Clear();
      for (int i = 0; i < count; ++i) {
        TLcfMonGroupMonsterItem& m = troop.Members.Add();
        m.MonsterID = monsterId;
        m.X = 100 + 100 * i;
        m.Y = 80;
      }
    }
    // Variance 0 and no intelligence influence make every value exact, so Heal restores exactly 50
    // and costs 4 MP.
    TLcfSkillItem& heal = MakeSkill(db, kHeal, TSkillScope::OneAlly, "Heal");
    heal.AffectsHp = 1;
    heal.BaseValue = 50;
    heal.Variance = 0;
    heal.IntelligenceInfluence = 0;
    heal.MpCost = 4;
    heal.AnimationID = 0;
    heal.UseMessage1 = " casts Heal";
    TLcfSkillItem& revive = MakeSkill(db, kRevive, TSkillScope::OneAlly, "Revive");
    revive.AffectsHp = 1;
    revive.BaseValue = 50;
    revive.Variance = 0;
    revive.IntelligenceInfluence = 0;
    revive.AnimationID = 0;
    revive.SetCondition(TLcfgUnitItem::kDeath, true);
    TLcfSkillItem& guard = MakeSkill(db, kGuard, TSkillScope::User, "Guard");
    guard.AffectsDefense = 1;
    guard.BaseValue = 50;
    guard.Variance = 0;
    guard.IntelligenceInfluence = 0;
    guard.AnimationID = 0;
    // Guard's failure message 2 is the line shown when the raise is already at its limit.
    guard.FailureMessage = 2;
    MakeItem(db, kHerb, TItemType::Medicine, "Herb").HpPoints = 30;
    TLcfItemItem& fang = MakeItem(db, kFang, TItemType::Weapon, "Fang");
    fang.SetCondition(kPoison, true);
    // A chance of 100 means every surviving target struck by Fang is poisoned.
    fang.ConditionChance = 100;
    fang.AnimationID = 0;
  }

  void StartBattleGame() {
    Start();
    Party({kAlba, kBrin});
    System().SceneId = sidBattle;
  }
  TLcfgMonster& Monsters() { return root->SaveData.Monsters; }
  // A dynamic_cast to a reference throws std::bad_cast if the battle scene is of another type.
  TLcfBattleScene& Battle() { return dynamic_cast<TLcfBattleScene&>(Scene(sidBattle)); }
  TBattleParts Parts() {
    TLcfgSaveData& save = root->SaveData;
    // Bundles the save's parts that TLcfBattleActions works on, so a test can drive actions
    // without running scene frames.
    return TBattleParts{save.System, save.Party, save.Actors, save.Monsters, save.Screen, save.World()};
  }
  // Every key press during a blocking loop of the scene becomes a tap of `vk`.
  void TapDuringWaits(int vk) {
    // Each pump sends a press and then a release of vk.
    platform.onPump = [vk](platform::EventSink& sink) {
      sink.OnKey({vk, true, false});
      sink.OnKey({vk, false, false});
    };
  }
  // The battle against `troop` as the field hands it over, set up by its first frame.
  void EnterBattle(int troop, bool canEscape = true, bool canLose = false, bool firstStrike = false) {
    TBattleSetup setup;
    setup.TroopId = troop;
    setup.CanEscape = canEscape;
    setup.CanLose = canLose;
    setup.PartyFirstStrike = firstStrike;
    // The setup claims the field's screen was visible, as if the battle start had flashed.
    setup.ScreenWasVisible = true;
    setup.ResultTarget = &result;
    root->SaveData.Battle = setup;
    System().SceneId = sidBattle;
    // One frame lets the battle scene read the setup and prepare itself.
    Frame();
  }

  uint8_t result = 255;
};

}  // namespace kestel::testing
