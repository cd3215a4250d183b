#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// A 128-bit universally unique identifier, kept as its 16 bytes in the order of
// its text form.
struct UUID {
    std::array<uint8_t, 16> bytes{};

    // A random (version 4) identifier.
    static UUID random();

    // Parses the canonical 36-character text: five groups of 8, 4, 4, 4 and 12
    // hexadecimal digits separated by "-", either letter case. Anything else
    // gives nothing.
    static std::optional<UUID> fromString(std::string_view text);

    // The canonical text in upper-case hexadecimal digits.
    std::string uuidString() const;

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;
};

struct UUIDHash {
    std::size_t operator()(const UUID& uuid) const noexcept;
};

} // namespace quantelo
