// The game-wide system state: switches and variables, the override rule, the audio calls as
// the library sees them (through its log), the face, and the record as a save holds it.
#include "game/LGD_System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "presentation/SkinFixture.h"
#include "support/FakePlatform.h"
#include "support/SystemStateRig.h"
#include "support/TempDir.h"

namespace kestel {
namespace {

using namespace testing;

TLcfMusic MakeMusic(const std::string& name, int fadeIn = 0, int volume = 100, int tempo = 100,
                    int balance = 50) {
  TLcfMusic m;
  m.Name = name;
  m.FadeIn = fadeIn;
  m.Volume = volume;
  m.Tempo = tempo;
  m.Balance = balance;
  return m;
}

TLcfSound MakeSound(const std::string& name, int volume = 100, int tempo = 100, int balance = 50) {
  TLcfSound s;
  s.Name = name;
  s.Volume = volume;
  s.Tempo = tempo;
  s.Balance = balance;
  return s;
}

void WriteSkin(const TempDir& game, const std::string& name, uint8_t screenFill) {
  TVeliskSheet s;
  PaintSkin(s);
  s.FillIndex(Bounds(0, 32, 1, 1), screenFill);
  std::filesystem::create_directories(game.Path() + "System");
  SaveIndexedPng(game.File("System/" + name + ".png"), 160, 80,
                 std::span<const uint8_t>(s.Pixels(), 160 * 80), Palette768(s));
}

class SystemStateTest : public ::testing::Test, protected SystemStateRig {
protected:
  // Opens the audio log so each library call lands in audio.log, then creates the one music file
  // and the four sound files the tests name; names that resolve to a file are logged with their
  // full path (see Path below), while a name with no file, such as "Nowhere", is logged bare.
  SystemStateTest() {
    EXPECT_TRUE(melvane_.OpenLog(game_.File("audio.log")));
    for (const char* f : {"Music/Field.mid", "Sound/Cursor1.wav", "Sound/Cursor2.wav",
                          "Sound/Decide.wav", "Sound/Hit.wav"})
      game_.Write(f, "x");
  }

  // Gives the absolute path that the audio log shows for a resolved file, so expected call strings
  // can be built from it.
  std::string Path(const std::string& relative) const { return game_.File(relative); }

  // The library calls since the last look.
  std::string Calls() { return AudioCallsSinceLastLook(); }

  // The database's system record is the baseline that every override setter compares against and
  // every override getter falls back to.
  TLcfSystem& Db() { return database_->System; }
};

// Writing switch 10 on a list of 3 grows it to 10, and switches 4 to 9 read 0; reads at 0, below 0
// or past the count give 0, writes there change nothing, and shrinking to 2 drops switch 10.
TEST_F(SystemStateTest, SwitchesGrowOnWriteAndReadZeroOutside) {
  system_.ResizeSwitches(3);
  system_.SetSwitch(2, true);
  system_.SetSwitch(10, true);
  EXPECT_EQ(system_.SwitchCount(), 10);
  EXPECT_EQ(system_.Switch(2), 1);
  for (int n = 4; n <= 9; ++n) EXPECT_EQ(system_.Switch(n), 0) << n;
  EXPECT_EQ(system_.Switch(10), 1);
  for (int n : {0, -1, 11, INT32_MIN, INT32_MAX}) EXPECT_EQ(system_.Switch(n), 0) << n;
  system_.SetSwitch(0, true);
  system_.SetSwitch(-4, true);
  system_.SetSwitch(INT32_MAX, true);  // far beyond any game: ignored rather than allocated
  EXPECT_EQ(system_.SwitchCount(), 10);
  system_.ResizeSwitches(2);
  EXPECT_EQ(system_.Switch(10), 0);
}

// Variables start empty and follow the same rule as switches: SetVariable(5) grows the count to 5,
// out-of-range writes are dropped, and growing to 8 keeps variable 5 at -7.
TEST_F(SystemStateTest, VariablesGrowOnWriteAndReadZeroOutside) {
  system_.SetVariable(5, -7);
  EXPECT_EQ(system_.VariableCount(), 5);
  EXPECT_EQ(system_.Variable(5), -7);
  EXPECT_EQ(system_.Variable(4), 0);
  for (int n : {0, -5, 6}) EXPECT_EQ(system_.Variable(n), 0) << n;
  system_.SetVariable(-5, 9);
  system_.SetVariable(INT32_MAX, 9);
  EXPECT_EQ(system_.VariableCount(), 5);
  system_.ResizeVariables(8);
  EXPECT_EQ(system_.Variable(8), 0);
  EXPECT_EQ(system_.Variable(5), -7);
}

// An override is stored only when it differs from the database music, and the getter returns the
// override while its Name is non-empty, otherwise the database value; setting a value equal to the
// database clears the Name again.
TEST_F(SystemStateTest, MusicOverridesKeepOnlyWhatDiffersFromTheDatabase) {
  Db().BattleMusic = MakeMusic("Battle1", 0, 90);
  EXPECT_EQ(system_.BattleMusic(), Db().BattleMusic);
  system_.SetMusic(TSystemMusic::Battle, MakeMusic("Battle1", 0, 90));
  EXPECT_TRUE(system_.BattleMusicOverride.Name.empty());
  system_.SetMusic(TSystemMusic::Battle, MakeMusic("Battle1", 0, 80));  // another volume
  EXPECT_EQ(system_.BattleMusic().Volume, 80);
  system_.SetMusic(TSystemMusic::Battle, MakeMusic("(OFF)"));  // silence is a real choice
  EXPECT_EQ(system_.BattleMusic().Name, "(OFF)");
  system_.SetMusic(TSystemMusic::Battle, Db().BattleMusic);
  EXPECT_TRUE(system_.BattleMusicOverride.Name.empty());
  EXPECT_EQ(system_.BattleMusic(), Db().BattleMusic);
  // The other seven go by the same rule, each to its own database music.
  Db().GameOverMusic = MakeMusic("End");
  system_.SetMusic(TSystemMusic::Title, MakeMusic("Opening"));
  EXPECT_EQ(system_.TitleMusic().Name, "Opening");
  EXPECT_EQ(system_.GameOverMusic().Name, "End");
  // An untouched database music with no override reads as "(OFF)".
  EXPECT_EQ(system_.InnMusic().Name, "(OFF)");
}

// 255 in an override field means none, and Transition() then falls back to the database; 0 is a
// real override, so BattleEndShow reads 0 here and not the database's 9.
TEST_F(SystemStateTest, TransitionOverridesUse255ForNone) {
  Db().TeleportEraseTransition = 3;
  Db().BattleEndShowTransition = 9;
  EXPECT_EQ(system_.Transition(TSystemTransition::TeleportErase), 3);
  system_.SetTransition(TSystemTransition::TeleportErase, 7);
  EXPECT_EQ(system_.TeleportEraseOverride, 7);
  EXPECT_EQ(system_.Transition(TSystemTransition::TeleportErase), 7);
  system_.SetTransition(TSystemTransition::TeleportErase, 3);
  EXPECT_EQ(system_.TeleportEraseOverride, 255);
  EXPECT_EQ(system_.Transition(TSystemTransition::TeleportErase), 3);
  system_.SetTransition(TSystemTransition::BattleEndShow, 0);
  EXPECT_EQ(system_.Transition(TSystemTransition::BattleEndShow), 0);
  EXPECT_EQ(system_.Transition(TSystemTransition::BattleStartShow), 0);
}

// A new tune sends Play, FadeIn, Volume, Speed and Panpot in that order; replaying the tune
// already playing skips Play and FadeIn.
TEST_F(SystemStateTest, PlayMusicCallOrder) {
  const std::string field = Path("Music/Field.mid");
  system_.PlayMusic(MakeMusic("Field", 500, 100, 110, 40));
  EXPECT_EQ(Calls(), "MelvanePlayMusic " + field + "\nMelvaneFadeInMusic 500\n"
                     "MelvaneSetMusicVolume 100\nMelvaneSetMusicSpeed 110\nMelvaneSetMusicPanpot 40\n");
  // The same tune at another volume only changes the volume (tempo and balance are sent too).
  system_.PlayMusic(MakeMusic("Field", 500, 70, 110, 40));
  EXPECT_EQ(Calls(), "MelvaneSetMusicVolume 70\nMelvaneSetMusicSpeed 110\nMelvaneSetMusicPanpot 40\n");
  EXPECT_EQ(system_.CurrentMusic.Volume, 70);
  // After a fade-out the same tune starts again from the beginning.
  system_.FadeOutMusic(1000);
  // The second fade-out adds no call while MusicStopped is still 1.
  system_.FadeOutMusic(1000);  // already fading: nothing
  EXPECT_EQ(Calls(), "MelvaneFadeOutMusic 1000\n");
  EXPECT_EQ(system_.MusicStopped, 1);
  system_.PlayMusic(MakeMusic("Field"));
  EXPECT_EQ(Calls(), "MelvanePlayMusic " + field + "\nMelvaneFadeInMusic 0\n"
                     "MelvaneSetMusicVolume 100\nMelvaneSetMusicSpeed 100\nMelvaneSetMusicPanpot 50\n");
  EXPECT_EQ(system_.MusicStopped, 0);
  // force replays even the tune already playing.
  system_.PlayMusic(MakeMusic("Field"), /*force=*/true);
  EXPECT_NE(Calls().find("MelvanePlayMusic"), std::string::npos);
  // Silence stops; a name found nowhere is passed on as it is.
  system_.PlayMusic(MakeMusic("(OFF)"));
  EXPECT_EQ(Calls(), "MelvaneStopMusic\nMelvaneSetMusicVolume 100\nMelvaneSetMusicSpeed 100\n"
                     "MelvaneSetMusicPanpot 50\n");
  system_.PlayMusic(MakeMusic("Nowhere"));
  // 25 is the length of "MelvanePlayMusic Nowhere\n": 16 + 1 + 7 + 1.
  EXPECT_EQ(Calls().substr(0, 25), "MelvanePlayMusic Nowhere\n");
  system_.StopMusic();
  EXPECT_EQ(Calls(), "MelvaneStopMusic\n");
  EXPECT_EQ(system_.MusicStopped, 1);
  // StopMusic leaves CurrentMusic as it was.
  EXPECT_EQ(system_.CurrentMusic.Name, "Nowhere");
}

// ReserveSystemSounds reserves four sounds, cursor and decision first; the two left unset in the
// database are logged as "(OFF)".
TEST_F(SystemStateTest, SoundsAndTheFourReservedOnes) {
  Db().CursorSound = MakeSound("Cursor1");
  Db().DecisionSound = MakeSound("Decide");
  system_.ReserveSystemSounds();
  EXPECT_EQ(Calls(), "MelvaneReserveSound " + Path("Sound/Cursor1.wav") + "\n" +
                     "MelvaneReserveSound " + Path("Sound/Decide.wav") + "\n" +
                     "MelvaneReserveSound (OFF)\nMelvaneReserveSound (OFF)\n");
  // Changing a reserved sound cancels the old one first, then reserves the new one.
  system_.SetSound(TSystemSound::Cursor, MakeSound("Cursor2", 80));
  EXPECT_EQ(Calls(), "MelvaneCancelSound " + Path("Sound/Cursor1.wav") + "\n" +
                     "MelvaneReserveSound " + Path("Sound/Cursor2.wav") + "\n");
  EXPECT_EQ(system_.CursorSound().Name, "Cursor2");
  system_.SetSound(TSystemSound::Cursor, Db().CursorSound);
  EXPECT_TRUE(system_.CursorSoundOverride.Name.empty());
  // Going back to the database sound clears the override but still cancels the old file and
  // reserves the other one.
  EXPECT_EQ(Calls(), "MelvaneCancelSound " + Path("Sound/Cursor2.wav") + "\n" +
                     "MelvaneReserveSound " + Path("Sound/Cursor1.wav") + "\n");
  // The other eight are not kept ready.
  system_.SetSound(TSystemSound::Item, MakeSound("Hit"));
  EXPECT_EQ(Calls(), "");
  system_.PlaySound(TSystemSound::Item);
  // "(OFF)" plays nothing, so only two PlaySoundEx lines follow; the Item sound is played with
  // MakeSound's defaults, 100 100 50.
  system_.PlaySound(MakeSound("(OFF)"));
  system_.PlaySound(MakeSound("Hit", 60, 120, 10));
  EXPECT_EQ(Calls(), "MelvanePlaySoundEx " + Path("Sound/Hit.wav") + " 100 100 50\n" +
                     "MelvanePlaySoundEx " + Path("Sound/Hit.wav") + " 60 120 10\n");
}

// WriteSkin marks pixel (0, 32) with 1 or 2, so Scanline(32)[0] tells which skin graphic_ has
// loaded; Clear loads the database's skin and tile flag.
TEST_F(SystemStateTest, SystemGraphicOverrideAndReload) {
  WriteSkin(game_, "Skin1", 1);
  WriteSkin(game_, "Skin2", 2);
  Db().SystemName = "Skin1";
  Db().TileBackground = 1;
  system_.Clear();
  EXPECT_TRUE(graphic_.TileBackground);
  EXPECT_EQ(graphic_.Skin().Scanline(32)[0], 1);

  // Arguments are name, tile flag and font: the override stores the name, reloads the skin, and
  // sets graphic_'s tile flag and font choice.
  system_.SetSystemGraphic("Skin2", 0, 1);
  EXPECT_EQ(system_.SystemNameOverride, "Skin2");
  EXPECT_EQ(graphic_.Skin().Scanline(32)[0], 2);
  EXPECT_FALSE(graphic_.TileBackground);
  EXPECT_EQ(graphic_.FontChoice(), 1);

  // Only all three equal to the database's clear the override.
  system_.SetSystemGraphic("Skin1", 0, 0);
  EXPECT_EQ(system_.SystemNameOverride, "Skin1");
  EXPECT_EQ(system_.TileBackground(), 0);
  system_.SetSystemGraphic("Skin1", 1, 0);
  EXPECT_TRUE(system_.SystemNameOverride.empty());
  EXPECT_EQ(system_.TileBackground(), 1);
  EXPECT_TRUE(graphic_.TileBackground);

  // A skin with no file on disk throws.
  EXPECT_THROW(system_.SetSystemGraphic("Missing", 0, 0), Error);
}

// Face index 6 is cell row 6 / 4 = 1, column 6 % 4 = 2, so its pixels hold 1 * 4 + 2 + 1 = 7, and
// the marker column at x % 48 == 0 holds 99.
TEST_F(SystemStateTest, FaceCellAndMirror) {
  // A face set of 4 x 4 cells; cell k holds index k + 1 with a marker column on its left.
  std::vector<uint8_t> pixels(192 * 192);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) pixels[y * 192 + x] = uint8_t(x % 48 == 0 ? 99 : y / 48 * 4 + x / 48 + 1);
  std::filesystem::create_directories(game_.Path() + "FaceSet");
  // Each palette entry is 7; only the indices are checked.
  SaveIndexedPng(game_.File("FaceSet/Heroes.png"), 192, 192, pixels, std::vector<uint8_t>(768, 7));

  system_.FaceName = "Heroes";
  system_.FaceIndex = 6;
  system_.RefreshFace();
  TVeliskSheet& face = system_.FaceSheet();
  EXPECT_EQ(face.Scanline(0)[0], 99);
  EXPECT_EQ(face.Scanline(47)[47], 7);
  EXPECT_TRUE(face.Transparent);
  // A loaded face is not shown until FaceAllowed is set.
  EXPECT_FALSE(system_.FaceShown());
  system_.FaceAllowed = 1;
  EXPECT_TRUE(system_.FaceShown());

  system_.FaceFlipped = 1;
  system_.RefreshFace();
  // Mirroring moves the marker column from x = 0 to x = 47.
  EXPECT_EQ(face.Scanline(0)[47], 99);
  EXPECT_EQ(face.Scanline(0)[0], 7);

  system_.FaceName.clear();
  system_.RefreshFace();
  // An empty name blanks the sheet; an unknown name throws.
  EXPECT_TRUE(face.IsBlank(face.BoundsRect()));
  system_.FaceName = "Nobody";
  EXPECT_THROW(system_.RefreshFace(), Error);
}

TEST_F(SystemStateTest, ClearResetsEverythingAndReservesTheSounds) {
  system_.SceneId = 3;
  system_.FrameCount = 99;
  system_.SetSwitch(4, true);
  system_.SetVariable(2, 5);
  system_.MessagePosition = 0;
  system_.SaveAllowed = 0;
  system_.LastSaveSlot = 7;
  system_.SetMusic(TSystemMusic::Inn, MakeMusic("Rest"));
  system_.TeleportShowOverride = 4;
  system_.CurrentMusic = MakeMusic("Field", 0, 30);
  // Drains the log so that only Clear's calls are compared.
  Calls();
  system_.Clear();
  // The four reserved sounds are unset in this database, so all four calls log "(OFF)".
  EXPECT_EQ(Calls(), "MelvaneReserveSound (OFF)\nMelvaneReserveSound (OFF)\n"
                     "MelvaneReserveSound (OFF)\nMelvaneReserveSound (OFF)\n");
  EXPECT_EQ(system_.SceneId, 0);
  EXPECT_EQ(system_.FrameCount, 0);
  EXPECT_EQ(system_.SwitchCount(), 0);
  EXPECT_EQ(system_.VariableCount(), 0);
  // The values after Clear are MessagePosition 2, MessageAvoidPlayer 1, SaveAllowed 1,
  // LastSaveSlot 1, transition overrides 255, and current and memorized music "(OFF)".
  EXPECT_EQ(system_.MessagePosition, 2);
  EXPECT_EQ(system_.MessageAvoidPlayer, 1);
  EXPECT_EQ(system_.SaveAllowed, 1);
  EXPECT_EQ(system_.LastSaveSlot, 1);
  EXPECT_TRUE(system_.InnMusicOverride.Name.empty());
  EXPECT_EQ(system_.TeleportShowOverride, 255);
  EXPECT_EQ(system_.CurrentMusic, MakeMusic("(OFF)"));
  EXPECT_EQ(system_.MemorizedMusic, MakeMusic("(OFF)"));
}

// Chunk IDs and payloads of a saved record.
std::map<uint32_t, std::vector<uint8_t>> Chunks(const std::vector<uint8_t>& bytes) {
  // Each chunk is a compressed id, a compressed length and that many bytes, and id 0 ends the
  // record; a repeated id keeps its last payload.
  std::map<uint32_t, std::vector<uint8_t>> chunks;
  TByteReader r(bytes);
  for (uint32_t id; (id = r.ReadCompressed()) != 0;) {
    std::vector<uint8_t> payload;
    r.ReadBytes(payload, r.ReadCompressed());
    chunks[id] = payload;
  }
  return chunks;
}

TEST_F(SystemStateTest, SavedRecordRoundTripsAndReloadsPictures) {
  WriteSkin(game_, "Skin2", 2);
  system_.SetSwitch(3, true);
  system_.SetVariable(2, -123456);
  system_.SetVariable(4, 999999);
  system_.SetSystemGraphic("Skin2", 1, 1);
  system_.SetMusic(TSystemMusic::Battle, MakeMusic("Boss", 0, 90));
  system_.SetMusic(TSystemMusic::Victory, Db().VictoryMusic);  // equal: not stored
  system_.SetSound(TSystemSound::EnemyDeath, MakeSound("Hit", 70));
  system_.SetTransition(TSystemTransition::BattleStartErase, 12);
  system_.MessageEventsMove = 1;
  system_.EscapeAllowed = 0;
  system_.BackdropOverride = "Cave";
  system_.SaveCount = 3;
  system_.CurrentMusic = MakeMusic("Field", 0, 60);
  TByteWriter w;
  system_.SaveToStream(w);

  const auto chunks = Chunks(w.Bytes());
  // There are 3 switches with switch 3 on (bytes 0, 0, 1), and 4 variables at 4 bytes each make
  // the 16-byte block.
  EXPECT_EQ(chunks.at(31), std::vector<uint8_t>{3});
  EXPECT_EQ(chunks.at(32), (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(chunks.at(33), std::vector<uint8_t>{4});
  EXPECT_EQ(chunks.at(34).size(), 16u);
  EXPECT_EQ(chunks.at(1), std::vector<uint8_t>{0});      // one-byte chunks always written
  EXPECT_EQ(chunks.at(111), std::vector<uint8_t>{255});
  EXPECT_EQ(chunks.at(113), std::vector<uint8_t>{12});
  EXPECT_EQ(chunks.count(43), 0u);                        // at its default
  EXPECT_EQ(chunks.at(44), std::vector<uint8_t>{1});

  // A second graphic shows that loading reloads the skin, tile flag and font into the graphic
  // passed in, not only the state fields.
  TLcfSystemGraphic otherGraphic(resources_, codePage_, TFontFiles{});
  TLcfgSystem loaded(database_, melvane_, resources_, otherGraphic, draw_);
  Calls();
  TByteReader r(w.Bytes());
  loaded.LoadFromStream(r);
  // LoadFromStream clears first, and clearing reserves the sounds.
  EXPECT_NE(Calls().find("MelvaneReserveSound"), std::string::npos);  // cleared first
  EXPECT_EQ(loaded.Switch(3), 1);
  EXPECT_EQ(loaded.SwitchCount(), 3);
  EXPECT_EQ(loaded.Variable(2), -123456);
  EXPECT_EQ(loaded.Variable(4), 999999);
  EXPECT_EQ(loaded.SystemName(), "Skin2");
  EXPECT_EQ(otherGraphic.Skin().Scanline(32)[0], 2);
  EXPECT_TRUE(otherGraphic.TileBackground);
  EXPECT_EQ(otherGraphic.FontChoice(), 1);
  EXPECT_EQ(loaded.BattleMusic().Name, "Boss");
  EXPECT_TRUE(loaded.VictoryMusicOverride.Name.empty());
  EXPECT_EQ(loaded.EnemyDeathSound().Volume, 70);
  EXPECT_EQ(loaded.Transition(TSystemTransition::BattleStartErase), 12);
  EXPECT_EQ(loaded.CurrentMusic.Volume, 60);
  EXPECT_EQ(loaded.BackdropOverride, "Cave");
  EXPECT_EQ(loaded.EscapeAllowed, 0);
  TByteWriter again;
  loaded.SaveToStream(again);
  // Saving what was loaded gives back the same bytes.
  EXPECT_EQ(again.Bytes(), w.Bytes());
}

// The counts in chunks 31 and 33 disagree with their blocks; the loader goes by the block sizes: 2
// switch bytes, and 9 / 4 = 2 whole variables, so the stray byte is dropped.
TEST_F(SystemStateTest, BlocksWinOverCountsThatDisagree) {
  TByteWriter w;
  auto chunk = [&](uint32_t id, std::vector<uint8_t> payload) {
    w.WriteCompressed(id);
    w.WriteCompressed(uint32_t(payload.size()));
    w.WriteBytes(payload);
  };
  chunk(31, {50});          // says 50 switches
  chunk(32, {1, 0});        // holds 2
  chunk(33, {1});           // says 1 variable
  chunk(34, {5, 0, 0, 0, 6, 0, 0, 0, 7});  // holds 2 and a stray byte
  // The zero id ends the record.
  w.WriteByte(0);
  TByteReader r(w.Bytes());
  system_.LoadFromStream(r);
  EXPECT_EQ(system_.SwitchCount(), 2);
  EXPECT_EQ(system_.Switch(1), 1);
  EXPECT_EQ(system_.Switch(40), 0);
  EXPECT_EQ(system_.VariableCount(), 2);
  EXPECT_EQ(system_.Variable(2), 6);
}

}  // namespace
}  // namespace kestel
