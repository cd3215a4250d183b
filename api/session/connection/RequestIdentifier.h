#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>

namespace quantelo {

// Names one request: its request id and the sequence ids that belong to it.
// Two identifiers are the same request when their request ids are equal; the
// sequence ids take no part in equality or hash.
class RequestIdentifier {
public:
    RequestIdentifier(std::int32_t requestId, std::set<std::int64_t> sequenceIds)
        : requestId(requestId), sequenceIds(std::move(sequenceIds)) {}

    std::int32_t requestId = 0;
    std::set<std::int64_t> sequenceIds;

    friend bool operator==(const RequestIdentifier& a, const RequestIdentifier& b) {
        return a.requestId == b.requestId;
    }
    std::size_t hash() const { return std::hash<std::int32_t>()(requestId); }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::RequestIdentifier> {
    std::size_t operator()(const quantelo::RequestIdentifier& identifier) const noexcept {
        return identifier.hash();
    }
};
