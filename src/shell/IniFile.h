// A read-only INI file, looked up the way the game's configuration is: sections and keys match
// without regard to case. A missing file reads as empty.
#pragma once

#include <map>
#include <string>

namespace kestel {

class TIniFile {
public:
  TIniFile() = default;
  // Loads `path`; a missing or unreadable file leaves the INI empty.
  explicit TIniFile(const std::string& path);

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  void Parse(const std::string& text);

private:
  std::map<std::string, std::string> values_;  // "section\nkey" in lower case
};

}  // namespace kestel
