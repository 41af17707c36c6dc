// TLcfSystemGraphic: the game's system graphic (the 160 x 80 skin of every window: background,
// frame, cursor, arrows, text colours, timer digits, shop icons, airship shadow) and the text
// renderer. Glyphs come from the two text faces (TTextFonts) or from the built-in EXFONT
// picture, go through a 12 x 12 scratch mask and are stamped into a window's sheet in a colour
// pattern of the skin, with a one-pixel shadow. One instance, kept by the root and reloaded by
// the game-wide system state whenever the database, a script or a save names another skin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/VeliskSheet.h"
#include "common/CodePage.h"
#include "presentation/TextFonts.h"
#include "shell/HelperUtils.h"

namespace kestel {

class TLcfSystemGraphic {
public:
  static constexpr int kWidth = 160, kHeight = 80;
  static constexpr int kTextColors = 20;

  TLcfSystemGraphic(const TResourceFinder& resources, const TCodePage& codePage, TFontFiles fonts);
  TLcfSystemGraphic(const TLcfSystemGraphic&) = delete;
  TLcfSystemGraphic& operator=(const TLcfSystemGraphic&) = delete;

  // Finds the picture in the "System" folder and loads it; raises the lookup's or the image
  // reader's error. An empty name leaves a blank skin.
  void LoadSystemGraphic(const std::string& name);
  // Choice 0 "Tavrin", any other "Sardel".
  void SetFont(int choice);
  int FontChoice() const { return fontChoice_; }
  const char* FontName() const { return TTextFonts::kFaceNames[fontChoice_]; }

  // Window backgrounds are tiled rather than stretched.
  bool TileBackground = false;
  // 0xRRGGBB of the skin's pixel (0, 32): the fill of full-screen scenes.
  uint32_t BackgroundColor() const;
  // Palette index of the text shadow (the skin's pixel (16, 32)); 0 = no shadow.
  uint8_t ShadowIndex() const { return skin_.Scanline(32)[16]; }

  // Into a window's sheet (whose palette is the skin's).
  void DrawWindowFrame(TVeliskSheet& target, int x, int y, int width, int height);
  void DrawCursor(TVeliskSheet& target, const TRect& rect, int frame) const;
  // Draws `text` (bytes in the game's code page) in colour 0-19 (others are taken as 0) from x
  // and returns the x after it.
  int DrawText(TVeliskSheet& target, int x, int y, std::string_view text, int color);

  // Onto the screen board.
  void DrawUpArrow(TVeliskBoard& board, int x, int y);
  void DrawDownArrow(TVeliskBoard& board, int x, int y);
  void DrawShopIcon(TVeliskBoard& board, int x, int y, int frame, int kind);
  // `strength` 0-256.
  void DrawShipShadow(TVeliskBoard& board, int x, int y, int strength);
  void DrawTimer(TVeliskBoard& board, int x, int y, int frames);

  TVeliskSheet& Skin() { return skin_; }
  const TVeliskSheet& Skin() const { return skin_; }
  const TVeliskSheet& ExFont() const { return exFont_; }
  TTextFonts& Fonts() { return fonts_; }
  const TCodePage& CodePage() const { return codePage_; }

private:
  // Fills the scratch mask with the character at `text[i]`; sets how many bytes it uses and
  // how many it is wide (in 6-pixel steps). False when it draws nothing.
  bool ScratchChar(std::string_view text, size_t i, size_t& used, int& widthBytes, bool& edgeMark);

  const TResourceFinder& resources_;
  const TCodePage& codePage_;
  TTextFonts fonts_;
  TVeliskSheet skin_;
  TVeliskSheet exFont_;
  TGlyphMask scratch_{};
  std::vector<int> columns_;  // source column of each background column
  int fontChoice_ = 0;
};

}  // namespace kestel
