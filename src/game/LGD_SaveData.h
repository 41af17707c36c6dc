// TLcfgSaveData: the save-data container. It owns the objects of a game in progress, resets them
// for a new game, and reads and writes them as the sections of "Save%.2d.lsd" (data/SaveData.h
// has the file format, game/SaveSections.h the table that binds each section to its object).
// The root creates one for the whole run; the title and the save/load scenes read slot headers
// through it, and the root reaches the system state as Game.System.
//
// It sits above every game-state object because it owns them all. Sections whose object does not
// exist yet are kept as loaded bytes by the file format and written back unchanged.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "battlers/LGD_Monster.h"
#include "battlers/LGD_PartyInfo.h"
#include "battlers/LGD_Player.h"
#include "common/Random.h"
#include "data/LD_MapTree.h"
#include "data/SaveData.h"
#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "presentation/LGD_Panorama.h"
#include "presentation/LGD_Picture.h"
#include "presentation/LGD_Screen.h"
#include "world/LGD_CmnEvent.h"
#include "world/LGD_Map.h"
#include "world/LGD_Party.h"
#include "world/LGD_Ship.h"
#include "world/LGD_Teleport.h"
#include "world/MapScreenTargets.h"
#include "world/ViewFollowers.h"

namespace kestel {

// Days since 30 December 1899 00:00 of a broken-down local time, the fraction being the time of
// day (the save header's SaveTime).
double SaveTimeOf(const std::tm& local);

// Where the slots of a game are: the root fills it at start-up.
struct TSaveLocation {
  std::string GameFolder;      // ends with '/'
  std::string GameFolderName;  // the game folder's own name
  // Saves go to the documents folder instead of the game folder.
  bool ReadOnly = false;
};

class TLcfgSaveData {
public:
  static constexpr int kSlotCount = 15;

  // The system state's collaborators, and the map tree (its start positions) and the current
  // map unit as the root's slots.
  TLcfgSaveData(const std::unique_ptr<TLcfGameDatabase>& database, TMelvane& audio,
                const TResourceFinder& resources, TLcfSystemGraphic& graphic, TVeliskDraw& draw,
                const std::unique_ptr<TLcfMapIndex>& mapTree, const std::unique_ptr<TLcfMap>& mapUnit,
                Random& rng);
  TLcfgSaveData(const TLcfgSaveData&) = delete;
  TLcfgSaveData& operator=(const TLcfgSaveData&) = delete;

  // Every object of the game state back to its new-game state, in creation order.
  void ResetGame();
  // A new game: reset, then the player goes to the map tree's start position, which loads that
  // map. Raises "Create Start Party Position" when the tree has none.
  void NewGame();

  // Where slot `slot` is saved: the game folder, or, when the location is read-only, a folder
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

private:
  // What actors and the party read from the rest of the game.
  class TBattlerWorld : public TLcfgBattlerWorld {
  public:
    explicit TBattlerWorld(TLcfgSaveData& save) : save_(save) {}
    const TLcfGameDatabase& Database() const override;
    Random& Rng() override { return save_.rng_; }
    TGameMode GameMode() const override;
    // Allowed here, somewhere to go, and on foot.
    bool CanTeleport() const override;
    bool CanEscape() const override;
    TLcfgPlayer& Actors() override { return save_.Actors; }
    TLcfgPartyInfo& Party() override { return save_.Party; }
    std::vector<TLcfgUnitItem*> Monsters() override;
    std::string FindFace(const std::string& name) const override;
    bool SwitchOn(int id) const override;

  private:
    TLcfgSaveData& save_;
  };
  const std::unique_ptr<TLcfGameDatabase>& database_;
  const std::unique_ptr<TLcfMapIndex>& mapTree_;
  const std::unique_ptr<TLcfMap>& mapUnit_;
  const TResourceFinder& resources_;
  Random& rng_;
  TBattlerWorld world_{*this};
  // A map animation shows on the characters of the current map.
  TMapScreenTargets mapTargets_{Map};
  // What follows the view when it scrolls: the panorama, the pictures and the screen effects.
  TViewFollowers followers_{&Panorama, &Pictures, &Screen};

public:
  // The objects of the game state, in creation order.
  TLcfgSaveHeader Header;
  TLcfgSystem System;
  TLcfgScreen Screen;            // section 102
  TLcfgPicture Pictures;         // section 103
  // Made before the characters that stand on it; reset and saved after them (section 111).
  TLcfgMap Map;
  TLcfgParty Player{Map};            // section 104
  TLcfgShip Boat{Map, vkBoat};       // section 105
  TLcfgShip Ship{Map, vkShip};       // section 106
  TLcfgShip Airship{Map, vkAirship}; // section 107
  TLcfgPlayer Actors{world_};    // section 108
  TLcfgPartyInfo Party{world_};  // section 109
  TLcfgTeleport Teleport;        // section 110
  // Loaded, reseated and drawn by the map (section 112).
  TLcfgPanorama Panorama;
  // Section 113. It runs once the root attaches the game it works on (map, message window).
  TLcfgScripter Scripter;
  TLcfgCommonEvent CommonEvents{database_, System};  // section 114
  // Not saved: the battle the battle scene starts next, as its caller set it up; the monsters
  // of the running battle; the interpreter of its troop's events (attached by the root).
  TBattleSetup Battle;
  TLcfgMonster Monsters{world_, resources_};
  TLcfgBattleScripter BattleScripter;

  TSaveLocation Location;
  // Loading stops after the header.
  bool HeaderOnly = false;
  // How a new game puts the party on the start map: the field scene's transfer. Unset: the
  // player is moved there directly.
  std::function<void(int mapId, int x, int y)> PlaceParty;
  // The SaveTime a save stamps: the root hands it the platform's local time.
  std::function<double()> Clock;

  // What actors and the party read of the rest of the game (the scenes ask it whether a battle
  // is running).
  TLcfgBattlerWorld& World() { return world_; }

  // The sections, with the bytes of those kept for objects that do not exist yet.
  TLcfSaveFile& File() { return file_; }

private:
  void FillHeader();
  // After a full load: state saved against another edit of the game data is not taken over.
  void ApplyEditCounts();

  TLcfSaveFile file_;
};

}  // namespace kestel
