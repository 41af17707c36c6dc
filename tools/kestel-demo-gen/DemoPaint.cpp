/*
 * Implements the drawing helpers over DemoPicture: shader fills of rectangles and ellipses,
 * integer lines, frames, outline, recolour and mirror passes, and a 5 x 7 bitmap font. Every write
 * goes through DemoPicture::Set, which drops out-of-range pixels, so shapes may run past the
 * picture's edges. The passes that read and write the same area (Outline, MirrorX) read from a
 * Crop copy, so pixels they have just written do not feed back into later pixels. DrawFancyText
 * chains the others: DrawText into a private layer, gradient recolour, Outline, an optional
 * shadow, then a keyed Blit onto the target.
 */
#include "DemoPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

namespace kestel::demo {

// The shader gets coordinates relative to (x0, y0), so the same shader can paint anywhere;
// returning 0 leaves the existing pixel, which lets a shader cut holes or patterns.
void Shade(DemoPicture& p, int x0, int y0, int w, int h, const Shader& s) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t c = s(x, y);
      if (c) p.Set(x0 + x, y0 + y, c);
    }
}

// A constant shader; with c == 0 nothing is painted, because ShadeEllipse skips 0.
void FillEllipse(DemoPicture& p, double cx, double cy, double rx, double ry, uint8_t c) {
  ShadeEllipse(p, cx, cy, rx, ry, [c](int, int, double, double) { return c; });
}

void ShadeEllipse(DemoPicture& p, double cx, double cy, double rx, double ry,
                  const std::function<uint8_t(int, int, double, double)>& s) {
  // Scans the inclusive bounding box floor(cy - ry)..ceil(cy + ry) and tests each pixel's centre;
  // e.g. cx = 10, rx = 3 scans x 7..13, where pixel 13 gives nx = (13.5 - 10) / 3 = 1.17 and is
  // left out.
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      // nx and ny are the centre's position in radii, so both lie in -1..1 for every pixel that
      // reaches the shader.
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      if (nx * nx + ny * ny <= 1.0) {
        const uint8_t c = s(x, y, nx, ny);
        if (c) p.Set(x, y, c);
      }
    }
}

// Integer line drawing with one error term for both axes (dy is kept negative), covering every
// direction and drawing both endpoints; (0,0) to (3,1) gives dx 3, dy -1, err 2 and paints (0,0),
// (1,0), (2,1), (3,1).
void Line(DemoPicture& p, int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    p.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // e2 decides whether to step in x, y or both; both tests can pass in one iteration, giving a
    // diagonal step.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Only the four edges are drawn; the top and bottom rows come from the first loop and the left and
// right columns from the second, so the corners are set twice.
void Rect(DemoPicture& p, int x, int y, int w, int h, uint8_t c) {
  for (int i = 0; i < w; ++i) p.Set(x + i, y, c), p.Set(x + i, y + h - 1, c);
  for (int j = 0; j < h; ++j) p.Set(x, y + j, c), p.Set(x + w - 1, y + j, c);
}

void Outline(DemoPicture& p, int x, int y, int w, int h, uint8_t c) {
  // The rectangle is read from a copy so that outline pixels painted earlier in the scan are not
  // mistaken for opaque ones, which would thicken the outline with every row.
  DemoPicture copy = p.Crop(x, y, w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (copy.Get(i, j)) continue;
      // The copy returns 0 outside its bounds, so opaque pixels outside the rectangle never cause
      // an outline.
      if (copy.Get(i - 1, j) || copy.Get(i + 1, j) || copy.Get(i, j - 1) || copy.Get(i, j + 1))
        p.Set(x + i, y + j, c);
    }
}

// Only pixels inside both the rectangle and the picture are rewritten; Get reads 0 outside the
// picture.
void Recolor(DemoPicture& p, int x, int y, int w, int h, uint8_t from, uint8_t to) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (p.Get(i, j) == from && p.Inside(i, j)) p.Set(i, j, to);
}

void MirrorX(DemoPicture& p, int x, int y, int w, int h) {
  // The copy keeps the left half intact while the right half is overwritten; parts of the
  // rectangle off the picture read as 0 and are mirrored in as transparent.
  DemoPicture copy = p.Crop(x, y, w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) p.Set(x + i, y + j, copy.Get(w - 1 - i, j));
}

namespace {

// Rows of 5 bits, top to bottom.
const std::map<char, std::array<uint8_t, 7>>& Glyphs() {
  // Each glyph has seven rows whose low five bits are its columns, bit 16 being the leftmost;
  // built once on first use as a function-local static.
  static const std::map<char, std::array<uint8_t, 7>> g = {
      {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
      {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
      {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
      {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
      {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
      {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
      {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
      {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
      {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
      {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
      {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
      {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
      {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
      {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
      {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
      {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
      {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},
      {'!', {4, 4, 4, 4, 4, 0, 4}},        {'?', {14, 17, 1, 2, 4, 0, 4}},
      {'-', {0, 0, 0, 31, 0, 0, 0}},       {'\'', {4, 4, 8, 0, 0, 0, 0}},
      {':', {0, 12, 12, 0, 12, 12, 0}},    {' ', {0, 0, 0, 0, 0, 0, 0}},
  };
  return g;
}

}  // namespace

// Each character takes 5 columns plus a 1-column gap, times scale, minus the trailing gap; e.g.
// "HI" at scale 2 is 2 * 6 * 2 - 2 = 22.
int TextWidth(const std::string& text, int scale) {
  return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
}

void DrawText(DemoPicture& p, int x, int y, const std::string& text, int scale, uint8_t c) {
  for (size_t k = 0; k < text.size(); ++k) {
    char ch = text[k];
    // The table holds only capitals, so lower case is folded before the lookup.
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    auto it = Glyphs().find(ch);
    // A character without a glyph draws nothing, but its slot is still kept because the position
    // uses k.
    if (it == Glyphs().end()) continue;
    // Each set bit becomes a scale x scale block at x + k * 6 * scale + col * scale.
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (it->second[row] & (16 >> col))
          p.Fill(x + int(k) * 6 * scale + col * scale, y + row * scale, scale, scale, c);
  }
}

// Draws into a layer with a 2-pixel margin on every side, so the outline and shadow fit, then
// places the layer at (x - 2, y - 2) so the text itself starts at (x, y).
void DrawFancyText(DemoPicture& p, int x, int y, const std::string& text, int scale,
                   const std::vector<uint8_t>& gradient, uint8_t outline, uint8_t shadow) {
  const int w = TextWidth(text, scale) + 4, h = 7 * scale + 4;
  DemoPicture layer(w, h);
  // Colour 1 only marks opaque pixels; the gradient loop below replaces it.
  DrawText(layer, 2, 2, text, scale, 1);
  // Colour rows by the gradient, then outline and drop shadow.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (layer.Get(i, j)) {
        // Maps the glyph row (j - 2) onto gradient bands; at scale 2 with three colours, rows 2..6
        // take colour 0, rows 7..11 colour 1 and rows 12..15 colour 2.
        const int g = std::clamp((j - 2) * int(gradient.size()) / (7 * scale), 0,
                                 int(gradient.size()) - 1);
        layer.Set(i, j, gradient[g]);
      }
  // Outline reads and writes its own picture, so it runs on a copy of the recoloured layer.
  DemoPicture shaped = layer;
  Outline(shaped, 0, 0, w, h, outline);
  // A shadow colour of 0 means no shadow; the shadow is the outlined shape offset by one pixel
  // right and two down, painted before the Blit so the text covers it.
  if (shadow) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (shaped.Get(i, j)) p.Set(x - 2 + i + 1, y - 2 + j + 2, shadow);
  }
  // The Blit is keyed, so the layer's transparent margin leaves the shadow and background showing.
  p.Blit(shaped, x - 2, y - 2);
}

}  // namespace kestel::demo
