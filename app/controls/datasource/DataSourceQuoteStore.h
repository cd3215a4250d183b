#pragma once

#include "cache/IQuoteListener.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class QuoteBox;

// Where the data-source hosts take the quotes of an instrument's data source:
// subscriptions of the pair (the panel's symbol, its data source) for a
// listener, and the delay the server announced for a symbol. The
// application's store is over the session's quote store; tests record the
// calls. Subscriptions on the main thread; quoteDelay from any thread.
class DataSourceQuoteStore {
public:
    virtual ~DataSourceQuoteStore() = default;

    // Kinds quoteLevel1 (level 1 with the IDBM prices) and quoteLevel3
    // (trades); other kinds are ignored.
    virtual void subscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                           const std::shared_ptr<IQuoteListener>& listener) = 0;
    virtual void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                             const std::shared_ptr<IQuoteListener>& listener) = 0;
    // The first delay above 0 the subscription answers of the kinds, in the
    // order given, carry for the symbol; 0 for none.
    virtual std::int64_t quoteDelay(const SymbolID& symbolID,
                                    const std::vector<KXSubscriptionType>& kinds) const = 0;

    // Over the quote store the function answers when called (nullptr: the
    // calls do nothing, the delay is 0).
    static std::shared_ptr<DataSourceQuoteStore> overQuoteBox(std::function<QuoteBox*()> box);
};

} // namespace quantelo
