// The save and load scene driven frame by frame: where the cursor starts in each mode, scrolling,
// saving (the count, the slot remembered, where it returns), loading a game back, and slots
// whose files are damaged, which never end the game. One picture of the load screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/FileUtils.h"
#include "game/LS_SaveFile.h"
#include "platform/Warning.h"
#include "support/SceneRig.h"

namespace kestel {
namespace {

using namespace testing;
using namespace testing::keys;

// How many warnings start with `start` (the audio warns of the sounds it cannot find, too).
int Warned(const std::vector<std::string>& warnings, const std::string& start) {
  return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                        [&](const std::string& w) { return w.starts_with(start); }));
}

struct SaveFileFixture : SceneRig {
  TLcfSaveFileScene* scene = nullptr;
  double clock = 100;

  SaveFileFixture() {
    db.Vocabulary.SetText(146, "Save to which file?");
    db.Vocabulary.SetText(147, "Load which file?");
    db.Vocabulary.SetText(148, "File");
    db.Vocabulary.SetText(128, "L");
    db.Vocabulary.SetText(129, "H");
    MakeActor(db, 1, "Alba").FaceName = "Faces";
    TLcfPlayerItem& brin = MakeActor(db, 2, "Brin");
    brin.FaceName = "Faces";
    brin.FaceIndex = 5;
    for (TLcfPlayerItem* a : {db.Actors.Find(1), db.Actors.Find(2)}) a->SetCurve(0, 1, 50);
  }
  void Open(bool saving, bool fromMenu = false) {
    if (!root) {
      std::filesystem::create_directories(game.File("FaceSet"));
      WriteFaces(game.File("FaceSet/Faces.png"));
      Start();
      root->SaveData.Clock = [this] { return clock; };
    }
    scene = dynamic_cast<TLcfSaveFileScene*>(&Scene(sidSaveFile));
    ASSERT_NE(scene, nullptr);
    scene->SavingMode = saving;
    scene->FromMenu = fromMenu;
    System().SceneId = sidSaveFile;
    Frame();
  }
  // A save in `slot` stamped `time`, made outside the scene.
  void SaveAt(int slot, double time) {
    clock = time;
    root->SaveData.SaveSlot(slot);
  }
  void WriteSlotFile(int slot, const std::vector<uint8_t>& bytes) {
    WriteFileAtomic(root->SaveData.SlotPath(slot), bytes);
  }
};

TEST_F(SaveFileFixture, LoadStartsOnTheLatestSaveTheLowerSlotOnATie) {
  Open(false);
  EXPECT_EQ(scene->CursorSlot, 1);  // nothing saved
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(System().SceneId, sidSaveFile);

  Party({1});
  SaveAt(4, 200);
  SaveAt(9, 300);
  SaveAt(12, 300);
  SaveAt(2, 250);
  scene->Reset();
  Open(false);
  EXPECT_EQ(scene->CursorSlot, 9);
  EXPECT_EQ(scene->TopSlot, 7);
  EXPECT_TRUE(scene->SlotWindow(9).Active);
  EXPECT_EQ(scene->SlotWindow(9).SaveTime, 300);
  EXPECT_EQ(scene->SlotWindow(1).SaveTime, 0);
}

TEST_F(SaveFileFixture, MovingPastTheThirdShownSlotScrollsOneSlotOverEightFrames) {
  Open(false);
  Frame({kDown});
  Frame({kDown});
  EXPECT_EQ(scene->CursorSlot, 3);
  EXPECT_EQ(scene->TopSlot, 1);
  Frame({kDown});
  EXPECT_EQ(scene->CursorSlot, 4);
  EXPECT_EQ(scene->TopSlot, 2);
  EXPECT_EQ(scene->ScrollOffset, -64);
  EXPECT_FALSE(scene->SlotWindow(3).CursorVisible);
  EXPECT_TRUE(scene->SlotWindow(4).Active);
  // Keys wait while the slots move; the eighth frame brings them home and takes keys again.
  for (int i = 1; i < 8; ++i) {
    Frame({kDown});
    EXPECT_EQ(scene->ScrollOffset, -64 + 8 * i);
    EXPECT_EQ(scene->CursorSlot, 4);
  }
  Frame({kUp});
  EXPECT_EQ(scene->ScrollOffset, 0);
  EXPECT_EQ(scene->CursorSlot, 3);
  Frame({kUp});
  EXPECT_EQ(scene->CursorSlot, 2);
  EXPECT_EQ(scene->TopSlot, 2);  // still shown: no scroll
  Frame({kUp});
  EXPECT_EQ(scene->CursorSlot, 1);
  EXPECT_EQ(scene->TopSlot, 1);
  EXPECT_EQ(scene->ScrollOffset, 64);
  // The top holds.
  Frames(8);
  Frame({kUp});
  EXPECT_EQ(scene->CursorSlot, 1);
  EXPECT_EQ(Sounds("Tick"), 6);
}

TEST_F(SaveFileFixture, SaveCountsRemembersTheSlotAndReturnsToItsCaller) {
  Open(true, true);
  Party({1, 2});
  EXPECT_EQ(scene->CursorSlot, 1);  // a new game starts on slot 1
  Frame({kDown});
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidMenu);
  EXPECT_EQ(System().LastSaveSlot, 3);
  EXPECT_EQ(System().SaveCount, 1);
  EXPECT_FALSE(scene->Entered);
  // The file holds the new count.
  ASSERT_TRUE(root->SaveData.LoadHeader(3));
  EXPECT_EQ(root->SaveData.Header.LeaderName, "Alba");
  System().SaveCount = 0;
  System().SceneId = sidSaveFile;
  ASSERT_TRUE(root->SaveData.LoadSlot(3));
  EXPECT_EQ(System().SaveCount, 1);

  // The next visit starts on the slot saved last; opened by an event, a save returns to the map.
  Open(true, false);
  EXPECT_EQ(scene->CursorSlot, 3);
  EXPECT_EQ(scene->SlotWindow(3).SaveTime, clock);
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidField);
  // Cancel goes where a save would; in load mode to the title.
  struct Case { bool saving, fromMenu; TSceneId back; };
  for (const Case& c : {Case{true, true, sidMenu}, Case{true, false, sidField}, Case{false, false, sidTitle}}) {
    Open(c.saving, c.fromMenu);
    Frame({kCancel});
    EXPECT_EQ(System().SceneId, c.back);
  }
}

TEST_F(SaveFileFixture, LoadingBringsTheSavedGameBackInTheField) {
  Open(false);
  Party({2});
  PartyInfo().Gold = 123;
  System().SetSwitch(7, true);
  System().CurrentMusic.Name = "Town";
  System().CurrentMusic.FadeIn = 1500;
  SaveAt(5, 400);
  root->SaveData.ResetGame();
  int refreshed = 0;
  root->Context.RefreshMapEvents = [&] { ++refreshed; };

  scene->Reset();
  Open(false);
  ASSERT_EQ(scene->CursorSlot, 5);
  ClearSounds();
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidField);
  EXPECT_EQ(PartyInfo().Gold, 123);
  EXPECT_EQ(PartyInfo().MemberId(0), 2);
  EXPECT_EQ(System().Switch(7), 1);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Sounds("Chime"), 1);
  // The music of the save starts again at once, without its fade-in.
  const std::string audio = Audio();
  EXPECT_NE(audio.find("MelvaneFadeOutMusic 800\nMelvaneStopMusic\n"), std::string::npos);
  EXPECT_NE(audio.find("MelvanePlayMusic Town\nMelvaneFadeInMusic 0"), std::string::npos) << audio;
}

TEST_F(SaveFileFixture, DamagedSlotsShowAsDamagedAndNeverEndTheGame) {
  std::vector<std::string> warnings;
  platform::WarningCapture capture([&](const std::string& w) { warnings.push_back(w); });
  Open(false);
  Party({1});
  SaveAt(2, 500);
  // Slot 6: not a save at all. Slot 2: its header reads, the rest is cut off.
  WriteSlotFile(6, {1, 2, 3});
  std::vector<uint8_t> cut = ReadFileBytes(root->SaveData.SlotPath(2));
  cut.resize(cut.size() / 2);
  WriteSlotFile(2, cut);
  PartyInfo().Gold = 77;

  scene->Reset();
  Open(false);
  EXPECT_TRUE(scene->SlotWindow(6).Damaged);
  EXPECT_EQ(scene->SlotWindow(6).SaveTime, 0);
  EXPECT_FALSE(scene->SlotWindow(2).Damaged);
  ASSERT_EQ(scene->CursorSlot, 2);

  ClearSounds();
  Frame({kDecision});  // the load fails after the fade: the screen comes back
  EXPECT_EQ(System().SceneId, sidSaveFile);
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(Warned(warnings, "cannot load: "), 1);
  EXPECT_EQ(PartyInfo().Gold, 0);  // nothing half loaded stays
  Frame();
  EXPECT_TRUE(scene->Entered);
  EXPECT_TRUE(scene->SlotWindow(2).Damaged);
  EXPECT_EQ(scene->CursorSlot, 1);  // no loadable save left
  Frame({kDown});
  ClearSounds();
  Frame({kDecision});
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_TRUE(scene->Entered);

  // Saving over a damaged slot mends it.
  scene->Reset();
  Open(true);
  Frame({kDown});
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidField);
  Open(false);
  EXPECT_FALSE(scene->SlotWindow(2).Damaged);
  EXPECT_EQ(scene->CursorSlot, 2);
}

TEST_F(SaveFileFixture, ASaveThatCannotBeWrittenKeepsTheGameAndTheOldCount) {
  std::vector<std::string> warnings;
  platform::WarningCapture capture([&](const std::string& w) { warnings.push_back(w); });
  Open(true, true);
  std::filesystem::create_directories(root->SaveData.SlotPath(1));  // a folder where the file goes
  Frame({kDecision});
  EXPECT_EQ(System().SceneId, sidSaveFile);
  EXPECT_TRUE(scene->Entered);
  EXPECT_EQ(System().SaveCount, 0);
  EXPECT_EQ(Sounds("Buzz"), 1);
  EXPECT_EQ(Warned(warnings, "cannot save: "), 1);
}

TEST_F(SaveFileFixture, PictureOfTheLoadScreen) {
  Open(false);
  Party({1, 2});
  SaveAt(1, 600);
  Party({2});
  Actor(2).Level = 7;
  SaveAt(3, 500);
  WriteSlotFile(2, {9, 9, 9});
  scene->Reset();
  Open(false);
  ExpectGoldenBoard(Picture(), "save_load_screen.png");
}

}  // namespace
}  // namespace kestel
