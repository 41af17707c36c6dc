// FontFace: one font file opened with FreeType at a fixed pixel size, rendering single
// characters monochrome (a pixel is set or not; no antialiasing). The text renderer of the
// presentation layer builds its 12-pixel faces from these. Fonts are files, not devices, so
// headless runs render exactly as windowed ones do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kestel::platform {

// How a face numbers its characters.
enum class FontCharset {
  Unicode,   // code points
  JisX0208,  // JIS X 0208 row/cell codes (0x2121..0x7E7E), as the Japanese PCF fonts use
  Tis620,    // the bytes of TIS-620, as the Thai PCF fonts use
};

class FontFace {
public:
  // Opens a font file (PCF, BDF, TrueType, OpenType) for rendering at `pixelSize`. Returns null
  // and sets `error` when the file is missing or unusable.
  static std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FontCharset Charset() const;
  const std::string& Path() const;

  // Renders character `code` (in the face's charset) into `mask`, `width` x `height` bytes set to
  // 1 where the glyph has a pixel: the top of the character cell on row 0, the pen on column 0;
  // a glyph of a font taller than the cell that would reach below it is raised as far as its
  // top allows, and what still falls outside is cut off. Returns the glyph's advance in pixels, or -1 (mask untouched)
  // when the face has no glyph for the code.
  int Render(uint32_t code, int width, int height, uint8_t* mask);

private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kestel::platform
