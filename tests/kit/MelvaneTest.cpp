// The binding as the game uses it: the log, and answers on the headless clock.
#include "kit/Melvane.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AudioFixtures.h"
#include "platform/HeadlessPlatform.h"

namespace kestel {
namespace {

using testing::TempDir;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The test expects one log line per call, the name then its arguments separated by spaces, for
// getters too, and for repeats and calls made after MelvaneTermWave. An empty package path still
// loads.
TEST(Melvane, LogsEveryCallWithItsArgumentsInOrder) {
  TempDir dir;
  platform::HeadlessPlatform platform;
  const std::string log = dir.Path("audio.log");
  {
    // The log is read only after this inner scope ends and melvane is destroyed, so the comparison
    // sees everything written.
    TMelvane melvane(platform);
    ASSERT_TRUE(melvane.OpenLog(log));
    ASSERT_TRUE(melvane.Load(""));
    melvane.MelvaneCreate();
    melvane.MelvaneInitMidi();
    melvane.MelvaneInitWave();
    melvane.MelvaneReserveSound(dir.Path("cursor.wav"));
    melvane.MelvanePlayMusic(dir.Path("none.mid"));
    melvane.MelvaneFadeInMusic(1500);
    melvane.MelvaneSetMusicVolume(80);
    melvane.MelvaneSetMusicSpeed(120);
    melvane.MelvaneSetMusicPanpot(30);
    melvane.MelvanePlaySoundEx(dir.Path("hit.wav"), 90, 110, 70);
    // none.mid is never written, so the three getters answer not playing, not looping and tick 0.
    EXPECT_FALSE(melvane.MelvaneGetMusicPlaying());
    EXPECT_FALSE(melvane.MelvaneGetMusicLooping());
    EXPECT_EQ(melvane.MelvaneGetMidiTick(), 0);
    melvane.MelvaneCancelSound(dir.Path("cursor.wav"));
    melvane.MelvaneFadeOutMusic(0);
    melvane.MelvaneStopMusic();
    melvane.MelvaneStopSound();
    melvane.MelvaneTermWave();
    melvane.MelvaneInitWave();
    melvane.MelvaneRelease();
    melvane.MelvaneRelease();
  }
  // dir.Path("") is the directory prefix alone, so each expected path is this prefix plus the file
  // name.
  const std::string d = dir.Path("");
  EXPECT_EQ(ReadText(log),
            "MelvaneCreate\nMelvaneInitMidi\nMelvaneInitWave\n"
            "MelvaneReserveSound " + d + "cursor.wav\n"
            "MelvanePlayMusic " + d + "none.mid\n"
            "MelvaneFadeInMusic 1500\nMelvaneSetMusicVolume 80\nMelvaneSetMusicSpeed 120\n"
            "MelvaneSetMusicPanpot 30\n"
            "MelvanePlaySoundEx " + d + "hit.wav 90 110 70\n"
            "MelvaneGetMusicPlaying\nMelvaneGetMusicLooping\nMelvaneGetMidiTick\n"
            "MelvaneCancelSound " + d + "cursor.wav\n"
            "MelvaneFadeOutMusic 0\nMelvaneStopMusic\nMelvaneStopSound\n"
            "MelvaneTermWave\nMelvaneInitWave\nMelvaneRelease\nMelvaneRelease\n");
}

// The answers the battle-start wait and the event conditions see depend only on the virtual
// clock, so two runs agree to the tick.
TEST(Melvane, HeadlessAnswersFollowTheVirtualClock) {
  TempDir dir;
  const std::string tune = dir.Write("tune.mid", testing::OneSecondTune());
  // 600 ms of mono samples taken as stereo frames: 300 ms.
  const std::string jingle =
      dir.Write("jingle.wav", testing::MakeWav(testing::Sine(441, 600, 22050), 22050, 2, 16));
  // Each run gets a fresh platform and a fresh binding. Both runs must meet the same exact
  // expectations, which shows the answers repeat.
  for (int run = 0; run < 2; ++run) {
    platform::HeadlessPlatform platform;
    platform.SetTicks(5000);  // the clock need not start at 0
    TMelvane melvane(platform);
    ASSERT_TRUE(melvane.Load("/some/package"));
    // Under HeadlessPlatform a real package path still selects the Clock output, so playback is
    // timed only by SetTicks and Sleep.
    ASSERT_EQ(melvane.Engine()->ActiveOutput(), platform::AudioOutput::Clock);
    melvane.MelvaneCreate();
    melvane.MelvaneInitMidi();
    melvane.MelvaneInitWave();

    melvane.MelvanePlayMusic(tune);
    melvane.MelvaneSetMusicSpeed(100);
    EXPECT_TRUE(melvane.MelvaneGetMusicPlaying());
    platform.SetTicks(5250);
    // 250 ms into the tune at speed 100 gives about 240 ticks.
    EXPECT_NEAR(melvane.MelvaneGetMidiTick(), 240, 1);
    EXPECT_FALSE(melvane.MelvaneGetMusicLooping());
    platform.SetTicks(6100);
    EXPECT_TRUE(melvane.MelvaneGetMusicLooping());
    // 1100 ms after the start the one-second tune has looped. It is 100 ms into its second pass,
    // which matches 96 at the same ratio as 250 ms to 240.
    EXPECT_NEAR(melvane.MelvaneGetMidiTick(), 96, 1);

    // The battle-start wait: frames pass while the jingle plays and has not looped.
    melvane.MelvanePlayMusic(jingle);
    int frames = 0;
    // The 600-frame cap ends the loop if the jingle never stops. After 18 sleeps (288 ms) it is
    // still playing; the 19th reaches 304 ms, past its 300 ms length.
    while (frames < 600 && melvane.MelvaneGetMusicPlaying() && !melvane.MelvaneGetMusicLooping()) {
      platform.Sleep(16);
      ++frames;
    }
    EXPECT_EQ(frames, 19) << "300 ms of music at 16 ms a frame";
    EXPECT_EQ(melvane.MelvaneGetMidiTick(), 0);

    melvane.MelvaneFadeOutMusic(500);
    // A 500 ms fade is still playing at 490 ms and has stopped by 510 ms.
    platform.Sleep(490);
    EXPECT_TRUE(melvane.MelvaneGetMusicPlaying());
    platform.Sleep(20);
    EXPECT_FALSE(melvane.MelvaneGetMusicPlaying());
    melvane.MelvaneRelease();
  }
}

}  // namespace
}  // namespace kestel
