// Every calculator over a series loaded from the simulated history node:
// after the load and twenty live bars each equals a fresh build over the
// same bars.

#include "history/series/CashItem.h"
#include "indicators/IndADXDataSource.h"
#include "indicators/IndATRDataSource.h"
#include "indicators/IndAroonDataSource.h"
#include "indicators/IndBBDataSource.h"
#include "indicators/IndBBFDataSource.h"
#include "indicators/IndCCIDataSource.h"
#include "indicators/IndCMODataSource.h"
#include "indicators/IndICHDataSource.h"
#include "indicators/IndMACDDataSource.h"
#include "indicators/IndMFIDataSource.h"
#include "indicators/IndMomentumDataSource.h"
#include "indicators/IndOBVDataSource.h"
#include "indicators/IndPVIDataSource.h"
#include "indicators/IndPriceChannelDataSource.h"
#include "indicators/IndROCDataSource.h"
#include "indicators/IndRSIDataSource.h"
#include "indicators/IndSARDataSource.h"
#include "indicators/IndSDDataSource.h"
#include "indicators/IndStochasticDataSource.h"
#include "indicators/IndVWAPDataSource.h"
#include "indicators/IndZZDataSource.h"
#include "instruments/Quote.h"
#include "session/SessionBarSeries.h"
#include "support/HistorySimulatorFixture.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace quantelo {
namespace {

constexpr std::int32_t kSimIndicatorsRoute = 1;
// The same id goes into the scenario and into the SymbolID, so the simulated node and the series
// speak of one symbol.
constexpr std::int64_t kSimIndicatorsEurUsd = 1001;

// Turns the load callback into something the test can wait for: historyDidLoad stores the outcome
// under the mutex and wakes loadedWell. Since loaded_ stays set, a callback that comes before the
// wait begins is not lost.
class SimIndicatorsOwner final : public CashItemDelegate {
public:
    void historyDidLoad(CashItem&, bool failed) override {
        std::lock_guard lock(mutex_);
        loaded_ = true;
        failed_ = failed;
        changed_.notify_all();
    }
    void barsDidUpdate() override {}
    void barDidOpen() override {}
    bool loadedWell() {
        std::unique_lock lock(mutex_);
        // False on a timeout as well as on a failed load. failed_ is read only once loaded_ has
        // been seen, with the lock still held.
        return changed_.wait_for(lock, test::patience(std::chrono::seconds(20)), [&] { return loaded_; }) &&
               !failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool loaded_ = false;
    bool failed_ = false;
};

using SimIndicatorMaker = std::function<std::shared_ptr<IndDataSource>(const std::shared_ptr<CashItem>&)>;

// The chart's defaults.
std::vector<std::pair<const char*, SimIndicatorMaker>> simIndicatorMakers() {
    using T = EMovingAverageType;
    // Captured by copy in the makers that use it, because they are returned and run after this
    // function has ended.
    const auto c = EPriceType::close;
    return {
        {"BB", [=](const auto& s) { return IndBBDataSource::make(s, 20, c, T::simple, 2); }},
        {"BBF", [=](const auto& s) { return IndBBFDataSource::make(s, 20, c, T::simple, 2); }},
        {"channel", [](const auto& s) { return IndPriceChannelDataSource::make(s, 10); }},
        {"Aroon", [](const auto& s) { return IndAroonDataSource::make(s, 14); }},
        {"CCI", [](const auto& s) { return IndCCIDataSource::make(s, 14, T::simple); }},
        {"CMO", [=](const auto& s) { return IndCMODataSource::make(s, 9, c); }},
        {"MACD", [=](const auto& s) { return IndMACDDataSource::make(s, 9, 12, 26, c); }},
        {"momentum", [=](const auto& s) { return IndMomentumDataSource::make(s, 10, c); }},
        {"ROC", [](const auto& s) { return IndROCDataSource::make(s, 12); }},
        {"RSI", [](const auto& s) { return IndRSIDataSource::make(s, 14, T::exponential); }},
        {"stochastic", [](const auto& s) { return IndStochasticDataSource::make(s, 10, 3, 3); }},
        {"ADX", [](const auto& s) { return IndADXDataSource::make(s, 14); }},
        {"Ichimoku", [](const auto& s) { return IndICHDataSource::make(s, 9, 26, 52); }},
        {"SAR", [](const auto& s) { return IndSARDataSource::make(s, 0.02, 0.2); }},
        {"ZigZag", [](const auto& s) { return IndZZDataSource::make(s, 13, 5); }},
        {"ATR", [](const auto& s) { return IndATRDataSource::make(s, 13, T::simple); }},
        {"SD", [=](const auto& s) { return IndSDDataSource::make(s, 20, c, T::simple); }},
        {"MFI", [](const auto& s) { return IndMFIDataSource::make(s, 14); }},
        {"OBV", [](const auto& s) { return IndOBVDataSource::make(s); }},
        {"PVI", [=](const auto& s) { return IndPVIDataSource::make(s, 255, c, 1); }},
        {"VWAP", [](const auto& s) { return IndVWAPDataSource::make(s, true, 1, 1, 0, 86'400'000, 1); }},
    };
}

class IndicatorLibrarySimulatorTest : public test::HistorySimulatorFixture {
protected:
    IndicatorLibrarySimulatorTest() : HistorySimulatorFixture("indicator-library-sim") {}
};

// The live calculators build over the loaded history and then take twenty bars one by one. A
// second series is handed the resulting bars whole, and calculators made on it build everything in
// one go; both sets of outputs are then compared index by index.
TEST_F(IndicatorLibrarySimulatorTest, LiveBarsOverLoadedHistoryGiveAFreshBuildsValues) {
    startWithHistory(test::scenario("demo.json",
                                    [](nlohmann::ordered_json& json) {
                                        test::makeDemoTradable(json, kSimIndicatorsEurUsd);
                                        // The test opens the live bars itself.
                                        json["quotes"].erase("randomWalkMilliseconds");
                                    }),
                     "indicator-library-test");
    const SymbolID symbol(kSimIndicatorsRoute, kSimIndicatorsEurUsd);
    const auto series = CashItem::make(TimeFrameInfo(symbol, 1, QuoteBarType::bid, nullptr), symbol, true,
                                       makeCashItemEnvironment(test::session()));
    const auto owner = std::make_shared<SimIndicatorsOwner>();
    // Set before the load is requested, so the answer cannot arrive while no one is listening.
    series->setDelegate(owner);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Integer division drops the part of the hour already begun: at 10:37 this is 10:00, and the
    // request runs from 4:00 to 9:00, so it ends well before the present.
    const std::int64_t hour = now / 3'600'000 * 3'600'000;
    ReloadHistoryParams params;
    params.symbolID = symbol;
    params.timeFrameInfo = series->timeFrameInfo();
    params.fromTime = hour - 6 * 3'600'000;
    params.toTime = hour - 1 * 3'600'000;
    series->reloadHistory(params);
    ASSERT_TRUE(owner->loadedWell());
    const auto loaded = series->bars().count();
    // Five hours hold 300 minutes, so some may lack a bar. With far fewer bars the longer periods,
    // such as the Ichimoku's 52, would give NaN on both sides and the comparison would show
    // little.
    ASSERT_GE(loaded, 200);

    // Made before the quotes are sent, so that the twenty bars reach these calculators through
    // their live steps. Made afterwards they would be fresh builds themselves, and the test would
    // compare a build with a build.
    std::vector<std::shared_ptr<IndDataSource>> live;
    for (const auto& [what, make] : simIndicatorMakers())
        live.push_back(make(series));

    // Twenty bars open after the loaded ones, each from one quote (the
    // series calculates a bar when it opens).
    series->perform([&] {
        // Times count from the last loaded bar, not from the clock: quote k lies exactly k minutes
        // after it, so each falls into a minute of its own and opens one bar.
        const auto last = series->nonEmptyCashArray().bar(series->count() - 1).leftTimeTicks;
        for (int k = 1; k <= 20; ++k) {
            // With one quote a bar keeps the price it opened at. A second one could move the bar
            // after it was calculated, and the live values would then differ from a build over the
            // final bars.
            for (int q = 0; q < 1; ++q) {
                auto quote = std::make_shared<Quote>();
                const auto t = last + k * 60'000 + q * 1000;
                quote->date = Date(std::chrono::milliseconds(t));
                quote->tradeDate = t;
                // The sine keeps the bid within 0.0003 of 1.1 and makes it both rise and fall over
                // the twenty bars, with the same pattern in every run.
                const double bid = 1.1 + 0.0003 * std::sin(k * 0.9 + q);
                quote->setRealBid(bid);
                quote->setRealAsk(bid + 0.0002);
                quote->bidSize = quote->askSize = 1 + q;
                series->processQuote(quote, KXSubscriptionType::quoteLevel1);
            }
        }
    });
    const auto bars = series->bars();
    // A quote that was dropped or merged into an existing bar shows up here, before it could blur
    // the comparison of the outputs.
    ASSERT_EQ(bars.count(), loaded + 20);

    // This series is given its bars directly through finishLoading and requests no history here,
    // so it is made without an environment.
    auto copy = CashItem::make(TimeFrameInfo(symbol, 1, QuoteBarType::bid, nullptr), symbol, true, nullptr);
    copy->perform([&] { copy->finishLoading(bars, std::nullopt, -1, false); });
    // The list comes in the same order at each call, so index k names the calculator that live[k]
    // was made from.
    const auto makers = simIndicatorMakers();
    for (std::size_t k = 0; k < makers.size(); ++k) {
        const auto fresh = makers[k].second(copy)->dataSets();
        const auto outputs = live[k]->dataSets();
        ASSERT_EQ(outputs.size(), fresh.size()) << makers[k].first;
        for (std::size_t o = 0; o < fresh.size(); ++o) {
            const auto expected = fresh[o]->values();
            const auto values = outputs[o]->values();
            ASSERT_EQ(values.size(), expected.size()) << makers[k].first;
            // NaN must stand at the same indices on both sides. Numbers may differ by 1e-9 up to a
            // size of 1 and in proportion above it: by 1e-7 at 100.
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (std::isnan(expected[i]))
                    ASSERT_TRUE(std::isnan(values[i])) << makers[k].first << " output " << o << " at " << i;
                else
                    // The simple average's build keeps running sums, its live
                    // step sums each window: over prices this close together
                    // the CCI's small mean deviation magnifies the last bits.
                    ASSERT_NEAR(values[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i])))
                        << makers[k].first << " output " << o << " at " << i;
            }
        }
    }
}

} // namespace
} // namespace quantelo
