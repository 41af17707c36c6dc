// Standard MIDI files (format 0, 1 and 2) flattened for our sequencer: the game thread parses a
// file into one time-ordered list of channel messages with their times at the file's own tempo;
// the audio thread only walks that list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioWave.h"

namespace kestel::platform {

struct MidiEvent {
  double us = 0;       // time from the start at 100 % tempo, in microseconds
  uint8_t status = 0;  // channel message status byte (0x80-0xEF)
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

struct MidiSong : AudioResource {
  // One stretch of constant tempo; the first starts at tick 0.
  struct TempoPoint {
    double us = 0;
    uint64_t tick = 0;
    double usPerTick = 0;
  };
  std::vector<MidiEvent> events;  // channel messages only, in playing order
  std::vector<TempoPoint> tempo;
  double lengthUs = 0;  // the end of the longest track; the song loops from here
  uint64_t lengthTicks = 0;

  // The file's tick position at `us` (no allocation: the audio thread calls it).
  uint64_t TickAt(double us) const;
};

// Parses the bytes of a standard MIDI file. Throws kestel::FileError naming `name` when there is
// no header, no track or nothing to play; a track cut short is played as far as it goes.
std::shared_ptr<MidiSong> ParseMidi(const uint8_t* data, size_t size, const std::string& name);

}  // namespace kestel::platform
