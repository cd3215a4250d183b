/*
 * Hashes the same two fields that `operator==` compares, so equal keys get equal hashes, whatever
 * order they were created in.
 */
#include "protocol/PositionBalanceID.h"

#include "protocol/IdentifierHash.h"

namespace quantelo {

std::size_t PositionBalanceID::hash() const {
    std::uint64_t seed = 0;
    identifierhash::combine(seed, static_cast<std::uint64_t>(tradableID_));
    identifierhash::combine(seed, static_cast<std::uint64_t>(rawValue(productType_)));
    return identifierhash::finish(seed);
}

} // namespace quantelo
