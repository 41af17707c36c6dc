#include "game/LGD_SaveData.h"

#include <cstdio>
#include <filesystem>

#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataFile.h"
#include "game/SaveSections.h"

namespace kestel {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kDaysFrom1899To1970 = 25569;

}  // namespace

double SaveTimeOf(const std::tm& local) {
  const int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + kDaysFrom1899To1970;
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<double>(days) + seconds / 86400.0;
}

TLcfgSaveData::TLcfgSaveData(const std::unique_ptr<TLcfGameDatabase>& database, TMelvane& audio,
                             const TResourceFinder& resources, TLcfSystemGraphic& graphic,
                             TVeliskDraw& draw, const std::unique_ptr<TLcfMapIndex>& mapTree,
                             const std::unique_ptr<TLcfMap>& mapUnit, Random& rng)
    : database_(database), mapTree_(mapTree), mapUnit_(mapUnit), resources_(resources), rng_(rng),
      System(database, audio, resources, graphic, draw),
      Screen(database, resources, System, rng, mapTargets_),
      Pictures(resources, Screen),
      Map(TWorldContext{database, mapTree, mapUnit, System, rng, resources}),
      Panorama(resources) {
  Map.Player = &Player;
  Map.Vehicles = {&Boat, &Ship, &Airship};
  Map.Party = &Party;
  Map.Scripts = &Scripter;
  Map.ScrollFollower = &followers_;
  Map.AttachPanorama(&Panorama);
  Player.Vehicles = {&Boat, &Ship, &Airship};
  Player.Members = &Party;
  Player.Screen = &Screen;
  for (const TSaveSectionRow& row : SaveSections())
    if (row.Object) file_.Bind(row.Id, row.Object(*this));
}

const TLcfGameDatabase& TLcfgSaveData::TBattlerWorld::Database() const {
  if (!save_.database_) throw Error("the database is not loaded");
  return *save_.database_;
}

TGameMode TLcfgSaveData::TBattlerWorld::GameMode() const {
  switch (save_.System.SceneId) {
    case sidMenu: return TGameMode::Menu;
    case sidBattle: return TGameMode::Battle;
    default: return TGameMode::Field;
  }
}

std::vector<TLcfgUnitItem*> TLcfgSaveData::TBattlerWorld::Monsters() { return save_.Monsters.Units(); }

bool TLcfgSaveData::TBattlerWorld::SwitchOn(int id) const { return save_.System.Switch(id) != 0; }

bool TLcfgSaveData::TBattlerWorld::CanTeleport() const {
  return save_.System.TeleportAllowed && save_.Teleport.TargetCount() > 0 && !save_.Player.InVehicle;
}

bool TLcfgSaveData::TBattlerWorld::CanEscape() const {
  return save_.System.EscapeAllowed && save_.Teleport.EscapeTarget().MapId > 0 && !save_.Player.InVehicle;
}

std::string TLcfgSaveData::TBattlerWorld::FindFace(const std::string& name) const {
  return save_.resources_.FindResourceFile(name, "FaceSet", TResourceKind::Images);
}

void TLcfgSaveData::ResetGame() {
  // In creation order, which is section order.
  for (const TSaveSectionRow& row : SaveSections())
    if (row.Reset) row.Reset(*this);
  // Never saved: the monsters and the battle interpreter.
  Monsters.Clear();
  BattleScripter.Clear();
  Battle = TBattleSetup{};
  file_.ResetKept();
}

void TLcfgSaveData::NewGame() {
  ResetGame();
  const TLcfMapStartPosition* start = mapTree_ ? &mapTree_->StartPosition : nullptr;
  if (!start || start->PartyMapID == 0) throw Error("Create Start Party Position");
  // From no map onto the start map: the map loads with the map tree's music and permissions.
  if (PlaceParty) PlaceParty(start->PartyMapID, start->PartyX, start->PartyY);
  else Player.SetPosition(start->PartyMapID, start->PartyX, start->PartyY);
}

std::string TLcfgSaveData::SlotPath(int slot) const {
  std::string folder = Location.GameFolder;
  if (Location.ReadOnly) folder = DocumentsFolder() + Location.GameFolderName + "/";
  // A folder that cannot be made shows up as the file error of the read or write that follows.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  char name[32];
  std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
  return folder + name;
}

bool TLcfgSaveData::LoadSlot(int slot) {
  HeaderOnly = false;
  const std::string path = SlotPath(slot);
  if (!FileExists(path)) return false;
  LoadFile(path);
  return true;
}

bool TLcfgSaveData::LoadHeader(int slot) {
  Header.Clear();
  HeaderOnly = true;
  const std::string path = SlotPath(slot);
  if (!FileExists(path)) return false;
  try {
    LoadFile(path);
  } catch (const std::exception&) {
    Header.Clear();
    return false;
  }
  return true;
}

void TLcfgSaveData::SaveSlot(int slot) { WriteFileAtomic(SlotPath(slot), SaveToBytes()); }

void TLcfgSaveData::LoadFile(const std::string& path) {
  if (!HeaderOnly) ResetGame();
  ParseFile(path, [&](TByteReader& stream) { LoadFromBytes(stream); });
}

void TLcfgSaveData::LoadFromBytes(TByteReader& stream) {
  file_.Read(stream, HeaderOnly);
  if (HeaderOnly) return;
  ApplyEditCounts();
  Screen.RebindMapAnimation();
}

std::vector<uint8_t> TLcfgSaveData::SaveToBytes() {
  FillHeader();
  return file_.Write();
}

void TLcfgSaveData::FillHeader() {
  Header.Clear();
  Header.SaveTime = Clock ? Clock() : 0;
  // An empty party leaves the leader and the faces empty.
  if (const TLcfgPlayerItem* leader = Party.Leader()) {
    Header.LeaderName = leader->GetName();
    Header.LeaderLevel = leader->Level;
    Header.LeaderHp = leader->Hp;
  }
  for (int k = 0; k < 4; ++k)
    if (const TLcfgPlayerItem* member = Party.MemberAt(k)) {
      const TFaceRef face = member->GetFace();
      Header.SetFace(k, face.File, face.Index);
    }
}

void TLcfgSaveData::ApplyEditCounts() {
  // The player character's section holds the edit counts of the database and of the map at the
  // time of saving. Common events saved against another database, and the map interpreter saved
  // against another edit of the map, start from their reset state. The map's own events follow
  // the same rule as they are read (TLcfgMap::SavedMapEditCount).
  if (database_ && Player.DatabaseEditCount != database_->System.EditCount) CommonEvents.Rebuild();
  if (mapUnit_ && Player.MapEditCount != mapUnit_->EditCount) Scripter.Clear();
}

}  // namespace kestel
