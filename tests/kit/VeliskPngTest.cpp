/*
 * Checks the PNG decoder and the two writers by building files in memory. Rows are
 * forward-filtered here and wrapped into chunks by the shared test helpers. They are then decoded
 * and compared with the unfiltered bytes. A table of malformed files pins the exact message each
 * one raises, with DecodeError turning a throwing decode into that message.
 */
#include "kit/VeliskPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ImageTestUtil.h"

namespace kestel {
namespace {

using test::Ihdr;
using test::MakePng;

// Entry i is (i, 255 - i, i * 7 cut to a byte), so entry 200 is red 200 and green 55, as the
// writer test expects.
std::vector<uint8_t> Palette768(int entries) {
  std::vector<uint8_t> p;
  for (int i = 0; i < entries; ++i) p.insert(p.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  return p;
}

// Forward PNG filter of one row (as an encoder would write it), for building test files.
std::vector<uint8_t> FilterRow(int filter, const std::vector<uint8_t>& row,
                               const std::vector<uint8_t>& prev, size_t bpp) {
  // The filter type byte leads each row, as PNG stores it, so the output is one byte longer than
  // the row.
  std::vector<uint8_t> out = {uint8_t(filter)};
  for (size_t i = 0; i < row.size(); ++i) {
    // a is the byte bpp to the left, b the byte above and c the byte above-left. Bytes left of the
    // first pixel count as 0, and prev must be at least as long as row.
    const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
    int pred = 0;
    // Filter 0, or any value above 4, leaves pred at 0, so the row is stored unchanged.
    switch (filter) {
      case 1: pred = a; break;
      case 2: pred = b; break;
      // Average works on unwrapped ints and rounds down, e.g. a 200 and b 101 predict 150.
      case 3: pred = (a + b) / 2; break;
      case 4: {
        // Paeth predictor: the neighbour closest to p = a + b - c wins, with ties going to a first
        // and then b.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        break;
      }
    }
    // The subtraction wraps modulo 256 through the cast, and the decoder's addition must undo
    // exactly that.
    out.push_back(uint8_t(row[i] - pred));
  }
  return out;
}

struct Picture {
  int width, height;
  size_t bpp;
  std::vector<uint8_t> pixels;  // unfiltered rows
  std::vector<uint8_t> filtered;
};

// Rows cycling through every filter type, with pixel values that exercise the wrap-around.
Picture MakePicture(int width, int height, size_t bpp, unsigned seed) {
  Picture pic{width, height, bpp, {}, {}};
  std::mt19937 rng(seed);
  // Row bytes without the filter byte, e.g. 13 pixels at 3 bytes are 39.
  const size_t rowBytes = width * bpp;
  // The row above the first is all zeros, as PNG defines for filtering.
  std::vector<uint8_t> prev(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row(rowBytes);
    for (auto& v : row) v = uint8_t(rng());
    // y % 5 cycles through filters 0 to 4, so every picture of five or more rows uses all of them.
    const auto f = FilterRow(y % 5, row, prev, bpp);
    pic.filtered.insert(pic.filtered.end(), f.begin(), f.end());
    pic.pixels.insert(pic.pixels.end(), row.begin(), row.end());
    // The next row predicts from this unfiltered row, because decoders predict from reconstructed
    // bytes.
    prev = row;
  }
  return pic;
}

TEST(VeliskPng, DecodesEveryFilterForIndexedAndTruecolour) {
  // bpp 1 is paired with colour type 3 (indexed) and bpp 3 with colour type 2 (truecolour). With
  // 11 rows, each filter appears at least twice.
  for (size_t bpp : {size_t{1}, size_t{3}}) {
    SCOPED_TRACE(bpp);
    const Picture pic = MakePicture(13, 11, bpp, 7);
    const auto png = MakePng(Ihdr(13, 11, 8, bpp == 1 ? 3 : 2), Palette768(256), pic.filtered);
    const TVeliskBitmap bmp = DecodePng(png);
    EXPECT_EQ(bmp.Width, 13);
    EXPECT_EQ(bmp.Height, 11);
    EXPECT_EQ(bmp.BitsPerPixel, bpp == 1 ? 8 : 24);
    EXPECT_EQ(bmp.Pixels, pic.pixels);
  }
}

TEST(VeliskPng, ManyIdatChunksDecodeLikeOne) {
  const Picture pic = MakePicture(17, 9, 1, 3);
  const auto whole = DecodePng(MakePng(Ihdr(17, 9, 8, 3), Palette768(256), pic.filtered));
  // Each split value makes MakePng spread the same compressed data over IDAT chunks differently,
  // and the pixels must not depend on it.
  for (size_t split : {1, 2, 7, 18, 50}) {
    SCOPED_TRACE(split);
    const auto parts = DecodePng(MakePng(Ihdr(17, 9, 8, 3), Palette768(256), pic.filtered, split));
    EXPECT_EQ(parts.Pixels, whole.Pixels);
  }
  EXPECT_EQ(whole.Pixels, pic.pixels);
}

TEST(VeliskPng, ShortPaletteIsPaddedWithBlack) {
  // The data is filter byte 0, then indices 3 and 15, against a palette of only 16 entries.
  const auto png = MakePng(Ihdr(2, 1, 8, 3), Palette768(16), {0, 3, 15});
  const TVeliskBitmap bmp = DecodePng(png);
  EXPECT_EQ(bmp.Palette[15].Red, 15);
  EXPECT_EQ(bmp.Palette[15].Green, 240);
  for (int i = 16; i < 256; ++i) {
    EXPECT_EQ(bmp.Palette[i].Red | bmp.Palette[i].Green | bmp.Palette[i].Blue, 0) << i;
  }
}

TEST(VeliskPng, FilterByteAboveFourLeavesRowAsStored) {
  // Filter byte 9 is outside 0 to 4, and the decoder keeps 5, 6, 7 as stored instead of failing.
  const auto bmp = DecodePng(MakePng(Ihdr(3, 1, 8, 3), Palette768(256), {9, 5, 6, 7}));
  EXPECT_EQ(bmp.Pixels, (std::vector<uint8_t>{5, 6, 7}));
}

TEST(VeliskPng, UnknownChunksAreSkipped) {
  std::vector<uint8_t> png = test::kPngSignature;
  test::PutChunk(png, "IHDR", Ihdr(2, 1, 8, 3));
  // tRNS before the data and tEXt after it are both ignored, and no PLTE is given at all.
  test::PutChunk(png, "tRNS", {0, 0, 0});
  test::PutChunk(png, "IDAT", test::Deflate({0, 4, 5}));
  test::PutChunk(png, "tEXt", {'a', 0, 'b'});
  test::PutChunk(png, "IEND", {});
  EXPECT_EQ(DecodePng(png).Pixels, (std::vector<uint8_t>{4, 5}));
}

// 300 x 280 random indices make a compressed stream large enough for several IDAT chunks, which
// the ASSERT_GE below requires.
TEST(VeliskPng, WriterRoundTripsAndCutsIdatAt65536) {
  std::mt19937 rng(1);
  std::vector<uint8_t> indices(300 * 280);
  for (auto& v : indices) v = uint8_t(rng());
  const auto palette = Palette768(256);
  const auto png = EncodeIndexedPng(300, 280, indices, palette);
  // Walk the chunks: every IDAT but the last is 65536 bytes.
  std::vector<uint32_t> idat;
  // Chunks begin after the 8-byte signature. Each is a 4-byte big-endian length, a 4-byte type,
  // the data and a 4-byte CRC, hence the step of 12 + len.
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t len = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT") idat.push_back(len);
    at += 12 + len;
  }
  ASSERT_GE(idat.size(), 2u);
  // Only the last IDAT may be shorter than 65536 bytes.
  for (size_t i = 0; i + 1 < idat.size(); ++i) EXPECT_EQ(idat[i], 65536u);
  const TVeliskBitmap bmp = DecodePng(png);
  EXPECT_EQ(bmp.Pixels, indices);
  EXPECT_EQ(bmp.Palette[200].Red, 200);
  EXPECT_EQ(bmp.Palette[200].Green, 55);
}

TEST(VeliskPng, WriterRefusesWrongSizes) {
  const auto palette = Palette768(256);
  // Three indices cannot fill 2 x 2, and 255 palette entries are one short of the 256 required.
  EXPECT_THROW(EncodeIndexedPng(2, 2, std::vector<uint8_t>(3), palette), Error);
  EXPECT_THROW(EncodeIndexedPng(2, 2, std::vector<uint8_t>(4), Palette768(255)), Error);
}

TEST(VeliskPng, BoardIsWrittenAsTruecolour) {
  TVeliskBoard board(2, 1);
  board.Scanline(0)[0] = 0xF800;  // pure red
  board.Scanline(0)[1] = 0x07E0;  // pure green
  const TVeliskBitmap bmp = DecodePng(EncodeBoardPng(board));
  EXPECT_EQ(bmp.BitsPerPixel, 24);
  // 5-6-5 values are widened to full 8-bit channels, so 31 of red and 63 of green both become 255.
  EXPECT_EQ(bmp.Pixels, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0}));
}

// Gives the Error's message, or an empty string when decoding succeeds, so a table entry that
// stops failing shows as a mismatch.
std::string DecodeError(const std::vector<uint8_t>& bytes) {
  try {
    DecodePng(bytes);
  } catch (const Error& e) {
    return e.Message();
  }
  return "";
}

TEST(VeliskPng, Refusals) {
  const std::vector<uint8_t> row = {0, 1, 2};
  const auto pal = Palette768(4);
  auto withChunks = [](std::initializer_list<std::pair<std::string, std::vector<uint8_t>>> chunks) {
    std::vector<uint8_t> out = test::kPngSignature;
    for (const auto& [type, data] : chunks) test::PutChunk(out, type, data);
    return out;
  };
  const auto goodIdat = test::Deflate({0, 1, 2});
  // Only the first 4 compressed bytes are in IDAT, so the first row is still incomplete when a
  // tEXt chunk arrives.
  auto cutAfterIdat = [&]() {  // a row cut at a chunk end, continued by a non-IDAT chunk
    std::vector<uint8_t> z = test::Deflate({0, 1, 2, 0, 3, 4});
    return withChunks({{"IHDR", Ihdr(2, 2, 8, 3)},
                       {"IDAT", std::vector<uint8_t>(z.begin(), z.begin() + 4)},
                       {"tEXt", {}},
                       {"IEND", {}}});
  };
  std::vector<uint8_t> badZlib = goodIdat;
  // A zero first byte makes the zlib header name a compression method other than deflate.
  badZlib[0] = 0x00;
  std::vector<uint8_t> truncated = MakePng(Ihdr(2, 1, 8, 3), pal, row);
  // Dropping the last 20 bytes ends the file inside a chunk, which gives the read error listed
  // below.
  truncated.resize(truncated.size() - 20);
  std::vector<uint8_t> longIhdr = Ihdr(2, 1, 8, 3);
  // IHDR must be exactly 13 bytes, and one byte more is refused.
  longIhdr.push_back(0);

  // Each case pairs a bad file with its exact message. A PLTE of 771 bytes exceeds 256 entries,
  // and IDAT before IHDR or a second IHDR breaks the chunk order. A length of 0x7FFFFFFF in a
  // 16-byte file fails on the skip, at the byte where reading stopped.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"signature", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0}, "Invalid PNG Image"},
      {"interlaced", MakePng(Ihdr(2, 1, 8, 3, 1), pal, row), "Unsupported PNG Image"},
      {"4-bit indexed", MakePng(Ihdr(2, 1, 4, 3), pal, row), "Unsupported PNG Image"},
      {"greyscale", MakePng(Ihdr(2, 1, 8, 0), {}, row), "Unsupported PNG Image"},
      {"with alpha", MakePng(Ihdr(2, 1, 8, 6), {}, row), "Unsupported PNG Image"},
      {"16-bit", MakePng(Ihdr(2, 1, 16, 2), {}, row), "Unsupported PNG Image"},
      {"huge", MakePng(Ihdr(100000, 100000, 8, 3), pal, row), "Unsupported PNG Image"},
      {"long IHDR", withChunks({{"IHDR", longIhdr}}), "Invalid PNG Image"},
      {"long PLTE", withChunks({{"IHDR", Ihdr(2, 1, 8, 3)}, {"PLTE", std::vector<uint8_t>(771)}}),
       "Invalid PNG Image"},
      {"IEND with data", withChunks({{"IHDR", Ihdr(2, 1, 8, 3)}, {"IEND", {1}}}), "Invalid PNG Image"},
      {"IDAT first", withChunks({{"IDAT", goodIdat}, {"IHDR", Ihdr(2, 1, 8, 3)}}), "Invalid PNG Image"},
      {"second IHDR", withChunks({{"IHDR", Ihdr(2, 1, 8, 3)}, {"IHDR", Ihdr(4, 4, 8, 3)}}),
       "Invalid PNG Image"},
      {"cut row continued by another chunk", cutAfterIdat(), "Invalid PNG Image"},
      {"bad zlib", withChunks({{"IHDR", Ihdr(2, 1, 8, 3)}, {"IDAT", badZlib}, {"IEND", {}}}), "Zlib Error"},
      {"truncated", truncated,
       "Stream read error at byte 65: file is cut short or damaged (block needs 11 bytes, 7 remain)"},
      {"no IEND", withChunks({{"IHDR", Ihdr(2, 1, 8, 3)}}),
       "Stream read error at byte 33: file is cut short or damaged (integer needs 4 bytes, 0 remain)"},
      {"chunk longer than file", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x7F, 0xFF, 0xFF, 0xFF,
                                  't', 'E', 'X', 't'},
       "Stream read error at byte 16: file is cut short or damaged (skip needs 2147483647 bytes, "
       "0 remain)"},
  };
  // A file that decodes without error also fails here, because DecodeError then returns an empty
  // string.
  for (const auto& c : cases) EXPECT_EQ(DecodeError(c.file), c.message) << c.name;
}

TEST(VeliskPng, MissingHeaderGivesEmptyBitmap) {
  std::vector<uint8_t> png = test::kPngSignature;
  test::PutChunk(png, "IEND", {});
  // IEND without any IHDR gives an empty bitmap, not an error.
  EXPECT_TRUE(DecodePng(png).Empty());
  // Zero columns: each row is only its filter byte.
  EXPECT_TRUE(DecodePng(MakePng(Ihdr(0, 2, 8, 3), {}, {0, 0})).Empty());
}

}  // namespace
}  // namespace kestel
