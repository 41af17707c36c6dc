/*
 * Reads and writes XYZ pictures. Decoding checks the magic and size and inflates one zlib stream
 * into a buffer holding the palette and then the indices. It then splits that buffer into an 8-bit
 * bitmap. Encoding builds the same buffer and compresses it behind an 8-byte header. The save
 * functions encode first, then write through WriteFileAtomic.
 */
#include "kit/VeliskXyz.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/ByteReader.h"
#include "common/FileUtils.h"

namespace kestel {

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic("Invalid XYZ Image"); }

constexpr size_t kPaletteBytes = 768;

}  // namespace

TVeliskBitmap DecodeXyz(std::span<const uint8_t> bytes) {
  // Any read past the end of the data raises "Invalid XYZ Image".
  TByteReader in(bytes, [](size_t, const std::string&) { Invalid(); });  // a header cut short
  if (std::memcmp(in.Take(4), "XYZ1", 4) != 0) Invalid();
  const int width = in.ReadLE16();
  const int height = in.ReadLE16();
  // The size is refused before the output buffer is allocated from it.
  if (!ImageSizeAllowed(width, height)) Invalid();
  const std::span<const uint8_t> packed(in.Current(), in.Remaining());
  // avail_in is a uInt, so longer input could not be passed whole.
  if (packed.size() > std::numeric_limits<uInt>::max()) Invalid();

  // The buffer is zero-filled, so output a stream never writes stays palette black and index 0.
  std::vector<uint8_t> data(kPaletteBytes + static_cast<size_t>(width) * height, 0);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw Error("Zlib Error");
  zs.next_in = const_cast<Bytef*>(packed.data());
  zs.avail_in = static_cast<uInt>(packed.size());
  zs.next_out = data.data();
  zs.avail_out = static_cast<uInt>(data.size());
  const int result = inflate(&zs, Z_FINISH);
  // The stream is ended before the result check, so its state is freed on the error path too.
  inflateEnd(&zs);
  // Any negative code, or a dictionary request, raises.
  if (result < 0 || result == Z_NEED_DICT) throw Error("Zlib Error");

  TVeliskBitmap bitmap;
  bitmap.Allocate(width, height, 8);
  for (int i = 0; i < 256; ++i) bitmap.Palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2], 0};
  // Everything after the 768 palette bytes, width x height indices, goes into Pixels in one block.
  std::copy(data.begin() + kPaletteBytes, data.end(), bitmap.Pixels.begin());
  return bitmap;
}

std::vector<uint8_t> EncodeXyz(const TVeliskBitmap& bitmap) {
  // Reducing truecolour to 256 colours would need a quantiser the kit does not have.
  if (bitmap.BitsPerPixel != 8) throw Error("An image format is illegal");
  if (bitmap.Width < 0 || bitmap.Height < 0 || bitmap.Width > 65535 || bitmap.Height > 65535)
    throw Error("Picture too large for XYZ (" + std::to_string(bitmap.Width) + " x " +
                std::to_string(bitmap.Height) + ")");
  std::vector<uint8_t> raw(kPaletteBytes);
  for (int i = 0; i < 256; ++i) {
    raw[3 * i] = bitmap.Palette[i].Red;
    raw[3 * i + 1] = bitmap.Palette[i].Green;
    raw[3 * i + 2] = bitmap.Palette[i].Blue;
  }
  raw.insert(raw.end(), bitmap.Pixels.begin(), bitmap.Pixels.end());
  // compressBound is the worst case. compress2 replaces packedSize with the real length, and the
  // buffer is trimmed to that length below.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(8 + packedSize);
  if (compress2(out.data() + 8, &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Error("Zlib Error");
  out.resize(8 + packedSize);
  std::memcpy(out.data(), "XYZ1", 4);
  // Width and height are stored little-endian. A width of 320 is written as 0x40, 0x01.
  out[4] = uint8_t(bitmap.Width);
  out[5] = uint8_t(bitmap.Width >> 8);
  out[6] = uint8_t(bitmap.Height);
  out[7] = uint8_t(bitmap.Height >> 8);
  return out;
}

std::vector<uint8_t> EncodeIndexedXyz(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const uint8_t> palette) {
  return EncodeXyz(MakeIndexedBitmap(width, height, indices, palette));
}

void SaveIndexedXyz(const std::string& path, int width, int height,
                    std::span<const uint8_t> indices, std::span<const uint8_t> palette) {
  WriteFileAtomic(path, EncodeIndexedXyz(width, height, indices, palette));
}

void SaveXyz(const std::string& path, const TVeliskBitmap& bitmap) {
  WriteFileAtomic(path, EncodeXyz(bitmap));
}

}  // namespace kestel
