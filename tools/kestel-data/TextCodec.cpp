/*
 * Builds lookup tables from the game's code page once, then converts game text between those bytes
 * and UTF-8. The constructor fills a code point table for single bytes and a lead-byte flag per
 * byte. For double-byte pages it also fills a 65536-entry table indexed by lead * 256 + trail. It
 * then builds a reverse map from each code point to the first byte sequence that produces it.
 * Decode reads the forward tables and writes an unmapped byte as 0xDC00 plus the byte; Encode uses
 * the reverse map and writes U+DC80..U+DCFF back as raw bytes.
 */
#include "TextCodec.h"

#include <cstdio>

#include "Json.h"
#include "common/CodePage.h"
#include "common/Error.h"

namespace kestel {
namespace {

// Marks a byte or pair with no code point; 0 cannot play this role, because byte 0 really decodes
// to U+0000.
constexpr uint32_t kNone = 0xFFFFFFFF;

}  // namespace

// The character map comes from the game's own code page object, so the tool and the text
// renderer agree on every byte.
TTextCodec::TTextCodec(int number) : number_(number), single_(256, kNone) {
  if (!TCodePage::Find(number))
    throw Error("unknown code page " + std::to_string(number) + " (use one of " + TCodePage::KnownList() + ")");
  const TCodePage page(number);
  lead_.assign(256, false);
  for (int b = 0; b < 256; ++b) lead_[static_cast<size_t>(b)] = page.IsLeadByte(static_cast<uint8_t>(b));
  for (int b = 0; b < 256; ++b) {
    if (page.IsLeadByte(static_cast<uint8_t>(b))) continue;
    const uint8_t byte = static_cast<uint8_t>(b);
    const char32_t cp = page.Decode(&byte, 1);
    // A zero result counts as "no mapping" except for byte 0 itself.
    if (cp || b == 0) single_[b] = cp;
  }
  if (page.IsDoubleByte()) {
    double_.assign(0x10000, kNone);
    bool any = false;
    // Only leads 0x81..0xFE and trails 0x40..0xFE are probed; any other pair never gets an entry.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      if (!page.IsLeadByte(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
        if (const char32_t cp = page.Decode(pair, 2)) {
          double_[lead * 256 + trail] = cp;
          any = true;
        }
      }
    }
    // If no pair at all decodes, the page's double-byte conversion is taken as unavailable.
    if (!any) throw Error("code page " + std::to_string(number) + " is not available (iconv " +
                          page.Info().IconvName + ")");
  }
  // Encoding keeps the first byte sequence of each code point: that is what a code page's own
  // encoder gives. Sequences that decode to an already taken code point are escaped on decoding.
  for (int b = 0; b < 256; ++b) {
    if (single_[b] != kNone) encode_.emplace(single_[b], static_cast<uint16_t>(b));
  }
  for (size_t i = 0; i < double_.size(); ++i) {
    if (double_[i] == kNone) continue;
    // A pair whose code point is already held by a single byte or an earlier pair is removed from
    // the decode table, so Decode reads those two bytes one at a time.
    if (!encode_.emplace(double_[i], static_cast<uint16_t>(i)).second) double_[i] = kNone;
  }
}

std::string TTextCodec::Decode(const std::string& bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    // A lead byte at the very end of the text, or a pair with no entry, falls through to the
    // single-byte lookup.
    if (!double_.empty() && lead_[b] && i + 1 < bytes.size()) {
      uint32_t cp = double_[b * 256 + static_cast<uint8_t>(bytes[i + 1])];
      if (cp != kNone) {
        json::AppendUtf8(out, cp);
        i += 2;
        continue;
      }
    }
    uint32_t cp = single_[b];
    json::AppendUtf8(out, cp != kNone ? cp : 0xDC00 + b);
    ++i;
  }
  return out;
}

std::string TTextCodec::Encode(const std::string& utf8) const {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = json::NextUtf8(utf8, i);
    if (cp >= 0xDC80 && cp <= 0xDCFF) {
      // An escape is written back as its raw byte without using the map: U+DC81 becomes 0x81.
      out += static_cast<char>(cp - 0xDC00);
      continue;
    }
    auto it = encode_.find(cp);
    if (cp == kNone || it == encode_.end()) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "character U+%04X cannot be written in code page %d", cp, number_);
      throw Error(buf);
    }
    // Entries above 0xFF are pairs stored as lead * 256 + trail, so the lead byte is written
    // first.
    if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
    out += static_cast<char>(it->second & 0xFF);
  }
  return out;
}

}  // namespace kestel
