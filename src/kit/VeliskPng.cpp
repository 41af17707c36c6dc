#include "kit/VeliskPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/ByteReader.h"
#include "common/Error.h"
#include "common/FileUtils.h"

namespace kestel {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kIdatChunkSize = 65536;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Invalid PNG Image"); }
[[noreturn]] void Unsupported() { throw EInvalidGraphic("Unsupported PNG Image"); }
// Data that ends inside a chunk: the reader's "Stream read error" with the byte and the problem.
[[noreturn]] void ShortFile(size_t offset, const std::string& problem) {
  throw EInvalidGraphic(EStreamRead(offset, problem).Message());
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Reverses the row filter in place; row[0] is the filter byte, prev the previous row (with its
// filter byte), bpp the bytes per pixel. A filter byte above 4 leaves the row as it is.
void Unfilter(uint8_t* row, const uint8_t* prev, size_t length, size_t bpp) {
  uint8_t* cur = row + 1;
  const uint8_t* up = prev + 1;
  switch (row[0]) {
    case 1:
      for (size_t i = bpp; i < length; ++i) cur[i] = uint8_t(cur[i] + cur[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < length; ++i) cur[i] = uint8_t(cur[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < length; ++i) {
        const int left = i >= bpp ? cur[i - bpp] : 0;
        cur[i] = uint8_t(cur[i] + ((left + up[i]) >> 1));
      }
      break;
    case 4:
      for (size_t i = 0; i < length; ++i) {
        const int left = i >= bpp ? cur[i - bpp] : 0;
        const int upLeft = i >= bpp ? up[i - bpp] : 0;
        cur[i] = uint8_t(cur[i] + Paeth(left, up[i], upLeft));
      }
      break;
    default:
      break;
  }
}

// Decoding state: the inflate stream and the two row buffers. Released on every path.
class TPngDecoder {
public:
  TPngDecoder() {
    if (inflateInit(&zs_) != Z_OK) throw Error("Zlib Error");
  }
  ~TPngDecoder() { inflateEnd(&zs_); }
  TPngDecoder(const TPngDecoder&) = delete;
  TPngDecoder& operator=(const TPngDecoder&) = delete;

  TVeliskBitmap Decode(std::span<const uint8_t> bytes) {
    TByteReader in(bytes, ShortFile);
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0)
      Invalid();
    in.Skip(8);
    for (;;) {
      const uint32_t length = in.ReadBE32();
      const uint8_t* type = in.Take(4);
      if (std::memcmp(type, "IHDR", 4) == 0) {
        Header(in.Sub(length));
      } else if (std::memcmp(type, "PLTE", 4) == 0) {
        Palette(in.Take(length), length);
      } else if (std::memcmp(type, "IDAT", 4) == 0) {
        ImageData(in, length);
      } else if (std::memcmp(type, "IEND", 4) == 0) {
        if (length != 0) Invalid();
        in.Skip(4);
        break;
      } else {
        in.Skip(length);  // every other chunk, transparency included
      }
      in.Skip(4);  // CRC, not verified
    }
    return std::move(bitmap_);
  }

private:
  void Header(TByteReader chunk) {
    if (chunk.Size() > 13) Invalid();
    // A second header would resize the picture under rows already decoded.
    if (haveHeader_) Invalid();
    // A short header reads as if padded with zeros.
    uint8_t padded[13] = {};
    chunk.ReadBytes(padded, chunk.Size());
    TByteReader h(padded);
    const uint32_t width = h.ReadBE32();
    const uint32_t height = h.ReadBE32();
    const uint8_t depth = h.ReadByte(), colorType = h.ReadByte();
    h.Skip(2);  // compression and filter methods
    const uint8_t interlace = h.ReadByte();
    int bitsPerPixel;
    if (colorType == 3 && depth == 8) bitsPerPixel = 8;
    else if (colorType == 2 && depth == 8) bitsPerPixel = 24;
    else Unsupported();
    if (interlace != 0) Unsupported();
    if (!ImageSizeAllowed(width, height)) Unsupported();
    haveHeader_ = true;
    bitmap_.Allocate(static_cast<int>(width), static_cast<int>(height), bitsPerPixel);
    bpp_ = (static_cast<size_t>(bitsPerPixel) + 7) / 8;
    rowLength_ = bitmap_.RowBytes();
    current_.assign(rowLength_ + 1, 0);
    previous_.assign(rowLength_ + 1, 0);
    filled_ = 0;
    row_ = 0;
  }

  void Palette(const uint8_t* data, uint32_t length) {
    if (length > 768) Invalid();
    uint8_t p[768] = {};
    std::memcpy(p, data, length);
    for (int i = 0; i < 256; ++i) bitmap_.Palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2], 0};
  }

  // Feeds one IDAT chunk (and the IDAT chunks that continue a row cut by it) to inflate.
  void ImageData(TByteReader& in, uint32_t length) {
    if (!haveHeader_) Invalid();
    const uint8_t* data = in.Take(length);
    if (finished_ || row_ >= bitmap_.Height) return;  // data past the last row is ignored
    zs_.next_in = const_cast<Bytef*>(data);
    zs_.avail_in = length;
    for (;;) {
      zs_.next_out = current_.data() + filled_;
      zs_.avail_out = static_cast<uInt>(current_.size() - filled_);
      const int result = inflate(&zs_, Z_NO_FLUSH);
      // A preset dictionary is never used by pictures and would stall the loop.
      if ((result < 0 && result != Z_BUF_ERROR) || result == Z_NEED_DICT) throw Error("Zlib Error");
      filled_ = current_.size() - zs_.avail_out;
      if (filled_ == current_.size()) {
        FinishRow();
        if (row_ >= bitmap_.Height) return;
        if (result == Z_STREAM_END) {
          finished_ = true;
          return;
        }
        continue;
      }
      if (result == Z_STREAM_END) {  // the data ends before the picture: the rest stays 0
        finished_ = true;
        return;
      }
      if (zs_.avail_in > 0) continue;
      if (filled_ == 0) return;  // at the start of a row: the next chunk goes on
      // A row cut by the chunk's end continues in the next chunk, which must be IDAT.
      in.Skip(4);  // CRC
      const uint32_t nextLength = in.ReadBE32();
      if (std::memcmp(in.Take(4), "IDAT", 4) != 0) Invalid();
      zs_.next_in = const_cast<Bytef*>(in.Take(nextLength));
      zs_.avail_in = nextLength;
    }
  }

  void FinishRow() {
    Unfilter(current_.data(), previous_.data(), rowLength_, bpp_);
    if (rowLength_ > 0) std::memcpy(bitmap_.Row(row_), current_.data() + 1, rowLength_);
    std::swap(current_, previous_);
    filled_ = 0;
    ++row_;
  }

  z_stream zs_{};
  TVeliskBitmap bitmap_;
  bool haveHeader_ = false, finished_ = false;
  size_t bpp_ = 1, rowLength_ = 0, filled_ = 0;
  int row_ = 0;
  std::vector<uint8_t> current_, previous_;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

TVeliskBitmap DecodePng(std::span<const uint8_t> bytes) {
  TPngDecoder decoder;
  return decoder.Decode(bytes);
}

std::vector<uint8_t> EncodePng(const TVeliskBitmap& bitmap) {
  const bool indexed = bitmap.BitsPerPixel <= 8;
  const size_t rowBytes = bitmap.RowBytes();
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(bitmap.Height) * (rowBytes + 1));
  for (int y = 0; y < bitmap.Height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), bitmap.Row(y), bitmap.Row(y) + rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Error("Zlib Error");
  packed.resize(packedSize);

  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(bitmap.Width));
  PutU32(ihdr, static_cast<uint32_t>(bitmap.Height));
  // 8 bits; indexed or truecolour; deflate, no filter method, no interlace
  ihdr.insert(ihdr.end(), {8, uint8_t(indexed ? 3 : 2), 0, 0, 0});
  PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
  if (indexed) {
    uint8_t plte[768];
    for (int i = 0; i < 256; ++i) {
      plte[3 * i] = bitmap.Palette[i].Red;
      plte[3 * i + 1] = bitmap.Palette[i].Green;
      plte[3 * i + 2] = bitmap.Palette[i].Blue;
    }
    PutChunk(out, "PLTE", plte, sizeof plte);
  }
  for (size_t at = 0; at < packed.size(); at += kIdatChunkSize)
    PutChunk(out, "IDAT", packed.data() + at, std::min(kIdatChunkSize, packed.size() - at));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> EncodeIndexedPng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const uint8_t> palette) {
  return EncodePng(MakeIndexedBitmap(width, height, indices, palette));
}

void SaveIndexedPng(const std::string& path, int width, int height,
                    std::span<const uint8_t> indices, std::span<const uint8_t> palette) {
  WriteFileAtomic(path, EncodeIndexedPng(width, height, indices, palette));
}

void SavePng(const std::string& path, const TVeliskBitmap& bitmap) {
  WriteFileAtomic(path, EncodePng(bitmap));
}

std::vector<uint8_t> EncodeBoardPng(const TVeliskBoard& board) {
  TVeliskBitmap bitmap;
  bitmap.Allocate(board.Width(), board.Height(), 24);
  for (int y = 0; y < board.Height(); ++y) {
    const uint16_t* row = board.Scanline(y);
    uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < board.Width(); ++x) {
      const uint16_t p = row[x];
      const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      *out++ = uint8_t((r << 3) | (r >> 2));
      *out++ = uint8_t((g << 2) | (g >> 4));
      *out++ = uint8_t((b << 3) | (b >> 2));
    }
  }
  return EncodePng(bitmap);
}

void SaveBoardPng(const TVeliskBoard& board, const std::string& path) {
  WriteFileAtomic(path, EncodeBoardPng(board));
}

}  // namespace kestel
