// TLcfgCommonEvent: the run-time state of the database's common events, one item per common
// event, each owning the interpreter its parallel script runs in. Auto-start ones run in the map
// interpreter (which asks this list for the first ready one), parallel ones every field frame in
// their own interpreter, called ones through the call-event command. Saved as section 114.
#pragma once

#include <cstdint>
#include <memory>

#include "data/DataBaseObj.h"
#include "game/LGD_System.h"
#include "interpreter/LGD_Scripter.h"
#include "interpreter/ScriptContext.h"

namespace kestel {

class TLcfgCommonEventItem : public TCatalogItem {
public:
  KESTEL_RECORD_SCHEMA
  void Clear() override { Scripter.Clear(); }

  TLcfgRegularScripter Scripter;  // chunk 1
};

class TLcfgCommonEvent : public TCatalogOf<TLcfgCommonEventItem>, public TCommonEventStarts {
public:
  TLcfgCommonEvent(const std::unique_ptr<TLcfGameDatabase>& database, const TLcfgSystem& system)
      : TCatalogOf("Invalid Common Event"), database_(database), system_(system) {}

  // A new game: one item for each common event of the database, IDs 1..n.
  void Rebuild();
  // Reads the saved list, then makes sure of an item for every common event the database has,
  // whatever the save held. (A list saved against another edit of the database is replaced by
  // the container with a rebuilt one.)
  void LoadFromStream(TByteReader& stream) override;

  // What the interpreters of the items run with; none: parallel scripts do not run.
  TScriptContext* ScriptContext = nullptr;

  // The parallel step of one item, and of every item in list order.
  void ParallelStep(TLcfgCommonEventItem& item);
  void ParallelStepAll();
  bool AutoStartReady(const TLcfgCommonEventItem& item) const;
  const TLcfCommonEventItem* ReadyAutoStart() const override;
  bool AnyAutoStartReady() const { return ReadyAutoStart() != nullptr; }

private:
  // The database's record of an item; null when the database has none (an item kept from an
  // older save).
  const TLcfCommonEventItem* Record(const TLcfgCommonEventItem& item) const;
  bool SwitchHolds(const TLcfCommonEventItem& record) const;
  void EnsureItems();

  const std::unique_ptr<TLcfGameDatabase>& database_;
  const TLcfgSystem& system_;
};

}  // namespace kestel
