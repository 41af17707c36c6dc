// The content tables of the database from their "[kind name]" records (games/demo/data/*.records)
// and the chipset description. Each kind is a table of {key, setter} rows over its record class.
#include <algorithm>
#include <cmath>
#include <functional>

#include "DemoContent.h"
#include "common/Error.h"
#include "data/DataBaseObj.h"
#include "data/LD_FlagList.h"

namespace kestel::demo {

namespace {

using Args = std::vector<Token>;

// Holds references to one record field's context, so each Ctx is built for a single setter call
// and must not outlive the record or arguments it points to; Where() appends the key so errors
// point at the field.
struct Ctx {
  const DataRecord& r;
  const Symbols& sym;
  const std::string& key;
  const Args& a;
  std::string Where() const { return r.where + " (" + key + ")"; }
  // Each argument may be a number or a defined symbol name; asking for an index past the end
  // raises Error instead of reading out of range.
  int I(size_t n = 0) const {
    if (n >= a.size()) throw Error(Where() + ": value missing");
    return sym.Resolve(a[n].text, Where());
  }
  std::string S(size_t n = 0) const {
    if (n >= a.size()) throw Error(Where() + ": value missing");
    return ToCp1252(a[n].text, Where());
  }
  // Returns the position of the first argument in the word list, which callers cast straight to an
  // enum, so the words must be listed in the enum's order: {"target", "screen"} turns "screen"
  // into 1.
  uint8_t Word(std::initializer_list<const char*> words) const {
    uint8_t i = 0;
    for (const char* w : words) {
      if (S() == w) return i;
      ++i;
    }
    throw Error(Where() + ": unknown value '" + S() + "'");
  }
  // A flag list: every named ID set to 1.
  void Flags(std::vector<uint8_t>& list, int32_t& count, uint8_t fill) const {
    for (size_t i = 0; i < a.size(); ++i) SetListEntry(list, I(i), 1, fill);
    // The count field is set to the list's length after all IDs are written.
    count = int32_t(list.size());
  }
};

template <class Item>
using Rows = std::map<std::string, std::function<void(Item&, const Ctx&)>>;

// Clearing first means only IDs present in the records exist afterwards; each record's fields are
// applied in the order r.fields yields them, and a key with no row raises Error naming the
// record's kind.
template <class Item, class Table>
void Fill(Table& table, const std::vector<DataRecord>& records, const Symbols& sym, const Rows<Item>& rows) {
  table.Clear();
  for (const DataRecord& r : records) {
    Item& item = table.FindOrCreate(r.id);
    for (const auto& [key, args] : r.fields) {
      auto it = rows.find(key);
      if (it == rows.end()) throw Error(r.where + ": a " + r.kind + " has no '" + key + "'");
      it->second(item, Ctx{r, sym, key, args});
    }
  }
}

// Curve values from level 1 to 50, rising a little faster late.
void Curve(TLcfPlayerItem& actor, int row, const Ctx& c) {
  // a is the level 1 value and b the level 50 value; with a 100 and b 1000, level 25 gives t =
  // (24/49)^1.15, about 0.44, so 496 rather than 541 on a straight line.
  const double a = c.I(0), b = c.I(1);
  for (int level = 1; level <= TLcfPlayerItem::kMaxLevel; ++level) {
    const double t = std::pow((level - 1) / 49.0, 1.15);
    // Curves holds one block of kMaxLevel values per row; the actor rows pass 0 for hp through 5
    // for speed.
    actor.Curves[row * TLcfPlayerItem::kMaxLevel + level - 1] = uint16_t(std::lround(a + (b - a) * t));
  }
}

// Battle animations. A frame is "frameN = CELL / CELL ..." with each cell
// "PATTERN X Y [zoom PERCENT] [alpha PERCENT] [tone R G B SATURATION]" (alpha is how see-through
// it is), or "none" for an empty frame; "sound = NAME FRAME [VOLUME [TEMPO [BALANCE]]] / ..." and
// "flash = target|screen R G B STRENGTH FRAME / ..." add timings.
constexpr int kMaxAnimationFrames = 60;

// The argument groups of a value, split at "/".
std::vector<Args> Groups(const Args& a) {
  // Begins with one empty group, so "a / b" yields two groups, no arguments yield one empty group,
  // and a quoted "/" stays ordinary text.
  std::vector<Args> groups(1);
  for (const Token& t : a) {
    if (!t.quoted && t.text == "/") groups.emplace_back();
    else groups.back().push_back(t);
  }
  return groups;
}

// The first three arguments are pattern, x and y; each option then uses 2 or 5 tokens, and a
// missing option value raises Error through I.
void AnimationCell(TLcfAnimationPatternItem& frame, const Ctx& c) {
  auto& cell = frame.Cells.Add();
  cell.CellIndex = c.I(0), cell.X = c.I(1), cell.Y = c.I(2);
  for (size_t i = 3; i < c.a.size();) {
    const std::string option = c.S(i);
    if (option == "zoom") cell.Zoom = c.I(i + 1), i += 2;
    else if (option == "alpha") cell.Transparency = c.I(i + 1), i += 2;
    else if (option == "tone") cell.Red = c.I(i + 1), cell.Green = c.I(i + 2), cell.Blue = c.I(i + 3),
                               cell.Saturation = c.I(i + 4), i += 5;
    else throw Error(c.Where() + ": unknown cell option '" + option + "'");
  }
}

Rows<TLcfAnimationItem> AnimationRows() {
  Rows<TLcfAnimationItem> rows = {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"picture", [](auto& x, const Ctx& c) { x.GraphicName = c.S(); }},
      {"scope", [](auto& x, const Ctx& c) { x.AnimScope = TAnimScope(c.Word({"target", "screen"})); }},
      {"position", [](auto& x, const Ctx& c) { x.AnimPosition = TAnimPosition(c.Word({"top", "middle", "bottom"})); }},
      {"sound", [](auto& x, const Ctx& c) {
         for (const Args& g : Groups(c.a)) {
           // A Ctx over just this group makes indexes start at 0 for each group, while errors
           // still name the key.
           const Ctx t{c.r, c.sym, c.key, g};
           auto& timing = x.Timings.Add();
           timing.Sound.Name = t.S(0), timing.Frame = t.I(1);
           if (g.size() > 2) timing.Sound.Volume = t.I(2);
           if (g.size() > 3) timing.Sound.Tempo = t.I(3);
           if (g.size() > 4) timing.Sound.Balance = t.I(4);
         }
       }},
      {"flash", [](auto& x, const Ctx& c) {
         for (const Args& g : Groups(c.a)) {
           const Ctx t{c.r, c.sym, c.key, g};
           auto& timing = x.Timings.Add();
           // The scope word is offset by one, so target stores 1 and screen stores 2.
           timing.FlashScope = TFlashScope(1 + t.Word({"target", "screen"}));
           timing.FlashRed = t.I(1), timing.FlashGreen = t.I(2), timing.FlashBlue = t.I(3);
           timing.FlashStrength = t.I(4), timing.Frame = t.I(5);
         }
       }},
  };
  // One row per key frame1 to frame60; a higher frame key has no row and Fill rejects it.
  for (int n = 1; n <= kMaxAnimationFrames; ++n)
    rows["frame" + std::to_string(n)] = [n](TLcfAnimationItem& x, const Ctx& c) {
      while (x.Frames.Count() < n) x.Frames.Add();
      TLcfAnimationPatternItem& frame = *x.Frames.Items(n - 1);
      // A "none" frame stays empty but still counts toward the animation's length.
      if (c.a.size() == 1 && c.a[0].text == "none") return;  // a pause
      for (const Args& g : Groups(c.a)) AnimationCell(frame, Ctx{c.r, c.sym, c.key, g});
    };
  return rows;
}

// A record ends at its last given frame (a cleared one has 20), and its timings run in frame
// order whatever order the keys came in.
void FinishAnimations(TLcfAnimation& animations, const std::vector<DataRecord>& records) {
  for (const DataRecord& r : records) {
    TLcfAnimationItem& a = animations.Get(r.id);
    // last is the highest frame key the record gives, 0 when none, so a record with no frame keys
    // ends with no frames.
    int last = 0;
    for (int n = 1; n <= kMaxAnimationFrames; ++n)
      if (r.Has("frame" + std::to_string(n))) last = n;
    while (a.Frames.Count() > last) a.Frames.Delete(a.Frames.Count());
    std::vector<TLcfAnimationTimingItem> timings;
    for (int t = 0; t < a.Timings.Count(); ++t) timings.push_back(*a.Timings.Items(t));
    // stable_sort keeps the source order of timings on the same frame, such as a sound and a flash
    // both on frame 3.
    std::stable_sort(timings.begin(), timings.end(),
                     [](const auto& l, const auto& r) { return l.Frame < r.Frame; });
    a.Timings.Clear();
    for (const TLcfAnimationTimingItem& t : timings) {
      TLcfAnimationTimingItem& added = a.Timings.Add();
      // Add gives the new timing its own ID; the copy would overwrite it, so the ID is saved and
      // put back, keeping IDs in the new order.
      const int32_t id = added.ID;
      added = t;
      added.ID = id;
    }
  }
}

}  // namespace

void WriteContentTables(const std::map<std::string, std::vector<DataRecord>>& tables, const Symbols& sym,
                        const ChipsetDef& chipset, TLcfGameDatabase& db) {
  // Every kind is checked before any table is written, so a misspelt kind fails without leaving a
  // half-filled database.
  static const char* kKinds[] = {"actor", "skill", "item", "monster", "troop", "terrain",
                                 "attribute", "condition", "animation"};
  for (const auto& [kind, records] : tables) {
    bool known = false;
    for (const char* k : kKinds) known = known || kind == k;
    if (!known) throw Error(records.front().where + ": unknown record kind '" + kind + "'");
  }
  // A kind with no records yields a shared empty list, so Fill still clears that table.
  auto of = [&](const char* kind) -> const std::vector<DataRecord>& {
    static const std::vector<DataRecord> none;
    auto it = tables.find(kind);
    return it == tables.end() ? none : it->second;
  };

  Fill<TLcfPlayerItem>(db.Actors, of("actor"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"title", [](auto& x, const Ctx& c) { x.Title = c.S(); }},
      {"charset", [](auto& x, const Ctx& c) { x.CharSetName = c.S(0), x.CharSetIndex = c.I(1); }},
      {"face", [](auto& x, const Ctx& c) { x.FaceName = c.S(0), x.FaceIndex = c.I(1); }},
      {"level", [](auto& x, const Ctx& c) { x.InitialLevel = c.I(); }},
      {"max-level", [](auto& x, const Ctx& c) { x.MaxLevel = c.I(); }},
      {"max-hp", [](auto& x, const Ctx& c) { Curve(x, 0, c); }},
      {"max-mp", [](auto& x, const Ctx& c) { Curve(x, 1, c); }},
      {"attack", [](auto& x, const Ctx& c) { Curve(x, 2, c); }},
      {"defense", [](auto& x, const Ctx& c) { Curve(x, 3, c); }},
      {"mind", [](auto& x, const Ctx& c) { Curve(x, 4, c); }},
      {"speed", [](auto& x, const Ctx& c) { Curve(x, 5, c); }},
      {"exp", [](auto& x, const Ctx& c) { x.ExpBase = c.I(0), x.ExpInflation = c.I(1), x.ExpCorrection = c.I(2); }},
      {"equipment", [](auto& x, const Ctx& c) { for (int i = 0; i < 5; ++i) x.InitialEquipment[i] = uint16_t(c.I(i)); }},
      {"unarmed-animation", [](auto& x, const Ctx& c) { x.UnarmedAnimation = c.I(); }},
      {"strong-defense", [](auto& x, const Ctx& c) { x.StrongDefense = uint8_t(c.I()); }},
      {"two-weapons", [](auto& x, const Ctx& c) { x.TwoWeapons = uint8_t(c.I()); }},
      // One critical hit in this many attacks; 0: none of the actor's own.
      {"critical", [](auto& x, const Ctx& c) { x.CriticalRate = c.I(), x.CriticalEnabled = c.I() > 0; }},
      // Pairs of NAME RANK (0 most vulnerable .. 4 immune); unlisted ones keep rank 2.
      {"condition-ranks", [](auto& x, const Ctx& c) {
         // Arguments are read as NAME RANK pairs; an odd last token is ignored.
         for (size_t i = 0; i + 1 < c.a.size(); i += 2) x.SetConditionRank(c.I(i), c.I(i + 1));
         x.ConditionRankCount = int32_t(x.ConditionRanks.size());
       }},
      {"attribute-ranks", [](auto& x, const Ctx& c) {
         for (size_t i = 0; i + 1 < c.a.size(); i += 2) x.SetAttributeRank(c.I(i), c.I(i + 1));
         x.AttributeRankCount = int32_t(x.AttributeRanks.size());
       }},
      {"skills", [](auto& x, const Ctx& c) {
         // The learning list is rebuilt from LEVEL SKILL pairs, so a repeated key replaces earlier
         // entries.
         x.Learning.Clear();
         for (size_t i = 0; i + 1 < c.a.size(); i += 2) {
           auto& l = x.Learning.Add();
           l.Level = c.I(i), l.SkillID = c.I(i + 1);
         }
       }},
  });

  Fill<TLcfSkillItem>(db.Skills, of("skill"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"description", [](auto& x, const Ctx& c) { x.Description = c.S(); }},
      {"use-message", [](auto& x, const Ctx& c) { x.UseMessage1 = c.S(); }},
      {"kind", [](auto& x, const Ctx& c) { x.SkillKind = TSkillKind(c.Word({"ordinary", "teleport", "escape", "switch"})); }},
      {"cost", [](auto& x, const Ctx& c) { x.MpCost = c.I(); }},
      {"scope", [](auto& x, const Ctx& c) {
         // Word positions become enum values, so this order must match the scope enum.
         x.Scope = TSkillScope(c.Word({"one-enemy", "all-enemies", "user", "one-ally", "all-allies"}));
       }},
      {"attack-influence", [](auto& x, const Ctx& c) { x.AttackInfluence = c.I(); }},
      {"mind-influence", [](auto& x, const Ctx& c) { x.IntelligenceInfluence = c.I(); }},
      {"base", [](auto& x, const Ctx& c) { x.BaseValue = c.I(); }},
      // Healing skills raise what they affect (damage skills lower it); "heals" marks them and
      // defaults the effect to HP.
      {"heals", [](auto& x, const Ctx& c) { if (!x.AffectsAttack && !x.AffectsDefense) x.AffectsHp = 1; }},
      {"affects", [](auto& x, const Ctx& c) {
         for (size_t i = 0; i < c.a.size(); ++i) {
           const std::string w = c.S(i);
           if (w == "hp") x.AffectsHp = 1;
           else if (w == "mp") x.AffectsMp = 1;
           else if (w == "attack") x.AffectsAttack = 1;
           else if (w == "defense") x.AffectsDefense = 1;
           else if (w == "mind") x.AffectsIntelligence = 1;
           else if (w == "speed") x.AffectsAgility = 1;
           else throw Error(c.Where() + ": unknown stat '" + w + "'");
         }
       }},
      {"animation", [](auto& x, const Ctx& c) { x.AnimationID = c.I(); }},
      {"sound", [](auto& x, const Ctx& c) { x.Sound.Name = c.S(); }},
      {"conditions", [](auto& x, const Ctx& c) { c.Flags(x.Conditions, x.ConditionCount, 0); }},
      {"attributes", [](auto& x, const Ctx& c) { c.Flags(x.Attributes, x.AttributeCount, 0); }},
  });
  // Damage skills hit HP unless they say otherwise.
  for (int i = 0; i < db.Skills.Count(); ++i) {
    // Runs after every skill is filled: an Ordinary skill with base above 0 and no stat flag gets
    // HP, so base 30 with no "affects" hits HP.
    auto* s = db.Skills.Items(i);
    if (!s->AffectsHp && !s->AffectsMp && !s->AffectsAttack && !s->AffectsDefense && !s->AffectsIntelligence &&
        !s->AffectsAgility && s->SkillKind == TSkillKind::Ordinary && s->BaseValue > 0)
      s->AffectsHp = 1;
  }

  Fill<TLcfItemItem>(db.Items, of("item"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"description", [](auto& x, const Ctx& c) { x.Description = c.S(); }},
      {"type", [](auto& x, const Ctx& c) {
         // The position in this list becomes the item type, so the order must match the enum.
         x.ItemType = TItemType(c.Word({"common", "weapon", "shield", "armor", "helmet", "accessory", "medicine",
                                        "skill-book", "seed", "skill-item", "switch-item"}));
       }},
      {"price", [](auto& x, const Ctx& c) { x.Price = c.I(); }},
      {"uses", [](auto& x, const Ctx& c) { x.Uses = c.I(); }},
      {"attack", [](auto& x, const Ctx& c) { x.Attack = c.I(); }},
      {"defense", [](auto& x, const Ctx& c) { x.Defense = c.I(); }},
      {"mind", [](auto& x, const Ctx& c) { x.Intelligence = c.I(); }},
      {"agility", [](auto& x, const Ctx& c) { x.Agility = c.I(); }},
      {"two-handed", [](auto& x, const Ctx& c) { x.TwoHanded = uint8_t(c.I()); }},
      {"hit-rate", [](auto& x, const Ctx& c) { x.WeaponHitRate = c.I(); }},
      {"animation", [](auto& x, const Ctx& c) { x.AnimationID = c.I(); }},
      {"first-strike", [](auto& x, const Ctx& c) { x.FirstStrike = uint8_t(c.I()); }},
      {"whole-party", [](auto& x, const Ctx& c) { x.WholeParty = uint8_t(c.I()); }},
      {"hp-percent", [](auto& x, const Ctx& c) { x.HpPercent = c.I(); }},
      {"hp-points", [](auto& x, const Ctx& c) { x.HpPoints = c.I(); }},
      {"mp-percent", [](auto& x, const Ctx& c) { x.MpPercent = c.I(); }},
      {"mp-points", [](auto& x, const Ctx& c) { x.MpPoints = c.I(); }},
      {"map-only", [](auto& x, const Ctx& c) { x.MapOnly = uint8_t(c.I()); }},
      {"dead-only", [](auto& x, const Ctx& c) { x.DeadOnly = uint8_t(c.I()); }},
      {"gain-attack", [](auto& x, const Ctx& c) { x.GainAttack = c.I(); }},
      {"skill", [](auto& x, const Ctx& c) { x.SkillID = c.I(); }},
      {"switch", [](auto& x, const Ctx& c) { x.SwitchID = c.I(); }},
      {"usable-on-map", [](auto& x, const Ctx& c) { x.UsableOnMap = uint8_t(c.I()); }},
      {"actors", [](auto& x, const Ctx& c) {
         // Only the listed actors may use it: every other entry up to the last actor is 0.
         x.Actors.clear();
         // Listed actors are set to 1 and any gaps before the highest listed ID to 0.
         for (size_t i = 0; i < c.a.size(); ++i) SetListEntry(x.Actors, c.I(i), 1, 0);
         x.ActorCount = int32_t(x.Actors.size());
       }},
      {"conditions", [](auto& x, const Ctx& c) { c.Flags(x.Conditions, x.ConditionCount, 0); }},
      {"condition-chance", [](auto& x, const Ctx& c) { x.ConditionChance = c.I(); }},
  });
  // Lists of allowed actors cover every actor, so actors after the last listed one are barred.
  for (int i = 0; i < db.Items.Count(); ++i) {
    auto* it = db.Items.Items(i);
    if (it->ActorCount > 0) {
      // Relies on Actors having been filled above; the list is padded with 0 (barred) up to the
      // actor count, or cut to it if a listed ID is past the last actor.
      it->Actors.resize(db.Actors.Count(), 0);
      it->ActorCount = int32_t(it->Actors.size());
    }
  }

  Fill<TLcfAttribItem>(db.Attributes, of("attribute"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"type", [](auto& x, const Ctx& c) { x.AttribType = TAttribType(c.Word({"physical", "magical"})); }},
      {"rates", [](auto& x, const Ctx& c) { for (int i = 0; i < 5; ++i) x.Rate[i] = c.I(i); }},
  });

  Fill<TLcfStatusItem>(db.Conditions, of("condition"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"persistent", [](auto& x, const Ctx& c) { x.Persistence = uint8_t(c.I()); }},
      {"color", [](auto& x, const Ctx& c) { x.Color = c.I(); }},
      {"priority", [](auto& x, const Ctx& c) { x.Priority = c.I(); }},
      {"restriction", [](auto& x, const Ctx& c) {
         x.Restriction = TStatusRestriction(c.Word({"none", "cannot-act", "attack-enemies", "attack-allies"}));
       }},
      {"hold-turns", [](auto& x, const Ctx& c) { x.HoldTurns = c.I(); }},
      {"recovery-chance", [](auto& x, const Ctx& c) { x.RecoveryChance = c.I(); }},
      {"recover-on-hit", [](auto& x, const Ctx& c) { x.RecoverOnHit = c.I(); }},
      {"battle-hp-percent", [](auto& x, const Ctx& c) { x.BattleHpPercent = c.I(); }},
      {"map-hp-steps", [](auto& x, const Ctx& c) { x.MapHpSteps = c.I(); }},
      {"map-hp-points", [](auto& x, const Ctx& c) { x.MapHpPoints = c.I(); }},
      {"actor-message", [](auto& x, const Ctx& c) { x.ActorMessage = c.S(); }},
      {"monster-message", [](auto& x, const Ctx& c) { x.MonsterMessage = c.S(); }},
      {"recovery-message", [](auto& x, const Ctx& c) { x.RecoveryMessage = c.S(); }},
  });

  Fill<TLcfAnimationItem>(db.Animations, of("animation"), sym, AnimationRows());
  // Must follow Fill, since it trims the frames and reorders the timings that Fill created.
  FinishAnimations(db.Animations, of("animation"));

  Fill<TLcfMonsterItem>(db.Monsters, of("monster"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"picture", [](auto& x, const Ctx& c) { x.GraphicName = c.S(); }},
      {"hue", [](auto& x, const Ctx& c) { x.Hue = c.I(); }},
      {"hp", [](auto& x, const Ctx& c) { x.MaxHp = c.I(); }},
      {"mp", [](auto& x, const Ctx& c) { x.MaxMp = c.I(); }},
      {"attack", [](auto& x, const Ctx& c) { x.Attack = c.I(); }},
      {"defense", [](auto& x, const Ctx& c) { x.Defense = c.I(); }},
      {"mind", [](auto& x, const Ctx& c) { x.Intelligence = c.I(); }},
      {"speed", [](auto& x, const Ctx& c) { x.Agility = c.I(); }},
      {"exp", [](auto& x, const Ctx& c) { x.Exp = c.I(); }},
      {"gold", [](auto& x, const Ctx& c) { x.Gold = c.I(); }},
      {"drop", [](auto& x, const Ctx& c) { x.DropItem = c.I(0), x.DropChance = c.I(1); }},
      {"critical", [](auto& x, const Ctx& c) { x.CriticalEnabled = uint8_t(c.I()); }},
      {"flying", [](auto& x, const Ctx& c) { x.Flying = uint8_t(c.I()); }},
      {"actions", [](auto& x, const Ctx& c) {
         // ACTION RATING [if switch NAME | if hp MIN MAX | if turn PERIOD START], ...: a basic
         // action word or a skill name, its rating, and the condition it waits for.
         static const char* basic[] = {"attack", "double-attack", "defend", "observe", "charge", "self-destruct", "escape"};
         x.Actions.Clear();
         // Each action takes ACTION RATING; a condition adds 3 or 4 tokens, so "attack 5 if hp 0
         // 50 fire 3" reads attack with hp 0..50, moves i to 4, then to 6 for fire.
         for (size_t i = 0; i + 1 < c.a.size(); i += 2) {
           auto& act = x.Actions.Add();
           bool isBasic = false;
           // Basic words are matched before symbol lookup, so a word in this list is always a
           // basic action even when a symbol of that name exists.
           for (int b = 0; b < 7; ++b)
             if (c.a[i].text == basic[b]) act.ActKind = TMonsterActKind::Basic, act.BasicAction = TMonsterBasicAction(b), isBasic = true;
           if (!isBasic) act.ActKind = TMonsterActKind::Skill, act.SkillID = c.I(i);
           act.Rating = c.I(i + 1);
           if (i + 2 >= c.a.size() || c.a[i + 2].text != "if") continue;
           // A missing condition kind becomes "" and raises the usage error below.
           const std::string kind = i + 3 < c.a.size() ? c.a[i + 3].text : "";
           if (kind == "switch") {
             act.ConditionKind = TMonsterActCondition::Switch, act.ConditionSwitch = c.I(i + 4);
             // Together with the loop's step of 2, this skips "if switch NAME".
             i += 3;
           } else if (kind == "hp" || kind == "turn") {
             act.ConditionKind = kind == "hp" ? TMonsterActCondition::OwnHpPercent : TMonsterActCondition::Turns;
             act.ConditionA = c.I(i + 4), act.ConditionB = c.I(i + 5);
             i += 4;
           } else {
             throw Error(c.Where() + ": if switch NAME | if hp MIN MAX | if turn PERIOD START");
           }
         }
       }},
  });

  // The page keys have empty rows only so Fill accepts them; the pages are built in the pass after
  // this Fill.
  Fill<TLcfMonGroupItem>(db.MonGroups, of("troop"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"members", [](auto& x, const Ctx& c) {
         x.Members.Clear();
         // Members are MONSTER X Y triples; leftover tokens are ignored.
         for (size_t i = 0; i + 2 < c.a.size(); i += 3) {
           auto& m = x.Members.Add();
           m.MonsterID = c.I(i), m.X = c.I(i + 1), m.Y = c.I(i + 2);
         }
       }},
      // page-N = turn T [switch NAME] LINE ; LINE ... | page-N = monster-hp INDEX MIN MAX [switch NAME] ...
      {"page-1", [](auto&, const Ctx&) {}}, {"page-2", [](auto&, const Ctx&) {}},
  });
  for (const DataRecord& r : of("troop")) {
    auto& troop = db.MonGroups.Get(r.id);
    // Pages are rebuilt in page-1, page-2 order, and a missing key is skipped, so a lone page-2
    // becomes the troop's only page.
    troop.BattlePages.Clear();
    for (const char* key : {"page-1", "page-2"}) {
      auto f = r.fields.find(key);
      if (f == r.fields.end()) continue;
      const Args& a = f->second;
      const std::string where = r.where + " (" + key + ")";
      auto& page = troop.BattlePages.Add();
      size_t i = 0;
      if (a.size() >= 2 && a[0].text == "turn") {
        // Trigger numbers are read with ToInt rather than Resolve, so they must be plain numbers.
        page.Trigger.Flags = 0x08, page.Trigger.TurnStart = ToInt(a[1].text, where), i = 2;
      } else if (a.size() >= 4 && a[0].text == "monster-hp") {
        page.Trigger.Flags = 0x20, page.Trigger.MonsterIndex = ToInt(a[1].text, where);
        page.Trigger.MonsterHpMin = ToInt(a[2].text, where), page.Trigger.MonsterHpMax = ToInt(a[3].text, where), i = 4;
      } else {
        throw Error(where + ": turn T | monster-hp INDEX MIN MAX, then a script line");
      }
      // "switch NAME" after the trigger: the page runs only while that switch is on. Pages run
      // every turn their condition holds, so a one-time page turns its own switch off.
      // ("switch NAME on|off" is a script line instead.)
      if (i + 1 < a.size() && !a[i].quoted && a[i].text == "switch" &&
          (i + 2 >= a.size() || a[i + 2].text == ";")) {
        // The switch condition is taken only when the switch name is followed by the end or ";",
        // so "turn 3 switch seen ; ..." sets a condition while "turn 3 switch door on" stays a
        // script line.
        page.Trigger.Flags |= 0x01, page.Trigger.SwitchA = sym.Resolve(a[i + 1].text, where), i += 2;
        if (i < a.size() && a[i].text == ";") ++i;
      }
      // Script lines follow, separated by ";".
      std::vector<SourceLine> lines(1, SourceLine{"", where, 0});
      for (; i < a.size(); ++i) {
        // Each unquoted ";" starts a new line; quoted tokens are wrapped in quotes again so
        // CompileScript sees them as strings, and every token is followed by a space.
        if (!a[i].quoted && a[i].text == ";") lines.push_back(SourceLine{"", where, 0});
        else lines.back().text += (a[i].quoted ? "\"" + a[i].text + "\"" : a[i].text) + " ";
      }
      page.Script.Clear();
      // CompileScript ends the list with the end line, so each page script is complete.
      for (auto& l : CompileScript(lines, sym)) page.Script.Add(l);
    }
  }

  Fill<TLcfGroundItem>(db.Terrains, of("terrain"), sym, {
      {"name", [](auto& x, const Ctx& c) { x.Name = c.S(); }},
      {"damage", [](auto& x, const Ctx& c) { x.Damage = c.I(); }},
      {"encounter", [](auto& x, const Ctx& c) { x.EncounterPercent = c.I(); }},
      {"backdrop", [](auto& x, const Ctx& c) { x.BackdropName = c.S(); }},
      {"boat", [](auto& x, const Ctx& c) { x.BoatPass = uint8_t(c.I()); }},
      {"ship", [](auto& x, const Ctx& c) { x.ShipPass = uint8_t(c.I()); }},
      {"airship-land", [](auto& x, const Ctx& c) { x.AirshipLand = uint8_t(c.I()); }},
      {"bush-depth", [](auto& x, const Ctx& c) { x.BushDepth = uint8_t(c.I()); }},
  });

  // The chipset record from the chipset description.
  db.ChipSets.Clear();
  // The chipset table is cleared and gets exactly one record, under the description's id.
  auto& cs = db.ChipSets.FindOrCreate(chipset.id);
  cs.Name = chipset.name;
  cs.GraphicName = chipset.picture;
  cs.WaterAnimation = chipset.waterAnimation;
  cs.AnimationSpeed = chipset.animationSpeed;
  for (const TileSlot& s : chipset.slots) {
    if (s.kind == SlotKind::Upper) {
      // Upper slots index UpperPassage directly; lower slots go through LowerChipIndex, and their
      // terrain symbol is resolved with the chipset file line so an undefined name points there.
      cs.UpperPassage[s.index] = uint8_t(s.passage);
    } else {
      const int chip = ChipsetDef::LowerChipIndex(s);
      cs.LowerPassage[chip] = uint8_t(s.passage);
      cs.TerrainIDs[chip] = uint16_t(sym.Resolve(s.terrain, "art/chipset.txt:" + std::to_string(s.line)));
    }
  }
}

}  // namespace kestel::demo
