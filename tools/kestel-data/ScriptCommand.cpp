/*
 * Prints the event scripts of a map unit, or the common events of a database, as readable text.
 * RunScriptCommand parses the arguments and finds the file, looking in the game folder if needed.
 * It takes the code page from the rule beside KESTEL.ldb, then loads the file by its detected kind
 * and walks its events and pages. PrintScript indents each script line by its nesting and gets the
 * line from LineText: command name, quoted text and named parameters. For set-move-route lines,
 * RouteText decodes the embedded route back into move command names, and lines the command table
 * marks as unsupported get a trailing marker.
 */
#include "ScriptCommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "CodePageRule.h"
#include "DataJson.h"
#include "Json.h"
#include "TextCodec.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MoveRoute.h"
#include "interpreter/CommandTable.h"
#include "interpreter/EventCode.h"
#include "interpreter/FlowCommands.h"
#include "world/MoveCode.h"

namespace kestel {

namespace {

// Exit code 2 means a usage error; RunScriptCommand also returns 2 when the code page cannot be
// determined.
int Usage() {
  std::cerr << "usage: kestel-data script FILE [--game DIR] [--encoding CP]\n"
               "  prints the event scripts of a map (Map%.4d.lmu) or the common events of a "
               "database (KESTEL.ldb); the code page is the game's KESTEL.ini CodePage unless "
               "--encoding is given; lines the player does not run yet end in \"# not run yet\"\n";
  return 2;
}

// The text decoded from the game's code page, in quotes. Quotes and control bytes are escaped,
// and so is every byte the code page does not decode.
std::string Quoted(const std::string& bytes, const TTextCodec& cp) {
  // Decoding first turns each byte at 0x80 or above that the page cannot map into an escape in
  // U+DC80..U+DCFF, which the loop below prints as \xNN.
  const std::string utf8 = cp.Decode(bytes);
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t c = json::NextUtf8(utf8, i);
    if (c == '"') {
      out += "\\\"";
    } else if (c < 0x20 || (c >= 0xDC80 && c <= 0xDCFF)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c & 0xFF));
      out += buf;
    } else {
      json::AppendUtf8(out, c);
    }
  }
  return out + "\"";
}

// The integer parameters of a decoded move command, in encoded order.
std::vector<int32_t> MoveValues(const TLcfMoveRouteItem& c) {
  // Only these codes carry integer parameters; every other move command yields an empty list, so
  // MoveCommandText prints just the name unless the row declares a text.
  switch (static_cast<MoveCode>(c.Code)) {
    case MoveCode::SwitchOn:
    case MoveCode::SwitchOff: return {c.SwitchID};
    case MoveCode::ChangeGraphic: return {c.Index};
    case MoveCode::PlaySound: return {c.Volume, c.Tempo, c.Balance};
    default: return {};
  }
}

// Builds Name("text" p1=v1 p2=v2). The quoted name string appears only when the table row declares
// a text, and values are named from the row's parameter list. For example, PlaySound with volume
// 100, tempo 100 and balance 50 gives three name=value pairs. A code missing from the table prints
// as Unknown(code).
std::string MoveCommandText(const TLcfMoveRouteItem& c, const TTextCodec& cp) {
  const TMoveCommandRow* row = FindMoveCommand(c.Code);
  if (!row) return "Unknown(" + std::to_string(c.Code) + ")";
  std::string out(row->Name);
  const std::vector<int32_t> values = MoveValues(c);
  if (row->Text.empty() && values.empty()) return out;
  out += "(";
  std::string sep;
  if (!row->Text.empty()) out += Quoted(c.Name, cp), sep = " ";
  for (size_t i = 0; i < values.size(); ++i) {
    // A value beyond the row's declared parameters prints with an empty name ("=value") instead of
    // indexing past Params.
    const std::string_view name = static_cast<int>(i) < row->ParamCount() ? row->Params[i] : "";
    out += sep + std::string(name) + "=" + std::to_string(values[i]);
    sep = " ";
  }
  return out + ")";
}

// The route of a set-move-route line (one byte per parameter) by command names, or nothing when
// the parameters are no valid route.
bool RouteText(const std::vector<int32_t>& params, size_t first, const TTextCodec& cp, std::string& out) {
  std::vector<uint8_t> bytes;
  for (size_t i = first; i < params.size(); ++i) {
    // Each parameter must fit in one byte; a single value outside 0..255 rejects the whole route,
    // so the caller falls back to the plain number list.
    if (params[i] < 0 || params[i] > 255) return false;
    bytes.push_back(static_cast<uint8_t>(params[i]));
  }
  // A truncated or malformed route makes the decoder throw EStreamRead, which becomes false
  // instead of ending the whole listing.
  try {
    TByteReader r(bytes);
    std::string text;
    for (const TLcfMoveRouteItem& c : DecodeMoveRoute(r))
      text += (text.empty() ? "" : " ") + MoveCommandText(c, cp);
    out = "[" + text + "]";
    return true;
  } catch (const EStreamRead&) {
    return false;
  }
}

// Starts at index `first`; when `first` is at or past the end, the result is an empty string.
std::string Joined(const std::vector<int32_t>& values, size_t first, const char* sep) {
  std::string out;
  for (size_t i = first; i < values.size(); ++i) out += (i > first ? sep : "") + std::to_string(values[i]);
  return out;
}

// Without a table row, the line prints as Unknown(code) followed by its text and raw parameters.
// With a row, parameters print as name=value. When the row has no Rest name, all of them print
// that way; otherwise only the first ParamCount do. The remainder then goes under the Rest name as
// a comma list, or as a decoded route for SetMoveRoute when RouteText accepts it.
std::string LineText(const TLcfEventScriptLine& line, const TTextCodec& cp) {
  const TEventCommandRow* row = FindEventCommand(line.Code);
  const std::string text = line.Text.empty() ? "" : " " + Quoted(line.Text, cp);
  if (!row) {
    const std::string params = line.Params.empty() ? "" : " " + Joined(line.Params, 0, " ");
    return "Unknown(" + std::to_string(line.Code) + ")" + text + params;
  }
  std::string out = std::string(row->Name) + text;
  const size_t named = static_cast<size_t>(row->ParamCount());
  for (size_t i = 0; i < line.Params.size() && (i < named || row->Rest.empty()); ++i)
    out += " " + row->ParamName(static_cast<int>(i)) + "=" + std::to_string(line.Params[i]);
  if (line.Params.size() > named && !row->Rest.empty()) {
    std::string rest;
    // RouteText writes `rest` only on success; on failure the remaining raw values are joined by
    // commas, for example 3,0,2.
    if (row->Code != EventCode::SetMoveRoute || !RouteText(line.Params, named, cp, rest))
      rest = Joined(line.Params, named, ",");
    out += " " + std::string(row->Rest) + "=" + rest;
  }
  return out;
}

// Known commands the interpreter does not run yet, and conditions it cannot test yet (they read
// false), are marked so the gap shows.
bool NotRunYet(const TLcfEventScriptLine& line) {
  if (CommandSupport(line.Code) == TCommandSupport::NotBuilt) return true;
  // A conditional branch whose command is supported is still marked when ConditionBuilt rejects
  // its first parameter.
  return line.Code == CodeNumber(EventCode::ConditionalBranch) && !ConditionBuilt(line.Param(0));
}

void PrintScript(const TLcfEventScriptList& script, int margin, const TTextCodec& cp) {
  for (const TLcfEventScriptLine& line : script.All()) {
    // A negative indent is treated as 0, and each level adds two spaces after the margin: margin 4
    // with indent 2 gives 8 spaces.
    const int indent = margin + 2 * std::max(0, line.Indent);
    std::cout << std::string(static_cast<size_t>(indent), ' ') << LineText(line, cp)
              << (NotRunYet(line) ? "  # not run yet" : "") << "\n";
  }
}

std::string FolderOf(const std::string& path) {
  // Only '/' counts as a separator; the returned folder keeps its trailing slash, so a file name
  // can be appended directly.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

}  // namespace

// A lone "-" is taken as a file name, and any other argument starting with '-' other than the two
// options is a usage error. Exactly one file must remain.
int RunScriptCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string game, encoding;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--game" || a == "--encoding") {
      // Both options need a value after them; an option given as the last argument is a usage
      // error.
      if (i + 1 >= args.size()) return Usage();
      (a == "--game" ? game : encoding) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return Usage();
  std::string path = files[0];
  // As for render: a name that is no path is looked up in the game folder.
  const std::string inGame = IncludeDelimiter(game) + path;
  // The game-folder path is used only when --game is given, the path as typed does not exist, and
  // the joined one does.
  if (!game.empty() && !FileExists(path) && FileExists(inGame)) path = inGame;
  // The rule every command follows, looking beside the game's files.
  int codePage = 0;
  try {
    // KESTEL.ldb is looked for in the game folder when one is given, otherwise in the file's own
    // folder, and --encoding is handed to the same rule. Failures here exit with 2, while errors
    // reading or parsing the file below exit with 1.
    codePage = CodePageBeside({(game.empty() ? FolderOf(path) : IncludeDelimiter(game)) + "KESTEL.ldb"}, encoding);
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << e.what() << "\n";
    return 2;
  }
  try {
    const TTextCodec cp(codePage);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    TByteReader r(bytes);
    // A map tree is refused by throwing, so it goes through the same handler and exits with 1.
    switch (DetectKind(bytes, path)) {
      case TDataFileKind::MapUnit: {
        TLcfMap map;
        map.LoadFile(r);
        for (int e = 0; e < map.Events.Count(); ++e) {
          const TLcfEventItem& event = *map.Events.Items(e);
          std::cout << "Event " << event.ID << " " << Quoted(event.Name, cp) << " at (" << event.X << ", "
                    << event.Y << ")\n";
          for (int p = 0; p < event.Pages.Count(); ++p) {
            const TLcfEventPageItem& page = *event.Pages.Items(p);
            std::cout << "  Page " << page.ID << "\n";
            // Pages sit two spaces under their event, so their script lines start at margin 4 plus
            // two per nesting level.
            PrintScript(page.Script, 4, cp);
          }
        }
        break;
      }
      case TDataFileKind::Database: {
        TLcfGameDatabase db;
        db.LoadFromStream(r);
        for (int c = 0; c < db.CommonEvents.Count(); ++c) {
          const TLcfCommonEventItem& common = *db.CommonEvents.Items(c);
          std::cout << "CommonEvent " << common.ID << " " << Quoted(common.Name, cp) << "\n";
          PrintScript(common.Script, 2, cp);
        }
        break;
      }
      case TDataFileKind::MapTree: throw Error("a map tree holds no event scripts");
    }
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << path << ": " << e.Message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kestel
