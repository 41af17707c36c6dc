// Music: songs written as text (games/demo/music/*.txt) turned into Standard MIDI Files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestel::demo {

// Parses a song and returns the bytes of a format-1 Standard MIDI File (96 ticks per quarter).
// Every track's bar lines are checked against the time signature; the file ends exactly at the
// last bar, so it loops seamlessly. Raises Error naming `source` and the line.
std::vector<uint8_t> SongToMidi(const std::string& text, const std::string& source);

}  // namespace kestel::demo
