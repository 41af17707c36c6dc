/*
 * Parses INI text into one flat map keyed by the lower-cased section, a newline and the
 * lower-cased key, so lookups ignore case. The constructor reads the whole file and hands it to
 * Parse. The Read methods look a key up and return the fallback when it is missing or malformed.
 */
#include "shell/IniFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace kestel {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
}  // namespace

TIniFile::TIniFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  Parse(ss.str());
}

void TIniFile::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header without ']' takes the rest of the line as its name, so "[Game" opens section
      // "game".
      section = Lower(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // A newline cannot occur inside a line read by getline, so it can separate section from key
    // without any collision.
    const std::string key = section + '\n' + Lower(Trim(line.substr(0, eq)));
    values_.emplace(key, Trim(line.substr(eq + 1)));  // the first occurrence wins
  }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  const auto it = values_.find(Lower(section) + '\n' + Lower(key));
  return it == values_.end() ? fallback : it->second;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  const std::string s = ReadString(section, key, "");
  int value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // Values are trimmed at parse time, and from_chars accepts only an optional minus and digits, so
  // "12x", "+5", "" or an out-of-range number all give the fallback.
  return ec == std::errc() && ptr == end && !s.empty() ? value : fallback;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  // Any nonzero integer reads as true, and a word such as "yes" gives the fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace kestel
