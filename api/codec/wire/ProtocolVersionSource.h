#pragma once

#include <cstdint>

namespace quantelo {

// The server protocol version as the codec needs it: group layouts differ up to
// 1.14 and from 1.15 on. Whoever encodes a message hands the version in: a
// session hands its connections a source that follows the server it talks to;
// a connection without one encodes at 1.14, the version a session starts from.
class ProtocolVersionSource {
public:
    virtual ~ProtocolVersionSource() = default;
    // True when the version is major.minor or older.
    virtual bool isAtMost(int32_t major, int32_t minor) const = 0;
};

// A fixed version, for tests and for callers that know the version up front.
class FixedProtocolVersion final : public ProtocolVersionSource {
public:
    constexpr FixedProtocolVersion(int32_t major, int32_t minor) noexcept : major_(major), minor_(minor) {}
    bool isAtMost(int32_t major, int32_t minor) const override {
        return major_ < major || (major_ == major && minor_ <= minor);
    }

private:
    int32_t major_;
    int32_t minor_;
};

// Version 1.14, the one a session starts from.
const ProtocolVersionSource& startingProtocolVersion() noexcept;

} // namespace quantelo
