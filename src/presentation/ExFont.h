// The "EXFONT" picture built into the program: 52 glyphs of 12 x 12 reached by "$" codes in
// text. Our own simple icons, one per letter; the text renderer stamps them like font glyphs.
#pragma once

#include <cstdint>

#include "kit/VeliskSheet.h"

namespace kestel {

inline constexpr int kExFontWidth = 156, kExFontHeight = 48, kExFontGlyphSize = 12;

// Makes `sheet` the 156 x 48 EXFONT picture: four rows of 13 glyphs (A-M, N-Z, a-m, n-z), index 1
// where a glyph has a pixel, 0 elsewhere; palette entry 1 white.
void LoadExFont(TVeliskSheet& sheet);

// The top-left corner of the glyph of `letter` (A-Z, a-z) in the picture; false for other bytes.
bool ExFontCell(uint8_t letter, int& x, int& y);

}  // namespace kestel
