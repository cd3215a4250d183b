#pragma once

// Where panels take their quote subscriptions: the PanelContext's port, over
// the session's quote store in the application (tests record the calls).
// Main thread, except subscriberCount().

#include "cache/IQuoteListener.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/SymbolID.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quantelo {

class PanelQuoteStore {
public:
    virtual ~PanelQuoteStore() = default;

    // Kinds quoteLevel1 (level 1 and day prices), quoteLevel2 (depth) and
    // quoteLevel3 (trades); other kinds are the caller's to refuse.
    virtual void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                           const std::shared_ptr<IQuoteListener>& listener) = 0;
    virtual void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                             const std::shared_ptr<IQuoteListener>& listener) = 0;
    // Lets the store drop listeners that went away and send what changed.
    virtual void scheduleSubscriptionUpdate() = 0;
    // The listeners of the symbol under the first of the kinds that has any;
    // 0 when none has. Any thread.
    virtual std::size_t subscriberCount(const SymbolID& symbolID,
                                        const std::vector<KXSubscriptionType>& kinds) const {
        (void)symbolID;
        (void)kinds;
        return 0;
    }

    // A store that subscribes nothing (a context without one). Stateless.
    static PanelQuoteStore& none();
};

} // namespace quantelo
