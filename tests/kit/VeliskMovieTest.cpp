// Movies through the display driver, headless: pictures on the virtual clock in the board
// rectangle, the end giving control back with the board as it was, the window in the background
// pausing the movie, F12 stopping it and resetting, a damaged file's error, and the sound
// streamed through the audio engine and let go afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "common/Error.h"
#include "kit/Melvane.h"
#include "kit/VeliskDraw.h"
#include "platform/MovieModule.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "support/TestMovie.h"

namespace kestel {
namespace {

using namespace kestel::testing;
namespace vk = platform::vk;

constexpr uint16_t kBackground = 0x1234;

// The board at chosen frames of a movie (counted from its start), and how many frames it took.
struct Recorder : TFrameObserver {
  void OnWaitBegin(int64_t slot) override {
    if (want.count(waits)) seen[waits] = std::vector<uint16_t>(board->Pixels(), board->Pixels() + 320 * 240);
    ++waits;
  }
  void Restart() {
    seen.clear();
    waits = 0;
  }
  const TVeliskBoard* board = nullptr;
  std::set<int64_t> want;
  std::map<int64_t, std::vector<uint16_t>> seen;
  int waits = 0;
};

class MovieFixture : public ::testing::Test {
protected:
  MovieFixture() {
    WriteTestMovie(movie_);
    draw_.SetFrameRate(60);
    draw_.SetMaxLag(20);
    draw_.Board()->FillColor(draw_.Board()->BoundsRect(), 0x102030);
    background_ = draw_.Board()->Pixels()[0];
    recorder_.board = draw_.Board();
    draw_.SetFrameObserver(&recorder_);
    EXPECT_TRUE(melvane_.Load(""));
    draw_.MovieSound = &melvane_;
  }
  uint16_t At(int64_t slot, int x, int y) { return recorder_.seen.at(slot)[y * 320 + x]; }
  // Runs `body` as the game's frame handler once, inside the idle loop (where F12 acts); a
  // reset ends the round and the loop ends after it.
  void RunInMain(const std::function<void()>& body) {
    int rounds = 0;
    draw_.OnMain = [&] {
      if (rounds++ == 0) body();
      draw_.Terminate();
    };
    draw_.Run();
  }

  TempDir dir_;
  std::string movie_ = dir_.File("Test.avi");
  FakePlatform platform_;
  TVeliskDraw draw_{platform_};
  TMelvane melvane_{platform_};
  Recorder recorder_;
  uint16_t background_ = 0;
};

TEST_F(MovieFixture, AMoviePlaysOnTheVirtualClockAndGivesTheBoardBack) {
  recorder_.want = {30, 90, 150};  // half a second into each of its three seconds
  draw_.PlayMovie(movie_, 80, 60, 160, 120);
  for (int second = 0; second < 3; ++second) {
    const int64_t slot = 30 + 60 * second;
    EXPECT_TRUE(NearColour(At(slot, 160, 120), MovieColour(second))) << second;
    EXPECT_TRUE(NearColour(At(slot, 85, 65), 0xFFFFFF)) << "its block at the rectangle's corner";
    EXPECT_EQ(At(slot, 79, 120), background_) << "nothing outside the rectangle";
  }
  EXPECT_NEAR(recorder_.waits, 180, 2) << "three seconds";
  EXPECT_FALSE(draw_.MoviePlaying());
  EXPECT_EQ(draw_.MovieRect(), TRect{});
  EXPECT_EQ(draw_.Board()->Pixels()[120 * 320 + 160], background_) << "the board as it was";

  // The same run shows the same pictures.
  const auto first = recorder_.seen;
  recorder_.Restart();
  draw_.PlayMovie(movie_, 80, 60, 160, 120);
  EXPECT_EQ(recorder_.seen, first);
}

TEST_F(MovieFixture, AWholeScreenMovieCoversThePicture) {
  recorder_.want = {30};
  draw_.PlayMovie(movie_, 0, 0, 320, 240);
  int covered = 0;
  for (uint16_t c : recorder_.seen.at(30)) covered += c != background_;
  EXPECT_EQ(covered, 320 * 240);
  EXPECT_TRUE(NearColour(At(30, 60, 40), 0xFFFFFF)) << "the block scaled twice over";
  EXPECT_TRUE(NearColour(At(30, 100, 40), MovieColour(0)));
}

TEST_F(MovieFixture, TheWindowInTheBackgroundPausesTheMovie) {
  bool away = false, back = false;
  platform_.onPump = [&](platform::EventSink& sink) {
    if (!away && platform_.Ticks() >= 1000) {
      away = true;
      sink.OnActivate(false);
    } else if (away && !back && platform_.Ticks() >= 6000) {
      back = true;
      sink.OnActivate(true);
    }
  };
  recorder_.want = {70};
  draw_.PlayMovie(movie_, 0, 0, 320, 240);
  EXPECT_TRUE(back);
  EXPECT_NEAR(recorder_.waits, 180, 3) << "no frame goes by in the background";
  EXPECT_GE(platform_.Ticks(), 7900u) << "five seconds away";
  EXPECT_TRUE(NearColour(At(70, 160, 120), MovieColour(1))) << "it goes on where it stood";
}

TEST_F(MovieFixture, F12StopsTheMovieAndResets) {
  platform_.onPump = [&](platform::EventSink& sink) {
    if (platform_.Ticks() >= 1200 && platform_.Ticks() < 1220) sink.OnKey({vk::F12, true, false});
  };
  bool finished = false;
  RunInMain([&] {
    draw_.PlayMovie(movie_, 0, 0, 320, 240);
    finished = true;
  });
  EXPECT_FALSE(finished);
  EXPECT_NEAR(recorder_.waits, 72, 3);
  EXPECT_FALSE(draw_.MoviePlaying());
  EXPECT_EQ(draw_.Board()->Pixels()[0], background_);
  EXPECT_EQ(melvane_.Engine()->LentResources(), 0u) << "the sound stream let go";
}

TEST_F(MovieFixture, ADamagedMovieRaisesItsErrorBeforeAnythingShows) {
  std::vector<uint8_t> bytes = FileBytes(movie_);
  bytes.resize(300);
  std::ofstream(dir_.File("Damaged.avi"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  try {
    draw_.PlayMovie(dir_.File("Damaged.avi"), 0, 0, 320, 240);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Damaged.avi: Movie Error("), std::string::npos) << e.what();
  }
  EXPECT_EQ(recorder_.waits, 0);
  EXPECT_FALSE(draw_.MoviePlaying());
}

TEST_F(MovieFixture, AMissingMovieModuleRaisesAMovieErrorLikeADamagedFile) {
  platform::UseMovieModule(dir_.File("nowhere/kestel-movie.so"));
  try {
    draw_.PlayMovie(movie_, 0, 0, 320, 240);
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(": Movie Error(cannot load the movie module " + dir_.File("nowhere/kestel-movie.so")),
              std::string::npos) << e.what();
  }
  platform::UseMovieModule("");
  EXPECT_EQ(recorder_.waits, 0);
  EXPECT_FALSE(draw_.MoviePlaying());
}

TEST_F(MovieFixture, TheSoundPlaysThroughTheEngineWhileTheGamesOutputIsClosed) {
  melvane_.MelvaneTermWave();
  platform::AudioEngine& engine = *melvane_.Engine();
  size_t lentDuring = 0;
  platform_.onPump = [&](platform::EventSink&) { lentDuring = std::max(lentDuring, engine.LentResources()); };
  draw_.PlayMovie(movie_, 0, 0, 320, 240);
  EXPECT_EQ(lentDuring, 1u) << "the movie's stream";
  EXPECT_EQ(engine.LentResources(), 0u);
}

}  // namespace
}  // namespace kestel
