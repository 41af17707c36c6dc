// TLcfgMap: the run-time state of the map the player is on, on top of the loaded map unit: the
// view position, the two tile-substitution tables, the chipset, encounter-rate and panorama
// overrides, and the list of run-time events. It answers the spatial questions of the world
// (tiles after substitution, passability, looping, who stands where) and owns the one map
// painter that draws the map with its characters.
//
// One instance lives with the game state; it is reset for a new game and saved as section 111.
// Its event list is read from a save only when the map unit has not been edited since the save
// was made (SavedMapEditCount).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlers/LGD_PartyInfo.h"
#include "common/Random.h"
#include "data/Catalog.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "game/LGD_System.h"
#include "presentation/LGD_Panorama.h"
#include "presentation/MapPicture.h"
#include "shell/HelperUtils.h"
#include "world/LGD_Character.h"
#include "world/LGD_Event.h"
#include "world/WorldLinks.h"

namespace kestel {

// The root's objects the map works with; the slots are filled before a map is loaded.
struct TWorldContext {
  const std::unique_ptr<TLcfGameDatabase>& Database;
  const std::unique_ptr<TLcfMapIndex>& MapTree;
  const std::unique_ptr<TLcfMap>& MapUnit;  // the current map unit
  TLcfgSystem& System;
  Random& Rng;
  const TResourceFinder& Resources;
};

enum class TTileLayer { Lower = 0, Upper = 1 };

// Vehicles by kind (their character IDs).
enum TVehicleKind { vkBoat = 1, vkShip = 2, vkAirship = 3 };

class TLcfgMap : public TCatalogBaseItem {
public:
  KESTEL_RECORD_SCHEMA
  static constexpr int kCellUnits = 256;  // 1/16 pixel per cell
  static constexpr int kViewWidth = 5120, kViewHeight = 3840;
  // Where the player sits in the view after a map is loaded: column 9, row 7.
  static constexpr int kPlayerAnchorX = 2304, kPlayerAnchorY = 1792;
  static constexpr int kTableSize = 144;
  static constexpr int kLowerBase = 5000, kUpperBase = 10000;

  explicit TLcfgMap(const TWorldContext& context);
  TLcfgMap(const TLcfgMap&) = delete;
  TLcfgMap& operator=(const TLcfgMap&) = delete;

  // The reset slot: view, overrides and tables back to their defaults; the events stay.
  void Reset();
  void Clear() override { Reset(); }

  // Loads the player's map unit, prepares its graphics, puts the view on the player and builds
  // the events afresh. Raises "Invalid Map" when the player is on map 0.
  void LoadCurrentMap(bool reset);

  // View position in 1/16 pixel.
  void SetScrollX(int32_t v);
  void SetScrollY(int32_t v);
  // Move the view; true (and the followers told) when the stored value changed.
  bool ScrollRight(int n);
  bool ScrollLeft(int n);
  bool ScrollDown(int n);
  bool ScrollUp(int n);

  int EncounterRate() const;
  void SetEncounterRate(int32_t rate) { EncounterRateOverride = rate; }
  int ChipSetId() const;
  // Raises "Invalid ChipSet Name" for an unknown chipset.
  void SetChipSetId(int32_t id);
  const TLcfChipSetItem& ChipSetRecord() const { return chipSet_ ? *chipSet_ : defaultChipSet_; }

  // Panorama: the override when its name is set, else the map unit's settings.
  std::string PanoramaName() const;
  bool UsesPanorama() const;
  bool PanoramaLoopsX() const;
  bool PanoramaLoopsY() const;
  bool PanoramaAutoX() const;
  int PanoramaSpeedX() const;
  bool PanoramaAutoY() const;
  int PanoramaSpeedY() const;
  // Stores the override; the panorama reloads when that changes which picture is shown.
  void SetPanoramaName(const std::string& name);
  // The panorama settings in force with the map's looping, size and view.
  TPanoramaView PanoramaView() const;
  // The panorama this map loads, reseats and draws behind its tiles (none: no panorama).
  void AttachPanorama(TLcfgPanorama* panorama);
  // The panorama's offsets from the view, then its place on the axes that do not loop (a map
  // entered, or the party set down elsewhere on the same map).
  void ReseatPanorama();

  bool LoopsHorizontally() const;
  bool LoopsVertically() const;
  int Width() const;
  int Height() const;

  // Tiles after substitution; -1 outside the map.
  int LowerTileAt(int x, int y) const;
  int UpperTileAt(int x, int y) const;
  bool IsOnMap(int x, int y) const;
  int WrapX(int x) const;
  int WrapY(int y) const;
  // ID of the last event in the list standing on the cell, 0 when none.
  int EventIdAt(int x, int y) const;
  // The upper tile (+10000) a below-layer tile event shows on the cell, 0 when none.
  int EventTileAt(int x, int y, int excludeId) const;
  bool IsPassable(int x, int y, int side, int excludeId) const;
  // Terrain of the lower tile at the cell, 0 when it has no chip; and a terrain's record, where
  // an ID the database lacks reads as a terrain with the table's defaults.
  int TerrainIdAt(int x, int y) const;
  const TLcfGroundItem& Terrain(int id) const;
  // Events, then the player, then the vehicles on the player's map (boat, ship, airship).
  int CharacterCount() const;
  TLcfgCharacter& CharacterAt(int index) const;
  // Calls f for each character in CharacterAt order (without the lookups by index).
  template <class F>
  void ForEachCharacter(F&& f) const {
    for (int i = 0; i < Events.Count(); ++i) f(static_cast<TLcfgCharacter&>(*Events.Items(i)));
    if (!Player) return;
    f(*Player);
    for (TLcfgCharacter* v : Vehicles)
      if (v && v->MapId == Player->MapId) f(*v);
  }
  void SubstituteTile(TTileLayer layer, int from, int to);

  // Every event's page again (after switches, variables, party, items or the timer changed).
  void RefreshAllEvents() { Events.RefreshAll(); }
  // Clears the updated mark of every character, then updates each once in CharacterAt order.
  void UpdateCharacters();
  // Draws the view: tiles below, the three character layers and the tiles above.
  void DrawField(TVeliskBoard& board, const TFieldDrawState& state);

  // Links.
  TLcfgCharacter* Player = nullptr;
  std::array<TLcfgCharacter*, 3> Vehicles{};  // boat, ship, airship
  // Page conditions on items, actors and the timer; none reads as an empty party.
  const TLcfgPartyInfo* Party = nullptr;
  const TMapScriptState* Scripts = nullptr;
  TScrollFollower* ScrollFollower = nullptr;
  // What parallel pages run their scripts with; none: they do not run.
  TScriptContext* ScriptContext = nullptr;
  // The map unit's edit count the saved events were made against (the player's section holds
  // it); when it differs from the loaded unit's, loading keeps the fresh events. Unset: taken.
  std::optional<int32_t> SavedMapEditCount;

  bool MapInterpreterIdle() const { return !Scripts || Scripts->MapInterpreterIdle(); }
  TLcfgSystem& System() const { return context_.System; }
  Random& Rng() const { return context_.Rng; }
  const TLcfGameDatabase& Database() const;
  const TLcfMap& MapUnit() const;
  // nullptr while no map unit is loaded.
  const TLcfMap* LoadedMapUnit() const { return context_.MapUnit.get(); }
  // The root's slots (the map tree, the loaded unit) for those that may find them empty.
  const TWorldContext& Context() const { return context_; }
  TMapPicture& Picture() { return picture_; }

  // Saved fields.
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  int32_t EncounterRateOverride = -1;  // -1: the map tree's
  int32_t ChipSetIdOverride = 0;       // 0: the map unit's
  TLcfgEvent Events;
  std::array<uint8_t, kTableSize> LowerTileMap{};
  std::array<uint8_t, kTableSize> UpperTileMap{};
  std::string PanoramaNameOverride;  // set: the five settings below are used
  uint8_t PanoramaLoopXOverride = 0, PanoramaLoopYOverride = 0;
  uint8_t PanoramaAutoXOverride = 0;
  int32_t PanoramaSpeedXOverride = 0;
  uint8_t PanoramaAutoYOverride = 0;
  int32_t PanoramaSpeedYOverride = 0;

  void DescribeField(int chunk, TCatalogVarData& d, bool reading) override;

protected:
  void AfterLoad() override;

private:
  // Fetches the effective chipset record and hands it to the tile renderer.
  void RefreshChipSet();
  bool Scroll(TScrollAxis axis, int amount);
  // Whether a save's event list may replace the fresh events.
  bool TakesSavedEvents() const;

  TWorldContext context_;
  const TLcfChipSetItem* chipSet_ = nullptr;
  TLcfChipSetItem defaultChipSet_;
  TMapPicture picture_;
  TLcfgPanorama* panorama_ = nullptr;
  // The map as its panorama reads it.
  class TPanoramaLink : public TPanoramaMap {
  public:
    explicit TPanoramaLink(const TLcfgMap& map) : map_(map) {}
    TPanoramaView PanoramaView() const override { return map_.PanoramaView(); }

  private:
    const TLcfgMap& map_;
  } panoramaLink_{*this};

  // A character to draw, ordered by layer, screen y, the player after others, screen x.
  struct TDrawEntry {
    int Layer, ScreenY;
    bool IsPlayer;
    int ScreenX;
    TLcfgCharacter* Character;
    bool operator<(const TDrawEntry& o) const {
      if (Layer != o.Layer) return Layer < o.Layer;
      if (ScreenY != o.ScreenY) return ScreenY < o.ScreenY;
      if (IsPlayer != o.IsPlayer) return o.IsPlayer;
      return ScreenX < o.ScreenX;
    }
  };
  std::array<std::vector<TDrawEntry>, 3> drawLists_;
};

}  // namespace kestel
