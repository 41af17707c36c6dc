// Battle animations of the database (chunk 19): frames of cells cut from a "Battle" picture,
// and timings that play sounds and flash the target or the screen. Drawn by the battle
// animation graphics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_System.h"

namespace kestel {

enum class TAnimScope : uint8_t { Target = 0, Screen = 1 };
enum class TAnimPosition : uint8_t { Top = 0, Middle = 1, Bottom = 2 };
enum class TFlashScope : uint8_t { None = 0, Target = 1, Screen = 2 };

// One cell of a frame: a cell of the graphic, placed, zoomed and tinted.
class TLcfAnimationCellItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  uint8_t Visible = 1;
  int32_t CellIndex = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Zoom = 100;
  int32_t Red = 100;
  int32_t Green = 100;
  int32_t Blue = 100;
  int32_t Saturation = 100;
  int32_t Transparency = 0;
};

class TLcfAnimationCell : public TCatalogOf<TLcfAnimationCellItem> {
public:
  TLcfAnimationCell() : TCatalogOf("Invalid Animation Cell") {}
};

// One frame.
class TLcfAnimationPatternItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  TLcfAnimationCell Cells;
};

class TLcfAnimationPattern : public TCatalogOf<TLcfAnimationPatternItem> {
public:
  TLcfAnimationPattern() : TCatalogOf("Invalid Animation Frame") {}
};

// A sound and a flash at one frame.
class TLcfAnimationTimingItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  int32_t Frame = 0;
  TLcfSound Sound;
  TFlashScope FlashScope = TFlashScope::None;
  int32_t FlashRed = 31;
  int32_t FlashGreen = 31;
  int32_t FlashBlue = 31;
  int32_t FlashStrength = 31;
  int32_t EditorSetting8 = 0;  // not used by the player, kept for writing back
};

class TLcfAnimationTiming : public TCatalogOf<TLcfAnimationTimingItem> {
public:
  TLcfAnimationTiming() : TCatalogOf("Invalid Animation Timing") {}
};

class TLcfAnimationItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kClearedFrames = 20;
  std::string Name;
  std::string GraphicName;
  TLcfAnimationTiming Timings;
  TAnimScope AnimScope = TAnimScope::Target;
  TAnimPosition AnimPosition = TAnimPosition::Bottom;
  TLcfAnimationPattern Frames;

  // 20 empty frames; the animation counts as fresh again.
  void Clear() override;
  void Assign(const TCatalogBaseItem& source) override;
  // A fresh animation parses its record and keeps a copy of the bytes; one already read steps
  // over as many bytes as its copy holds without parsing them again.
  void LoadFromStream(TByteReader& stream) override;
  bool Fresh() const { return readCopy_.empty(); }

private:
  std::vector<uint8_t> readCopy_;
};

// Not cleared before reading: items beyond the stored count are dropped, the stored items are
// read into their places, and animations already read are not parsed again.
class TLcfAnimation : public TCatalogOf<TLcfAnimationItem> {
public:
  TLcfAnimation() : TCatalogOf("Invalid Name Of Battle Animations") {}
  void LoadFromStream(TByteReader& stream) override;
};

}  // namespace kestel
