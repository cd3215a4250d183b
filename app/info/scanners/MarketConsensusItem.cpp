/*
 * Builds a consensus row, resolving its symbol once at construction; without a cache, or for an id
 * the cache doesn't know, the symbol is null and the delivered name stands in.
 */
#include "info/scanners/MarketConsensusItem.h"

#include "cache/DataCache.h"

#include <utility>

namespace quantelo {

MarketConsensusItem::MarketConsensusItem(const SymbolID& symbolID_, std::string name_,
                                         MarketOperationType type_, bool expertChoice_, double percent_,
                                         const DataCache* cache)
    : symbol(cache != nullptr ? cache->symbolWithID(symbolID_) : nullptr), symbolID(symbolID_),
      name(std::move(name_)), percent(percent_), type(type_), expertChoice(expertChoice_) {}

} // namespace quantelo
