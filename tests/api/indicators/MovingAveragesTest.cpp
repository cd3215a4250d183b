// The calculator base and the five moving averages, over plain series and
// over the bars of a series.

#include "foundation/numbers/NotANumber.h"
#include "history/series/CashItem.h"
#include "indicators/ArrayMath.h"
#include "indicators/CashItemArrayMath.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndLWMADataSource.h"
#include "indicators/IndMMADataSource.h"
#include "indicators/IndSMADataSource.h"
#include "indicators/IndSMMADataSource.h"
#include "indicators/MovingAverageSelection.h"
#include "platform/SerialQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

constexpr double kAvgNaN = kNaN;

void expectSeries(const std::vector<double>& values, const std::vector<double>& expected,
                  const std::string& what) {
    ASSERT_EQ(values.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(values[i])) << what << " at " << i << ": " << values[i];
        else
            EXPECT_DOUBLE_EQ(values[i], expected[i]) << what << " at " << i;
    }
}

using AverageOf = std::function<std::shared_ptr<IndMADataSource>(std::shared_ptr<IArrayMath>, std::int64_t)>;

struct AverageCase {
    const char* what;
    AverageOf make;
    std::int64_t period;
    std::vector<double> input;
    std::vector<double> expected;
};

template <typename Average>
AverageOf averageOf() {
    return [](std::shared_ptr<IArrayMath> input, std::int64_t period) {
        return Average::make(std::move(input), period);
    };
}

TEST(MovingAveragesTest, FormulasOverAPlainSeries) {
    const std::vector<AverageCase> cases = {
        {"simple", averageOf<IndSMADataSource>(), 3, {1, 2, 3, 4}, {kAvgNaN, kAvgNaN, 2, 3}},
        // A NaN input counts as 0 in the simple average.
        {"simple over a gap", averageOf<IndSMADataSource>(), 3, {1, kAvgNaN, 3}, {kAvgNaN, kAvgNaN, 4.0 / 3}},
        {"exponential", averageOf<IndEMADataSource>(), 3, {1, 2, 3, 4}, {kAvgNaN, kAvgNaN, 2, 3}},
        // One NaN ends the exponential average for good (only its seed
        // counts a NaN as 0).
        {"exponential after a gap",
         averageOf<IndEMADataSource>(),
         3,
         {1, 2, 3, 4, 5, kAvgNaN, 7},
         {kAvgNaN, kAvgNaN, 2, 3, 4, kAvgNaN, kAvgNaN}},
        {"simple after the same gap",
         averageOf<IndSMADataSource>(),
         3,
         {1, 2, 3, 4, 5, kAvgNaN, 7},
         {kAvgNaN, kAvgNaN, 2, 3, 4, 3, 4}},
        {"modified", averageOf<IndMMADataSource>(), 2, {2, 4, 8}, {kAvgNaN, 3, 5.5}},
        {"linear weighted", averageOf<IndLWMADataSource>(), 3, {1, 2, 3}, {kAvgNaN, kAvgNaN, 14.0 / 6}},
        // A NaN leaves the windows that hold it without an average.
        {"linear weighted over a gap",
         averageOf<IndLWMADataSource>(),
         2,
         {1, kAvgNaN, 3, 5, 6},
         {kAvgNaN, kAvgNaN, kAvgNaN, 13.0 / 3, 17.0 / 3}},
        {"smoothed", averageOf<IndSMMADataSource>(), 2, {2, 4, 6, 8}, {kAvgNaN, 3, 4.5, 6.25}},
        // Unlike the simple average's, the smoothed one's seed takes no NaN
        // as 0: without a seed there is nothing to smooth.
        {"smoothed over a gap in its seed",
         averageOf<IndSMMADataSource>(),
         2,
         {2, kAvgNaN, 6, 8},
         {kAvgNaN, kAvgNaN, kAvgNaN, kAvgNaN}},
        {"too short", averageOf<IndSMADataSource>(), 5, {1, 2, 3, 4}, {kAvgNaN, kAvgNaN, kAvgNaN, kAvgNaN}},
    };
    for (const auto& c : cases) {
        const auto average = c.make(std::make_shared<ArrayMath>(c.input), c.period);
        EXPECT_TRUE(average->finishBuild()) << c.what;
        expectSeries(average->output()->values(), c.expected, c.what);
    }
}

TEST(MovingAveragesTest, EachChoiceMakesItsAverage) {
    const std::vector<double> input = {2, 4, 8};
    const std::pair<EMovingAverageType, double> cases[] = {
        {EMovingAverageType::simple, 14.0 / 3},
        {EMovingAverageType::exponential, 3 + 2.0 / 3 * 5},
        {EMovingAverageType::modified, 5.5},
        {EMovingAverageType::linearWeighted, (8 * 2 + 4) / 3.0},
    };
    for (const auto& [type, last] : cases) {
        const auto period = type == EMovingAverageType::simple ? 3 : 2;
        const auto average = makeMovingAverage(type, std::make_shared<ArrayMath>(input), period);
        EXPECT_DOUBLE_EQ(*average->output()->last(), last) << static_cast<int>(type);
    }
}

TEST(MovingAveragesTest, TheLiveStepComputesWhatABuildDoes) {
    // An input its owner appends to: calculate() of each new index gives the
    // values a full build gives, over a long series with a gap (a build
    // keeps running sums where the live step sums each window).
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i)
        values.push_back(100 + std::sin(i * 0.01) * 20 + (i % 7) * 0.25);
    values[1500] = kAvgNaN;
    const std::vector<AverageOf> kinds = {averageOf<IndSMADataSource>(), averageOf<IndEMADataSource>(),
                                          averageOf<IndMMADataSource>(), averageOf<IndLWMADataSource>(),
                                          averageOf<IndSMMADataSource>()};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        auto input = std::make_shared<ArrayMath>(std::vector<double>(values.begin(), values.begin() + 20));
        const auto live = kinds[k](input, 20);
        for (std::size_t i = 20; i < values.size(); ++i) {
            input->append(values[i]);
            live->addNewBar();
            live->calculate(static_cast<std::int64_t>(i));
        }
        const auto built = kinds[k](std::make_shared<ArrayMath>(values), 20)->output()->values();
        const auto computed = live->output()->values();
        ASSERT_EQ(computed.size(), built.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            ASSERT_EQ(std::isnan(computed[i]), std::isnan(built[i])) << "average " << k << " at " << i;
            if (!std::isnan(built[i])) {
                ASSERT_NEAR(computed[i], built[i], 1e-9) << "average " << k << " at " << i;
            }
        }
    }
}

// A build of the simple average keeps a running sum and sums its window
// anew every 1024 values (and after a sum that is not finite); stretches
// between two fresh sums are computed side by side. Every value must be the
// one of a single running pass, over lengths round the stretches, periods
// short and longer than a stretch, gaps and an infinite value.
TEST(MovingAveragesTest, ASimpleBuildGivesTheValuesOfOneRunningPass) {
    const auto onePass = [](const std::vector<double>& x, std::int64_t p) {
        const auto n = static_cast<std::int64_t>(x.size());
        std::vector<double> out(x.size(), kAvgNaN);
        const auto at = [&](std::int64_t k) { return std::isnan(x[k]) ? 0.0 : x[k]; };
        double sum = 0;
        for (std::int64_t i = p - 1; i < n; ++i) {
            if ((i - (p - 1)) % 1024 == 0 || !std::isfinite(sum)) {
                sum = 0;
                for (std::int64_t j = 0; j < p; ++j)
                    sum += at(i - j);
            } else {
                sum += at(i) - at(i - p);
            }
            out[i] = sum / static_cast<double>(p);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::size_t length;
        std::int64_t period;
        std::vector<std::pair<std::size_t, double>> set;
    };
    const std::vector<Case> cases = {
        {"one stretch short of two", 2047 + 13, 14, {}},
        {"two stretches", 2048 + 13, 14, {}},
        {"four stretches and a part", 4096 + 13 + 700, 14, {}},
        {"period 1", 5000, 1, {}},
        {"a period longer than a stretch", 6000, 1500, {}},
        {"gaps and an infinite value in the second stretch",
         7000,
         20,
         {{100, kAvgNaN}, {1500, std::numeric_limits<double>::infinity()}, {1600, kAvgNaN}, {3100, kAvgNaN}}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        for (std::size_t i = 0; i < c.length; ++i)
            values.push_back(1.1 + std::sin(static_cast<double>(i) * 0.013) * 0.05 +
                             static_cast<double>(i % 11) * 1e-4);
        for (const auto& [at, value] : c.set)
            values[at] = value;
        const auto built =
            IndSMADataSource::make(std::make_shared<ArrayMath>(values), c.period)->output()->values();
        const auto expected = onePass(values, c.period);
        ASSERT_EQ(built.size(), expected.size()) << c.what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(std::isnan(built[i]) ? std::isnan(expected[i]) : built[i] == expected[i])
                << c.what << " at " << i << ": " << built[i] << " against " << expected[i];
        }
    }
}

TEST(MovingAveragesTest, ABuildReadsItsInputWhileItsOwnerAppends) {
    // A build reads the whole input at once while another thread may grow
    // it: every build sees one consistent length and whole windows.
    auto input = std::make_shared<ArrayMath>(std::vector<double>(100, 5.0));
    const auto average = IndSMADataSource::make(input, 10);
    std::thread owner([&] {
        for (int i = 0; i < 20'000; ++i)
            input->append(5.0);
    });
    std::int64_t lastCount = 0;
    for (int b = 0; b < 50; ++b) {
        average->build();
        const auto values = average->output()->values();
        ASSERT_GE(static_cast<std::int64_t>(values.size()), lastCount);
        lastCount = static_cast<std::int64_t>(values.size());
        for (std::size_t i = 9; i < values.size(); ++i)
            ASSERT_EQ(values[i], 5.0) << "build " << b << " at " << i;
    }
    owner.join();
    average->build();
    EXPECT_EQ(average->output()->count(), 20'100);
}

// A series of closes 1, 2, ... n, one minute apart.
std::shared_ptr<CashItem> seriesOfCloses(std::int64_t n) {
    auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr),
                                 SymbolID(1, 7), true, nullptr);
    BaseIntervalHolder bars(1);
    std::vector<BaseIntervalHolder::BarPtr> list;
    for (std::int64_t i = 0; i < n; ++i) {
        auto bar = BaseInterval::withRange(1'800'000'000'000 + i * 60'000, 1'800'000'060'000 + i * 60'000, 1);
        bar->open = bar->low = static_cast<double>(i);
        bar->close = bar->high = static_cast<double>(i + 1);
        list.push_back(std::move(bar));
    }
    bars.setArray(std::move(list));
    series->perform([&] { series->finishLoading(bars, std::nullopt, -1, false); });
    return series;
}

// A calculator that records the indexes it computes.
class RecordingCalculator final : public IndDataSource {
public:
    RecordingCalculator(const std::shared_ptr<CashItem>& series, std::int64_t period)
        : IndDataSource(series, period) {
        addDataSet(series->count());
        addDataSet(series->count());
    }
    void join() { registerWithCashItem(); }
    void calculate(std::int64_t index) override { calculated.push_back(index); }
    std::vector<std::int64_t> calculated;
};

TEST(MovingAveragesTest, TheCalculatorBaseBuildsFromTheFirstFullPeriod) {
    for (const std::int64_t bars : {13, 14}) {
        const auto series = seriesOfCloses(bars);
        const auto calculator = std::make_shared<RecordingCalculator>(series, 14);
        // Not built yet: a new bar changes nothing.
        calculator->addNewBar();
        EXPECT_EQ(calculator->dataSet(0)->count(), bars);

        calculator->rebuild();
        EXPECT_TRUE(calculator->finishBuild());
        EXPECT_EQ(calculator->calculated,
                  bars == 13 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{13});
        for (const auto& output : calculator->dataSets())
            EXPECT_EQ(output->count(), bars);

        // Built: every output grows by one NaN.
        calculator->addNewBar();
        for (const auto& output : calculator->dataSets()) {
            EXPECT_EQ(output->count(), bars + 1);
            EXPECT_TRUE(std::isnan(*output->last()));
        }
    }
}

TEST(MovingAveragesTest, CalculatorsJoinAndLeaveTheirSeries) {
    const auto first = seriesOfCloses(3);
    const auto second = seriesOfCloses(3);
    const auto calculator = std::make_shared<RecordingCalculator>(first, 2);
    calculator->join();
    calculator->join();
    const auto countIn = [&](const std::shared_ptr<CashItem>& series) {
        std::size_t n = 0;
        series->perform([&] { n = series->indicators().size(); });
        return n;
    };
    EXPECT_EQ(countIn(first), 1u);
    calculator->changeCashItem(first);
    EXPECT_EQ(countIn(first), 1u);
    calculator->changeCashItem(second);
    EXPECT_EQ(countIn(first), 0u);
    EXPECT_EQ(countIn(second), 1u);
    calculator->detachFromCashItem();
    EXPECT_EQ(countIn(second), 0u);
}

TEST(MovingAveragesTest, AveragesOfBarPrices) {
    auto series = seriesOfCloses(4);
    const auto sma = IndSMADataSource::make(series, true, 3, EPriceType::close, -1);
    EXPECT_EQ(sma->startIndex(), 2);
    expectSeries(sma->output()->values(), {kAvgNaN, kAvgNaN, 2, 3}, "closes");

    // Another price takes effect with the next build only.
    sma->setPriceType(EPriceType::open);
    expectSeries(sma->output()->values(), {kAvgNaN, kAvgNaN, 2, 3}, "before the build");
    sma->rebuild();
    expectSeries(sma->output()->values(), {kAvgNaN, kAvgNaN, 1, 2}, "opens");

    // Once the series has gone its prices read 0 and count 0.
    const CashItemArrayMath closes(series, EPriceType::close);
    EXPECT_EQ(closes.count(), 4);
    const std::weak_ptr<CashItem> weak = series;
    series.reset();
    EXPECT_TRUE(weak.expired());
    const CashItemArrayMath orphan(weak, EPriceType::close);
    EXPECT_EQ(orphan.count(), 0);
    EXPECT_EQ(orphan[0], 0.0);
}

TEST(MovingAveragesTest, BarPricesReadInPlaceGiveTheCopysValues) {
    // A build over a series reads its bars where they are; over a copy of
    // the same prices (a plain series) every value must be the same, for
    // each price and each average, across a bar with no prices; on a tick
    // series (period 0) too, whose high and low read the open.
    for (const std::int64_t frame : {1, 0}) {
        auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), frame, QuoteBarType::trade, nullptr),
                                     SymbolID(1, 7), true, nullptr);
        BaseIntervalHolder bars(frame);
        std::vector<BaseIntervalHolder::BarPtr> list;
        for (std::int64_t i = 0; i < 3000; ++i) {
            auto bar =
                BaseInterval::withRange(1'800'000'000'000 + i * 60'000, 1'800'000'060'000 + i * 60'000, 1);
            bar->open = 100 + std::sin(static_cast<double>(i) * 0.01) * 20;
            bar->close = bar->open + (i % 7) * 0.25 - 0.5;
            bar->high = std::max(bar->open, bar->close) + 0.3;
            bar->low = std::min(bar->open, bar->close) - 0.2;
            if (i == 1500)
                bar->open = bar->close = bar->high = bar->low = kAvgNaN;
            list.push_back(std::move(bar));
        }
        bars.setArray(std::move(list));
        series->perform([&] { series->finishLoading(bars, std::nullopt, -1, false); });

        using OfSeries = std::function<std::shared_ptr<IndMADataSource>(const std::shared_ptr<CashItem>&,
                                                                        std::int64_t, EPriceType)>;
        const std::vector<std::pair<OfSeries, AverageOf>> kinds = {
            {[](const auto& s, std::int64_t p, EPriceType t) {
                 return IndSMADataSource::make(s, false, p, t, -1);
             },
             averageOf<IndSMADataSource>()},
            {[](const auto& s, std::int64_t p, EPriceType t) {
                 return IndEMADataSource::make(s, false, p, t, -1);
             },
             averageOf<IndEMADataSource>()},
            {[](const auto& s, std::int64_t p, EPriceType t) {
                 return IndMMADataSource::make(s, false, p, t, -1);
             },
             averageOf<IndMMADataSource>()},
            {[](const auto& s, std::int64_t p, EPriceType t) {
                 return IndLWMADataSource::make(s, false, p, t, -1);
             },
             averageOf<IndLWMADataSource>()},
            {[](const auto& s, std::int64_t p, EPriceType t) {
                 return IndSMMADataSource::make(s, false, p, t, -1);
             },
             averageOf<IndSMMADataSource>()},
        };
        // A short period, and one whose window is longer than the blocks the
        // prices are read in.
        for (const std::int64_t period : {20, 1100}) {
            for (const EPriceType type :
                 {EPriceType::close, EPriceType::open, EPriceType::high, EPriceType::low, EPriceType::median,
                  EPriceType::typical, EPriceType::weight}) {
                std::vector<double> copy;
                series->perform([&] { copy = CashItemArrayMath(series, type).values(); });
                for (std::size_t k = 0; k < kinds.size(); ++k) {
                    const auto inPlace = kinds[k].first(series, period, type)->output()->values();
                    const auto fromCopy =
                        kinds[k].second(std::make_shared<ArrayMath>(copy), period)->output()->values();
                    ASSERT_EQ(inPlace.size(), fromCopy.size());
                    for (std::size_t i = 0; i < fromCopy.size(); ++i) {
                        if (std::isnan(fromCopy[i]))
                            ASSERT_TRUE(std::isnan(inPlace[i])) << "average " << k << " at " << i;
                        else
                            ASSERT_EQ(inPlace[i], fromCopy[i]) << "average " << k << " period " << period
                                                               << " frame " << frame << " at " << i;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace quantelo
