#pragma once

// The kind of outside service behind a link that the broker publishes.

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// Raw value 5 is no case.
enum class BrandingToolExtResource : std::int32_t {
    none = 0,
    linkTokenLang = 1,
    tradingCentral = 2,
    autochartist = 3,
    autochartistIFrame = 4,
    youtube = 6,
    webContainer = 7,
};
QUANTELO_PROTOCOL_ENUM(BrandingToolExtResource)

} // namespace quantelo
