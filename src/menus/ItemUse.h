// What items and skills do to the party outside battle: medicine, skill books, seeds and the
// effect of a helping skill on one member. The main menu applies them; each answers whether it
// changed anything, since an item that changes nothing is not used up.
#pragma once

#include "battlers/LGD_Player.h"

namespace kestel {

// HP and MP by the item's percentages and points, the conditions it cures, and, for a member it
// revived, the rest of the healing. Nothing for a member who may not use it, or, for medicine
// that only revives, for one who is alive.
bool ApplyMedicine(TLcfgPlayerItem& member, const TLcfItemItem& item);
// The member learns the book's skill: only alive, allowed, and not knowing it yet.
bool ApplySkillBook(TLcfgPlayerItem& member, const TLcfItemItem& item);
// The seed's six bonuses: only alive and allowed.
bool ApplySeed(TLcfgPlayerItem& member, const TLcfItemItem& item);
// An ordinary skill used by `user` on `target`: HP or MP by its effect value, the conditions it
// cures, and a revived target healed by the effect.
bool ApplySkill(const TLcfgUnitItem& user, const TLcfSkillItem& skill, TLcfgUnitItem& target);

}  // namespace kestel
