#pragma once

#include "controls/datasource/DataSourceQuoteStore.h"
#include "protocol/SymbolID.h"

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

} // namespace quantelo
