#pragma once

#include "protocol/SymbolID.h"

#include <cstdint>

namespace quantelo {

class FieldOwner;

// Reads the instrument on a route that a message or group names.
class SymbolIDDecoder {
public:
    // A new identifier of tradableInstrumentId (Int64) on routeId (Int32), each
    // `absent` when missing; the instrument id is always -1 and the identifier
    // never continuous.
    static SymbolID decode(const FieldOwner& owner, std::int32_t absent = 0);
};

} // namespace quantelo
