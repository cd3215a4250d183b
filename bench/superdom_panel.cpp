// The SuperDOM panel's quote path.
// 10,000 level 1 quotes of the ladder's instrument handed to the panel's
// listener from a worker thread (the library's queues call it so): each one
// is checked against the ladder's instrument and asks the ladder for a
// throttled redraw; the main thread then runs what was posted (one redraw at
// once and one deferred a burst: the panel's tests count at most four a
// second). Against the same worker calling a listener that does nothing
// 10,000 times (through the same virtual call a quote thread makes); a bare
// atomic flag store is reported beside it as the floor of the loop.
// Goal: at most 1.5x the empty listener and under 1 us a call on the caller.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "platform/QtMainQueue.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelQuoteStore.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace quantelo {
namespace {

constexpr int kSuperdomPanelQuotes = 10000;

struct QuietBenchQuotes : PanelQuoteStore {
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

std::shared_ptr<SymbolInfo> panelBenchSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->barType = QuoteBarType::trade;
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.symbolID = SymbolID(7, 1001);
    fields.instrument = instrument;
    VariableTickGroup ticks;
    ticks.setTickSize(0.25);
    ticks.setTickCost(0.25);
    ticks.setPrecision(2);
    fields.defaultTickGroup = ticks;
    auto symbol = std::make_shared<SymbolInfo>(fields);
    Quote quote;
    quote.setRealBid(5000);
    quote.setRealAsk(5000.25);
    quote.setLastPrice(5000.25);
    auto live = std::make_shared<Quote>(quote);
    live->setSymbol(symbol);
    symbol->liveQuote()->publish(live);
    return symbol;
}

// A loaded panel on the instrument, its first market seen.
struct CountingLadder {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    PanelContext context;
    std::unique_ptr<SuperDOMViewController> panel;
    std::shared_ptr<SymbolInfo> symbol = panelBenchSymbol();

    CountingLadder() {
        bench::widgetBenchApplication();
        // What a quote thread posts runs on the main thread, as in the terminal.
        static ScopedQtMainQueue mainQueue;
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = std::make_shared<QuietBenchQuotes>();
        auto account = std::make_shared<Account>();
        account->accountID = 7;
        cache->accountsDictionary.setValue(account, 7);
        panel = std::make_unique<SuperDOMViewController>(context);
        panel->resize(500, 800);
        panel->loadViewIfNeeded();
        panel->applyInstrument(symbol);
        panel->applyAccount(account);
        // The first market centres the ladder; from then on quotes only redraw.
        panel->quoteUpdated(symbol->quote(), KXSubscriptionType::quoteLevel1);
        settle();
    }

    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            while (panel->superDOMView->updateTimerScheduled) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            QCoreApplication::processEvents();
        }
    }
};

void BM_SuperDomQuotesFromAWorker(benchmark::State& state) {
    CountingLadder ladder;
    const QuoteSnapshot quote = ladder.symbol->quote();
    double callerNs = 0;
    for (auto _ : state) {
        long long spent = 0;
        std::thread worker([&] {
            const auto begin = std::chrono::steady_clock::now();
            for (int i = 0; i < kSuperdomPanelQuotes; ++i) {
                ladder.panel->quoteUpdated(quote, KXSubscriptionType::quoteLevel1);
            }
            spent =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin)
                    .count();
        });
        worker.join();
        state.SetIterationTime(static_cast<double>(spent) * 1e-9);
        callerNs = static_cast<double>(spent) / kSuperdomPanelQuotes;
        // Each burst starts with the deferred redraw of the last one run.
        ladder.settle();
    }
    state.counters["ns_per_call"] = callerNs;
    state.counters["requests"] = ladder.panel->redrawRequests();
}
BENCHMARK(BM_SuperDomQuotesFromAWorker)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

// The same worker calling a listener that does nothing, through its base.
struct SuperdomEmptyListener : IQuoteListener {
    void newQuote(const QuoteSnapshot&, KXSubscriptionType) override {}
};

void BM_EmptyListenerCalls(benchmark::State& state) {
    const std::shared_ptr<IQuoteListener> listener = std::make_shared<SuperdomEmptyListener>();
    const QuoteSnapshot quote = panelBenchSymbol()->quote();
    for (auto _ : state) {
        long long spent = 0;
        std::thread worker([&] {
            IQuoteListener* target = listener.get();
            const auto begin = std::chrono::steady_clock::now();
            for (int i = 0; i < kSuperdomPanelQuotes; ++i) {
                // Hidden from the compiler, so the call stays a real virtual call.
                benchmark::DoNotOptimize(target);
                target->newQuote(quote, KXSubscriptionType::quoteLevel1);
            }
            spent =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin)
                    .count();
        });
        worker.join();
        state.SetIterationTime(static_cast<double>(spent) * 1e-9);
    }
}
BENCHMARK(BM_EmptyListenerCalls)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

// The same worker storing a bare flag.
void BM_PlainAtomicFlagStores(benchmark::State& state) {
    std::atomic<bool> flag{false};
    for (auto _ : state) {
        long long spent = 0;
        std::thread worker([&] {
            const auto begin = std::chrono::steady_clock::now();
            for (int i = 0; i < kSuperdomPanelQuotes; ++i) {
                flag.store((i & 1) != 0, std::memory_order_release);
            }
            spent =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin)
                    .count();
        });
        worker.join();
        state.SetIterationTime(static_cast<double>(spent) * 1e-9);
    }
    benchmark::DoNotOptimize(flag.load());
}
BENCHMARK(BM_PlainAtomicFlagStores)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kSuperdomPanelRatios = {
    {"BM_SuperDomQuotesFromAWorker/iterations:20/manual_time",
     "BM_EmptyListenerCalls/iterations:20/manual_time", 1.5},
    {"BM_SuperDomQuotesFromAWorker/iterations:20/manual_time",
     "BM_PlainAtomicFlagStores/iterations:20/manual_time"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kSuperdomPanelRatios)
