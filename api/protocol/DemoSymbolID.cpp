/*
 * Hashes the contract id and the symbol, the two fields equality compares, so equal keys hash
 * alike.
 */
#include "protocol/DemoSymbolID.h"

#include "protocol/IdentifierHash.h"

namespace quantelo {

std::size_t DemoSymbolID::hash() const {
    std::uint64_t seed = 0;
    identifierhash::combine(seed, static_cast<std::uint64_t>(contractID_));
    identifierhash::combine(seed, symbolID_.hash());
    return identifierhash::finish(seed);
}

} // namespace quantelo
