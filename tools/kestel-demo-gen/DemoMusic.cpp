// Song text format (one song per file):
//   tempo 112                 beats per minute (quarter notes)
//   beats 4                   quarter notes per bar; '|' in note lines must fall on bar lines
//   track NAME program P channel C [volume V] [pan P] [velocity V] [reverb R]
//     note lines follow until the next track: tokens PITCH[+PITCH...]/LEN or r/LEN
//     PITCH is a note name, sharp (#) or flat (b), octave (c4 = middle C, 60); LEN is w, h, q,
//     e or s (whole .. sixteenth), a trailing '.' dots it; "x N" repeats the line N times.
#include "DemoMusic.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "DemoText.h"
#include "common/Error.h"

namespace kestel::demo {

namespace {

// Resolution written into the header; lengths below derive from it, so w=384, h=192, q=96, e=48,
// s=24.
constexpr int kTicks = 96;  // per quarter note

struct Event {
  uint32_t tick;
  // Lower sorts first at equal ticks, so an off at tick T precedes a new on at T.
  int order;  // note-offs before note-ons at the same tick
  std::vector<uint8_t> bytes;
};

struct Track {
  std::string name;
  int program = 0, channel = 0, volume = 100, pan = 64, velocity = 90, reverb = 40;
  // Running position where the next note or rest of this track starts.
  uint32_t tick = 0;
  std::vector<Event> events;
};

// Example: "c4" gives (4+1)*12+0 = 60 and "f#3" gives 48+6 = 54. In "bb3" the second 'b' is a
// flat, giving 48+10 = 58. A lone "b4" is not a flat because a flat needs a following character.
int Pitch(const std::string& s, const std::string& where) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') throw Error(where + ": bad note '" + s + "'");
  int n = base[s[0] - 'a'];
  size_t i = 1;
  if (s[i] == '#') ++n, ++i;
  else if (s[i] == 'b' && i + 1 < s.size()) --n, ++i;
  const int octave = ToInt(s.substr(i), where);
  const int pitch = (octave + 1) * 12 + n;
  if (pitch < 0 || pitch > 127) throw Error(where + ": note '" + s + "' out of range");
  return pitch;
}

uint32_t Length(const std::string& s, const std::string& where) {
  if (s.empty()) throw Error(where + ": note without length");
  uint32_t t;
  switch (s[0]) {
    case 'w': t = kTicks * 4; break;
    case 'h': t = kTicks * 2; break;
    case 'q': t = kTicks; break;
    case 'e': t = kTicks / 2; break;
    case 's': t = kTicks / 4; break;
    default: throw Error(where + ": bad length '" + s + "'");
  }
  // A dot adds half, so "q." is 96+48 = 144 ticks; anything else after the letter is rejected.
  if (s.size() == 2 && s[1] == '.') t += t / 2;
  else if (s.size() != 1) throw Error(where + ": bad length '" + s + "'");
  return t;
}

// MIDI variable-length number: 7 bits per byte, most significant first, high bit set on all but
// the last. Example: 200 gives 0x81 0x48.
void PutVar(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = uint8_t(0x80 | (v & 0x7F));
  while (n) out.push_back(buf[--n]);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id, id + 4);
  Put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The stable sort orders events by tick, then order, keeping insertion order among ties. Each
// event is written with its delta from the previous one. The end-of-track event lands at `end`,
// which must not be earlier than any event.
std::vector<uint8_t> TrackBody(std::vector<Event> events, uint32_t end) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const Event& e : events) {
    PutVar(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  PutVar(body, end - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  return body;
}

}  // namespace

std::vector<uint8_t> SongToMidi(const std::string& text, const std::string& source) {
  int tempo = 120, beats = 4;
  std::vector<Track> tracks;
  TokenLines lines(text, source);
  while (lines.Next()) {
    auto& t = lines.tokens;
    const std::string& where = lines.where;
    const std::string& k = t[0].text;
    if (k == "tempo" && t.size() == 2) {
      tempo = ToInt(t[1].text, where);
      if (tempo < 20 || tempo > 400) throw Error(where + ": tempo out of range");
      continue;
    }
    if (k == "beats" && t.size() == 2) {
      beats = ToInt(t[1].text, where);
      if (beats < 1 || beats > 16) throw Error(where + ": beats out of range");
      continue;
    }
    if (k == "track") {
      Track tr;
      if (t.size() < 2) throw Error(where + ": track needs a name");
      tr.name = t[1].text;
      for (size_t i = 2; i + 1 < t.size(); i += 2) {
        const int v = ToInt(t[i + 1].text, where);
        if (v < 0 || v > 127) throw Error(where + ": value out of range");
        const std::string& key = t[i].text;
        // Setting values arrive in key/value pairs; channel is masked to 0..15, so 16 wraps to 0.
        if (key == "program") tr.program = v;
        else if (key == "channel") tr.channel = v & 15;
        else if (key == "volume") tr.volume = v;
        else if (key == "pan") tr.pan = v;
        else if (key == "velocity") tr.velocity = v;
        else if (key == "reverb") tr.reverb = v;
        else throw Error(where + ": unknown track setting '" + key + "'");
      }
      tracks.push_back(tr);
      continue;
    }
    if (tracks.empty()) throw Error(where + ": notes before the first track");
    Track& tr = tracks.back();
    int repeat = 1;
    // A trailing "x N" is removed before the loop, which then plays the line N times; N of 0 adds
    // nothing.
    if (t.size() >= 2 && t[t.size() - 2].text == "x") {
      repeat = ToInt(t.back().text, where);
      t.resize(t.size() - 2);
    }
    for (int r = 0; r < repeat; ++r)
      for (const Token& tok : t) {
        if (tok.text == "|") {
          // With beats 4 a bar is 384 ticks, so '|' is only accepted when the track's tick is a
          // multiple of 384.
          if (tr.tick % (kTicks * beats) != 0)
            throw Error(where + ": bar line in track '" + tr.name + "' falls inside a bar");
          continue;
        }
        const auto slash = tok.text.find('/');
        if (slash == std::string::npos) throw Error(where + ": '" + tok.text + "' is not NOTE/LEN");
        const uint32_t len = Length(tok.text.substr(slash + 1), where);
        const std::string notes = tok.text.substr(0, slash);
        if (notes != "r") {
          std::istringstream ns(notes);
          std::string n;
          while (std::getline(ns, n, '+')) {
            const int p = Pitch(n, where);
            const uint8_t ch = uint8_t(tr.channel);
            // Notes are released slightly early so repeated notes re-strike cleanly.
            const uint32_t off = tr.tick + len - std::min<uint32_t>(len / 8, 6);
            tr.events.push_back({tr.tick, 1, {uint8_t(0x90 | ch), uint8_t(p), uint8_t(tr.velocity)}});
            tr.events.push_back({off, 0, {uint8_t(0x80 | ch), uint8_t(p), 0}});
          }
        }
        tr.tick += len;
      }
  }
  if (tracks.empty()) throw Error(source + ": no tracks");
  uint32_t end = 0;
  for (const Track& tr : tracks) end = std::max(end, tr.tick);
  const uint32_t bar = kTicks * beats;
  // Rounds up to a whole bar: a longest track ending at 500 with 384-tick bars gives 768, and
  // every track ends there.
  end = (end + bar - 1) / bar * bar;

  std::vector<uint8_t> file;
  std::vector<uint8_t> header;
  // Format 1; the track count includes the conductor track; the division is kTicks per quarter.
  header.insert(header.end(), {0, 1});
  header.push_back(uint8_t((tracks.size() + 1) >> 8));
  header.push_back(uint8_t(tracks.size() + 1));
  header.insert(header.end(), {0, uint8_t(kTicks)});
  auto h = Chunk("MThd", header);
  file.insert(file.end(), h.begin(), h.end());

  std::vector<Event> conductor;
  // Tempo meta event in microseconds per quarter; tempo 112 gives 535714.
  const uint32_t usPerQuarter = 60000000u / uint32_t(tempo);
  conductor.push_back({0, 0, {0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)}});
  // Time signature beats/4 (denominator as power of two), 24 clocks per click, 8 thirty-seconds
  // per quarter.
  conductor.push_back({0, 0, {0xFF, 0x58, 0x04, uint8_t(beats), 2, 24, 8}});
  auto c = Chunk("MTrk", TrackBody(conductor, end));
  file.insert(file.end(), c.begin(), c.end());
  for (Track& tr : tracks) {
    const uint8_t ch = uint8_t(tr.channel);
    std::vector<uint8_t> name = {0xFF, 0x03, uint8_t(tr.name.size())};
    name.insert(name.end(), tr.name.begin(), tr.name.end());
    // Negative orders put the name, program change and controllers before any note at tick 0.
    // Channel 9 gets no program change. Controllers 7, 10 and 91 are volume, pan and reverb.
    tr.events.push_back({0, -4, name});
    if (ch != 9) tr.events.push_back({0, -3, {uint8_t(0xC0 | ch), uint8_t(tr.program)}});
    tr.events.push_back({0, -2, {uint8_t(0xB0 | ch), 7, uint8_t(tr.volume)}});
    tr.events.push_back({0, -2, {uint8_t(0xB0 | ch), 10, uint8_t(tr.pan)}});
    tr.events.push_back({0, -2, {uint8_t(0xB0 | ch), 91, uint8_t(tr.reverb)}});
    auto body = Chunk("MTrk", TrackBody(tr.events, end));
    file.insert(file.end(), body.begin(), body.end());
  }
  return file;
}

}  // namespace kestel::demo
