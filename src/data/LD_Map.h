// Map unit files "Map%.4d.lmu": a map's size, chipset, wrapping, panorama, two layers of tile IDs
// and its events. The map runtime loads the party's map into one TLcfMap whenever it changes;
// the chipset renderer and the character-graphic cache are refreshed by the runtime afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Catalog.h"
#include "data/LD_Event.h"

namespace kestel {

// One layer of 16-bit tile IDs, row by row.
class TLcfMapLayer {
public:
  explicit TLcfMapLayer(uint16_t fillValue) : FillValue(fillValue) { Reset(); }

  int32_t Width = 0;
  int32_t Height = 0;
  bool WrapX = false;
  bool WrapY = false;
  uint16_t FillValue;
  std::vector<uint16_t> Cells;

  void Reset() { Resize(20, 15), Fill(); }  // 20 x 15 of FillValue
  void Fill();
  // A w x h layer of FillValue with the old cells kept where both sizes hold them.
  void Resize(int32_t w, int32_t h);
  // The tile at (x, y) after wrapping along the axes that wrap; -1 outside the layer.
  int TileAt(int x, int y) const;
  void SetTile(int x, int y, uint16_t tile);
};

// A catalog item stored as a file of its own behind a signature.
class TLcfBaseMapUnit : public TCatalogItem {
public:
  virtual void LoadFromFile(const std::string& path);
  virtual void SaveToFile(const std::string& path);
  // The file image: signature, then the record.
  void LoadFile(TByteReader& stream);
  void SaveFile(TByteWriter& stream);
  // "Map%.4d.lmu" in `gameFolder`; loads it and takes `id` as the ID.
  void LoadMap(int id, const std::string& gameFolder);
  static std::string FileName(int id);
  // Whether `name` is a map unit's file name: "Map", at least four digits, ".lmu", in any case
  // (a folder written on a case-blind system may hold "MAP0001.LMU").
  static bool IsFileName(std::string_view name);
  // The map unit files in `gameFolder`, names as stored, sorted.
  static std::vector<std::string> FilesIn(const std::string& gameFolder);
};

class TLcfMap : public TLcfBaseMapUnit {
public:
  KESTEL_RECORD_SCHEMA
  // Larger maps are refused as damaged files rather than allocated.
  static constexpr int64_t kMaxCells = int64_t{1} << 22;

  int32_t ChipSetID = 1;
  int32_t Width = 20;
  int32_t Height = 15;
  uint8_t LoopType = 0;  // 0 none, 1 vertical, 2 horizontal, 3 both
  uint8_t UsePanorama = 0;
  std::string PanoramaName;
  uint8_t PanoramaLoopX = 0, PanoramaLoopY = 0;
  uint8_t PanoramaAutoX = 0;
  int32_t PanoramaSpeedX = 0;
  uint8_t PanoramaAutoY = 0;
  int32_t PanoramaSpeedY = 0;
  TLcfMapLayer Lower{0};
  TLcfMapLayer Upper{10000};
  TLcfEvent Events;
  int32_t EditCount = 0;

  explicit TLcfMap(int32_t id = 0) {
    SetID(id);
    Clear();
  }
  void Clear() override;
  void DescribeField(int chunk, TCatalogVarData& d, bool reading) override;
  // Gives both layers the map's Width and Height (as saving does).
  void FitLayers();

protected:
  void AfterLoad() override;
  void BeforeSave() override;

private:
  void CheckSize() const;
};

}  // namespace kestel
