// The aggressor balance's figures: (1) a million history trades over 50
// brokers counted through processTrade, against a hand-written loop with the
// same map and sums (goal: at most 1.3×, under 150 ms); (2) one live trade's
// hop onto the panel's queue and its count (goal: under 2 µs each, wall
// time); (3) the 2 s refresh of 200 brokers, 30 of them checked: the shares,
// the data table and the diagrams (goal: under 16.7 ms), and the part of it
// that holds the lock (goal: under 1 ms).
//
// The history trades lie before the day before the trading day, where the
// chart takes no point, so that both loops do the same work.

#include "history/bars/BarRecords.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/LoadedHistory.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "instruments/SymbolInfo.h"
#include "platform/SerialQueue.h"
#include "protocol/SymbolID.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kTrades = 1'000'000;
constexpr int kBrokers = 50;
// 20,000 whole days in milliseconds, 1,728,000,000,000. The LL suffix makes the product 64-bit; it
// would overflow a 32-bit int.
constexpr std::int64_t kToday = 20'000LL * 86'400'000;

std::shared_ptr<const SymbolInfo> benchSymbol() {
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(1, 2001);
    return std::make_shared<const SymbolInfo>(fields);
}

// The list is the same on each run. Trade 1 has buyer 1, seller 10, side sell, price 100.25 and
// size 2. Buyer and seller never coincide: their difference, index * 6 + 3, is odd, while the 50
// brokers are an even number. Times run from 1000 to 1,000,999 ms, far before kToday.
std::vector<AggressorTrade> trades() {
    std::vector<AggressorTrade> made;
    made.reserve(kTrades);
    for (int index = 0; index < kTrades; ++index) {
        const auto buyer = static_cast<std::int16_t>(index % kBrokers);
        const auto seller = static_cast<std::int16_t>((index * 7 + 3) % kBrokers);
        made.push_back({buyer, seller, 1000 + index, index % 2 ? TradeOperation::sell : TradeOperation::buy,
                        100 + (index % 13) * 0.25, static_cast<double>(1 + index % 5)});
    }
    return made;
}

const std::vector<AggressorTrade>& history() {
    static const std::vector<AggressorTrade> made = trades();
    return made;
}

void BM_ProcessTrade(benchmark::State& state) {
    AggressorCalculation calculation;
    calculation.setSymbol(benchSymbol());
    calculation.setSessionStart(kToday);
    for (auto _ : state) {
        calculation.beginLoad(1);
        // Taken once for the whole million and held to the end of the iteration, so the sum is
        // also read under it.
        RecursiveMutexLock lock(calculation.lockObject);
        for (const AggressorTrade& trade : history()) {
            calculation.processTrade(trade.buyer, trade.seller, trade.time, trade.type, trade.price,
                                     trade.size);
        }
        benchmark::DoNotOptimize(calculation.volumeSum);
    }
}
BENCHMARK(BM_ProcessTrade)->Unit(benchmark::kMillisecond);

// The same sums in the same map, written out by hand.
void BM_HandWrittenSums(benchmark::State& state) {
    struct Sums {
        double buyerQty = 0, sellerQty = 0, buyerSum = 0, sellerSum = 0;
    };
    for (auto _ : state) {
        // A new map per iteration, so creating the brokers' entries is part of the measured time.
        std::map<std::int16_t, std::shared_ptr<Sums>> objects;
        double volume = 0;
        for (const AggressorTrade& trade : history()) {
            if (trade.type != TradeOperation::buy && trade.type != TradeOperation::sell) {
                continue;
            }
            // Trade 1 is worth 100.25 * 2 = 200.5. That is added once to the volume, once to buyer
            // 1's buyerSum and once to seller 10's sellerSum.
            const double value = trade.price * trade.size;
            volume += value;
            // -1 stands for no broker on that side. The generated IDs run from 0 to 49, so here
            // the test costs time but skips nothing.
            if (trade.buyer != -1) {
                auto& slot = objects[trade.buyer];
                // operator[] inserts a null pointer for a broker not met before, so the sums are
                // created on first sight.
                if (!slot) {
                    slot = std::make_shared<Sums>();
                }
                slot->buyerQty += trade.size;
                slot->buyerSum += value;
            }
            if (trade.seller != -1) {
                auto& slot = objects[trade.seller];
                if (!slot) {
                    slot = std::make_shared<Sums>();
                }
                slot->sellerQty += trade.size;
                slot->sellerSum += value;
            }
        }
        benchmark::DoNotOptimize(volume);
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_HandWrittenSums)->Unit(benchmark::kMillisecond);

// One live trade: posted to the queue, counted there (wall time over a batch).
void BM_LiveTradeHop(benchmark::State& state) {
    auto calculation = std::make_shared<AggressorCalculation>();
    calculation->setSymbol(benchSymbol());
    calculation->setSessionStart(kToday);
    const auto queue = std::make_shared<SerialQueue>("AggressorQueue");
    constexpr int kBatch = 10'000;
    int index = 0;
    for (auto _ : state) {
        for (int one = 0; one < kBatch; ++one, ++index) {
            // The time lies ten days before the session start, outside the days for which the
            // chart takes points.
            const AggressorTrade trade{static_cast<std::int16_t>(index % kBrokers),
                                       static_cast<std::int16_t>((index + 1) % kBrokers),
                                       kToday - 10 * 86'400'000,
                                       TradeOperation::buy,
                                       100,
                                       1};
            // The job holds only a weak pointer, so a queued trade doesn't keep the calculation
            // alive; if it were gone, the trade would be dropped. Locking the pointer is part of
            // the hop's cost.
            queue->async([weak = std::weak_ptr<AggressorCalculation>(calculation), trade] {
                if (const auto alive = weak.lock()) {
                    alive->countLiveTrade(trade);
                }
            });
        }
        // An empty job run synchronously returns once the jobs queued before it are done, so an
        // iteration covers the counting as well as the posting.
        queue->sync([] {});
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
// Wall time is needed because the counting runs on the queue, and the bench thread's CPU time
// would miss it. The time shown is for a batch of 10,000, so 2 µs per trade equals 20 ms.
BENCHMARK(BM_LiveTradeHop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calculation is declared before the two controllers that use it, so it is built first and
// released last.
struct RefreshBench {
    std::shared_ptr<AggressorCalculation> calculation = std::make_shared<AggressorCalculation>();
    std::unique_ptr<AggressorDataViewController> data;
    std::unique_ptr<AggressorDiagramsViewController> diagrams;

    RefreshBench() {
        bench::widgetBenchApplication();
        std::vector<QColor> pool;
        // Thirty hues 12 degrees apart, from 0 to 348, so no two colours are equal.
        for (int index = 0; index < 30; ++index) {
            pool.push_back(QColor::fromHsv(index * 12, 200, 200));
        }
        calculation->buildDefaultColors(pool);
        calculation->setSymbol(benchSymbol());
        // Held until the constructor ends, also while the controllers are built; the mutex is
        // recursive, so code on this thread may take it again.
        RecursiveMutexLock lock(calculation->lockObject);
        // The trades form a ring: broker 0 buys from 1, and 199 buys from 0. Each of the 200
        // brokers thus buys once and sells once.
        for (int index = 0; index < 200; ++index) {
            calculation->processTrade(static_cast<std::int16_t>(index),
                                      static_cast<std::int16_t>((index + 1) % 200), 1000, TradeOperation::buy,
                                      100 + index, 1 + index % 7);
        }
        int checked = 0;
        for (auto& [id, object] : calculation->aggressorObjects) {
            (void)id;
            // The test uses the count before the increment and the name the count after it, so the
            // first 30 objects become B1 to B30.
            if (checked++ < 30) {
                object->isChecked = true;
                std::string broker = "B";
                broker += std::to_string(checked);
                object->extBrokerID = std::move(broker);
                // The ID has to be set first, as the colour is looked up by it.
                object->color = calculation->colorForBroker(object->extBrokerID);
            }
        }
        data = std::make_unique<AggressorDataViewController>(calculation, nullptr);
        data->resize(800, 600);
        diagrams = std::make_unique<AggressorDiagramsViewController>(calculation);
        diagrams->resize(800, 400);
    }
};

void BM_RefreshOf200Brokers(benchmark::State& state) {
    RefreshBench bench;
    for (auto _ : state) {
        // Shares come first, since the table and the diagrams are refreshed from the calculation.
        // The events they post are then handled inside the timed iteration.
        bench.calculation->recalculatePercents();
        bench.data->updateTable(false);
        bench.diagrams->reloadDiagrams();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshOf200Brokers)->Unit(benchmark::kMillisecond);

// What of the refresh holds the lock: the shares, the rows' copies and the
// diagrams' copies.
void BM_RefreshLockHeld(benchmark::State& state) {
    RefreshBench bench;
    for (auto _ : state) {
        RecursiveMutexLock lock(bench.calculation->lockObject);
        bench.calculation->recalculatePercents();
        // Declared after the lock, so the copies are freed before it is released, and that time
        // counts as lock time too.
        std::vector<std::shared_ptr<const AggressorObject>> copies;
        copies.reserve(bench.calculation->aggressorObjects.size());
        for (const auto& [id, object] : bench.calculation->aggressorObjects) {
            (void)id;
            copies.push_back(std::make_shared<const AggressorObject>(*object));
        }
        benchmark::DoNotOptimize(copies);
        benchmark::DoNotOptimize(bench.calculation->checkedObjects());
    }
}
BENCHMARK(BM_RefreshLockHeld)->Unit(benchmark::kMicrosecond);

const std::vector<bench::RatioPair> kAggressorBalanceRatios = {
    {"BM_ProcessTrade", "BM_HandWrittenSums", 1.3},
};

} // namespace
} // namespace quantelo

// The list sits in an unnamed namespace, yet the qualified name finds it, because such members are
// visible through the enclosing namespace within the same source file.
QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kAggressorBalanceRatios)
