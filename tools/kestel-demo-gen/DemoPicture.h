// Indexed pictures and the shared palette the demo generator paints with. Every painter draws
// into a DemoPicture with colour indices looked up by name in the palette.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestel::demo {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

class DemoPalette {
public:
  // Parses the palette text (see games/demo/art/palette.txt); raises Error naming `source`.
  static DemoPalette Parse(const std::string& text, const std::string& source);

  // Index of a named entry ("grass3", "black"); raises Error for an unknown name.
  uint8_t operator()(const std::string& name) const;
  // Index of shade `shade` of ramp `ramp`, clamped to the ramp.
  uint8_t Ramp(const std::string& ramp, int shade) const;
  int RampSize(const std::string& ramp) const;
  // Nearest entry (by squared distance) to a colour, never 0.
  uint8_t Nearest(Rgb c) const;

  const std::array<Rgb, 256>& Colors() const { return colors_; }
  int Count() const { return count_; }

private:
  std::array<Rgb, 256> colors_{};
  int count_ = 1;
  std::map<std::string, uint8_t> names_;
  std::map<std::string, std::pair<uint8_t, int>> ramps_;  // first index, size
};

// An 8-bit indexed picture; index 0 is transparent wherever the game honours transparency.
struct DemoPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;

  DemoPicture() = default;
  DemoPicture(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t Get(int x, int y) const { return Inside(x, y) ? pixels[size_t(y) * width + x] : 0; }
  void Set(int x, int y, uint8_t c) {
    if (Inside(x, y)) pixels[size_t(y) * width + x] = c;
  }
  void Fill(int x, int y, int w, int h, uint8_t c);
  // Copies `src` with its top-left at (x, y); index 0 of the source is skipped when `keyed`.
  void Blit(const DemoPicture& src, int x, int y, bool keyed = true);
  DemoPicture Crop(int x, int y, int w, int h) const;
};

// Deterministic hash noise in 0..1 for integer coordinates and a seed.
double Noise(int x, int y, uint32_t seed);
// Smooth value noise (bilinear between lattice points `cell` pixels apart), 0..1.
double SmoothNoise(double x, double y, int cell, uint32_t seed);
// Ordered-dither threshold (4x4 Bayer) in 0..1 for a pixel.
double Bayer(int x, int y);

}  // namespace kestel::demo
