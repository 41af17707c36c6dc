/*
 * Turns the replay rows text into TReplayRow values, groups them into one TReplayRun per game,
 * input and seed, cuts an audio log at a row's screenshot mark, and writes new hashes back into
 * the text. ParseReplayRows records each row's 1-based line and the column where its hash field
 * starts. RewriteReplayHashes relies on both, so the rows it gets must come from parsing the same
 * text it rewrites. GroupReplayRuns and PictureName share InputStem, so a run's name and its
 * picture names agree on "idle" for rows without input.
 */
#include "replay/ReplayRows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace kestel::testing {

namespace {

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// An empty input (written "-") is named "idle"; otherwise the file's stem is used, so "walk.txt"
// and "input/walk.txt" both give "walk".
std::string InputStem(const TReplayRow& row) { return row.input.empty() ? "idle" : Stem(row.input); }

// Only lowercase hex digits pass, so "0123456789ABCDEF" is rejected as a hash.
bool IsHash(const std::string& s) {
  return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::string TReplayRow::PictureName() const {
  return InputStem(*this) + "-s" + std::to_string(seed) + "-f" + std::to_string(frame);
}

// The last component of the normalized folder path, so "games/demo" gives "demo".
std::string TReplayRow::GameName() const {
  return std::filesystem::path(game).lexically_normal().filename().string();
}

std::vector<TReplayRow> ParseReplayRows(const std::string& text, const std::string& fileName) {
  std::vector<TReplayRow> rows;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    // Everything from the first '#' is a comment, even inside an audio or fatal pattern; the line
    // still counts in lineNo.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    // The first five fields, with where each starts.
    std::vector<std::string> fields;
    size_t pos = 0, hashColumn = 0;
    while (fields.size() < 5) {
      // '\r' counts as a separator, so a file with CRLF endings parses like one with LF.
      pos = line.find_first_not_of(" \t\r", pos);
      if (pos == std::string::npos) break;
      // When no separator follows the field, npos is clamped to the line's end.
      const size_t end = std::min(line.find_first_of(" \t\r", pos), line.size());
      // The fifth field's offset in the cut line is also its offset in the full line, since only
      // the tail was removed.
      if (fields.size() == 4) hashColumn = pos;
      fields.push_back(line.substr(pos, end - pos));
      pos = end;
    }
    // Blank and comment-only lines yield no fields and are skipped.
    if (fields.empty()) continue;
    if (fields.size() < 5) fail("expected GAME INPUT SEED FRAME HASH [AUDIO | fatal: MESSAGE]");
    TReplayRow row;
    row.line = lineNo;
    row.game = fields[0];
    row.input = fields[1] == "-" ? "" : fields[1];
    auto number = [&](const std::string& s, const char* what) {
      uint64_t value = 0;
      // Parsing into an unsigned value rejects a leading '-', overflow and trailing characters, so
      // "-5" and "5x" both fail.
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
      if (ec != std::errc() || p != s.data() + s.size()) fail(std::string("bad ") + what + " '" + s + "'");
      return value;
    };
    row.seed = number(fields[2], "seed");
    row.frame = static_cast<int64_t>(number(fields[3], "frame"));
    if (row.frame > 10'000'000) fail("frame " + fields[3] + " is beyond any replay");
    if (fields[4] != "-" && !IsHash(fields[4])) fail("hash must be 16 hex digits or '-', got '" + fields[4] + "'");
    row.hash = fields[4] == "-" ? "" : fields[4];
    row.hashColumn = hashColumn;
    // Whatever follows the fifth field is the row's check: text starting with "fatal:" is a fatal
    // pattern, anything else an audio pattern.
    const size_t checkStart = line.find_first_not_of(" \t\r", pos);
    if (checkStart != std::string::npos) {
      std::string check = line.substr(checkStart);
      // check holds at least one non-blank character, so find_last_not_of never returns npos here.
      check.erase(check.find_last_not_of(" \t\r") + 1);
      static const std::string kFatal = "fatal:";
      if (check.rfind(kFatal, 0) == 0) {
        // The message starts after any blanks that follow "fatal:". For a bare "fatal:",
        // find_first_not_of gives npos, which is clamped to the size, so the message is empty and
        // the row fails.
        row.fatal = check.substr(std::min(check.find_first_not_of(" \t", kFatal.size()), check.size()));
        if (row.fatal.empty()) fail("'fatal:' without the message it expects");
      } else {
        row.audio = check;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<TReplayRun> GroupReplayRuns(const std::vector<TReplayRow>& rows) {
  using Key = std::tuple<std::string, std::string, uint64_t>;
  std::map<Key, int64_t> lastFrame;
  for (const TReplayRow& r : rows) {
    // The first pass finds the largest frame of each key, whatever the order of its rows.
    int64_t& last = lastFrame.try_emplace({r.game, r.input, r.seed}, r.frame).first->second;
    last = std::max(last, r.frame);
  }
  std::map<Key, TReplayRun> runs;
  for (const TReplayRow& r : rows) {
    const Key key{r.game, r.input, r.seed};
    TReplayRun& run = runs[key];
    // The first row of a key names the run. Rows keep their file order, not frame order, so frames
    // listed as 300, 120, 400 stay in that order, with lastFrame 400.
    if (run.rows.empty()) {
      run.name = r.GameName() + "-" + InputStem(r) + "-s" + std::to_string(r.seed);
      run.lastFrame = lastFrame[key];
    }
    run.rows.push_back(r);
  }
  std::vector<TReplayRun> result;
  // Runs come out in key order, sorted by game, input and seed, not in file order.
  for (auto& [key, run] : runs) result.push_back(std::move(run));
  return result;
}

std::string AudioLogUpTo(const std::string& log, int64_t frame) {
  // The trailing newline keeps frame 3 from matching the mark of frame 30.
  const std::string mark = "# screenshot after frame " + std::to_string(frame) + "\n";
  // The last such mark wins; the result keeps the newline that ends the line before the mark.
  const size_t at = log.rfind("\n" + mark);
  if (at != std::string::npos) return log.substr(0, at + 1);
  // A mark on the log's first line leaves nothing before it; a log without the mark is returned
  // whole.
  return log.rfind(mark, 0) == 0 ? std::string() : log;
}

std::string RewriteReplayHashes(const std::string& text, const std::vector<TReplayRow>& rows,
                                const std::map<int, std::string>& newHashByLine) {
  std::map<int, const TReplayRow*> byLine;
  for (const TReplayRow& r : rows) byLine[r.line] = &r;
  std::string out;
  std::istringstream in(text);
  std::string line;
  // Lines are counted from 1, as ParseReplayRows counts them, with blank and comment lines
  // included.
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    const auto hash = newHashByLine.find(lineNo);
    const auto row = byLine.find(lineNo);
    if (hash != newHashByLine.end() && row != byLine.end()) {
      const size_t column = row->second->hashColumn;
      // A "-" placeholder is one character wide, so a longer hash pushes the rest of the line
      // right instead of overwriting it.
      const size_t oldLength = row->second->hash.empty() ? 1 : row->second->hash.size();
      line.replace(column, oldLength, hash->second);
    }
    // Each line is written back with "\n", so a last line without one gains it; a '\r' stays in
    // the line as read.
    out += line + "\n";
  }
  return out;
}

}  // namespace kestel::testing
