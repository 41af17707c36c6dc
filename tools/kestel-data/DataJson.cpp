/*
 * Converts the game's chunked binary data files (database, map tree, map) to JSON and builds them
 * back, driven by record schemas whose rows say how each chunk is read. Dumping splits a record
 * into its chunks and decodes each with DumpValue. A value is kept only if building it again gives
 * the same bytes; otherwise it is kept as a {"hex": ...} value and counted in TCtx::Kept. Building
 * turns each JSON member back into a chunk, derives omitted size chunks, sorts chunks by number
 * and ends each record with a zero byte. One TCtx travels through every call, carrying the text
 * codec, the kept count and the path stack that Fail uses for error messages.
 */
#include "DataJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BuildConfig.h"
#include "RecordNames.h"
#include "data/DataBaseObj.h"
#include "data/LD_Event.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"
#include "data/LD_MoveRoute.h"

namespace kestel {

using json::TArray;
using json::TJson;
using json::TObject;
using Bytes = std::vector<uint8_t>;

namespace {

// One step of the way to a value: a field ("TitleMusic") or a record of a list as an author
// names it ("actor 3", "line 4").
struct TStep {
  std::string Text;
  // True for a record of a list; Fail joins it with ", " instead of "." and drops the list name
  // before it.
  bool Record = false;
};

struct TCtx {
  explicit TCtx(const TTextCodec& cp) : Cp(cp) {}
  const TTextCodec& Cp;
  // Counts values dumped as hex or built from hex; DumpFile returns it and BuildFile passes it out
  // through its pointer.
  int Kept = 0;
  std::vector<TStep> Path;

  // "at actor 3, Name: ...": fields join with ".", records with ", "; the name of a list is
  // left out before one of its records, which says it already.
  [[noreturn]] void Fail(const std::string& what) const {
    // Example: steps System, TitleMusic give "at System.TitleMusic: ...", while steps Actors,
    // actor 3 (record), Name drop Actors and give "at actor 3, Name: ...".
    std::string p;
    bool afterRecord = false;
    for (size_t i = 0; i < Path.size(); ++i) {
      const TStep& s = Path[i];
      if (!s.Record && i + 1 < Path.size() && Path[i + 1].Record) continue;
      if (!p.empty()) p += s.Record || afterRecord ? ", " : ".";
      p += s.Text;
      afterRecord = s.Record;
    }
    throw Error((p.empty() ? std::string() : "at " + p + ": ") + what);
  }
};

// Pushes a step for as long as it is in scope and pops it in its destructor, so the path stays
// right while Fail's exception unwinds the stack.
struct TPathPart {
  TPathPart(TCtx& c, std::string part, bool record = false) : ctx(c) {
    ctx.Path.push_back({std::move(part), record});
  }
  ~TPathPart() { ctx.Path.pop_back(); }
  TCtx& ctx;
};

// Lower case, high nibble first: bytes 0x0A 0xFF give "0aff".
std::string Hex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

// Accepts either letter case, so "0aFF" gives 0x0A 0xFF; an odd length or a non-hex character
// fails with the current path.
Bytes Unhex(const std::string& s, TCtx& ctx) {
  if (s.size() % 2) ctx.Fail("hex text of odd length");
  Bytes out(s.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[2 * i + k];
      int x = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (x < 0) ctx.Fail("bad hex digit '" + std::string(1, c) + "'");
      v = v * 16 + x;
    }
    out[i] = static_cast<uint8_t>(v);
  }
  return out;
}

// The one-member object form tells kept raw bytes apart from Block fields, which dump as a plain
// hex string. IsHexValue requires exactly this shape, so an object with any other member is read
// as a record.
TJson HexValue(const uint8_t* p, size_t n) { return TJson(TObject{{"hex", Hex(p, n)}}); }

bool IsHexValue(const TJson& v) {
  return v.IsObject() && v.Object().size() == 1 && v.Object()[0].first == "hex" && v.Object()[0].second.IsString();
}

// Reads the remaining bytes without moving the reader.
std::string BytesOf(const TByteReader& r) { return std::string(reinterpret_cast<const char*>(r.Current()), r.Remaining()); }

bool SameBytes(const Bytes& a, const TByteReader& r) {
  // memcmp is skipped when both sides are empty, where data() may be null.
  return a.size() == r.Remaining() && (a.empty() || std::memcmp(a.data(), r.Current(), a.size()) == 0);
}

// --- JSON value checks for building -------------------------------------------------------

int64_t IntIn(const TJson& v, int64_t lo, int64_t hi, TCtx& ctx) {
  if (!v.IsInt()) ctx.Fail("expected an integer");
  if (v.Int() < lo || v.Int() > hi) ctx.Fail("integer " + std::to_string(v.Int()) + " out of range");
  return v.Int();
}

int32_t Int32(const TJson& v, TCtx& ctx) {
  // Accepts both signed and unsigned 32-bit spellings: 4294967295 wraps to -1, giving the same
  // four bytes as -1.
  return static_cast<int32_t>(static_cast<uint32_t>(IntIn(v, INT32_MIN, UINT32_MAX, ctx)));
}

const TJson& Member(const TJson& obj, const char* key, TCtx& ctx) {
  const TJson* v = obj.Get(key);
  if (!v) ctx.Fail(std::string("missing \"") + key + "\"");
  return *v;
}

std::string Text(const TJson& v, TCtx& ctx) {
  if (!v.IsString()) ctx.Fail("expected a string");
  try {
    return ctx.Cp.Encode(v.Str());
  } catch (const Error& e) {
    // Fail never returns, so no value is needed after the catch; the codec's message gets the path
    // put in front.
    ctx.Fail(e.Message());
  }
}

// --- scripts and routes ---------------------------------------------------------------------

TJson DumpScript(TByteReader r, TCtx& ctx) {
  // The reader is taken by value, so the caller's reader is not advanced; every line is dumped
  // with all four members.
  TArray lines;
  while (!r.AtEnd()) {
    TLcfEventScriptLine line = ReadScriptLine(r);
    TArray params;
    for (int32_t p : line.Params) params.emplace_back(int64_t{p});
    lines.emplace_back(TObject{{"code", line.Code}, {"indent", line.Indent},
                               {"text", ctx.Cp.Decode(line.Text)}, {"params", std::move(params)}});
  }
  return TJson(std::move(lines));
}

Bytes BuildScript(const TJson& v, TCtx& ctx) {
  if (!v.IsArray()) ctx.Fail("expected a list of script lines");
  TByteWriter w;
  int i = 0;
  for (const TJson& l : v.Array()) {
    TPathPart part(ctx, "line " + std::to_string(++i), true);
    if (!l.IsObject()) ctx.Fail("expected a script line object");
    TLcfEventScriptLine line;
    line.Code = Int32(Member(l, "code", ctx), ctx);
    // An absent indent counts as 0, absent text as empty and absent params as none; lines are
    // numbered from 1 for error paths.
    line.Indent = l.Get("indent") ? Int32(*l.Get("indent"), ctx) : 0;
    if (const TJson* t = l.Get("text")) line.Text = Text(*t, ctx);
    if (const TJson* p = l.Get("params")) {
      if (!p->IsArray()) ctx.Fail("params: expected a list");
      for (const TJson& x : p->Array()) line.Params.push_back(Int32(x, ctx));
    }
    WriteScriptLine(line, w);
  }
  return w.Take();
}

TJson DumpRoute(TByteReader r, TCtx& ctx) {
  TArray out;
  for (const TLcfMoveRouteItem& c : DecodeMoveRoute(r)) {
    TObject o{{"code", c.Code}};
    // Only switch, graphic and sound commands get extra members. BuildRoute reads any absent
    // member as 0 or empty, and DumpValue's round-trip check keeps the route as hex if that loses
    // anything.
    switch (static_cast<MoveCode>(c.Code)) {
      case MoveCode::SwitchOn:
      case MoveCode::SwitchOff: o.emplace_back("switch", c.SwitchID); break;
      case MoveCode::ChangeGraphic:
        o.emplace_back("name", ctx.Cp.Decode(c.Name));
        o.emplace_back("index", c.Index);
        break;
      case MoveCode::PlaySound:
        o.emplace_back("name", ctx.Cp.Decode(c.Name));
        o.emplace_back("volume", c.Volume);
        o.emplace_back("tempo", c.Tempo);
        o.emplace_back("balance", c.Balance);
        break;
    }
    out.emplace_back(std::move(o));
  }
  return TJson(std::move(out));
}

Bytes BuildRoute(const TJson& v, TCtx& ctx) {
  if (!v.IsArray()) ctx.Fail("expected a list of move commands");
  std::vector<TLcfMoveRouteItem> cmds;
  int i = 0;
  for (const TJson& o : v.Array()) {
    TPathPart part(ctx, "move command " + std::to_string(++i), true);
    if (!o.IsObject()) ctx.Fail("expected a move command object");
    TLcfMoveRouteItem c;
    c.Code = Int32(Member(o, "code", ctx), ctx);
    auto num = [&](const char* k) { return o.Get(k) ? Int32(*o.Get(k), ctx) : 0; };
    c.SwitchID = num("switch");
    c.Index = num("index");
    c.Volume = num("volume");
    c.Tempo = num("tempo");
    c.Balance = num("balance");
    if (const TJson* n = o.Get("name")) c.Name = Text(*n, ctx);
    cmds.push_back(std::move(c));
  }
  TByteWriter w;
  EncodeMoveRoute(cmds, w);
  return w.Take();
}

// --- records and catalogs -----------------------------------------------------------------

TJson DumpRecordIn(TByteReader& s, const TRecordSchema& schema, TCtx& ctx);
// Declared ahead because records and catalogs nest in each other through DumpValue and BuildValue.
TJson DumpCatalogIn(TByteReader& s, const TRecordSchema& item, TCtx& ctx);
Bytes BuildRecordBytes(const TJson& v, const TRecordSchema& schema, TCtx& ctx);
Bytes BuildCatalogBytes(const TJson& v, const TRecordSchema& item, TCtx& ctx);

// Decodes a chunk by its row; nullopt when the bytes do not fit it (the chunk is then kept as
// hex). Every decoded value is checked to build back to the same bytes.
std::optional<TJson> DumpValue(const TFieldRow& row, TByteReader payload, TCtx& ctx) {
  // Every exit is nullopt unless the bytes decode and, for scripts, routes, records and catalogs,
  // build back to exactly the same payload.
  const size_t n = payload.Remaining();
  const uint8_t* p = payload.Current();
  try {
    switch (row.Kind) {
      case TFieldKind::Integer: {
        TByteReader r = payload;
        int32_t v = r.ReadInt();
        // Accepted only when the compressed integer fills the whole payload and its length is the
        // one CompressedSize gives for it, so building writes the same length; a longer encoding
        // stays hex.
        if (!r.AtEnd() || static_cast<size_t>(CompressedSize(static_cast<uint32_t>(v))) != n) return std::nullopt;
        return TJson(int64_t{v});
      }
      case TFieldKind::Byte:
        if (n != 1) return std::nullopt;
        return TJson(int64_t{p[0]});
      case TFieldKind::Real: {
        if (n != 8) return std::nullopt;
        double d;
        std::memcpy(&d, p, 8);
        // NaN and infinities are not kept as numbers, leaving the chunk as hex.
        if (!std::isfinite(d)) return std::nullopt;
        return TJson(d);
      }
      case TFieldKind::String: return TJson(ctx.Cp.Decode(BytesOf(payload)));
      case TFieldKind::Fixed:
      case TFieldKind::Block: {
        switch (row.Hint) {
          case TFieldHint::Words: {
            if (n % 2) return std::nullopt;
            TArray a;
            // Little-endian 16-bit words, two bytes per entry.
            for (size_t i = 0; i < n; i += 2) a.emplace_back(int64_t{p[i] | (p[i + 1] << 8)});
            return TJson(std::move(a));
          }
          case TFieldHint::Ints: {
            if (n % 4) return std::nullopt;
            TArray a;
            for (size_t i = 0; i < n; i += 4) {
              int32_t v;
              // Four bytes per entry in host byte order, the same way BuildValue writes them back.
              std::memcpy(&v, p + i, 4);
              a.emplace_back(int64_t{v});
            }
            return TJson(std::move(a));
          }
          case TFieldHint::Script: {
            TJson v = DumpScript(payload, ctx);
            if (!SameBytes(BuildScript(v, ctx), payload)) return std::nullopt;
            return v;
          }
          case TFieldHint::Route: {
            TJson v = DumpRoute(payload, ctx);
            if (!SameBytes(BuildRoute(v, ctx), payload)) return std::nullopt;
            return v;
          }
          default:
            // A one-byte Fixed field dumps as an integer; any other block without a hint becomes a
            // plain hex string.
            if (row.Kind == TFieldKind::Fixed && row.Size == 1 && n == 1) return TJson(int64_t{p[0]});
            return TJson(Hex(p, n));
        }
      }
      case TFieldKind::Record:
      case TFieldKind::Catalog: {
        TByteReader r = payload;
        const int kept = ctx.Kept;
        TJson v = row.Kind == TFieldKind::Record ? DumpRecordIn(r, *row.Nested, ctx)
                                                 : DumpCatalogIn(r, *row.Nested, ctx);
        Bytes back = row.Kind == TFieldKind::Record ? BuildRecordBytes(v, *row.Nested, ctx)
                                                    : BuildCatalogBytes(v, *row.Nested, ctx);
        if (!SameBytes(back, payload)) {
          // The nested dump may have counted kept values inside it. They are undone because the
          // caller counts the whole chunk once as hex.
          ctx.Kept = kept;
          return std::nullopt;
        }
        return v;
      }
      case TFieldKind::None: return std::nullopt;
    }
  } catch (const EStreamRead&) {
    return std::nullopt;
  } catch (const Error&) {
    return std::nullopt;
  }
  return std::nullopt;
}

struct TRawChunk {
  uint32_t Chunk;
  TByteReader Payload;
};

std::string KeyOf(const TFieldRow* row, uint32_t chunk) {
  return row && row->Name ? std::string(row->Name) : std::to_string(chunk);
}

TJson DumpRecordIn(TByteReader& s, const TRecordSchema& schema, TCtx& ctx) {
  std::vector<TRawChunk> chunks;
  for (;;) {
    // A zero chunk number ends the record, and the reader is left just after it.
    uint32_t id = s.ReadCompressed();
    if (id == 0) break;
    uint32_t len = s.ReadCompressed();
    chunks.push_back({id, s.Sub(len)});
  }
  // Returns the last chunk with that number, matching how BuildRecordBytes measures the last block
  // of a repeated chunk.
  auto find = [&](uint32_t id) -> const TRawChunk* {
    const TRawChunk* last = nullptr;
    for (const TRawChunk& c : chunks) {
      if (c.Chunk == id) last = &c;
    }
    return last;
  };
  TObject obj;
  // A chunk that appears twice gives two members with one key; building writes both back.
  auto put = [&](const std::string& key, TJson v) { obj.emplace_back(key, std::move(v)); };
  for (const TRawChunk& c : chunks) {
    const TFieldRow* row = c.Chunk <= 0xFFFF ? schema.Find(static_cast<int>(c.Chunk)) : nullptr;
    const std::string key = KeyOf(row, c.Chunk);
    // Example: a 12-byte block whose size chunk says 12, with a default of 0, leaves the size out,
    // and building derives 12 again. A size equal to the default stays, since building writes none
    // for it. Only the last of repeated size chunks may be left out.
    if (row && row->Hint == TFieldHint::SizeOf) {
      // Left out when building it back from the block's length gives the same chunk.
      const TRawChunk* block = find(row->SizeFor);
      std::optional<TJson> v = DumpValue(*row, c.Payload, ctx);
      if (v && block && v->Int() == static_cast<int64_t>(block->Payload.Remaining()) &&
          v->Int() != row->DefaultInt && find(c.Chunk) == &c) {
        continue;
      }
      if (v) {
        put(key, std::move(*v));
        continue;
      }
    }
    // Fields without a row, and rows whose bytes do not decode, are kept as hex and counted.
    std::optional<TJson> v;
    if (row) {
      TPathPart part(ctx, key);
      v = DumpValue(*row, c.Payload, ctx);
    }
    if (!v) {
      ++ctx.Kept;
      v = HexValue(c.Payload.Current(), c.Payload.Remaining());
    }
    put(key, std::move(*v));
  }
  // A size chunk that is absent although its block is not empty is marked null, so that
  // building does not derive one.
  for (const TFieldRow& row : schema.Rows) {
    if (row.Hint != TFieldHint::SizeOf || find(row.Chunk)) continue;
    const TRawChunk* block = find(row.SizeFor);
    if (block && static_cast<int64_t>(block->Payload.Remaining()) != row.DefaultInt) {
      put(KeyOf(&row, row.Chunk), TJson());
    }
  }
  return TJson(std::move(obj));
}

TJson DumpCatalogIn(TByteReader& s, const TRecordSchema& item, TCtx& ctx) {
  // A compressed count followed by that many ID-and-record pairs; each record's ID becomes its
  // first member, "ID".
  uint32_t n = s.ReadCount(2, "catalog");
  TArray items;
  for (uint32_t i = 0; i < n; ++i) {
    int32_t id = s.ReadInt();
    TPathPart part(ctx, RecordName(item, id), true);
    TJson rec = DumpRecordIn(s, item, ctx);
    rec.Object().insert(rec.Object().begin(), {"ID", TJson(int64_t{id})});
    items.push_back(std::move(rec));
  }
  return TJson(std::move(items));
}

Bytes BuildValue(const TFieldRow& row, const TJson& v, TCtx& ctx) {
  TByteWriter w;
  switch (row.Kind) {
    case TFieldKind::Integer: w.WriteInt(Int32(v, ctx)); break;
    case TFieldKind::Byte: w.WriteByte(static_cast<uint8_t>(IntIn(v, 0, 255, ctx))); break;
    case TFieldKind::Real: {
      // Any JSON number is accepted and stored as an 8-byte double.
      if (!v.IsNumber()) ctx.Fail("expected a number");
      double d = v.Real();
      w.WriteBytes(&d, 8);
      break;
    }
    case TFieldKind::String: {
      std::string s = Text(v, ctx);
      w.WriteBytes(s.data(), s.size());
      break;
    }
    case TFieldKind::Fixed:
    case TFieldKind::Block:
      switch (row.Hint) {
        case TFieldHint::Words:
          if (!v.IsArray()) ctx.Fail("expected a list of numbers");
          for (const TJson& x : v.Array()) {
            auto u = static_cast<uint16_t>(IntIn(x, 0, 65535, ctx));
            w.WriteByte(u & 0xFF);
            w.WriteByte(u >> 8);
          }
          break;
        case TFieldHint::Ints:
          if (!v.IsArray()) ctx.Fail("expected a list of numbers");
          for (const TJson& x : v.Array()) {
            int32_t i = Int32(x, ctx);
            w.WriteBytes(&i, 4);
          }
          break;
        case TFieldHint::Script: return BuildScript(v, ctx);
        case TFieldHint::Route: return BuildRoute(v, ctx);
        default:
          // Mirrors the dump: an integer only for a one-byte Fixed field, otherwise hex text.
          if (v.IsInt() && row.Kind == TFieldKind::Fixed && row.Size == 1) {
            w.WriteByte(static_cast<uint8_t>(IntIn(v, 0, 255, ctx)));
          } else if (v.IsString()) {
            return Unhex(v.Str(), ctx);
          } else {
            ctx.Fail("expected hex text");
          }
      }
      break;
    case TFieldKind::Record: return BuildRecordBytes(v, *row.Nested, ctx);
    case TFieldKind::Catalog: return BuildCatalogBytes(v, *row.Nested, ctx);
    case TFieldKind::None: ctx.Fail("field cannot be written");
  }
  return w.Take();
}

// A chunk number written as a key ("81"); chunk IDs are 32-bit.
bool ChunkKey(const std::string& key, uint32_t* chunk) {
  // Up to ten decimal digits that fit in 32 bits: "81" gives 81, while "4294967296", "-1" and ""
  // are refused.
  if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos) return false;
  uint64_t v = std::stoull(key);
  if (v > UINT32_MAX) return false;
  *chunk = static_cast<uint32_t>(v);
  return true;
}

const TFieldRow* RowForKey(const TRecordSchema& schema, const std::string& key, uint32_t* chunk, TCtx& ctx) {
  for (const TFieldRow& r : schema.Rows) {
    // A field name is tried before a numeric key. Numbers above 0xFFFF get no row, so such chunks
    // can only be given as hex.
    if (r.Name && key == r.Name) {
      *chunk = r.Chunk;
      return &r;
    }
  }
  if (!ChunkKey(key, chunk)) ctx.Fail("unknown field \"" + key + "\" in " + RecordTitle(schema));
  // Chunk 0 would read back as the end of the record.
  if (*chunk == 0) ctx.Fail("chunk 0 cannot be written inside a record");
  return *chunk <= 0xFFFF ? schema.Find(static_cast<int>(*chunk)) : nullptr;
}

struct TBuiltChunk {
  uint32_t Chunk;
  Bytes Payload;
};

void WriteChunks(std::vector<TBuiltChunk>& chunks, TByteWriter& w) {
  // A stable sort keeps repeated chunk numbers in their JSON order. Because the output is always
  // ascending, a dumped record whose chunks were out of order does not build back the same and so
  // stays hex.
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.Chunk < b.Chunk; });
  for (const TBuiltChunk& c : chunks) {
    w.WriteCompressed(c.Chunk);
    w.WriteCompressed(static_cast<uint32_t>(c.Payload.size()));
    w.WriteBytes(c.Payload);
  }
}

Bytes BuildRecordBytes(const TJson& v, const TRecordSchema& schema, TCtx& ctx) {
  if (!v.IsObject()) ctx.Fail("expected an object (" + RecordTitle(schema) + ")");
  std::vector<TBuiltChunk> chunks;
  std::vector<uint32_t> given;
  for (const auto& [key, value] : v.Object()) {
    if (key == "ID") continue;
    TPathPart part(ctx, key);
    uint32_t chunk = 0;
    const TFieldRow* row = RowForKey(schema, key, &chunk, ctx);
    given.push_back(chunk);
    // A null member writes nothing but still counts as given, which stops a size chunk being
    // derived for it.
    if (value.IsNull()) continue;
    if (IsHexValue(value)) {
      ++ctx.Kept;
      chunks.push_back({chunk, Unhex(value.Object()[0].second.Str(), ctx)});
    } else if (!row) {
      ctx.Fail("chunk " + key + " has no field: give its bytes as {\"hex\": \"...\"}");
    } else {
      chunks.push_back({chunk, BuildValue(*row, value, ctx)});
    }
  }
  for (const TFieldRow& row : schema.Rows) {
    // Derives each size chunk missing from the JSON from the length of the last chunk it measures.
    // A missing block counts as 0, and nothing is written when the size equals the default.
    if (row.Hint != TFieldHint::SizeOf || std::count(given.begin(), given.end(), row.Chunk)) continue;
    int64_t size = 0;
    for (const TBuiltChunk& c : chunks) {
      if (c.Chunk == row.SizeFor) size = static_cast<int64_t>(c.Payload.size());
    }
    if (size != row.DefaultInt) {
      TByteWriter w;
      w.WriteInt(static_cast<int32_t>(size));
      chunks.push_back({row.Chunk, w.Take()});
    }
  }
  TByteWriter w;
  WriteChunks(chunks, w);
  // The zero byte ends the record, as DumpRecordIn expects.
  w.WriteByte(0);
  return w.Take();
}

Bytes BuildCatalogBytes(const TJson& v, const TRecordSchema& item, TCtx& ctx) {
  const std::string noun = RecordNoun(item);
  if (!v.IsArray()) ctx.Fail("expected a list of " + noun + "s");
  TByteWriter w;
  w.WriteCompressed(static_cast<uint32_t>(v.Array().size()));
  int i = 0;
  for (const TJson& rec : v.Array()) {
    int32_t id = 0;
    {
      // Named by its place in the list until its ID is known.
      TPathPart place(ctx, noun + " at position " + std::to_string(++i), true);
      if (!rec.IsObject()) ctx.Fail("expected an object (" + noun + ")");
      id = Int32(Member(rec, "ID", ctx), ctx);
    }
    TPathPart part(ctx, RecordName(item, id), true);
    // Only the lower bound of the ID is checked here.
    if (id < FirstRecordId(item))
      ctx.Fail(noun + " IDs start at " + std::to_string(FirstRecordId(item)));
    w.WriteInt(id);
    w.WriteBytes(BuildRecordBytes(rec, item, ctx));
  }
  return w.Take();
}

// --- whole files ----------------------------------------------------------------------------

const char* SignatureOf(TDataFileKind kind) {
  // Used when the JSON has no "signature" member.
  switch (kind) {
    case TDataFileKind::Database: return build::kDatabaseSignature;
    case TDataFileKind::MapTree: return build::kMapTreeSignature;
    case TDataFileKind::MapUnit: return build::kMapUnitSignature;
  }
  return "";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const char* KindName(TDataFileKind kind) {
  switch (kind) {
    case TDataFileKind::Database: return "database";
    case TDataFileKind::MapTree: return "maptree";
    case TDataFileKind::MapUnit: return "map";
  }
  return "";
}

TDataFileKind KindFromName(const std::string& name) {
  for (auto k : {TDataFileKind::Database, TDataFileKind::MapTree, TDataFileKind::MapUnit}) {
    if (name == KindName(k)) return k;
  }
  throw Error("unknown file kind \"" + name + "\" (database, maptree or map)");
}

TDataFileKind DetectKind(const std::vector<uint8_t>& bytes, const std::string& path) {
  // The extension is the last four characters, lower-cased, so ".LMU" matches; a file that holds
  // no readable signature string leaves sig empty.
  std::string ext = Lower(path.size() >= 4 ? path.substr(path.size() - 4) : "");
  std::string sig;
  try {
    TByteReader r(bytes);
    sig = r.ReadString();
  } catch (const EStreamRead&) {
  }
  // Order matters: the database signature or .ldb wins, then an .lmt or .lmu extension, then the
  // map tree and map signatures; a signature that matches both map kinds counts as a map.
  if (sig == build::kDatabaseSignature || ext == ".ldb") return TDataFileKind::Database;
  if (ext == ".lmt") return TDataFileKind::MapTree;
  if (ext == ".lmu") return TDataFileKind::MapUnit;
  if (sig == build::kMapTreeSignature && sig != build::kMapUnitSignature) return TDataFileKind::MapTree;
  if (sig == build::kMapUnitSignature) return TDataFileKind::MapUnit;
  throw Error("cannot tell the kind of file from its signature or name; give --kind");
}

TDumpResult DumpFile(const std::vector<uint8_t>& bytes, TDataFileKind kind, const TTextCodec& cp) {
  TCtx ctx{cp};
  TByteReader s(bytes);
  TObject root;
  root.emplace_back("kind", KindName(kind));
  root.emplace_back("signature", cp.Decode(s.ReadString()));
  // Gives a whole table the same round-trip check as a nested field by wrapping its schema in a
  // temporary Record or Catalog row.
  auto dumpNested = [&](TByteReader& r, const TRecordSchema& schema, bool catalog) -> TJson {
    TFieldRow row;
    row.Kind = catalog ? TFieldKind::Catalog : TFieldKind::Record;
    row.Nested = &schema;
    if (std::optional<TJson> v = DumpValue(row, r, ctx)) return *v;
    // Not decodable: walk it anyway so a damaged file reports where.
    TByteReader probe = r;
    if (catalog) DumpCatalogIn(probe, schema, ctx);
    else DumpRecordIn(probe, schema, ctx);
    ++ctx.Kept;
    return HexValue(r.Current(), r.Remaining());
  };
  switch (kind) {
    case TDataFileKind::Database:
      // Database tables are top-level chunks read until the input ends, with no zero terminator;
      // chunks no table knows are kept as hex under their number.
      while (!s.AtEnd()) {
        uint32_t chunk = s.ReadCompressed();
        uint32_t len = s.ReadCompressed();
        TByteReader payload = s.Sub(len);
        const TDatabaseTable* table = nullptr;
        for (const TDatabaseTable& t : TLcfGameDatabase::Tables()) {
          if (t.Chunk == chunk) table = &t;
        }
        if (!table) {
          ++ctx.Kept;
          root.emplace_back(std::to_string(chunk), HexValue(payload.Current(), len));
          continue;
        }
        TPathPart part(ctx, table->Name);
        root.emplace_back(table->Name, dumpNested(payload, *table->Schema, table->Kind == TFieldKind::Catalog));
      }
      break;
    case TDataFileKind::MapTree: {
      // Map tree in fixed order: the map catalog, a counted list of map IDs, the selected ID, then
      // the start-position record.
      root.emplace_back("Maps", DumpCatalogIn(s, TLcfMapIndexItem::kSchema, ctx));
      uint32_t n = s.ReadCount(1, "tree order");
      TArray order;
      for (uint32_t i = 0; i < n; ++i) order.emplace_back(int64_t{s.ReadInt()});
      root.emplace_back("TreeOrder", std::move(order));
      root.emplace_back("SelectedID", int64_t{s.ReadInt()});
      root.emplace_back("StartPosition", DumpRecordIn(s, TLcfMapStartPosition::kSchema, ctx));
      break;
    }
    case TDataFileKind::MapUnit:
      root.emplace_back("Map", DumpRecordIn(s, TLcfMap::kSchema, ctx));
      break;
  }
  // Bytes after the known structure are kept as a plain hex string under "trailing".
  if (!s.AtEnd()) {
    ++ctx.Kept;
    root.emplace_back("trailing", Hex(s.Current(), s.Remaining()));
  }
  return {TJson(std::move(root)), ctx.Kept};
}

std::vector<uint8_t> BuildFile(const TJson& value, const TTextCodec& cp, int* kept) {
  TCtx ctx{cp};
  if (!value.IsObject()) ctx.Fail("expected an object");
  // The kind is required; it goes through the codec before being matched by name.
  const TDataFileKind kind = KindFromName(Text(Member(value, "kind", ctx), ctx));
  TByteWriter w;
  const TJson* sig = value.Get("signature");
  w.WriteString(sig ? Text(*sig, ctx) : std::string(SignatureOf(kind)));
  switch (kind) {
    case TDataFileKind::Database: {
      std::vector<TBuiltChunk> chunks;
      for (const auto& [key, v] : value.Object()) {
        // Every other member is a table, found by name or by its chunk number as a string; a hex
        // value may also use a chunk number no table knows.
        if (key == "kind" || key == "signature" || key == "trailing") continue;
        TPathPart part(ctx, key);
        const TDatabaseTable* table = nullptr;
        for (const TDatabaseTable& t : TLcfGameDatabase::Tables()) {
          if (key == t.Name || key == std::to_string(t.Chunk)) table = &t;
        }
        if (IsHexValue(v)) {
          ++ctx.Kept;
          uint32_t chunk = table ? table->Chunk : 0;
          if (!table && !ChunkKey(key, &chunk)) ctx.Fail("unknown table \"" + key + "\"");
          chunks.push_back({chunk, Unhex(v.Object()[0].second.Str(), ctx)});
        } else if (!table) {
          ctx.Fail("unknown table \"" + key + "\"");
        } else if (table->Kind == TFieldKind::Catalog) {
          chunks.push_back({table->Chunk, BuildCatalogBytes(v, *table->Schema, ctx)});
        } else {
          chunks.push_back({table->Chunk, BuildRecordBytes(v, *table->Schema, ctx)});
        }
      }
      // Tables are written in chunk order, whatever their order in the JSON.
      WriteChunks(chunks, w);
      break;
    }
    case TDataFileKind::MapTree: {
      {
        TPathPart part(ctx, "Maps");
        w.WriteBytes(BuildCatalogBytes(Member(value, "Maps", ctx), TLcfMapIndexItem::kSchema, ctx));
      }
      TPathPart part(ctx, "TreeOrder");
      const TJson& order = Member(value, "TreeOrder", ctx);
      if (!order.IsArray()) ctx.Fail("expected a list of map IDs");
      w.WriteCompressed(static_cast<uint32_t>(order.Array().size()));
      for (const TJson& id : order.Array()) w.WriteInt(Int32(id, ctx));
      // SelectedID defaults to 0; a missing StartPosition is written as a single zero byte, a
      // record with no chunks.
      w.WriteInt(value.Get("SelectedID") ? Int32(*value.Get("SelectedID"), ctx) : 0);
      const TJson* start = value.Get("StartPosition");
      w.WriteBytes(start ? BuildRecordBytes(*start, TLcfMapStartPosition::kSchema, ctx) : Bytes{0});
      break;
    }
    case TDataFileKind::MapUnit: {
      TPathPart part(ctx, "Map");
      w.WriteBytes(BuildRecordBytes(Member(value, "Map", ctx), TLcfMap::kSchema, ctx));
      break;
    }
  }
  // Trailing bytes go last, after the structure, where DumpFile found them.
  if (const TJson* t = value.Get("trailing")) {
    ++ctx.Kept;
    if (!t->IsString()) ctx.Fail("trailing: expected hex text");
    w.WriteBytes(Unhex(t->Str(), ctx));
  }
  if (kept) *kept = ctx.Kept;
  return w.Take();
}

// Each wrapper uses a fresh context, so its kept count is dropped and error paths start empty.
json::TJson DumpRecord(TByteReader& stream, const TRecordSchema& schema, const TTextCodec& cp) {
  TCtx ctx{cp};
  return DumpRecordIn(stream, schema, ctx);
}

void BuildRecord(const json::TJson& value, const TRecordSchema& schema, const TTextCodec& cp, TByteWriter& out) {
  TCtx ctx{cp};
  out.WriteBytes(BuildRecordBytes(value, schema, ctx));
}

json::TJson DumpCatalog(TByteReader& stream, const TRecordSchema& item, const TTextCodec& cp) {
  TCtx ctx{cp};
  return DumpCatalogIn(stream, item, ctx);
}

void BuildCatalog(const json::TJson& value, const TRecordSchema& item, const TTextCodec& cp, TByteWriter& out) {
  TCtx ctx{cp};
  out.WriteBytes(BuildCatalogBytes(value, item, ctx));
}

}  // namespace kestel
