// The screen, picture, sound, movie and map-appearance commands: their parameters reach the
// screen state, the pictures, the system state and the map; a wait option holds the script for
// the effect's frames and at least one; erase screen -1 takes the transfer's transition; "(OFF)"
// silences sound effects; a movie shuts the game's sound output and opens it again however it
// ends, and the music starts over after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Error.h"
#include "interpreter/InterpreterFixture.h"
#include "kit/VeliskPng.h"
#include "platform/Warning.h"
#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"
#include "presentation/TileFixture.h"
#include "support/TestMovie.h"
#include "world/MapScreenTargets.h"

namespace kestel {
namespace {

using enum EventCode;
using testing::Line;
using testing::Script;

// A tenth of a second of silence: 16-bit mono PCM at 22050 Hz.
void WriteSilentWav(const std::string& path) {
  // 2205 samples, a tenth of 22050, at two bytes each gives 4410 bytes of zero samples.
  constexpr uint32_t kBytes = 2 * 2205;
  std::string wav = "RIFF";
  // Appends `v` little-endian in `bytes` bytes, low byte first; put(16, 4), for example, appends
  // 0x10, 0, 0, 0.
  auto put = [&wav](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk (8
  // header, 16 body), 8 for the data header, so 36 plus the samples.
  put(36 + kBytes, 4);
  wav += "WAVEfmt ";
  // The fmt body is chunk size 16, format 1 (PCM), 1 channel, 22050 Hz, 44100 bytes a second
  // (22050 × 2), block align 2 and 16 bits; the comma operator keeps these appends in order.
  put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
  wav += "data";
  put(kBytes, 4);
  wav.append(kBytes, '\0');
  // The binary stream writes the bytes unchanged; the temporary file is closed at the end of the
  // statement, so the file is complete before any command reads it.
  std::ofstream(path, std::ios::binary) << wav;
}

// The base interpreter is joined here to a real screen, real pictures, the logging audio and the
// draw board, so commands act on real state instead of a recorder.
class ScreenCommandsTest : public ::testing::Test, public testing::TestInterpreter {
protected:
  // The context pointers are set before any test starts a script, so every command finds its
  // subsystem.
  ScreenCommandsTest() {
    screen.Clear();
    context.Screen = &screen;
    context.Pictures = &pictures;
    context.Audio = &melvane;
    context.Draw = &draw;
    context.Resources = &resources;
    // The expected frame counts assume 60 frames a second: 1.5 s is 90 frames and 3 s is 180.
    draw.SetFrameRate(60);
    EXPECT_TRUE(melvane.Load(""));
    // Every audio call is written to this log, which AudioCalls reads back.
    EXPECT_TRUE(melvane.OpenLog(dir.File("audio.log")));
    std::filesystem::create_directories(dir.File("Picture"));
    // "Dot" is the 4 × 4 image that the ShowPicture lines load.
    SaveIndexedPng(dir.File("Picture/Dot.png"), 4, 4, std::vector<uint8_t>(16, 1), testing::CodedPalette());
  }

  // A marker line: sets the message position, so a test sees which lines ran.
  static TLcfEventScriptLine Mark() { return Line(MessageOptions, 0, {0, 0, 0, 0}); }
  // Runs `line` then the marker; the frames until the marker ran (1: in the same frame).
  int FramesHeldBy(const TLcfEventScriptLine& line) {
    // Position 2 differs from the marker's 0, so the marker's run can be seen.
    system.MessagePosition = 2;
    scripter.StartScript(0, Script({line, Mark()}));
    // Frame 1 means the marker ran in the frame that ran `line`; after 1000 frames without it the
    // result is -1.
    for (int frame = 1; frame <= 1000; ++frame) {
      scripter.RunMapFrame();
      if (system.MessagePosition == 0) return frame;
    }
    return -1;
  }
  void Run(std::initializer_list<TLcfEventScriptLine> lines, int32_t eventId = 0) {
    scripter.StartScript(eventId, Script(lines));
    scripter.RunMapFrame();
  }
  std::string AudioCalls() {
    std::ifstream in(dir.File("audio.log"));
    std::stringstream s;
    s << in.rdbuf();
    // Only the text added since the last call is returned; the first call returns the whole log.
    // std::min keeps substr in range if the log is shorter than what was seen.
    const std::string all = s.str(), fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }

  // Members are built in declaration order after the base: the screen needs `targets` and the
  // pictures need `screen`, so reordering them would pass unbuilt objects.
  TMapScreenTargets targets{map};
  TLcfgScreen screen{database, resources, system, rng, targets};
  TLcfgPicture pictures{resources, screen};

private:
  size_t seen_ = 0;
};

// Each count includes the frame that ran the command. 15 tenths is 90 frames, so 91; zero time
// still holds one frame, so 2; flash 5 tenths is 30 + 1; shake 10 tenths is 60 + 1; picture move 3
// tenths is 18 + 1.
TEST_F(ScreenCommandsTest, AWaitOptionHoldsForTheEffectsFramesAndAtLeastOne) {
  const struct {
    TLcfEventScriptLine line;
    int frames;  // until the next line runs
  } cases[] = {
      {Line(TintScreen, 0, {0, 0, 0, 100, 15, 1}), 91},  // 1.5 seconds: 90 frames held
      {Line(TintScreen, 0, {0, 0, 0, 100, 0, 1}), 2},    // no time at all still holds one
      {Line(TintScreen, 0, {0, 0, 0, 100, 15, 0}), 1},   // no wait
      {Line(FlashScreen, 0, {31, 31, 31, 31, 5, 1}), 31},
      {Line(ShakeScreen, 0, {5, 5, 10, 1}), 61},
      {Line(ShakeScreen, 0, {5, 5, 10, 0}), 1},
      {Line(MovePicture, 0, {1, 0, 10, 10, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 3, 1}), 19},
      {Line(MovePicture, 0, {1, 0, 10, 10, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 0, 1}), 2},
  };
  // Picture 1 is shown first, so the MovePicture cases move a shown picture.
  Run({Line(ShowPicture, 0, {1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}, "Dot")});
  for (const auto& c : cases) {
    EXPECT_EQ(FramesHeldBy(c.line), c.frames) << c.line.Code << " " << c.line.Param(4);
  }
}

TEST_F(ScreenCommandsTest, ScreenEffectsTakeTheirParameters) {
  // Times are in tenths: tint 10 gives 60 frames, flash 2 gives 12, shake 4 gives 24.
  Run({Line(TintScreen, 0, {40, 60, 80, 20, 10, 0}), Line(FlashScreen, 0, {31, 10, 0, 25, 2, 0}),
       Line(ShakeScreen, 0, {3, 7, 4, 0}), Line(Weather, 0, {2, 1})});
  EXPECT_EQ((std::array{screen.TargetRed, screen.TargetGreen, screen.TargetBlue, screen.TargetSaturation}),
            (std::array{40, 60, 80, 20}));
  EXPECT_EQ(screen.ToneFrames, 60);
  EXPECT_EQ((std::array{screen.FlashRed, screen.FlashGreen, screen.FlashBlue, screen.CurrentFlashLevel(),
                        screen.FlashFrames}),
            (std::array{31, 10, 0, 25, 12}));
  EXPECT_EQ((std::array{screen.ShakeStrength, screen.ShakeSpeed, screen.ShakeFrames}), (std::array{3, 7, 24}));
  EXPECT_EQ(screen.Weather(), TWeatherKind::Snow);
  EXPECT_EQ(screen.WeatherStrength, 1);
}

TEST_F(ScreenCommandsTest, EraseAndShowScreenTakeTheTransfersTransitionForMinusOne) {
  Run({Line(ChangeScreenTransition, 0, {0, 7}), Line(ChangeScreenTransition, 0, {1, 12}),
       Line(EraseScreen, 0, {3}), Line(EraseScreen, 0, {-1}), Line(ShowScreen, 0, {-1}),
       Line(ShowScreen, 0, {19})});
  // An erase is logged as -(1000 + transition): 3 gives -1003. Erase -1 takes slot 0's 7 (-1007),
  // and show -1 takes slot 1's 12.
  EXPECT_EQ(field.screenChanges, (std::vector<int>{-1003, -1007, 12, 19}));
  // A screen already black is not erased again.
  field.screenChanges.clear();
  // With the board already at brightness 0 the erase is passed over, and only the show with 0 is
  // logged.
  draw.Board()->Brightness = 0;
  Run({Line(EraseScreen, 0, {3}), Line(ShowScreen, 0, {0})});
  EXPECT_EQ(field.screenChanges, (std::vector<int>{0}));
}

TEST_F(ScreenCommandsTest, PicturesAreShownMovedAndErasedByNumberOrVariable) {
  system.SetVariable(7, 120);
  system.SetVariable(8, 90);
  // The second parameter, 1, makes x and y come from variables 7 and 8 (120, 90). The move's 10
  // tenths become the 60 MoveFrames checked below.
  Run({Line(ShowPicture, 0, {3, 1, 7, 8, 1, 150, 25, 1, 80, 90, 110, 50, 2, 4}, "Dot"),
       Line(MovePicture, 0, {3, 0, 200, 100, 0, 50, 75, 0, 10, 20, 30, 40, 2, 6, 10, 0})});
  const TLcfgPictureItem& p = pictures.Get(3);
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(p.CurrentX, 120.0);
  EXPECT_EQ(p.CurrentY, 90.0);
  EXPECT_TRUE(p.FixedToMap);
  EXPECT_TRUE(p.TransparentColor);
  EXPECT_EQ(p.CurrentMagnification, 150.0);
  EXPECT_EQ(p.CurrentSaturation, 50.0);
  EXPECT_EQ(p.Effect(), TPictureEffect::Waver);
  // The move: a picture fixed to the map carries the (here no) scrolling; 60 frames.
  EXPECT_EQ(p.TargetX, 200.0);
  EXPECT_EQ((std::array{p.TargetMagnification, p.TargetTransparency, p.TargetRed, p.TargetGreen, p.TargetBlue,
                        p.TargetSaturation, p.TargetEffectStrength, p.MoveFrames}),
            (std::array{50, 75, 10, 20, 30, 40, 6, 60}));
  Run({Line(ErasePicture, 0, {3})});
  EXPECT_FALSE(pictures.Get(3).Shown());

  // Numbers past twenty work alike; past the bound each command names the number it was given.
  Run({Line(ShowPicture, 0, {999, 0, 30, 40, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}, "Dot"),
       Line(MovePicture, 0, {999, 0, 60, 40, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 1, 0})});
  EXPECT_TRUE(pictures.Get(999).Shown());
  EXPECT_EQ(pictures.Get(999).TargetX, 60.0);
  Run({Line(ErasePicture, 0, {999})});
  EXPECT_FALSE(pictures.Get(999).Shown());
  // Picture 1001 and pictures 0 and -1 are past the bound. Each must raise an Error whose message
  // begins with "Invalid Picture: picture " and that number; rfind(..., 0) == 0 tests the prefix.
  for (const auto& line : {Line(ShowPicture, 0, {1001, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}, "Dot"),
                           Line(MovePicture, 0, {0, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 1, 0}),
                           Line(ErasePicture, 0, {-1})}) {
    try {
      Run({line});
      ADD_FAILURE() << line.Code << " raised nothing";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Invalid Picture: picture " + std::to_string(line.Param(0)), 0), 0u)
          << e.what();
    }
  }
}

TEST_F(ScreenCommandsTest, ABattleAnimationOnTheMapFindsItsTargetAndWaitsTwiceItsFrames) {
  TLcfAnimationItem& a = database->Animations.Add();
  a.Frames.Clear();
  for (int i = 0; i < 7; ++i) a.Frames.Add();
  // The script runs as event 4, so target 10005 resolves to event 4. The last parameter, 1, makes
  // the animation global, and the third, 0, asks for no wait.
  Run({Line(ShowBattleAnimation, 0, {a.ID, 10005, 0, 1})}, 4);
  EXPECT_EQ(screen.AnimationTarget, 4) << "the running script's own event";
  EXPECT_TRUE(screen.AnimationGlobal);
  // With wait on, seven frames held twice gives 14, and the command's own frame makes 15.
  EXPECT_EQ(FramesHeldBy(Line(ShowBattleAnimation, 0, {a.ID, 10001, 1, 0})), 15);
  EXPECT_EQ(screen.AnimationTarget, 10001);
  EXPECT_FALSE(screen.AnimationGlobal);
}

TEST_F(ScreenCommandsTest, MusicAndSoundGoThroughTheSystemStateAndOffSilencesEffects) {
  // Warnings about the missing music files are swallowed while `quiet` lives.
  platform::WarningCapture quiet([](const std::string&) {});  // no such music files
  // This drops the log written so far, so `calls` below holds only this script's calls.
  AudioCalls();
  Run({Line(PlayMusic, 0, {500, 90, 110, 40}, "Theme"), Line(PlayMusic, 0, {0, 70, 100, 50}, "Theme"),
       Line(MemorizeMusic), Line(PlayMusic, 0, {0, 100, 100, 50}, "Other"), Line(PlayMemorizedMusic),
       Line(PlaySound, 0, {80, 100, 50}, "(OFF)"), Line(FadeOutMusic, 0, {1500})});
  const std::string calls = AudioCalls();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    // The search restarts one character past each hit, so every occurrence is counted.
    for (size_t at = calls.find(what); at != std::string::npos; at = calls.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("MelvanePlayMusic Theme"), 2u) << "the same tune again keeps playing; memorised, it returns\n" << calls;
  EXPECT_NE(calls.find("MelvaneSetMusicVolume 70"), std::string::npos);
  EXPECT_NE(calls.find("MelvanePlayMusic Theme\nMelvaneFadeInMusic 0\nMelvaneSetMusicVolume 70"), std::string::npos)
      << "the memorised music plays without its fade-in\n" << calls;
  EXPECT_EQ(count("MelvaneStopSound"), 1u);
  EXPECT_EQ(count("MelvanePlaySoundEx"), 0u);
  EXPECT_NE(calls.find("MelvaneFadeOutMusic 1500"), std::string::npos);
  // The memorised volume is the 70 of the second PlayMusic, which MemorizeMusic followed.
  EXPECT_EQ(system.MemorizedMusic.Volume, 70);
}

TEST_F(ScreenCommandsTest, SystemSettingsTakeTheirSlotsAndIgnoreOthers) {
  std::filesystem::create_directories(dir.File("System"));
  SaveIndexedPng(dir.File("System/Skin.png"), 160, 80, std::vector<uint8_t>(160 * 80, 1), testing::CodedPalette());
  // The checks below name only the slots shown there: music slots 0 and 6, sound slot 11 and
  // transition slot 5 with 14. The graphic line's first parameter, 1, is the TileBackground value.
  Run({Line(ChangeSystemMusic, 0, {0, 0, 80, 100, 50}, "Fight"), Line(ChangeSystemMusic, 0, {6, 0, 90, 100, 50}, "End"),
       Line(ChangeSystemMusic, 0, {7, 0, 90, 100, 50}, "Nowhere"), Line(ChangeSystemSound, 0, {11, 60, 100, 50}, "Gulp"),
       Line(ChangeSystemSound, 0, {12, 60, 100, 50}, "Nowhere"), Line(ChangeScreenTransition, 0, {5, 14}),
       Line(ChangeScreenTransition, 0, {6, 3}), Line(ChangeSystemGraphic, 0, {1, 0}, "Skin")});
  EXPECT_EQ(system.BattleMusic().Name, "Fight");
  EXPECT_EQ(system.BattleMusic().Volume, 80);
  EXPECT_EQ(system.GameOverMusic().Name, "End");
  EXPECT_EQ(system.ItemSound().Name, "Gulp");
  EXPECT_EQ(system.Transition(TSystemTransition::BattleEndShow), 14);
  EXPECT_EQ(system.SystemName(), "Skin");
  EXPECT_EQ(system.TileBackground(), 1);
}

TEST_F(ScreenCommandsTest, MapAppearanceCommandsChangeTheMap) {
  TLcfChipSetItem& second = database->ChipSets.Add();
  // TileSubstitution's first parameter picks the layer, 0 lower and 1 upper, then the entry and
  // its new tile: lower entry 3 becomes 9 and upper entry 2 becomes 5.
  Run({Line(ChangeChipSet, 0, {second.ID}), Line(ChangeEncounterRate, 0, {35}),
       Line(TileSubstitution, 0, {0, 3, 9}), Line(TileSubstitution, 0, {1, 2, 5}),
       Line(ChangePanorama, 0, {1, 0, 1, -3, 0, 2}, "")});
  EXPECT_EQ(map.ChipSetId(), second.ID);
  EXPECT_EQ(map.EncounterRate(), 35);
  EXPECT_EQ(map.LowerTileMap[3], 9);
  EXPECT_EQ(map.UpperTileMap[2], 5);
  // An empty name stores the six values, but the map's own settings apply.
  EXPECT_EQ(map.PanoramaSpeedXOverride, -3);
  EXPECT_EQ(map.PanoramaLoopXOverride, 1);
  EXPECT_FALSE(map.PanoramaLoopsX());
  EXPECT_FALSE(map.UsesPanorama());
  // With a name the stored values take effect: looping and speed -3.
  Run({Line(ChangePanorama, 0, {1, 0, 1, -3, 0, 2}, "Far")});
  EXPECT_TRUE(map.PanoramaLoopsX());
  EXPECT_EQ(map.PanoramaName(), "Far");
  EXPECT_EQ(map.PanoramaSpeedX(), -3);
}

TEST_F(ScreenCommandsTest, AMovieShutsTheGamesSoundAndStartsTheMusicOverAfterIt) {
  std::filesystem::create_directories(dir.File("Movie"));
  std::filesystem::create_directories(dir.File("Music"));
  testing::WriteTestMovie(dir.File("Movie/Intro.avi"));
  WriteSilentWav(dir.File("Music/Song.wav"));
  system.SetVariable(2, 80);
  system.SetVariable(3, 60);
  Run({Line(PlayMusic, 0, {300, 90, 100, 50}, "Song")});
  // This drops the log up to here, so `calls` holds only the movie's audio.
  AudioCalls();
  const int64_t before = draw.FrameSlot();
  Run({Line(PlayMovie, 0, {1, 2, 3, 160, 120}, "Intro"), Mark()});
  // The whole movie plays inside this one Run, so the frame slot moves on by about 180, three
  // seconds at 60 frames a second.
  EXPECT_NEAR(draw.FrameSlot() - before, 180, 2) << "three seconds of frames";
  EXPECT_EQ(system.MessagePosition, 0) << "the script goes on after the movie";
  const std::string calls = AudioCalls();
  // The required order is: music stopped with no fade, wave output closed, output opened again,
  // then the music played anew.
  const size_t stop = calls.find("MelvaneFadeOutMusic 0"), term = calls.find("MelvaneTermWave"),
               init = calls.find("MelvaneInitWave"), again = calls.find("MelvanePlayMusic");
  ASSERT_NE(stop, std::string::npos) << calls;
  EXPECT_LT(stop, term);
  EXPECT_LT(term, init);
  EXPECT_LT(init, again);
  EXPECT_NE(calls.find("MelvaneFadeInMusic 0", again), std::string::npos) << "from its start, no fade-in";
  EXPECT_EQ(system.CurrentMusic.FadeIn, 0);

  // A movie that cannot be played: the output is opened again and the error goes on.
  try {
    // A movie file that is not there must raise a FileError, and the log must still show the
    // output closed and opened again.
    Run({Line(PlayMovie, 0, {0, 0, 0, 320, 240}, "Missing")});
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Movie Error("), std::string::npos) << e.what();
  }
  const std::string failed = AudioCalls();
  EXPECT_NE(failed.find("MelvaneTermWave"), std::string::npos);
  EXPECT_NE(failed.find("MelvaneInitWave"), std::string::npos);
}

}  // namespace
}  // namespace kestel
