#pragma once

// Group lists held as optionals, where a missing list says something of its
// own. Two rules exist: a list that is set whenever the group type is present,
// empty or not, and a list that is set only when it has at least one element.

#include "decoders/framework/DecoderSupport.h"

#include <optional>
#include <vector>

namespace quantelo::decoding {

// The decoded elements of the groups of `type` when the owner holds that type
// (also with no elements); nothing when it does not.
template <class Decode>
auto decodeGroupsIfPresent(const FieldOwner& owner, GroupType type, Decode&& decode)
    -> std::optional<decltype(decodeGroups(owner, type, decode))> {
    if (!owner.groupsForType(type))
        return std::nullopt;
    return decodeGroups(owner, type, decode);
}

// The decoded elements of the groups of `type` when there is at least one;
// nothing otherwise.
template <class Decode>
auto decodeGroupsIfAny(const FieldOwner& owner, GroupType type, Decode&& decode)
    -> std::optional<decltype(decodeGroups(owner, type, decode))> {
    auto records = decodeGroups(owner, type, decode);
    if (records.empty())
        return std::nullopt;
    return records;
}

} // namespace quantelo::decoding
