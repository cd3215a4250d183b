#pragma once

// The reading steps every decoder is made of. A decoder reads a field only
// with the getter of its exact wire type: a field of another width or kind
// reads as absent. Groups are looked up by the group type's wire number and
// their elements decoded in the order received.
//
// Decoders never fail and never change the message they read; what they
// store beyond the typed result's own members is nothing.

#include "codec/wire/FieldOwner.h"
#include "codec/wire/Group.h"
#include "protocol/EnumForm.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace quantelo::decoding {

// The value of `id` when the field holds exactly a T; nothing otherwise.
template <class T>
std::optional<T> read(const FieldOwner& owner, FieldID id) {
    return owner.getValue<T>(id);
}

// The value of `id` when the field holds exactly a T; `absent` otherwise.
template <class T>
T readOr(const FieldOwner& owner, FieldID id, T absent) {
    const T* value = owner.getIf<T>(id);
    return value ? *value : std::move(absent);
}

// The case of the raw value read as `Raw`: nothing when the field is absent
// (or of another type) and when the raw value names no case.
template <IntegerProtocolEnum E, class Raw>
std::optional<E> readEnum(const FieldOwner& owner, FieldID id) {
    const Raw* raw = owner.getIf<Raw>(id);
    return raw ? fromRaw<E>(*raw) : std::nullopt;
}

// For an enumeration stored only when its field is present: the target is
// left as it is when the field is absent, and set to the case of the raw value
// or nothing when it is present.
template <IntegerProtocolEnum E, class Raw>
void readEnumIfPresent(const FieldOwner& owner, FieldID id, std::optional<E>& target) {
    if (const Raw* raw = owner.getIf<Raw>(id))
        target = fromRaw<E>(*raw);
}

// The elements of the groups of `type` (by its wire number), in the order
// received; empty when the owner has none.
inline std::span<const std::shared_ptr<Group>> groupElements(const FieldOwner& owner, GroupType type) {
    const auto* groups = owner.groupsForType(type);
    if (!groups)
        return {};
    return {groups->data(), groups->size()};
}

// Every element of the groups of `type` decoded by `decode` (const FieldOwner&
// -> record), in the order received.
template <class Decode>
auto decodeGroups(const FieldOwner& owner, GroupType type, Decode&& decode) {
    using Record = std::decay_t<std::invoke_result_t<Decode&, const FieldOwner&>>;
    std::vector<Record> records;
    const auto elements = groupElements(owner, type);
    records.reserve(elements.size());
    for (const auto& element : elements)
        records.push_back(decode(static_cast<const FieldOwner&>(*element)));
    return records;
}

} // namespace quantelo::decoding
