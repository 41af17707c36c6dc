/*
 * Implements the animation subcommand. It reads an animation ID and an output path, loads the game
 * database from the game folder and prepares that animation's graphic. Each frame is drawn into
 * its own tile on a grid and the sheet is saved as a PNG, then a one-line summary is printed.
 * Every tile has a checkerboard backdrop with the frame drawn at its centre, and a label strip
 * below it with the frame number and marked swatches for the target and screen flashes. Usage
 * errors exit with 2 and failures while loading exit with 1.
 */
#include "AnimationCommand.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "kit/VeliskPng.h"
#include "presentation/GR_Animation.h"

namespace kestel {

namespace {

// Each frame gets a tile of three quarters of the screen with the animation's origin in its
// middle, so cells placed around a target show whole.
constexpr int kTileW = 240, kTileH = 180;
// The label strip sits under each tile, kGap pixels separate the tiles and frame the sheet, and a
// row holds at most kColumns tiles.
constexpr int kLabelH = 16, kGap = 4, kColumns = 5;
// Each glyph bit becomes a 2 x 2 block, so a glyph is 6 x 10 pixels.
constexpr int kGlyphScale = 2;

// 3 x 5 glyphs, rows top to bottom.
struct TGlyph {
  // The character that DrawLabel matches against the text.
  char Char;
  // Fifteen '0'/'1' characters read three per row; a '1' is a filled block.
  const char* Bits;
};
// Only the characters that labels use: frame numbers and the T and S flash marks.
constexpr TGlyph kGlyphs[] = {
    {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
    {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
    {'6', "111100111101111"}, {'7', "111001001001001"}, {'8', "111101111101111"},
    {'9', "111101111001111"}, {'S', "011100010001110"}, {'T', "111010010010010"},
};

// Draws `text` with its top-left at (x, y); returns the x after it.
int DrawLabel(TVeliskBoard& board, int x, int y, const std::string& text, uint32_t rgb) {
  // A character with no glyph draws nothing but still advances x.
  for (char c : text) {
    const auto* g = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                 [c](const TGlyph& glyph) { return glyph.Char == c; });
    // Bit i lands at column i % 3 and row i / 3; for example i = 7 gives column 1 and row 2, which
    // is the offset (2, 4) at scale 2.
    if (g != std::end(kGlyphs))
      for (int i = 0; i < 15; ++i)
        if (g->Bits[i] == '1')
          board.FillColor(Bounds(x + i % 3 * kGlyphScale, y + i / 3 * kGlyphScale, kGlyphScale,
                                 kGlyphScale),
                          rgb);
    // Four cells per character: three glyph columns plus one blank, so 8 pixels.
    x += 4 * kGlyphScale;
  }
  return x;
}

// A flash colour on the 0-31 scale as 24-bit RGB.
uint32_t FlashRgb(const TAnimationFlash& f) {
  // Out-of-range values are clamped first; 31 gives 255 and 16 gives 16 * 255 / 31 = 131 with
  // integer division.
  auto channel = [](int c) { return static_cast<uint32_t>(std::clamp(c, 0, 31) * 255 / 31); };
  return channel(f.Red) << 16 | channel(f.Green) << 8 | channel(f.Blue);
}

// A two-grey checkerboard, so that see-through cells show as such, and a dim cross on the origin.
void DrawBackdrop(TVeliskBoard& tile) {
  for (int y = 0; y < kTileH; y += 8)
    for (int x = 0; x < kTileW; x += 8)
      tile.FillColor(Bounds(x, y, 8, 8), (x / 8 + y / 8) % 2 ? 0x303038 : 0x28282e);
  // Each arm is 13 pixels long and runs from 6 pixels before the tile centre to 6 pixels after it.
  tile.FillColor(Bounds(kTileW / 2 - 6, kTileH / 2, 13, 1), 0x60606c);
  tile.FillColor(Bounds(kTileW / 2, kTileH / 2 - 6, 1, 13), 0x60606c);
}

int Usage() {
  std::cerr << "usage: kestel-data animation ID OUT.png [--game DIR]\n"
               "  draws every frame of battle animation ID; run in the game folder or give "
               "--game\n";
  // Exit code 2 separates usage mistakes from runtime failures, which return 1.
  return 2;
}

// Indexed by the animation's AnimScope.
const char* const kScopes[] = {"on the target", "on the whole screen"};
// Indexed by the animation's AnimPosition.
const char* const kPositions[] = {"top", "middle", "bottom"};

template <size_t N>
const char* NameOf(const char* const (&names)[N], int value) {
  // Any value outside the table, negative ones included, prints as "?".
  return value >= 0 && value < static_cast<int>(N) ? names[value] : "?";
}

void DrawSheet(TVeliskBoard& sheet, TLcfAnimationGraphic& graphic, int frames) {
  // Seven frames give 5 columns and 2 rows, so the sheet is 4 + 5 * 244 = 1224 by 4 + 2 * 200 =
  // 404. Zero frames still give a 1 x 1 grid.
  const int columns = std::max(1, std::min(frames, kColumns));
  const int rows = std::max(1, (frames + columns - 1) / columns);
  sheet.SetSize(kGap + columns * (kTileW + kGap), kGap + rows * (kTileH + kLabelH + kGap));
  // One tile is reused for every frame; DrawBackdrop repaints all of it, so nothing from the
  // previous frame shows through.
  TVeliskBoard tile(kTileW, kTileH);
  for (int f = 0; f < frames; ++f) {
    const int left = kGap + f % columns * (kTileW + kGap);
    const int top = kGap + f / columns * (kTileH + kLabelH + kGap);
    DrawBackdrop(tile);
    // The frame's origin is the tile centre, at (120, 90).
    graphic.DrawAnimationFrame(tile, kTileW / 2, kTileH / 2, f);
    sheet.CopyBoard(left, top, tile.BoundsRect(), tile);
    // This centres the 10-pixel glyph height in the 16-pixel strip, 3 pixels below the tile.
    const int labelY = top + kTileH + (kLabelH - 5 * kGlyphScale) / 2;
    // Frames are numbered from 1, with 6 pixels before the first flash mark.
    int x = DrawLabel(sheet, left + 2, labelY, std::to_string(f + 1), 0xFFFFFF) + 6;
    const std::pair<char, TAnimationFlash> flashes[] = {{'T', graphic.TargetFlash(f)},
                                                        {'S', graphic.ScreenFlash(f)}};
    for (const auto& [mark, flash] : flashes) {
      // A flash with no positive level gets no mark and no swatch.
      if (flash.Level <= 0) continue;
      // For example, level 10 gives a 9-pixel swatch.
      const int swatch = 4 + flash.Level / 2;  // wider for a stronger flash
      x = DrawLabel(sheet, x, labelY, std::string(1, mark), 0xC0C0C0) + 1;
      sheet.FillColor(Bounds(x, labelY, swatch, 5 * kGlyphScale), FlashRgb(flash));
      x += swatch + 6;
    }
  }
}

}  // namespace

// Exactly two positional arguments are required: the ID and then the output path. "--game"
// consumes the next argument. Any other argument that starts with '-' is a usage error, but a lone
// "-" counts as positional.
int RunAnimationCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string game = ".";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--game") {
      if (i + 1 >= args.size()) return Usage();
      game = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage();
  const std::string& idText = files[0];
  // Limiting the ID to nine digits keeps std::atoi within int range, because 999999999 is below
  // 2^31.
  if (idText.empty() || idText.size() > 9 ||
      !std::all_of(idText.begin(), idText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::cerr << "kestel-data: the animation ID must be a whole number, not " << idText << "\n";
    return 2;
  }
  const int id = std::atoi(idText.c_str());
  try {
    const std::string folder = IncludeDelimiter(game);
    TLcfGameDatabase db;
    db.LoadDatabase(folder);
    const TLcfAnimationItem* animation = db.Animations.Find(id);
    // An unknown ID is reported as an error in the database file and ends in the catch below with
    // exit code 1.
    if (!animation)
      throw FileError(folder + TLcfGameDatabase::kFileName,
                      db.Animations.InvalidMessage() + (" " + std::to_string(id)));
    const TResourceFinder resources(folder, "");
    TLcfAnimationGraphic graphic(resources);
    // Prepared once before DrawSheet asks the graphic for frames and flashes.
    graphic.PrepareAnimation(*animation);
    TVeliskBoard sheet;
    DrawSheet(sheet, graphic, animation->Frames.Count());
    SaveBoardPng(sheet, files[1]);
    // Printed only after the sheet has been saved.
    std::cout << id << " \"" << animation->Name << "\": " << animation->Frames.Count()
              << " frames of " << animation->GraphicName << ", "
              << NameOf(kScopes, static_cast<int>(animation->AnimScope)) << ", anchored at the "
              << NameOf(kPositions, static_cast<int>(animation->AnimPosition)) << ", "
              << animation->Timings.Count() << " timings\n";
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kestel
