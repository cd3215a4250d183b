#include "decoders/framework/SymbolIDDecoder.h"

#include "codec/wire/FieldID.h"
#include "decoders/framework/DecoderSupport.h"

namespace quantelo {

SymbolID SymbolIDDecoder::decode(const FieldOwner& owner, std::int32_t absent) {
    const auto tradableID = decoding::readOr<std::int64_t>(owner, FieldID::tradableInstrumentId, absent);
    const auto routeID = decoding::readOr<std::int32_t>(owner, FieldID::routeId, absent);
    return SymbolID(routeID, tradableID, false, -1);
}

} // namespace quantelo
