#include "codec/wire/ProtocolVersionSource.h"

namespace quantelo {

const ProtocolVersionSource& startingProtocolVersion() noexcept {
    static const FixedProtocolVersion version(1, 14);
    return version;
}

} // namespace quantelo
