/*
 * Declares the field layouts of battle animations, from cell to frame to timing to whole
 * animation, and reads the animation table without clearing it first. Each animation keeps the
 * bytes of its first read. Later reads of the table step over those bytes, so parsed animations
 * stay as they are, trailing items are dropped and new IDs are created.
 */
#include "data/LD_Animation.h"

namespace kestel {
using namespace fields;

using C = TLcfAnimationCellItem;
constexpr TFieldRow kCellRows[] = {
    Byte<&C::Visible>(1, "Visible", 1),
    Int<&C::CellIndex>(2, "CellIndex", 0),
    Int<&C::X>(3, "X", 0),
    Int<&C::Y>(4, "Y", 0),
    Int<&C::Zoom>(5, "Zoom", 100),
    Int<&C::Red>(6, "Red", 100),
    Int<&C::Green>(7, "Green", 100),
    Int<&C::Blue>(8, "Blue", 100),
    Int<&C::Saturation>(9, "Saturation", 100),
    Int<&C::Transparency>(10, "Transparency", 0),
};
const TRecordSchema TLcfAnimationCellItem::kSchema{"TLcfAnimationCellItem", kCellRows};

constexpr TFieldRow kPatternRows[] = {
    Nested<&TLcfAnimationPatternItem::Cells>(1, "Cells"),
};
const TRecordSchema TLcfAnimationPatternItem::kSchema{"TLcfAnimationPatternItem", kPatternRows};

using T = TLcfAnimationTimingItem;
constexpr TFieldRow kTimingRows[] = {
    Int<&T::Frame>(1, "Frame", 0),
    Nested<&T::Sound>(2, "Sound"),
    Raw<&T::FlashScope>(3, "FlashScope"),
    Int<&T::FlashRed>(4, "FlashRed", 31),
    Int<&T::FlashGreen>(5, "FlashGreen", 31),
    Int<&T::FlashBlue>(6, "FlashBlue", 31),
    Int<&T::FlashStrength>(7, "FlashStrength", 31),
    Int<&T::EditorSetting8>(8, nullptr, 0),
};
const TRecordSchema TLcfAnimationTimingItem::kSchema{"TLcfAnimationTimingItem", kTimingRows};

using A = TLcfAnimationItem;
constexpr TFieldRow kAnimationRows[] = {
    Str<&A::Name>(1, "Name"),
    Str<&A::GraphicName>(2, "GraphicName"),
    Nested<&A::Timings>(6, "Timings"),
    Raw<&A::AnimScope>(9, "AnimScope"),
    Raw<&A::AnimPosition>(10, "AnimPosition", 2),
    Nested<&A::Frames>(12, "Frames"),
};
const TRecordSchema TLcfAnimationItem::kSchema{"TLcfAnimationItem", kAnimationRows};

void TLcfAnimationItem::Clear() {
  TCatalogBaseItem::Clear();
  for (int i = 0; i < kClearedFrames; ++i) Frames.Add();
  readCopy_.clear();
}

void TLcfAnimationItem::Assign(const TCatalogBaseItem& source) {
  Clear();  // fresh, so the source's bytes are parsed
  TCatalogBaseItem::Assign(source);
}

void TLcfAnimationItem::LoadFromStream(TByteReader& stream) {
  if (!Fresh()) {
    // Assumes the stored record is as long as the one read before: a first read of 300 bytes makes
    // every later read skip exactly 300 bytes.
    stream.Skip(readCopy_.size());
    return;
  }
  // Taken before the base read so the copy covers exactly the bytes it consumed; if that read
  // throws, the copy stays empty and the item stays fresh.
  const uint8_t* start = stream.Current();
  TCatalogBaseItem::LoadFromStream(stream);
  readCopy_.assign(start, stream.Current());
}

void TLcfAnimation::LoadFromStream(TByteReader& stream) {
  try {
    uint32_t n = stream.ReadCount(2, "catalog");
    while (static_cast<uint32_t>(Count()) > n) Delete(Items(Count() - 1)->ID);
    for (uint32_t i = 0; i < n; ++i) {
      int32_t id = stream.ReadInt();
      FindOrCreate(id).LoadFromStream(stream);
    }
  } catch (...) {
    // On any failure the whole table is cleared before rethrowing, so no mix of old and newly read
    // items is left behind.
    Clear();
    throw;
  }
}

}  // namespace kestel
