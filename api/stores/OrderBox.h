#pragma once

#include "accounts/AssetAccount.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class DataCache;

// The order store. Here: which asset account of an account an order works on.
class OrderBox {
public:
    // The asset account whose funds an order of the side on the symbol spends
    // (see OperationAssets::resolveAssetAccount), looked up in the session's
    // data cache. The order entry shows its funds and margin; sizing an order
    // from a risk amount asks it.
    static std::shared_ptr<const AssetAccount>
    resolveAssetAccount(std::int64_t accountID, const SymbolID& symbolID, MarketOperationType side);
};

} // namespace quantelo
