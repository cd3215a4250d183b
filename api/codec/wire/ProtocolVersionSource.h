#pragma once

#include <cstdint>

namespace quantelo {

// The server protocol version as the codec needs it: group layouts differ up to
// 1.14 and from 1.15 on. The session installs its own source once it exists;
// until then (and in tests that install nothing) the version is 1.14, the
// version the session starts from.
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

// Installs the process-wide source and answers the one installed before;
// nullptr goes back to the default 1.14. The source must outlive every encoding
// that may read it. Safe from any thread.
const ProtocolVersionSource* setProtocolVersionSource(const ProtocolVersionSource* source) noexcept;
const ProtocolVersionSource* protocolVersionSource() noexcept;

// Asks the installed source (or the default 1.14).
bool protocolVersionIsAtMost(int32_t major, int32_t minor) noexcept;

} // namespace quantelo
