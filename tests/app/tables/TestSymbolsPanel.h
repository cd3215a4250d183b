#pragma once

// A table panel over real data for the tests: every instrument of its
// context's data cache with its live bid, ask and last price. It subscribes
// level 1 quotes for each instrument it lists through the context's quote
// store, and again after every reconnection. Quotes arrive on the quote
// store's thread and are handed to the main thread, coalesced: there only the
// rows whose quotes changed are refreshed, and a sorted table is sorted again.

#include "cache/IQuoteListener.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "properties/model/SessionLookups.h"
#include "protocol/SymbolID.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/panel/TableViewController.h"

#include <atomic>
#include <memory>
#include <unordered_set>
#include <utility>

namespace quantelo {

class PanelQuoteListener;

namespace test {

class SymbolsAdapter : public QuickTableAdapter {
public:
    explicit SymbolsAdapter(SessionLookups lookups) : lookups_(std::move(lookups)) {}

    void createColumns() override;
    // One row per instrument of the data cache, in the cache's order.
    void loadRows() override;

private:
    SessionLookups lookups_;
};

class TestSymbolsPanel : public TableViewController, public IQuoteListener {
public:
    QUANTELO_PROPERTY_HOLDER(TestSymbolsPanel)

    explicit TestSymbolsPanel(const PanelContext& context);
    ~TestSymbolsPanel() override;

    std::shared_ptr<SymbolsAdapter> adapter;
    // Quote calls heard, from the quote store's thread.
    std::atomic<int> quotesHeard{0};
    // updateSubscriptions runs (after the first load and every reconnection).
    int subscriptionUpdates = 0;

    // Rows refreshed on the main thread, counted row by row.
    int rowsRefreshed = 0;

    void updateSubscriptions() override;
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;

    // The main side of the hand-off: refreshes the rows of the instruments
    // whose quotes arrived since the last call. Main thread only; a call from
    // another thread stops the program in builds with the queue checks.
    void applyArrivedQuotes();

protected:
    void viewDidLoad() override;

private:
    void subscribeListedInstruments();
    // The quote side of the hand-off: notes the instrument and wakes the
    // main thread once for everything noted until it runs.
    void quoteArrived(const QuoteSnapshot& quote);

    std::shared_ptr<PanelQuoteListener> listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Mutex arrivedMutex_;
    std::unordered_set<SymbolID> arrived_ GUARDED_BY(arrivedMutex_);
    bool wakeUpPosted_ GUARDED_BY(arrivedMutex_) = false;
};

} // namespace test
} // namespace quantelo
