// Event-command rows: names and parameter meanings of every command code.
#include "interpreter/EventCode.h"

namespace kestel {

namespace {

using enum EventCode;

// Parameter pairs named "...Kind" and "..." are a value source: kind 0 the value itself, kind 1
// the content of that variable. "byVariables" set means the coordinates are variable numbers.
constexpr TEventCommandRow kRows[] = {
    // Flow control.
    {EndOfScript, "EndOfScript", {}, "", ""},
    {BlockEnd, "BlockEnd", {}, "", ""},
    {ConditionalBranch, "ConditionalBranch", {"kind", "subject", "option", "value", "operator"},
     "actor name to compare with", ""},
    {ElseBranch, "ElseBranch", {}, "", ""},
    {BranchEnd, "BranchEnd", {}, "", ""},
    {Label, "Label", {"label"}, "", ""},
    {JumpToLabel, "JumpToLabel", {"label"}, "", ""},
    {Loop, "Loop", {}, "", ""},
    {LoopEnd, "LoopEnd", {}, "", ""},
    {BreakLoop, "BreakLoop", {}, "", ""},
    {EndEventProcessing, "EndEventProcessing", {}, "", ""},
    {EraseEvent, "EraseEvent", {}, "", ""},
    {CallEvent, "CallEvent", {"source", "event", "page"}, "", ""},
    {Comment, "Comment", {}, "comment", ""},
    {CommentLine, "CommentLine", {}, "comment", ""},
    {Wait, "Wait", {"tenths"}, "", ""},
    // Messages, choices, input and the inn.
    {ShowMessage, "ShowMessage", {}, "first text line", ""},
    {MessageLine, "MessageLine", {}, "text line", ""},
    {MessageOptions, "MessageOptions", {"transparent", "position", "avoidPlayer", "eventsMove"}, "", ""},
    {MessageFace, "MessageFace", {"index", "right", "flipped"}, "face graphic (empty: no face)", ""},
    {ShowChoices, "ShowChoices", {"cancelMode"}, "", ""},
    {ChoiceCase, "ChoiceCase", {"choice"}, "choice text", ""},
    {ChoicesEnd, "ChoicesEnd", {}, "", ""},
    {NumberInput, "NumberInput", {"digits", "variable"}, "", ""},
    {Inn, "Inn", {"textSet", "price"}, "", ""},
    {StayCase, "StayCase", {}, "", ""},
    {NoStayCase, "NoStayCase", {}, "", ""},
    {InnCasesEnd, "InnCasesEnd", {}, "", ""},
    {KeyInput, "KeyInput", {"variable", "wait", "directions", "decision", "cancel"}, "", ""},
    // Switches, variables, timer, gold, items, party.
    {ControlSwitches, "ControlSwitches", {"scope", "first", "last", "operation"}, "", ""},
    {ControlVariables, "ControlVariables",
     {"scope", "first", "last", "operation", "source", "operand", "detail"}, "", ""},
    {ControlTimer, "ControlTimer", {"operation", "secondsKind", "seconds", "shown", "inBattle"}, "", ""},
    {ChangeGold, "ChangeGold", {"operation", "amountKind", "amount"}, "", ""},
    {ChangeItems, "ChangeItems", {"operation", "itemKind", "item", "amountKind", "amount"}, "", ""},
    {ChangePartyMembers, "ChangePartyMembers", {"operation", "actorKind", "actor"}, "", ""},
    {GetTerrainId, "GetTerrainId", {"byVariables", "x", "y", "variable"}, "", ""},
    {GetEventId, "GetEventId", {"byVariables", "x", "y", "variable"}, "", ""},
    // Actors. "scope": 0 the whole party, 1 the actor, 2 the actor in that variable.
    {ChangeExperience, "ChangeExperience",
     {"scope", "actor", "operation", "amountKind", "amount", "showMessages"}, "", ""},
    {ChangeLevel, "ChangeLevel",
     {"scope", "actor", "operation", "amountKind", "amount", "showMessages"}, "", ""},
    {ChangeParameters, "ChangeParameters",
     {"scope", "actor", "operation", "parameter", "amountKind", "amount"}, "", ""},
    {ChangeSkills, "ChangeSkills", {"scope", "actor", "operation", "skillKind", "skill"}, "", ""},
    // Equipping reads an item source from 3 and 4; removing reads the slot from 3 (5: all).
    {ChangeEquipment, "ChangeEquipment", {"scope", "actor", "operation", "itemKindOrSlot", "item"}, "", ""},
    {ChangeHp, "ChangeHp", {"scope", "actor", "operation", "amountKind", "amount", "mayKill"}, "", ""},
    {ChangeMp, "ChangeMp", {"scope", "actor", "operation", "amountKind", "amount"}, "", ""},
    {ChangeCondition, "ChangeCondition", {"scope", "actor", "operation", "condition"}, "", ""},
    {FullRecovery, "FullRecovery", {"scope", "actor"}, "", ""},
    {Damage, "Damage",
     {"scope", "actor", "base", "defenseFactor", "intelligenceFactor", "variance", "store", "variable"},
     "", ""},
    {ChangeActorName, "ChangeActorName", {"actor"}, "name", ""},
    {ChangeActorTitle, "ChangeActorTitle", {"actor"}, "title", ""},
    {ChangeActorGraphic, "ChangeActorGraphic", {"actor", "index", "transparent"}, "character graphic", ""},
    {ChangeActorFace, "ChangeActorFace", {"actor", "index"}, "face graphic", ""},
    // Movement, transfer and vehicles.
    {ChangeVehicleGraphic, "ChangeVehicleGraphic", {"vehicle", "index"}, "character graphic", ""},
    {TransferPlayer, "TransferPlayer", {"map", "x", "y"}, "", ""},
    {MemorizeLocation, "MemorizeLocation", {"mapVariable", "xVariable", "yVariable"}, "", ""},
    {RecallLocation, "RecallLocation", {"mapVariable", "xVariable", "yVariable"}, "", ""},
    {BoardOrLeaveVehicle, "BoardOrLeaveVehicle", {}, "", ""},
    {SetVehicleLocation, "SetVehicleLocation", {"vehicle", "byVariables", "map", "x", "y"}, "", ""},
    {SetEventLocation, "SetEventLocation", {"event", "byVariables", "x", "y"}, "", ""},
    {SwapEventLocations, "SwapEventLocations", {"event", "otherEvent"}, "", ""},
    {PanScreen, "PanScreen", {"operation", "direction", "cells", "speed", "wait"}, "", ""},
    {PlayerVisibility, "PlayerVisibility", {"visible"}, "", ""},
    {FlashCharacter, "FlashCharacter",
     {"character", "red", "green", "blue", "strength", "tenths", "wait"}, "", ""},
    {SetMoveRoute, "SetMoveRoute", {"character", "frequency", "repeat", "skippable"}, "", "route"},
    {WaitForAllMovement, "WaitForAllMovement", {}, "", ""},
    {HaltAllMovement, "HaltAllMovement", {}, "", ""},
    {TeleportTargets, "TeleportTargets", {"operation", "map", "x", "y", "useSwitch", "switch"}, "", ""},
    {TeleportAccess, "TeleportAccess", {"allowed"}, "", ""},
    {EscapeTarget, "EscapeTarget", {"map", "x", "y", "useSwitch", "switch"}, "", ""},
    {EscapeAccess, "EscapeAccess", {"allowed"}, "", ""},
    // Screen, pictures, sound and map appearance.
    {ChangeSystemMusic, "ChangeSystemMusic", {"slot", "fadeIn", "volume", "tempo", "balance"}, "music", ""},
    {ChangeSystemSound, "ChangeSystemSound", {"slot", "volume", "tempo", "balance"}, "sound", ""},
    {ChangeSystemGraphic, "ChangeSystemGraphic", {"tiling", "font"}, "system graphic", ""},
    {ChangeScreenTransition, "ChangeScreenTransition", {"slot", "transition"}, "", ""},
    {EraseScreen, "EraseScreen", {"transition"}, "", ""},
    {ShowScreen, "ShowScreen", {"transition"}, "", ""},
    {TintScreen, "TintScreen", {"red", "green", "blue", "saturation", "tenths", "wait"}, "", ""},
    {FlashScreen, "FlashScreen", {"red", "green", "blue", "strength", "tenths", "wait"}, "", ""},
    {ShakeScreen, "ShakeScreen", {"strength", "speed", "tenths", "wait"}, "", ""},
    {Weather, "Weather", {"type", "strength"}, "", ""},
    {ShowPicture, "ShowPicture",
     {"picture", "byVariables", "x", "y", "fixedToMap", "magnification", "transparency",
      "transparentColor", "red", "green", "blue", "saturation", "effect", "effectStrength"},
     "picture file", ""},
    // The move keeps the show's positions; 4 and 7 (fixed to the map, transparent colour) stay
    // as they were shown.
    {MovePicture, "MovePicture",
     {"picture", "byVariables", "x", "y", "_", "magnification", "transparency", "_", "red", "green",
      "blue", "saturation", "effect", "effectStrength", "tenths", "wait"},
     "", ""},
    {ErasePicture, "ErasePicture", {"picture"}, "", ""},
    {ShowBattleAnimation, "ShowBattleAnimation", {"animation", "character", "wait", "wholeScreen"}, "", ""},
    {PlayMusic, "PlayMusic", {"fadeIn", "volume", "tempo", "balance"}, "music file", ""},
    {FadeOutMusic, "FadeOutMusic", {"milliseconds"}, "", ""},
    {MemorizeMusic, "MemorizeMusic", {}, "", ""},
    {PlayMemorizedMusic, "PlayMemorizedMusic", {}, "", ""},
    {PlaySound, "PlaySound", {"volume", "tempo", "balance"}, "sound file", ""},
    {PlayMovie, "PlayMovie", {"byVariables", "x", "y", "width", "height"}, "movie file", ""},
    {ChangeChipSet, "ChangeChipSet", {"chipSet"}, "", ""},
    {ChangePanorama, "ChangePanorama",
     {"loopHorizontal", "loopVertical", "scrollHorizontal", "speedHorizontal", "scrollVertical",
      "speedVertical"},
     "panorama picture (empty: the map's own)", ""},
    {ChangeEncounterRate, "ChangeEncounterRate", {"rate"}, "", ""},
    {TileSubstitution, "TileSubstitution", {"layer", "from", "to"}, "", ""},
    // Scene calls.
    {Battle, "Battle", {"troopKind", "troop", "ownBackground", "escape", "defeatHandled", "firstStrike"},
     "battle background", ""},
    {VictoryCase, "VictoryCase", {}, "", ""},
    {EscapeCase, "EscapeCase", {}, "", ""},
    {DefeatCase, "DefeatCase", {}, "", ""},
    {BattleCasesEnd, "BattleCasesEnd", {}, "", ""},
    {Shop, "Shop", {"shopType", "messageStyle", "_", "_"}, "", "goods"},
    {TransactionCase, "TransactionCase", {}, "", ""},
    {NoTransactionCase, "NoTransactionCase", {}, "", ""},
    {ShopCasesEnd, "ShopCasesEnd", {}, "", ""},
    {NameEntry, "NameEntry", {"actor", "letterPage", "fromCurrentName"}, "", ""},
    {SaveMenu, "SaveMenu", {}, "", ""},
    {SaveAccess, "SaveAccess", {"allowed"}, "", ""},
    {MainMenu, "MainMenu", {}, "", ""},
    {MenuAccess, "MenuAccess", {"allowed"}, "", ""},
    {GameOver, "GameOver", {}, "", ""},
    {ReturnToTitle, "ReturnToTitle", {}, "", ""},
    // Battle events only; monsters are numbered by their troop position.
    {ChangeMonsterHp, "ChangeMonsterHp", {"monster", "operation", "amountKind", "amount", "mayKill"}, "", ""},
    {ChangeMonsterMp, "ChangeMonsterMp", {"monster", "operation", "amountKind", "amount"}, "", ""},
    {ChangeMonsterCondition, "ChangeMonsterCondition", {"monster", "operation", "condition"}, "", ""},
    {RevealMonster, "RevealMonster", {"monster"}, "", ""},
    {ChangeBattleBackground, "ChangeBattleBackground", {}, "battle background", ""},
    {ShowBattleAnimationInBattle, "ShowBattleAnimationInBattle", {"animation", "target", "wait"}, "", ""},
    {BattleConditionalBranch, "BattleConditionalBranch", {"kind", "subject", "option", "value", "operator"},
     "", ""},
    {BattleElseBranch, "BattleElseBranch", {}, "", ""},
    {EndBattle, "EndBattle", {}, "", ""},
};

// Marks a parameter whose meaning is not known. ParamName never returns it: MovePicture's
// parameter 4 and Shop's parameters 2 and 3 carry it, so they read as "p4", "p2" and "p3".
constexpr std::string_view kUnnamed = "_";

}  // namespace

// Counts up to the last non-empty name, not the number of non-empty names. Unlisted slots of
// Params are empty string_views, and "_" is not empty. So Shop's {"shopType", "messageStyle", "_",
// "_"} counts 4, ShowPicture counts 14, and a row with {} counts 0.
int TEventCommandRow::ParamCount() const {
  // Stays 0 when every slot is empty, which makes every index "beyond the named ones" for
  // ParamName.
  int n = 0;
  // Scans all kMaxNamedParams slots rather than stopping at the first empty one, so a name after a
  // gap would still extend the count.
  for (int i = 0; i < kMaxNamedParams; ++i)
    if (!Params[i].empty()) n = i + 1;
  // Also the first index that ParamName treats as lying beyond the named parameters.
  return n;
}

// Resolves a name in three steps: a listed, known name; then Rest for any index past the listed
// ones; then the positional fallback.
std::string TEventCommandRow::ParamName(int index) const {
  // Computed once per call, since both tests below compare against it.
  const int count = ParamCount();
  // A "_" inside the listed range falls through. Because that index is below the count, the next
  // test cannot hand it Rest, so it ends as "p<index>". Shop index 2 gives "p2", not "goods".
  if (index >= 0 && index < count && Params[index] != kUnnamed) return std::string(Params[index]);
  // Applies to every index from the count upward, not just the first. SetMoveRoute counts 4, so
  // indexes 4, 7 and 20 all read "route". Rows whose Rest is empty, such as Wait, skip this step:
  // Wait's index 1 gives "p1".
  if (index >= count && !Rest.empty()) return std::string(Rest);
  // Also reached for a negative index, which fails both tests above, so -1 gives "p-1".
  return "p" + std::to_string(index);
}

// Exposes the whole table in its written order, which groups commands by family rather than
// sorting them by code number. The table has static storage, so the span does not dangle.
std::span<const TEventCommandRow> EventCommandRows() { return kRows; }

// Walks every row in table order and returns the first whose code number equals `code`. The cost
// is linear in the table size. A number the table lacks gives nullptr, whether or not it appears
// in EventCode.
const TEventCommandRow* FindEventCommand(int32_t code) {
  // Compares through CodeNumber, so a raw script integer such as 10110 matches ShowMessage without
  // first casting it to the enum.
  for (const TEventCommandRow& row : kRows)
    if (CodeNumber(row.Code) == code) return &row;
  // Callers must handle nullptr: CommandSupport and `kestel-data script` see codes that come
  // straight from script data.
  return nullptr;
}

// Looks a command up by the name an author writes, the same Name that ParamName's row belongs to.
// The comparison is exact and case-sensitive: "ShowMessage" is found, "showMessage" is not.
const TEventCommandRow* FindEventCommand(std::string_view name) {
  // A linear scan in table order, like the code lookup; the first row with an equal Name wins.
  for (const TEventCommandRow& row : kRows)
    if (row.Name == name) return &row;
  // An unknown or misspelled name gives nullptr rather than throwing, so the caller decides how to
  // report it.
  return nullptr;
}

}  // namespace kestel
