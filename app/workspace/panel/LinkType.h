#pragma once

// The two kinds of panel link; the raw values are also the tags of the two
// link buttons of a panel's header.

#include <cstdint>
#include <optional>

namespace quantelo {

enum class LinkType : std::int64_t { account = 1, instrument = 2 };

// 1 and 2 only.
inline std::optional<LinkType> linkTypeFromRaw(std::int64_t raw) {
    if (raw == 1 || raw == 2) {
        return static_cast<LinkType>(raw);
    }
    return std::nullopt;
}

} // namespace quantelo
