#include "data/DataFile.h"

#include <cstring>

#include "common/FileUtils.h"

namespace kestel {

std::string GameFilePath(const std::string& gameFolder, const std::string& name) {
  auto found = FindNoCase(gameFolder.empty() ? std::string(".") : gameFolder, name);
  if (found) return *found;
  return gameFolder + name;
}

namespace {

// A signature as text for a message: printable ASCII kept, other bytes as \xNN, cut at 40.
std::string Shown(const std::string& bytes) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') out += static_cast<char>(c);
    else out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
  }
  return bytes.size() > 40 ? out + "..." : out;
}

}  // namespace

void ReadSignature(TByteReader& stream, const char* signature, const char* setting) {
  std::string s;
  try {
    stream.ReadString(s);
  } catch (const EStreamRead&) {
    throw EStreamRead();
  }
  if (s == signature) return;
  if (!setting) throw EStreamRead();
  throw EStreamRead("the file's signature is \"" + Shown(s) + "\", this build expects \"" +
                    signature + "\" (build setting " + setting +
                    "; see \"Build settings\" in README.md)");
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
