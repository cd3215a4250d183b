#pragma once

#include "controls/datasource/DataSourceQuoteStore.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class DataCache;
class Instrument;
class SymbolInfo;

// What the data-source widget and its hosts use of the logged-in session:
// its data cache (symbols, venue names), the product store's answer whether
// the subscribed products grant an instrument's data-source data, and the
// data-source quote store. The shell makes it over the session and hands it
// to the panels in their context; tests give their own. A member left empty
// answers nothing: no symbol, no product, no subscription.
struct DataSourceServices {
    std::function<std::shared_ptr<const DataCache>()> dataCache;
    std::function<bool(const Instrument&)> isDataSource;
    std::shared_ptr<DataSourceQuoteStore> quotes;

    // The cached symbol of the id, or nullptr.
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID& symbolID) const;
    // The product answer for the instrument; false without a product store.
    bool productAllowsDataSource(const Instrument& instrument) const {
        return isDataSource ? isDataSource(instrument) : false;
    }
    // The store's delay for the symbol; 0 without a store.
    std::int64_t quoteDelay(const SymbolID& symbolID, const std::vector<KXSubscriptionType>& kinds) const {
        return quotes ? quotes->quoteDelay(symbolID, kinds) : 0;
    }
    // The delay of the kinds a host subscribes (level 1 and trades); asked
    // for each quote, so the list of kinds is made once.
    std::int64_t subscribedQuoteDelay(const SymbolID& symbolID) const;
};

// The symbol of one id as a host last looked it up, kept while the services'
// cache, its symbol dictionary and the dictionary's contents stay as they
// were (their versions tell): a host asked for the same symbol with every
// quote then takes no lock and hashes nothing. A changed dictionary (a
// record replaced or removed), another dictionary or another cache is looked
// up again. One owner, on the main thread.
class KeptDataSourceSymbol {
public:
    // services.symbol(symbolID), kept until the next call or forget().
    const std::shared_ptr<const SymbolInfo>& symbol(const DataSourceServices& services,
                                                    const SymbolID& symbolID);
    void forget();

private:
    bool kept_ = false;
    SymbolID symbolID_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::weak_ptr<const DataCache> cache_;
    // The cache's symbol dictionary the symbol came from (held: the cache
    // may be given another one meanwhile) and the versions.
    std::shared_ptr<const void> dictionary_;
    std::uint64_t holderVersion_ = 0;
    std::uint64_t dictionaryVersion_ = 0;
};

} // namespace quantelo
