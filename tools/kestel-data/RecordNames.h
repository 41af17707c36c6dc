// Records as a game author names them in kestel-data's messages: "actor 3", "page 2", "the
// system settings", never our class names. One row per field table; a table without a row is
// named from its class name with the prefix and the "Item" dropped ("TLcfgPartyInfo": "party
// info").
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace kestel {

// The noun for one record of the table ("actor", "common event").
std::string RecordNoun(const TRecordSchema& schema);
// A whole record that is not in a list ("the system settings", "the map").
std::string RecordTitle(const TRecordSchema& schema);
// The record of a list with this ID ("actor 3").
std::string RecordName(const TRecordSchema& schema, int64_t id);
// The lowest ID the list takes: 1, or 0 for the map tree, whose entry 0 is the project itself.
int32_t FirstRecordId(const TRecordSchema& schema);

}  // namespace kestel
