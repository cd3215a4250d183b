#pragma once

#include <cstdint>
#include <string_view>

namespace quantelo {

// The protocol version a server announces in its hello reply, "major.minor".
// Code that depends on the server's protocol level compares against it.
class ServerProtocol {
public:
    constexpr ServerProtocol(std::int32_t major, std::int32_t minor) noexcept
        : major_(major), minor_(minor) {}
    // Exactly two non-empty pieces between dots give major and minor; a piece
    // that is not a signed 32-bit decimal falls back to 1 (major) or 13
    // (minor); any other shape gives 1.13.
    explicit ServerProtocol(std::string_view text) noexcept;

    std::int32_t major() const noexcept { return major_; }
    std::int32_t minor() const noexcept { return minor_; }

    // True when this version is major.minor or older.
    bool isLowerOrEqual(std::int32_t major, std::int32_t minor) const noexcept {
        return major_ < major || (major_ == major && minor_ <= minor);
    }

    friend bool operator==(const ServerProtocol&, const ServerProtocol&) = default;

private:
    std::int32_t major_;
    std::int32_t minor_;
};

} // namespace quantelo
