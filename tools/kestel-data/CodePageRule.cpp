/*
 * Works out the code page for the files named on the command line. An explicit option is checked
 * first, then the files' folders are searched for a KESTEL.ini. Detection from game files runs
 * only if ChooseCodePage calls its callback.
 */
#include "CodePageRule.h"

#include <iostream>

#include "common/CodePage.h"
#include "common/CodePageGuess.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/GameCodePage.h"
#include "data/LD_MapTree.h"
#include "shell/IniFile.h"

namespace kestel {

int CodePageBeside(const std::vector<std::string>& files, const std::string& option) {
  if (!option.empty() && TCodePage::Parse(option) == 0)
    throw Error("unknown code page \"" + option + "\" (use one of " + TCodePage::KnownList() + ")");
  std::vector<std::string> folders;
  // Walks the files from the last, so the last file's folder is searched first; a bare file name
  // searches the current folder.
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    const size_t slash = file->rfind('/');
    folders.push_back(slash == std::string::npos ? "./" : file->substr(0, slash + 1));
  }
  std::string iniValue, iniPath = "KESTEL.ini";
  for (const std::string& folder : folders) {
    const auto ini = FindNoCase(folder, "KESTEL.ini");
    if (!ini) continue;
    iniValue = TIniFile(*ini).ReadString("KESTEL", "CodePage", "");
    iniPath = *ini;
    // An INI with an empty CodePage does not stop the search, but its path is kept for
    // ChooseCodePage if no later INI has a value.
    if (!iniValue.empty()) break;
  }
  bool detected = false;
  const TCodePageChoice choice = ChooseCodePage(option, iniValue, iniPath, [&] {
    detected = true;
    for (const std::string& folder : folders)
      if (FindNoCase(folder, TLcfGameDatabase::kFileName) || FindNoCase(folder, TLcfMapIndex::kFileName))
        return DetectGameCodePage(folder);
    return DetectCodePage(std::span<const std::string>{});
  });
  for (const std::string& warning : choice.Warnings) std::cerr << "kestel-data: " << warning << "\n";
  // Said when the text decided; all-ASCII text reads the same in every page.
  if (detected && choice.Reason.rfind("detected", 0) == 0)
    std::cerr << "kestel-data: code page " << choice.Describe() << "\n";
  return choice.Number;
}

}  // namespace kestel
