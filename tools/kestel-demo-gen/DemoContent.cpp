/*
 * Builds the game from its text sources: the database, one file per map, the map tree and the ini,
 * all placed into the FileSet by file name. BuildContent works in two passes. The first defines
 * every symbol (records, switches, variables, common events and map IDs), so a file may refer to
 * names given in any other file. The second compiles the database through BuildSystem and
 * WriteContentTables, then each map through ParseMap. ParseMap paints the layers from legend
 * characters and turns them into tile IDs with LowerTileIds and UpperTileIds. The map tree order
 * is written last.
 */
#include "DemoContent.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "data/LD_Map.h"
#include "data/LD_MapTree.h"

namespace kestel::demo {

// Uses only the first token of the field. A missing field, or one with no tokens, gives the
// fallback.
std::string DataRecord::Text(const std::string& key, const std::string& fallback) const {
  auto it = fields.find(key);
  if (it == fields.end() || it->second.empty()) return fallback;
  return ToCp1252(it->second[0].text, where);
}

// Resolves the first token through the symbol table, adding the key to the error location.
int DataRecord::Int(const std::string& key, int fallback, const Symbols& s) const {
  auto it = fields.find(key);
  if (it == fields.end() || it->second.empty()) return fallback;
  return s.Resolve(it->second[0].text, where + " (" + key + ")");
}

// Resolves every token of the field. A missing field gives an empty list rather than an error.
std::vector<int> DataRecord::Ints(const std::string& key, const Symbols& s) const {
  std::vector<int> out;
  auto it = fields.find(key);
  if (it == fields.end()) return out;
  for (const Token& t : it->second) out.push_back(s.Resolve(t.text, where + " (" + key + ")"));
  return out;
}

// Sections are "[kind name]" and the "key = value" lines below fill the latest section. The first
// record of each kind in this text gets ID 1, the next ID 2, and so on. The symbol is defined as
// soon as its section header is read.
std::vector<DataRecord> ParseRecords(const std::string& text, const std::string& source, Symbols& symbols) {
  std::vector<DataRecord> out;
  std::map<std::string, int> counts;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string where = source + ":" + std::to_string(lineNo);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (line[first] == '[') {
      const auto close = line.find(']', first);
      if (close == std::string::npos) throw Error(where + ": section without ']'");
      auto t = Tokenize(line.substr(first + 1, close - first - 1), where);
      if (t.size() != 2) throw Error(where + ": sections are [kind name]");
      DataRecord r;
      r.kind = t[0].text, r.symbol = t[1].text, r.where = where;
      // For example, the third [item ...] section in the text gets ID 3.
      r.id = ++counts[r.kind];
      symbols.Define(r.symbol, r.id, where);
      out.push_back(r);
      continue;
    }
    if (out.empty()) throw Error(where + ": value outside a section");
    // Only the first '=' splits, so a value may itself contain '='.
    const auto eq = line.find('=');
    if (eq == std::string::npos) throw Error(where + ": expected 'key = value'");
    auto key = Tokenize(line.substr(0, eq), where);
    if (key.size() != 1) throw Error(where + ": expected one key before '='");
    DataRecord& r = out.back();
    if (r.fields.count(key[0].text)) throw Error(where + ": '" + key[0].text + "' given twice");
    r.fields[key[0].text] = Tokenize(line.substr(eq + 1), where);
  }
  return out;
}

namespace {

// Decides whether a neighbour counts as the same terrain for an autotile. Off-map (null), the same
// slot, a slot with the same name, a name in self's joins, or a "*" in joins all count.
bool Joins(const TileSlot& self, const TileSlot* other) {
  if (!other) return true;
  if (other == &self || other->name == self.name) return true;
  for (const auto& j : self.joins)
    if (j == "*" || j == other->name) return true;
  return false;
}

}  // namespace

// Precondition: every lower cell holds a slot, because the centre cell is dereferenced without a
// check (ParseMap enforces this). Each cell's eight neighbours are classified, then the ID is
// built from the cell's kind. Example: water kind 1 with no corner bits and pattern 46 gives 1000
// + 0 + 46 = 1046.
std::vector<uint16_t> LowerTileIds(const PaintedMap& map) {
  std::vector<uint16_t> ids(size_t(map.width) * map.height);
  auto at = [&](int x, int y) -> const TileSlot* {
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return nullptr;  // off-map: same
    return map.lower[size_t(y) * map.width + x];
  };
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      const TileSlot& s = *at(x, y);
      Neighbourhood n;
      bool other[3][3] = {};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const TileSlot* t = at(x + dx, y + dy);
          if (s.kind == SlotKind::Water) {
            // For water, any water kind counts as the same, so shallow and deep water share edges,
            // and their difference is carried only by the corner quarters.
            n.same[dy + 1][dx + 1] = !t || t->kind == SlotKind::Water;
            // Shallow water blends toward deep water and deep toward shallow.
            other[dy + 1][dx + 1] = t && t->kind == SlotKind::Water && (t->index == 2) != (s.index == 2);
          } else {
            n.same[dy + 1][dx + 1] = Joins(s, t);
          }
        }
      int id = 0;
      switch (s.kind) {
        case SlotKind::Water: id = WaterTileId(s.index, CornerQuarters(n, other), AutotilePattern(n)); break;
        case SlotKind::Animated: id = AnimatedTileId(s.index); break;
        case SlotKind::Autotile: id = AutotileId(s.index, AutotilePattern(n)); break;
        case SlotKind::Lower: id = PlainLowerTileId(s.index); break;
        case SlotKind::Upper: break;
      }
      // The largest possible IDs, 4000 + 11*50 + 46 = 4596 and 5000 + 143 = 5143, fit in 16 bits.
      ids[size_t(y) * map.width + x] = uint16_t(id);
    }
  return ids;
}

std::vector<uint16_t> UpperTileIds(const PaintedMap& map) {
  std::vector<uint16_t> ids(size_t(map.width) * map.height);
  // Requires upper to be as long as the map. An empty upper cell becomes UpperTileId(0), the same
  // ID as upper slot 0.
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = uint16_t(UpperTileId(map.upper[i] ? map.upper[i]->index : 0));
  return ids;
}

namespace {

// One map file: its text is read once, and its ID and symbol come from its first line so they can
// be defined before any map is parsed.
struct MapSource {
  std::string path;
  std::string text;
  int id = 0;
  std::string symbol;
};

// Lines of a text with their positions, blank and comment-only lines dropped.
std::vector<SourceLine> Lines(const std::string& text, const std::string& source) {
  std::vector<SourceLine> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Drops the carriage return of CRLF files so that it does not end up in tokens or rows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    out.push_back({line, source + ":" + std::to_string(n), IndentOf(line)});
  }
  return out;
}

// Takes the lines after `i` indented deeper than `indent`, advancing `i`.
std::vector<SourceLine> Block(const std::vector<SourceLine>& lines, size_t& i, int indent) {
  std::vector<SourceLine> out;
  while (i + 1 < lines.size() && lines[i + 1].indent > indent) out.push_back(lines[++i]);
  return out;
}

const std::map<std::string, uint8_t>& Words(const std::string& what) {
  static const std::map<std::string, std::map<std::string, uint8_t>> words = {
      {"trigger", {{"action", 0}, {"touch", 1}, {"event-touch", 2}, {"auto", 3}, {"parallel", 4}}},
      {"move", {{"fixed", 0}, {"random", 1}, {"updown", 2}, {"leftright", 3}, {"toward", 4}, {"away", 5}, {"route", 6}}},
      {"layer", {{"below", 0}, {"same", 1}, {"above", 2}}},
      {"anim", {{"walk", 0}, {"step", 1}, {"fixed-facing", 2}, {"step-fixed", 3}, {"fixed-graphic", 4}, {"spin", 5}}},
      {"dir", {{"up", 0}, {"right", 1}, {"down", 2}, {"left", 3}}},
      {"common", {{"auto", 3}, {"parallel", 4}, {"call", 5}}},
  };
  // at() throws for an unknown category. Word turns an unknown word within a category into an
  // Error with its location.
  return words.at(what);
}

uint8_t Word(const std::string& what, const std::string& w, const std::string& where) {
  const auto& m = Words(what);
  auto it = m.find(w);
  if (it == m.end()) throw Error(where + ": unknown " + what + " '" + w + "'");
  return it->second;
}

// Fills a page from its property lines and script. A page with a character graphic stands on
// the player's layer unless it says otherwise, so people and chests block the way and are
// talked to from beside them rather than walked over.
void ParsePage(TLcfEventPageItem& page, const std::vector<SourceLine>& body, const Symbols& sym,
               const ChipsetDef& chipset) {
  // Makes the order of lines irrelevant. An explicit "layer" wins whether it comes before or after
  // "graphic", which otherwise sets the layer to "same".
  bool layerGiven = false;
  for (size_t i = 0; i < body.size(); ++i) {
    const SourceLine& l = body[i];
    auto t = Tokenize(l.text, l.where);
    const std::string& k = t[0].text;
    auto arg = [&](size_t n) -> const std::string& {
      if (n >= t.size()) throw Error(l.where + ": '" + k + "' needs more values");
      return t[n].text;
    };
    if (k == "script") {
      page.Script.Clear();
      // Block moves i past the script body, so script lines are not read as page settings. A
      // second script line replaces the first because Script is cleared.
      for (auto& line : CompileScript(Block(body, i, l.indent), sym)) page.Script.Add(line);
    } else if (k == "when") {
      auto& c = page.Condition;
      if (arg(1) == "switch") {
        // The first "when switch" fills SwitchA and the second fills SwitchB. A third overwrites
        // SwitchB.
        if (c.Flags & TLcfEventCondition::kSwitchA) c.Flags |= TLcfEventCondition::kSwitchB, c.SwitchB = sym.Resolve(arg(2), l.where);
        else c.Flags |= TLcfEventCondition::kSwitchA, c.SwitchA = sym.Resolve(arg(2), l.where);
      } else if (arg(1) == "var") {
        // Only the ">=" comparison is accepted, as "when var NAME >= VALUE".
        if (arg(3) != ">=") throw Error(l.where + ": when var NAME >= VALUE");
        c.Flags |= TLcfEventCondition::kVariable, c.VariableID = sym.Resolve(arg(2), l.where);
        c.VariableValue = sym.Resolve(arg(4), l.where);
      } else if (arg(1) == "item") {
        c.Flags |= TLcfEventCondition::kItem, c.ItemID = sym.Resolve(arg(2), l.where);
      } else if (arg(1) == "actor") {
        c.Flags |= TLcfEventCondition::kActor, c.ActorID = sym.Resolve(arg(2), l.where);
      } else if (arg(1) == "timer") {
        if (arg(2) != "<=") throw Error(l.where + ": when timer <= SECONDS");
        c.Flags |= TLcfEventCondition::kTimer, c.TimerSeconds = ToInt(arg(3), l.where);
      } else {
        throw Error(l.where + ": when switch|var|item|actor|timer ...");
      }
    } else if (k == "graphic") {
      page.CharSetName = arg(1);
      page.CharSetIndex = ToInt(arg(2), l.where);
      if (t.size() > 3) page.Direction = Word("dir", t[3].text, l.where);
      if (t.size() > 4) page.Pattern = ToInt(t[4].text, l.where);
      if (!layerGiven) page.Layer = Word("layer", "same", l.where);
    } else if (k == "tile") {
      // Uses an upper-layer tile as the page graphic: the charset name is cleared and the slot
      // number goes into CharSetIndex.
      const TileSlot* s = chipset.Find(arg(1));
      if (!s || s->kind != SlotKind::Upper) throw Error(l.where + ": '" + arg(1) + "' is not an upper tile");
      page.CharSetName.clear();
      page.CharSetIndex = s->index;
    } else if (k == "move") {
      page.MoveType = Word("move", arg(1), l.where);
      // Move type 6 is "route" in the Words table. Only routes take a quoted command string,
      // followed by optional once and skip flags.
      if (page.MoveType == 6) {
        if (t.size() < 3 || !t[2].quoted) throw Error(l.where + ": move route \"moves\" [once] [skip]");
        page.MoveRoute.Commands = CompileRoute(t[2].text, sym, l.where);
        for (size_t j = 3; j < t.size(); ++j) {
          if (t[j].text == "once") page.MoveRoute.Repeat = 0;
          else if (t[j].text == "skip") page.MoveRoute.Skippable = 1;
          else throw Error(l.where + ": move route \"moves\" [once] [skip]");
        }
      }
    } else if (k == "trigger") {
      page.Trigger = Word("trigger", arg(1), l.where);
    } else if (k == "layer") {
      page.Layer = Word("layer", arg(1), l.where);
      layerGiven = true;
    } else if (k == "anim") {
      page.AnimType = Word("anim", arg(1), l.where);
    } else if (k == "speed") {
      page.MoveSpeed = ToInt(arg(1), l.where);
    } else if (k == "freq") {
      page.MoveFrequency = ToInt(arg(1), l.where);
    } else if (k == "transparent") {
      page.Transparent = 1;
    } else if (k == "no-overlap") {
      page.Overlap = 1;
    } else {
      throw Error(l.where + ": unknown page setting '" + k + "'");
    }
  }
}

struct TreeInfo {
  TLcfMapIndexItem* entry;
};

// Fills the map, its tree entry and the shared start position from one map file. Order matters
// within the file. size must come before the layer blocks and events, which are checked against
// painted.width and height. A legend must come before the layer block that uses it, since
// characters are looked up when the block is read.
void ParseMap(const MapSource& ms, const Symbols& sym, const ChipsetDef& chipset, TLcfMap& map,
              TLcfMapIndexItem& entry, TLcfMapStartPosition& start) {
  const auto lines = Lines(ms.text, ms.path);
  std::map<char, const TileSlot*> lowerLegend, upperLegend;
  std::vector<std::string> lowerRows, upperRows;
  PaintedMap painted;
  int eventCount = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& l = lines[i];
    auto t = Tokenize(l.text, l.where);
    const std::string k = t[0].text;
    auto arg = [&](size_t n) -> const std::string& {
      if (n >= t.size()) throw Error(l.where + ": '" + k + "' needs more values");
      return t[n].text;
    };
    if (k == "map") {
      // Only the title is taken here. The map ID and symbol were read from this same line in
      // BuildContent.
      entry.Name = ToCp1252(arg(3), l.where);
      entry.Kind = uint8_t(TMapKind::Map);
    } else if (k == "parent") {
      entry.ParentID = sym.Resolve(arg(1), l.where);
    } else if (k == "size") {
      painted.width = ToInt(arg(1), l.where), painted.height = ToInt(arg(2), l.where);
      if (painted.width < 20 || painted.height < 15 || painted.width > 500 || painted.height > 500)
        throw Error(l.where + ": maps are 20 x 15 to 500 x 500 cells");
    } else if (k == "music") {
      entry.MusicMode = 2;
      entry.Music.Name = arg(1);
    } else if (k == "backdrop") {
      entry.BackdropMode = 2;
      entry.BackdropName = arg(1);
    } else if (k == "teleport" || k == "escape" || k == "save") {
      // "allow" gives 1, "forbid" gives 2, and any other word gives 0.
      const uint8_t mode = arg(1) == "allow" ? 1 : arg(1) == "forbid" ? 2 : 0;
      (k == "teleport" ? entry.TeleportMode : k == "escape" ? entry.EscapeMode : entry.SaveMode) = mode;
    } else if (k == "encounters") {
      // Tokens are monster groups until "rate N". Anything after the rate value is ignored because
      // of the break.
      for (size_t j = 1; j < t.size(); ++j) {
        if (t[j].text == "rate") {
          entry.EncounterRate = ToInt(arg(j + 1), l.where);
          break;
        }
        entry.Encounters.Add().MonGroupID = sym.Resolve(t[j].text, l.where);
      }
    } else if (k == "panorama") {
      map.UsePanorama = 1;
      map.PanoramaName = arg(1);
      for (size_t j = 2; j < t.size(); ++j) {
        if (t[j].text == "loop-x") map.PanoramaLoopX = 1;
        else if (t[j].text == "loop-y") map.PanoramaLoopY = 1;
        else if (t[j].text == "scroll-x") map.PanoramaAutoX = 1, map.PanoramaSpeedX = ToInt(arg(++j), l.where);
        else if (t[j].text == "scroll-y") map.PanoramaAutoY = 1, map.PanoramaSpeedY = ToInt(arg(++j), l.where);
        else throw Error(l.where + ": panorama NAME [loop-x] [loop-y] [scroll-x N] [scroll-y N]");
      }
    } else if (k == "start") {
      // Any map may give the start. When several do, the one parsed last wins.
      start.PartyMapID = ms.id;
      start.PartyX = ToInt(arg(1), l.where), start.PartyY = ToInt(arg(2), l.where);
    } else if (k == "boat" || k == "ship" || k == "airship") {
      // Where the vehicle stands at the start of a new game.
      int32_t* place[3][3] = {{&start.BoatMapID, &start.BoatX, &start.BoatY},
                              {&start.ShipMapID, &start.ShipX, &start.ShipY},
                              {&start.AirshipMapID, &start.AirshipX, &start.AirshipY}};
      // Picks the pointer row for the vehicle named by the keyword. Row entries 0, 1 and 2 are map
      // ID, X and Y.
      int32_t** p = place[k == "boat" ? 0 : k == "ship" ? 1 : 2];
      *p[0] = ms.id;
      *p[1] = ToInt(arg(1), l.where), *p[2] = ToInt(arg(2), l.where);
    } else if (k == "legend" || k == "upper-legend") {
      auto& legend = k == "legend" ? lowerLegend : upperLegend;
      for (const SourceLine& e : Block(lines, i, l.indent)) {
        const auto first = e.text.find_first_not_of(" \t");
        // "(space)" stands for the blank character, which cannot be written on its own.
        const bool space = e.text.compare(first, 7, "(space)") == 0;
        const char c = space ? ' ' : e.text[first];
        auto rest = Tokenize(e.text.substr(first + (space ? 7 : 1)), e.where);
        if (rest.size() != 1) throw Error(e.where + ": legend lines are CHARACTER TILE-NAME");
        // "none" leaves the character empty. This is accepted only in upper legends, since a lower
        // cell must hold a tile.
        const TileSlot* s = rest[0].text == "none" ? nullptr : chipset.Find(rest[0].text);
        if (rest[0].text != "none" && !s) throw Error(e.where + ": no tile '" + rest[0].text + "' in the chipset");
        // A lower legend may name only non-upper tiles, and an upper legend only upper tiles.
        if (s && (k == "legend") == (s->kind == SlotKind::Upper))
          throw Error(e.where + ": '" + rest[0].text + "' belongs to the other layer");
        if (legend.count(c)) throw Error(e.where + ": character '" + std::string(1, c) + "' given twice");
        legend[c] = s;
      }
    } else if (k == "lower" || k == "upper") {
      auto& rows = k == "lower" ? lowerRows : upperRows;
      for (const SourceLine& r : Block(lines, i, l.indent)) {
        // Takes the text between the first and last '|', so blank cells at either edge are kept.
        // For example, "|..~~|" gives the four cells "..~~".
        const auto a = r.text.find('|'), b = r.text.rfind('|');
        if (a == std::string::npos || b == a) throw Error(r.where + ": map rows are written between '|' and '|'");
        rows.push_back(r.text.substr(a + 1, b - a - 1));
        if (int(rows.back().size()) != painted.width)
          throw Error(r.where + ": row is " + std::to_string(rows.back().size()) + " cells wide, the map " +
                      std::to_string(painted.width));
      }
      if (int(rows.size()) != painted.height)
        throw Error(l.where + ": " + std::to_string(rows.size()) + " rows, the map has " + std::to_string(painted.height));
      const auto& legend = k == "lower" ? lowerLegend : upperLegend;
      auto& cells = k == "lower" ? painted.lower : painted.upper;
      // Clearing lets a repeated layer block replace the earlier one instead of adding to it.
      cells.clear();
      for (int y = 0; y < painted.height; ++y)
        for (int x = 0; x < painted.width; ++x) {
          const char c = rows[y][x];
          auto it = legend.find(c);
          if (it == legend.end())
            throw Error(l.where + ": character '" + std::string(1, c) + "' at " + std::to_string(x) + "," +
                        std::to_string(y) + " is not in the " + (k == "lower" ? "legend" : "upper-legend"));
          if (k == "lower" && !it->second) throw Error(l.where + ": the lower layer needs a tile in every cell");
          cells.push_back(it->second);
        }
    } else if (k == "event") {
      // event SYMBOL "Name" at X Y
      if (t.size() != 6 || t[3].text != "at") throw Error(l.where + ": event NAME \"Title\" at X Y");
      // Events are numbered 1, 2, ... in the order they appear in the file.
      auto& ev = map.Events.FindOrCreate(++eventCount);
      ev.Name = ToCp1252(t[2].text, l.where);
      ev.X = ToInt(t[4].text, l.where), ev.Y = ToInt(t[5].text, l.where);
      if (ev.X < 0 || ev.Y < 0 || ev.X >= painted.width || ev.Y >= painted.height)
        throw Error(l.where + ": event outside the map");
      ev.Pages.Clear();
      const auto body = Block(lines, i, l.indent);
      // The outer Block took page bodies too, but the inner Block moves j past each body, so this
      // loop sees only the page headers.
      for (size_t j = 0; j < body.size(); ++j) {
        if (Tokenize(body[j].text, body[j].where)[0].text != "page")
          throw Error(body[j].where + ": an event holds 'page' blocks");
        auto& page = ev.Pages.Add();
        ParsePage(page, Block(body, j, body[j].indent), sym, chipset);
      }
      if (ev.Pages.Count() == 0) throw Error(l.where + ": event without pages");
    } else {
      throw Error(l.where + ": unknown map line '" + k + "'");
    }
  }
  if (painted.lower.empty()) throw Error(ms.path + ": no lower layer");
  // Without an upper block every upper cell is empty and becomes UpperTileId(0).
  if (painted.upper.empty()) painted.upper.assign(painted.lower.size(), nullptr);
  map.ChipSetID = chipset.id;
  map.Width = painted.width, map.Height = painted.height;
  map.FitLayers();
  const auto lower = LowerTileIds(painted), upper = UpperTileIds(painted);
  map.Lower.Cells = lower;
  map.Upper.Cells = upper;
}

// Applies system.txt. The music and sound keys are matched through member-pointer tables and set
// only the Name. Every other key is handled one by one. The value token is converted with ToCp1252
// even where it is then read as a number.
void BuildSystem(const std::vector<SourceLine>& lines, const Symbols& sym, TLcfSystem& s, std::string& title) {
  struct MusicKey { const char* key; TLcfMusic TLcfSystem::*field; };
  struct SoundKey { const char* key; TLcfSound TLcfSystem::*field; };
  static const MusicKey musics[] = {
      {"title-music", &TLcfSystem::TitleMusic}, {"battle-music", &TLcfSystem::BattleMusic},
      {"victory-music", &TLcfSystem::VictoryMusic}, {"inn-music", &TLcfSystem::InnMusic},
      {"boat-music", &TLcfSystem::BoatMusic}, {"ship-music", &TLcfSystem::ShipMusic},
      {"airship-music", &TLcfSystem::AirshipMusic}, {"gameover-music", &TLcfSystem::GameOverMusic}};
  static const SoundKey sounds[] = {
      {"cursor-sound", &TLcfSystem::CursorSound}, {"decision-sound", &TLcfSystem::DecisionSound},
      {"cancel-sound", &TLcfSystem::CancelSound}, {"buzzer-sound", &TLcfSystem::BuzzerSound},
      {"battle-start-sound", &TLcfSystem::BattleStartSound}, {"escape-sound", &TLcfSystem::EscapeSound},
      {"enemy-attack-sound", &TLcfSystem::EnemyAttackSound}, {"enemy-damage-sound", &TLcfSystem::EnemyDamageSound},
      {"actor-damage-sound", &TLcfSystem::ActorDamageSound}, {"evasion-sound", &TLcfSystem::EvasionSound},
      {"enemy-death-sound", &TLcfSystem::EnemyDeathSound}, {"item-sound", &TLcfSystem::ItemSound}};
  for (const SourceLine& l : lines) {
    auto t = Tokenize(l.text, l.where);
    if (t.size() < 2) throw Error(l.where + ": expected 'key value'");
    const std::string& k = t[0].text;
    const std::string v = ToCp1252(t[1].text, l.where);
    bool done = false;
    for (const auto& m : musics)
      if (k == m.key) (s.*m.field).Name = v, done = true;
    for (const auto& m : sounds)
      if (k == m.key) (s.*m.field).Name = v, done = true;
    if (done) continue;
    if (k == "title") title = v;
    else if (k == "system") s.SystemName = v;
    else if (k == "title-picture") s.TitleName = v;
    else if (k == "gameover-picture") s.GameOverName = v;
    else if (k == "battle-test-backdrop") s.BattleTestBackground = v;
    else if (k == "tile-background") s.TileBackground = ToInt(v, l.where);
    else if (k == "font") s.FontChoice = ToInt(v, l.where);
    else if (k == "party") {
      std::vector<int> ids;
      for (size_t i = 1; i < t.size(); ++i) ids.push_back(sym.Resolve(t[i].text, l.where));
      s.SetParty(ids);
    } else if (k == "transitions") {
      // Seven tokens are the key plus six numbers, stored in the order of f.
      if (t.size() != 7) throw Error(l.where + ": transitions takes six numbers");
      uint8_t* f[] = {&s.TeleportEraseTransition, &s.TeleportShowTransition, &s.BattleStartEraseTransition,
                      &s.BattleStartShowTransition, &s.BattleEndEraseTransition, &s.BattleEndShowTransition};
      for (int i = 0; i < 6; ++i) *f[i] = uint8_t(ToInt(t[i + 1].text, l.where));
    } else if (k == "boat-graphic" || k == "ship-graphic" || k == "airship-graphic") {
      // boat-graphic CHARSET INDEX
      if (t.size() != 3) throw Error(l.where + ": " + k + " CHARSET INDEX");
      std::string TLcfSystem::*names[] = {&TLcfSystem::BoatCharSet, &TLcfSystem::ShipCharSet, &TLcfSystem::AirshipCharSet};
      int32_t TLcfSystem::*indices[] = {&TLcfSystem::BoatIndex, &TLcfSystem::ShipIndex, &TLcfSystem::AirshipIndex};
      // Told apart by first letter: 'b' is the boat, 's' the ship, and anything else the airship.
      const int which = k[0] == 'b' ? 0 : k[0] == 's' ? 1 : 2;
      s.*names[which] = v;
      s.*indices[which] = ToInt(t[2].text, l.where);
    } else if (k == "test-party") {
      // test-party ACTOR LEVEL [WEAPON SHIELD ARMOUR HELMET ACCESSORY]
      auto& m = s.TestPlayers.Add();
      m.ActorID = sym.Resolve(t[1].text, l.where);
      if (t.size() > 2) m.Level = ToInt(t[2].text, l.where);
      // Up to five equipment names, tokens 3 to 7. Any more are ignored.
      for (size_t i = 3; i < t.size() && i < 8; ++i) m.Equipment[i - 3] = int16_t(sym.Resolve(t[i].text, l.where));
    } else {
      throw Error(l.where + ": unknown system key '" + k + "'");
    }
  }
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

// All symbols are defined before anything is compiled, so scripts, records and maps may name
// switches, variables, common events and maps from any file.
void BuildContent(const DemoSources& src, const ChipsetDef& chipset, FileSet& files) {
  Symbols sym;
  // Names first: tables in data files, switches, variables, common events, maps.
  std::map<std::string, std::vector<DataRecord>> tables;
  for (const auto& name : src.List("data/", ".records")) {
    const std::string path = src.Path("data/" + name);
    for (auto& r : ParseRecords(ReadText(path), path, sym)) tables[r.kind].push_back(r);
  }
  auto dataLines = [&](const std::string& file) {
    const std::string path = src.Path("data/" + file);
    return Lines(ReadText(path), path);
  };
  auto nameList = [&](const std::string& file) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const SourceLine& l : dataLines(file)) {
      auto t = Tokenize(l.text, l.where);
      if (t.size() != 2 || !t[1].quoted) throw Error(l.where + ": expected 'name \"Display Name\"'");
      // Switch and variable IDs follow line order, starting at 1. Their database lists below are
      // filled in the same order, so the IDs match.
      sym.Define(t[0].text, int(out.size()) + 1, l.where);
      out.push_back({t[0].text, ToCp1252(t[1].text, l.where)});
    }
    return out;
  };
  const auto switches = nameList("switches.txt");
  const auto variables = nameList("variables.txt");
  const auto commonLines = dataLines("common.txt");
  int commonCount = 0;
  // Only unindented lines are common-event headers, and deeper lines are their scripts. Numbering
  // here follows the same order as the database fill below.
  for (const SourceLine& l : commonLines)
    if (l.indent == 0) {
      auto t = Tokenize(l.text, l.where);
      if (t.size() < 2 || t[0].text != "common") throw Error(l.where + ": expected 'common NAME \"Title\" ...'");
      sym.Define(t[1].text, ++commonCount, l.where);
    }
  std::vector<MapSource> maps;
  for (const auto& name : src.List("maps/", ".map")) {
    MapSource ms;
    ms.path = src.Path("maps/" + name);
    ms.text = ReadText(ms.path);
    const auto lines = Lines(ms.text, ms.path);
    // The first non-blank, non-comment line must be "map ID NAME \"Title\"", so the map ID can be
    // defined before any map refers to it.
    auto t = lines.empty() ? std::vector<Token>{} : Tokenize(lines[0].text, lines[0].where);
    if (t.size() != 4 || t[0].text != "map") throw Error(ms.path + ": the first line is 'map ID NAME \"Title\"'");
    ms.id = ToInt(t[1].text, lines[0].where);
    ms.symbol = t[2].text;
    sym.Define(ms.symbol, ms.id, lines[0].where);
    maps.push_back(ms);
  }

  // Database.
  TLcfGameDatabase db;
  db.ClearAll();
  std::string title = "Untitled";
  BuildSystem(dataLines("system.txt"), sym, db.System, title);
  for (const SourceLine& l : dataLines("vocabulary.txt")) {
    auto t = Tokenize(l.text, l.where);
    if (t.size() != 2 || !t[1].quoted) throw Error(l.where + ": expected 'ID \"text\"'");
    db.Vocabulary.SetText(ToInt(t[0].text, l.where), ToCp1252(t[1].text, l.where));
  }
  db.Switches.Clear();
  for (const auto& [key, name] : switches) db.Switches.Add().Name = name;
  db.Variables.Clear();
  for (const auto& [key, name] : variables) db.Variables.Add().Name = name;
  db.CommonEvents.Clear();
  // Block moves i past each script, so this loop visits only headers and adds events in the same
  // order that gave them their IDs.
  for (size_t i = 0; i < commonLines.size(); ++i) {
    const SourceLine& l = commonLines[i];
    auto t = Tokenize(l.text, l.where);
    auto& ce = db.CommonEvents.Add();
    // The title is optional, and a header with only a name gets an empty one.
    ce.Name = ToCp1252(t.size() > 2 ? t[2].text : "", l.where);
    for (size_t j = 3; j < t.size(); ++j) {
      if (t[j].text == "trigger" && j + 1 < t.size()) ce.Trigger = Word("common", t[++j].text, l.where);
      else if (t[j].text == "switch" && j + 1 < t.size()) ce.UseSwitch = 1, ce.SwitchID = sym.Resolve(t[++j].text, l.where);
      else throw Error(l.where + ": common NAME \"Title\" [trigger auto|parallel|call] [switch NAME]");
    }
    ce.Script.Clear();
    for (auto& line : CompileScript(Block(commonLines, i, l.indent), sym)) ce.Script.Add(line);
  }
  WriteContentTables(tables, sym, chipset, db);
  files["KESTEL.ldb"] = db.SaveToBytes();

  // Maps and the map tree.
  TLcfMapIndex tree;
  // Entry 0 is the root, named after the game title and placed first in the tree order.
  auto& root = tree.FindOrCreate(0);
  root.Name = ToCp1252(title, "system.txt");
  root.Kind = uint8_t(TMapKind::Root);
  tree.TreeOrder.push_back(0);
  for (const MapSource& ms : maps) {
    TLcfMap map(ms.id);
    auto& entry = tree.FindOrCreate(ms.id);
    ParseMap(ms, sym, chipset, map, entry, tree.StartPosition);
    TByteWriter w;
    map.SaveFile(w);
    files[TLcfBaseMapUnit::FileName(ms.id)] = w.Take();
  }
  // Tree order: parents before children, siblings by ID.
  std::function<void(int)> walk = [&](int parent) {
    for (int i = 0; i < tree.Count(); ++i) {
      auto* e = tree.Items(i);
      if (e->ID != 0 && e->ParentID == parent) {
        tree.TreeOrder.push_back(e->ID);
        walk(e->ID);
      }
    }
  };
  walk(0);
  // A new game needs a party position, so at least one map must give 'start'.
  if (tree.StartPosition.PartyMapID == 0) throw Error(src.Root() + "maps: no map gives the 'start' position");
  {
    TByteWriter w;
    tree.SaveFile(w);
    files[TLcfMapIndex::kFileName] = w.Take();
  }
  files["KESTEL.ini"] = Bytes("[KESTEL]\r\nFullPackageFlag=1\r\nGameTitle=" + title + "\r\nCodePage=1252\r\n");
}

}  // namespace kestel::demo
