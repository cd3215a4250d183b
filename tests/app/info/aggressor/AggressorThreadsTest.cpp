// Live trades on the panel's queue, a history result on another thread and
// the main thread's refresh, all at once over one calculation (run under
// TSan in CI): the lock keeps the figures whole.

#include "AggressorPanelFixture.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorChartViewController.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "platform/QtMainQueue.h"
#include "platform/SerialQueue.h"

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

TEST(AggressorThreadsTest, LiveTradesAHistoryResultAndTheRefreshMeet) {
    test::testApplication();
    // The views' main-queue work waits for Qt's event loop on this thread:
    // the stand-in queue's own thread must never lay out a widget.
    const ScopedQtMainQueue mainQueue;
    auto calculation = std::make_shared<AggressorCalculation>();
    calculation->setSymbol(test::SymbolBuilder().id(SymbolID(1, 2001)).shared());
    calculation->buildDefaultColors({Qt::red, Qt::green});
    calculation->updateSelectedBroker(true, "X");
    AggressorDataViewController data(calculation, {});
    AggressorDiagramsViewController diagrams(calculation);
    AggressorChartViewController chart(calculation);

    std::vector<AggressorTrade> history;
    for (int index = 0; index < 5000; ++index) {
        history.push_back({static_cast<std::int16_t>(index % 7), static_cast<std::int16_t>((index + 1) % 7),
                           1000 + index, TradeOperation::buy, 10, 1});
    }
    const auto loaded =
        std::make_shared<const LoadedHistory>(test::AggressorPanelFixture::historyOf(history));
    calculation->beginLoad(1);

    const auto queue = std::make_shared<SerialQueue>("AggressorQueue");
    std::atomic<bool> historyDone{false};
    std::thread live([&] {
        for (int index = 0; index < 2000; ++index) {
            queue->async([calculation, index] {
                calculation->countLiveTrade(
                    {static_cast<std::int16_t>(index % 5), 6, 100000 + index, TradeOperation::sell, 11, 2});
            });
        }
    });
    std::thread loader([&] {
        EXPECT_TRUE(calculation->countHistory(1, *loaded));
        historyDone = true;
    });
    while (!historyDone) {
        calculation->recalculatePercents();
        data.updateTable(false);
        diagrams.reloadDiagrams();
        chart.updateLines();
    }
    live.join();
    loader.join();
    queue->sync([] {});
    calculation->recalculatePercents();
    data.updateTable(true);

    RecursiveMutexLock lock(calculation->lockObject);
    double bought = 0, sold = 0;
    for (const auto& [id, object] : calculation->aggressorObjects) {
        (void)id;
        bought += object->buyerQty;
        sold += object->sellerQty;
    }
    // Every trade has both sides: whatever the order, the sums agree.
    EXPECT_DOUBLE_EQ(bought, sold);
    EXPECT_GE(bought, 5000);
}

} // namespace
} // namespace quantelo
