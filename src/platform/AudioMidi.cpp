#include "platform/AudioMidi.h"

#include <algorithm>
#include <cstring>

#include "common/ByteReader.h"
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

// MIDI's variable-length quantity: the compressed integer, at most four bytes long.
bool ReadVarLen(TByteReader& in, uint32_t& value) {
  const size_t start = in.Position();
  value = in.ReadCompressed();
  return in.Position() - start <= 4;
}

// Reads one track; stops quietly where the bytes run out or turn invalid.
// Returns the track's end tick.
uint64_t ReadTrack(TByteReader in, uint32_t& order, std::vector<RawEvent>& out) {
  uint64_t tick = 0;
  uint8_t running = 0;
  try {
    while (!in.AtEnd()) {
      uint32_t delta;
      if (!ReadVarLen(in, delta)) break;
      tick += delta;
      uint8_t status = in.PeekByte();
      if (status & 0x80) {
        in.Skip(1);
      } else {
        if (!running) break;  // data byte with no status to repeat
        status = running;
      }
      if (status == 0xFF) {
        const uint8_t type = in.ReadByte();
        uint32_t len;
        if (!ReadVarLen(in, len)) break;
        TByteReader meta = in.Sub(len);
        if (type == 0x2F) return tick;  // end of track
        if (type == 0x51 && len >= 3) {
          const uint32_t usPerQuarter = meta.ReadBE24();
          if (usPerQuarter > 0) out.push_back({tick, order++, true, usPerQuarter, 0, 0, 0});
        }
        running = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        // System exclusive: skipped, the synthesiser gets a reset at every start instead.
        uint32_t len;
        if (!ReadVarLen(in, len)) break;
        in.Skip(len);
        running = 0;
      } else if (status >= 0xF1) {
        break;  // system common or real-time bytes have no place in a file
      } else {
        running = status;
        const bool oneByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
        const uint8_t d1 = in.ReadByte() & 0x7F;
        const uint8_t d2 = oneByte ? 0 : in.ReadByte() & 0x7F;
        out.push_back({tick, order++, false, 0, status, d1, d2});
      }
    }
  } catch (const EStreamRead&) {
    // The track is cut short: the events before the cut still play.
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
  TByteReader file(data, size);
  // Some files carry a RIFF "RMID" wrapper around the standard file.
  if (size >= 20 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "RMID", 4) == 0) {
    TByteReader riff(data, size);
    riff.Seek(12);
    while (riff.Remaining() >= 8) {
      const uint8_t* id = riff.Take(4);
      const uint32_t len = riff.ReadLE32();
      if (std::memcmp(id, "data", 4) == 0) {
        file = riff.Sub(std::min<size_t>(len, riff.Remaining()));
        break;
      }
      const size_t padded = size_t{len} + (len & 1);
      if (padded > riff.Remaining()) break;
      riff.Skip(padded);
    }
  }
  if (file.Size() < 14 || std::memcmp(file.Current(), "MThd", 4) != 0)
    throw FileError(name, "not a MIDI file");
  file.Skip(4);
  const uint32_t headerLen = file.ReadBE32();
  if (headerLen < 6 || headerLen > file.Remaining()) throw FileError(name, "damaged MIDI header");
  TByteReader header = file.Sub(headerLen);
  header.Skip(4);  // format and track count
  const uint16_t division = header.ReadBE16();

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
  while (file.Remaining() >= 8) {
    const uint8_t* id = file.Take(4);
    const uint32_t len = file.ReadBE32();
    const TByteReader track = file.Sub(std::min<size_t>(len, file.Remaining()));
    if (std::memcmp(id, "MTrk", 4) == 0) {
      endTick = std::max(endTick, ReadTrack(track, order, raw));
      ++tracks;
    }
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
