// TLcfgSaveData: the save-data container. It owns the objects of a game in progress, resets them
// for a new game, and reads and writes them as the sections of "Save%.2d.lsd" (data/SaveData.h
// has the file format). The root creates one for the whole run; the title and the save/load
// scenes read slot headers through it, and the root reaches the system state as Game.System.
//
// It lives in the engine rather than beside the file format because its objects are engine
// objects (the system state plays music and loads the system graphic). Sections whose object does
// not exist yet are kept as loaded bytes by the file format and written back unchanged.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "data/SaveData.h"
#include "game/LGD_System.h"

namespace kestel {

class TFormLcfGameMain;

// Days since 30 December 1899 00:00 of a broken-down local time, the fraction being the time of
// day (the save header's SaveTime).
double SaveTimeOf(const std::tm& local);
// Now, in local time.
double LocalSaveTimeNow();

class TLcfgSaveData {
public:
  static constexpr int kSlotCount = 15;

  explicit TLcfgSaveData(TFormLcfGameMain& game);
  TLcfgSaveData(const TLcfgSaveData&) = delete;
  TLcfgSaveData& operator=(const TLcfgSaveData&) = delete;

  // Every object of the game state back to its new-game state, in creation order.
  void ResetGame();
  // A new game: reset, then the party goes to the map tree's start position. Raises "Create
  // Start Party Position" when the tree has none.
  void NewGame();

  // Where slot `slot` is saved: the game folder, or, when the executable is read-only, a folder
  // named like the game folder in the user's documents folder. The folder is created (with its
  // parents) every time.
  std::string SlotPath(int slot) const;
  // A full load; false when the slot has no file. Read errors pass on.
  bool LoadSlot(int slot);
  // Only the header, into Header; false when the slot has no file or it cannot be read. The
  // game state is not touched.
  bool LoadHeader(int slot);
  // Writes the whole game into the slot, replacing its file. The file is replaced only once the
  // new one is completely on disk, so a failed save leaves the old one intact; the failure is
  // raised.
  void SaveSlot(int slot);
  // Reads a save file: unless HeaderOnly the game is reset first. Errors name the file.
  void LoadFile(const std::string& path);

  // The file image of the current game (the header is filled from it first).
  std::vector<uint8_t> SaveToBytes();
  // Parses a file image as LoadFile does after reading it.
  void LoadFromBytes(TByteReader& stream);

  // The objects of the game state, in creation order.
  TLcfgSaveHeader Header;
  TLcfgSystem System;

  // Loading stops after the header.
  bool HeaderOnly = false;
  // The SaveTime a save stamps; local time unless a test fixes it.
  std::function<double()> Clock = LocalSaveTimeNow;

  // The sections, with the bytes of those kept for objects that do not exist yet.
  TLcfSaveFile& File() { return file_; }

private:
  void FillHeader();
  // After a full load: state saved against another edit of the game data is not taken over.
  void ApplyEditCounts();

  TFormLcfGameMain& game_;
  TLcfSaveFile file_;
};

}  // namespace kestel
