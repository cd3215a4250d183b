#include "stores/OrderBox.h"

#include "cache/DataCache.h"
#include "session/Session.h"
#include "trading/OperationAssets.h"

namespace quantelo {

std::shared_ptr<const AssetAccount>
OrderBox::resolveAssetAccount(std::int64_t accountID, const SymbolID& symbolID, MarketOperationType side) {
    const auto cache = SessionShared().dataCache();
    if (!cache) {
        return nullptr;
    }
    return OperationAssets::resolveAssetAccount(*cache, accountID, symbolID, side);
}

} // namespace quantelo
