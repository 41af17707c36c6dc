// kestel-data: shows the game's data files as JSON and builds them back, for authors,
// translators and tests. Subcommands are rows of kCommands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "AnimationCommand.h"
#include "BuildConfig.h"
#include "CodePageRule.h"
#include "TextCodec.h"
#include "DataJson.h"
#include "GameCheck.h"
#include "ImageCommand.h"
#include "Json.h"
#include "RenderCommand.h"
#include "SaveCommand.h"
#include "ScriptCommand.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace kestel {
namespace {

using Args = std::vector<std::string>;

// Encoding's default of 932 is always replaced by ParseOptions with the result of CodePageBeside.
struct TOptions {
  int Encoding = 932;
  std::string Kind;
  Args Files;
};

// Takes --encoding N and --kind K out of the arguments; raises Error on a bad option. Without
// --encoding the code page comes from the KESTEL.ini beside the files, else from their texts.
TOptions ParseOptions(const Args& args) {
  TOptions o;
  std::string encoding;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value() moves i past the option's argument so the value is not also taken as a file. A
    // trailing option with no value throws an Error.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw Error(a + " needs a value");
      return args[++i];
    };
    if (a == "--encoding") {
      encoding = value();
    } else if (a == "--kind") {
      o.Kind = value();
    } else if (a.size() > 1 && a[0] == '-') {
      throw Error("unknown option " + a);
    } else {
      o.Files.push_back(a);
    }
  }
  // encoding stays empty without --encoding, and CodePageBeside then works the code page out from
  // the files.
  o.Encoding = CodePageBeside(o.Files, encoding);
  return o;
}

// Returns exit status 1. An empty where gives a message with no location prefix.
int Fail(const std::string& where, const std::string& what) {
  std::cerr << "kestel-data: " << (where.empty() ? "" : where + ": ") << what << "\n";
  return 1;
}

// Prints nothing when no chunk was kept.
void ReportKept(int kept, const char* what) {
  if (kept > 0) std::cerr << "kestel-data: " << kept << " chunk(s) " << what << "\n";
}

// Saves are checked and routed before ParseOptions, because their options and file are handled by
// SaveCommand.
int RunDump(const Args& args) {
  if (IsSaveDump(args)) return RunSaveDump(args);
  TOptions o = ParseOptions(args);
  // Error("usage") goes up to main, which prints the usage text and exits with 2.
  if (o.Files.size() != 1) throw Error("usage");
  const std::string& path = o.Files[0];
  TTextCodec cp(o.Encoding);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  TDataFileKind kind;
  TDumpResult dump;
  // Errors from kind detection and dumping are reported with the file's path. Other exceptions
  // reach main.
  try {
    kind = o.Kind.empty() ? DetectKind(bytes, path) : KindFromName(o.Kind);
    dump = DumpFile(bytes, kind, cp);
  } catch (const Error& e) {
    return Fail(path, e.Message());
  }
  std::cout << json::Write(dump.Value);
  ReportKept(dump.Kept, "without a known field kept as hex; building writes them back unchanged");
  // Say so when building the JSON back would not give this very file (integers not written in
  // their shortest form, chunks out of order).
  std::vector<uint8_t> back = BuildFile(dump.Value, cp);
  // If one buffer is a prefix of the other, at ends at the shorter length. For example, a 10-byte
  // file that rebuilds as 12 bytes with the same first 10 is reported as differing from byte 10
  // on.
  if (back != bytes) {
    size_t at = 0;
    while (at < back.size() && at < bytes.size() && back[at] == bytes[at]) ++at;
    std::cerr << "kestel-data: note: building this JSON back gives a file that differs from byte "
              << at << " on (the file is not in the editor's canonical form)\n";
  }
  return 0;
}

// The first file is the JSON and the second is the output. Output is written only when building
// succeeded.
int RunBuild(const Args& args) {
  if (IsSaveBuild(args)) return RunSaveBuild(args);
  TOptions o = ParseOptions(args);
  if (o.Files.size() != 2) throw Error("usage");
  TTextCodec cp(o.Encoding);
  std::ifstream in(o.Files[0], std::ios::binary);
  if (!in) return Fail(o.Files[0], "cannot open");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<uint8_t> bytes;
  int kept = 0;
  try {
    bytes = BuildFile(json::Parse(text.str()), cp, &kept);
  } catch (const json::ParseError& e) {
    return Fail(o.Files[0], e.what());
  } catch (const Error& e) {
    return Fail(o.Files[0], e.Message());
  }
  WriteFileAtomic(o.Files[1], bytes);
  ReportKept(kept, "given as hex written back unchanged");
  return 0;
}

// Loads the file the way the game does and reports the game's own error, if any; with --game,
// checks the whole game before release.
int RunCheck(const Args& args) {
  // --game may appear anywhere in the arguments and sends the whole command to the game check.
  if (std::find(args.begin(), args.end(), "--game") != args.end()) return RunGameCheck(args);
  TOptions o = ParseOptions(args);
  if (o.Files.size() != 1) throw Error("usage");
  const std::string& path = o.Files[0];
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // A save is recognised by --kind or by its signature before DetectKind runs, so saves never
  // reach the data-file loaders.
  if (o.Kind == "save" || (o.Kind.empty() && IsSaveFile(bytes))) return RunSaveCheck(path, bytes);
  try {
    TDataFileKind kind = o.Kind.empty() ? DetectKind(bytes, path) : KindFromName(o.Kind);
    TByteReader r(bytes);
    // Each loader's result is discarded; only the Error it may throw matters.
    switch (kind) {
      case TDataFileKind::Database: {
        TLcfGameDatabase db;
        db.LoadFromStream(r);
        break;
      }
      case TDataFileKind::MapTree: {
        TLcfMapIndex tree;
        tree.LoadFile(r);
        break;
      }
      case TDataFileKind::MapUnit: {
        TLcfMap map;
        map.LoadFile(r);
        break;
      }
    }
    std::cout << path << ": ok (" << KindName(kind) << ")\n";
  } catch (const Error& e) {
    return Fail(path, e.Message());
  }
  return 0;
}

struct TCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(const Args&);
};

// Dispatch and help both come from this table: main matches Name, and PrintUsage prints Usage in
// row order.
constexpr TCommand kCommands[] = {
    {"dump", "dump [--encoding CP] [--kind database|maptree|map|save] FILE   print FILE as JSON", RunDump},
    {"build", "build [--encoding CP] JSON OUT   write the file JSON describes", RunBuild},
    {"check", "check [--kind database|maptree|map|save] FILE   load FILE as the game does\n"
              "  kestel-data check --game DIR [--encoding CP]   check a whole game before release: missing\n"
              "      resources, unknown command codes, pictures above 50, missing maps and events", RunCheck},
    {"image", "image FILE OUT   convert a BMP, PNG or XYZ picture to PNG or XYZ (by OUT's extension)",
     RunImageCommand},
    {"render", "render MAPFILE OUT.png [--frame N] [--game DIR]   draw a map with its events as a picture",
     RunRenderCommand},
    {"script", "script FILE [--game DIR] [--encoding CP]   print a map's event scripts or the common events",
     RunScriptCommand},
    {"animation", "animation ID OUT.png [--game DIR]   draw every frame of a battle animation as a contact sheet",
     RunAnimationCommand},
};

void PrintUsage(std::ostream& out) {
  out << "usage: kestel-data COMMAND ...\n";
  for (const TCommand& c : kCommands) out << "  kestel-data " << c.Usage << "\n";
  out << "Texts are in the code page --encoding names (874, 932, 936, 949, 950, 1250-1258), else\n"
         "the KESTEL.ini beside the file's (CodePage), else the one the game's texts read best in. See \"kestel-data\" in README.md.\n";
}

int Usage() {
  PrintUsage(std::cerr);
  return 2;
}

}  // namespace
}  // namespace kestel

// Exits with 0 on success, 1 when a command fails, and 2 for usage errors. Command runners return
// their own exit status.
int main(int argc, char** argv) {
  using namespace kestel;
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(std::cout);
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::cout << "kestel-data " << build::kVersion << "\n";
    return 0;
  }
  // args excludes the program name and the command word.
  Args args(argv + 2, argv + argc);
  for (const TCommand& c : kCommands) {
    if (std::strcmp(argv[1], c.Name) != 0) continue;
    try {
      return c.Run(args);
    } catch (const Error& e) {
      // The message "usage" is reserved for the usage text, so it shows the full help rather than
      // an error line.
      if (e.Message() == "usage") return Usage();
      return Fail("", e.what());
    } catch (const std::exception& e) {
      return Fail("", e.what());
    }
  }
  // An unknown command word also prints the usage text and exits with 2.
  return Usage();
}
