#pragma once

#include "protocol/AlortEnums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class DataCache;

// The notify types of price alerts as the user may choose them: always pop-up
// (1) and sound (2); e-mail (4) and push (8) as the rules of the session's main
// account allow, or both before there is a main account. Every function reads
// the main account of the given cache (the session's current one; nullptr
// counts as no main account) at the call.
namespace AlortNotifyTypes {

// "alort.notify.popup", "alort.notify.sound", "alort.notify.email",
// "alort.notify.push" for the single types; empty for any other mask.
std::string_view key(std::int64_t raw);
// The localized text of the single type of the raw value; the empty text for
// no bit, several bits or a bit of no type.
std::string localizedName(std::int64_t raw);
std::string description(AlortNotifyType type);

// The raw values the user may choose, in picker order.
std::vector<std::int64_t> allCases(const DataCache* cache);
// The mask without the bits of types the user may not choose (and without any
// bit other than 1, 2, 4 and 8).
std::int64_t typesFromMask(std::int64_t mask, const DataCache* cache);
// The sum of the raw values at the positions of allCases; positions past its
// end are skipped.
std::int64_t maskFromIndices(const std::vector<std::size_t>& indices, const DataCache* cache);
// The positions in allCases, ascending, of the types the mask contains.
std::vector<std::size_t> indicesFromMask(std::int64_t mask, const DataCache* cache);

} // namespace AlortNotifyTypes

} // namespace quantelo
