/*
 * Splits the demo's text formats into token lines and converts token strings to values. Tokenize
 * breaks one line into blank-separated words and quoted strings, and TokenLines walks a whole text
 * with it, skipping lines that yield no tokens while keeping a "source:line" position. IsInt and
 * ToInt check and read decimal integers, and ToCp1252 decodes UTF-8 into single code-page bytes.
 * Each failure raises Error with the position the caller passes in.
 */
#include "DemoText.h"

#include <cstdlib>
#include <utility>

#include "common/Error.h"
#include "common/FileUtils.h"

namespace kestel::demo {

std::vector<Token> Tokenize(const std::string& line, const std::string& where) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A '#' only starts a comment where a token would begin; inside an unquoted word such as a#b
      // it stays part of the word.
      break;
    } else if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          t.text += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          t.text += line[i++];
        }
      }
      if (!closed) throw Error(where + ": unterminated quote");
      out.push_back(t);
    } else {
      // An unquoted word runs to the next blank, so a quote inside it, as in a"b, is kept
      // literally.
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
      out.push_back(t);
    }
  }
  return out;
}

// Example: a tab then two spaces gives 2 + 2 = 4.
int IndentOf(const std::string& line) {
  int n = 0;
  for (char c : line) {
    if (c == ' ') ++n;
    else if (c == '\t') n += 2;
    else break;
  }
  return n;
}

std::string ReadText(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool IsInt(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // A lone sign such as "-" has no digits and is rejected.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int ToInt(const std::string& s, const std::string& where) {
  if (!IsInt(s)) throw Error(where + ": '" + s + "' is not a number");
  return int(std::strtol(s.c_str(), nullptr, 10));
}

std::string ToCp1252(const std::string& utf8, const std::string& where) {
  // Code points 0x80..0x9F of code page 1252 that differ from Latin-1.
  static const struct { unsigned cp; unsigned char b; } kHigh[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    unsigned cp;
    int len;
    if (c < 0x80) cp = c, len = 1;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, len = 4;
    else throw Error(where + ": text is not UTF-8");
    if (i + len > utf8.size()) throw Error(where + ": text is not UTF-8");
    // Example: é is C3 A9; the lead byte gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is
    // written as byte 0xE9.
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += len;
    // Below 0x80 and from 0xA0 to 0xFF the code page has the same values as the code points;
    // everything else must be found in kHigh.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += char(cp);
      continue;
    }
    bool found = false;
    for (const auto& h : kHigh)
      if (h.cp == cp) out += char(h.b), found = true;
    if (!found) throw Error(where + ": character U+" + std::to_string(cp) + " is not in code page 1252");
  }
  return out;
}

TokenLines::TokenLines(const std::string& text, std::string source)
    : text_(text), source_(std::move(source)) {}

bool TokenLines::Next() {
  while (pos_ < text_.size()) {
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    const std::string line = text_.substr(pos_, end - pos_);
    // On a last line without a newline this moves pos_ past the end, which ends the loop.
    pos_ = end + 1;
    // Blank and comment lines are counted too, so number matches the text's own line numbers.
    ++number;
    where = source_ + ":" + std::to_string(number);
    tokens = Tokenize(line, where);
    if (!tokens.empty()) return true;
  }
  return false;
}

}  // namespace kestel::demo
