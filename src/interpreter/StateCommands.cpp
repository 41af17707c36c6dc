// Switch, variable, timer, gold, item and party commands, and the cell readers.
#include "interpreter/StateCommands.h"

#include <algorithm>
#include <climits>

#include "battlers/LGD_PartyInfo.h"
#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptContext.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"

namespace kestel {

namespace {

enum TValueKind : int32_t { vkConstant = 0, vkVariable = 1 };
// Which switches or variables a command changes: parameter 1 alone, parameters 1..2, or the one
// variable parameter 1 names.
enum TTargetScope : int32_t { tsSingle = 0, tsRange = 1, tsByVariable = 2 };
enum TSwitchOperation : int32_t { soOn = 0, soOff = 1, soToggle = 2 };
enum TVariableOperator : int32_t { voSet, voAdd, voSubtract, voMultiply, voDivide, voRemainder };
enum TTimerOperation : int32_t { toSet = 0, toStart = 1, toStop = 2 };
enum TChange : int32_t { chAdd = 0, chRemove = 1 };
enum TItemData : int32_t { idCarried = 0, idEquipped = 1 };

TLcfgSystem& System(const TCommandStep& step) { return step.Game.System; }

// The inclusive range of switch or variable numbers a line names; empty when First > Last.
// Numbers below 1 or above the store's limit change nothing, so the range is cut to those that
// can: a damaged range then does not run for billions of rounds.
struct TTargets {
  int64_t First = 1, Last = 0;
};

TTargets Targets(const TCommandStep& step) {
  const TLcfEventScriptLine& line = step.Line;
  int64_t first = 0, last = -1;
  switch (line.Param(0)) {
    case tsSingle: first = last = line.Param(1); break;
    case tsRange: first = line.Param(1), last = line.Param(2); break;
    case tsByVariable: first = last = System(step).Variable(line.Param(1)); break;
    default: return {};
  }
  return {std::max<int64_t>(first, 1), std::min<int64_t>(last, TLcfgSystem::kMaxSwitchId)};
}

// Operands of the variable command, by source (parameter 4), from parameters 5 and 6.

int64_t Operand(const TCommandStep& s) { return s.Line.Param(5); }
int64_t Detail(const TCommandStep& s) { return s.Line.Param(6); }

int64_t ConstantOperand(const TCommandStep& s) { return Operand(s); }

int64_t VariableOperand(const TCommandStep& s) { return System(s).Variable(s.Line.Param(5)); }

int64_t VariableByVariableOperand(const TCommandStep& s) {
  return System(s).Variable(System(s).Variable(s.Line.Param(5)));
}

// Inclusive, either bound may be the larger; drawn anew for every target.
int64_t RandomOperand(const TCommandStep& s) {
  const int64_t lo = std::min(Operand(s), Detail(s)), hi = std::max(Operand(s), Detail(s));
  const int64_t span = hi - lo + 1;
  Random& rng = s.Game.Rng;
  if (span <= INT32_MAX) return lo + rng.Next(static_cast<int32_t>(span));
  return lo + static_cast<int64_t>(rng.NextU32() % static_cast<uint64_t>(span));
}

int64_t ItemOperand(const TCommandStep& s) {
  const TLcfgPartyInfo& party = s.Game.Party;
  const int32_t item = s.Line.Param(5);
  switch (s.Line.Param(6)) {
    case idCarried: return party.ItemCount(item);
    case idEquipped: return party.EquippedCount(item);
    default: return 0;
  }
}

using TActorField = int (*)(const TLcfgPlayerItem&);
// By parameter 6: level, experience, HP, MP, max HP, max MP, attack, defense, intelligence,
// agility, then the item in each of the five equipment slots.
constexpr TActorField kActorFields[] = {
    [](const TLcfgPlayerItem& a) -> int { return a.Level; },
    [](const TLcfgPlayerItem& a) -> int { return a.Exp; },
    [](const TLcfgPlayerItem& a) -> int { return a.Hp; },
    [](const TLcfgPlayerItem& a) -> int { return a.Mp; },
    [](const TLcfgPlayerItem& a) { return a.MaxHp(); },
    [](const TLcfgPlayerItem& a) { return a.MaxMp(); },
    [](const TLcfgPlayerItem& a) { return a.Attack(); },
    [](const TLcfgPlayerItem& a) { return a.Defense(); },
    [](const TLcfgPlayerItem& a) { return a.Intelligence(); },
    [](const TLcfgPlayerItem& a) { return a.Agility(); },
    [](const TLcfgPlayerItem& a) { return a.EquipmentAt(0); },
    [](const TLcfgPlayerItem& a) { return a.EquipmentAt(1); },
    [](const TLcfgPlayerItem& a) { return a.EquipmentAt(2); },
    [](const TLcfgPlayerItem& a) { return a.EquipmentAt(3); },
    [](const TLcfgPlayerItem& a) { return a.EquipmentAt(4); },
};

int64_t ActorOperand(const TCommandStep& s) {
  const TLcfgPlayerItem& actor = s.Game.Battlers.Actors().Get(s.Line.Param(5));
  const int32_t field = s.Line.Param(6);
  return field >= 0 && field < static_cast<int32_t>(std::size(kActorFields)) ? kActorFields[field](actor) : 0;
}

constexpr int32_t kMapField = 0;
// Facings 0 up, 1 right, 2 down, 3 left as keypad digits.
constexpr int kFacingKeys[] = {8, 6, 2, 4};

using TCharacterField = int (*)(const TLcfgCharacter&);
// By parameter 6: map, x, y, facing, screen x, screen y.
constexpr TCharacterField kCharacterFields[] = {
    [](const TLcfgCharacter& c) -> int { return c.MapId; },
    [](const TLcfgCharacter& c) -> int { return c.X; },
    [](const TLcfgCharacter& c) -> int { return c.Y; },
    [](const TLcfgCharacter& c) { return c.Facing < std::size(kFacingKeys) ? kFacingKeys[c.Facing] : 0; },
    [](const TLcfgCharacter& c) { return c.ScreenX(); },
    [](const TLcfgCharacter& c) { return c.ScreenY(); },
};

int64_t CharacterOperand(const TCommandStep& s) {
  const TLcfgCharacter& character = s.Scripter.CharacterByCode(s.Line.Param(5), s.Frame);
  const int32_t field = s.Line.Param(6);
  // Map events keep no map number of their own: they stand on the player's map.
  if (field == kMapField && dynamic_cast<const TLcfgEventItem*>(&character))
    return s.Game.Map.Player ? s.Game.Map.Player->MapId : 0;
  return field >= 0 && field < static_cast<int32_t>(std::size(kCharacterFields)) ? kCharacterFields[field](character)
                                                                                   : 0;
}

using TPartyField = int64_t (*)(const TCommandStep&);
// By parameter 5: gold, timer seconds, party size, saves, battles, victories, defeats, escapes,
// the music's position.
constexpr TPartyField kPartyFields[] = {
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.Gold; },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.TimerSeconds(); },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.MemberCount(); },
    [](const TCommandStep& s) -> int64_t { return System(s).SaveCount; },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.BattleCount; },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.VictoryCount; },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.DefeatCount; },
    [](const TCommandStep& s) -> int64_t { return s.Game.Party.EscapeCount; },
    [](const TCommandStep& s) -> int64_t { return System(s).Audio().MelvaneGetMidiTick(); },
};

int64_t PartyOperand(const TCommandStep& s) {
  const int32_t field = s.Line.Param(5);
  return field >= 0 && field < static_cast<int32_t>(std::size(kPartyFields)) ? kPartyFields[field](s) : 0;
}

using TMonsterField = int (*)(const TLcfgUnitItem&);
// By parameter 6: HP, MP, max HP, max MP, attack, defense, intelligence, agility.
constexpr TMonsterField kMonsterFields[] = {
    [](const TLcfgUnitItem& m) -> int { return m.Hp; },
    [](const TLcfgUnitItem& m) -> int { return m.Mp; },
    [](const TLcfgUnitItem& m) { return m.MaxHp(); },
    [](const TLcfgUnitItem& m) { return m.MaxMp(); },
    [](const TLcfgUnitItem& m) { return m.Attack(); },
    [](const TLcfgUnitItem& m) { return m.Defense(); },
    [](const TLcfgUnitItem& m) { return m.Intelligence(); },
    [](const TLcfgUnitItem& m) { return m.Agility(); },
};

// A monster the battle does not have (or any outside a battle) reads 0.
int64_t MonsterOperand(const TCommandStep& s) {
  const std::vector<TLcfgUnitItem*> monsters = s.Game.Battlers.Monsters();
  const int32_t index = s.Line.Param(5), field = s.Line.Param(6);
  if (index < 0 || index >= static_cast<int32_t>(monsters.size()) || !monsters[static_cast<size_t>(index)]) return 0;
  if (field < 0 || field >= static_cast<int32_t>(std::size(kMonsterFields))) return 0;
  return kMonsterFields[field](*monsters[static_cast<size_t>(index)]);
}

using TOperandSource = int64_t (*)(const TCommandStep&);
// By parameter 4.
constexpr TOperandSource kOperandSources[] = {
    ConstantOperand, VariableOperand, VariableByVariableOperand, RandomOperand, ItemOperand,
    ActorOperand,    CharacterOperand, PartyOperand,             MonsterOperand,
};

int64_t VariableOperandOf(const TCommandStep& s) {
  const int32_t source = s.Line.Param(4);
  return source >= 0 && source < static_cast<int32_t>(std::size(kOperandSources)) ? kOperandSources[source](s) : 0;
}

using TVariableOperation = int64_t (*)(int64_t value, int64_t operand);
// By parameter 3, in 64 bits so that no product of two variables overflows; division truncates
// towards zero and the remainder takes the dividend's sign.
constexpr TVariableOperation kVariableOperations[] = {
    [](int64_t, int64_t o) { return o; },
    [](int64_t v, int64_t o) { return v + o; },
    [](int64_t v, int64_t o) { return v - o; },
    [](int64_t v, int64_t o) { return v * o; },
    [](int64_t v, int64_t o) { return v / o; },
    [](int64_t v, int64_t o) { return v % o; },
};

}  // namespace

int32_t SourceValue(const TCommandStep& step, int kindParam) {
  const int32_t value = step.Line.Param(kindParam + 1);
  switch (step.Line.Param(kindParam)) {
    case vkConstant: return value;
    case vkVariable: return System(step).Variable(value);
    default: return 0;
  }
}

void RefreshEvents(const TCommandStep& step) { step.Game.Map.RefreshAllEvents(); }

void CheckAllDeadOnField(const TCommandStep& step) {
  if (System(step).SceneId == sidField && step.Game.Field) step.Game.Field->CheckAllDead();
}

namespace state {

void ControlSwitches(const TCommandStep& step) {
  TLcfgSystem& system = System(step);
  const TTargets targets = Targets(step);
  const int32_t operation = step.Line.Param(3);
  for (int64_t n = targets.First; n <= targets.Last; ++n) {
    const int id = static_cast<int>(n);
    switch (operation) {
      case soOn: system.SetSwitch(id, true); break;
      case soOff: system.SetSwitch(id, false); break;
      case soToggle: system.SetSwitch(id, system.Switch(id) == 0); break;
      default: break;
    }
  }
  RefreshEvents(step);
}

void ControlVariables(const TCommandStep& step) {
  TLcfgSystem& system = System(step);
  const TTargets targets = Targets(step);
  const int32_t op = step.Line.Param(3);
  const bool known = op >= 0 && op < static_cast<int32_t>(std::size(kVariableOperations));
  for (int64_t n = targets.First; n <= targets.Last; ++n) {
    const int id = static_cast<int>(n);
    int64_t operand = VariableOperandOf(step);
    // Division and remainder by zero take 1 instead: x / 0 leaves x, x % 0 gives 0.
    if ((op == voDivide || op == voRemainder) && operand == 0) operand = 1;
    const int64_t value = system.Variable(id);
    const int64_t result = known ? kVariableOperations[op](value, operand) : value;
    system.SetVariable(id, static_cast<int32_t>(std::clamp<int64_t>(result, -kVariableLimit, kVariableLimit)));
  }
  RefreshEvents(step);
}

void ControlTimer(const TCommandStep& step) {
  TLcfgPartyInfo& party = step.Game.Party;
  switch (step.Line.Param(0)) {
    case toSet: party.SetTimer(SourceValue(step, 1)); break;
    case toStart: party.StartTimer(step.Line.Param(3) != 0, step.Line.Param(4) != 0); break;
    case toStop: party.StopTimer(); break;
    default: break;
  }
  RefreshEvents(step);
}

void ChangeGold(const TCommandStep& step) {
  const int32_t amount = SourceValue(step, 1);
  switch (step.Line.Param(0)) {
    case chAdd: step.Game.Party.GainGold(amount); break;
    case chRemove: step.Game.Party.LoseGold(amount); break;
    default: break;
  }
}

void ChangeItems(const TCommandStep& step) {
  const int32_t item = SourceValue(step, 1), amount = SourceValue(step, 3);
  switch (step.Line.Param(0)) {
    case chAdd: step.Game.Party.GainItem(item, amount); break;
    case chRemove: step.Game.Party.LoseItem(item, amount); break;
    default: break;
  }
  RefreshEvents(step);
}

void ChangePartyMembers(const TCommandStep& step) {
  const int32_t actor = SourceValue(step, 1);
  switch (step.Line.Param(0)) {
    case chAdd: step.Game.Party.AddMember(actor); break;
    case chRemove: step.Game.Party.RemoveMember(actor); break;
    default: break;
  }
  if (step.Game.Player) step.Game.Player->RefreshGraphic();
  RefreshEvents(step);
  CheckAllDeadOnField(step);
}

namespace {

// The cell parameters 1 and 2 name: constants, or variable numbers when parameter 0 is set.
std::pair<int, int> Cell(const TCommandStep& step) {
  const TLcfEventScriptLine& line = step.Line;
  if (line.Param(0) == 0) return {line.Param(1), line.Param(2)};
  return {System(step).Variable(line.Param(1)), System(step).Variable(line.Param(2))};
}

}  // namespace

// Both store into a variable, so pages that test it follow as after any variable change.
void GetTerrainId(const TCommandStep& step) {
  const auto [x, y] = Cell(step);
  System(step).SetVariable(step.Line.Param(3), step.Game.Map.TerrainIdAt(x, y));
  RefreshEvents(step);
}

void GetEventId(const TCommandStep& step) {
  const auto [x, y] = Cell(step);
  System(step).SetVariable(step.Line.Param(3), step.Game.Map.EventIdAt(x, y));
  RefreshEvents(step);
}

}  // namespace state
}  // namespace kestel
