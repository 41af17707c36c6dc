/*
 * Answers the item, skill and status windows from the party info and the actor list the source was
 * built with. Items come back as (ID, count) pairs in the party's own order. Questions about one
 * actor look the actor up by ID; when no actor has that ID, the answer is empty, false or a
 * default status.
 */
#include "presentation/PartyWindowSource.h"

namespace kestel {

std::vector<std::pair<int, int>> TLcfPartyWindowSource::HeldItems() const {
  std::vector<std::pair<int, int>> items;
  for (int i = 0; i < party_.ItemKindCount(); ++i)
    items.emplace_back(party_.ItemIdAt(i), party_.ItemCountAt(i));
  return items;
}

bool TLcfPartyWindowSource::CanUseItem(int itemId, int actorId) const {
  // Actor ID 0 asks whether the party can use the item at all, not whether one actor may.
  if (actorId == 0) return party_.CanUseItem(itemId);
  const TLcfgPlayerItem* actor = actors_.Find(actorId);
  return actor && actor->MayUseItem(itemId);
}

TLcfActorStatus TLcfPartyWindowSource::ActorStatus(int actorId) const {
  TLcfActorStatus s;
  const TLcfgPlayerItem* actor = actors_.Find(actorId);
  // An unknown ID returns the default-constructed status, with every field unset.
  if (!actor) return s;
  s.Name = actor->GetName();
  s.Level = actor->Level;
  s.ConditionName = actor->ConditionName();
  s.ConditionColor = actor->ConditionColor();
  s.Hp = actor->Hp;
  s.MaxHp = actor->MaxHp();
  s.Mp = actor->Mp;
  s.MaxMp = actor->MaxMp();
  s.HpColor = actor->HpColor();
  s.MpColor = actor->MpColor();
  s.HalfMpCost = actor->HalvesMpCost();
  return s;
}

std::vector<int> TLcfPartyWindowSource::Skills(int actorId) const {
  const TLcfgPlayerItem* actor = actors_.Find(actorId);
  if (!actor) return {};
  // The skill IDs are copied into a new vector, in the actor's order.
  return {actor->Skills.begin(), actor->Skills.end()};
}

bool TLcfPartyWindowSource::CanUseSkill(int actorId, int skillId) const {
  const TLcfgPlayerItem* actor = actors_.Find(actorId);
  return actor && actor->CanUseSkill(skillId);
}

}  // namespace kestel
