/*
 * Checks the indexed picture format through its encoder and decoder. A file is "XYZ1", then width
 * and height as little-endian 16-bit values, then one zlib stream holding a 768-byte palette
 * followed by one index per pixel. Round trips compare the pixels and palette entries. A stream
 * that stops early is padded with zeros. Bad headers and bad streams must throw Error with a fixed
 * message.
 */
#include "kit/VeliskXyz.h"

#include <gtest/gtest.h>

#include <random>

#include "ImageTestUtil.h"

namespace kestel {
namespace {

// Entry n takes bytes 3n to 3n+2, each i * 31 wrapped modulo 256, so entry 1 is 93, 124, 155.
std::vector<uint8_t> TestPalette() {
  std::vector<uint8_t> p(768);
  for (int i = 0; i < 768; ++i) p[i] = uint8_t(i * 31);
  return p;
}

// Uncompresses into `room` bytes and then shrinks to the length zlib reports, so callers can
// compare the exact inflated size; a failing call is recorded but still returns.
std::vector<uint8_t> Inflate(const uint8_t* data, size_t size, size_t room) {
  std::vector<uint8_t> out(room);
  uLongf outSize = static_cast<uLongf>(room);
  EXPECT_EQ(uncompress(out.data(), &outSize, data, static_cast<uLong>(size)), Z_OK);
  out.resize(outSize);
  return out;
}

TEST(VeliskXyz, ScreenSizedPictureRoundTripsAndInflatesToExactSize) {
  std::mt19937 rng(5);
  std::vector<uint8_t> indices(320 * 240);
  for (auto& v : indices) v = uint8_t(rng() % 40);
  const auto xyz = EncodeIndexedXyz(320, 240, indices, TestPalette());
  ASSERT_GE(xyz.size(), 8u);
  EXPECT_EQ(std::string(xyz.begin(), xyz.begin() + 4), "XYZ1");
  EXPECT_EQ(xyz[4] | (xyz[5] << 8), 320);
  EXPECT_EQ(xyz[6] | (xyz[7] << 8), 240);
  // 768 palette bytes plus 76,800 indices gives 77,568 bytes, which fits in the 200,000 bytes of
  // room.
  EXPECT_EQ(Inflate(xyz.data() + 8, xyz.size() - 8, 200000).size(), 768u + 320 * 240);

  const TVeliskBitmap bmp = DecodeXyz(xyz);
  EXPECT_EQ(bmp.Width, 320);
  EXPECT_EQ(bmp.Height, 240);
  EXPECT_EQ(bmp.Pixels, indices);
  EXPECT_EQ(bmp.Palette[1].Red, uint8_t(3 * 31));
  EXPECT_EQ(bmp.Palette[1].Blue, uint8_t(5 * 31));
}

TEST(VeliskXyz, StreamEndingEarlyLeavesTheRestZero) {
  std::vector<uint8_t> raw = TestPalette();
  raw.insert(raw.end(), {7, 8, 9});  // 3 of 6 pixels
  // The header says 3 by 2, so 6 pixels are expected, though the stream stops after 3.
  std::vector<uint8_t> file = {'X', 'Y', 'Z', '1', 3, 0, 2, 0};
  const auto z = test::Deflate(raw);
  file.insert(file.end(), z.begin(), z.end());
  EXPECT_EQ(DecodeXyz(file).Pixels, (std::vector<uint8_t>{7, 8, 9, 0, 0, 0}));
}

TEST(VeliskXyz, Refusals) {
  const auto good = EncodeIndexedXyz(2, 2, std::vector<uint8_t>{1, 2, 3, 4}, TestPalette());
  auto expect = [](const std::vector<uint8_t>& file, const std::string& message) {
    try {
      DecodeXyz(file);
      ADD_FAILURE() << "accepted, expected " << message;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), message);
    }
  };
  expect({'X', 'Y', 'Z', '2', 1, 0, 1, 0}, "Invalid XYZ Image");
  expect({'X', 'Y', 'Z'}, "Invalid XYZ Image");
  expect({'X', 'Y', 'Z', '1', 0xFF, 0xFF, 0xFF, 0xFF}, "Invalid XYZ Image");  // too large
  // Dropping the last 6 bytes cuts the zlib stream short.
  std::vector<uint8_t> cut(good.begin(), good.end() - 6);
  expect(cut, "Zlib Error");
  std::vector<uint8_t> garbage = good;
  // Byte 8 is the first byte of the zlib stream, just after the header.
  garbage[8] = 0x12;
  expect(garbage, "Zlib Error");
  std::vector<uint8_t> tooMuch = {'X', 'Y', 'Z', '1', 1, 0, 1, 0};  // data longer than the picture
  // A 1 by 1 picture inflates to 768 + 1 = 769 bytes, so 800 is too many.
  const auto z = test::Deflate(std::vector<uint8_t>(800, 1));
  tooMuch.insert(tooMuch.end(), z.begin(), z.end());
  expect(tooMuch, "Zlib Error");
}

TEST(VeliskXyz, WriterRefusesTruecolour) {
  TVeliskBitmap bmp;
  bmp.Allocate(1, 1, 24);
  EXPECT_THROW(EncodeXyz(bmp), Error);
}

}  // namespace
}  // namespace kestel
