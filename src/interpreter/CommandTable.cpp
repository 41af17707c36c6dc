// The command table and its lookup by code.
#include "interpreter/CommandTable.h"

#include <array>

#include "interpreter/ActorCommands.h"
#include "interpreter/BattleCommands.h"
#include "interpreter/FlowCommands.h"
#include "interpreter/MessageCommands.h"
#include "interpreter/MoveCommands.h"
#include "interpreter/SceneCommands.h"
#include "interpreter/StateCommands.h"
#include "interpreter/ScreenCommands.h"
#include "interpreter/SoundCommands.h"

namespace kestel {

namespace {

using enum EventCode;
// Rows that give no third value leave the gate at TCommandRow's default.
constexpr TWindowGate kMessage = TWindowGate::Message;
constexpr TWindowGate kWindow = TWindowGate::Window;

// Structural codes such as block, branch and loop ends, labels, comment lines and message lines
// map to flow::Nothing. That keeps them known codes that run as no-ops. The ten actor target codes
// share ForEachTarget, which picks its effect by the line's code.
constexpr TCommandRow kRows[] = {
    // Flow control.
    {EndOfScript, flow::EndOfScript},
    {BlockEnd, flow::Nothing},
    {ConditionalBranch, flow::ConditionalBranch},
    {ElseBranch, flow::ElseBranch},
    {BranchEnd, flow::Nothing},
    {Label, flow::Nothing},
    {JumpToLabel, flow::JumpToLabel},
    {Loop, flow::Nothing},
    {LoopEnd, flow::LoopEnd},
    {BreakLoop, flow::BreakLoop},
    {EndEventProcessing, flow::EndEventProcessing},
    {EraseEvent, flow::EraseEvent},
    {CallEvent, flow::CallEvent},
    {Comment, flow::Comment},
    {CommentLine, flow::Nothing},
    {Wait, flow::Wait},
    // Messages, choices, input and the inn.
    {ShowMessage, message::ShowMessage, kMessage},
    {MessageLine, flow::Nothing},
    {MessageOptions, message::MessageOptions, kMessage},
    {MessageFace, message::MessageFace, kMessage},
    {ShowChoices, message::ShowChoices, kMessage},
    {ChoiceCase, message::ChoiceCase},
    {ChoicesEnd, flow::Nothing},
    {NumberInput, message::NumberInput, kMessage},
    {Inn, message::Inn},
    {StayCase, message::StayCase},
    {NoStayCase, message::NoStayCase},
    {InnCasesEnd, flow::Nothing},
    {KeyInput, message::KeyInput},
    // Switches, variables, timer, gold, items, party and the cell readers.
    {ControlSwitches, state::ControlSwitches},
    {ControlVariables, state::ControlVariables},
    {ControlTimer, state::ControlTimer},
    {ChangeGold, state::ChangeGold},
    {ChangeItems, state::ChangeItems},
    {ChangePartyMembers, state::ChangePartyMembers},
    {GetTerrainId, state::GetTerrainId},
    {GetEventId, state::GetEventId},
    // Actors: the target commands share one loop.
    {ChangeExperience, actor::ForEachTarget},
    {ChangeLevel, actor::ForEachTarget},
    {ChangeParameters, actor::ForEachTarget},
    {ChangeSkills, actor::ForEachTarget},
    {ChangeEquipment, actor::ForEachTarget},
    {ChangeHp, actor::ForEachTarget},
    {ChangeMp, actor::ForEachTarget},
    {ChangeCondition, actor::ForEachTarget},
    {FullRecovery, actor::ForEachTarget},
    {Damage, actor::ForEachTarget},
    {ChangeActorName, actor::ChangeName},
    {ChangeActorTitle, actor::ChangeTitle},
    {ChangeActorGraphic, actor::ChangeGraphic},
    {ChangeActorFace, actor::ChangeFace},
    // Scene calls.
    {Shop, scene::Shop, kWindow},
    {TransactionCase, scene::TransactionCase},
    {NoTransactionCase, scene::NoTransactionCase},
    {ShopCasesEnd, flow::Nothing},
    {NameEntry, scene::NameEntry, kWindow},
    {SaveMenu, scene::SaveMenu, kWindow},
    {SaveAccess, scene::SaveAccess},
    {MainMenu, scene::MainMenu, kWindow},
    {MenuAccess, scene::MenuAccess},
    {GameOver, scene::GameOver, kWindow},
    {ReturnToTitle, scene::ReturnToTitle, kWindow},
    // Battles and the commands of battle events.
    {Battle, battle::Battle, kWindow},
    {VictoryCase, battle::VictoryCase},
    {EscapeCase, battle::EscapeCase},
    {DefeatCase, battle::DefeatCase},
    {BattleCasesEnd, flow::Nothing},
    {ChangeMonsterHp, battle::ChangeMonsterHp},
    {ChangeMonsterMp, battle::ChangeMonsterMp},
    {ChangeMonsterCondition, battle::ChangeMonsterCondition},
    {RevealMonster, battle::RevealMonster},
    {ChangeBattleBackground, battle::ChangeBackground},
    {ShowBattleAnimationInBattle, battle::ShowAnimation},
    {BattleConditionalBranch, battle::ConditionalBranch},
    {BattleElseBranch, battle::ElseBranch},
    {EndBattle, battle::EndBattle},
    // Movement, transfers, vehicles and the teleport targets.
    {TransferPlayer, move::TransferPlayer, kWindow},
    {MemorizeLocation, move::MemorizeLocation},
    {RecallLocation, move::RecallLocation, kWindow},
    {BoardOrLeaveVehicle, move::BoardOrLeaveVehicle},
    {SetVehicleLocation, move::SetVehicleLocation},
    {SetEventLocation, move::SetEventLocation},
    {SwapEventLocations, move::SwapEventLocations},
    {ChangeVehicleGraphic, move::ChangeVehicleGraphic},
    {PanScreen, move::PanScreen},
    {PlayerVisibility, move::PlayerVisibility},
    {FlashCharacter, move::FlashCharacter},
    {SetMoveRoute, move::SetMoveRoute},
    {WaitForAllMovement, move::WaitForAllMovement},
    {HaltAllMovement, move::HaltAllMovement},
    {TeleportTargets, move::TeleportTargets},
    {TeleportAccess, move::TeleportAccess},
    {EscapeTarget, move::EscapeTarget},
    {EscapeAccess, move::EscapeAccess},
    // Screen, pictures and map appearance.
    {EraseScreen, screen::EraseScreen, kWindow},
    {ShowScreen, screen::ShowScreen, kWindow},
    {TintScreen, screen::TintScreen},
    {FlashScreen, screen::FlashScreen},
    {ShakeScreen, screen::ShakeScreen},
    {Weather, screen::Weather},
    {ShowPicture, screen::ShowPicture, kWindow},
    {MovePicture, screen::MovePicture, kWindow},
    {ErasePicture, screen::ErasePicture, kWindow},
    {ShowBattleAnimation, screen::ShowBattleAnimation},
    {ChangeChipSet, screen::ChangeChipSet},
    {ChangePanorama, screen::ChangePanorama},
    {ChangeEncounterRate, screen::ChangeEncounterRate},
    {TileSubstitution, screen::TileSubstitution},
    // Music, sounds, movies and the system settings.
    {PlayMusic, sound::PlayMusic},
    {FadeOutMusic, sound::FadeOutMusic},
    {MemorizeMusic, sound::MemorizeMusic},
    {PlayMemorizedMusic, sound::PlayMemorizedMusic},
    {PlaySound, sound::PlaySound},
    {PlayMovie, sound::PlayMovie, kWindow},
    {ChangeSystemMusic, sound::ChangeSystemMusic},
    {ChangeSystemSound, sound::ChangeSystemSound},
    {ChangeSystemGraphic, sound::ChangeSystemGraphic},
    {ChangeScreenTransition, sound::ChangeScreenTransition},
};

// Every code in kRows must be at most this value, because kSlots is indexed by code.
// FindCommandRow turns away any code above it.
constexpr int32_t kHighestCode = 23310;

// Row number + 1 for each code up to the highest, 0 for none: one lookup per executed line.
constexpr auto kSlots = [] {
  // Slots keep the row number + 1 in a byte with 0 meaning none, so at most 254 rows fit.
  static_assert(std::size(kRows) < 255);
  // One zeroed byte per code from 0 to 23310: 23311 entries.
  std::array<uint8_t, kHighestCode + 1> slots{};
  // If a code appeared twice, the later row would overwrite the earlier one's slot.
  for (size_t i = 0; i < std::size(kRows); ++i) slots[static_cast<size_t>(CodeNumber(kRows[i].Code))] = static_cast<uint8_t>(i + 1);
  return slots;
}();

}  // namespace

std::span<const TCommandRow> CommandRows() { return kRows; }

// The range check comes before indexing, so negative or too-high codes give null without touching
// the array.
const TCommandRow* FindCommandRow(int32_t code) {
  if (code < 0 || code > kHighestCode) return nullptr;
  const uint8_t slot = kSlots[static_cast<size_t>(code)];
  // Row 0 is stored as 1, so 1 maps back to kRows[0].
  return slot ? &kRows[slot - 1] : nullptr;
}

// Unknown is for codes the event-command catalog does not know. Runs is for a table row with a
// handler. NotBuilt is for a known code with no row or a null handler.
TCommandSupport CommandSupport(int32_t code) {
  if (!FindEventCommand(code)) return TCommandSupport::Unknown;
  const TCommandRow* row = FindCommandRow(code);
  return row && row->Handler ? TCommandSupport::Runs : TCommandSupport::NotBuilt;
}

}  // namespace kestel
