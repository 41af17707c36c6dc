// Flag and rank lists of the database tables: byte arrays indexed by ID - 1, stored with a count
// chunk in front. The editor trims them, so any length is accepted and an ID beyond the stored
// bytes answers the list's own fixed value.
#pragma once

#include <cstdint>
#include <vector>

namespace kestel {

inline uint8_t ListEntry(const std::vector<uint8_t>& list, int id, uint8_t beyond) {
  if (id < 1 || static_cast<size_t>(id) > list.size()) return beyond;
  return list[id - 1];
}

// Grows the list with `fill` as needed so that ID `id` holds `value`; IDs below 1 are ignored.
inline void SetListEntry(std::vector<uint8_t>& list, int id, uint8_t value, uint8_t fill) {
  if (id < 1) return;
  if (static_cast<size_t>(id) > list.size()) list.resize(id, fill);
  list[id - 1] = value;
}

}  // namespace kestel
