// The message window, driven frame by frame on a real root: expansion of names and values on
// adding, typing speeds and waits, instant mode, choices (cancel, the inn check), the number
// input, placement, the was-open rule, closing in the field and in battle, the gold window, the
// arrow, transparency, and pictures of whole windows with faces.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/Error.h"
#include "kit/VeliskPng.h"
#include "presentation/MessageWindow.h"
#include "presentation/SkinFixture.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::TempDir;
namespace skin = testing::skin;

// "あ" in Shift-JIS, and "表", whose trail byte is a backslash.
const std::string kFullWidthA = "\x82\xa0";
const std::string kHyou = "\x95\x5c";

struct TextCall {
  int x, y, color;
  std::string text;
};

struct RecordingMessage : TLcfMessageWindow {
  using TLcfMessageWindow::TLcfMessageWindow;
  std::vector<TextCall> calls;
  int DrawText(int x, int y, bool immediate, int color, std::string_view text) override {
    calls.push_back({x, y, color, std::string(text)});
    return TLcfMessageWindow::DrawText(x, y, immediate, color, text);
  }
};

struct MessageFixture : ::testing::Test {
  TempDir game, config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<RecordingMessage> msg;
  TLcfgSystem* system = nullptr;

  void SetUp() override {
    game.Write("KESTEL.ini", "[KESTEL]\nFullPackageFlag=1\n");
    TLcfGameDatabase db;
    db.ClearAll();
    db.Actors.FindOrCreate(1).Name = "Alba";
    db.Actors.FindOrCreate(2).Name = "Brin";
    db.System.CursorSound.Name = "Tick";
    db.System.DecisionSound.Name = "Chime";
    db.System.CancelSound.Name = "Back";
    db.System.BuzzerSound.Name = "Buzz";
    db.Vocabulary.SetText(95, "G");
    db.SaveToFile(game.File(TLcfGameDatabase::kFileName));
    TLcfMapIndex tree;
    tree.SaveToFile(game.File(TLcfMapIndex::kFileName));

    TCommandLine cl;
    cl.audioLog = game.File("audio.log");
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    testing::PaintSkin(root->SystemGraphic.Skin());
    system = &root->System;
    system->SceneId = sidField;
    system->MessageAvoidPlayer = 0;
    msg = std::make_unique<RecordingMessage>(root->Context, root->SaveData.Party, root->SaveData.Actors);
  }

  // One frame: keys pressed and released within it, the input sampled, the window updated.
  void Frame(std::initializer_list<int> keys = {}) {
    for (int vk : keys) {
      root->Input->OnKey({vk, true});
      root->Input->OnKey({vk, false});
    }
    root->Input->UpdateInput();
    msg->Update();
  }
  // A message already on the screen: no opening animation.
  void Show(std::initializer_list<std::string> lines) {
    msg->SetWasOpen(true);
    msg->PrepareMessage();
    for (const std::string& line : lines) msg->AddLine(line);
    msg->calls.clear();
  }
  // What each of `n` frames typed, the units of a frame joined.
  std::vector<std::string> TypeFrames(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      const size_t before = msg->calls.size();
      Frame();
      std::string typed;
      for (size_t c = before; c < msg->calls.size(); ++c) typed += msg->calls[c].text;
      out.push_back(typed);
    }
    return out;
  }
  // Frames until the text is typed and the frame of waiting after it has passed.
  int TypeAll(int limit = 400) {
    int frames = 0;
    while (!msg->TextDone() && frames < limit) Frame(), ++frames;
    Frame();
    return frames;
  }
  std::string Audio() {
    std::ifstream in(game.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  void WithParty(std::initializer_list<int> members) {
    root->SaveData.Actors.Reset();
    root->SaveData.Party.Clear();
    for (int id : members) root->SaveData.Party.AddMember(id);
  }
  // A 48 x 48 face, index 1 left of x 24 and index 2 right of it, with an index 3 mark in the
  // top-left corner, so mirroring shows.
  void WriteFace() {
    std::vector<uint8_t> pixels(48 * 48), palette(768, 0);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) pixels[y * 48 + x] = x < 8 && y < 8 ? 3 : (x < 24 ? 1 : 2);
    const uint8_t colors[4][3] = {{0, 0, 0}, {200, 60, 60}, {60, 200, 60}, {250, 250, 250}};
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 3; ++c) palette[i * 3 + c] = colors[i][c];
    std::filesystem::create_directories(game.Path() + "FaceSet");
    SaveIndexedPng(game.File("FaceSet/Face.png"), 48, 48, pixels, palette);
  }
  void SetFace(bool right, bool mirrored) {
    WriteFace();
    system->FaceName = "Face";
    system->FaceIndex = 0;
    system->FaceRight = right;
    system->FaceFlipped = mirrored;
    system->FaceAllowed = 1;
    system->RefreshFace();
  }
};

// Expansion on adding ---------------------------------------------------------------------------

TEST_F(MessageFixture, NamesAndValuesAreExpandedOnAddingWithTheBracketRule) {
  WithParty({2});
  system->SetVariable(1, 7);
  system->SetVariable(3, 42);
  system->SetVariable(12, -5);
  struct Case { const char* in; std::string out; };
  const Case cases[] = {
      {"\\V[3] coins", "42 coins"},
      {"\\v[3]", "42"},
      {"\\V[12]", "-5"},
      {"\\V[1x]", "7"},      // the last integer of "1", "1x" is 1
      {"\\V[x1]", "0"},      // none converts: -1, which no variable has
      {"\\V[12", "-5"},      // no "]": to the end of the line
      {"\\V3", "03"},        // no "[": -1, the rest stays
      {"\\V[+3]", "42"},
      {"\\N[1] and \\n[0]", "Alba and Brin"},
      {"a\\\\b", "a\\\\b"},   // stays doubled, one backslash when typed
      {"a\\_b", "a\x01" "b"},
      {"\\C[2]x\\S[3]\\.", "\\C[2]x\\S[3]\\."},  // acted on while typing
  };
  for (const Case& c : cases) {
    Show({c.in});
    ASSERT_EQ(msg->LineCount(), 1);
    EXPECT_EQ(msg->Lines()[0], c.out) << c.in;
  }
  // A trail byte that looks like a backslash starts no code.
  Show({kHyou + "V[3]"});
  EXPECT_EQ(msg->Lines()[0], kHyou + "V[3]");
}

TEST_F(MessageFixture, LeaderNameOfAnEmptyPartyIsEmptyAndAnUnknownActorIsAnError) {
  WithParty({});
  Show({"[\\N[0]]"});
  EXPECT_EQ(msg->Lines()[0], "[]");
  try {
    msg->AddLine("\\N[9]");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid Hero");
  }
}

TEST_F(MessageFixture, AFifthLineIsIgnored) {
  Show({"1", "2", "3", "4", "5"});
  EXPECT_EQ(msg->LineCount(), 4);
  EXPECT_EQ(msg->Lines()[3], "4");
  msg->AddChoice("too many");
  EXPECT_EQ(msg->ItemCount, 0);
}

// Typing ---------------------------------------------------------------------------------------

TEST_F(MessageFixture, ColourAndSpeedCodesKeepTheirRanges) {
  struct Case { const char* text; int color, speed; };
  const Case cases[] = {
      {"\\C[3]x\\C[25]y", 3, 1}, {"\\c[19]x", 19, 1}, {"\\C[2]\\C[-1]x", 2, 1}, {"\\C[20]x", 0, 1},
      {"\\S[0]x", 0, 1},         {"\\S[99]x", 0, 20}, {"\\s[7]x", 0, 7},       {"\\S[]x", 0, 1},
  };
  for (const Case& c : cases) {
    Show({c.text});
    TypeAll();
    EXPECT_EQ(msg->TextColor(), c.color) << c.text;
    EXPECT_EQ(msg->Speed(), c.speed) << c.text;
    ASSERT_FALSE(msg->calls.empty());
    EXPECT_EQ(msg->calls.back().color, c.color) << c.text;
  }
}

TEST_F(MessageFixture, SpeedOneTypesTwoHalfWidthCharactersAFrameAndSpeedFourWaitsByWidth) {
  Show({"abcd"});
  EXPECT_EQ(TypeFrames(2), (std::vector<std::string>{"ab", "cd"}));
  EXPECT_TRUE(msg->TextDone());
  EXPECT_EQ((std::vector<int>{msg->calls[0].x, msg->calls[1].x}), (std::vector<int>{8, 20}));

  // A full-width character is followed by 4 idle frames, a half-width one by 2.
  Show({"\\S[4]" + kFullWidthA + "ab"});
  EXPECT_EQ(TypeFrames(9), (std::vector<std::string>{kFullWidthA, "", "", "", "", "a", "", "", "b"}));
  EXPECT_TRUE(msg->TextDone());
  EXPECT_EQ(msg->calls.back().x, 8 + 12 + 6);

  // At speed 1 a backslash, a "$" or a double-byte character is not paired; an EXFONT glyph
  // is one unit 12 pixels wide, "$$" one dollar sign.
  Show({"a\\Cb$Ac$$d" + kFullWidthA});
  EXPECT_EQ(TypeFrames(6), (std::vector<std::string>{"a", "b", "$A", "c", "$$", "d"}));
  std::vector<int> xs;
  for (const TextCall& c : msg->calls) xs.push_back(c.x);
  EXPECT_EQ(xs, (std::vector<int>{8, 14, 20, 32, 38, 44}));
}

TEST_F(MessageFixture, LinesAreTypedFromTheLeftEachOnItsRowAndNarrowGapsAdvanceThree) {
  Show({"ab", "c\\_d"});
  TypeAll();
  ASSERT_EQ(msg->calls.size(), 3u);
  EXPECT_EQ((std::vector<int>{msg->calls[0].y, msg->calls[1].y, msg->calls[2].y}), (std::vector<int>{8, 24, 24}));
  EXPECT_EQ(msg->calls[1].text, "c\x01");
  EXPECT_EQ(msg->calls[2].x, 8 + 9);
}

TEST_F(MessageFixture, DotAndBarWaitUnlessInstantAndBracketsMakeTextInstant) {
  Show({"a\\.b"});
  std::vector<std::string> expected(18, "");
  expected[0] = "a";
  expected[17] = "b";
  EXPECT_EQ(TypeFrames(18), expected);

  Show({"a\\|b"});
  const std::vector<std::string> bar = TypeFrames(63);
  EXPECT_EQ(bar[61], "");
  EXPECT_EQ(bar[62], "b");

  // "\>" to "\<" in one frame; typing goes on a frame later.
  Show({"ab\\>cd\\.ef\\<gh"});
  EXPECT_EQ(TypeFrames(3), (std::vector<std::string>{"ab", "cdef", "gh"}));
  // Without "\<" the instant text ends with its line.
  Show({"a\\>bcd\\|", "ef"});
  EXPECT_EQ(TypeFrames(3), (std::vector<std::string>{"a", "bcd", "ef"}));
}

TEST_F(MessageFixture, ShiftInTestPlayShowsEverythingAtOnce) {
  msg->TestPlay = true;
  root->Input->OnKey({platform::vk::Shift, true});
  Show({"a\\.b\\|c\\S[20]d", "e\\!f"});
  EXPECT_EQ(TypeFrames(1), (std::vector<std::string>{"abcdef"}));
  EXPECT_TRUE(msg->TextDone());
  EXPECT_TRUE(msg->InstantMode());
  // The "\!" met on the way takes effect once the text is out.
  EXPECT_TRUE(msg->WaitingForKey());
  root->Input->OnKey({platform::vk::Shift, false});

  // Shift outside test play does nothing.
  msg->TestPlay = false;
  root->Input->OnKey({platform::vk::Shift, true});
  Show({"abcd"});
  EXPECT_EQ(TypeFrames(1), (std::vector<std::string>{"ab"}));
  EXPECT_FALSE(msg->InstantMode());
}

TEST_F(MessageFixture, KeyWaitsAndClosing) {
  Show({"ab\\!cd"});
  EXPECT_EQ(TypeFrames(4), (std::vector<std::string>{"ab", "", "", ""}));
  EXPECT_TRUE(msg->WaitingForKey());
  Frame({platform::vk::Return});
  EXPECT_FALSE(msg->WaitingForKey());
  EXPECT_TRUE(msg->TextDone());
  // The key that ended the wait does not close; a fresh one does.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(msg->IsReady());
  Frame({platform::vk::Escape});
  EXPECT_EQ(msg->CloseState, 1);
  EXPECT_EQ(msg->OpenState, 0);

  // "\^" closes without a key.
  Show({"bye\\^"});
  TypeAll();
  Frame();
  EXPECT_EQ(msg->CloseState, 1);
  // Closing animates for seven frames and releases.
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_FALSE(msg->Exists());
}

// Choices and the number input ---------------------------------------------------------------

TEST_F(MessageFixture, ChoicesFollowTheLinesAndCancelObeysCancelChoice) {
  uint8_t result = 99;
  Show({"Stay?"});
  msg->AddChoice("Yes");
  msg->AddChoice("No");
  EXPECT_EQ(msg->TopMargin, 24);
  EXPECT_EQ(msg->ItemCount, 2);
  EXPECT_EQ(msg->Lines()[1], "  Yes");
  msg->ChoiceResult = &result;
  TypeAll();
  ASSERT_TRUE(msg->ChoiceActive());
  EXPECT_EQ(msg->CursorRect(1).Top, 40);
  // CancelChoice 0: cancel does nothing.
  Frame({platform::vk::Escape});
  Frame({platform::vk::Escape});
  EXPECT_TRUE(msg->IsReady());
  EXPECT_EQ(result, 99);
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Back"), 0);
  Frame({platform::vk::Down});
  Frame({platform::vk::Return});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(msg->CloseState, 1);
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Chime"), 1);

  // CancelChoice n stores n - 1.
  Show({"Which?"});
  msg->AddChoice("A");
  msg->AddChoice("B");
  msg->AddChoice("C");
  msg->CancelChoice = 3;
  msg->ChoiceResult = &result;
  TypeAll();
  Frame({platform::vk::Escape});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Back"), 1);
  EXPECT_EQ(msg->CloseState, 1);

  // Nowhere to store: the choice still closes.
  Show({});
  msg->AddChoice("Only");
  TypeAll();
  Frame({platform::vk::Return});
  EXPECT_EQ(msg->CloseState, 1);
}

TEST_F(MessageFixture, TheInnRefusesTooLittleGoldWithTheBuzzerAndStaysOpen) {
  uint8_t result = 99;
  root->SaveData.Party.Gold = 10;
  Show({"A night is 50 G."});
  msg->AddChoice("Stay");
  msg->AddChoice("Leave");
  msg->InnCheck = true;
  msg->InnPrice = 50;
  msg->ChoiceResult = &result;
  TypeAll();
  Frame({platform::vk::Return});
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Buzz"), 1);
  EXPECT_TRUE(msg->IsReady());
  EXPECT_TRUE(msg->ChoiceActive());
  EXPECT_EQ(result, 99);
  // Leaving costs nothing.
  Frame({platform::vk::Down});
  Frame({platform::vk::Return});
  EXPECT_EQ(result, 1);
  // Enough gold: choice 0 is taken.
  root->SaveData.Party.Gold = 50;
  Show({"A night is 50 G."});
  msg->AddChoice("Stay");
  msg->InnCheck = true;
  msg->InnPrice = 50;
  msg->ChoiceResult = &result;
  TypeAll();
  Frame({platform::vk::Return});
  EXPECT_EQ(result, 0);
}

TEST_F(MessageFixture, NumberInputWrapsEachDigitAndStoresTheVariable) {
  Show({"The code?"});
  msg->NumberDigits = 3;
  msg->NumberVariable = 7;
  TypeAll();
  Frame();
  ASSERT_TRUE(msg->NumberActive());
  EXPECT_EQ(msg->TopMargin, 24);
  EXPECT_EQ(msg->LeftMargin, 20);
  Frame({platform::vk::Right});
  Frame({platform::vk::Right});
  EXPECT_EQ(msg->CursorIndex, 2);
  std::vector<int> seen;
  for (int vk : {platform::vk::Up, platform::vk::Down, platform::vk::Down}) {
    Frame({vk});
    seen.push_back(msg->Number());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 9}));
  // Drawn zero-padded, one digit per 12 pixels.
  msg->calls.clear();
  msg->Draw();
  ASSERT_EQ(msg->calls.size(), 3u);
  EXPECT_EQ(msg->calls[0].text + msg->calls[1].text + msg->calls[2].text, "009");
  EXPECT_EQ((std::vector<int>{msg->calls[0].x, msg->calls[2].x, msg->calls[2].y}), (std::vector<int>{20, 44, 24}));
  // The middle digit, down from 0.
  Frame({platform::vk::Left});
  Frame({platform::vk::Down});
  EXPECT_EQ(msg->Number(), 99);
  // Three cursor moves and four digit changes.
  EXPECT_EQ(Count(Audio(), "MelvanePlaySoundEx Tick"), 7);
  Frame({platform::vk::Return});
  EXPECT_EQ(system->Variable(7), 99);
  EXPECT_EQ(msg->CloseState, 1);
}

// Placement, opening and closing ---------------------------------------------------------------

TEST_F(MessageFixture, PlacementByTheSettingsAndThePlayer) {
  struct Case { uint8_t scene; int configured; bool avoid; int playerY; int y; };
  constexpr int kNoPlayer = -1000;
  const Case cases[] = {
      {sidField, 0, false, 300, 0},     {sidField, 1, false, 0, 80},   {sidField, 2, false, 0, 160},
      {sidField, 0, true, 112, 160},    {sidField, 1, true, 113, 80},  {sidField, 1, true, 151, 80},
      {sidField, 2, true, 152, 0},      {sidField, 0, true, kNoPlayer, 160},
      {sidBattle, 0, false, 0, 160},    {sidMenu, 1, true, 200, 160},
  };
  for (const Case& c : cases) {
    system->SceneId = c.scene;
    system->MessagePosition = c.configured;
    system->MessageAvoidPlayer = c.avoid;
    msg->PlayerScreenY = nullptr;
    if (c.playerY != kNoPlayer) msg->PlayerScreenY = [y = c.playerY] { return y; };
    msg->Release();
    msg->PrepareMessage();
    EXPECT_EQ(msg->Y, c.y) << int(c.scene) << " " << c.configured << " " << c.avoid << " " << c.playerY;
    EXPECT_EQ(msg->Position(), c.y / 80);
    EXPECT_EQ((std::vector<int>{msg->X, msg->Width, msg->Height}), (std::vector<int>{0, 320, 80}));
    // Only the field animates, and only the first message of a sequence.
    EXPECT_EQ(msg->OpenState, c.scene == sidField ? 1 : 8);
    EXPECT_EQ(msg->WasOpen(), c.scene == sidField);
  }
}

TEST_F(MessageFixture, AMessageAfterAnotherOpensWithoutAnimationUntilReleased) {
  msg->PrepareMessage();
  EXPECT_EQ(msg->OpenState, 1);
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_EQ(msg->OpenState, 8);
  msg->PrepareMessage();
  EXPECT_EQ(msg->OpenState, 8);
  msg->AddLine("x");
  msg->Close();
  EXPECT_TRUE(msg->WasOpen());
  for (int i = 0; i < 7; ++i) Frame();
  EXPECT_FALSE(msg->Exists());
  EXPECT_FALSE(msg->WasOpen());  // the release at the end of the close clears it
  EXPECT_EQ(msg->LineCount(), 0);
  msg->PrepareMessage();
  EXPECT_EQ(msg->OpenState, 1);
}

TEST_F(MessageFixture, CloseInBattleReleasesAtOnceWithTheGold) {
  system->SceneId = sidField;
  Show({"\\$Gold"});
  ASSERT_TRUE(msg->GoldWindow().Exists());
  system->SceneId = sidBattle;
  msg->Close();
  EXPECT_FALSE(msg->Exists());
  EXPECT_FALSE(msg->GoldWindow().Exists());
  EXPECT_FALSE(msg->WasOpen());
}

TEST_F(MessageFixture, GoldWindowOpensOppositeTheMessageInTheFieldOnly) {
  system->MessagePosition = mpBottom;
  Show({"\\$You have"});  // at once, before typing
  TLcfGoldWindow& gold = msg->GoldWindow();
  ASSERT_TRUE(gold.Exists());
  EXPECT_EQ((std::vector<int>{gold.X, gold.Y, gold.Width, gold.Height}), (std::vector<int>{232, 0, 88, 32}));
  EXPECT_EQ(gold.OpenState, 1);
  msg->Release();

  system->MessagePosition = mpTop;
  Show({"Pay \\$now"});
  EXPECT_FALSE(gold.Exists());  // not at the start: opens when typed
  TypeAll();
  ASSERT_TRUE(gold.Exists());
  EXPECT_EQ(gold.Y, 208);

  // The next message closes and reopens it in one frame: the gold stays without animating.
  msg->Close();
  EXPECT_EQ(gold.CloseState, 1);
  Show({"\\$Again"});
  EXPECT_EQ(gold.CloseState, 0);
  EXPECT_EQ(gold.OpenState, 8);
  msg->Release();

  system->SceneId = sidBattle;
  Show({"\\$No gold here"});
  TypeAll();
  EXPECT_FALSE(gold.Exists());
}

// Drawing --------------------------------------------------------------------------------------

struct MessageDrawFixture : MessageFixture {
  TVeliskBoard& Board() { return *root->Draw.Board(); }
  // The board under a mid-grey "map", with the window drawn on it.
  void DrawOnMap() {
    Board().Brightness = 100;
    Board().FillColor(Board().BoundsRect(), 0x406040);
    msg->Draw();
  }
  bool ArrowShown() {
    DrawOnMap();
    const TPaletteEntry& e = root->SystemGraphic.Skin().Palette[skin::kArrow];
    const uint16_t arrow = Rgb565(e.Red, e.Green, e.Blue);
    for (int y = msg->Y + msg->Height - 8; y < msg->Y + msg->Height; ++y)
      for (int x = 152; x < 168; ++x)
        if (Board().Scanline(y)[x] == arrow) return true;
    return false;
  }
};

TEST_F(MessageDrawFixture, ArrowWhenTheTextWaitsForAKeyButNotWhileTypingNorAfterCloseCode) {
  Show({"ab\\!cdef"});
  Frame();
  EXPECT_FALSE(ArrowShown());  // typing
  Frame();
  EXPECT_TRUE(msg->WaitingForKey());
  EXPECT_TRUE(ArrowShown());
  Frame({platform::vk::Return});
  EXPECT_FALSE(msg->TextDone());
  EXPECT_FALSE(ArrowShown());
  TypeAll();
  EXPECT_TRUE(ArrowShown());
  // Blinks: hidden for frames 20-39 after the text ended.
  while (msg->FrameCounter < 20) Frame();
  EXPECT_FALSE(ArrowShown());

  // After "\^" not even a key wait shows it.
  Show({"Go\\^\\!x"});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(msg->WaitingForKey());
  EXPECT_FALSE(ArrowShown());
}

TEST_F(MessageDrawFixture, TransparentMessagesDrawNoFrameAndLetTheMapShow) {
  Show({"x"});
  TypeAll();
  EXPECT_TRUE(msg->IsShownOpaque());
  system->MessageTransparent = 1;
  Show({"x"});
  TypeAll();
  EXPECT_TRUE(msg->IsReady());
  EXPECT_FALSE(msg->IsShownOpaque());
  EXPECT_TRUE(msg->Image.Transparent);
  EXPECT_TRUE(msg->Blank.IsBlank(msg->Blank.BoundsRect()));
  DrawOnMap();
  EXPECT_EQ(Board().Scanline(msg->Y)[msg->X], Rgb565(0x40, 0x60, 0x40));
  EXPECT_EQ(Board().Scanline(msg->Y + 40)[100], Rgb565(0x40, 0x60, 0x40));
  // Back to the framed window for the next message.
  system->MessageTransparent = 0;
  Show({"x"});
  EXPECT_FALSE(msg->Image.Transparent);
}

TEST_F(MessageDrawFixture, FaceOnTheRightMirroredWithAChoiceList) {
  SetFace(true, true);
  Show({"Will you help us?"});
  msg->AddChoice("Of course");
  msg->AddChoice("Not now");
  TypeAll();
  EXPECT_EQ(msg->LeftMargin, 14);
  EXPECT_EQ(msg->ItemWidth, 220);
  Frame({platform::vk::Down});
  DrawOnMap();
  // Mirrored: the mark of the top-left corner is at the right.
  const uint16_t mark = Rgb565(250, 250, 250);
  EXPECT_EQ(Board().Scanline(160 + 16)[256 + 47], mark);
  EXPECT_NE(Board().Scanline(160 + 16)[256], mark);
  testing::ExpectGoldenBoard(Board(), "message_face_right_choices.png");
}

TEST_F(MessageDrawFixture, FaceOnTheLeftTransparentAtTheTopWithGoldAndNumbers) {
  SetFace(false, false);
  root->SaveData.Party.Gold = 1234;
  system->MessageTransparent = 1;
  system->MessagePosition = mpTop;
  Show({"\\$\\C[2]Guess\\C[0] the number:"});
  msg->NumberDigits = 4;
  TypeAll();
  Frame();
  for (int i = 0; i < 7; ++i) Frame();  // the gold window opens
  EXPECT_EQ(msg->LeftMargin, 92);
  EXPECT_EQ(msg->calls.front().x, 80);
  Frame({platform::vk::Right});
  Frame({platform::vk::Up});
  Frame({platform::vk::Up});
  EXPECT_EQ(msg->Number(), 200);
  DrawOnMap();
  EXPECT_EQ(Board().Scanline(16)[16], Rgb565(250, 250, 250));  // not mirrored
  testing::ExpectGoldenBoard(Board(), "message_face_left_number.png");
}

// The root ---------------------------------------------------------------------------------------

TEST_F(MessageFixture, TheRootMakesTheWindowAndTheResetReleasesIt) {
  ASSERT_TRUE(root->MessageWindow);
  EXPECT_EQ(root->Context.MessageWindow.get(), root->MessageWindow.get());
  TLcfMessageWindow& window = *root->MessageWindow;
  window.PrepareMessage();
  window.AddLine("left over");
  ASSERT_TRUE(window.Exists());
  root->ResetToStart();
  EXPECT_FALSE(window.Exists());
  EXPECT_EQ(window.LineCount(), 0);
  EXPECT_FALSE(window.WasOpen());
}

}  // namespace
}  // namespace kestel
