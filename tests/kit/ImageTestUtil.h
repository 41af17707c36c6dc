// Builders for hand-made picture files in the image reader tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestel::test {

inline void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline void PutChunk(std::vector<uint8_t>& out, const std::string& type,
                     const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
                                 uint8_t interlace = 0) {
  std::vector<uint8_t> d;
  PutBE32(d, w);
  PutBE32(d, h);
  d.insert(d.end(), {depth, colorType, 0, 0, interlace});
  return d;
}

inline const std::vector<uint8_t> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// A PNG of the given header, palette (may be empty = no PLTE) and filtered rows, with the zlib
// data cut into IDAT chunks of `split` bytes (0: one chunk).
inline std::vector<uint8_t> MakePng(const std::vector<uint8_t>& ihdr,
                                    const std::vector<uint8_t>& plte,
                                    const std::vector<uint8_t>& filteredRows, size_t split = 0) {
  std::vector<uint8_t> out = kPngSignature;
  PutChunk(out, "IHDR", ihdr);
  if (!plte.empty()) PutChunk(out, "PLTE", plte);
  const std::vector<uint8_t> z = Deflate(filteredRows);
  if (split == 0) split = z.size();
  for (size_t at = 0; at < z.size(); at += split)
    PutChunk(out, "IDAT", std::vector<uint8_t>(z.begin() + at, z.begin() + std::min(z.size(), at + split)));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace kestel::test
