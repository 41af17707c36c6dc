// Which code page a game's text is in, when neither KESTEL.ini nor the command line says: each
// known page reads the text, and the page under which most of it comes out as the characters a
// game in that language is written with wins. The player and kestel-data both choose through
// ChooseCodePage, so they agree on every game.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestel {

struct TCodePageScore {
  int Number = 0;
  // Points for characters that fit the page, less points for bytes that are no character.
  long Score = 0;
};

// Every known page's score on `texts`, best first (ties in the pages' order of preference).
std::vector<TCodePageScore> ScoreCodePages(std::span<const std::string> texts);

struct TCodePageChoice {
  int Number = 932;
  // Why, for the start-up line and --print-encoding: "from --encoding", "detected from ...".
  std::string Reason;
  // Values that named no known page (each ignored).
  std::vector<std::string> Warnings;
  // Lines --print-encoding adds after Describe(): what was read, how the pages scored, and
  // whether the answer came from the cache. One line each, no line breaks inside.
  std::vector<std::string> Details;

  // "949 (Korean): detected from ..."
  std::string Describe() const;
};

// The best page for `texts`; 932 when the best score is shared with 932 or nothing but ASCII
// is there.
TCodePageChoice DetectCodePage(std::span<const std::string> texts);

// The same for a game's texts in two tiers: `ownTexts`, which the author wrote, and
// `editorDefaults`, fields the editor fills in every new game and authors often leave as they
// were (battle words and messages, file names). The author's text ranks the pages alone; the
// defaults only choose among pages it leaves level (see the .cpp for why).
TCodePageChoice DetectCodePage(std::span<const std::string> ownTexts,
                               std::span<const std::string> editorDefaults);

// The rule: `option` (--encoding) when it names a known page, else `iniValue` (CodePage in
// KESTEL.ini, `iniFile` its path for messages), else `detect()`, which reads the game.
TCodePageChoice ChooseCodePage(const std::string& option, const std::string& iniValue,
                               const std::string& iniFile,
                               const std::function<TCodePageChoice()>& detect);

}  // namespace kestel
