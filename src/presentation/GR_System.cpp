/*
 * Draws from the system skin: window backgrounds and frames, selection cursors, text, scroll
 * arrows, shop icons, the ship shadow and the timer. The skin sheet keeps its fixed size and is
 * replaced by LoadSystemGraphic, and all drawing reads pieces at fixed positions in it. DrawText
 * walks the byte string, lets ScratchChar render each character into the shared scratch_ bitmap,
 * and colours the set pixels from a colour cell of the skin. SetFont picks the font passed to
 * fonts_, the extended font is loaded once at construction, and columns_ is a buffer that
 * DrawWindowFrame reuses.
 */
#include "presentation/GR_System.h"

#include <algorithm>
#include <cstdio>

#include "presentation/ExFont.h"

namespace kestel {
namespace {

// The frame's pieces are 8 x 8.
constexpr int kPiece = 8;

bool IsEdgePunctuation(char32_t c) {
  // 、 。 ， ．: still drawn in the last column, where other characters are cut off, so a line
  // may end on its punctuation mark.
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E;
}

void SetPixel(TVeliskSheet& target, int x, int y, uint8_t index) {
  // Glyph and shadow pixels outside the target are dropped, which lets text start partly off the
  // sheet.
  if (x >= 0 && y >= 0 && x < target.Width() && y < target.Height()) target.Scanline(y)[x] = index;
}

}  // namespace

TLcfSystemGraphic::TLcfSystemGraphic(const TResourceFinder& resources, const TCodePage& codePage,
                                     TFontFiles fonts)
    : resources_(resources), codePage_(codePage), fonts_(std::move(fonts)) {
  // Every read of the skin stays inside 160 x 80 whatever picture is loaded: the sheet keeps
  // this size and takes the overlap of a picture of another size.
  skin_.SetSize(kWidth, kHeight);
  skin_.Transparent = true;
  LoadExFont(exFont_);
}

void TLcfSystemGraphic::LoadSystemGraphic(const std::string& name) {
  const std::string path = resources_.RequireResourceFile(name, "System", TResourceKind::Images);
  skin_.LoadFromFile(path, true);
}

// Any nonzero choice selects font 1.
void TLcfSystemGraphic::SetFont(int choice) { fontChoice_ = choice != 0 ? 1 : 0; }

uint32_t TLcfSystemGraphic::BackgroundColor() const {
  // The colour is the palette entry of skin pixel (0,32), packed as 0xRRGGBB.
  const TPaletteEntry& e = skin_.Palette[skin_.Scanline(32)[0]];
  return static_cast<uint32_t>(e.Red) << 16 | static_cast<uint32_t>(e.Green) << 8 | e.Blue;
}

void TLcfSystemGraphic::DrawWindowFrame(TVeliskSheet& target, int x, int y, int width,
                                        int height) {
  if (width <= 0 || height <= 0) return;
  // Only the part inside the target is written; its source columns are worked out once.
  const int first = std::max(0, -x), last = std::min(width, target.Width() - x);
  columns_.clear();
  for (int j = first; j < last; ++j)
    columns_.push_back(TileBackground ? j % 32 : static_cast<int>(int64_t{j} * 32 / width));
  for (int i = std::max(0, -y); !columns_.empty() && i < height && y + i < target.Height(); ++i) {
    const int sy = TileBackground ? i % 32 : static_cast<int>(int64_t{i} * 32 / height);
    const uint8_t* source = skin_.Scanline(sy);
    uint8_t* row = target.Scanline(y + i) + x + first;
    for (size_t k = 0; k < columns_.size(); ++k) row[k] = source[columns_[k]];
  }
  // Frame pieces are 8 pixels, so windows under 8 pixels in either direction keep only the
  // background.
  if (width <= 7 || height <= 7) return;

  auto piece = [&](int sx, int sy, int tx, int ty) {
    target.CopySheet(tx, ty, Bounds(sx, sy, kPiece, kPiece), skin_);
  };
  // The last edge piece can overlap the corner: width 20 gives n = 1, a piece at 8-15 and a corner
  // at 12-19. The corners are drawn after the edges so they cover such overlaps.
  const int n = (width + 7) / 8 - 2;
  for (int j = 1; j <= n; ++j) {
    const int sx = j % 2 ? 48 : 40;
    piece(sx, 0, x + 8 * j, y);
    piece(sx, 24, x + 8 * j, y + height - 8);
  }
  const int m = (height + 7) / 8 - 2;
  for (int j = 1; j <= m; ++j) {
    const int sy = j % 2 ? 16 : 8;
    piece(32, sy, x, y + 8 * j);
    piece(56, sy, x + width - 8, y + 8 * j);
  }
  piece(32, 0, x, y);
  piece(56, 0, x + width - 8, y);
  piece(32, 24, x, y + height - 8);
  piece(56, 24, x + width - 8, y + height - 8);
}

void TLcfSystemGraphic::DrawCursor(TVeliskSheet& target, const TRect& rect, int frame) const {
  const int left = rect.Left, top = rect.Top, width = rect.Width(), height = rect.Height();
  if (width < 8 || height < 8) return;
  // Each cursor frame is a 32-pixel-wide cell starting at skin x 64. The interior, then the edges,
  // then the corners are drawn, so later passes overwrite overlaps.
  const int ox = 64 + 32 * frame;
  auto piece = [&](int sx, int sy, int tx, int ty) {
    target.CopySheet(tx, ty, Bounds(ox + sx, sy, kPiece, kPiece), skin_);
  };
  const int columns = (width + 7) / 8 - 2, rows = (height + 7) / 8 - 2;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) piece(j % 2 ? 16 : 8, i % 2 ? 16 : 8, left + 8 * j, top + 8 * i);
  for (int i = 1; i <= columns; ++i) {
    piece(i % 2 ? 16 : 8, 0, left + 8 * i, top);
    piece(i % 2 ? 16 : 8, 24, left + 8 * i, top + height - 8);
  }
  for (int i = 1; i <= rows; ++i) {
    piece(0, i % 2 ? 16 : 8, left, top + 8 * i);
    piece(24, i % 2 ? 16 : 8, left + width - 8, top + 8 * i);
  }
  piece(0, 0, left, top);
  piece(24, 0, left + width - 8, top);
  piece(0, 24, left, top + height - 8);
  piece(24, 24, left + width - 8, top + height - 8);
}

bool TLcfSystemGraphic::ScratchChar(std::string_view text, size_t i, size_t& used, int& widthBytes,
                                    bool& edgeMark) {
  // The scratch bitmap is cleared on every call, so a blank character leaves no pixels from the
  // previous one.
  scratch_.fill(0);
  edgeMark = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t b = bytes[i];
  const bool hasNext = i + 1 < text.size();
  // "$" followed by a letter takes a full-width glyph from the extended-font cell for that letter.
  if (b == '$' && hasNext && IsLetter(bytes[i + 1])) {
    int cx = 0, cy = 0;
    ExFontCell(bytes[i + 1], cx, cy);
    for (int r = 0; r < kGlyphCell; ++r)
      for (int c = 0; c < kGlyphCell; ++c) scratch_[r * kGlyphCell + c] = exFont_.Scanline(cy + r)[cx + c] != 0;
    used = 2;
    widthBytes = 2;
    return true;
  }
  // "$$" consumes two bytes and draws one half-width dollar sign.
  if (b == '$' && hasNext && bytes[i + 1] == '$') {
    used = 2;
    widthBytes = 1;
    return fonts_.Render(fontChoice_, TTextChar{U'$', 0, 1}, scratch_);
  }
  if (codePage_.IsLeadByte(b)) {
    if (!hasNext) {  // a lead byte without its trail byte: a blank half-width cell
      used = widthBytes = 1;
      return false;
    }
    used = widthBytes = 2;
    // The JIS code is filled in only for the Japanese code page; other code pages get 0.
    const TTextChar ch{codePage_.Decode(bytes + i, 2),
                       codePage_.Number() == TCodePage::kJapanese ? TCodePage::ShiftJisToJis(b, bytes[i + 1]) : uint16_t{0},
                       2};
    edgeMark = IsEdgePunctuation(ch.Unicode);
    if (ch.Unicode == 0 && ch.Jis == 0) return false;  // not a character: blank
    return fonts_.Render(fontChoice_, ch, scratch_);
  }
  used = widthBytes = 1;
  const TTextChar ch{codePage_.Decode(bytes + i, 1), 0, 1};
  if (ch.Unicode == 0) return false;
  return fonts_.Render(fontChoice_, ch, scratch_);
}

int TLcfSystemGraphic::DrawText(TVeliskSheet& target, int x, int y, std::string_view text, int color) {
  // Out-of-range colours fall back to 0. Colour 13 reads the skin cell with its top-left at
  // (50,68): column 3 of the second row of ten, inset by 2 and 4.
  if (color < 0 || color >= kTextColors) color = 0;
  const uint8_t shadow = ShadowIndex();
  const int cellX = (color % 10) * 16 + 2, cellY = 48 + (color / 10) * 16 + 4;
  size_t i = 0;
  while (i < text.size()) {
    // A 0x01 byte moves the pen 3 pixels right and draws nothing.
    if (static_cast<uint8_t>(text[i]) == 0x01) {
      x += 3;
      ++i;
      continue;
    }
    size_t used = 1;
    int widthBytes = 1;
    bool edgeMark = false;
    const bool visible = ScratchChar(text, i, used, widthBytes, edgeMark);
    // A character is drawn only when it starts before width - 6 * widthBytes - 6, or exactly there
    // for edge punctuation; on a 320-pixel target a full-width character needs x below 302.
    const int limit = target.Width() - 6 * widthBytes - 6;
    if (visible && (x < limit || (x == limit && edgeMark))) {
      for (int r = 0; r < kGlyphCell; ++r) {
        const uint8_t* colors = skin_.Scanline(cellY + r) + cellX;
        for (int c = 0; c < kGlyphCell; ++c) {
          if (!scratch_[r * kGlyphCell + c]) continue;
          // The shadow sits one pixel right and one down from the glyph pixel, and shadow index 0
          // turns it off.
          if (shadow != 0) SetPixel(target, x + c + 1, y + r + 3, shadow);
          SetPixel(target, x + c, y + r + 2, colors[c]);
        }
      }
    }
    // The pen advances even for characters that were blank or clipped, so later text keeps its
    // place.
    x += 6 * widthBytes;
    i += used;
  }
  return x;
}

void TLcfSystemGraphic::DrawUpArrow(TVeliskBoard& board, int x, int y) {
  board.DrawSheet(x, y, Bounds(40, 8, 16, 8), skin_);
}

void TLcfSystemGraphic::DrawDownArrow(TVeliskBoard& board, int x, int y) {
  board.DrawSheet(x, y, Bounds(40, 16, 16, 8), skin_);
}

void TLcfSystemGraphic::DrawShopIcon(TVeliskBoard& board, int x, int y, int frame, int kind) {
  board.DrawSheet(x, y, Bounds(128 + 8 * frame, 8 * kind, 8, 8), skin_);
}

void TLcfSystemGraphic::DrawShipShadow(TVeliskBoard& board, int x, int y, int strength) {
  // Opacity is strength / 4 for both layers and is then reset to 255, since the skin sheet is
  // shared with every other draw.
  skin_.Opacity = strength / 4;
  board.DrawSheet(x, y, Bounds(128, 32, 16, 16), skin_);
  board.DrawSheet(x, y, Bounds(144, 32, 16, 16), skin_);
  skin_.Opacity = 255;
}

void TLcfSystemGraphic::DrawTimer(TVeliskBoard& board, int x, int y, int frames) {
  if (frames < 0) frames = 0;
  char digits[24];
  // At 60 frames a second, 7530 frames read "02:05".
  std::snprintf(digits, sizeof digits, "%.2d:%.2d", frames / 3600, frames / 60 % 60);
  for (int position : {0, 1, 3, 4}) {
    const char c = digits[position];
    // Past 99 minutes the text is longer and its colon moves into these places.
    const int sx = c >= '0' && c <= '9' ? 32 + 8 * (c - '0') : (c == ':' ? 112 : -1);
    if (sx >= 0) board.DrawSheet(x + 8 * position, y, Bounds(sx, 32, 8, 16), skin_);
  }
  // The colon is drawn only in the second half of each second, so it blinks.
  if (frames % 60 >= 30) board.DrawSheet(x + 16, y, Bounds(112, 32, 8, 16), skin_);
}

}  // namespace kestel
