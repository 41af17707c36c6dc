/*
 * Appends an error's place to its text, and escapes control bytes in game text.
 */
#include "common/Error.h"

#include <cstdio>

namespace kestel {

void Error::SetPlace(const std::string& place) {
  // An empty place is skipped, so it cannot use up the one place allowed.
  if (!place_.empty() || place.empty()) return;
  place_ = place;
  text_ += " (" + place + ")";
}

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace kestel
