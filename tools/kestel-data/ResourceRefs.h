// What in a game's data names a resource file, and where the player looks for it: record fields
// (by their table's record type and field name) and script and move commands (by code), each
// with the folder and extension list of the player's lookup. `kestel-data check` walks the
// game's files through these rows; a field or command without a row names no file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/Catalog.h"
#include "data/LD_Event.h"
#include "shell/HelperUtils.h"

namespace kestel {

// A folder of the game and of the package, with the extensions tried in it.
struct TResourcePlace {
  const char* Folder;
  TResourceKind Kind;
};

// A field of a record that names a resource, or (Place.Folder null) a nested record whose names
// the player reads only in some modes: a map's own music while its music mode says so.
struct TResourceFieldRow {
  const char* Schema;  // the record type, as its field table names it
  const char* Field;
  TResourcePlace Place;
  // Whether the player reads the field of this record; null: always.
  bool (*Used)(const TCatalogBaseItem& owner) = nullptr;
};

// A script command whose string names a resource.
struct TScriptResourceRow {
  int32_t Code;
  TResourcePlace Place;
  // Whether the command reads its string; null: always.
  bool (*Used)(const TLcfEventScriptLine& line) = nullptr;
};

std::span<const TResourceFieldRow> ResourceFieldRows();
std::span<const TScriptResourceRow> ScriptResourceRows();

// nullptr when the field or code names no resource.
const TResourceFieldRow* FindResourceField(const TRecordSchema& schema, const char* field);
const TScriptResourceRow* FindScriptResource(int32_t code);
// The folder of a move command's name (change graphic, play sound); nullptr for other codes.
const TResourcePlace* MoveCommandResource(int32_t code);

// Whether `name` stands for a file: not empty, and for music and sounds not "(OFF)", which is
// silence.
bool NamesAFile(const std::string& name, TResourceKind kind);

// "bmp, png, xyz": the extensions of a kind in the order they are tried.
std::string ExtensionList(TResourceKind kind);

}  // namespace kestel
