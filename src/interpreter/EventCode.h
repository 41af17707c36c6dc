// Event-command codes: the number each script line carries, named as an author reads it, and a
// row per code telling what each integer parameter and the string mean. The interpreter's
// dispatch, the demo's script compiler and `kestel-data script` all speak in these names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestel {

enum class EventCode : int32_t {
  // Flow control.
  EndOfScript = 0,
  // The empty line the editor writes as the last line of every indented block; it does nothing.
  BlockEnd = 10,
  ConditionalBranch = 12010,
  ElseBranch = 22010,
  BranchEnd = 22011,
  Label = 12110,
  JumpToLabel = 12120,
  Loop = 12210,
  LoopEnd = 22210,
  BreakLoop = 12220,
  EndEventProcessing = 12310,
  EraseEvent = 12320,
  CallEvent = 12330,
  Comment = 12410,
  CommentLine = 22410,
  Wait = 11410,
  // Messages, choices, input and the inn.
  ShowMessage = 10110,
  MessageLine = 20110,
  MessageOptions = 10120,
  MessageFace = 10130,
  ShowChoices = 10140,
  ChoiceCase = 20140,
  ChoicesEnd = 20141,
  NumberInput = 10150,
  Inn = 10730,
  StayCase = 20730,
  NoStayCase = 20731,
  InnCasesEnd = 20732,
  KeyInput = 11610,
  // Switches, variables, timer, gold, items, party.
  ControlSwitches = 10210,
  ControlVariables = 10220,
  ControlTimer = 10230,
  ChangeGold = 10310,
  ChangeItems = 10320,
  ChangePartyMembers = 10330,
  GetTerrainId = 10910,
  GetEventId = 10920,
  // Actors.
  ChangeExperience = 10410,
  ChangeLevel = 10420,
  ChangeParameters = 10430,
  ChangeSkills = 10440,
  ChangeEquipment = 10450,
  ChangeHp = 10460,
  ChangeMp = 10470,
  ChangeCondition = 10480,
  FullRecovery = 10490,
  Damage = 10500,
  ChangeActorName = 10610,
  ChangeActorTitle = 10620,
  ChangeActorGraphic = 10630,
  ChangeActorFace = 10640,
  // Movement, transfer and vehicles.
  ChangeVehicleGraphic = 10650,
  TransferPlayer = 10810,
  MemorizeLocation = 10820,
  RecallLocation = 10830,
  BoardOrLeaveVehicle = 10840,
  SetVehicleLocation = 10850,
  SetEventLocation = 10860,
  SwapEventLocations = 10870,
  PanScreen = 11060,
  PlayerVisibility = 11310,
  FlashCharacter = 11320,
  SetMoveRoute = 11330,
  WaitForAllMovement = 11340,
  HaltAllMovement = 11350,
  TeleportTargets = 11810,
  TeleportAccess = 11820,
  EscapeTarget = 11830,
  EscapeAccess = 11840,
  // Screen, pictures, sound and map appearance.
  ChangeSystemMusic = 10660,
  ChangeSystemSound = 10670,
  ChangeSystemGraphic = 10680,
  ChangeScreenTransition = 10690,
  EraseScreen = 11010,
  ShowScreen = 11020,
  TintScreen = 11030,
  FlashScreen = 11040,
  ShakeScreen = 11050,
  Weather = 11070,
  ShowPicture = 11110,
  MovePicture = 11120,
  ErasePicture = 11130,
  ShowBattleAnimation = 11210,
  PlayMusic = 11510,
  FadeOutMusic = 11520,
  MemorizeMusic = 11530,
  PlayMemorizedMusic = 11540,
  PlaySound = 11550,
  PlayMovie = 11560,
  ChangeChipSet = 11710,
  ChangePanorama = 11720,
  ChangeEncounterRate = 11740,
  TileSubstitution = 11750,
  // Scene calls.
  Battle = 10710,
  VictoryCase = 20710,
  EscapeCase = 20711,
  DefeatCase = 20712,
  BattleCasesEnd = 20713,
  Shop = 10720,
  TransactionCase = 20720,
  NoTransactionCase = 20721,
  ShopCasesEnd = 20722,
  NameEntry = 10740,
  SaveMenu = 11910,
  SaveAccess = 11930,
  MainMenu = 11950,
  MenuAccess = 11960,
  GameOver = 12420,
  ReturnToTitle = 12510,
  // Battle events only.
  ChangeMonsterHp = 13110,
  ChangeMonsterMp = 13120,
  ChangeMonsterCondition = 13130,
  RevealMonster = 13150,
  ChangeBattleBackground = 13210,
  ShowBattleAnimationInBattle = 13260,
  BattleConditionalBranch = 13310,
  BattleElseBranch = 23310,
  EndBattle = 13410,
};

constexpr int32_t CodeNumber(EventCode code) { return static_cast<int32_t>(code); }

// One command: its code and name, the meaning of each integer parameter in order, and what the
// line's string holds. A parameter whose meaning is not known is named "_".
struct TEventCommandRow {
  static constexpr int kMaxNamedParams = 16;

  EventCode Code;
  std::string_view Name;
  std::array<std::string_view, kMaxNamedParams> Params;  // the first ParamCount() are set
  std::string_view Text;  // what the string holds; empty when the command does not read it
  std::string_view Rest;  // what the parameters after the named ones hold (shop goods, route bytes)

  int ParamCount() const;
  // The name of parameter `index`: its row name, Rest for one beyond them, else "p<index>"
  // (also for a parameter without a known meaning).
  std::string ParamName(int index) const;
};

std::span<const TEventCommandRow> EventCommandRows();
// nullptr when no row has that code or name.
const TEventCommandRow* FindEventCommand(int32_t code);
const TEventCommandRow* FindEventCommand(std::string_view name);

}  // namespace kestel
