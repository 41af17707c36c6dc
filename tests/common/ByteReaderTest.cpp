// The bounded cursor: fixed-width reads in both byte orders, the end of the data, and the
// offset and error its owner sees.
#include "common/ByteReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestel {
namespace {

using Bytes = std::vector<uint8_t>;

struct TReadCase {
  const char* name;
  std::function<uint32_t(TByteReader&)> read;
  size_t width;
  uint32_t expected;  // over the bytes 12 34 56 78
};

const TReadCase kReads[] = {
    {"byte", [](TByteReader& r) { return r.ReadByte(); }, 1, 0x12},
    {"LE16", [](TByteReader& r) { return r.ReadLE16(); }, 2, 0x3412},
    {"LE32", [](TByteReader& r) { return r.ReadLE32(); }, 4, 0x78563412},
    {"BE16", [](TByteReader& r) { return r.ReadBE16(); }, 2, 0x1234},
    {"BE24", [](TByteReader& r) { return r.ReadBE24(); }, 3, 0x123456},
    {"BE32", [](TByteReader& r) { return r.ReadBE32(); }, 4, 0x12345678},
};

TEST(ByteReader, FixedWidthReadsTakeTheirBytesInOrderUpToTheEnd) {
  const Bytes bytes = {0x12, 0x34, 0x56, 0x78};
  for (const TReadCase& c : kReads) {
    // Exactly enough bytes: the value, and the cursor stands at the end.
    TByteReader exact(bytes.data(), c.width);
    EXPECT_EQ(c.read(exact), c.expected) << c.name;
    EXPECT_TRUE(exact.AtEnd()) << c.name;
    // One byte short: refused without moving, so nothing past the end is ever read.
    TByteReader shortOne(bytes.data(), c.width - 1);
    EXPECT_THROW(c.read(shortOne), EStreamRead) << c.name;
    EXPECT_EQ(shortOne.Position(), 0u) << c.name;
  }
}

TEST(ByteReader, ErrorNamesTheByteWithinTheWholeFile) {
  const Bytes bytes = {1, 2, 3, 4, 5, 6};
  const struct {
    const char* name;
    std::function<void(TByteReader&)> read;
    const char* message;
  } cases[] = {
      {"value across the end", [](TByteReader& r) { r.ReadBE32(); },
       "Stream read error at byte 3: file is cut short or damaged (integer needs 4 bytes, 2 remain)"},
      {"block", [](TByteReader& r) { r.Take(3); },
       "Stream read error at byte 3: file is cut short or damaged (block needs 3 bytes, 2 remain)"},
      {"skip", [](TByteReader& r) { r.Skip(5); },
       "Stream read error at byte 3: file is cut short or damaged (skip needs 5 bytes, 2 remain)"},
      {"seek", [](TByteReader& r) { r.Seek(4); }, "Stream read error at byte 3: seek past the end"},
  };
  for (const auto& c : cases) {
    TByteReader file(bytes);
    file.Skip(2);
    TByteReader view = file.Sub(3);  // bytes 2..4 of the file
    view.Skip(1);
    try {
      c.read(view);
      ADD_FAILURE() << c.name << " read past the end";
    } catch (const EStreamRead& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
  }
}

TEST(ByteReader, CompressedIntegerCutShortNamesTheByte) {
  const Bytes bytes = {0x05, 0x81};  // the second integer's continuation never comes
  TByteReader r(bytes);
  r.ReadCompressed();
  try {
    r.ReadCompressed();
    FAIL() << "read past the end";
  } catch (const EStreamRead& e) {
    EXPECT_EQ(e.Message(),
              "Stream read error at byte 2: file is cut short or damaged (integer runs past the end)");
  }
}

struct EOwnError {
  size_t offset;
};

TEST(ByteReader, OwnersRaiseTheirOwnErrorAlsoFromViews) {
  const Bytes bytes = {1, 2, 3};
  TByteReader file(bytes, [](size_t offset, const std::string&) { throw EOwnError{offset}; });
  file.Skip(1);
  TByteReader view = file.Sub(2);
  view.ReadLE16();
  try {
    view.ReadByte();
    FAIL();
  } catch (const EOwnError& e) {
    EXPECT_EQ(e.offset, 3u);
  }
  // A failure that returns still stops the read.
  TByteReader lax(bytes, [](size_t, const std::string&) {});
  EXPECT_THROW(lax.Skip(4), EStreamRead);
}

}  // namespace
}  // namespace kestel
