// Small painting helpers shared by the art painters: shapes, outlines, textures and a pixel
// font for titles. All drawing clips to the picture.
#pragma once

#include <functional>
#include <vector>
#include <string>

#include "DemoPicture.h"

namespace kestel::demo {

using Shader = std::function<uint8_t(int x, int y)>;

// Paints every pixel of the rectangle with shader(x - x0, y - y0); 0 from the shader keeps the pixel.
void Shade(DemoPicture& p, int x0, int y0, int w, int h, const Shader& s);
void FillEllipse(DemoPicture& p, double cx, double cy, double rx, double ry, uint8_t c);
// Ellipse painted by a shader that gets the pixel and its normalised position (-1..1).
void ShadeEllipse(DemoPicture& p, double cx, double cy, double rx, double ry,
                  const std::function<uint8_t(int x, int y, double nx, double ny)>& s);
void Line(DemoPicture& p, int x0, int y0, int x1, int y1, uint8_t c);
void Rect(DemoPicture& p, int x, int y, int w, int h, uint8_t c);  // frame only
// Gives every transparent pixel of the rectangle that touches (4-neighbour) an opaque one colour c.
void Outline(DemoPicture& p, int x, int y, int w, int h, uint8_t c);
// Replaces colour `from` with `to` inside the rectangle.
void Recolor(DemoPicture& p, int x, int y, int w, int h, uint8_t from, uint8_t to);
// Mirrors the rectangle left to right in place.
void MirrorX(DemoPicture& p, int x, int y, int w, int h);

// A 5 x 7 pixel font (capitals, digits, a few signs; lower case drawn as capitals).
int TextWidth(const std::string& text, int scale);
void DrawText(DemoPicture& p, int x, int y, const std::string& text, int scale, uint8_t c);
// Text with a one-pixel outline (scaled) and a vertical gradient of colours top to bottom.
void DrawFancyText(DemoPicture& p, int x, int y, const std::string& text, int scale,
                   const std::vector<uint8_t>& gradient, uint8_t outline, uint8_t shadow);

}  // namespace kestel::demo
