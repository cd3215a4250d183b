#include "codec/wire/ProtocolVersionSource.h"

#include <atomic>

namespace quantelo {

namespace {

const FixedProtocolVersion kDefaultVersion(1, 14);
std::atomic<const ProtocolVersionSource*> g_source{nullptr};

} // namespace

const ProtocolVersionSource* setProtocolVersionSource(const ProtocolVersionSource* source) noexcept {
    return g_source.exchange(source, std::memory_order_acq_rel);
}

const ProtocolVersionSource* protocolVersionSource() noexcept {
    return g_source.load(std::memory_order_acquire);
}

bool protocolVersionIsAtMost(int32_t major, int32_t minor) noexcept {
    const ProtocolVersionSource* source = g_source.load(std::memory_order_acquire);
    return (source ? *source : static_cast<const ProtocolVersionSource&>(kDefaultVersion))
        .isAtMost(major, minor);
}

} // namespace quantelo
