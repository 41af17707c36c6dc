// TLcfMessageWindow: the one message window of the game. The interpreter and the battle prepare
// it, add up to four lines (control codes such as "\V[n]" and "\N[n]" are expanded on adding,
// "\C", "\S", waits and the rest are acted on while typing), then set the choice or number
// fields; the field and battle scenes call Update and Draw every frame. It types the text out,
// shows a face, the gold window, a choice list or a number input, and closes on a key.
//
// The root makes it at start-up and the reset releases it. What it needs from above its layer
// (the player's place on the screen, test play) the root or the field fills in below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "presentation/GameWindows.h"
#include "presentation/PartyWindowSource.h"

namespace kestel {

// Where the message stands; the window's Y is 80 times this.
enum TMessagePosition : int { mpTop = 0, mpMiddle = 1, mpBottom = 2 };

class TLcfMessageWindow : public TLcfWindow {
public:
  static constexpr int kMaxLines = 4;
  static constexpr int kMaxSpeed = 20;

  TLcfMessageWindow(TUiContext& game, const TLcfgPartyInfo& party, const TLcfgPlayer& actors);

  // Starts a message: places and sets up the window (see the .cpp), clears the lines, the
  // typing state and the choice and number fields.
  void PrepareMessage();
  // Adds a line of text; ignored once four lines are held. Raises "Invalid Hero" for "\N[n]"
  // naming no actor.
  void AddLine(std::string_view text);
  // Adds a choice after the lines; the first choice puts the cursor's rows below them.
  void AddChoice(std::string_view text);
  // Opens the gold window (field only): at the top right, at the bottom right when the message
  // is at the top.
  void ShowGold();
  int LineCount() const { return static_cast<int>(lines_.size()); }

  // Also closes the gold window; in the battle scene the window goes at once.
  void Close() override;
  // Also clears the lines, releases the gold window and clears the was-open flag.
  void Release() override;
  void Update() override;
  void Draw() override;

  // Set after the first message of a sequence: the next one opens without animation. The field
  // clears it when the window is closing and no message follows.
  bool WasOpen() const { return wasOpen_; }
  void SetWasOpen(bool wasOpen) { wasOpen_ = wasOpen; }

  // Set by the interpreter after PrepareMessage and the lines (PrepareMessage zeroes them).
  // Cancel on a choice list stores CancelChoice - 1; 0 = cancel does nothing.
  int CancelChoice = 0;
  // Where the chosen index goes; null = nowhere.
  uint8_t* ChoiceResult = nullptr;
  // Digits of the number input, 0 = none; the variable that receives the number.
  int NumberDigits = 0;
  int NumberVariable = 0;
  // Choice 0 is refused with the buzzer while the party has less gold than InnPrice.
  bool InnCheck = false;
  int InnPrice = 0;

  // Filled by the root or the field. Test play: holding Shift shows the text at once.
  bool TestPlay = false;
  // The player character's screen y for automatic placement; unset means no player on the
  // screen, taken as y 0 (the message then goes to the bottom).
  std::function<int()> PlayerScreenY;

  // What the message is doing, for the scenes and the tests.
  TMessagePosition Position() const { return position_; }
  int TextColor() const { return color_; }
  int Speed() const { return speed_; }
  int Wait() const { return wait_; }
  bool WaitingForKey() const { return waitKey_; }
  bool InstantMode() const { return instant_; }
  // Every line typed.
  bool TextDone() const { return textDone_; }
  bool ChoiceActive() const { return mode_ == TInputMode::Choice; }
  bool NumberActive() const { return mode_ == TInputMode::Number; }
  int Number() const { return number_; }
  // The lines as stored, after expansion.
  const std::vector<std::string>& Lines() const { return lines_; }
  TLcfGoldWindow& GoldWindow() { return gold_; }

private:
  enum class TInputMode { None, Choice, Number };

  std::string Expand(std::string_view text) const;
  std::string ActorName(int id) const;
  bool InField() const;
  bool InBattle() const;
  bool FaceLeft() const;
  bool ShiftInstant() const;
  uint16_t Trigger() const;
  // Types as far as this frame allows.
  void Type();
  void NextLine();
  // Acts on the control code at the typing position; false when typing stops for this frame.
  bool Control();
  // Prints one unit at the typing position and answers its bytes.
  int PrintUnit();
  void DrawUnit(std::string_view unit);
  void FinishText();
  void StartNumberInput();
  void UpdateChoice();
  void UpdateNumber();
  // 10 to the power of the digits right of the cursor.
  int DigitPlace() const;
  void DrawDigits();
  void Store(int index);

  const TLcfgPartyInfo& party_;
  const TLcfgPlayer& actors_;
  TLcfPartyWindowSource source_;
  TLcfGoldWindow gold_;

  std::vector<std::string> lines_;
  int line_ = 0;
  size_t pos_ = 0;
  int x_ = 0;
  TMessagePosition position_ = mpBottom;
  int color_ = 0;
  int speed_ = 1;
  int wait_ = 0;
  bool waitKey_ = false;
  bool closeNoKey_ = false;
  bool instant_ = false;
  bool textDone_ = false;
  bool wasOpen_ = false;
  TInputMode mode_ = TInputMode::None;
  int number_ = 0;
  int shownNumber_ = -1;
};

}  // namespace kestel
