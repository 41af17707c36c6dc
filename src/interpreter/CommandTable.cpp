// The command table and its lookup by code.
#include "interpreter/CommandTable.h"

#include <array>

#include "interpreter/FlowCommands.h"
#include "interpreter/MessageCommands.h"
#include "interpreter/ScreenCommands.h"
#include "interpreter/SoundCommands.h"

namespace kestel {

namespace {

using enum EventCode;
constexpr TWindowGate kMessage = TWindowGate::Message;
constexpr TWindowGate kWindow = TWindowGate::Window;

constexpr TCommandRow kRows[] = {
    // Flow control.
    {EndOfScript, flow::EndOfScript},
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
    // Commands still without a handler that wait for the message window to go.
    {Battle, nullptr, kWindow},
    {BattleCasesEnd, flow::Nothing},
    {Shop, nullptr, kWindow},
    {NameEntry, nullptr, kWindow},
    {TransferPlayer, nullptr, kWindow},
    {RecallLocation, nullptr, kWindow},
    {SaveMenu, nullptr, kWindow},
    {MainMenu, nullptr, kWindow},
    {GameOver, nullptr, kWindow},
    {ReturnToTitle, nullptr, kWindow},
};

constexpr int32_t kHighestCode = 23310;

// Row number + 1 for each code up to the highest, 0 for none: one lookup per executed line.
constexpr auto kSlots = [] {
  static_assert(std::size(kRows) < 255);
  std::array<uint8_t, kHighestCode + 1> slots{};
  for (size_t i = 0; i < std::size(kRows); ++i) slots[static_cast<size_t>(CodeNumber(kRows[i].Code))] = static_cast<uint8_t>(i + 1);
  return slots;
}();

}  // namespace

std::span<const TCommandRow> CommandRows() { return kRows; }

const TCommandRow* FindCommandRow(int32_t code) {
  if (code < 0 || code > kHighestCode) return nullptr;
  const uint8_t slot = kSlots[static_cast<size_t>(code)];
  return slot ? &kRows[slot - 1] : nullptr;
}

TCommandSupport CommandSupport(int32_t code) {
  if (!FindEventCommand(code)) return TCommandSupport::Unknown;
  const TCommandRow* row = FindCommandRow(code);
  return row && row->Handler ? TCommandSupport::Runs : TCommandSupport::NotBuilt;
}

}  // namespace kestel
