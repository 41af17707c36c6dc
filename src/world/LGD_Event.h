// TLcfgEventItem: the run-time object of one map event. It knows which of its event's pages is
// active (chosen by the pages' conditions, again whenever the game state changes), shows that
// page's graphic, moves by its movement type, and marks itself started when its trigger fires;
// the map interpreter then runs the page's script. TLcfgEvent is the map's list of them, built
// when a map is loaded and saved inside the map's section.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/LD_Event.h"
#include "interpreter/LGD_Scripter.h"
#include "world/LGD_Character.h"

namespace kestel {

// Page triggers; ptNone is what an event without a page reports.
enum TPageTrigger : uint8_t {
  ptActionKey = 0, ptPlayerTouch = 1, ptEventTouch = 2, ptAutoStart = 3, ptParallel = 4, ptNone = 5
};

// Page movement types.
enum TPageMoveType : uint8_t {
  mtFixed = 0, mtRandom = 1, mtUpDown = 2, mtLeftRight = 3, mtTowardPlayer = 4, mtAwayFromPlayer = 5,
  mtCustom = 6
};

class TLcfgEventItem : public TLcfgCharacter {
public:
  KESTEL_RECORD_SCHEMA

  explicit TLcfgEventItem(TLcfgMap& map, int32_t id);

  // The reset slot: a fresh character at the event's start cell with its page chosen. Raises
  // "Invalid Event Name" when the map unit has no event with this ID.
  void Clear() override;
  // Reads the saved state; the event record and the active page are linked again without
  // touching what was read.
  void LoadFromStream(TByteReader& stream) override;
  // Every saved field to its default, nothing taken from the event record.
  void ClearFields();

  // Chooses the active page: the highest page whose conditions all hold.
  void RefreshPage();
  int PageId() const { return page_ ? page_->ID : 0; }
  const TLcfEventPageItem* ActivePage() const { return page_; }
  const TLcfEventItem* EventRecord() const { return record_; }
  int Trigger() const { return page_ ? int{page_->Trigger} : int{ptNone}; }
  // Marks the event as triggered for the map interpreter.
  void Start();
  void CheckTouchFromBelow();
  void CheckTouchAhead();
  bool ConditionsHold(const TLcfEventCondition& condition) const;

  void Move(int direction) override;
  void DecideMove() override;
  void UpdateFacing() override;
  void Update() override;
  void Draw(TVeliskBoard& board, const TFieldDrawState& state) override;

  // Saved fields.
  uint8_t Started = 0;
  int32_t PageRouteIndex = 0;
  uint8_t StartedByAction = 0;
  // Runs the page's script while the trigger is parallel.
  TLcfgRegularScripter ParallelScripter;

protected:
  void AfterLoad() override;

private:
  // Takes the event record with the own ID from the map unit ("Invalid Event Name").
  void LinkRecord();
  // The page the conditions choose, or none.
  const TLcfEventPageItem* ChoosePage() const;

  const TLcfEventItem* record_ = nullptr;
  const TLcfEventPageItem* page_ = nullptr;
  bool loading_ = false;
};

// The map's run-time events, ordered by ID.
class TLcfgEvent : public TCatalog {
public:
  explicit TLcfgEvent(TLcfgMap& map) : map_(map) {}

  TLcfgEventItem* Items(int index) const { return static_cast<TLcfgEventItem*>(TCatalog::Items(index)); }
  TLcfgEventItem* Find(int32_t id) const { return static_cast<TLcfgEventItem*>(TCatalog::Find(id)); }
  // Raise "Invalid Event Name" when there is none.
  TLcfgEventItem& Get(int32_t id) const;
  TLcfgEventItem& ItemAt(int index) const;
  TLcfgEventItem& FindOrCreate(int32_t id) { return static_cast<TLcfgEventItem&>(TCatalog::FindOrCreate(id)); }
  const TRecordSchema& ItemSchema() const override { return TLcfgEventItem::kSchema; }

  // RefreshPage on every event in list order.
  void RefreshAll();

protected:
  // Items are made with their fields cleared only: the caller resets them from the map unit or
  // reads them from a save.
  std::unique_ptr<TCatalogItem> CreateItem(int32_t id) const override;

private:
  TLcfgMap& map_;
};

}  // namespace kestel
