// The chipset description (games/demo/art/chipset.txt): which named tile sits in which slot of
// the 480 x 256 picture, its terrain and passage. Maps, the painter and the database all read it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestel::demo {

enum class SlotKind { Water, Animated, Autotile, Lower, Upper };

struct TileSlot {
  SlotKind kind = SlotKind::Lower;
  int index = 0;  // water kind, animated tile, autotile block, plain lower or upper tile number
  std::string name;
  std::string terrain;  // lower-layer slots only
  int passage = 15;
  std::vector<std::string> joins;  // autotiles: names that count as the same; "*" all
  int line = 0;
};

struct ChipsetDef {
  int id = 1;
  std::string name, picture;
  int waterAnimation = 0, animationSpeed = 0;
  std::vector<TileSlot> slots;
  std::map<std::string, size_t> byName;

  const TileSlot* Find(const std::string& name) const;
  // Chip index of a lower-layer slot (0..161) for the terrain and passage tables.
  static int LowerChipIndex(const TileSlot& s);
};

ChipsetDef ParseChipset(const std::string& text, const std::string& source);

}  // namespace kestel::demo
