#pragma once

#include "instruments/InstrumentTypeLimit.h"

#include <string_view>
#include <vector>

namespace quantelo {

// The limits of the account rule "VALUE_INSTRUMENT_TYPE_LIMIT": a JSON object
// whose members are arrays of limit objects. The list is the array of the
// member with the smallest key (the decoded object keeps its keys sorted);
// anything malformed (not JSON, any member that is not an array of objects)
// leaves it empty.
class InstrumentTypeLimits {
public:
    InstrumentTypeLimits() = default;
    explicit InstrumentTypeLimits(std::string_view ruleValue);

    std::vector<InstrumentTypeLimit> limitsArray;
};

} // namespace quantelo
