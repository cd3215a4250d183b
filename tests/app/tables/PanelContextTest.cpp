// A table panel made over a fake context alone: its rows come from the
// context's look-ups, its subscriptions and order commands go to the context's
// recording stores, its link to the context's link manager, and a quote
// handed over from another thread refreshes the one row it changed. Nothing
// of the application or the session is installed; run twice, the second run
// sees what the first did.

#include "TableTestSupport.h"
#include "TestSymbolsPanel.h"

#include "cache/DataCache.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int32_t kRoute = 7;

// "+1@2": a subscription of kind 1 for tradable 2; "-" for its removal;
// "update" for a purge asked for.
class FakeQuoteStore : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& /*listener*/) override {
        calls.push_back("+" + std::to_string(static_cast<int>(kind)) + "@" +
                        std::to_string(symbolID.tradableID()));
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& /*listener*/) override {
        calls.push_back("-" + std::to_string(static_cast<int>(kind)) + "@" +
                        std::to_string(symbolID.tradableID()));
    }
    void scheduleSubscriptionUpdate() override { calls.emplace_back("update"); }

    std::vector<std::string> calls;
};

class FakeOrderCommands : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t accountID, const std::optional<SymbolID>& symbolID) override {
        calls.push_back("cancelLastOrder " + std::to_string(accountID) + " " +
                        (symbolID ? std::to_string(symbolID->tradableID()) : std::string("none")));
    }
    void cancelOrders(std::function<bool(const Order&)> /*filter*/) override {
        calls.emplace_back("cancelOrders");
    }
    void cancelLastPriceOrders(MarketOperationType /*side*/, std::shared_ptr<const SymbolInfo> /*symbol*/,
                               std::shared_ptr<const Account> /*account*/) override {
        calls.emplace_back("cancelLastPriceOrders");
    }
    void closePositions(std::function<bool(const Position&)> /*filter*/) override {
        calls.emplace_back("closePositions");
    }

    std::vector<std::string> calls;
};

// Two instruments in a cache of the test's own, and the context over it.
struct FakeSession {
    FakeSession() {
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (const std::int64_t tradable : {1, 2}) {
            const SymbolID id(kRoute, tradable);
            auto symbol = test::SymbolBuilder().id(id).name("S" + std::to_string(tradable)).shared();
            symbols->setValue(symbol, id);
        }
        cache->symbolsDictionary.set(symbols);
        context.lookups = SessionLookups::over(cache);
        context.quotes = quotes;
        context.orders = orders;
        context.links = std::make_shared<LinkManager>([cache = cache] { return cache; });
        context.notifications = std::make_shared<NotificationCenter>();
    }

    std::shared_ptr<const SymbolInfo> symbol(std::int64_t tradable) const {
        return context.lookups.symbol(SymbolID(kRoute, tradable));
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeQuoteStore> quotes = std::make_shared<FakeQuoteStore>();
    std::shared_ptr<FakeOrderCommands> orders = std::make_shared<FakeOrderCommands>();
    PanelContext context;
};

// Hands the panel a quote of the instrument from a thread of its own, as the
// quote store does, then runs the main thread's work.
void quoteFromAnotherThread(test::TestSymbolsPanel& panel, const std::shared_ptr<const SymbolInfo>& symbol,
                            test::ManualMainQueue& main) {
    const QuoteSnapshot quote = std::make_shared<const Quote>(std::weak_ptr<const SymbolInfo>(symbol));
    std::thread([&panel, quote] { panel.quoteUpdated(quote, KXSubscriptionType::quoteLevel1); }).join();
    main.drain();
    test::drainMainQueue();
}

TEST(PanelContextTest, ATablePanelUsesOnlyItsContextAndLeavesNothingBehind) {
    test::tablesApplication();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::ScopedManualMainQueue main;
        FakeSession session;
        // Order hot keys need the panel's account and go at once without the confirmation.
        session.context.settings = Settings::makeForTesting();
        session.context.settings->confirmOrderCancelation = false;
        {
            test::TestSymbolsPanel panel(session.context);
            panel.loadViewIfNeeded();
            // Rows from the look-ups; a level 1 subscription for each.
            ASSERT_EQ(panel.adapter->arrayRowItems.size(), 2u);
            EXPECT_EQ(session.quotes->calls, (std::vector<std::string>{"+1@1", "+1@2"}));

            // A quote of the second instrument refreshes its row alone.
            quoteFromAnotherThread(panel, session.symbol(2), main.queue());
            EXPECT_EQ(panel.quotesHeard.load(), 1);
            EXPECT_EQ(panel.rowsRefreshed, 1);

            // The order hot keys go to the context's commands.
            panel.setSelectedSymbol(session.symbol(1));
            panel.selectedAccountID = 3;
            panel.cancelLastOrder();
            EXPECT_EQ(session.orders->calls, std::vector<std::string>{"cancelLastOrder 3 1"});

            // A colour link publishes in the context's link manager.
            panel.linkControl()->setInstrumentLink(LinkColor::red);
            panel.registerInstrumentLink();
            panel.setSelectedSymbol(session.symbol(2));
            ASSERT_TRUE(session.context.links->instrumentByLinkDictionary().contains(LinkColor::red));
            EXPECT_EQ(session.context.links->instrumentByLinkDictionary().at(LinkColor::red),
                      SymbolID(kRoute, 2));
        }
        // The panel's subscriptions lapse in its own store once it goes.
        EXPECT_EQ(session.quotes->calls.back(), "update");
    }
}

#if QUANTELO_QUEUE_CHECKS
TEST(PanelContextDeathTest, AQuoteHandOffOffTheMainThreadStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test::tablesApplication();
            test::ScopedManualMainQueue main;
            FakeSession session;
            test::TestSymbolsPanel panel(session.context);
            std::thread([&panel] { panel.applyArrivedQuotes(); }).join();
        },
        "must run on queue \"main\"");
}
#endif

} // namespace
} // namespace quantelo
