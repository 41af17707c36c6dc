/*
 * Reads the chipset text into a ChipsetDef, one slot per line, and answers lookups by name and by
 * lower-layer chip index. ParseChipset checks every slot as it goes: the slot number must be in
 * range for its kind, tile names must be unique across all kinds, and no two slots may share a
 * kind and number.
 */
#include "DemoChipset.h"

#include <sstream>

#include "DemoText.h"
#include "common/Error.h"

namespace kestel::demo {

const TileSlot* ChipsetDef::Find(const std::string& n) const {
  auto it = byName.find(n);
  // The pointer points into slots, so it is valid only until slots is appended to.
  return it == byName.end() ? nullptr : &slots[it->second];
}

// Packs the four lower kinds into one range using ParseChipset's limits: water 0..2, animated
// 3..5, autotile 6..17, plain lower 18..161. For example, plain lower tile 5 gives 23.
int ChipsetDef::LowerChipIndex(const TileSlot& s) {
  switch (s.kind) {
    case SlotKind::Water: return s.index;
    case SlotKind::Animated: return 3 + s.index;
    case SlotKind::Autotile: return 6 + s.index;
    case SlotKind::Lower: return 18 + s.index;
    case SlotKind::Upper: return -1;
  }
  return -1;
}

ChipsetDef ParseChipset(const std::string& text, const std::string& source) {
  ChipsetDef def;
  TokenLines lines(text, source);
  while (lines.Next()) {
    auto& t = lines.tokens;
    const std::string& where = lines.where;
    const std::string& k = t[0].text;
    // The header may appear anywhere, and a later header overwrites an earlier one.
    if (k == "chipset") {
      if (t.size() < 6) throw Error(where + ": chipset ID \"Name\" PICTURE water-animation speed");
      def.id = ToInt(t[1].text, where);
      def.name = t[2].text;
      def.picture = t[3].text;
      def.waterAnimation = ToInt(t[4].text, where);
      def.animationSpeed = ToInt(t[5].text, where);
      continue;
    }
    TileSlot s;
    s.line = lines.number;
    if (k == "water") s.kind = SlotKind::Water;
    else if (k == "animated") s.kind = SlotKind::Animated;
    else if (k == "autotile") s.kind = SlotKind::Autotile;
    else if (k == "lower") s.kind = SlotKind::Lower;
    else if (k == "upper") s.kind = SlotKind::Upper;
    else throw Error(where + ": unknown line '" + k + "'");
    if (t.size() < 3) throw Error(where + ": slot number and name expected");
    s.index = ToInt(t[1].text, where);
    s.name = t[2].text;
    // Limits are 3 for water and animated, 12 for autotile, and 144 for lower and upper.
    const int limit = s.kind == SlotKind::Water || s.kind == SlotKind::Animated ? 3
                      : s.kind == SlotKind::Autotile                          ? 12
                                                                              : 144;
    if (s.index < 0 || s.index >= limit) throw Error(where + ": slot number out of range");
    for (size_t i = 3; i < t.size(); ++i) {
      const std::string& key = t[i].text;
      if (key == "terrain" && i + 1 < t.size()) {
        s.terrain = t[++i].text;
      } else if (key == "pass" && i + 1 < t.size()) {
        // Words map to fixed passage values and anything else must be a number. "above" is 15 with
        // bit 16 added.
        const std::string& v = t[++i].text;
        if (v == "pass") s.passage = 15;
        else if (v == "block") s.passage = 0;
        else if (v == "above") s.passage = 15 | 16;
        else if (v == "counter") s.passage = 64;
        else s.passage = ToInt(v, where);
      } else if (key == "joins") {
        while (i + 1 < t.size()) s.joins.push_back(t[++i].text);
      } else {
        throw Error(where + ": unexpected '" + key + "'");
      }
    }
    if (s.kind != SlotKind::Upper && s.terrain.empty()) throw Error(where + ": lower tiles need a terrain");
    if (def.byName.count(s.name)) throw Error(where + ": tile name '" + s.name + "' used twice");
    for (const auto& other : def.slots)
      if (other.kind == s.kind && other.index == s.index)
        throw Error(where + ": slot already holds '" + other.name + "'");
    // byName stores the index rather than a pointer, so it survives slots growing.
    def.byName[s.name] = def.slots.size();
    def.slots.push_back(s);
  }
  return def;
}

}  // namespace kestel::demo
