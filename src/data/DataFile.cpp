#include "data/DataFile.h"

#include <cstring>

#include "common/FileUtils.h"

namespace kestel {

std::string GameFilePath(const std::string& gameFolder, const std::string& name) {
  auto found = FindNoCase(gameFolder.empty() ? std::string(".") : gameFolder, name);
  if (found) return *found;
  return gameFolder + name;
}

void ReadSignature(TByteReader& stream, const char* signature) {
  std::string s;
  try {
    stream.ReadString(s);
  } catch (const EStreamRead&) {
    throw EStreamRead();
  }
  if (s != signature) throw EStreamRead();
}

void WriteSignature(TByteWriter& stream, const char* signature) {
  stream.WriteString(signature);
}

void WithFileName(const std::string& path, const std::function<void()>& parse) {
  try {
    parse();
  } catch (const FileError&) {
    throw;
  } catch (const Error& e) {
    throw FileError(path, e.Message());
  }
}

void ParseFile(const std::string& path, const std::function<void(TByteReader&)>& parse) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  WithFileName(path, [&] {
    TByteReader stream(bytes);
    parse(stream);
  });
}

}  // namespace kestel
