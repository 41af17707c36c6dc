// Windows: a test scene in the real main loop, driven by scripted keys and checked frame by
// frame (cursor moves, wrapping, repeat timing, scrolling through the ring, opening and closing,
// arrows, cursor blink); the standard windows; the message queue.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "presentation/GameWindows.h"
#include "presentation/PartyWindowSource.h"
#include "presentation/MessagePool.h"
#include "presentation/SkinFixture.h"
#include "shell/GameMain.h"
#include "shell/LS_Base.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using testing::FakePlatform;
using testing::TempDir;
namespace skin = testing::skin;

constexpr int kFirstStep = 20;  // the main loop's first scene frame after the reset
constexpr uint8_t kMarker = 150;

// Items are 8 x 8 squares of index 150 + item, so the ring and the scrolling can be traced.
struct ListWindow : TLcfWindow {
  using TLcfWindow::TLcfWindow;
  void DrawItem(int x, int y, int index) override {
    Contents.FillIndex(Bounds(x, y + 4, 8, 8), uint8_t(kMarker + index));
  }
};

struct Shot {
  int cursor, top, scroll, open, close, frameCounter;
  bool exists, upArrow, downArrow;
  int shownRows;                 // rows of the window visible on the screen
  std::map<int, int> markerY;    // item -> top row of its marker in Image
  std::vector<uint8_t> cursorIndices;  // distinct cursor pieces found on Image
};

uint16_t SkinColor(TUiContext& root, uint8_t index) {
  const TPaletteEntry& e = root.SystemGraphic.Skin().Palette[index];
  return Rgb565(e.Red, e.Green, e.Blue);
}

struct WindowScene : TLcfScene {
  using TLcfScene::TLcfScene;
  TLcfWindow* window = nullptr;
  std::function<void(int step)> before;
  std::vector<Shot> shots;
  int steps = 0;

  void Step() override {
    if (steps == 0) {
      testing::PaintSkin(Game.SystemGraphic.Skin());
      Game.Draw.Board()->Brightness = 100;
    }
    if (before) before(steps);
    window->Update();
    ++steps;
  }
  void Draw() override {
    TVeliskBoard& board = *Game.Draw.Board();
    board.Clear();
    window->Draw();
    Shot s{window->CursorIndex, window->TopRow, window->ScrollOffset, window->OpenState,
           window->CloseState, window->FrameCounter, window->Exists(), false, false, 0, {}, {}};
    const uint16_t arrow = SkinColor(Game, skin::kArrow);
    auto arrowAt = [&](int x, int y) {
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 16; ++i)
          if (y + j >= 0 && y + j < 240 && board.Scanline(y + j)[x + i] == arrow) return true;
      return false;
    };
    const TLcfWindow& w = *window;
    s.upArrow = arrowAt(w.X + w.Width / 2 - 8, w.Y);
    s.downArrow = arrowAt(w.X + w.Width / 2 - 8, w.Y + w.Height - 8);
    for (int y = 0; y < 240; ++y)
      if (board.Scanline(y)[w.X + 2] != 0) ++s.shownRows;
    if (w.Exists()) {
      for (int y = w.TopMargin; y < w.Image.Height(); ++y) {
        const uint8_t v = w.Image.Scanline(y)[10];
        if (v >= kMarker && !s.markerY.count(v - kMarker)) s.markerY[v - kMarker] = y;
      }
      for (int y = 0; y < w.Image.Height(); ++y)
        for (int x = 0; x < w.Image.Width(); ++x) {
          const uint8_t v = w.Image.Scanline(y)[x];
          if (v >= skin::kCursor && v <= skin::kCursor + 3 &&
              std::find(s.cursorIndices.begin(), s.cursorIndices.end(), v) == s.cursorIndices.end())
            s.cursorIndices.push_back(v);
        }
    }
    shots.push_back(std::move(s));
  }
};

struct WindowFixture : ::testing::Test {
  TempDir game, config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  std::unique_ptr<WindowScene> scene;
  std::unique_ptr<ListWindow> list;

  // Starts the root; the scene's first step is frame 20. `script` uses scene steps as frames.
  void Start(int steps, const std::string& script = "") {
    testing::WriteMinimalGame(game);
    std::istringstream in(script);
    std::ostringstream shifted;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      int step;
      std::string rest;
      if (fields >> step && std::getline(fields, rest)) shifted << step + kFirstStep << rest << "\n";
    }
    TCommandLine cl;
    cl.frames = kFirstStep + steps;
    root = std::make_unique<TFormLcfGameMain>(platform, cl, game.Path(), "/usr/bin/kestel",
                                              ParseScriptedInput(shifted.str(), "input"));
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    scene = std::make_unique<WindowScene>(root->Context);
    root->InstallScene(sidTitle, scene.get());
    list = std::make_unique<ListWindow>(root->Context);
    scene->window = list.get();
  }
  void Run() {
    root->Harness.Start();
    root->Draw.Run();
  }
  // An active one-column list of `count` items in six shown rows.
  void OpenList(int count, int columns = 1, int height = 112, int cursor = 0) {
    scene->before = [=, this](int step) {
      if (step != 0) return;
      list->Columns = columns;
      list->Setup(0, 0, 320, height, false);
      list->ItemCount = count;
      list->SetActive(true);
      list->SetCursor(cursor);
      list->Refresh();
    };
  }
  std::vector<int> Cursors() const {
    std::vector<int> out;
    for (const Shot& s : scene->shots) out.push_back(s.cursor);
    return out;
  }
  // Steps at which the cursor moved.
  std::vector<int> Moves() const {
    std::vector<int> out;
    for (size_t i = 1; i < scene->shots.size(); ++i)
      if (scene->shots[i].cursor != scene->shots[i - 1].cursor) out.push_back(int(i));
    return out;
  }
};

TEST_F(WindowFixture, OneColumnWrapsWhenEveryItemIsShown) {
  Start(30, "2 down\n5 down\n8 down\n11 down\n14 up\n17 up\n");
  OpenList(4);
  Run();
  const std::vector<int> c = Cursors();
  ASSERT_EQ(c.size(), 30u);
  EXPECT_EQ((std::vector<int>{c[2], c[5], c[8], c[11], c[14], c[17]}),
            (std::vector<int>{1, 2, 3, 0, 3, 2}));
  for (const Shot& s : scene->shots) EXPECT_EQ(s.top, 0);
}

TEST_F(WindowFixture, LongListStopsAtBothEndsAndScrollsEachNewRowInOverFourFrames) {
  // Hold down from step 2 long enough to reach the end and beyond, then hold up back past 0.
  Start(200, "1 up\n2 down 90\n100 up 95\n");
  OpenList(10);
  Run();
  const std::vector<Shot>& shots = scene->shots;
  EXPECT_EQ(shots[1].cursor, 0);  // up at the first item: no wrap
  EXPECT_EQ(shots[95].cursor, 9);
  EXPECT_EQ(shots[95].top, 4);
  EXPECT_EQ(shots[199].cursor, 0);
  EXPECT_EQ(shots[199].top, 0);
  // The press moves at once, the held key after 23 more frames and then every 4.
  const std::vector<int> moves = Moves();
  ASSERT_GE(moves.size(), 9u);
  EXPECT_EQ((std::vector<int>(moves.begin(), moves.begin() + 9)),
            (std::vector<int>{2, 25, 29, 33, 37, 41, 45, 49, 53}));
  // Moving into an unseen row: offset -12, -8, -4 over the next frames, then 0.
  for (size_t i = 5; i < 9; ++i) {
    const int m = moves[i];
    EXPECT_EQ(shots[m].top, shots[m - 1].top + 1) << m;
    EXPECT_EQ((std::vector<int>{shots[m].scroll, shots[m + 1].scroll, shots[m + 2].scroll, shots[m + 3].scroll}),
              (std::vector<int>{-12, -8, -4, 0}))
        << m;
  }
}

TEST_F(WindowFixture, ScrollingShowsEveryRowWhereItBelongsAllAroundTheRing) {
  // 20 items scroll the ring past slot 0 in both directions.
  Start(260, "0 down 120\n125 up 130\n");
  OpenList(20);
  Run();
  int scrolled = 0;
  for (size_t i = 0; i < scene->shots.size(); ++i) {
    const Shot& s = scene->shots[i];
    if (s.scroll != 0) ++scrolled;
    // Item row r sits at 8 + 16 (r - TopRow) - ScrollOffset (+4 for the marker), within the
    // six shown rows; rows half scrolled out are partly hidden, so only wholly shown ones count.
    for (int item = 0; item < 20; ++item) {
      const int y = 8 + 16 * (item - s.top) - s.scroll + 4;
      const bool whole = y >= 8 && y + 8 <= 8 + 96;
      if (!whole) continue;
      ASSERT_TRUE(s.markerY.count(item)) << "step " << i << " item " << item;
      EXPECT_EQ(s.markerY.at(item), y) << "step " << i << " item " << item;
    }
    for (const auto& [item, y] : s.markerY)
      EXPECT_TRUE(y >= 8 && y < 8 + 96) << "step " << i << " item " << item << " at " << y;
  }
  EXPECT_GT(scrolled, 40);
  EXPECT_EQ(scene->shots[120].top, 14);
}

TEST_F(WindowFixture, TwoColumnMovesOfAFiveItemList) {
  struct Case { int from; const char* key; int to; };
  for (Case c : {Case{2, "down", 4}, Case{3, "down", 3}, Case{4, "down", 4}, Case{3, "right", 4},
                 Case{4, "up", 2}, Case{1, "up", 1}, Case{0, "left", 0}, Case{1, "left", 0}}) {
    Start(4, std::string("2 ") + c.key + "\n");
    OpenList(5, 2, 80, c.from);
    Run();
    EXPECT_EQ(scene->shots[1].cursor, c.from);
    EXPECT_EQ(scene->shots[3].cursor, c.to) << c.from << " " << c.key;
  }
}

TEST_F(WindowFixture, TwoColumnDownReachesAPartialRowBelowTheShownRows) {
  // Seven items in two columns with two shown rows: the fourth row holds item 6 alone. From 5
  // (not below 7 - 2) down still goes there, because the shown rows do not hold every item.
  Start(12, "2 down\n7 down\n");
  OpenList(7, 2, 48, 5);
  Run();
  EXPECT_EQ(scene->shots[1].top, 1);
  EXPECT_EQ(scene->shots[2].cursor, 6);
  EXPECT_EQ(scene->shots[2].top, 2);
  EXPECT_EQ(scene->shots[7].cursor, 6);
  EXPECT_EQ(scene->shots[11].top, 2);
}

TEST_F(WindowFixture, OpensAndClosesOverSevenFramesAndReopeningCancelsTheClose) {
  Start(40);
  scene->before = [&](int step) {
    if (step == 0) list->Setup(0, 0, 320, 112, true);
    if (step == 10) list->Close();
    if (step == 20) list->Close();
    if (step == 23) list->Setup(0, 0, 320, 112, true);
  };
  Run();
  std::vector<int> rows;
  for (const Shot& s : scene->shots) rows.push_back(s.shownRows);
  // Opening: 16 more rows each frame until the whole 112 after 7 updates.
  EXPECT_EQ((std::vector<int>(rows.begin(), rows.begin() + 8)),
            (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 112}));
  EXPECT_EQ(scene->shots[5].open, 7);
  EXPECT_EQ(scene->shots[6].open, 8);
  // Closing: released at the seventh update after Close.
  EXPECT_EQ((std::vector<int>(rows.begin() + 10, rows.begin() + 17)),
            (std::vector<int>{80, 64, 48, 32, 16, 0, 0}));
  EXPECT_TRUE(scene->shots[15].exists);
  EXPECT_FALSE(scene->shots[16].exists);
  // Closed again and reopened three frames later: opens fully and stays.
  EXPECT_FALSE(scene->shots[19].exists);  // Close of a released window does nothing
  EXPECT_TRUE(scene->shots[29].exists);
  EXPECT_EQ(scene->shots[29].open, 8);
  EXPECT_EQ(scene->shots[39].shownRows, 112);
}

TEST_F(WindowFixture, ReopeningDuringTheCloseKeepsTheWindow) {
  Start(20);
  scene->before = [&](int step) {
    if (step == 0) list->Setup(0, 0, 320, 112, false);
    if (step == 2) list->Close();
    if (step == 5) list->Setup(0, 0, 320, 112, true);
  };
  Run();
  EXPECT_EQ(scene->shots[4].close, 4);
  EXPECT_EQ(scene->shots[5].close, 0);
  for (size_t i = 5; i < 20; ++i) EXPECT_TRUE(scene->shots[i].exists) << i;
  EXPECT_EQ(scene->shots[11].open, 8);
}

TEST_F(WindowFixture, ArrowsBlinkTwentyFramesOnTwentyOff) {
  Start(130, "60 down 70\n");
  OpenList(10);
  Run();
  for (const Shot& s : scene->shots) {
    const bool phase = s.frameCounter / 20 % 2 == 0;
    EXPECT_EQ(s.downArrow, phase && s.top + 6 < 10) << s.frameCounter;
    EXPECT_EQ(s.upArrow, phase && s.top > 0) << s.frameCounter;
  }
  EXPECT_TRUE(scene->shots[125].upArrow || scene->shots[105].upArrow);
}

TEST_F(WindowFixture, ActiveCursorBlinksEveryTenFramesAndInactiveShowsTheSecondFrame) {
  Start(45);
  OpenList(4);
  scene->before = [&, open = scene->before](int step) {
    open(step);
    if (step == 30) list->SetActive(false);
  };
  Run();
  const uint8_t frame0 = skin::kCursor, frame1 = skin::kCursor + 2;
  auto has = [&](int step, uint8_t index) {
    const auto& v = scene->shots[step].cursorIndices;
    return std::find(v.begin(), v.end(), index) != v.end();
  };
  EXPECT_TRUE(has(0, frame0));
  EXPECT_TRUE(has(9, frame0));
  EXPECT_TRUE(has(10, frame1));
  EXPECT_FALSE(has(10, frame0));
  EXPECT_TRUE(has(20, frame0));
  // Visible but inactive: the still cursor of frame 1.
  EXPECT_TRUE(has(35, frame1));
  EXPECT_TRUE(has(44, frame1));
  EXPECT_FALSE(has(44, frame0));
}

// Standard windows, driven directly frame by frame --------------------------------------------

struct FakeParty : TLcfPartySource {
  int32_t gold = 1234;
  std::vector<std::pair<int, int>> items{{1, 3}, {2, 12}, {3, 1}};
  std::vector<int> skills{1, 2, 3};
  TLcfActorStatus status;
  int32_t Gold() const override { return gold; }
  std::vector<std::pair<int, int>> HeldItems() const override { return items; }
  bool CanUseItem(int itemId, int actorId) const override { return itemId != 2 || actorId == 5; }
  TLcfActorStatus ActorStatus(int) const override { return status; }
  std::vector<int> Skills(int) const override { return skills; }
  bool CanUseSkill(int, int skillId) const override { return skillId != 3; }
};

struct TextCall {
  int x, y, color;
  std::string text;
  bool operator==(const TextCall&) const = default;
};

template <class Base>
struct Recording : Base {
  using Base::Base;
  std::vector<TextCall> calls;
  int DrawText(int x, int y, bool immediate, int color, std::string_view text) override {
    calls.push_back({x, y, color, std::string(text)});
    return Base::DrawText(x, y, immediate, color, text);
  }
};

struct StandardFixture : ::testing::Test {
  TempDir game, config;
  testing::ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;
  FakeParty party;

  void SetUp() override {
    testing::WriteMinimalGame(game);
    root = std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    testing::PaintSkin(root->SystemGraphic.Skin());
    TLcfGameDatabase& db = *root->Database;
    db.Vocabulary.SetText(95, "G");
    db.Vocabulary.SetText(128, "Lv");
    db.Vocabulary.SetText(129, "HP");
    db.Vocabulary.SetText(130, "MP");
    const char* names[] = {"Potion", "Ether", "Tent"};
    for (int id = 1; id <= 3; ++id) {
      db.Items.FindOrCreate(id).Name = names[id - 1];
      db.Items.FindOrCreate(id).Description = std::string("Item ") + names[id - 1];
      db.Skills.FindOrCreate(id).Name = std::string("Skill") + char('0' + id);
      db.Skills.FindOrCreate(id).Description = "About skill " + std::to_string(id);
      db.Skills.FindOrCreate(id).MpCost = 4 * id + 1;
    }
  }
  // One frame of a scene: a key pressed and released, the input updated, the window updated.
  void Frame(TLcfWindow& w, int vk = 0) {
    if (vk) {
      root->Input->OnKey({vk, true});
      root->Input->OnKey({vk, false});
    }
    root->Input->UpdateInput();
    w.Update();
  }
};

TEST_F(StandardFixture, GoldWindowWritesItsTextOnceTheOpeningEnds) {
  Recording<TLcfGoldWindow> gold(root->Context, party);
  gold.Open(160, 0, 160, 32, true);
  EXPECT_TRUE(gold.calls.empty());
  for (int i = 0; i < 6; ++i) gold.Update();
  EXPECT_TRUE(gold.calls.empty());
  gold.Update();  // ready now
  EXPECT_EQ(gold.calls, (std::vector<TextCall>{{160 - 6 - 44, 8, 0, "  1234"}, {160 - 6 - 8, 8, 1, "G"}}));
  gold.calls.clear();
  gold.Update();
  EXPECT_TRUE(gold.calls.empty());
}

TEST_F(StandardFixture, TheGameShowsTheRealPartyInTheWindows) {
  TLcfgPartyInfo& real = root->SaveData.Party;
  real.GainGold(1234);
  real.GainItem(3, 2);
  real.GainItem(1, 5);
  TLcfPartyWindowSource source(real, root->SaveData.Actors);
  Recording<TLcfGoldWindow> gold(root->Context, source);
  gold.Open(160, 0, 160, 32, false);
  gold.Update();
  EXPECT_EQ(gold.calls.front().text, "  1234");

  root->System.SceneId = sidMenu;
  Recording<TLcfItemWindow> items(root->Context, source, 0);
  items.OpenList();
  ASSERT_EQ(items.ItemCount, 2);  // in the party's inventory order, by ID
  EXPECT_EQ(items.SelectedItem(), 1);
  EXPECT_EQ(std::vector<std::string>({items.calls[items.calls.size() - 4].text, items.calls[items.calls.size() - 3].text,
                                      items.calls[items.calls.size() - 2].text, items.calls[items.calls.size() - 1].text}),
            (std::vector<std::string>{"Potion", ":  5", "Tent", ":  2"}));

  const TLcfgPlayerItem* leader = real.Leader();
  ASSERT_NE(leader, nullptr);
  const TLcfActorStatus status = source.ActorStatus(leader->ID);
  EXPECT_EQ(status.Name, leader->GetName());
  EXPECT_EQ(status.Level, leader->Level);
  EXPECT_EQ(status.MaxHp, leader->MaxHp());
  EXPECT_EQ(source.ActorStatus(999).Name, "");  // no such actor: an empty line
}

TEST_F(StandardFixture, HelpTextNarrowsSpacesAndRedrawsOnlyOnChange) {
  Recording<TLcfHelpWindow> help(root->Context);
  help.Open(0, 0, 320, 32, false);
  help.calls.clear();
  help.SetText("A B");
  EXPECT_EQ(help.Text(), "A\x01" "B");
  EXPECT_EQ(help.TextEnd(), 8 + 15);  // 6 + 3 + 6 instead of 18
  ASSERT_EQ(help.calls.size(), 1u);
  help.SetText("A B");
  EXPECT_EQ(help.calls.size(), 1u);
  help.Release();
  EXPECT_EQ(help.Text(), "");
}

TEST_F(StandardFixture, ItemWindowListsTheInventoryAndFollowsTheCursorWithItsHelp) {
  for (uint8_t sceneId : {sidMenu, sidBattle}) {
    root->System.SceneId = sceneId;
    Recording<TLcfItemWindow> items(root->Context, party, 0);
    items.OpenList();
    EXPECT_EQ(items.Y, sceneId == sidMenu ? 32 : 160);
    EXPECT_EQ(items.Height, sceneId == sidMenu ? 208 : 80);
    EXPECT_EQ(items.ItemCount, 3);
    EXPECT_TRUE(items.Active);
    EXPECT_EQ(items.Help.Text(), "Item\x01Potion");
    // Names at the item's x, counts 120 to the right; Ether is unusable for the party.
    const std::vector<TextCall> expected = {{8, 8, 0, "Potion"}, {128, 8, 0, ":  3"},
                                            {168, 8, 3, "Ether"}, {288, 8, 3, ": 12"},
                                            {8, 24, 0, "Tent"},   {128, 24, 0, ":  1"}};
    EXPECT_EQ(std::vector<TextCall>(items.calls.end() - 6, items.calls.end()), expected);
    Frame(items, platform::vk::Right);
    EXPECT_EQ(items.SelectedItem(), 2);
    EXPECT_EQ(items.Help.Text(), "Item\x01" "Ether");
    Frame(items, platform::vk::Down);
    EXPECT_EQ(items.CursorIndex, 1);  // nothing below item 1
    Frame(items, platform::vk::Left);
    Frame(items, platform::vk::Down);
    EXPECT_EQ(items.CursorIndex, 2);
    // The last item used up: the cursor stays past the list and the help goes blank.
    party.items.pop_back();
    items.Refresh();
    Frame(items);
    EXPECT_EQ(items.SelectedItem(), 0);
    EXPECT_EQ(items.Help.Text(), "");
    items.Release();
    EXPECT_FALSE(items.Help.Exists());
    party.items = {{1, 3}, {2, 12}, {3, 1}};
  }
  // For an actor, the actor's own usability counts.
  root->System.SceneId = sidMenu;
  Recording<TLcfItemWindow> forActor(root->Context, party, 5);
  forActor.OpenList();
  EXPECT_EQ(forActor.calls[forActor.calls.size() - 4], (TextCall{168, 8, 0, "Ether"}));
}

TEST_F(StandardFixture, SkillWindowShowsCostsStatusAndSelects) {
  party.status = {"Alba", 7, "Poison", 5, 42, 120, 3, 30, 0, 4, true};
  root->System.SceneId = sidMenu;
  Recording<TLcfSkillWindow> skills(root->Context, party, 1);
  skills.OpenList();
  EXPECT_EQ(skills.Y, 64);
  EXPECT_TRUE(skills.Status.Exists());
  // Half MP: costs 5, 9, 13 show as 3, 5, 7; skill 3 is unusable.
  const std::vector<TextCall> expected = {{8, 8, 0, "Skill1"},   {128, 8, 0, "-  3"},
                                          {168, 8, 0, "Skill2"}, {288, 8, 0, "-  5"},
                                          {8, 24, 3, "Skill3"},  {128, 24, 3, "-  7"}};
  EXPECT_EQ(std::vector<TextCall>(skills.calls.end() - 6, skills.calls.end()), expected);
  skills.SelectSkill(3);
  EXPECT_EQ(skills.CursorIndex, 2);
  Frame(skills);
  EXPECT_EQ(skills.Help.Text(), "About\x01skill\x01" "3");
  skills.SelectSkill(99);
  EXPECT_EQ(skills.CursorIndex, 2);

  root->System.SceneId = sidBattle;
  Recording<TLcfSkillWindow> battle(root->Context, party, 1);
  battle.OpenList();
  EXPECT_EQ(battle.Y, 160);
  EXPECT_FALSE(battle.Status.Exists());
}

TEST_F(StandardFixture, MessagePoolIsFirstInFirstOut) {
  TLcfMessagePool pool;
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(pool.Take(), "");
  pool.Add("one");
  pool.Add("two");
  pool.Add("three");
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.Take(), "one");
  EXPECT_EQ(pool.Take(), "two");
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
}  // namespace kestel
