// The order entry panel and a compact buy/sell control on one instrument
// under its quotes, 1,000 level 1 quotes a second for 2 s: a worker thread
// publishes each to the instrument and hands it to every subscribed listener
// as the quote store's queue does, while the main thread runs its event loop
// (the panel's quote handling, its level 2 validation and information block,
// the control's validation, and the repaint of what changed in the shown
// windows). Reported: the share of the main thread the quotes took (its CPU
// time over the wall time, main_thread_pct); the iteration time is that CPU
// time. The anchor is a pair of QLabels that show the same bid and ask texts,
// each quote reaching them through the main queue. Goal: under 10 % of the
// main thread.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "lookup/LookupPropertyEditors.h"
#include "platform/BundleResources.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "settings/Settings.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelQuoteStore.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

constexpr int kQuotesPerSecond = 1000;
constexpr int kSeconds = 2;
constexpr std::int64_t kAccountID = 7;

QApplication& orderEntryQuotesBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

using Clock = std::chrono::steady_clock;

// The CPU time the calling thread has used, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Keeps the listeners the panels subscribe, as the quote store would.
class ListenerStore : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType kind, const SymbolID&,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        if (kind == KXSubscriptionType::quoteLevel1 &&
            std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
            listeners.push_back(listener);
        }
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID&,
                     const std::shared_ptr<IQuoteListener>& listener) override {
        if (kind == KXSubscriptionType::quoteLevel1) {
            listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
        }
    }
    void scheduleSubscriptionUpdate() override {}
    std::vector<std::shared_ptr<IQuoteListener>> listeners;
};

// One account allowed to trade one instrument (ticks of 0.01, lots of one
// unit) on a route that offers the usual order types.
struct World {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<SymbolInfo> symbol;
    SymbolID symbolID = SymbolID(100, 1, false, 1000);

    World() {
        account->accountID = kAccountID;
        account->name = "Main";
        account->rules.allowTrading = true;
        account->rules.allowTradingOutOfSession = true;
        cache->accountsDictionary.setValue(account, account->accountID);
        cache->setMainUsersAccount(account);
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        for (OrderType type : {OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = 1000;
        instrument->name = "ACME";
        SymbolInfo::Fields fields;
        fields.symbolID = symbolID;
        fields.name = "ACME";
        fields.instrument = instrument;
        fields.route = route;
        fields.lotSize = Decimal::one();
        VariableTickGroup tick;
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        tick.setPrecision(2);
        fields.defaultTickGroup = tick;
        Quote quote;
        quote.setRealBid(49.98);
        quote.setRealAsk(50.02);
        quote.setLastPrice(50.00);
        fields.quote = std::make_shared<const Quote>(quote);
        symbol = std::make_shared<SymbolInfo>(fields, 1000);
        symbol->setDefaultFullSymbolName("ACME");
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol, symbolID);
        cache->symbolsDictionary.set(symbols);
        cache->availableProductTypes.set({ProductType::general});
    }

    OrderEntryEnvironment environment() const {
        OrderEntryEnvironment made;
        std::shared_ptr<const DataCache> held = cache;
        made.cache = [held] { return held; };
        made.settings = settings;
        made.settingsRules = [] { return SettingsRules{}; };
        return made;
    }

    std::shared_ptr<MarketOperationsBuilder> limitBuy() const {
        auto order = std::make_shared<MarketOperationsBuilder>(environment());
        order->accountID = kAccountID;
        order->symbolID = symbolID;
        order->orderType = OrderType::limit;
        order->side = MarketOperationType::buy;
        order->amount = Decimal::one();
        order->price = Decimal::fromDouble(49.0);
        return order;
    }

    // The quote of step `step`: bid and ask walk a few ticks.
    QuoteSnapshot quoteAt(int step) const {
        Quote quote(symbol);
        const double bid = 49.90 + 0.01 * (step % 17);
        quote.setRealBid(bid);
        quote.setRealAsk(bid + 0.04);
        quote.setLastPrice(bid + 0.02);
        return std::make_shared<const Quote>(quote);
    }
};

void setUpApplication() {
    orderEntryQuotesBenchApplication();
    static bool done = false;
    if (!done) {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::light);
        installTradingPropertyEditors();
        installLookupPropertyEditors();
        done = true;
    }
}

// A worker hands quote `step` to `deliver` kQuotesPerSecond times a second
// for kSeconds while the main thread runs its event loop; the iteration's
// time is the main thread's CPU time, and its share of the wall time is
// reported.
void runAtRate(benchmark::State& state, World& world,
               const std::function<void(const QuoteSnapshot&)>& deliver) {
    double busy = 0;
    double wall = 0;
    int step = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        const double cpuStart = threadSeconds();
        const auto start = Clock::now();
        std::thread worker([&] {
            auto next = Clock::now();
            for (int index = 0; index < kQuotesPerSecond * kSeconds; ++index) {
                const QuoteSnapshot quote = world.quoteAt(++step);
                world.symbol->liveQuote()->publish(quote);
                deliver(quote);
                next += std::chrono::microseconds(1'000'000 / kQuotesPerSecond);
                std::this_thread::sleep_until(next);
            }
            done.store(true);
        });
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done.load()) {
                loop.quit();
            }
        });
        poll.start(5);
        loop.exec();
        worker.join();
        // What the last quotes left for the main thread.
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        drain();
        const double cpu = threadSeconds() - cpuStart;
        busy += cpu;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(cpu);
    }
    state.counters["main_thread_pct"] = wall > 0 ? 100 * busy / wall : 0;
}

void BM_OrderEntryQuotes(benchmark::State& state) {
    setUpApplication();
    ScopedQtMainQueue mainQueue;
    World world;
    auto quotes = std::make_shared<ListenerStore>();
    PanelContext context;
    const std::shared_ptr<DataCache> cache = world.cache;
    context.lookups = SessionLookups([cache] { return cache; });
    context.settings = world.settings;
    context.notifications = std::make_shared<NotificationCenter>();
    context.quotes = quotes;

    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    OrderEntryViewController::Services services;
    int marginChecks = 0;
    services.margin.checkMargin = [&marginChecks](const Order&, OEMarginViewController::MarginCompletion) {
        ++marginChecks;
    };
    auto* panel = new OrderEntryViewController(context, world.limitBuy(), services);
    panel->hideMarginReqInfo = false;
    panel->resize(460, 400);
    panel->loadViewIfNeeded();
    auto* control = new SimpleOEController(context, world.limitBuy(), SimpleOEController::Services{});
    control->clientPanelID = KXPanelId::desktop_MarketDepth;
    layout->addWidget(panel);
    layout->addWidget(control);
    host.resize(760, 420);
    host.show();
    for (int pass = 0; pass < 5; ++pass) {
        drain();
    }
    if (quotes->listeners.empty()) {
        state.SkipWithError("nothing subscribed to the instrument's quotes");
        return;
    }
    runAtRate(state, world, [&quotes](const QuoteSnapshot& quote) {
        for (const auto& listener : quotes->listeners) {
            listener->newQuote(quote, KXSubscriptionType::quoteLevel1);
        }
    });
    state.counters["listeners"] = static_cast<double>(quotes->listeners.size());
}
BENCHMARK(BM_OrderEntryQuotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The anchor: the bid and ask texts in two labels, set on the main queue.
void BM_QLabelQuotes(benchmark::State& state) {
    setUpApplication();
    ScopedQtMainQueue mainQueue;
    World world;
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    auto* bid = new QLabel(QStringLiteral("49.98"));
    auto* ask = new QLabel(QStringLiteral("50.02"));
    layout->addWidget(bid);
    layout->addWidget(ask);
    host.resize(760, 420);
    host.show();
    for (int pass = 0; pass < 5; ++pass) {
        drain();
    }
    runAtRate(state, world, [bid, ask](const QuoteSnapshot& quote) {
        MainQueue::async([bid, ask, quote] {
            bid->setText(QString::number(quote->realBid(), 'f', 2));
            ask->setText(QString::number(quote->realAsk(), 'f', 2));
        });
    });
}
BENCHMARK(BM_QLabelQuotes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kOrderEntryQuotesRatios = {
    {"BM_OrderEntryQuotes/iterations:1/manual_time", "BM_QLabelQuotes/iterations:1/manual_time"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kOrderEntryQuotesRatios)
