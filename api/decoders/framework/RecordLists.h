#pragma once

// Lists of records from group decoders that may give no record for an
// element, and lists gathered from the groups inside wrapper groups.

#include "decoders/framework/DecoderSupport.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace quantelo::decoding {

template <class T>
struct RecordOf {
    using type = T;
};
template <class T>
struct RecordOf<std::optional<T>> {
    using type = T;
};

// Appends the records of the groups of `type` in `owner`, in order; an element
// for which `decode` gives no record is left out.
template <class Decode, class Record>
void appendRecords(const FieldOwner& owner, GroupType type, Decode&& decode, std::vector<Record>& records) {
    for (const auto& element : groupElements(owner, type)) {
        auto record = decode(static_cast<const FieldOwner&>(*element));
        if constexpr (std::is_same_v<decltype(record), Record>) {
            records.push_back(std::move(record));
        } else if (record) {
            records.push_back(std::move(*record));
        }
    }
}

// The records of the groups of `type` in `owner`, in order.
template <class Decode>
auto directRecords(const FieldOwner& owner, GroupType type, Decode&& decode) {
    using Result = std::decay_t<std::invoke_result_t<Decode&, const FieldOwner&>>;
    std::vector<typename RecordOf<Result>::type> records;
    appendRecords(owner, type, decode, records);
    return records;
}

// The records of the groups of `type` inside every wrapper group of
// `wrapperType`, wrapper after wrapper, each in order.
template <class Decode>
auto wrappedRecords(const FieldOwner& owner, GroupType wrapperType, GroupType type, Decode&& decode) {
    using Result = std::decay_t<std::invoke_result_t<Decode&, const FieldOwner&>>;
    std::vector<typename RecordOf<Result>::type> records;
    for (const auto& wrapper : groupElements(owner, wrapperType))
        appendRecords(*wrapper, type, decode, records);
    return records;
}

} // namespace quantelo::decoding
