#include "CodePageRule.h"

#include <iostream>

#include "common/CodePage.h"
#include "common/FileUtils.h"
#include "shell/IniFile.h"

namespace kestel {

int CodePageBeside(const std::vector<std::string>& files) {
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    const size_t slash = file->rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file->substr(0, slash + 1);
    const auto ini = FindNoCase(folder, "KESTEL.ini");
    if (!ini) continue;
    const std::string value = TIniFile(*ini).ReadString("KESTEL", "CodePage", "");
    if (value.empty()) continue;
    if (const int number = TCodePage::Parse(value)) return number;
    std::cerr << "kestel-data: warning: " << *ini << ": CodePage \"" << value
              << "\" is not 932 or 1252; using 932\n";
    return TCodePage::kJapanese;
  }
  return TCodePage::kJapanese;
}

}  // namespace kestel
