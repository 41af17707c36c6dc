#include "platform/AudioMidi.h"

#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "common/Error.h"

namespace kestel::platform {
namespace {

using testing::MakeMidi;
using testing::Track;

std::shared_ptr<MidiSong> Parse(const std::vector<uint8_t>& bytes) {
  return ParseMidi(bytes.data(), bytes.size(), "test.mid");
}

TEST(AudioMidi, Format1MergesTracksAndFollowsTempoChanges) {
  // Division 96. Track 0: tempo 500000 at 0, 250000 at tick 96. Track 1: notes at 0, 96, 192.
  const auto conductor = Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90});
  const auto notes = Track({0x00, 0x90, 60, 100,
                            0x60, 64, 100,        // running status
                            0x60, 0x80, 60, 0},
                           0);
  const auto song = Parse(MakeMidi(1, 96, {conductor, notes}));
  ASSERT_EQ(song->events.size(), 3u);
  EXPECT_DOUBLE_EQ(song->events[0].us, 0);
  EXPECT_DOUBLE_EQ(song->events[1].us, 500000);   // 96 ticks at 0.5 s a quarter
  EXPECT_DOUBLE_EQ(song->events[2].us, 750000);   // then 96 ticks at 0.25 s
  EXPECT_EQ(song->events[1].data1, 64);           // running status kept the note-on
  EXPECT_EQ(song->lengthTicks, 192u);
  EXPECT_DOUBLE_EQ(song->lengthUs, 750000);
  EXPECT_EQ(song->TickAt(250000), 48u);
  EXPECT_EQ(song->TickAt(625000), 144u);
}

TEST(AudioMidi, Format0AndSmpteDivision) {
  const auto song = Parse(testing::OneSecondTune());
  EXPECT_DOUBLE_EQ(song->lengthUs, 1e6);
  EXPECT_EQ(song->lengthTicks, 960u);
  // 25 frames of 40 ticks: 1000 ticks a second, tempo events ignored.
  const auto smpte = Parse(MakeMidi(0, 0xE728, {Track({0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00,
                                                       0x00, 0x90, 60, 100}, 500)}));
  EXPECT_DOUBLE_EQ(smpte->lengthUs, 500000);
}

TEST(AudioMidi, TruncatedTrackPlaysAsFarAsItGoes) {
  auto bytes = MakeMidi(0, 96, {Track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}, 96)});
  bytes.resize(bytes.size() - 4);  // no end-of-track event; the header still claims it
  const auto song = Parse(bytes);
  EXPECT_EQ(song->events.size(), 2u);
  EXPECT_EQ(song->lengthTicks, 96u);
}

TEST(AudioMidi, RmidWrapperIsUnwrapped) {
  const auto smf = testing::OneSecondTune();
  std::vector<uint8_t> riff = {'R', 'I', 'F', 'F'};
  testing::PutLe(riff, static_cast<uint32_t>(12 + smf.size()), 4);
  for (char c : std::string("RMIDdata")) riff.push_back(static_cast<uint8_t>(c));
  testing::PutLe(riff, static_cast<uint32_t>(smf.size()), 4);
  riff.insert(riff.end(), smf.begin(), smf.end());
  EXPECT_DOUBLE_EQ(Parse(riff)->lengthUs, 1e6);
}

TEST(AudioMidi, DamagedFilesAreRefusedWithTheirName) {
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'M', 'T', 'h', 'd'},
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0},  // not MIDI at all
      MakeMidi(1, 96, {}),                                         // no track
      MakeMidi(0, 0, {Track({0x00, 0x90, 60, 100}, 10)}),          // zero division
      MakeMidi(0, 96, {Track({}, 0)}),                             // nothing to play
      MakeMidi(0, 96, {Track({0x00, 0x40, 0x40}, 10)}),            // data without status
      {'M', 'T', 'h', 'd', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 96},  // header longer than file
      // RMID whose last chunk has an odd length and no pad byte: the walk must not run past.
      {'R', 'I', 'F', 'F', 13, 0, 0, 0, 'R', 'M', 'I', 'D', 'j', 'u', 'n', 'k', 1, 0, 0, 0, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    try {
      Parse(cases[i]);
      ADD_FAILURE() << "case " << i << " parsed";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Path(), "test.mid") << "case " << i;
    }
  }
}

}  // namespace
}  // namespace kestel::platform
