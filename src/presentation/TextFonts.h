// TTextFonts: the two 12-pixel text faces of the system graphic, "Tavrin" (choice 0, gothic)
// and "Sardel" (choice 1, mincho-style). Each face is a list of font files tried in order for
// every character; a single-byte character prefers a glyph 6 pixels wide, a double-byte one a
// glyph 12 wide, so half- and full-width fonts can share one list. Rendered glyphs are kept.
// Font files are opened at the first character drawn; a face none of whose files opens warns
// once on stderr and draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontFace.h"

namespace kestel {

inline constexpr int kGlyphCell = 12;
using TGlyphMask = std::array<uint8_t, kGlyphCell * kGlyphCell>;  // 1 = pixel set, rows top down

// One character of game text as the fonts need it.
struct TTextChar {
  char32_t Unicode = 0;  // 0 when the bytes are no character
  uint16_t Jis = 0;      // JIS X 0208 code of a Shift-JIS double-byte character, else 0
  int Bytes = 1;
};

struct TFontFiles {
  std::vector<std::string> Tavrin, Sardel;
};

// The font files of Debian's xfonts-efont-unicode, xfonts-shinonome, xfonts-wqy,
// xfonts-thai-manop and fonts-ipafont-gothic packages, each list preceded by the files named in
// $KESTEL_FONT_TAVRIN and $KESTEL_FONT_SARDEL (colon-separated).
TFontFiles DefaultFontFiles();

class TTextFonts {
public:
  static constexpr const char* kFaceNames[2] = {"Tavrin", "Sardel"};

  explicit TTextFonts(TFontFiles files);
  ~TTextFonts();
  TTextFonts(const TTextFonts&) = delete;
  TTextFonts& operator=(const TTextFonts&) = delete;

  // Sets the glyph of `ch` in face `choice` (0 Tavrin, anything else Sardel) into `mask` (which
  // is cleared first). False when no file of the face has it.
  bool Render(int choice, const TTextChar& ch, TGlyphMask& mask);
  // True when at least one file of the face opens.
  bool Available(int choice);

private:
  struct Face {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::unique_ptr<platform::FontFace>> opened;
    bool loaded = false;
    std::unordered_map<uint64_t, std::pair<bool, TGlyphMask>> cache;
  };
  Face& FaceOf(int choice);
  void Load(Face& face);

  std::array<Face, 2> faces_;
};

}  // namespace kestel
