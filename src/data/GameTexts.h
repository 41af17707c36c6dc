// The game's texts, gathered to find out which code page they are written in, in two tiers:
// what the author wrote (names and descriptions in the database, map names, event names, and the
// messages, choices and names of every script of the database and of every map), and apart
// from it the fields the editor fills in every new game and authors often leave as they were
// (the vocabulary, skill and condition messages, names of tables players never see, file names).
// Read through DetectGameCodePage by the player at start-up and by kestel-data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CodePageGuess.h"

namespace kestel {

class TCatalogObject;
class TLcfGameDatabase;
class TLcfMapIndex;

enum class TTextSource : uint8_t { Database, MapTree, Maps };
enum class TTextTier : uint8_t { Own, EditorDefault };

// How much was read from one place: every non-empty text, whether it told pages apart or not.
struct TTextTally {
  int Texts = 0;
  int64_t Bytes = 0;
};

struct TGameTexts {
  // The texts with a byte beyond ASCII, by tier: only they tell pages apart.
  std::vector<std::string> Own, EditorDefaults;
  // The author's texts read, by TTextSource; the editor's defaults read, from all sources.
  std::array<TTextTally, 3> OwnRead{};
  TTextTally DefaultsRead;
  bool DatabaseRead = false, MapTreeRead = false;
  int MapFiles = 0;            // map unit files in the folder
  int MapFilesUnreadable = 0;  // of them, those that could not be read (nothing was taken)

  void Add(TTextSource source, TTextTier tier, const std::string& text);
  // Lines for --print-encoding: what was read from where.
  std::vector<std::string> Describe() const;
};

// Adds the non-empty strings of `object` and of the records, catalogs and scripts inside it.
void AppendTexts(TCatalogObject& object, TTextSource source, TGameTexts& texts);

// Every text of the game in `gameFolder` (ending with '/'): the database and the map tree (the
// objects given, when the caller has loaded them, else the folder's files) and every map unit
// file. A file that is missing or cannot be read adds nothing (the load that matters reports it).
TGameTexts ReadGameTexts(const std::string& gameFolder, TLcfGameDatabase* database = nullptr,
                         TLcfMapIndex* mapTree = nullptr);

// The page the texts read best in, by tier (DetectCodePage of CodePageGuess), with what was read
// at the head of the details.
TCodePageChoice DetectCodePage(const TGameTexts& texts);

}  // namespace kestel
