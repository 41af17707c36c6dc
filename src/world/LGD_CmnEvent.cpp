// Common events at run time: the parallel step, the auto-start test and the saved list.
#include "world/LGD_CmnEvent.h"

namespace kestel {
namespace {

using I = TLcfgCommonEventItem;
using namespace fields;

constexpr auto kItemRows = std::to_array<TFieldRow>({
    Nested<&I::Scripter>(1, "Scripter"),
});

}  // namespace

const TRecordSchema TLcfgCommonEventItem::kSchema{"TLcfgCommonEventItem", kItemRows};

void TLcfgCommonEvent::Rebuild() {
  TCatalog::Clear();
  EnsureItems();
}

void TLcfgCommonEvent::EnsureItems() {
  if (!database_) return;
  const TLcfCommonEvent& events = database_->CommonEvents;
  for (int i = 0; i < events.Count(); ++i) FindOrCreate(events.Items(i)->ID);
}

void TLcfgCommonEvent::LoadFromStream(TByteReader& stream) {
  TCatalogOf::LoadFromStream(stream);
  EnsureItems();
}

const TLcfCommonEventItem* TLcfgCommonEvent::Record(const TLcfgCommonEventItem& item) const {
  return database_ ? database_->CommonEvents.Find(item.ID) : nullptr;
}

bool TLcfgCommonEvent::SwitchHolds(const TLcfCommonEventItem& record) const {
  return !record.UseSwitch || system_.Switch(record.SwitchID);
}

void TLcfgCommonEvent::ParallelStep(TLcfgCommonEventItem& item) {
  const TLcfCommonEventItem* record = Record(item);
  if (!record || !ScriptContext) return;
  if (record->Trigger != uint8_t(TCommonTrigger::Parallel) || !SwitchHolds(*record)) return;
  TLcfgRegularScripter& scripter = item.Scripter;
  scripter.Attach(*ScriptContext);
  if (!scripter.IsRunning()) scripter.StartScript(0, record->Script, CommonEventOrigin(*record));
  scripter.RunParallelFrame();
}

void TLcfgCommonEvent::ParallelStepAll() {
  // A script may change the list's length only through a reload, never mid-loop; index anyway.
  for (int i = 0; i < Count(); ++i) ParallelStep(*Items(i));
}

bool TLcfgCommonEvent::AutoStartReady(const TLcfgCommonEventItem& item) const {
  const TLcfCommonEventItem* record = Record(item);
  // A script holding only its end line never starts.
  return record && SwitchHolds(*record) && record->Trigger == uint8_t(TCommonTrigger::AutoStart) &&
         record->Script.Count() > 1;
}

const TLcfCommonEventItem* TLcfgCommonEvent::ReadyAutoStart() const {
  for (int i = 0; i < Count(); ++i)
    if (AutoStartReady(*Items(i))) return Record(*Items(i));
  return nullptr;
}

}  // namespace kestel
