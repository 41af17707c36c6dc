// Helpers for the data tests: byte builders and a scratch game folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FileUtils.h"
#include "data/StreamUtils.h"

namespace kestel::testing {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the temp dir, removed at the end of the test; Path() ends with '/'.
class ScratchFolder {
public:
  ScratchFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kestel-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string() + "/"; }
  void Write(const std::string& name, const Bytes& bytes) const { WriteFileAtomic(Path() + name, bytes); }

private:
  std::filesystem::path path_;
};

// Appends a chunk (ID, length, payload).
inline void Chunk(TByteWriter& w, uint32_t id, const Bytes& payload) {
  w.WriteCompressed(id);
  w.WriteCompressed(static_cast<uint32_t>(payload.size()));
  w.WriteBytes(payload);
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace kestel::testing
