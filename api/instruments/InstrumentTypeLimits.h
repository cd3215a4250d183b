#pragma once

#include "instruments/InstrumentTypeLimit.h"

#include <string_view>
#include <vector>

namespace quantelo {

// The limits of the account rule "VALUE_INSTRUMENT_TYPE_LIMIT": a JSON object
// whose members are arrays of limit objects. The list is the array of the
// first member (in the object's key order); anything malformed (not JSON, a
// member that is not an array of objects) leaves it empty.
class InstrumentTypeLimits {
public:
    InstrumentTypeLimits() = default;
    explicit InstrumentTypeLimits(std::string_view ruleValue);

    std::vector<InstrumentTypeLimit> limitsArray;
};

} // namespace quantelo
