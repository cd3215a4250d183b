#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// Which accounts an account selector offers.
enum class AccountLookupSubType : std::int32_t {
    noMam = 0,
    all = 1,
    mam = 2,
    withdrawal = 3,
    own = 4,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(AccountLookupSubType)

} // namespace quantelo
