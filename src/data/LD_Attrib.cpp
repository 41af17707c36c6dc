/*
 * Declares the field layout of an attribute record: its name, its type, and the five rank rates,
 * with fields 11 to 15 filling Rate[0] to Rate[4].
 */
#include "data/LD_Attrib.h"

namespace kestel {
using namespace fields;

using A = TLcfAttribItem;
constexpr TFieldRow kAttribRows[] = {
    Str<&A::Name>(1, "Name"),
    Raw<&A::AttribType>(2, "AttribType"),
    IntAt<&A::Rate, 0>(11, "RateA", 300),
    IntAt<&A::Rate, 1>(12, "RateB", 200),
    IntAt<&A::Rate, 2>(13, "RateC", 100),
    IntAt<&A::Rate, 3>(14, "RateD", 50),
    IntAt<&A::Rate, 4>(15, "RateE", 0),
};
const TRecordSchema TLcfAttribItem::kSchema{"TLcfAttribItem", kAttribRows};

}  // namespace kestel
