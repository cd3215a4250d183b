#pragma once

// A table panel over real data for the tests: every instrument of the
// session's data cache with its live bid, ask and last price. It subscribes
// level 1 quotes for each instrument it lists, and again after every
// reconnection; a quote refreshes the cells, re-sorts and re-filters the rows.

#include "cache/IQuoteListener.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/panel/TableViewController.h"

#include <atomic>
#include <memory>

namespace quantelo {

class PanelQuoteListener;

namespace test {

class SymbolsAdapter : public QuickTableAdapter {
public:
    void createColumns() override;
    // One row per instrument of the data cache, in the cache's order.
    void loadRows() override;
};

class TestSymbolsPanel : public TableViewController, public IQuoteListener {
public:
    QUANTELO_PROPERTY_HOLDER(TestSymbolsPanel)

    TestSymbolsPanel();
    ~TestSymbolsPanel() override;

    std::shared_ptr<SymbolsAdapter> adapter;
    // Quote calls heard, from the quote store's thread.
    std::atomic<int> quotesHeard{0};
    // updateSubscriptions runs (after the first load and every reconnection).
    int subscriptionUpdates = 0;

    void updateSubscriptions() override;
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;

protected:
    void viewDidLoad() override;

private:
    void subscribeListedInstruments();
    void refreshFromQuotes();

    std::shared_ptr<PanelQuoteListener> listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace test
} // namespace quantelo
