/*
 * Reads and writes map units: tile layers with optional wrapping, Map%.4d.lmu naming and folder
 * scans, and the TLcfMap record. LoadMap reaches LoadFile through ParseFile, and LoadFile clears
 * the map, checks the signature and reads the record. While reading, DescribeField sizes each
 * layer chunk from the Width and Height read so far. AfterLoad then checks the size, fits both
 * layers and sets wrapping from LoopType.
 */
#include "data/LD_Map.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>

#include "BuildConfig.h"
#include "common/FileUtils.h"
#include "data/DataFile.h"

namespace kestel {
using namespace fields;

void TLcfMapLayer::Fill() { std::fill(Cells.begin(), Cells.end(), FillValue); }

// Negative sizes count as 0. Shrinking 20 x 15 to 10 x 20 keeps columns 0-9 of rows 0-14, and
// every other cell becomes FillValue.
void TLcfMapLayer::Resize(int32_t w, int32_t h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<uint16_t> cells(static_cast<size_t>(w) * h, FillValue);
  for (int y = 0; y < std::min(h, Height); ++y) {
    for (int x = 0; x < std::min(w, Width); ++x) cells[static_cast<size_t>(y) * w + x] = Cells[static_cast<size_t>(y) * Width + x];
  }
  Cells = std::move(cells);
  Width = w;
  Height = h;
}

int TLcfMapLayer::TileAt(int x, int y) const {
  // With Width 20, x = -1 gives ((-1 % 20) + 20) % 20 = 19 and x = 45 gives 5. The Width > 0 test
  // avoids a modulo by zero on an empty layer.
  if (WrapX && Width > 0 && (x < 0 || x >= Width)) x = ((x % Width) + Width) % Width;
  if (WrapY && Height > 0 && (y < 0 || y >= Height)) y = ((y % Height) + Height) % Height;
  if (x < 0 || y < 0 || x >= Width || y >= Height) return -1;
  return Cells[static_cast<size_t>(y) * Width + x];
}

void TLcfMapLayer::SetTile(int x, int y, uint16_t tile) {
  if (x >= 0 && y >= 0 && x < Width && y < Height) Cells[static_cast<size_t>(y) * Width + x] = tile;
}

std::string TLcfBaseMapUnit::FileName(int id) {
  char name[32];
  // %.4d pads to at least four digits: 7 gives Map0007.lmu and 12345 gives Map12345.lmu.
  std::snprintf(name, sizeof name, "Map%.4d.lmu", id);
  return name;
}

bool TLcfBaseMapUnit::IsFileName(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto is = [&](std::string_view part, size_t at) {
    for (size_t i = 0; i < part.size(); ++i)
      if (lower(name[at + i]) != part[i]) return false;
    return true;
  };
  // The length test runs first so is() never reads past the name. MAP0001.LMU passes, while
  // Map001.lmu is too short.
  if (name.size() < 11 || !is("map", 0) || !is(".lmu", name.size() - 4)) return false;
  return std::all_of(name.begin() + 3, name.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> TLcfBaseMapUnit::FilesIn(const std::string& gameFolder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(gameFolder.empty() ? "." : gameFolder.c_str())) {
    while (const dirent* e = ::readdir(dir))
      if (IsFileName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(dir);
  }
  // Names sort by byte value, so MAP0001.lmu comes before Map0001.lmu.
  std::sort(names.begin(), names.end());
  return names;
}

void TLcfBaseMapUnit::LoadFile(TByteReader& stream) {
  // Fields the file omits get their defaults rather than the previous map's values.
  Clear();
  ReadSignature(stream, build::kMapUnitSignature, "KESTEL_MAPUNIT_SIGNATURE",
                "not a map file");
  LoadFromStream(stream);
}

void TLcfBaseMapUnit::SaveFile(TByteWriter& stream) {
  WriteSignature(stream, build::kMapUnitSignature);
  SaveToStream(stream);
}

void TLcfBaseMapUnit::LoadFromFile(const std::string& path) {
  ParseFile(path, [this](TByteReader& stream) { LoadFile(stream); });
}

void TLcfBaseMapUnit::SaveToFile(const std::string& path) {
  // The image is built in memory first, so a failure while serialising writes nothing.
  TByteWriter w;
  SaveFile(w);
  WriteFileAtomic(path, w.Bytes());
}

void TLcfBaseMapUnit::LoadMap(int id, const std::string& gameFolder) {
  LoadFromFile(GameFilePath(gameFolder, FileName(id)));
  // The ID comes from the argument and overrides whatever loading set.
  SetID(id);
}

constexpr TFieldRow kMapRows[] = {
    Int<&TLcfMap::ChipSetID>(1, "ChipSetID", 1),
    Int<&TLcfMap::Width>(2, "Width", 20),
    Int<&TLcfMap::Height>(3, "Height", 15),
    Raw<&TLcfMap::LoopType>(11, "LoopType"),
    Byte<&TLcfMap::UsePanorama>(31, "UsePanorama", 0),
    Str<&TLcfMap::PanoramaName>(32, "PanoramaName"),
    Byte<&TLcfMap::PanoramaLoopX>(33, "PanoramaLoopX", 0),
    Byte<&TLcfMap::PanoramaLoopY>(34, "PanoramaLoopY", 0),
    Byte<&TLcfMap::PanoramaAutoX>(35, "PanoramaAutoX", 0),
    Int<&TLcfMap::PanoramaSpeedX>(36, "PanoramaSpeedX", 0),
    Byte<&TLcfMap::PanoramaAutoY>(37, "PanoramaAutoY", 0),
    Int<&TLcfMap::PanoramaSpeedY>(38, "PanoramaSpeedY", 0),
    Custom(71, nullptr, TFieldKind::Fixed, TFieldHint::Words),  // lower layer, Width x Height
    Custom(72, nullptr, TFieldKind::Fixed, TFieldHint::Words),  // upper layer
    Nested<&TLcfMap::Events>(81, "Events"),
    Int<&TLcfMap::EditCount>(91, "EditCount", 0),
};
const TRecordSchema TLcfMap::kSchema{"TLcfMap", kMapRows};

void TLcfMap::Clear() {
  TCatalogBaseItem::Clear();
  Lower.Reset();
  Upper.Reset();
  Lower.WrapX = Lower.WrapY = Upper.WrapX = Upper.WrapY = false;
}

void TLcfMap::CheckSize() const {
  // The product is taken in 64 bits so it cannot overflow. kMaxCells is 4194304, so 2048 x 2048
  // passes and 2049 x 2048 throws.
  if (Width < 1 || Height < 1 || int64_t{Width} * Height > kMaxCells) {
    throw EStreamRead("map size " + std::to_string(Width) + " x " + std::to_string(Height) +
                      " is out of range");
  }
}

void TLcfMap::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  if (chunk != 71 && chunk != 72) return TCatalogBaseItem::DescribeField(chunk, d, reading);
  TLcfMapLayer& layer = chunk == 71 ? Lower : Upper;
  if (reading) {
    // The size read so far decides; a chunk of another length leaves the layer filled.
    CheckSize();
    // Fill clears the cells that Resize kept, so only the chunk decides the layer's content.
    layer.Resize(Width, Height);
    layer.Fill();
  }
  // Each tile takes two bytes, so a 20 x 15 layer is a 600-byte chunk.
  d = TCatalogVarData(TFieldKind::Fixed, layer.Cells.data(),
                      static_cast<uint32_t>(layer.Cells.size() * sizeof(uint16_t)));
}

void TLcfMap::AfterLoad() {
  // Layers the file lacks still take the map's size, so every cell of the map has a tile.
  CheckSize();
  FitLayers();
  // LoopType 1 wraps vertically, 2 horizontally and 3 both; any other value wraps neither axis.
  const bool wrapX = LoopType == 2 || LoopType == 3;
  const bool wrapY = LoopType == 1 || LoopType == 3;
  Lower.WrapX = Upper.WrapX = wrapX;
  Lower.WrapY = Upper.WrapY = wrapY;
}

void TLcfMap::FitLayers() {
  if (Lower.Width != Width || Lower.Height != Height) Lower.Resize(Width, Height);
  if (Upper.Width != Width || Upper.Height != Height) Upper.Resize(Width, Height);
}

// Keeps each layer chunk exactly Width x Height cells when saving.
void TLcfMap::BeforeSave() { FitLayers(); }

}  // namespace kestel
