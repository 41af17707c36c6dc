/*
 * Types a message into the field or battle window a unit at a time and then runs a choice or
 * number input on it. PrepareMessage resets the state and places the window. AddLine and AddChoice
 * queue lines that Expand has already substituted. Each Update counts waits, waits for a key or
 * types through Type, Control and PrintUnit. Once the text is done, Update hands over to
 * UpdateChoice or UpdateNumber, or closes the window on a key. Draw paints the digits, frame,
 * face, blinking arrow and gold window over the shared contents.
 */
#include "presentation/MessageWindow.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "presentation/UiContext.h"

namespace kestel {

namespace {

// One window spans the screen width; its top is kHeight times the message position.
constexpr int kWidth = 320, kHeight = 80;
// Only colours 0 to 19 are accepted by "\C"; any other number leaves the colour as it was.
constexpr int kTextColors = 20;
// Frames waited for "\." and "\|".
constexpr int kDotWait = 15, kBarWait = 60;
// Digits beyond this would not fit the number in 32 bits.
constexpr int kMaxDigits = 9;
// The gold window ends at the right screen edge: 232 + 88 = 320.
constexpr int kGoldX = 232, kGoldWidth = 88, kGoldHeight = 32;

bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A decimal integer with an optional sign and nothing else, within 32 bits.
bool ParseInteger(std::string_view text, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // The bound allows a magnitude of INT_MAX + 1, so "-2147483648" parses. "2147483648" gets
    // through this loop but is refused after the sign is applied.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  v = negative ? -v : v;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

// The number of a code such as "\V[12]": `i` is just after the code's letter. The characters
// after "[" up to "]" (or the end) are collected; after each one the collection is converted
// when it is an integer, and the last conversion counts. -1 without "[" or any conversion.
// `i` ends after the "]" (or at the end).
int BracketNumber(std::string_view s, size_t& i) {
  if (i >= s.size() || s[i] != '[') return -1;
  int number = -1;
  size_t j = i + 1;
  for (; j < s.size() && s[j] != ']'; ++j) {
    int value = 0;
    // Each prefix up to and including s[j] is tried, so "[12x]" gives 1, then 12, then a failure,
    // and the result is 12.
    if (ParseInteger(s.substr(i + 1, j - i), value)) number = value;
  }
  // An unclosed bracket consumes the rest of the string.
  i = j < s.size() ? j + 1 : j;
  return number;
}

}  // namespace

TLcfMessageWindow::TLcfMessageWindow(TUiContext& game, const TLcfgPartyInfo& party,
                                     const TLcfgPlayer& actors)
    : TLcfWindow(game), party_(party), actors_(actors), source_(party, actors), gold_(game, source_) {}

bool TLcfMessageWindow::InField() const { return Game.System.SceneId == sidField; }
bool TLcfMessageWindow::InBattle() const { return Game.System.SceneId == sidBattle; }
// The face counts as on the left only when one is shown and FaceRight is 0.
bool TLcfMessageWindow::FaceLeft() const { return Game.System.FaceShown() && Game.System.FaceRight == 0; }

// Instant typing with Shift works only in test play.
bool TLcfMessageWindow::ShiftInstant() const {
  return TestPlay && Game.Input && (Game.Input->Held() & ibShift) != 0;
}

uint16_t TLcfMessageWindow::Trigger() const { return Game.Input ? Game.Input->Trigger() : 0; }

// Setting up --------------------------------------------------------------------------------

void TLcfMessageWindow::PrepareMessage() {
  Columns = 1;  // a number input before may have left more
  // In the field the position is clamped. When avoiding the player, a player at y <= 112 forces
  // the bottom and one below 151 forces the top; between the two, the set position stays. The last
  // Setup argument is true only for the first message since the last Release.
  if (InField()) {
    int position = std::clamp<int>(Game.System.MessagePosition, mpTop, mpBottom);
    if (Game.System.MessageAvoidPlayer) {
      const int playerY = PlayerScreenY ? PlayerScreenY() : 0;
      if (playerY <= 112) position = mpBottom;
      else if (playerY > 151) position = mpTop;
    }
    position_ = static_cast<TMessagePosition>(position);
    Setup(0, kHeight * position_, kWidth, kHeight, !wasOpen_);
    wasOpen_ = true;
  } else {
    position_ = mpBottom;
    Setup(0, kHeight * mpBottom, kWidth, kHeight, false);
  }
  // A transparent window clears both Image and Blank to index 0.
  Image.Transparent = Game.System.MessageTransparent == 1;
  if (Image.Transparent) {
    Image.FillIndex(Image.BoundsRect(), 0);
    Blank.FillIndex(Blank.BoundsRect(), 0);
  }

  lines_.clear();
  ItemCount = 0;
  LeftMargin = 14;
  ItemWidth = Width - 28;
  line_ = 0;
  pos_ = 0;
  x_ = 0;
  color_ = 0;
  speed_ = 1;
  wait_ = 0;
  waitKey_ = closeNoKey_ = instant_ = textDone_ = false;
  mode_ = TInputMode::None;
  CancelChoice = 0;
  ChoiceResult = nullptr;
  NumberDigits = 0;
  number_ = 0;
  shownNumber_ = -1;
  NumberVariable = 0;
  InnCheck = false;
  InnPrice = 0;
}

std::string TLcfMessageWindow::ActorName(int id) const {
  if (id == 0) {
    // An empty party has nobody to name: an empty name rather than a lookup of actor 0, which
    // would end the game over a legal state.
    const TLcfgPlayerItem* leader = party_.Leader();
    return leader ? leader->GetName() : std::string();
  }
  return actors_.Get(id).GetName();
}

// Only "\N" and "\V" are substituted here. "\_" becomes byte 0x01, which PrintUnit types three
// pixels narrower. For any other code only the backslash is copied and scanning resumes at the
// letter, so the code survives for Control. For example, "\v[3]" becomes the value of variable 3.
std::string TLcfMessageWindow::Expand(std::string_view text) const {
  const TCodePage& codePage = Game.SystemGraphic.CodePage();
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (codePage.IsLeadByte(b) && i + 1 < text.size()) {  // a trail byte may look like "\"
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (b != '\\' || i + 1 >= text.size()) {
      out += text[i++];
      continue;
    }
    const char code = static_cast<char>(std::toupper(static_cast<uint8_t>(text[i + 1])));
    size_t next = i + 2;
    switch (code) {
      case 'N': out += ActorName(BracketNumber(text, next)); break;
      case 'V': out += std::to_string(Game.System.Variable(BracketNumber(text, next))); break;
      // This appends two backslashes, so the typed text still holds the escape that Control draws
      // as one backslash.
      case '\\': out += "\\\\"; break;
      case '_': out += '\x01'; break;
      default:  // acted on while typing
        out += '\\';
        next = i + 1;
        break;
    }
    i = next;
  }
  return out;
}

// Lines past kMaxLines are dropped. A first line starting with "\$" opens the gold window at once;
// the code stays in the text, and ShowGold returns early when it is reached again.
void TLcfMessageWindow::AddLine(std::string_view text) {
  if (LineCount() >= kMaxLines) return;
  if (lines_.empty() && text.substr(0, 2) == "\\$") ShowGold();
  lines_.push_back(Expand(text));
}

void TLcfMessageWindow::AddChoice(std::string_view text) {
  if (LineCount() >= kMaxLines) return;
  // The first choice sets the cursor area just below the lines already added; the two leading
  // spaces make room for the cursor.
  if (ItemCount == 0) TopMargin = LineCount() * kRowHeight + 8;
  lines_.push_back(Expand("  " + std::string(text)));
  ++ItemCount;
}

void TLcfMessageWindow::ShowGold() {
  if (!InField()) return;
  if (gold_.Exists() && gold_.CloseState == 0) return;
  // A close that has only just begun (the message before closed this frame) is cut short: the
  // gold stays on the screen without a new opening.
  const bool cutShort = gold_.CloseState == 1;
  if (cutShort) gold_.Release();
  // The gold goes to the bottom of the screen (y = 240 - 32 = 208) when the message is at the top,
  // and to y = 0 otherwise.
  gold_.Open(kGoldX, position_ == mpTop ? 240 - kGoldHeight : 0, kGoldWidth, kGoldHeight, !cutShort);
}

void TLcfMessageWindow::Close() {
  gold_.Close();
  // In battle the window is released at once instead of playing a close.
  if (InBattle()) {
    Release();
    return;
  }
  TLcfWindow::Close();
  mode_ = TInputMode::None;
}

void TLcfMessageWindow::Release() {
  TLcfWindow::Release();
  lines_.clear();
  gold_.Release();
  wasOpen_ = false;
  mode_ = TInputMode::None;
  waitKey_ = false;
}

// Typing -------------------------------------------------------------------------------------

void TLcfMessageWindow::Update() {
  TLcfWindow::Update();
  gold_.Update();
  if (OpenState != kOpened) return;
  // Timed waits are counted down before any key wait is looked at.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (waitKey_) {
    if (!(Game.Input && (Game.Input->Pressed() & (ibDecision | ibCancel)))) return;
    waitKey_ = false;
  }
  instant_ = ShiftInstant();
  if (!textDone_) {
    Type();
    return;
  }
  // The number input starts once, on the first frame after the text and its final wait.
  if (mode_ == TInputMode::None && NumberDigits > 0) {
    StartNumberInput();
    return;
  }
  switch (mode_) {
    case TInputMode::None:
      // "\^" closes the window without any key.
      if (closeNoKey_ || (Game.Input && (Game.Input->Pressed() & (ibDecision | ibCancel)))) Close();
      break;
    case TInputMode::Choice: UpdateChoice(); break;
    case TInputMode::Number: UpdateNumber(); break;
  }
}

// Typing runs for one unit per frame, or for the whole text while instant. At speeds above 1 a
// unit adds bytes * speed / 2 frames; at speed 4, two bytes wait 4 frames.
void TLcfMessageWindow::Type() {
  while (line_ < LineCount()) {
    const std::string& s = lines_[static_cast<size_t>(line_)];
    if (pos_ >= s.size()) {  // ended by a code
      const bool wasInstant = instant_;
      NextLine();
      // NextLine reads Shift again, so an instant mode that ends at the line break also ends this
      // frame's typing.
      if (wasInstant && !instant_) return;  // "\>" lasts to the end of its line only
      continue;
    }
    if (s[pos_] == '\\') {
      if (!Control()) return;
      continue;
    }
    const int bytes = PrintUnit();
    if (pos_ >= s.size()) NextLine();
    if (line_ >= LineCount()) break;
    if (instant_) continue;
    if (speed_ > 1) wait_ = std::max(wait_, bytes * speed_ / 2);
    return;
  }
  FinishText();
}

void TLcfMessageWindow::NextLine() {
  ++line_;
  pos_ = 0;
  x_ = 0;
  instant_ = ShiftInstant();
}

// "\C" and "\S" take no time and typing goes on. After any other code pos_ moves past it, and
// unless instant it sets a wait of at least speed - 1 frames and ends the frame's typing, even at
// speed 1. "\S" with no number clamps -1 to speed 1.
bool TLcfMessageWindow::Control() {
  const std::string& s = lines_[static_cast<size_t>(line_)];
  const size_t at = pos_ + 1;
  const uint8_t raw = at < s.size() ? static_cast<uint8_t>(s[at]) : 0;
  size_t next = std::min(at + 1, s.size());
  switch (std::toupper(raw)) {
    case 'C': {
      const int n = BracketNumber(s, next);
      if (n >= 0 && n < kTextColors) color_ = n;
      pos_ = next;
      return true;
    }
    case 'S':
      speed_ = std::clamp(BracketNumber(s, next), 1, kMaxSpeed);
      pos_ = next;
      return true;
    case '!': waitKey_ = true; break;
    case '$': ShowGold(); break;
    case '.': if (!instant_) wait_ = kDotWait; break;
    case '|': if (!instant_) wait_ = kBarWait; break;
    case '>': instant_ = true; break;
    case '<': instant_ = false; break;
    case '^': closeNoKey_ = true; break;
    case '\\': DrawUnit("\\"); x_ += 6; break;
    default:  // skipped, the whole character when it is a double-byte one
      // An unknown code is skipped together with its letter, both bytes when that letter is
      // double-byte.
      if (Game.SystemGraphic.CodePage().IsLeadByte(raw)) next = std::min(at + 2, s.size());
      break;
  }
  pos_ = next;
  // Resetting the counter makes the blinking arrow start in its visible phase.
  if (waitKey_) FrameCounter = 0;  // the arrow starts visible
  if (instant_) return true;
  wait_ = std::max(wait_, speed_ - 1);
  return false;
}

void TLcfMessageWindow::DrawUnit(std::string_view unit) {
  const bool face = Game.System.FaceShown();
  // Units past x = 226 with a face, or past 298 without one, still advance but are not drawn.
  if (x_ > (face ? 226 : 298)) return;  // past the edge: typed but not drawn
  DrawText(x_ + (FaceLeft() ? 80 : 8), line_ * kRowHeight + 8, true, color_, unit);
}

// A unit is a double-byte character, a "$" glyph pair, two plain bytes at speed 1, or else one
// byte. Each byte advances 6 pixels, "$$" advances only 6 in total, and each 0x01 is 3 pixels
// less. At speed 1, "a" followed by 0x01 advances 9.
int TLcfMessageWindow::PrintUnit() {
  const std::string& s = lines_[static_cast<size_t>(line_)];
  const TCodePage& codePage = Game.SystemGraphic.CodePage();
  auto at = [&](size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : uint8_t{0}; };
  const uint8_t b = at(pos_);
  const bool hasNext = pos_ + 1 < s.size();
  size_t bytes = 1;
  if (hasNext && codePage.IsLeadByte(b)) {
    bytes = 2;
  } else if (b == '$' && hasNext && (IsAsciiLetter(at(pos_ + 1)) || at(pos_ + 1) == '$')) {
    bytes = 2;  // an EXFONT glyph, or "$$" for a dollar sign
  } else if (speed_ == 1 && hasNext) {
    // At the fastest speed two single-byte characters go together.
    const uint8_t second = at(pos_ + 1);
    if (second != '\\' && second != '$' && !codePage.IsLeadByte(second)) bytes = 2;
  }
  const std::string_view unit = std::string_view(s).substr(pos_, bytes);
  DrawUnit(unit);
  int advance = 6 * static_cast<int>(bytes);
  if (unit == "$$") advance -= 6;
  advance -= 3 * static_cast<int>(std::count(unit.begin(), unit.end(), '\x01'));
  x_ += advance;
  pos_ += bytes;
  return static_cast<int>(bytes);
}

// wait_ = 1 lets one frame pass before Update reads keys for choosing or closing. With a face
// shown, the choices are narrowed and moved right of a left-hand face.
void TLcfMessageWindow::FinishText() {
  textDone_ = true;
  FrameCounter = 0;
  if (ItemCount > 0) {
    if (Game.System.FaceShown()) {
      ItemWidth = Width - 100;
      LeftMargin = FaceLeft() ? 86 : 14;
    }
    mode_ = TInputMode::Choice;
    SetActive(true);
  }
  wait_ = 1;
}

// Choices and numbers -------------------------------------------------------------------------

void TLcfMessageWindow::StartNumberInput() {
  mode_ = TInputMode::Number;
  // 1 to 9 digits, each one item 6 pixels wide and 12 apart, with the cursor moving per digit.
  const int digits = std::clamp(NumberDigits, 1, kMaxDigits);
  Columns = ItemCount = digits;
  LeftMargin = FaceLeft() ? 92 : 20;
  TopMargin = LineCount() * kRowHeight + 8;
  ItemWidth = 6;
  ColumnWidth = 12;
  number_ = 0;
  shownNumber_ = -1;
  SetActive(true);
}

void TLcfMessageWindow::Store(int index) {
  // The index is stored as one byte.
  if (ChoiceResult) *ChoiceResult = static_cast<uint8_t>(index);
}

void TLcfMessageWindow::UpdateChoice() {
  const uint16_t trigger = Trigger();
  if (trigger & ibDecision) {
    // At an inn the first choice is refused with a buzzer while the party's gold is below the
    // price.
    if (InnCheck && CursorIndex == 0 && party_.Gold < InnPrice) {
      Game.System.PlaySound(TSystemSound::Buzzer);
      return;
    }
    Game.System.PlaySound(TSystemSound::Decision);
    Store(CursorIndex);
    Close();
  } else if ((trigger & ibCancel) && CancelChoice != 0) {
    Game.System.PlaySound(TSystemSound::Cancel);
    Store(CancelChoice - 1);
    Close();
  }
}

// The place value of the digit under the cursor: with 4 columns and cursor 1, it is 100.
int TLcfMessageWindow::DigitPlace() const {
  int place = 1;
  for (int i = CursorIndex + 1; i < Columns; ++i) place *= 10;
  return place;
}

void TLcfMessageWindow::UpdateNumber() {
  const uint16_t trigger = Trigger();
  const int place = DigitPlace();
  const int digit = number_ / place % 10;
  if (trigger & (ibDown | ibUp)) {
    // Each digit wraps on its own without carrying. For 305 at place 10, down turns the 0 into 9
    // and gives 395.
    const int changed = (trigger & ibDown) ? (digit + 9) % 10 : (digit + 1) % 10;
    number_ += (changed - digit) * place;
    Game.System.PlaySound(TSystemSound::Cursor);
  } else if (trigger & ibDecision) {
    Game.System.PlaySound(TSystemSound::Decision);
    Game.System.SetVariable(NumberVariable, number_);
    Close();
  }
}

// Drawing ------------------------------------------------------------------------------------

void TLcfMessageWindow::DrawDigits() {
  // The digits are redrawn only when the number changes; shownNumber_ = -1 forces the first draw.
  if (number_ == shownNumber_ || !Exists()) return;
  shownNumber_ = number_;
  char digits[16];
  // The precision pads with zeros to the column count, so 7 in 3 columns reads "007".
  std::snprintf(digits, sizeof digits, "%.*d", Columns, number_);
  for (int i = 0; i < Columns; ++i) {
    Contents.FillIndex(ItemRect(i), 0);
    DrawText(LeftMargin + 12 * i, LineCount() * kRowHeight + 8, false, 0, std::string_view(digits + i, 1));
  }
  for (int i = 0; i < Columns; ++i)
    if (i != CursorIndex) DrawItemArea(i, false);
  DrawItemArea(CursorIndex, true);
}

void TLcfMessageWindow::Draw() {
  // The digits go into the contents before the base window is drawn, so they appear in this frame.
  if (mode_ == TInputMode::Number) DrawDigits();
  TLcfWindow::Draw();
  TVeliskBoard* board = Game.Draw.Board();
  if (board && Exists() && OpenState == kOpened) {
    if (Game.System.FaceShown()) {
      TVeliskSheet& face = Game.System.FaceSheet();
      board->DrawSheet(X + (Game.System.FaceRight ? 256 : 16), Y + 16, face.BoundsRect(), face);
    }
    const bool textRemains = !textDone_;
    // The arrow blinks 20 frames on and 20 off. It shows only with no input running and no "\^",
    // while waiting for a key or after all text is typed.
    if (mode_ == TInputMode::None && FrameCounter / 20 % 2 == 0 && !(!waitKey_ && textRemains) &&
        !closeNoKey_)
      Game.SystemGraphic.DrawDownArrow(*board, X + Width / 2 - 8, Y + Height - 8);
  }
  // The gold window is drawn last, over the message.
  gold_.Draw();
}

}  // namespace kestel
