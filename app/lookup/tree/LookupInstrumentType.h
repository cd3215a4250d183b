#pragma once

#include "protocol/InstrumentEnums.h"

#include <set>
#include <string>
#include <vector>

namespace quantelo {

// The instrument types of the lookup's type picker and tree. Several
// instrument types may share one (CFD equities and CFD futures); general,
// portfolio and unknown instruments have none. The objects are shared, one per
// case, so they compare by address as well as by case.
enum class LookupInstrumentTypeCase {
    forex,
    equities,
    futures,
    options,
    cfds,
    forward,
    indices,
    crypto,
    spreadbet,
    bonds,
    etf,
    tbill,
    spot,
    corporate,
};

struct LookupInstrumentType {
    LookupInstrumentTypeCase lookupInstrumentType;
    // The picker's key, such as "forex" or "cfds".
    const char* rawName;
    // The display key of the type's name.
    const char* nameKey;

    // The localized name.
    std::string name() const;

    // The shared object of the instrument type; nullptr when it has none.
    static const LookupInstrumentType* forInstrumentType(KXInstrumentType type);
    // The distinct lookup types of the instrument types, in case order.
    static std::vector<const LookupInstrumentType*> lookupTypes(const std::set<KXInstrumentType>& types);

    bool operator==(const LookupInstrumentType& other) const {
        return lookupInstrumentType == other.lookupInstrumentType;
    }
};

} // namespace quantelo
