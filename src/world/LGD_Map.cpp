// The current map at run time: loading, the view, tiles after substitution, passability,
// looping, the characters on the map, and the saved state.
#include "world/LGD_Map.h"

#include <algorithm>
#include <numeric>

#include "common/Error.h"

namespace kestel {
namespace {

using M = TLcfgMap;
using namespace fields;

// Each row holds a chunk number, a name and a default. An encounter rate of -1 and a chip set ID
// of 0 stand for no override.
constexpr TFieldRow kMapRows[] = {
    Int<&M::ScrollX>(1, "ScrollX", 0),
    Int<&M::ScrollY>(2, "ScrollY", 0),
    Int<&M::EncounterRateOverride>(3, "EncounterRate", -1),
    Int<&M::ChipSetIdOverride>(5, "ChipSetId", 0),
    // Read only when the map unit was not edited since saving (DescribeField).
    [] {
      // Chunk 11 carries the event list in its own schema; DescribeField decides whether it is
      // read.
      TFieldRow r = Custom(11, "Events", TFieldKind::Catalog);
      r.Nested = &TLcfgEventItem::kSchema;
      return r;
    }(),
    Raw<&M::LowerTileMap>(21, "LowerTileMap"),
    Raw<&M::UpperTileMap>(22, "UpperTileMap"),
    Str<&M::PanoramaNameOverride>(32, "PanoramaName"),
    Byte<&M::PanoramaLoopXOverride>(33, "PanoramaLoopX", 0),
    Byte<&M::PanoramaLoopYOverride>(34, "PanoramaLoopY", 0),
    Byte<&M::PanoramaAutoXOverride>(35, "PanoramaAutoX", 0),
    Int<&M::PanoramaSpeedXOverride>(36, "PanoramaSpeedX", 0),
    Byte<&M::PanoramaAutoYOverride>(37, "PanoramaAutoY", 0),
    Int<&M::PanoramaSpeedYOverride>(38, "PanoramaSpeedY", 0),
};

// Passage bits.
constexpr uint8_t kSides = 0x0F;
// kAbove marks an upper tile that lets the lower tile decide passage; kEdgeAutotile lets certain
// autotile shapes of the lower tile allow passage anyway.
constexpr uint8_t kAbove = 0x10;
constexpr uint8_t kEdgeAutotile = 0x20;

// Autotile shapes whose edge lets the lower tile decide over an above tile.
constexpr std::array<bool, 50> kAutotileEdge = [] {
  // The table is indexed by the lower tile modulo 50 in IsPassable.
  std::array<bool, 50> t{};
  for (int s : {20, 21, 22, 23, 33, 34, 35, 36, 37, 42, 43, 45, 46}) t[s] = true;
  return t;
}();

// This is a true modulo: Wrap(-1, 20) is 19 and Wrap(43, 20) is 3. A size of zero or less leaves
// the value unchanged.
int Wrap(int v, int size) {
  if (size <= 0) return v;
  v %= size;
  return v < 0 ? v + size : v;
}

// The map as the painter sees it: tiles after substitution.
class TRuntimeTiles : public TMapTiles {
public:
  // The painter reads the lower and upper tiles through the substitution tables, never raw from
  // the map unit.
  explicit TRuntimeTiles(const TLcfgMap& map) : map_(map) {}
  int LowerTileAt(int x, int y) const override { return map_.LowerTileAt(x, y); }
  int UpperTileAt(int x, int y) const override { return map_.UpperTileAt(x, y); }

private:
  const TLcfgMap& map_;
};

}  // namespace

const TRecordSchema TLcfgMap::kSchema{"TLcfgMap", kMapRows};

// Events are bound to this map before Reset puts every saved field at its default.
TLcfgMap::TLcfgMap(const TWorldContext& context)
    : Events(*this), context_(context), picture_(context.Resources) {
  defaultChipSet_.Clear();
  Reset();
}

const TLcfGameDatabase& TLcfgMap::Database() const {
  if (!context_.Database) throw Error("the database is not loaded");
  return *context_.Database;
}

const TLcfMap& TLcfgMap::MapUnit() const {
  if (!context_.MapUnit) throw Error("Invalid Map");
  return *context_.MapUnit;
}

void TLcfgMap::Reset() {
  ScrollX = ScrollY = 0;
  EncounterRateOverride = -1;
  ChipSetIdOverride = 0;
  chipSet_ = nullptr;
  // Identity tables, where entry i holds i, mean no tile is substituted.
  std::iota(LowerTileMap.begin(), LowerTileMap.end(), 0);
  std::iota(UpperTileMap.begin(), UpperTileMap.end(), 0);
  PanoramaNameOverride.clear();
  PanoramaLoopXOverride = PanoramaLoopYOverride = PanoramaAutoXOverride = PanoramaAutoYOverride = 0;
  PanoramaSpeedXOverride = PanoramaSpeedYOverride = 0;
}

// The order matters here. The map unit is loaded before the chip set, the view and the events,
// because the events' Clear reads the unit's records. The panorama is placed after the scroll so
// that its offset matches.
void TLcfgMap::LoadCurrentMap(bool reset) {
  if (reset) Reset();
  if (!Player || Player->MapId == 0) throw Error("Invalid Map");
  if (!context_.MapUnit) throw Error("Invalid Map");
  TLcfMap& unit = *context_.MapUnit;
  unit.LoadMap(Player->MapId, context_.Resources.GameFolder());
  chipSet_ = &Database().ChipSets.Get(ChipSetId());
  picture_.PrepareForPlay(unit, *chipSet_);
  // The player takes its graphic from the leader and puts its anchors at (kPlayerAnchorX,
  // kPlayerAnchorY) around this call (TLcfgParty), so the view goes by those anchors.
  SetScrollX(Player->X * kCellUnits - kPlayerAnchorX);
  SetScrollY(Player->Y * kCellUnits - kPlayerAnchorY);
  if (panorama_) {
    panorama_->LoadPanorama();
    ReseatPanorama();
  }
  Events.Clear();
  // Each item is created and then reset: it is linked to its record, put on its start cell and
  // given its page.
  for (int i = 0; i < unit.Events.Count(); ++i) Events.FindOrCreate(unit.Events.Items(i)->ID).Clear();
}

void TLcfgMap::RefreshChipSet() {
  chipSet_ = &Database().ChipSets.Get(ChipSetId());
  picture_.SetChipSet(chipSet_);
}

// On a looping map the view wraps into [0, w), so with w = 1000, v = -10 becomes 990. Otherwise it
// is clamped to [0, w - kViewWidth]; because the negative check comes last, a map narrower than
// the view gets 0.
void TLcfgMap::SetScrollX(int32_t v) {
  const int w = Width() * kCellUnits;
  if (LoopsHorizontally()) {
    ScrollX = w > 0 ? (v + w) % w : 0;
    return;
  }
  int32_t r = v;
  if (v > w - kViewWidth) r = w - kViewWidth;
  if (v < 0) r = 0;
  ScrollX = r;
}

// This is the vertical counterpart of SetScrollX, using the map height and kViewHeight.
void TLcfgMap::SetScrollY(int32_t v) {
  const int h = Height() * kCellUnits;
  if (LoopsVertically()) {
    ScrollY = h > 0 ? (v + h) % h : 0;
    return;
  }
  int32_t r = v;
  if (v > h - kViewHeight) r = h - kViewHeight;
  if (v < 0) r = 0;
  ScrollY = r;
}

// It returns false, and tells no follower, when clamping leaves the position unchanged. The
// follower is given the requested amount, not the part actually scrolled.
bool TLcfgMap::Scroll(TScrollAxis axis, int amount) {
  const bool horizontal = axis == TScrollAxis::Horizontal;
  const int32_t before = horizontal ? ScrollX : ScrollY;
  if (horizontal) SetScrollX(ScrollX + amount);
  else SetScrollY(ScrollY + amount);
  if ((horizontal ? ScrollX : ScrollY) == before) return false;
  if (ScrollFollower) ScrollFollower->ViewScrolled(axis, amount);
  return true;
}

bool TLcfgMap::ScrollRight(int n) { return Scroll(TScrollAxis::Horizontal, n); }
bool TLcfgMap::ScrollLeft(int n) { return Scroll(TScrollAxis::Horizontal, -n); }
bool TLcfgMap::ScrollDown(int n) { return Scroll(TScrollAxis::Vertical, n); }
bool TLcfgMap::ScrollUp(int n) { return Scroll(TScrollAxis::Vertical, -n); }

int TLcfgMap::EncounterRate() const {
  // An override of -1 defers to the map tree's entry for the player's map, which throws "Invalid
  // Map" if there is no tree or no player.
  if (EncounterRateOverride != -1) return EncounterRateOverride;
  if (!context_.MapTree || !Player) throw Error("Invalid Map");
  return context_.MapTree->Get(Player->MapId).EncounterRate;
}

int TLcfgMap::ChipSetId() const {
  // The chip set comes from the override if set, then from the map unit, then defaults to 1.
  return ChipSetIdOverride != 0 ? ChipSetIdOverride : (context_.MapUnit ? context_.MapUnit->ChipSetID : 1);
}

void TLcfgMap::SetChipSetId(int32_t id) {
  ChipSetIdOverride = id;
  RefreshChipSet();
}

std::string TLcfgMap::PanoramaName() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaName : PanoramaNameOverride;
}
bool TLcfgMap::UsesPanorama() const {
  return !PanoramaNameOverride.empty() || MapUnit().UsePanorama != 0;
}
bool TLcfgMap::PanoramaLoopsX() const {
  // The loop, auto-scroll and speed overrides count only while a name override is set; otherwise
  // all of them come from the map unit.
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaLoopX != 0 : PanoramaLoopXOverride != 0;
}
bool TLcfgMap::PanoramaLoopsY() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaLoopY != 0 : PanoramaLoopYOverride != 0;
}
bool TLcfgMap::PanoramaAutoX() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaAutoX != 0 : PanoramaAutoXOverride != 0;
}
int TLcfgMap::PanoramaSpeedX() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaSpeedX : PanoramaSpeedXOverride;
}
bool TLcfgMap::PanoramaAutoY() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaAutoY != 0 : PanoramaAutoYOverride != 0;
}
int TLcfgMap::PanoramaSpeedY() const {
  return PanoramaNameOverride.empty() ? MapUnit().PanoramaSpeedY : PanoramaSpeedYOverride;
}

void TLcfgMap::SetPanoramaName(const std::string& name) {
  if (!context_.MapUnit) {
    PanoramaNameOverride = name;
    return;
  }
  // Whether a panorama is shown counts as much as its name: an override naming the picture the
  // map unit names but does not show turns it on.
  const bool usedBefore = UsesPanorama();
  const std::string before = PanoramaName();
  PanoramaNameOverride = name;
  if (panorama_ && (name != before || UsesPanorama() != usedBefore)) panorama_->LoadPanorama();
}

TPanoramaView TLcfgMap::PanoramaView() const {
  TPanoramaView v;
  // Without a map unit, the view is returned with its defaults.
  if (!context_.MapUnit) return v;
  v.Used = UsesPanorama();
  v.Name = PanoramaName();
  v.LoopX = PanoramaLoopsX();
  v.LoopY = PanoramaLoopsY();
  v.AutoX = PanoramaAutoX();
  v.AutoY = PanoramaAutoY();
  v.SpeedX = PanoramaSpeedX();
  v.SpeedY = PanoramaSpeedY();
  v.MapLoopsX = LoopsHorizontally();
  v.MapLoopsY = LoopsVertically();
  v.MapWidth = Width();
  v.MapHeight = Height();
  v.ViewX = ScrollX;
  v.ViewY = ScrollY;
  return v;
}

void TLcfgMap::AttachPanorama(TLcfgPanorama* panorama) {
  // The old panorama is detached before the new one gets the link, so at most one panorama refers
  // to this map.
  if (panorama_) panorama_->SetMap(nullptr);
  panorama_ = panorama;
  if (panorama_) panorama_->SetMap(&panoramaLink_);
}

void TLcfgMap::ReseatPanorama() {
  if (!panorama_) return;
  panorama_->SetOffsetX(ScrollX);
  panorama_->SetOffsetY(ScrollY);
  panorama_->PlacePanorama();
}

bool TLcfgMap::LoopsHorizontally() const {
  // Loop type 2 loops horizontally, 1 loops vertically, and 3 loops both ways; without a map unit
  // there is no looping.
  const int loop = context_.MapUnit ? context_.MapUnit->LoopType : 0;
  return loop == 2 || loop == 3;
}
bool TLcfgMap::LoopsVertically() const {
  const int loop = context_.MapUnit ? context_.MapUnit->LoopType : 0;
  return loop == 1 || loop == 3;
}
// Without a map unit, the size defaults to 20 by 15 cells.
int TLcfgMap::Width() const { return context_.MapUnit ? context_.MapUnit->Width : 20; }
int TLcfgMap::Height() const { return context_.MapUnit ? context_.MapUnit->Height : 15; }

int TLcfgMap::LowerTileAt(int x, int y) const {
  if (!context_.MapUnit) return -1;
  const int t = context_.MapUnit->Lower.TileAt(x, y);
  const int i = t - kLowerBase;
  // Only IDs in [kLowerBase, kLowerBase + kTableSize) pass through the table, so after
  // SubstituteTile(Lower, 5, 9), tile kLowerBase + 5 reads as kLowerBase + 9. Any other ID is
  // returned unchanged.
  return i >= 0 && i < kTableSize ? LowerTileMap[i] + kLowerBase : t;
}

int TLcfgMap::UpperTileAt(int x, int y) const {
  if (!context_.MapUnit) return -1;
  const int t = context_.MapUnit->Upper.TileAt(x, y);
  const int i = t - kUpperBase;
  return i >= 0 && i < kTableSize ? UpperTileMap[i] + kUpperBase : t;
}

bool TLcfgMap::IsOnMap(int x, int y) const {
  // Along a looping axis, every coordinate counts as on the map.
  return (LoopsHorizontally() || (x >= 0 && x < Width())) && (LoopsVertically() || (y >= 0 && y < Height()));
}

int TLcfgMap::WrapX(int x) const { return LoopsHorizontally() ? Wrap(x, Width()) : x; }
int TLcfgMap::WrapY(int y) const { return LoopsVertically() ? Wrap(y, Height()) : y; }

int TLcfgMap::EventIdAt(int x, int y) const {
  // Searching from the end lets the event latest in the list win on a shared cell; 0 means none.
  for (int i = Events.Count() - 1; i >= 0; --i) {
    const TLcfgEventItem& e = *Events.Items(i);
    if (e.X == x && e.Y == y) return e.ID;
  }
  return 0;
}

// Below-layer events without a graphic name, that are not passable, act as upper tiles, and the
// latest in the list wins. 0 means no such event.
int TLcfgMap::EventTileAt(int x, int y, int excludeId) const {
  int tile = 0;
  for (int i = 0; i < Events.Count(); ++i) {
    const TLcfgEventItem& e = *Events.Items(i);
    if (e.X == x && e.Y == y && !e.Through && e.Layer == clBelow && e.GraphicName.empty() &&
        e.ID != excludeId)
      tile = e.GraphicIndex + kUpperBase;
  }
  return tile;
}

bool TLcfgMap::IsPassable(int x, int y, int side, int excludeId) const {
  // Sides outside sdDown to sdNone are never passable. sdNone tests all four side bits together,
  // while any other side tests 1 << side, so side 2 tests 0x04.
  if (side < sdDown || side > sdNone) return false;
  const TLcfChipSetItem& chips = ChipSetRecord();
  const int lower = LowerTileAt(x, y);
  int upper = UpperTileAt(x, y);
  const int e = EventTileAt(x, y, excludeId);
  // An event tile replaces the map's upper tile unless its own passage has kAbove.
  if (e > 0 && !(chips.UpperPass(TLcfChipSetGraphic::UpperChipIndex(e)) & kAbove)) upper = e;
  const int l = chips.LowerPass(TLcfChipSetGraphic::LowerChipIndex(lower));
  const int u = chips.UpperPass(TLcfChipSetGraphic::UpperChipIndex(upper));
  const int bits = side == sdNone ? kSides : 1 << side;
  if (!(u & bits)) return false;
  // The upper tile must open the side. If it is not kAbove, it decides alone; otherwise the lower
  // tile must open the side or be an edge autotile of a listed shape.
  return !(u & kAbove) || (l & bits) || ((l & kEdgeAutotile) && lower >= 0 && kAutotileEdge[lower % 50]);
}

int TLcfgMap::TerrainIdAt(int x, int y) const {
  const int chip = TLcfChipSetGraphic::LowerChipIndex(LowerTileAt(x, y));
  // A negative chip index, such as that of the missing tile -1, gives terrain 0.
  return chip < 0 ? 0 : ChipSetRecord().Terrain(chip);
}

const TLcfGroundItem& TLcfgMap::Terrain(int id) const {
  // An unknown terrain ID yields a default-built record instead of an error.
  static const TLcfGroundItem kDefaults;
  const TLcfGroundItem* terrain = Database().Terrains.Find(id);
  return terrain ? *terrain : kDefaults;
}

int TLcfgMap::CharacterCount() const {
  // The count covers events, then the player, then vehicles on the player's map. Without a player,
  // only events are counted.
  int n = Events.Count();
  if (!Player) return n;
  ++n;
  for (const TLcfgCharacter* v : Vehicles)
    if (v && v->MapId == Player->MapId) ++n;
  return n;
}

TLcfgCharacter& TLcfgMap::CharacterAt(int index) const {
  // The order is the same as CharacterCount: with 3 events and one vehicle present, index 3 is the
  // player and 4 is the vehicle. Out-of-range indices throw.
  if (index >= 0 && index < Events.Count()) return *Events.Items(index);
  index -= Events.Count();
  if (Player) {
    if (index == 0) return *Player;
    --index;
    for (TLcfgCharacter* v : Vehicles) {
      if (!v || v->MapId != Player->MapId) continue;
      if (index == 0) return *v;
      --index;
    }
  }
  throw Error("Invalid Event Name");
}

void TLcfgMap::SubstituteTile(TTileLayer layer, int from, int to) {
  auto& table = layer == TTileLayer::Lower ? LowerTileMap : UpperTileMap;
  // Every entry currently equal to from is changed, so substitutions chain: 5→9 followed by 9→2
  // also sends original 5 to 2. to is truncated to a byte.
  for (uint8_t& entry : table)
    if (entry == from) entry = static_cast<uint8_t>(to);
}

void TLcfgMap::UpdateCharacters() {
  // All Updated flags are cleared in a first pass, before any character's Update runs.
  ForEachCharacter([](TLcfgCharacter& c) { c.Updated = 0; });
  ForEachCharacter([](TLcfgCharacter& c) { c.Update(); });
}

namespace {

// Whether an opaque message window at `position` covers the row of tiles whose top is `top`.
bool RowHiddenByMessage(int position, int top) {
  // Positions 0, 1 and 2 cover the top, middle and bottom pixel bands; any other position hides
  // nothing.
  switch (position) {
    case 0: return top <= 64;
    case 1: return top >= 80 && top <= 144;
    case 2: return top >= 160;
    default: return false;
  }
}

}  // namespace

void TLcfgMap::DrawField(TVeliskBoard& board, const TFieldDrawState& state) {
  // Characters within the drawing margin by layer; the player always draws with its layer.
  for (auto& list : drawLists_) list.clear();
  auto add = [&](TLcfgCharacter& c, int layer) {
    // Events above clAbove are drawn with it. The player and non-flying vehicles share the
    // same-layer list, and a flying airship is drawn last, over everything.
    drawLists_[layer].push_back({c.Layer, c.ScreenY(), &c == Player, c.ScreenX(), &c});
  };
  for (int i = 0; i < Events.Count(); ++i) {
    TLcfgEventItem& e = *Events.Items(i);
    if (e.IsOnScreen()) add(e, std::min<int>(e.Layer, clAbove));
  }
  TLcfgCharacter* flyingAirship = nullptr;
  if (Player) {
    add(*Player, clSame);
    for (TLcfgCharacter* v : Vehicles) {
      if (!v || v->MapId != Player->MapId || !v->IsOnScreen()) continue;
      if (v->Flying) flyingAirship = v;
      else add(*v, clSame);
    }
  }
  // A stable sort keeps entries that compare equal in insertion order: events, then the player,
  // then vehicles.
  for (auto& list : drawLists_) std::stable_sort(list.begin(), list.end());

  board.Clear();
  // Each step of shake moves the view by 16 view units. viewX / 16 % 16 is the offset within a
  // 16-pixel tile, and the 22-by-17 cell block starts one cell before the view.
  const int viewX = ScrollX - state.ShakeX * 16, viewY = ScrollY - state.ShakeY * 16;
  const int offsetX = viewX / 16 % 16, offsetY = viewY / 16 % 16;
  const TRect cells = Bounds(viewX / kCellUnits - 1, viewY / kCellUnits - 1, 22, 17);
  const TRuntimeTiles tiles(*this);
  for (int row = 0; row < cells.Height(); ++row) {
    const int top = (row - 1) * 16 - offsetY;
    // Rows under an opaque message window skip both the panorama and the lower tiles.
    if (RowHiddenByMessage(state.CoveringMessage, top)) continue;
    const TRect line = Bounds(cells.Left, cells.Top + row, cells.Width(), 1);
    // The panorama shows behind every lower tile that is not solid, and beyond the map's edge.
    if (panorama_ && panorama_->Width() > 0) {
      for (int col = 0; col < cells.Width(); ++col)
        if (!picture_.ChipSet().IsSolidTile(LowerTileAt(cells.Left + col, cells.Top + row)))
          panorama_->DrawPanoramaBlock(board, (col - 1) * 16 - offsetX, top, state.ShakeY, state.ShakeX);
    }
    // Lower tiles are drawn row by row; upper tiles follow in one pass after the below-layer and
    // same-layer characters.
    picture_.DrawTiles(board, tiles, line, -16 - offsetX, top, false, state.FrameCount);
  }
  for (const TDrawEntry& e : drawLists_[clBelow]) e.Character->Draw(board, state);
  for (const TDrawEntry& e : drawLists_[clSame]) {
    // Only characters on the rows of the view.
    if (e.ScreenY > -16 - offsetY && e.ScreenY <= 272 - offsetY) e.Character->Draw(board, state);
  }
  picture_.DrawTiles(board, tiles, cells, -16 - offsetX, -16 - offsetY, true, state.FrameCount);
  for (const TDrawEntry& e : drawLists_[clAbove]) e.Character->Draw(board, state);
  if (flyingAirship) flyingAirship->Draw(board, state);
}

bool TLcfgMap::TakesSavedEvents() const {
  // Saved events are taken when there is no saved edit count, no map unit, or an equal edit count.
  return !SavedMapEditCount || !context_.MapUnit || *SavedMapEditCount == context_.MapUnit->EditCount;
}

void TLcfgMap::DescribeField(int chunk, TCatalogVarData& d, bool reading) {
  if (chunk != 11) return TCatalogBaseItem::DescribeField(chunk, d, reading);
  // Events saved against another edit of the map unit are not taken over.
  if (reading && !TakesSavedEvents()) return;
  d = TCatalogVarData(&Events, true);
}

void TLcfgMap::AfterLoad() {
  // The chip set is bound again so that a chip set ID override that was read takes effect.
  if (context_.Database && context_.MapUnit) RefreshChipSet();
}

}  // namespace kestel
