// A whole database through every table: what is read must write, read back and write the same
// bytes, and reading the same bytes again without clearing (the animation table's own rule) must
// neither fail nor change anything.
#include <cstdint>
#include <cstdlib>

#include "data/DataBaseObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestel::TLcfGameDatabase db;
  kestel::TByteReader r(data, size);
  try {
    db.LoadFromStream(r);
  } catch (const kestel::Error&) {
    return 0;
  }
  const std::vector<uint8_t> first = db.SaveToBytes();

  kestel::TLcfGameDatabase again;
  kestel::TByteReader r2(first);
  again.LoadFromStream(r2);
  if (again.SaveToBytes() != first) std::abort();

  kestel::TByteReader r3(first);
  again.LoadFromStream(r3);
  if (again.SaveToBytes() != first) std::abort();

  // The accessors of the first item of each table (tables may be empty), past their lists' ends.
  int sum = 0;
  for (int id : {-1, 0, 1, 300}) {
    if (auto* a = again.Actors.Items(0)) {
      sum += a->Curve(id % 6, id) + a->ConditionRank(id) + a->AttributeRank(id) + a->Equipment(id);
    }
    if (auto* item = again.Items.Items(0)) sum += item->MayBeUsedBy(id) + item->HasCondition(id) + item->EquipSlot();
    if (auto* skill = again.Skills.Items(0)) sum += skill->HasAttribute(id);
    if (auto* m = again.Monsters.Items(0)) sum += m->ConditionRank(id) + m->AttributeRank(id);
    if (auto* t = again.MonGroups.Items(0)) sum += t->AllowsTerrain(id);
    if (auto* at = again.Attributes.Items(0)) sum += at->RateOf(id);
    if (auto* c = again.Conditions.Items(0)) sum += c->ChanceOf(id);
    if (auto* cs = again.ChipSets.Items(0)) sum += cs->Terrain(id) + cs->LowerPass(id) + cs->UpperPass(id);
  }
  volatile int sink = sum;
  (void)sink;
  return 0;
}
