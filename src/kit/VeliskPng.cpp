#include "kit/VeliskPng.h"

#include <zlib.h>

#include "common/Error.h"
#include "common/FileUtils.h"

namespace kestel {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> EncodeBoardPng(const TVeliskBoard& board) {
  const int w = board.Width(), h = board.Height();
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * w));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    const uint16_t* row = board.Scanline(y);
    for (int x = 0; x < w; ++x) {
      const uint16_t p = row[x];
      const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      raw.push_back(uint8_t((r << 3) | (r >> 2)));
      raw.push_back(uint8_t((g << 2) | (g >> 4)));
      raw.push_back(uint8_t((b << 3) | (b >> 2)));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    throw Error("Zlib Error");
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(w));
  PutU32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

void SaveBoardPng(const TVeliskBoard& board, const std::string& path) {
  WriteFileAtomic(path, EncodeBoardPng(board));
}

}  // namespace kestel
