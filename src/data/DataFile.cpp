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

// Another editor's signature is a short name in printable ASCII; anything else at the start
// of the file is not a signature at all.
constexpr size_t kMinSignature = 4;
constexpr size_t kMaxSignature = 32;

bool PlausibleLength(size_t length, const char* ours) {
  return (length >= kMinSignature && length <= kMaxSignature) || length == std::strlen(ours);
}

bool AllPrintable(const std::string& s) {
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

void ReadSignature(TByteReader& stream, const char* signature, const char* setting,
                   const char* kind) {
  // A file cut short in its signature says so (the reader's own error); one that starts with
  // no short printable name is some other file, or damaged, whatever this build expects.
  const size_t length = stream.ReadCompressed();
  const std::string notOurs = kind ? std::string(kind) + ", or damaged" : std::string();
  if (kind && !PlausibleLength(length, signature)) throw EStreamRead(notOurs);
  const std::string s(reinterpret_cast<const char*>(stream.Take(length)), length);
  if (s == signature) return;
  if (kind && !AllPrintable(s)) throw EStreamRead(notOurs);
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
