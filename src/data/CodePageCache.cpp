#include "data/CodePageCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/CodePage.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace kestel {
namespace {

// The first line of every cache file; a file that starts otherwise is not ours, or of a layout
// this build does not read.
constexpr std::string_view kHeader = "kestel code page cache 1";

// FNV-1a: small, and stable from build to build (the file names and keys outlive the program).
class TDigest {
public:
  void Add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= static_cast<const uint8_t*>(data)[i];
      hash_ *= 0x100000001B3ull;
    }
  }
  template <typename T>
  void AddValue(T value) { Add(&value, sizeof value); }
  uint64_t Value() const { return hash_; }

private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool IsDataFileName(const char* name) {
  return TLcfMap::IsFileName(name) || SameNameNoCase(name, TLcfGameDatabase::kFileName) ||
         SameNameNoCase(name, TLcfMapIndex::kFileName);
}

}  // namespace

TCodePageCache::TCodePageCache(std::string gameFolder) : folder_(std::move(gameFolder)) {
  const std::string cache = UserCacheFolder();
  if (!cache.empty()) {
    TDigest path;
    path.Add(folder_.data(), folder_.size());
    file_ = cache + "kestel/codepage/" + Hex(path.Value());
    key_ = DataFilesKey(folder_);
  }
}

uint64_t TCodePageCache::DataFilesKey(const std::string& gameFolder) {
  // One digest per file, summed: the sum does not depend on the order the folder lists them in,
  // so nothing is kept or sorted. The stat per map file is most of a cached start's time, so
  // it goes through the open folder.
  uint64_t sum = 0, files = 0;
  if (DIR* dir = ::opendir(gameFolder.c_str())) {
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
      struct stat st {};
      if (!IsDataFileName(e->d_name) || ::fstatat(fd, e->d_name, &st, 0) != 0) continue;
      TDigest file;
      file.Add(e->d_name, std::strlen(e->d_name) + 1);
      file.AddValue<int64_t>(st.st_size);
      file.AddValue<int64_t>(st.st_mtim.tv_sec);
      file.AddValue<int64_t>(st.st_mtim.tv_nsec);
      file.AddValue<uint64_t>(st.st_ino);
      sum += file.Value();
      ++files;
    }
    ::closedir(dir);
  }
  TDigest key;
  key.AddValue(sum);
  key.AddValue(files);
  return key.Value();
}

std::optional<TCodePageChoice> TCodePageCache::Read() const {
  if (file_.empty()) return std::nullopt;
  try {
    const std::vector<uint8_t> bytes = ReadFileBytes(file_);
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool TCodePageCache::Write(const TCodePageChoice& choice) const {
  if (file_.empty()) return false;
  const std::string text = Format(choice);
  try {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    WriteFileAtomic(file_, std::vector<uint8_t>(text.begin(), text.end()), TWriteSync::Lazy);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::optional<TCodePageChoice> TCodePageCache::Parse(std::string_view text) const {
  // Lines "name value": the header, this folder and key, a known page and a reason, then details.
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() < 5 || lines[0] != kHeader) return std::nullopt;
  auto value = [&](size_t i, std::string_view name) -> std::optional<std::string> {
    if (lines[i].size() <= name.size() || lines[i].substr(0, name.size()) != name || lines[i][name.size()] != ' ')
      return std::nullopt;
    return std::string(lines[i].substr(name.size() + 1));
  };
  const auto folder = value(1, "folder"), key = value(2, "key"), page = value(3, "page"), reason = value(4, "reason");
  if (!folder || *folder != folder_ || !key || *key != Hex(key_) || !page || !reason) return std::nullopt;
  TCodePageChoice choice;
  choice.Number = TCodePage::Parse(*page);
  choice.Reason = *reason;
  if (choice.Number == 0 || std::to_string(choice.Number) != *page) return std::nullopt;
  for (size_t i = 5; i < lines.size(); ++i) {
    const auto detail = value(i, "detail");
    if (!detail) return std::nullopt;
    choice.Details.push_back(*detail);
  }
  return choice;
}

std::string TCodePageCache::Format(const TCodePageChoice& choice) const {
  auto oneLine = [](std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  };
  std::string text = std::string(kHeader) + "\nfolder " + oneLine(folder_) + "\nkey " + Hex(key_) + "\npage " +
                     std::to_string(choice.Number) + "\nreason " + oneLine(choice.Reason) + "\n";
  for (const std::string& detail : choice.Details) text += "detail " + oneLine(detail) + "\n";
  return text;
}

}  // namespace kestel
