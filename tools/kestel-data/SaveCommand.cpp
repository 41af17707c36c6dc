/*
 * Converts a save file to JSON and back. The JSON is an object with "kind" set to "save", then
 * "signature", then one member for each section in file order, keyed by the section's name or by
 * its decimal ID. A section with a schema is shown as fields only when those fields rebuild the
 * exact same bytes; any other section becomes {"hex": ...}. BuildSaveFile writes the sections in
 * the order of the object's members, and the Is* helpers let Main's dump, build and check commands
 * send saves here.
 */
#include "SaveCommand.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CodePageRule.h"
#include "common/Error.h"
#include "common/FileUtils.h"
#include "data/SaveData.h"
#include "game/SaveSections.h"

namespace kestel {

namespace {

using json::TJson;
using json::TObject;

struct TSaveOptions {
  int Encoding = 932;
  std::string Kind;
  std::vector<std::string> Files;
};

// Unlike Main's ParseOptions, an --encoding or --kind with no value after it falls through to the
// "unknown option" error. The --kind value is stored without checking it.
TSaveOptions ParseSaveOptions(const std::vector<std::string>& args) {
  TSaveOptions o;
  std::string encoding;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a == "--encoding" || a == "--kind") && i + 1 < args.size()) {
      std::string v = args[++i];
      if (a == "--kind") {
        o.Kind = v;
        continue;
      }
      encoding = v;
    } else if (a.size() > 1 && a[0] == '-') {
      throw Error("unknown option " + a);
    } else {
      o.Files.push_back(a);
    }
  }
  o.Encoding = CodePageBeside(o.Files, encoding);
  return o;
}

// The signature at the start of the bytes, "" when there is none.
std::string SignatureOf(const std::vector<uint8_t>& bytes) {
  try {
    TByteReader r(bytes);
    return r.ReadString();
  } catch (const Error&) {
    return "";
  }
}

// Writes the high nibble first and uses lowercase digits, so the byte 0xA1 becomes "a1".
std::string Hex(const uint8_t* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) s += digits[p[i] >> 4], s += digits[p[i] & 15];
  return s;
}

TJson HexValue(const uint8_t* p, size_t n) { return TJson(TObject{{"hex", Hex(p, n)}}); }

// A value counts as hex only when it has exactly one member, "hex", holding a string. An object
// with any other members is built as fields.
bool IsHexValue(const TJson& v) {
  return v.IsObject() && v.Object().size() == 1 && v.Object()[0].first == "hex" && v.Object()[0].second.IsString();
}

std::vector<uint8_t> Unhex(const std::string& text, const std::string& where) {
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw Error(where + ": bad hex digit");
  };
  // The odd-length check runs before the loop, so text[i + 1] is always in range. Upper-case
  // digits are accepted through tolower, so "A1" gives 0xA1.
  if (text.size() % 2) throw Error(where + ": odd number of hex digits");
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size(); i += 2) out.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
  return out;
}

// The section's ID from its JSON key: a section name or a number.
uint32_t SectionId(const std::string& key) {
  for (const TSaveSectionRow& row : SaveSections())
    if (key == row.Name) return row.Id;
  if (!key.empty() && key.size() <= 10 && std::all_of(key.begin(), key.end(), ::isdigit)) {
    const unsigned long long id = std::stoull(key);
    if (id <= 0xFFFFFFFFull) return static_cast<uint32_t>(id);
  }
  throw Error("unknown save section \"" + key + "\"");
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, "cannot open");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Each section is read as a compressed ID, then a compressed length, then that many payload bytes.
// This matches the order BuildSaveFile writes.
TDumpResult DumpSaveFile(const std::vector<uint8_t>& bytes, const TTextCodec& cp) {
  TDumpResult result;
  TByteReader s(bytes);
  TObject root;
  root.emplace_back("kind", "save");
  root.emplace_back("signature", cp.Decode(s.ReadString()));
  while (!s.AtEnd()) {
    const uint32_t id = s.ReadCompressed();
    TByteReader payload = s.Sub(s.ReadCompressed());
    const TSaveSectionRow* row = FindSaveSection(id);
    const std::string key = row ? row->Name : std::to_string(id);
    const TRecordSchema* schema = row ? row->Schema : nullptr;
    std::optional<TJson> value;
    if (schema) {
      // Shown as fields only when they build back into the very same bytes.
      try {
        // The dump reads from a copy of the payload reader, so payload still covers the whole
        // section for the byte comparison and for the hex fallback.
        TByteReader probe = payload;
        TJson fields = row->Catalog ? DumpCatalog(probe, *schema, cp) : DumpRecord(probe, *schema, cp);
        TByteWriter back;
        if (row->Catalog) BuildCatalog(fields, *schema, cp, back);
        else BuildRecord(fields, *schema, cp, back);
        // The fields are kept only if they rebuild exactly the bytes of the payload. Any shorter,
        // longer or different rebuild, or an Error thrown along the way, leaves value empty.
        if (back.Bytes() == std::vector<uint8_t>(payload.Current(), payload.Current() + payload.Remaining()))
          value = std::move(fields);
      } catch (const Error&) {
      }
    }
    // A section with no schema, one that failed to decode, or one that did not round-trip is
    // stored as hex and counted in Kept.
    if (!value) {
      ++result.Kept;
      value = HexValue(payload.Current(), payload.Remaining());
    }
    root.emplace_back(key, std::move(*value));
  }
  result.Value = TJson(std::move(root));
  return result;
}

// kept receives the number of sections that were given as hex. It may be null.
std::vector<uint8_t> BuildSaveFile(const TJson& value, const TTextCodec& cp, int* kept) {
  if (!value.IsObject()) throw Error("expected an object");
  int hex = 0;
  TByteWriter w;
  const TJson* sig = value.Get("signature");
  if (sig && !sig->IsString()) throw Error("signature: expected text");
  // The signature text is encoded through the code page. When the member is missing, the save
  // signature itself is written.
  w.WriteString(sig ? cp.Encode(sig->Str()) : std::string(TLcfSaveFile::kSignature));
  // Sections are written in the order of the object's members, so the JSON decides the file's
  // section order.
  for (const auto& [key, v] : value.Object()) {
    if (key == "kind" || key == "signature") continue;
    const uint32_t id = SectionId(key);
    std::vector<uint8_t> payload;
    // Hex is checked first, so a section with a known schema can still be given as raw bytes.
    if (IsHexValue(v)) {
      ++hex;
      payload = Unhex(v.Object()[0].second.Str(), key);
    } else if (const TSaveSectionRow* row = FindSaveSection(id); row && row->Schema) {
      const TRecordSchema* schema = row->Schema;
      TByteWriter section;
      try {
        if (row->Catalog) BuildCatalog(v, *schema, cp, section);
        else BuildRecord(v, *schema, cp, section);
      } catch (const Error& e) {
        // The section key is added in front of the message, so errors point at the JSON member
        // that caused them.
        throw Error(key + ": " + e.Message());
      }
      payload = section.Take();
    } else {
      throw Error(key + ": this section is kept as {\"hex\": ...}");
    }
    // Each section is written as the ID, then the payload length, then the bytes, the same layout
    // DumpSaveFile reads.
    w.WriteCompressed(id);
    w.WriteCompressed(static_cast<uint32_t>(payload.size()));
    w.WriteBytes(payload);
  }
  if (kept) *kept = hex;
  return w.Take();
}

bool IsSaveFile(const std::vector<uint8_t>& bytes) {
  return SignatureOf(bytes) == TLcfSaveFile::kSignature;
}

// A file is treated as a save when --kind is "save", or when there is no --kind and the single
// file carries the save signature. Any Error gives false, which leaves the arguments to Main's own
// dump, and that reports the problem there.
bool IsSaveDump(const std::vector<std::string>& args) {
  try {
    const TSaveOptions o = ParseSaveOptions(args);
    if (!o.Kind.empty()) return o.Kind == "save";
    return o.Files.size() == 1 && IsSaveFile(ReadFileBytes(o.Files[0]));
  } catch (const Error&) {
    return false;
  }
}

// Reads the save the way the game does with only the header bound. It then walks every other
// section that has a schema, using the bytes file.Kept gives for that section's ID. The first
// Error is reported with the path and the section name, and the function returns 1.
int RunSaveCheck(const std::string& path, const std::vector<uint8_t>& bytes) {
  try {
    TLcfSaveFile file;
    TLcfgSaveHeader header;
    file.Bind(ssHeader, &header);
    TByteReader r(bytes);
    file.Read(r, false);
    // Texts are decoded only to walk over them, so code page 932 is used here whatever --encoding
    // says.
    const TTextCodec cp(932);  // texts are only walked over
    for (const TSaveSectionRow& row : SaveSections()) {
      // The header is skipped because it was already read through the binding.
      if (!row.Schema || row.Id == ssHeader) continue;
      try {
        TByteReader section(file.Kept(row.Id));
        DumpRecord(section, *row.Schema, cp);
      } catch (const Error& e) {
        throw Error(std::string(row.Name) + ": " + e.Message());
      }
    }
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << path << ": " << e.Message() << "\n";
    return 1;
  }
  std::cout << path << ": ok (save)\n";
  return 0;
}

// The input counts as a save build only when there are two files and the first parses as a JSON
// object whose "kind" is the string "save". Every exception gives false, so RunBuild parses the
// input again and reports the error itself.
bool IsSaveBuild(const std::vector<std::string>& args) {
  try {
    const TSaveOptions o = ParseSaveOptions(args);
    if (o.Files.size() != 2) return false;
    const TJson value = json::Parse(ReadText(o.Files[0]));
    const TJson* kind = value.IsObject() ? value.Get("kind") : nullptr;
    return kind && kind->IsString() && kind->Str() == "save";
  } catch (const std::exception&) {
    return false;
  }
}

// A file count other than one throws Error("usage"), which main turns into the usage text and exit
// status 2.
int RunSaveDump(const std::vector<std::string>& args) {
  const TSaveOptions o = ParseSaveOptions(args);
  if (o.Files.size() != 1) throw Error("usage");
  const std::string& path = o.Files[0];
  const TTextCodec cp(o.Encoding);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  // Files without the save signature are refused, and the message shows the signature they do
  // have, decoded through the code page.
  if (!IsSaveFile(bytes)) {
    const std::string sig = SignatureOf(bytes);
    std::cerr << "kestel-data: " << path << ": not a save (its signature is \"" << cp.Decode(sig)
              << "\", a save's is \"" << TLcfSaveFile::kSignature << "\")\n";
    return 1;
  }
  TDumpResult dump;
  try {
    dump = DumpSaveFile(bytes, cp);
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << path << ": " << e.Message() << "\n";
    return 1;
  }
  std::cout << json::Write(dump.Value);
  if (dump.Kept > 0)
    std::cerr << "kestel-data: " << dump.Kept << " section(s) kept as hex; building writes them back unchanged\n";
  return 0;
}

// No kept count is requested, so no report about hex sections is printed after the build.
int RunSaveBuild(const std::vector<std::string>& args) {
  const TSaveOptions o = ParseSaveOptions(args);
  if (o.Files.size() != 2) throw Error("usage");
  const TTextCodec cp(o.Encoding);
  std::vector<uint8_t> bytes;
  try {
    bytes = BuildSaveFile(json::Parse(ReadText(o.Files[0])), cp);
  } catch (const json::ParseError& e) {
    std::cerr << "kestel-data: " << o.Files[0] << ": " << e.what() << "\n";
    return 1;
  } catch (const Error& e) {
    std::cerr << "kestel-data: " << o.Files[0] << ": " << e.Message() << "\n";
    return 1;
  }
  // The output is written only after the whole build has succeeded, so a failing input leaves OUT
  // untouched.
  WriteFileAtomic(o.Files[1], bytes);
  return 0;
}

}  // namespace kestel
