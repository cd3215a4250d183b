#pragma once

// What the assets tests share: the English strings and the light palette, a
// data cache with accounts, asset types, balances and priced symbols made in
// a few lines, cross rates by pair, and the instrument requests the adapter
// sends, held until a test answers them.

#include "account/AssetPanelTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/InstrumentListRequestParams.h"
#include "support/ManualMainQueue.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

// "+1@2": a subscription of kind 1 for tradable 2; "-" for its removal.
class AssetQuoteLog : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override;
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& listener) override;
    void scheduleSubscriptionUpdate() override {}

    std::vector<std::string> calls;
};

class AssetsWorld {
public:
    AssetsWorld();
    ~AssetsWorld();
    AssetsWorld(const AssetsWorld&) = delete;
    AssetsWorld& operator=(const AssetsWorld&) = delete;

    // An account in the cache with one asset account of the currency (the
    // current one), a currency asset type of that name with minChange 0.01.
    std::shared_ptr<Account> account(std::int64_t accountID, const std::string& currency);
    // The asset type in the cache by name (and id), with the pricing symbol given.
    std::shared_ptr<AssetType> assetType(const std::string& name,
                                         std::optional<SymbolID> pricing = std::nullopt,
                                         double liquidityRate = 0);
    // A symbol on the route 1 of the tradable with its instrument's exchange,
    // quote currency, last price and quantity decimals.
    std::shared_ptr<const SymbolInfo> symbol(std::int64_t tradable, const std::string& exchange,
                                             const std::string& quoteCurrency, double lastPrice,
                                             int qtyPrecision = 0, double lotSize = 1);
    // A balance of the asset on the account, filed in its balances and share names.
    std::shared_ptr<AssetBalance> balance(const std::shared_ptr<Account>& account, const std::string& asset,
                                          double startDay, double traded);

    // The adapter over this world, its columns made (nothing forbidden unless given).
    std::shared_ptr<AssetPanelTableAdapter> adapter(std::vector<AssetsInfoData> forbidden = {});
    // Runs the answers queued for the main thread and the main queue's work.
    void drain();
    // Answers the sent request at the index with the symbols.
    void answer(std::size_t index, const std::vector<std::shared_ptr<const SymbolInfo>>& symbols);

    ScopedManualMainQueue main;
    std::shared_ptr<AssetQuoteLog> quotes = std::make_shared<AssetQuoteLog>();
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<DataCache::SymbolDictionary> symbols = std::make_shared<DataCache::SymbolDictionary>();
    std::map<std::pair<std::string, std::string>, double> rates;
    PanelContext context;
    struct Sent {
        InstrumentListRequestParams params;
        SessionLookups::SymbolRequests::ListCompletion completion;
    };
    std::vector<Sent> sent;
    std::vector<std::pair<std::string, std::vector<SymbolID>>> filed;
};

} // namespace quantelo::test
