#include "platform/AudioMidi.h"

#include <algorithm>
#include <cstring>

#include "common/Error.h"

namespace kestel::platform {

namespace {

constexpr double kDefaultUsPerQuarter = 500000;  // 120 beats per minute until a tempo event

struct RawEvent {
  uint64_t tick;
  uint32_t order;  // file order, so events at one tick keep their sequence across the sort
  bool tempo;      // a tempo change: data holds microseconds per quarter note
  uint32_t value;
  uint8_t status, data1, data2;
};

uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Reads one track; stops quietly where the bytes run out or turn invalid.
// Returns the track's end tick.
uint64_t ReadTrack(const uint8_t* p, size_t size, uint32_t& order, std::vector<RawEvent>& out) {
  size_t pos = 0;
  uint64_t tick = 0;
  uint8_t running = 0;
  auto readVarLen = [&](uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (pos >= size) return false;
      const uint8_t b = p[pos++];
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  };
  while (pos < size) {
    uint32_t delta;
    if (!readVarLen(delta)) break;
    tick += delta;
    if (pos >= size) break;
    uint8_t status = p[pos];
    if (status & 0x80) {
      ++pos;
    } else {
      if (!running) break;  // data byte with no status to repeat
      status = running;
    }
    if (status == 0xFF) {
      if (pos >= size) break;
      const uint8_t type = p[pos++];
      uint32_t len;
      if (!readVarLen(len) || len > size - pos) break;
      if (type == 0x2F) return tick;  // end of track
      if (type == 0x51 && len >= 3) {
        const uint32_t usPerQuarter = uint32_t{p[pos]} << 16 | uint32_t{p[pos + 1]} << 8 | p[pos + 2];
        if (usPerQuarter > 0) out.push_back({tick, order++, true, usPerQuarter, 0, 0, 0});
      }
      pos += len;
      running = 0;
    } else if (status == 0xF0 || status == 0xF7) {
      // System exclusive: skipped, the synthesiser gets a reset at every start instead.
      uint32_t len;
      if (!readVarLen(len) || len > size - pos) break;
      pos += len;
      running = 0;
    } else if (status >= 0xF1) {
      break;  // system common or real-time bytes have no place in a file
    } else {
      running = status;
      const int need = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (size - pos < static_cast<size_t>(need)) break;
      const uint8_t d1 = p[pos] & 0x7F;
      const uint8_t d2 = need == 2 ? p[pos + 1] & 0x7F : 0;
      pos += need;
      out.push_back({tick, order++, false, 0, status, d1, d2});
    }
  }
  return tick;
}

}  // namespace

uint64_t MidiSong::TickAt(double us) const {
  if (tempo.empty() || us <= 0) return 0;
  // Last tempo point at or before `us`.
  size_t lo = 0, hi = tempo.size();
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (tempo[mid].us <= us) lo = mid;
    else hi = mid;
  }
  const TempoPoint& t = tempo[lo];
  return t.tick + static_cast<uint64_t>((us - t.us) / t.usPerTick);
}

std::shared_ptr<MidiSong> ParseMidi(const uint8_t* data, size_t size, const std::string& name) {
  // Some files carry a RIFF "RMID" wrapper around the standard file.
  if (size >= 20 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "RMID", 4) == 0) {
    size_t pos = 12;
    while (size - pos >= 8) {
      const uint32_t len = uint32_t{data[pos + 4]} | uint32_t{data[pos + 5]} << 8 |
                           uint32_t{data[pos + 6]} << 16 | uint32_t{data[pos + 7]} << 24;
      if (std::memcmp(data + pos, "data", 4) == 0) {
        data += pos + 8;
        size = std::min<size_t>(len, size - pos - 8);
        break;
      }
      const size_t next = pos + 8 + size_t{len} + (len & 1);
      if (next > size) break;
      pos = next;
    }
  }
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) throw FileError(name, "not a MIDI file");
  const uint32_t headerLen = Be32(data + 4);
  if (headerLen < 6 || headerLen > size - 8) throw FileError(name, "damaged MIDI header");
  const uint16_t division = static_cast<uint16_t>(data[12] << 8 | data[13]);

  double smpteUsPerTick = 0;
  double ticksPerQuarter = 0;
  if (division & 0x8000) {
    const int fps = -static_cast<int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) throw FileError(name, "damaged MIDI time division");
    smpteUsPerTick = 1e6 / (fps * perFrame);
  } else {
    if (division == 0) throw FileError(name, "damaged MIDI time division");
    ticksPerQuarter = division;
  }

  std::vector<RawEvent> raw;
  uint32_t order = 0;
  uint64_t endTick = 0;
  int tracks = 0;
  size_t pos = 8 + headerLen;
  while (size - pos >= 8) {
    const uint32_t len = Be32(data + pos + 4);
    const size_t avail = std::min<size_t>(len, size - pos - 8);
    if (std::memcmp(data + pos, "MTrk", 4) == 0) {
      endTick = std::max(endTick, ReadTrack(data + pos + 8, avail, order, raw));
      ++tracks;
    }
    pos += 8 + avail;
  }
  if (tracks == 0) throw FileError(name, "MIDI file has no track");

  std::stable_sort(raw.begin(), raw.end(),
                   [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });

  auto song = std::make_shared<MidiSong>();
  const double firstUsPerTick = smpteUsPerTick > 0 ? smpteUsPerTick : kDefaultUsPerQuarter / ticksPerQuarter;
  song->tempo.push_back({0, 0, firstUsPerTick});
  song->events.reserve(raw.size());
  auto usAt = [&](uint64_t tick) {
    const MidiSong::TempoPoint& t = song->tempo.back();
    return t.us + static_cast<double>(tick - t.tick) * t.usPerTick;
  };
  for (const RawEvent& e : raw) {
    if (e.tempo) {
      if (smpteUsPerTick > 0) continue;  // SMPTE time ignores tempo
      const double us = usAt(e.tick);
      const double usPerTick = e.value / ticksPerQuarter;
      if (song->tempo.back().tick == e.tick) song->tempo.back().usPerTick = usPerTick;
      else song->tempo.push_back({us, e.tick, usPerTick});
    } else {
      song->events.push_back({usAt(e.tick), e.status, e.data1, e.data2});
    }
  }
  song->lengthTicks = endTick;
  song->lengthUs = usAt(endTick);
  if (song->events.empty() || song->lengthUs <= 0) throw FileError(name, "MIDI file has nothing to play");
  return song;
}

}  // namespace kestel::platform
