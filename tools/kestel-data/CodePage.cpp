/*
 * Builds byte-to-code-point tables for code pages 1252 and 932 once, in the constructor, and uses
 * them to turn game text into UTF-8 and back. Page 1252 comes from a fixed table. Page 932 is
 * filled by asking iconv about every single byte and every lead/trail pair, so the system iconv
 * must know CP932. Decode maps each byte or pair through those tables and writes bytes it cannot
 * map as escape code points. Encode looks code points up in a reverse map built from the same
 * tables and turns those escapes back into their bytes.
 */
#include "CodePage.h"

#include <iconv.h>

#include <cstdio>

#include "Json.h"
#include "common/Error.h"

namespace kestel {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;

// 0x80..0x9F of code page 1252; 0 marks the five unassigned bytes. 0xA0..0xFF are Latin-1.
constexpr uint16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// One character through iconv into UTF-32LE; kNone when it does not convert.
uint32_t IconvChar(iconv_t cd, const char* in, size_t n) {
  // Takes one or two input bytes (n is 1 or 2), copied into a local buffer because iconv wants a
  // non-const input pointer.
  char inBuf[2] = {in[0], n > 1 ? in[1] : '\0'};
  char outBuf[16];
  char* ip = inBuf;
  char* op = outBuf;
  size_t il = n, ol = sizeof outBuf;
  // Resets the converter's shift state so one character's conversion cannot affect the next.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return kNone;
  // UTF-32 gives four bytes per character, so any other output length means the input was not
  // exactly one character.
  if (sizeof outBuf - ol != 4) return kNone;  // one character only
  const auto* u = reinterpret_cast<const uint8_t*>(outBuf);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}

bool IsLead932(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

TCodePage::TCodePage(int number) : number_(number), single_(256, kNone) {
  if (number == 1252) {
    for (int b = 0; b < 256; ++b) {
      uint32_t cp = b < 0x80 || b >= 0xA0 ? b : k1252High[b - 0x80];
      if (cp) single_[b] = cp;
    }
  } else if (number == 932) {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Error("code page 932 is not available (iconv CP932)");
    for (int b = 0; b < 256; ++b) {
      if (IsLead932(b)) continue;
      char c = static_cast<char>(b);
      single_[b] = IconvChar(cd, &c, 1);
    }
    double_.assign(0x10000, kNone);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead932(lead)) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        double_[lead * 256 + trail] = IconvChar(cd, pair, 2);
      }
    }
    iconv_close(cd);
  } else {
    throw Error("unknown code page " + std::to_string(number) + " (use 932 or 1252)");
  }
  // Encoding keeps the first byte sequence of each code point: that is what a code page's own
  // encoder gives. Sequences that decode to an already taken code point are escaped on decoding.
  for (int b = 0; b < 256; ++b) {
    // Singles go in first, so a code point reachable by one byte always encodes to that byte
    // rather than to a pair.
    if (single_[b] != kNone) encode_.emplace(single_[b], static_cast<uint16_t>(b));
  }
  for (size_t i = 0; i < double_.size(); ++i) {
    if (double_[i] == kNone) continue;
    // A pair whose code point is already taken is cleared. Decode then passes its lead byte to the
    // single table, where lead bytes are unmapped and so escaped, and decodes the trail byte on
    // its own.
    if (!encode_.emplace(double_[i], static_cast<uint16_t>(i)).second) double_[i] = kNone;
  }
}

std::string TCodePage::Decode(const std::string& bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    // A lead byte that is the last byte of input has no trail, so it goes to the single table and
    // is escaped.
    if (!double_.empty() && IsLead932(b) && i + 1 < bytes.size()) {
      uint32_t cp = double_[b * 256 + static_cast<uint8_t>(bytes[i + 1])];
      if (cp != kNone) {
        json::AppendUtf8(out, cp);
        i += 2;
        continue;
      }
    }
    uint32_t cp = single_[b];
    // An unmapped byte b becomes code point 0xDC00 + b; Encode turns 0xDC80..0xDCFF back into that
    // byte.
    json::AppendUtf8(out, cp != kNone ? cp : 0xDC00 + b);
    ++i;
  }
  return out;
}

std::string TCodePage::Encode(const std::string& utf8) const {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = json::NextUtf8(utf8, i);
    if (cp >= 0xDC80 && cp <= 0xDCFF) {
      out += static_cast<char>(cp - 0xDC00);
      continue;
    }
    auto it = encode_.find(cp);
    if (cp == kNone || it == encode_.end()) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "character U+%04X cannot be written in code page %d", cp, number_);
      throw Error(buf);
    }
    // Pair entries hold lead*256+trail, so values above 0xFF are written lead byte first.
    if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
    out += static_cast<char>(it->second & 0xFF);
  }
  return out;
}

}  // namespace kestel
