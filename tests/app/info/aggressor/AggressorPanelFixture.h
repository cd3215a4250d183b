/*
 * Lets a test drive a real AggressorBalanceViewController without a server. The constructor fills
 * the cache and the context, and makePanel builds the panel from them. A history request made by
 * the panel is stored together with its delegate, and answer sends trades back through that
 * delegate from another thread. Work queued for the main thread runs while settle or waitFor turns
 * Qt's event loop, so one of them must come before checking widgets.
 */
#pragma once

// A panel over a fake session: a data cache with a main account, a symbol on
// quote route 5 whose source list names three venues, a history port that
// records what it is asked, and a quote port that records subscriptions.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/ReloadHistoryParams.h"
#include "history/bars/BarRecords.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/LoadedHistory.h"
#include "history/loader/HistoryLoaderDelegate.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "info/aggressor/AggressorTrade.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "session/connection/HistoryLoader.h"
#include "support/Patience.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quantelo::test {

// Keeps subscriptions and cancellations in one list, so a test can check their order as well as
// their content.
class RecordingQuotes final : public PanelQuoteStore {
public:
    struct Call {
        bool subscribe;
        KXSubscriptionType kind;
        SymbolID symbolID;
    };
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        calls.push_back({true, kind, symbolID});
        // Held weakly, so the recorder does not keep the listener alive. A later subscription
        // replaces it, and unsubscribing leaves it as it was.
        this->listener = listener;
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>&) override {
        calls.push_back({false, kind, symbolID});
    }
    void scheduleSubscriptionUpdate() override {}

    std::vector<Call> calls;
    std::weak_ptr<IQuoteListener> listener;
};

struct AggressorPanelFixture : ::testing::Test {
    static constexpr std::int32_t kQuoteRoute = 5;

    // The panel's main-queue work runs on the widgets' thread, from Qt's
    // event loop: the stand-in queue's own thread must never touch a widget.
    bool applicationMade = (testApplication(), true);
    // Members are built in the order they are declared, so the application already exists when
    // this queue is made.
    ScopedQtMainQueue mainQueue;

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<RecordingQuotes> quotes = std::make_shared<RecordingQuotes>();
    PanelContext context;
    std::shared_ptr<const SymbolInfo> symbol;
    std::vector<ReloadHistoryParams> requests;
    // Belongs to the latest request. Being weak, it expires with its owner, which answer checks
    // for.
    std::weak_ptr<HistoryLoaderDelegate> delegate;
    // Read at each request, so a test may switch it between loads. A refused request is still
    // recorded.
    bool refuseLoads = false;

    AggressorPanelFixture() {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        auto route = std::make_shared<Route>();
        route->quoteRouteID = kQuoteRoute;
        symbol = SymbolBuilder().id(SymbolID(1, 2001)).name("ES").route(route).shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        // An empty dictionary: the fixture's symbol is not listed in it, and a test hands that
        // symbol over itself.
        cache->symbolsDictionary.set(symbols);
        auto account = std::make_shared<Account>();
        account->accountID = 42;
        cache->setMainUsersAccount(account);
        // The same three sources under both keys, since brokers are looked up by number from
        // trades and by external ID from the saved selection.
        std::unordered_map<std::int16_t, SourceInfo> byID;
        std::unordered_map<std::string, SourceInfo> byExtID;
        for (const SourceInfo& source :
             {SourceInfo(1, "ALP", "ALPHA"), SourceInfo(2, "BRV", "BRAVO"), SourceInfo(3, "DLT", "DELTA")}) {
            byID.emplace(source.id(), source);
            byExtID.emplace(source.extID(), source);
        }
        cache->sourceDictionary.set({{kQuoteRoute, byID}});
        cache->sourceByExtID.set({{kQuoteRoute, byExtID}});
        context.lookups = SessionLookups::over(cache);
        context.quotes = quotes;
        // Captures the fixture itself, so a panel must not outlive it.
        context.history.loadTrades = [this](const ReloadHistoryParams& params,
                                            std::weak_ptr<HistoryLoaderDelegate> answer) {
            requests.push_back(params);
            delegate = std::move(answer);
            return !refuseLoads;
        };
    }

    // With saved settings the panel is restored from them, otherwise it is marked as new. Either
    // must happen before the view is loaded, and the size is set before that too.
    std::unique_ptr<AggressorBalanceViewController> makePanel(const nlohmann::json* saved = nullptr) {
        auto panel = std::make_unique<AggressorBalanceViewController>(context);
        if (saved != nullptr) {
            panel->initFromDecoder(*saved);
        } else {
            panel->isNewController = true;
        }
        panel->resize(700, 500);
        panel->loadViewIfNeeded();
        return panel;
    }

    // Static, so that tests without this fixture can use it as well.
    static LoadedHistory historyOf(const std::vector<AggressorTrade>& trades) {
        BarRecords records(0, QuoteBarType::trade);
        for (const AggressorTrade& trade : trades) {
            BaseInterval bar(0);
            bar.leftTimeTicks = bar.rightTimeTicks = trade.time;
            bar.open = bar.close = bar.high = bar.low = trade.price;
            bar.volume = trade.size;
            bar.buyerID = trade.buyer;
            bar.sellerID = trade.seller;
            bar.tradeOperationtype = trade.type;
            records.append(bar);
        }
        return LoadedHistory::oneSide(std::move(records), false);
    }

    // Answers a request as the history queue does (another thread), then
    // lets the main thread take what it queued.
    void answer(const ReloadHistoryParams& params, const std::vector<AggressorTrade>& trades) {
        // The strong pointer keeps the delegate alive through the call. If it has already expired,
        // the assertion ends this function and nothing is sent. The params are passed on
        // unchanged, so giving an earlier entry of requests plays a late answer.
        const std::shared_ptr<HistoryLoaderDelegate> target = delegate.lock();
        ASSERT_TRUE(target);
        const auto history = std::make_shared<const LoadedHistory>(historyOf(trades));
        // Joined at once: the lambda refers to locals of this function, and the call must have
        // queued its work before the event loop is turned.
        std::thread([&] {
            target->historyLoaded(history, NullHistoryLoader(1, {}), params, std::nullopt, 0, false);
        }).join();
        settle();
    }

    static void settle() {
        // Several rounds, because handling one event may queue another. It does not wait for
        // timers or other threads; waitFor is for those.
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    static bool waitFor(const std::function<bool()>& done, int milliseconds = 3000) {
        QElapsedTimer clock;
        clock.start();
        const qint64 limit = patience(std::chrono::milliseconds(milliseconds)).count();
        while (!done() && clock.elapsed() < limit) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Asked once more, so a condition met in the last round still counts. As done runs many
        // times, it should change nothing.
        return done();
    }

    // Stamped with the present time, so it falls on the real current day, not on a fixed one.
    static AggressorTrade trade(std::int16_t buyer, std::int16_t seller, double price, double size,
                                TradeOperation type = TradeOperation::buy) {
        return AggressorTrade{buyer, seller, QDateTime::currentMSecsSinceEpoch(), type, price, size};
    }
};

} // namespace quantelo::test
