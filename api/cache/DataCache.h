#pragma once

#include "accounts/AssetType.h"
#include "foundation/ConcurrentDictionary.h"

#include <cstdint>

namespace quantelo {

// The session's store of the trading data that the readers fill from the
// server's messages. Every map is safe to read and write from any thread and
// hands out copies.
class DataCache {
public:
    DataCache() = default;
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // The known assets by asset id.
    ConcurrentDictionary<std::int64_t, AssetType> assetTypeDictionary;
};

} // namespace quantelo
