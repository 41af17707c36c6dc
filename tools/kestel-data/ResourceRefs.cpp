/*
 * Holds constant tables of what names a resource file: record fields, script command codes and
 * move command codes. Each entry is paired with a TResourcePlace, which gives the folder and the
 * TResourceKind that chooses the extensions. Rows may carry a Used predicate that decides from the
 * record or script line whether the name is read at all. Every lookup is a linear scan that
 * returns the first matching row, or nullptr when nothing matches.
 */
#include "ResourceRefs.h"

#include <cstring>

#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "interpreter/EventCode.h"
#include "world/MoveCode.h"

namespace kestel {

namespace {

using enum TResourceKind;

// The folder names are the game's resource folders, and the kind chosen here decides which
// extensions ExtensionList reports for each one.
constexpr TResourcePlace kCharSet{"CharSet", Images}, kFaceSet{"FaceSet", Images},
    kChipSet{"ChipSet", Images}, kSystem{"System", Images}, kTitle{"Title", Images},
    kGameOver{"GameOver", Images}, kPanorama{"Panorama", Images}, kPicture{"Picture", Images},
    kBackdrop{"Backdrop", Images}, kMonster{"Monster", Images}, kBattle{"Battle", Images},
    kMusic{"Music", Music}, kSound{"Sound", Sound}, kMovie{"Movie", Movie};
// A nested record gated by its owner's mode; its own rows name the folder.
constexpr TResourcePlace kGate{nullptr, Images};

// The map-tree modes that make an entry use its own music and battle background.
constexpr uint8_t kOwnMusic = 2, kOwnBackdrop = 2;

// This is an unchecked downcast, so it is only called from predicates of rows whose Schema is
// "TLcfMapIndexItem".
const TLcfMapIndexItem& MapEntry(const TCatalogBaseItem& r) { return static_cast<const TLcfMapIndexItem&>(r); }

// These rows are keyed by record type name and field name. A map's panorama counts only while
// UsePanorama is nonzero. A map tree entry's music and battle background count only while their
// mode equals 2. The music row uses kGate, so the nested music record's own "TLcfMusic"/"Name" row
// names the folder.
constexpr TResourceFieldRow kFieldRows[] = {
    {"TLcfPlayerItem", "CharSetName", kCharSet},
    {"TLcfPlayerItem", "FaceName", kFaceSet},
    {"TLcfMonsterItem", "GraphicName", kMonster},
    {"TLcfGroundItem", "BackdropName", kBackdrop},
    {"TLcfAnimationItem", "GraphicName", kBattle},
    {"TLcfChipSetItem", "GraphicName", kChipSet},
    {"TLcfSystem", "BoatCharSet", kCharSet},
    {"TLcfSystem", "ShipCharSet", kCharSet},
    {"TLcfSystem", "AirshipCharSet", kCharSet},
    {"TLcfSystem", "TitleName", kTitle},
    {"TLcfSystem", "GameOverName", kGameOver},
    {"TLcfSystem", "SystemName", kSystem},
    {"TLcfSystem", "BattleTestBackground", kBackdrop},
    {"TLcfMusic", "Name", kMusic},
    {"TLcfSound", "Name", kSound},
    {"TLcfEventPageItem", "CharSetName", kCharSet},
    {"TLcfMap", "PanoramaName", kPanorama,
     [](const TCatalogBaseItem& r) { return static_cast<const TLcfMap&>(r).UsePanorama != 0; }},
    {"TLcfMapIndexItem", "Music", kGate, [](const TCatalogBaseItem& r) { return MapEntry(r).MusicMode == kOwnMusic; }},
    {"TLcfMapIndexItem", "BackdropName", kBackdrop,
     [](const TCatalogBaseItem& r) { return MapEntry(r).BackdropMode == kOwnBackdrop; }},
};

using enum EventCode;

// The battle command reads its background only when told to use its own.
constexpr int kOwnBackgroundParam = 2;

// These rows are keyed by the command's number. The Battle command's background is counted only
// when its parameter at index kOwnBackgroundParam, which is 2, equals 1.
constexpr TScriptResourceRow kScriptRows[] = {
    {CodeNumber(MessageFace), kFaceSet},
    {CodeNumber(ChangeActorGraphic), kCharSet},
    {CodeNumber(ChangeActorFace), kFaceSet},
    {CodeNumber(ChangeVehicleGraphic), kCharSet},
    {CodeNumber(ChangeSystemMusic), kMusic},
    {CodeNumber(ChangeSystemSound), kSound},
    {CodeNumber(ChangeSystemGraphic), kSystem},
    {CodeNumber(ShowPicture), kPicture},
    {CodeNumber(PlayMusic), kMusic},
    {CodeNumber(PlaySound), kSound},
    {CodeNumber(PlayMovie), kMovie},
    {CodeNumber(ChangePanorama), kPanorama},
    {CodeNumber(Battle), kBackdrop,
     [](const TLcfEventScriptLine& line) { return line.Param(kOwnBackgroundParam) == 1; }},
    {CodeNumber(ChangeBattleBackground), kBackdrop},
};

// Move rows need no Used predicate, so they keep only the code and the place.
struct TMoveResourceRow {
  MoveCode Code;
  TResourcePlace Place;
};

constexpr TMoveResourceRow kMoveRows[] = {
    {MoveCode::ChangeGraphic, kCharSet},
    {MoveCode::PlaySound, kSound},
};

}  // namespace

std::span<const TResourceFieldRow> ResourceFieldRows() { return kFieldRows; }
std::span<const TScriptResourceRow> ScriptResourceRows() { return kScriptRows; }

// Gives nullptr for a null schema name or field, and otherwise needs both strings to match
// exactly.
const TResourceFieldRow* FindResourceField(const TRecordSchema& schema, const char* field) {
  if (!schema.Name || !field) return nullptr;
  for (const TResourceFieldRow& row : kFieldRows)
    if (std::strcmp(row.Schema, schema.Name) == 0 && std::strcmp(row.Field, field) == 0) return &row;
  return nullptr;
}

const TScriptResourceRow* FindScriptResource(int32_t code) {
  for (const TScriptResourceRow& row : kScriptRows)
    if (row.Code == code) return &row;
  return nullptr;
}

// Compares the MoveCode's integer value with the raw code read from a move route.
const TResourcePlace* MoveCommandResource(int32_t code) {
  for (const TMoveResourceRow& row : kMoveRows)
    if (static_cast<int32_t>(row.Code) == code) return &row.Place;
  return nullptr;
}

// "(OFF)" means silence only for music and sound. For example, a picture named "(OFF)" still
// counts as naming a file.
bool NamesAFile(const std::string& name, TResourceKind kind) {
  if (name.empty()) return false;
  return !((kind == Music || kind == Sound) && name == "(OFF)");
}

// The extensions are joined with ", " in the order ResourceExtensions returns them, for example
// "bmp, png, xyz".
std::string ExtensionList(TResourceKind kind) {
  std::string out;
  for (const char* extension : ResourceExtensions(kind)) out += (out.empty() ? "" : ", ") + std::string(extension);
  return out;
}

}  // namespace kestel
