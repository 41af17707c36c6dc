/*
 * Checks the BMP decoder on pictures built in memory by MakeBmp: indexed depths and row orders,
 * RLE4 and RLE8, 24-bit, and the messages of EInvalidGraphic for refused files. ImageFileTest then
 * writes files into a temporary directory for each test. Through LoadImageFile it shows that the
 * format is chosen from the leading bytes, and that failures are raised as FileError carrying the
 * path.
 */
#include "kit/VeliskBmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/FileUtils.h"
#include "kit/VeliskImage.h"
#include "kit/VeliskPng.h"

namespace kestel {
namespace {

// Put16 and Put32 write values little-endian, the byte order of BMP headers.
void Put16(std::vector<uint8_t>& o, uint32_t v) { o.insert(o.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  o.insert(o.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// A BMP with a 40-byte header; `palette` holds blue, green, red, reserved per entry and
// `data` the pixel bytes as stored.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bits, uint32_t compression,
                             const std::vector<uint8_t>& palette, const std::vector<uint8_t>& data,
                             uint32_t colorsUsed = 0) {
  // The file header takes 14 bytes and the info header 40, so pixel data starts after those and
  // the palette. The file-size and image-size fields both follow data.size(), the planes field is
  // 1, and the important-colours field is 0.
  std::vector<uint8_t> o = {'B', 'M'};
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
  Put32(o, offset + static_cast<uint32_t>(data.size()));
  Put32(o, 0);
  Put32(o, offset);
  Put32(o, 40);
  Put32(o, static_cast<uint32_t>(width));
  Put32(o, static_cast<uint32_t>(height));
  Put16(o, 1);
  Put16(o, bits);
  Put32(o, compression);
  Put32(o, static_cast<uint32_t>(data.size()));
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, colorsUsed);
  Put32(o, 0);
  o.insert(o.end(), palette.begin(), palette.end());
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

// Entries are blue, green, red and reserved, so entry 0 is red and entry 1 is blue. The decoder is
// expected to keep the reserved byte 9 as Flags.
const std::vector<uint8_t> kTwoColours = {0, 0, 255, 0, 255, 0, 0, 9};  // red, blue (flag 9)

// A 3-pixel row takes 3 bytes at 8 bits, 2 at 4 bits and 1 at 1 bit, and each row is padded to 4
// bytes. A positive height stores the bottom row first and a negative one the top row first. The
// decoded Pixels are top row first at 8 bits per pixel whatever the stored depth.
TEST(VeliskBmp, IndexedDepthsAndRowOrders) {
  const struct {
    const char* name;
    int32_t height;
    int bits;
    std::vector<uint8_t> data;
  } cases[] = {
      // 3 x 2 pictures of indices {1, 0, 1} over {0, 1, 1}; rows padded to 4 bytes.
      {"8-bit bottom-up", 2, 8, {0, 1, 1, 0, 1, 0, 1, 0}},
      {"8-bit top-down", -2, 8, {1, 0, 1, 0, 0, 1, 1, 0}},
      {"4-bit bottom-up", 2, 4, {0x01, 0x10, 0, 0, 0x10, 0x10, 0, 0}},
      {"1-bit top-down", -2, 1, {0b10100000, 0, 0, 0, 0b01100000, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TVeliskBitmap bmp = DecodeBmp(MakeBmp(3, c.height, c.bits, 0, kTwoColours, c.data));
    EXPECT_EQ(bmp.BitsPerPixel, 8);
    EXPECT_EQ(bmp.Width, 3);
    EXPECT_EQ(bmp.Height, 2);
    EXPECT_EQ(bmp.Pixels, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(bmp.Palette[0].Red, 255);
    EXPECT_EQ(bmp.Palette[1].Blue, 255);
    EXPECT_EQ(bmp.Palette[1].Flags, 9);
    // Entry 2 lies past the two stored colours and is expected to be black.
    EXPECT_EQ(bmp.Palette[2].Red | bmp.Palette[2].Green | bmp.Palette[2].Blue, 0);
  }
}

// The RLE8 bytes read as: {3,3} three 3s, {1,7} one 7, {0,0} end of line, {0,3,5,6,7,0} three
// literal bytes padded to an even count, {0,1} end of bitmap. The top row's fourth pixel is never
// written and stays 0.
TEST(VeliskBmp, RunLengthEncodings) {
  // RLE8: bottom row "3 3 3 7", delta to the next row, then absolute 5 6 7 (padded), end.
  const auto rle8 = DecodeBmp(MakeBmp(4, 2, 8, 1, kTwoColours,
                                      {3, 3, 1, 7, 0, 0, 0, 3, 5, 6, 7, 0, 0, 1}));
  EXPECT_EQ(rle8.Pixels, (std::vector<uint8_t>{5, 6, 7, 0, 3, 3, 3, 7}));
  // RLE4: bottom row a run of 1 2 1, row end, absolute 3 nibbles 4 5 6, end of bitmap.
  const auto rle4 = DecodeBmp(MakeBmp(4, 2, 4, 2, kTwoColours,
                                      {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}));
  EXPECT_EQ(rle4.Pixels, (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 1, 0}));
  // Runs past the row's end or the picture's are dropped; data that stops early leaves 0.
  const auto wild = DecodeBmp(MakeBmp(2, 2, 8, 1, kTwoColours, {200, 4, 0, 2, 50, 50, 1}));
  EXPECT_EQ(wild.Pixels, (std::vector<uint8_t>{0, 0, 4, 4}));
}

TEST(VeliskBmp, TruecolourLoadsAs24Bit) {
  // The stored order is blue, green, red plus one pad byte, and the decoder returns red, green,
  // blue.
  const auto bmp = DecodeBmp(MakeBmp(1, 1, 24, 0, {}, {10, 20, 30, 0}));
  EXPECT_EQ(bmp.BitsPerPixel, 24);
  EXPECT_EQ(bmp.Pixels, (std::vector<uint8_t>{30, 20, 10}));
}

// Malformed input is expected to give "Invalid BMP Image" and input that is well formed but not
// handled "Unsupported BMP Image". A top-down RLE picture counts as invalid, and the huge 2^20 by
// 2^20 picture as unsupported even though it has no pixel data.
TEST(VeliskBmp, Refusals) {
  std::vector<uint8_t> truncated = MakeBmp(3, 2, 8, 0, kTwoColours, {0, 1, 1, 0, 1, 0, 1, 0});
  // Dropping the last padding byte is enough to count the pixel data as cut.
  truncated.pop_back();
  std::vector<uint8_t> shortHeader = MakeBmp(1, 1, 8, 0, {}, {0, 0, 0, 0});
  // 30 bytes stops inside the 40-byte info header.
  shortHeader.resize(30);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"not a bitmap", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Invalid BMP Image"},
      {"too short", {'B', 'M', 0}, "Invalid BMP Image"},
      {"header cut", shortHeader, "Invalid BMP Image"},
      {"pixels cut", truncated, "Invalid BMP Image"},
      {"16-bit", MakeBmp(1, 1, 16, 0, {}, {0, 0, 0, 0}), "Unsupported BMP Image"},
      {"RLE8 at 4 bits", MakeBmp(1, 1, 4, 1, {}, {0, 1}), "Unsupported BMP Image"},
      {"JPEG inside", MakeBmp(1, 1, 8, 4, {}, {0, 1}), "Unsupported BMP Image"},
      {"top-down RLE", MakeBmp(1, -1, 8, 1, {}, {0, 1}), "Invalid BMP Image"},
      {"huge", MakeBmp(1 << 20, 1 << 20, 8, 0, {}, {}), "Unsupported BMP Image"},
  };
  // ADD_FAILURE lets the loop go on to the remaining cases. An exception other than
  // EInvalidGraphic would escape and fail the whole test.
  for (const auto& c : cases) {
    try {
      DecodeBmp(c.file);
      ADD_FAILURE() << c.name << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
  }
}

class ImageFileTest : public ::testing::Test {
protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + name;
    WriteFileAtomic(path, bytes);
    return path;
  }
  void SetUp() override {
    // The directory name holds the process id and the test name, so concurrent runs and tests each
    // get their own. The trailing '/' lets Write join the path by plain concatenation.
    dir_ = std::filesystem::temp_directory_path() /
           ("kestel-image-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    dir_ += '/';
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// Each file carries the other format's extension and still decodes, so the extension plays no
// part.
TEST_F(ImageFileTest, FormatComesFromTheBytesNotTheName) {
  const std::string bmpNamedPng = Write("pic.png", MakeBmp(1, 1, 8, 0, kTwoColours, {1, 0, 0, 0}));
  EXPECT_EQ(LoadImageFile(bmpNamedPng).Pixels, std::vector<uint8_t>{1});
  std::vector<uint8_t> palette(768, 0);
  const std::string pngNamedBmp = Write("pic.bmp", EncodeIndexedPng(1, 1, std::vector<uint8_t>{4}, palette));
  EXPECT_EQ(LoadImageFile(pngNamedBmp).Pixels, std::vector<uint8_t>{4});
}

// A width of 0 gives "A bitmap is empty". A PNG signature cut after four bytes gives "Invalid PNG
// Image", and its what() text includes the file name.
TEST_F(ImageFileTest, ErrorsNameTheFile) {
  const std::string empty = Write("empty.bmp", MakeBmp(0, 5, 8, 0, {}, {}));
  try {
    LoadImageFile(empty);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "A bitmap is empty");
    EXPECT_EQ(e.Path(), empty);
  }
  const std::string junk = Write("junk.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  try {
    LoadImageFile(junk);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.Message(), "Invalid PNG Image");
    EXPECT_NE(std::string(e.what()).find("junk.png"), std::string::npos);
  }
  // A file that is none of the three formats says so, not that it is a bad bitmap.
  const struct { const char* name; std::vector<uint8_t> bytes; const char* message; } others[] = {
      {"gif.png", {'G', 'I', 'F', '8', '9', 'a'}, "not a BMP, PNG or XYZ picture (it begins with \"GIF8\")"},
      {"jpeg.bmp", {0xFF, 0xD8, 0xFF, 0xE0, 0}, "not a BMP, PNG or XYZ picture (it begins with the bytes FF D8 FF E0)"},
      {"b.xyz", {'B'}, "not a BMP, PNG or XYZ picture (it begins with \"B\")"},
      {"none.png", {}, "not a BMP, PNG or XYZ picture (the file is empty)"}};
  // A printable start is quoted, a non-printable one is shown as hex bytes, and an empty file is
  // named as empty. The first four bytes are used, or fewer if the file is shorter.
  for (const auto& c : others) {
    const std::string path = Write(c.name, c.bytes);
    try {
      LoadImageFile(path);
      ADD_FAILURE() << c.name;
    } catch (const FileError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.Path(), path);
    }
  }
}

}  // namespace
}  // namespace kestel
