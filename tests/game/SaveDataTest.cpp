// The save container: slot names and folders, sections in any order, header-only reads, kept
// sections surviving a load and a save, the edit-count rule, and the atomic replacement of a slot.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "common/FileUtils.h"
#include "data/DataFile.h"
#include "game/SaveSections.h"
#include "shell/GameMain.h"
#include "support/FakePlatform.h"
#include "support/MinimalGame.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

struct Section {
  uint32_t id;
  std::vector<uint8_t> payload;
};

std::vector<uint8_t> SaveBytes(const std::vector<Section>& sections, const char* signature = "LcfSaveData") {
  TByteWriter w;
  w.WriteString(signature);
  for (const Section& s : sections) {
    w.WriteCompressed(s.id);
    w.WriteCompressed(static_cast<uint32_t>(s.payload.size()));
    w.WriteBytes(s.payload);
  }
  return w.Take();
}

// The section IDs of a file image, in file order.
std::vector<uint32_t> SectionIds(const std::vector<uint8_t>& bytes) {
  TByteReader r(bytes);
  ReadSignature(r, TLcfSaveFile::kSignature);
  std::vector<uint32_t> ids;
  while (!r.AtEnd()) {
    ids.push_back(r.ReadCompressed());
    r.Skip(r.ReadCompressed());
  }
  return ids;
}

struct SaveFixture : ::testing::Test {
  TempDir game, config, home;
  ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
  ScopedEnv homeEnv{"HOME", home.Path().c_str()};
  FakePlatform platform;
  std::unique_ptr<TFormLcfGameMain> root;

  void SetUp() override {
    WriteMinimalGame(game);
    root = std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), "/usr/bin/kestel");
    ASSERT_TRUE(root->CheckEntry());
    root->FormCreate();
    root->FormShow();
    root->SaveData.Clock = [] { return 45000.25; };
  }
  TLcfgSaveData& Save() { return root->SaveData; }
  void WriteSlot(int slot, const std::vector<uint8_t>& bytes) {
    WriteFileAtomic(Save().SlotPath(slot), bytes);
  }
  std::vector<uint8_t> HeaderBytes(double time, const std::string& leader) {
    TLcfgSaveHeader h;
    h.SaveTime = time;
    h.LeaderName = leader;
    TByteWriter w;
    h.SaveToStream(w);
    return w.Take();
  }
  std::vector<uint8_t> SystemBytes(int switchId) {
    root->System.SetSwitch(switchId, true);
    TByteWriter w;
    root->System.SaveToStream(w);
    Save().ResetGame();
    return w.Take();
  }
};

TEST_F(SaveFixture, SlotSevenIsSave07InTheGameFolder) {
  EXPECT_EQ(Save().SlotPath(7), game.Path() + "Save07.lsd");
  EXPECT_EQ(Save().SlotPath(15), game.Path() + "Save15.lsd");
}

TEST_F(SaveFixture, ReadOnlyExecutableSavesUnderDocumentsInAFolderNamedLikeTheGame) {
  Save().Location.ReadOnly = true;
  const std::string folder = home.Path() + root->GameFolderName + "/";
  ASSERT_FALSE(DirectoryExists(folder));
  // Reading a header is enough to create the folder.
  EXPECT_FALSE(Save().LoadHeader(3));
  EXPECT_TRUE(DirectoryExists(folder));
  Save().SaveSlot(3);
  EXPECT_TRUE(FileExists(folder + "Save03.lsd"));
  EXPECT_FALSE(FileExists(game.Path() + "Save03.lsd"));
  EXPECT_TRUE(Save().LoadHeader(3));
}

TEST_F(SaveFixture, WritesFifteenSectionsInOrderAndTheySurviveALoadAndASave) {
  Save().Teleport.AddTarget(3, 4, 5, false, 0);
  // The player's section records the database as it is: the common events are taken over.
  Save().File().SetKept(ssCommonEvents, {0x02, 0x00});
  root->System.SetSwitch(4, true);
  root->System.SetVariable(2, -7);
  Save().SaveSlot(2);

  const std::vector<uint8_t> first = ReadFileBytes(game.File("Save02.lsd"));
  std::vector<uint32_t> expected;
  for (uint32_t id = 100; id <= 114; ++id) expected.push_back(id);
  EXPECT_EQ(SectionIds(first), expected);

  Save().ResetGame();
  EXPECT_EQ(root->System.Switch(4), 0);
  EXPECT_EQ(Save().Teleport.TargetCount(), 0);
  ASSERT_TRUE(Save().LoadSlot(2));
  EXPECT_EQ(root->System.Switch(4), 1);
  EXPECT_EQ(root->System.Variable(2), -7);
  EXPECT_EQ(Save().Header.SaveTime, 45000.25);
  ASSERT_EQ(Save().Teleport.TargetCount(), 1);
  EXPECT_EQ(Save().Teleport.EntryAt(1)->MapId, 3);
  EXPECT_EQ(Save().File().Kept(ssCommonEvents), (std::vector<uint8_t>{0x02, 0x00}));

  Save().SaveSlot(2);
  EXPECT_EQ(ReadFileBytes(game.File("Save02.lsd")), first);
}

TEST_F(SaveFixture, CommonEventsSavedAgainstAnotherDatabaseEditStartReset) {
  // A parallel common event stands on its second line when the game is saved.
  TLcfCommonEventItem& record = root->Database->CommonEvents.FindOrCreate(1);
  record.Script.Clear();
  for (int i = 0; i < 3; ++i) record.Script.Add(TLcfEventScriptLine{12410, 0, "", {}});
  Save().CommonEvents.Rebuild();
  Save().CommonEvents.Items(0)->Scripter.StartScript(0, record.Script);
  Save().CommonEvents.Items(0)->Scripter.Top()->LineIndex = 1;
  const std::vector<uint8_t> bytes = Save().SaveToBytes();
  auto load = [&] {
    TByteReader stream(bytes);
    Save().ResetGame();
    Save().LoadFromBytes(stream);
    return Save().CommonEvents.Items(0)->Scripter.IsRunning();
  };
  EXPECT_TRUE(load());
  ++root->Database->System.EditCount;
  EXPECT_FALSE(load()) << "saved against another edit of the database";
  EXPECT_EQ(Save().CommonEvents.Count(), 1);
}

TEST_F(SaveFixture, SectionsInAnyOrderAndUnknownSectionsSkipped) {
  const std::vector<uint8_t> system = SystemBytes(9);
  WriteSlot(4, SaveBytes({{120, {0xde, 0xad}}, {101, system}, {100, HeaderBytes(12.5, "Ria")}}));

  // A header read takes the header and nothing else, wherever it stands.
  ASSERT_TRUE(Save().LoadHeader(4));
  EXPECT_EQ(Save().Header.LeaderName, "Ria");
  EXPECT_EQ(Save().Header.SaveTime, 12.5);
  EXPECT_EQ(root->System.Switch(9), 0);

  ASSERT_TRUE(Save().LoadSlot(4));
  EXPECT_EQ(Save().Header.LeaderName, "Ria");
  EXPECT_EQ(root->System.Switch(9), 1);
}

TEST_F(SaveFixture, FileEndingAfterTheHeaderLoadsItInBothModes) {
  WriteSlot(5, SaveBytes({{100, HeaderBytes(3.0, "Oren")}}));
  root->System.SetSwitch(1, true);
  ASSERT_TRUE(Save().LoadHeader(5));
  EXPECT_EQ(Save().Header.LeaderName, "Oren");
  EXPECT_EQ(root->System.Switch(1), 1);  // untouched
  ASSERT_TRUE(Save().LoadSlot(5));
  EXPECT_EQ(Save().Header.LeaderName, "Oren");
  EXPECT_EQ(root->System.Switch(1), 0);  // the rest of the game is in its reset state
}

TEST_F(SaveFixture, DamagedOrMissingSlots) {
  EXPECT_FALSE(Save().LoadHeader(6));
  EXPECT_FALSE(Save().LoadSlot(6));

  WriteSlot(6, SaveBytes({{100, HeaderBytes(3.0, "X")}}, "LcfSaveDatb"));
  EXPECT_FALSE(Save().LoadHeader(6));
  EXPECT_FALSE(Save().Header.Used());
  try {
    Save().LoadSlot(6);
    FAIL() << "a foreign signature loaded";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
    EXPECT_EQ(e.Path(), Save().SlotPath(6));
  }

  // A section longer than the file.
  std::vector<uint8_t> cut = SaveBytes({{100, HeaderBytes(3.0, "X")}});
  cut[13] = 0x7f;  // the header section's length
  WriteSlot(6, cut);
  EXPECT_FALSE(Save().LoadHeader(6));
  EXPECT_THROW(Save().LoadSlot(6), FileError);
}

TEST_F(SaveFixture, EmptyPartyHeaderHasOnlyTheTime) {
  while (Save().Party.MemberCount() > 0) Save().Party.RemoveMember(Save().Party.MemberId(0));
  Save().SaveSlot(1);
  ASSERT_TRUE(Save().LoadHeader(1));
  EXPECT_TRUE(Save().Header.Used());
  EXPECT_EQ(Save().Header.LeaderName, "");
  EXPECT_EQ(Save().Header.LeaderLevel, 0);
  EXPECT_EQ(Save().Header.LeaderHp, 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Save().Header.Face(k).Name, "");
}

TEST_F(SaveFixture, HeaderShowsTheLeaderAndTheFacesOfThePartyAtSaving) {
  TLcfgPlayerItem* leader = Save().Party.Leader();
  ASSERT_NE(leader, nullptr);  // the database's start member
  leader->Hp = 7;
  Save().SaveSlot(1);
  ASSERT_TRUE(Save().LoadHeader(1));
  EXPECT_EQ(Save().Header.LeaderName, leader->GetName());
  EXPECT_EQ(Save().Header.LeaderLevel, leader->Level);
  EXPECT_EQ(Save().Header.LeaderHp, 7);
  EXPECT_EQ(Save().Header.Face(0).Name, leader->GetFace().File);
  EXPECT_EQ(Save().Header.Face(1).Name, "");
}

TEST_F(SaveFixture, ScreenEffectsUnderWayLoadBackWithTheGame) {
  Save().Screen.SetScreenTone(40, 60, 80, 100, 60);
  Save().Screen.SetShake(5, 5, 30);
  for (int i = 0; i < 10; ++i) Save().Screen.UpdateScreen();
  TByteWriter before;
  Save().Screen.SaveToStream(before);
  Save().SaveSlot(3);
  Save().ResetGame();
  ASSERT_TRUE(Save().LoadSlot(3));
  TByteWriter after;
  Save().Screen.SaveToStream(after);
  EXPECT_EQ(after.Take(), before.Take());
  const TScreenTone tone = Save().Screen.CurrentTone();
  EXPECT_LT(tone.Red, 100);  // part of the way to 40
  EXPECT_GT(tone.Red, 40);
}

TEST_F(SaveFixture, ARunningMapInterpreterLoadsBackWithTheGameAndResetsForANewOne) {
  TLcfEventScriptList script;
  script.Add({12010, 1, "", {0, 3, 0}});
  script.Add({});
  TLcfgScriptData& frame = Save().Scripter.Push(2, script, true);
  frame.LineIndex = 1;
  *frame.Branch(1) = 255;
  Save().Scripter.WaitFrames = 12;
  TByteWriter before;
  Save().Scripter.SaveToStream(before);
  Save().SaveSlot(4);
  Save().ResetGame();
  EXPECT_FALSE(Save().Scripter.IsRunning());
  EXPECT_EQ(Save().Scripter.WaitFrames, 0);
  ASSERT_TRUE(Save().LoadSlot(4));
  TByteWriter after;
  Save().Scripter.SaveToStream(after);
  EXPECT_EQ(after.Take(), before.Take());
  ASSERT_TRUE(Save().Scripter.IsRunning());
  EXPECT_EQ(Save().Scripter.Top()->Script.All(), script.All());
}

// A save that fails while the new file is being written leaves the old save as it was.
TEST_F(SaveFixture, FailedSaveLeavesTheOldSaveIntact) {
  Save().SaveSlot(8);
  const std::vector<uint8_t> old = ReadFileBytes(game.File("Save08.lsd"));
  for (int i = 1; i <= 400; ++i) root->System.SetVariable(i, 1000000 + i);  // a larger save

  // The file-size limit makes the write of the new file fail part-way (as a full disk would).
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = old.size() + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    Save().SaveSlot(8);
  } catch (const FileError& e) {
    failed = true;
    EXPECT_EQ(e.Path(), Save().SlotPath(8));
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(failed);
  EXPECT_EQ(ReadFileBytes(game.File("Save08.lsd")), old);
  for (const auto& entry : std::filesystem::directory_iterator(game.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SaveFixture, NewGameNeedsAStartPosition) {
  try {
    Save().NewGame();
    FAIL() << "a new game without a start position";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), "Create Start Party Position");
  }
  root->System.SetSwitch(2, true);
  AddStartMap(game, *root->MapTree, 1, 3, 4);
  Save().NewGame();
  EXPECT_EQ(root->System.Switch(2), 0);
}

// A new game puts the player on the start map and the vehicles at theirs; a save of it loads the
// map again and writes back the same file.
TEST_F(SaveFixture, NewGamePlacesThePlayerAndVehiclesAndTheirSaveLoadsBack) {
  TLcfMapIndex& tree = *root->MapTree;
  AddStartMap(game, tree, 1, 3, 4);
  tree.StartPosition.ShipMapID = 1;
  tree.StartPosition.ShipX = 9;
  tree.StartPosition.ShipY = 2;
  tree.FindOrCreate(1).MusicMode = 2;
  tree.FindOrCreate(1).Music.Name = "Village";
  tree.FindOrCreate(1).SaveMode = 2;
  Save().NewGame();
  EXPECT_EQ(Save().Player.MapId, 1);
  EXPECT_EQ(Save().Player.X, 3);
  EXPECT_EQ(Save().Player.Y, 4);
  EXPECT_EQ(root->Map->ID, 1);
  EXPECT_EQ(root->System.CurrentMusic.Name, "Village");
  EXPECT_EQ(root->System.SaveAllowed, 0);
  EXPECT_EQ(Save().Ship.MapId, 1);
  EXPECT_EQ(Save().Ship.X, 9);
  EXPECT_EQ(Save().Boat.MapId, 0);
  EXPECT_EQ(Save().Map.CharacterCount(), 2);  // the player and the ship

  Save().Player.SetPosition(1, 7, 8);
  Save().Ship.Rising = 64;
  Save().SaveSlot(6);
  const std::vector<uint8_t> first = ReadFileBytes(game.File("Save06.lsd"));
  Save().ResetGame();
  EXPECT_EQ(Save().Player.MapId, 0);
  ASSERT_TRUE(Save().LoadSlot(6));
  EXPECT_EQ(Save().Player.X, 7);
  EXPECT_EQ(Save().Player.Y, 8);
  EXPECT_EQ(Save().Ship.Rising, 64);
  EXPECT_EQ(Save().Map.SavedMapEditCount, 0);
  Save().SaveSlot(6);
  EXPECT_EQ(ReadFileBytes(game.File("Save06.lsd")), first);
}

// kestel-data shows a save as JSON and builds it back byte for byte, sections in file order.
TEST_F(SaveFixture, DataToolRoundTripsASave) {
  const std::string tool = std::string(KESTEL_BINARY_DIR) + "/bin/kestel-data";
  ASSERT_TRUE(FileExists(tool)) << tool << " is missing: build the kestel-data target";
  // On a map with an event, so the player, the vehicles and the map's event list are dumped too.
  AddStartMap(game, *root->MapTree, 1, 2, 3);
  TLcfMap unit(1);
  unit.LoadFromFile(game.File(TLcfMap::FileName(1)));
  unit.Events.Add().X = 5;
  unit.SaveToFile(game.File(TLcfMap::FileName(1)));
  Save().NewGame();
  Save().Teleport.AddTarget(1, 4, 5, true, 6);
  root->System.SetSwitch(3, true);
  Save().SaveSlot(1);
  WriteSlot(2, SaveBytes({{120, {0xde, 0xad}}, {100, HeaderBytes(2.5, "Ria")}}));
  for (const char* name : {"Save01", "Save02"}) {
    const std::string base = game.Path() + name;
    ASSERT_EQ(std::system((tool + " dump " + base + ".lsd > " + base + ".json 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((tool + " build " + base + ".json " + base + ".back").c_str()), 0);
    EXPECT_EQ(ReadFileBytes(base + ".back"), ReadFileBytes(base + ".lsd")) << name;
  }
  const std::vector<uint8_t> json = ReadFileBytes(game.Path() + "Save02.json");
  const std::string text(json.begin(), json.end());
  EXPECT_NE(text.find("\"LeaderName\": \"Ria\""), std::string::npos) << text;
  EXPECT_LT(text.find("\"120\""), text.find("\"Header\""));
  const std::vector<uint8_t> full = ReadFileBytes(game.Path() + "Save01.json");
  const std::string fields(full.begin(), full.end());
  EXPECT_NE(fields.find("\"Switches\""), std::string::npos);
  // The actors and the party show by field name, not as hex.
  EXPECT_NE(fields.find("\"MemberCount\""), std::string::npos) << fields;
  EXPECT_NE(fields.find("\"Level\""), std::string::npos) << fields;
  EXPECT_NE(fields.find("\"Kind\": 3"), std::string::npos) << fields;
  EXPECT_NE(fields.find("\"ForcedRoute\""), std::string::npos) << fields;
  EXPECT_NE(fields.find("\"SwitchId\": 6"), std::string::npos) << fields;
}

TEST_F(SaveFixture, SectionTableBindsEachBuiltObjectInFileOrder) {
  uint32_t expected = ssHeader;
  for (const TSaveSectionRow& row : SaveSections()) {
    EXPECT_EQ(row.Id, expected++);
    EXPECT_EQ(FindSaveSection(row.Id), &row);
    // An object is saved by its field table: the two come together.
    EXPECT_EQ(row.Schema != nullptr, row.Object != nullptr) << row.Name;
    EXPECT_EQ(row.Reset != nullptr, row.Object != nullptr) << row.Name;
    EXPECT_EQ(Save().File().Bound(row.Id), row.Object ? row.Object(Save()) : nullptr) << row.Name;
  }
  EXPECT_EQ(expected, ssCommonEvents + 1u);
  EXPECT_EQ(FindSaveSection(115), nullptr);
}

// Headless saves are stamped from noon on 1 January 2000 by the virtual clock, so runs repeat
// and the load screen can still tell the later of two saves.
TEST_F(SaveFixture, HeadlessSavesStampTheVirtualClock) {
  auto fresh = std::make_unique<TFormLcfGameMain>(platform, TCommandLine{}, game.Path(), "/usr/bin/kestel");
  ASSERT_TRUE(fresh->CheckEntry());
  fresh->FormCreate();
  fresh->FormShow();
  platform.SetTicks(0);
  fresh->SaveData.SaveSlot(4);
  ASSERT_TRUE(fresh->SaveData.LoadHeader(4));
  EXPECT_DOUBLE_EQ(fresh->SaveData.Header.SaveTime, 36526.5);  // 1 January 2000, noon
  platform.SetTicks(90 * 1000 + 999);  // 90.999 seconds: whole seconds only
  fresh->SaveData.SaveSlot(5);
  ASSERT_TRUE(fresh->SaveData.LoadHeader(5));
  EXPECT_DOUBLE_EQ(fresh->SaveData.Header.SaveTime, 36526.5 + 90.0 / 86400.0);
  platform.SetTicks(13 * 3600 * 1000);  // past midnight: the next day
  fresh->SaveData.SaveSlot(6);
  ASSERT_TRUE(fresh->SaveData.LoadHeader(6));
  EXPECT_DOUBLE_EQ(fresh->SaveData.Header.SaveTime, 36527.0 + 1.0 / 24.0);
}

TEST(SaveTime, DaysSinceTheLastDaysOf1899InLocalTime) {
  struct Case {
    int year, month, day, hour, minute;
    double expected;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0.0},
      {1900, 1, 1, 12, 0, 2.5},
      {2000, 1, 1, 6, 0, 36526.25},
      {2024, 2, 29, 18, 0, 45351.75},
  };
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    EXPECT_DOUBLE_EQ(SaveTimeOf(t), c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace kestel
