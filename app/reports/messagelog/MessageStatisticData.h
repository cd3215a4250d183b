#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {

// The figures of one message type: the messages' total encoded size in bytes
// and their number.
struct MessageStatisticData {
    std::int64_t length = 0;
    std::int64_t count = 0;

    bool operator==(const MessageStatisticData&) const = default;
};

// By the type's case name ("logon", "newOrder", "none").
using MessageStatistics = std::map<std::string, MessageStatisticData>;

} // namespace quantelo
