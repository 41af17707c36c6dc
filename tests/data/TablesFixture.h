// Helpers for the table tests: records built chunk by chunk, and a database that sets fields
// of every table (also written out as the fuzz seed).
#pragma once

#include <initializer_list>
#include <utility>

#include "DataFixtures.h"
#include "data/Catalog.h"

namespace kestel::testing {

// The payload of an integer chunk: the compressed value (the chunk length is its byte count).
inline Bytes IntPayload(int32_t v) {
  TByteWriter w;
  w.WriteInt(v);
  return w.Take();
}

// A record: the given chunks in order, then the closing 0.
inline Bytes Record(std::initializer_list<std::pair<uint32_t, Bytes>> chunks) {
  TByteWriter w;
  for (const auto& [id, payload] : chunks) Chunk(w, id, payload);
  w.WriteByte(0);
  return w.Take();
}

// A catalog of (ID, record) pairs in the given order.
inline Bytes Catalog(std::initializer_list<std::pair<int32_t, Bytes>> items) {
  TByteWriter w;
  w.WriteCompressed(static_cast<uint32_t>(items.size()));
  for (const auto& [id, record] : items) {
    w.WriteInt(id);
    w.WriteBytes(record);
  }
  return w.Take();
}

template <class T>
void LoadBytes(T& object, const Bytes& bytes) {
  TByteReader r(bytes);
  object.LoadFromStream(r);
}

template <class T>
Bytes SaveBytes(T& object) {
  TByteWriter w;
  object.SaveToStream(w);
  return w.Take();
}

}  // namespace kestel::testing
