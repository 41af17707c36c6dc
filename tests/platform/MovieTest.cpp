// The movie reader and writer: a movie of our own written bit-exactly, read back picture by
// picture on its clock with its sound through the movie module, and files that cannot be played
// (or a module that cannot be loaded) named with the reason.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include "common/Error.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieModule.h"
#include "support/TempDir.h"
#include "support/TestMovie.h"

namespace kestel::platform {
namespace {

using namespace kestel::testing;

// Each test gets its own temporary folder, and the constructor writes the test movie into it
// before the test body runs.
class MovieTest : public ::testing::Test {
protected:
  MovieTest() { WriteTestMovie(path_); }
  // The colour at the middle of the picture and of its white block, scaled to 320 x 240.
  std::pair<uint16_t, uint16_t> Shown(MovieDecoder& movie) {
    // A 320 x 240 buffer of 16-bit pixels whose row stride, the fourth argument below, is also
    // 320.
    std::vector<uint16_t> px(320 * 240);
    movie.ScalePicture(px.data(), 320, 240, 320);
    // Index 120 x 320 + 160 is row 120, column 160, the middle of the picture; index 30 x 320 + 40
    // is row 30, column 40, inside the white block.
    return {px[120 * 320 + 160], px[30 * 320 + 40]};
  }

  TempDir dir_;
  // path_ is built from dir_, so dir_ must stay declared above it, because members are initialised
  // in declaration order.
  std::string path_ = dir_.File("Test.avi");
};

// Writing the same movie a second time must give identical bytes. Bytes 4 to 7 hold a size, so
// only the tags at offsets 0 and 8 are checked.
TEST_F(MovieTest, TheWriterIsBitExact) {
  const std::vector<uint8_t> first = FileBytes(path_);
  // Checking the size first keeps the slices of the first 12 bytes inside the vector.
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(first.begin() + 8, first.begin() + 12), "AVI ");
  WriteTestMovie(dir_.File("Again.avi"));
  EXPECT_EQ(FileBytes(dir_.File("Again.avi")), first);
}

TEST_F(MovieTest, PicturesComeAtTheirTimesAndTheSoundLastsTheMovie) {
  // The second argument is the sound rate; the sound checks below count 44100 frames per second.
  MovieDecoder movie(path_, 44100);
  EXPECT_EQ(movie.Width(), kMovieWidth);
  EXPECT_EQ(movie.Height(), kMovieHeight);
  EXPECT_TRUE(movie.HasSound());
  EXPECT_TRUE(movie.AdvanceTo(0));
  ASSERT_TRUE(movie.HasPicture());
  const struct {
    int ms;
    int second;
  } points[] = {{0, 0}, {500, 0}, {999, 0}, {1000, 1}, {1500, 1}, {2950, 2}};
  for (const auto& p : points) {
    movie.AdvanceTo(p.ms);
    const auto [middle, block] = Shown(movie);
    EXPECT_TRUE(NearColour(middle, MovieColour(p.second))) << p.ms << " ms: " << std::hex << middle;
    EXPECT_TRUE(NearColour(block, 0xFFFFFF)) << p.ms << " ms: " << std::hex << block;
  }
  // 2999 ms falls in the same second as 2950 ms, so AdvanceTo reports no new picture.
  EXPECT_FALSE(movie.AdvanceTo(2999)) << "the same picture";

  // The buffer holds four seconds of two-channel frames, more than the three-second movie, so the
  // returned count shows where the sound stops.
  std::vector<float> sound(2 * 44100 * 4);
  const int frames = movie.ReadSound(sound.data(), 44100 * 4);
  EXPECT_NEAR(frames, 3 * 44100, 64);
  float peak = 0;
  for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::abs(sound[i]));
  // A peak of 8000 on a 16-bit scale of 32768 is about 0.244.
  EXPECT_NEAR(peak, 8000.0 / 32768, 0.02);
  EXPECT_FALSE(movie.EndedAt(2900));
  EXPECT_TRUE(movie.EndedAt(3000));

  // The reader came from the module in the build tree, loaded on demand.
  const std::string module = std::string(KESTEL_BINARY_DIR) + "/lib/kestel/kestel-movie.so";
  // RTLD_NOLOAD returns a handle only for a library that is already loaded, so a non-null result
  // shows the decoder loaded this module; dlclose drops the reference this call added.
  void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr) << module;
  if (loaded) dlclose(loaded);
}

TEST_F(MovieTest, AModuleThatCannotBeLoadedIsAMovieErrorNamingItAndTheReason) {
  // A 256-byte file of 'j' characters is not an ELF object, so loading it fails with ELF in the
  // dlerror text.
  std::ofstream(dir_.File("junk.so"), std::ios::binary) << std::string(256, 'j');
  const struct {
    std::string module;
    const char* reason;  // a part of dlerror()'s text
  } cases[] = {{dir_.File("gone/kestel-movie.so"), "No such file"}, {dir_.File("junk.so"), "ELF"}};
  for (const auto& c : cases) {
    UseMovieModule(c.module);
    try {
      MovieDecoder movie(path_, 44100);
      ADD_FAILURE() << c.module << " loaded";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Path(), path_);
      // rfind with position 0 returns 0 only when the message starts with the given prefix.
      EXPECT_EQ(e.Message().rfind("Movie Error(cannot load the movie module " + c.module + ": ", 0), 0u) << e.what();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.what();
    }
  }
  // An empty name goes back to the usual module lookup, which the decoder below must load.
  UseMovieModule("");
  MovieDecoder again(path_, 44100);
  EXPECT_TRUE(again.AdvanceTo(0)) << "the usual module loads again";
}

TEST(MovieModuleTest, IsLookedForBesideTheExecutableThenInLibKestel) {
  EXPECT_EQ(MovieModuleCandidates("/opt/k/bin"),
            (std::vector<std::string>{"/opt/k/bin/kestel-movie.so", "/opt/k/bin/../lib/kestel/kestel-movie.so"}));
}

TEST_F(MovieTest, AFileThatCannotBePlayedNamesItselfAndTheReason) {
  // A RIFF AVI header followed by a list of garbage.
  std::ofstream(dir_.File("Junk.avi"), std::ios::binary) << "RIFF\x10\0\0\0AVI LIST junk junk junk";
  std::vector<uint8_t> cut = FileBytes(path_);
  // The first 200 bytes of a valid movie, with everything after them cut off.
  cut.resize(200);
  std::ofstream(dir_.File("Cut.avi"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 200);
  for (const std::string name : {"Junk.avi", "Cut.avi", "Missing.avi"}) {
    try {
      MovieDecoder movie(dir_.File(name), 44100);
      movie.AdvanceTo(0);
      ADD_FAILURE() << name << " played";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Path(), dir_.File(name));
      EXPECT_EQ(e.Message().rfind("Movie Error(", 0), 0u) << e.what();
      // The message must be longer than the bare prefix, so a reason follows "Movie Error(".
      EXPECT_GT(e.Message().size(), std::string("Movie Error()").size()) << e.what();
    }
  }
}

}  // namespace
}  // namespace kestel::platform
