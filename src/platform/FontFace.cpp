/*
 * Opens a font through its own FreeType library, sizes it, picks a character map and renders
 * single glyphs as 0/1 masks. Scalable faces get the exact pixel size and bitmap faces the nearest
 * strike. BDF/PCF faces registered as JISX0208 or TIS620 keep their first, native map, and every
 * other face must have a Unicode map. The ascent, rounded once in Open, places each glyph Render
 * draws, so all characters share one baseline row.
 */
#include "platform/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace kestel::platform {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  FontCharset charset = FontCharset::Unicode;
  int ascent = 0;

  // The face is released before the library that made it.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// The fixed size of a bitmap font nearest to `pixelSize`.
int NearestStrike(FT_Face face, int pixelSize) {
  int best = 0;
  // Strike 0 is replaced only by a strictly closer height, so ties keep the earlier strike:
  // heights 10, 12, 14 and pixelSize 13 give index 1.
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (std::abs(face->available_sizes[i].height - pixelSize) <
        std::abs(face->available_sizes[best].height - pixelSize))
      best = i;
  }
  return best;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixelSize, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  if (FT_Init_FreeType(&impl->library) != 0) {
    error = "cannot start FreeType";
    return nullptr;
  }
  if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
    error = path + ": not a readable font file";
    return nullptr;
  }
  FT_Face face = impl->face;
  if (FT_IS_SCALABLE(face)) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
      error = path + ": cannot be set to " + std::to_string(pixelSize) + " pixels";
      return nullptr;
    }
  } else if (face->num_fixed_sizes > 0) {
    if (FT_Select_Size(face, NearestStrike(face, pixelSize)) != 0) {
      error = path + ": has no usable size";
      return nullptr;
    }
  } else {
    error = path + ": has no usable size";
    return nullptr;
  }

  // Japanese PCF fonts are indexed by JIS X 0208 codes and offer no Unicode map.
  const char* encoding = nullptr;
  const char* registry = nullptr;
  // Only faces that report a BDF charset with a registry count; for other formats the call fails
  // and a Unicode map is required.
  const bool bdf = FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry;
  // These are case-insensitive prefix matches, so any registry starting with JISX0208 or TIS620
  // counts.
  if (bdf && (strncasecmp(registry, "JISX0208", 8) == 0 || strncasecmp(registry, "TIS620", 6) == 0)) {
    impl->charset = strncasecmp(registry, "JISX0208", 8) == 0 ? FontCharset::JisX0208 : FontCharset::Tis620;
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  } else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = path + ": has no Unicode character map";
    return nullptr;
  }
  // Rounded to whole pixels the way the bitmap strikes are.
  impl->ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontCharset FontFace::Charset() const { return impl_->charset; }
const std::string& FontFace::Path() const { return impl_->path; }

int FontFace::Render(uint32_t code, int width, int height, uint8_t* mask) {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  // Glyph index 0 is the missing glyph, so the mask is left as it was.
  if (index == 0) return -1;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
    return -1;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int left = slot->bitmap_left;
  // This is the row of the bitmap's top within the cell, counted down from the rounded ascent.
  int top = impl_->ascent - slot->bitmap_top;
  const int below = top + static_cast<int>(bitmap.rows) - height;
  // The glyph is raised by its overflow, but never above row 0: height 12, top 2 and 13 rows give
  // below 3, a raise of 2, and the last row is cut.
  if (below > 0) top -= std::min(below, std::max(top, 0));
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= height) continue;
    const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= width) continue;
      bool set = false;
      // Mono rows pack eight pixels to a byte, with the leftmost pixel in the high bit.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) set = (line[col >> 3] >> (7 - (col & 7))) & 1;
      else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) set = line[col] >= 128;
      // Pixels are only set, never cleared, so whatever the mask already held elsewhere stays.
      if (set) mask[y * width + x] = 1;
    }
  }
  // The advance is 26.6 fixed point too and is rounded the same way.
  return static_cast<int>((slot->advance.x + 32) >> 6);
}

}  // namespace kestel::platform
