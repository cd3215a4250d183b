#pragma once

#include "messages/CommissionGroups.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quantelo {

// A custodial plan: custody fees by instrument, by instrument group and the default.
struct CustodialPlan {
    std::int64_t planID = -1;
    std::string name;
    std::optional<CustodialGroup> defaultCustodial;
    std::map<std::int32_t, CustodialGroup> custodialsByInstrumentGroupID;
    std::map<std::int32_t, CustodialGroup> custodialsByInstrumentID;
};

} // namespace quantelo
