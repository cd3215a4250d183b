// The band, channel, oscillator and volatility calculators: each against a
// reference written from its formula over plain vectors, live bars against a
// fresh build, the documented cases and what the setters do.

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/NotANumber.h"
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
#include "support/IndicatorReferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

using namespace test::reference;

// ---- Comparisons

void expectLibraryOutputs(const IndDataSource& calculator, const Outputs& expected, const std::string& what,
                          double relative = 1e-12) {
    const auto outputs = calculator.dataSets();
    ASSERT_EQ(outputs.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto values = outputs[k]->values();
        ASSERT_EQ(values.size(), expected[k].size()) << what << " output " << k;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double e = expected[k][i];
            if (std::isnan(e)) {
                EXPECT_TRUE(std::isnan(values[i]))
                    << what << " output " << k << " at " << i << ": " << values[i];
            } else if (std::isinf(e)) {
                EXPECT_EQ(values[i], e) << what << " output " << k << " at " << i;
            } else {
                EXPECT_NEAR(values[i], e, relative * std::max(1.0, std::fabs(e)))
                    << what << " output " << k << " at " << i;
            }
        }
    }
}

using MakeCalculator = std::function<std::shared_ptr<IndDataSource>(const std::shared_ptr<CashItem>&)>;

struct LibraryCase {
    const char* what;
    MakeCalculator make;
    std::function<Outputs(const LibraryBars&)> reference;
    // Its state follows the bars as they open: live bars open at their
    // final prices.
    bool stateful = false;
};

std::vector<LibraryCase> libraryCases() {
    using T = EMovingAverageType;
    return {
        {"ATR", [](const auto& s) { return IndATRDataSource::make(s, 13, T::simple); },
         [](const LibraryBars& b) { return refATR(b, 13); }},
        {"SD", [](const auto& s) { return IndSDDataSource::make(s, 5, EPriceType::close, T::simple); },
         [](const LibraryBars& b) { return Outputs{refSD(b.close, 5)}; }},
        {"BB", [](const auto& s) { return IndBBDataSource::make(s, 5, EPriceType::close, T::simple, 2); },
         [](const LibraryBars& b) { return refBB(b.close, 5, 2); }},
        {"BBF", [](const auto& s) { return IndBBFDataSource::make(s, 5, EPriceType::close, T::simple, 2); },
         [](const LibraryBars& b) { return refBBF(b, 5, 2); }},
        {"channel", [](const auto& s) { return IndPriceChannelDataSource::make(s, 4); },
         [](const LibraryBars& b) { return refChannel(b, 4); }},
        {"Aroon", [](const auto& s) { return IndAroonDataSource::make(s, 6); },
         [](const LibraryBars& b) { return refAroon(b, 6); }},
        {"CCI", [](const auto& s) { return IndCCIDataSource::make(s, 7, T::simple); },
         [](const LibraryBars& b) { return refCCI(b, 7); }},
        {"CMO", [](const auto& s) { return IndCMODataSource::make(s, 5, EPriceType::close); },
         [](const LibraryBars& b) { return refCMO(b.close, 5); }},
        {"MACD", [](const auto& s) { return IndMACDDataSource::make(s, 4, 3, 6, EPriceType::close); },
         [](const LibraryBars& b) { return refMACD(b.close, 4, 3, 6); }},
        {"momentum", [](const auto& s) { return IndMomentumDataSource::make(s, 10, EPriceType::close); },
         [](const LibraryBars& b) { return refShift(b.close, 10, false); }},
        {"ROC", [](const auto& s) { return IndROCDataSource::make(s, 10); },
         [](const LibraryBars& b) { return refShift(b.close, 10, true); }},
        {"RSI", [](const auto& s) { return IndRSIDataSource::make(s, 6, T::simple); },
         [](const LibraryBars& b) { return refRSI(b.close, 6); }},
        {"stochastic", [](const auto& s) { return IndStochasticDataSource::make(s, 5, 3, 3); },
         [](const LibraryBars& b) { return refStochastic(b, 5, 3, 3); }},
        {"ADX", [](const auto& s) { return IndADXDataSource::make(s, 5); },
         [](const LibraryBars& b) { return refADX(b, 5); }},
        {"Ichimoku", [](const auto& s) { return IndICHDataSource::make(s, 3, 5, 9); },
         [](const LibraryBars& b) { return refIchimoku(b, 3, 5, 9); }},
        {"MFI", [](const auto& s) { return IndMFIDataSource::make(s, 5); },
         [](const LibraryBars& b) { return refMFI(b, 5); }},
        {"OBV", [](const auto& s) { return IndOBVDataSource::make(s); },
         [](const LibraryBars& b) { return refOBV(b); }},
        {"PVI", [](const auto& s) { return IndPVIDataSource::make(s, 4, EPriceType::close, 1); },
         [](const LibraryBars& b) { return refPVI(b, 4, 1); }},
        {"VWAP", [](const auto& s) { return IndVWAPDataSource::make(s, true, 1, 1, 0, kLibraryDay, 1); },
         [](const LibraryBars& b) { return refVWAP(b, 1, 0, kLibraryDay, false); }},
        {"SAR", [](const auto& s) { return IndSARDataSource::make(s, 0.02, 0.2); },
         [](const LibraryBars& b) { return refSAR(b, 0.02, 0.2); }, true},
        {"ZigZag", [](const auto& s) { return IndZZDataSource::make(s, 3, 5); },
         [](const LibraryBars& b) { return refZigZag(b, 3, 5, IndZZDataSource::fallbackTick); }, true},
    };
}

TEST(IndicatorLibraryTest, EveryCalculatorEqualsItsReference) {
    // Days start at UTC midnight.
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    // Minute bars, and hourly bars over two days.
    for (const auto& bars : {libraryFixture(), libraryHours()}) {
        const auto series = librarySeries(bars);
        for (const auto& c : libraryCases())
            expectLibraryOutputs(*c.make(series), c.reference(bars), c.what);
    }
}

TEST(IndicatorLibraryTest, TooFewBarsAndAnEmptySeriesGiveNoValues) {
    // A series shorter than each first window, and one without bars: every
    // output is as long as the bars and NaN (the RSI's moves excepted).
    for (const std::size_t n : {std::size_t{3}, std::size_t{0}}) {
        const auto series = librarySeries(libraryFixture(n));
        for (const auto& c : libraryCases()) {
            const auto calculator = c.make(series);
            EXPECT_TRUE(calculator->finishBuild()) << c.what;
            // These start at bar 0 or 1.
            if (std::string("ADX SAR OBV PVI VWAP").find(c.what) != std::string::npos)
                continue;
            const auto outputs = calculator->dataSets();
            const std::size_t from = std::string(c.what) == "RSI" ? 2 : std::string(c.what) == "ATR" ? 1 : 0;
            for (std::size_t k = from; k < outputs.size(); ++k) {
                const auto values = outputs[k]->values();
                EXPECT_EQ(values.size(), n) << c.what;
                for (const double v : values)
                    EXPECT_TRUE(std::isnan(v)) << c.what << " output " << k;
            }
        }
    }
}

TEST(IndicatorLibraryTest, PeriodsBelowOneGiveNaN) {
    const auto series = librarySeries(libraryFixture());
    using T = EMovingAverageType;
    const std::vector<std::pair<const char*, std::shared_ptr<IndDataSource>>> made = {
        {"SD", IndSDDataSource::make(series, 0, EPriceType::close, T::simple)},
        {"BB", IndBBDataSource::make(series, 0, EPriceType::close, T::simple, 2)},
        {"channel", IndPriceChannelDataSource::make(series, -1)},
        {"Aroon", IndAroonDataSource::make(series, 0)},
        {"CCI", IndCCIDataSource::make(series, 0, T::simple)},
        {"CMO", IndCMODataSource::make(series, 0, EPriceType::close)},
        {"momentum", IndMomentumDataSource::make(series, 0, EPriceType::close)},
        {"ROC", IndROCDataSource::make(series, -3)},
        {"stochastic", IndStochasticDataSource::make(series, 0, 3, 3)},
    };
    for (const auto& [what, calculator] : made) {
        for (const auto& output : calculator->dataSets()) {
            EXPECT_EQ(output->count(), 40) << what;
            for (const double v : output->values())
                EXPECT_TRUE(std::isnan(v)) << what;
        }
    }
}

// ---- Documented cases

LibraryBars closesOnly(const Values& closes) {
    LibraryBars b;
    for (const double c : closes) {
        b.open.push_back(c);
        b.high.push_back(c);
        b.low.push_back(c);
        b.close.push_back(c);
    }
    return b;
}

double lastOf(const IndDataSource& calculator, std::size_t output, std::int64_t index) {
    return (*calculator.dataSet(output))[index];
}

TEST(IndicatorLibraryTest, KnownValues) {
    using T = EMovingAverageType;
    {
        const auto series = librarySeries(closesOnly({1, 2, 3}));
        const auto bb = IndBBDataSource::make(series, 3, EPriceType::close, T::simple, 2);
        EXPECT_NEAR(lastOf(*bb, IndBBDataSource::upperBandIndex, 2), 3.633, 5e-4);
        EXPECT_EQ(lastOf(*bb, IndBBDataSource::middleLineIndex, 2), 2);
        EXPECT_NEAR(lastOf(*bb, IndBBDataSource::lowerBandIndex, 2), 0.367, 5e-4);
        // The sample deviation, in the flat bands too.
        const auto sd = IndSDDataSource::make(series, 3, EPriceType::close, T::simple);
        EXPECT_EQ(lastOf(*sd, IndSDDataSource::sdLineIndex, 2), 1);
        const auto bbf = IndBBFDataSource::make(series, 3, EPriceType::close, T::simple, 2);
        EXPECT_EQ(lastOf(*bbf, IndBBFDataSource::upperBandIndex, 2), 2);
        EXPECT_EQ(lastOf(*bbf, IndBBFDataSource::lowerBandIndex, 2), -2);
        EXPECT_EQ(lastOf(*bbf, IndBBFDataSource::distanceLineIndex, 2), 1);
    }
    {
        const auto series = librarySeries(closesOnly({2, 2, 2}));
        const auto bb = IndBBDataSource::make(series, 3, EPriceType::close, T::simple, 2);
        for (const auto k : {IndBBDataSource::upperBandIndex, IndBBDataSource::middleLineIndex,
                             IndBBDataSource::lowerBandIndex})
            EXPECT_EQ(lastOf(*bb, k, 2), 2);
        EXPECT_EQ(lastOf(*IndSDDataSource::make(series, 3, EPriceType::close, T::simple), 0, 2), 0);
        // No price change: the CMO divides 0 by 0.
        EXPECT_TRUE(std::isnan(lastOf(*IndCMODataSource::make(series, 2, EPriceType::close), 0, 2)));
        // p 1: the sample deviation divides by 0.
        EXPECT_TRUE(
            std::isnan(lastOf(*IndSDDataSource::make(series, 1, EPriceType::close, T::simple), 0, 2)));
    }
    {
        LibraryBars b{{5, 7, 6}, {5, 7, 6}, {1, 2, 3}, {3, 4, 5}, {}, {}};
        const auto channel = IndPriceChannelDataSource::make(librarySeries(b), 2);
        EXPECT_TRUE(std::isnan(lastOf(*channel, IndPriceChannelDataSource::highestHighIndex, 1)));
        EXPECT_EQ(lastOf(*channel, IndPriceChannelDataSource::highestHighIndex, 2), 7);
        EXPECT_EQ(lastOf(*channel, IndPriceChannelDataSource::lowestLowIndex, 2), 2);
    }
    {
        // Aroon 14: the first value at 14; equal highs take the recent one.
        LibraryBars b = closesOnly(Values(15, 1.0));
        b.high[3] = b.high[9] = 5;
        b.low[12] = 0;
        const auto aroon = IndAroonDataSource::make(librarySeries(b), 14);
        EXPECT_TRUE(std::isnan(lastOf(*aroon, IndAroonDataSource::upLineIndex, 13)));
        EXPECT_NEAR(lastOf(*aroon, IndAroonDataSource::upLineIndex, 14), (1 - 5.0 / 14) * 100, 1e-12);
        EXPECT_NEAR(lastOf(*aroon, IndAroonDataSource::downLineIndex, 14), (1 - 2.0 / 14) * 100, 1e-12);
        const auto one = IndAroonDataSource::make(librarySeries(b), 1);
        EXPECT_TRUE(std::isnan(lastOf(*one, IndAroonDataSource::upLineIndex, 0)));
        EXPECT_EQ(lastOf(*one, IndAroonDataSource::upLineIndex, 1), 100);
        EXPECT_EQ(lastOf(*one, IndAroonDataSource::downLineIndex, 1), 100);
    }
    {
        Values rising, falling;
        for (int i = 0; i < 40; ++i) {
            rising.push_back(10 + i);
            falling.push_back(60 - i);
        }
        const auto up = librarySeries(closesOnly(rising));
        EXPECT_EQ(lastOf(*IndCMODataSource::make(up, 5, EPriceType::close), 0, 39), 100);
        EXPECT_EQ(
            lastOf(*IndCMODataSource::make(librarySeries(closesOnly(falling)), 5, EPriceType::close), 0, 39),
            -100);
        // Rising closes: no average loss, so 100 - 100 / 101, from p - 1.
        const auto rsi = IndRSIDataSource::make(up, 14, T::simple);
        EXPECT_TRUE(std::isnan(lastOf(*rsi, IndRSIDataSource::rsiLineIndex, 12)));
        EXPECT_EQ(lastOf(*rsi, IndRSIDataSource::rsiLineIndex, 13), 100 - 100.0 / 101);
        EXPECT_EQ(lastOf(*rsi, 1, 30), 0);
        // MACD 12/26/9: the signal and the histogram from 34.
        const auto macd = IndMACDDataSource::make(up, 9, 12, 26, EPriceType::close);
        EXPECT_TRUE(std::isnan(lastOf(*macd, IndMACDDataSource::signalLineIndex, 33)));
        EXPECT_TRUE(std::isnan(lastOf(*macd, IndMACDDataSource::histogramIndex, 33)));
        EXPECT_FALSE(std::isnan(lastOf(*macd, IndMACDDataSource::signalLineIndex, 34)));
        EXPECT_FALSE(std::isnan(lastOf(*macd, IndMACDDataSource::histogramIndex, 34)));
        EXPECT_TRUE(std::isnan(lastOf(*macd, IndMACDDataSource::macdLineIndex, 24)));
        EXPECT_FALSE(std::isnan(lastOf(*macd, IndMACDDataSource::macdLineIndex, 25)));
        // Momentum and ROC 10 from 10.
        const auto momentum = IndMomentumDataSource::make(up, 10, EPriceType::close);
        EXPECT_TRUE(std::isnan(lastOf(*momentum, 0, 9)));
        EXPECT_EQ(lastOf(*momentum, 0, 10), 10);
        const auto roc = IndROCDataSource::make(up, 10);
        EXPECT_TRUE(std::isnan(lastOf(*roc, 0, 9)));
        EXPECT_EQ(lastOf(*roc, 0, 10), 100);
    }
    {
        // A zero close p bars back: an infinite rate of change, or NaN over
        // another zero.
        const auto roc = IndROCDataSource::make(librarySeries(closesOnly({0, 0, 5, 0})), 2);
        EXPECT_EQ(lastOf(*roc, 0, 2), std::numeric_limits<double>::infinity());
        EXPECT_TRUE(std::isnan(lastOf(*roc, 0, 3)));
    }
    {
        // Stochastic 10/3/3: raw %K from 9, slow %K from 11, %D from 13.
        const auto st = IndStochasticDataSource::make(librarySeries(libraryFixture()), 10, 3, 3);
        EXPECT_TRUE(std::isnan(lastOf(*st, IndStochasticDataSource::fastKIndex, 8)));
        EXPECT_FALSE(std::isnan(lastOf(*st, IndStochasticDataSource::fastKIndex, 9)));
        EXPECT_TRUE(std::isnan(lastOf(*st, IndStochasticDataSource::slowKIndex, 10)));
        EXPECT_FALSE(std::isnan(lastOf(*st, IndStochasticDataSource::slowKIndex, 11)));
        EXPECT_TRUE(std::isnan(lastOf(*st, IndStochasticDataSource::dLineIndex, 12)));
        EXPECT_FALSE(std::isnan(lastOf(*st, IndStochasticDataSource::dLineIndex, 13)));
        // A range of 5e-10 gives 0; the close at the high 100, at the low 0.
        LibraryBars b{{1, 1}, {1 + 5e-10, 2}, {1, 1}, {1 + 5e-10, 2}, {}, {}};
        const auto narrow = IndStochasticDataSource::make(librarySeries(b), 1, 1, 1);
        EXPECT_EQ(lastOf(*narrow, IndStochasticDataSource::fastKIndex, 0), 0);
        EXPECT_EQ(lastOf(*narrow, IndStochasticDataSource::fastKIndex, 1), 100);
    }
    {
        // True range: bar 0 against its own open, then a gap.
        LibraryBars b{{10, 14}, {12, 15}, {9, 14}, {10, 14.5}, {}, {}};
        const auto atr = IndATRDataSource::make(librarySeries(b), 2, T::simple);
        EXPECT_EQ(lastOf(*atr, 0, 0), 3);
        EXPECT_EQ(lastOf(*atr, 0, 1), 5);
        EXPECT_EQ(lastOf(*atr, IndATRDataSource::atrLineIndex, 1), 4);
        // The ATR line is the average's own output.
        EXPECT_EQ(atr->dataSet(IndATRDataSource::atrLineIndex), atr->movingAverageDataSource()->output());
        // Bar 0 opening away from its range (a feed's bar, kept by the series):
        // its open, not its close, is the previous price.
        LibraryBars gapped{{13}, {12}, {9}, {10}, {}, {}};
        EXPECT_EQ(lastOf(*IndATRDataSource::make(librarySeries(gapped), 1, T::simple), 0, 0), 4);
    }
}

// ---- Setters and inner calculators

std::size_t librarySeriesListSize(const std::shared_ptr<CashItem>& series) {
    std::size_t n = 0;
    series->perform([&] { n = series->indicators().size(); });
    return n;
}

// The channel's, the stochastic's and the Aroon's builds take each window in
// pieces of one period: every period, a window across two pieces or exactly
// one, the last piece short, a period as long as the bars, and equal
// extremes (the Aroon's age is the newest one's, on both sides of a piece's
// edge); the Aroon's also over bars without a high or a low, the newest bar
// of a window among them.
TEST(IndicatorLibraryTest, WindowExtremesHoldForEveryPeriod) {
    LibraryBars b = libraryFixture(23);
    b.high[8] = b.high[11] = b.high[12];
    b.low[15] = b.low[16];
    b.low[3] = b.low[4] = b.low[6];
    LibraryBars gaps = b;
    // Kept by the series: a bar without a high, one without a high or a low.
    for (const std::size_t k : {2, 9, 10, 17, 22})
        gaps.high[k] = kNaN;
    for (const std::size_t k : {10, 17})
        gaps.low[k] = kNaN;
    for (const std::int64_t p : {1, 2, 3, 4, 5, 7, 11, 22, 23, 30}) {
        const auto series = librarySeries(b);
        const auto what = std::to_string(p);
        expectLibraryOutputs(*IndAroonDataSource::make(series, p), refAroon(b, p), "Aroon " + what, 0);
        const auto gapped = librarySeries(gaps);
        expectLibraryOutputs(*IndAroonDataSource::make(gapped, p), refAroon(gaps, p), "Aroon gaps " + what,
                             0);
        expectLibraryOutputs(*IndPriceChannelDataSource::make(series, p), refChannel(b, p), "channel " + what,
                             0);
        expectLibraryOutputs(*IndStochasticDataSource::make(series, p, 3, 2), refStochastic(b, p, 3, 2),
                             "stochastic " + what, 0);
        expectLibraryOutputs(*IndStochasticDataSource::make(series, p, 1, 1), refStochastic(b, p, 1, 1),
                             "stochastic " + what + "/1/1", 0);
    }
}

// The CCI's build sums several windows' deviations side by side: each
// value is the formula's over the same mean to the bit, whichever period
// (one, fewer or more bars than the windows it takes at once, as many as
// the bars, more) and whichever average; among the bars one without a high
// (its typical price the close) and, last, one without a high or a close.
TEST(IndicatorLibraryTest, CCIBuildsGiveTheFormulasValuesExactly) {
    LibraryBars b = libraryFixture(41);
    b.high[20] = kNaN;
    b.high[40] = b.close[40] = kNaN;
    const auto series = librarySeries(b);
    std::vector<double> typical;
    series->perform([&] {
        for (std::int64_t i = 0; i < series->count(); ++i)
            typical.push_back(series->nonEmptyCashArray().bar(i).typicalPrice());
    });
    ASSERT_EQ(typical.size(), 41u);
    ASSERT_TRUE(std::isnan(typical[40]));
    using T = EMovingAverageType;
    for (const auto type : {T::simple, T::exponential}) {
        for (const std::int64_t p : {1, 2, 3, 7, 8, 9, 16, 17, 33, 40, 41, 50}) {
            const auto cci = IndCCIDataSource::make(series, p, type);
            const auto values = cci->dataSet(IndCCIDataSource::cciLineIndex)->values();
            const auto means = cci->movingAverageDataSource()->output()->values();
            ASSERT_EQ(values.size(), typical.size()) << p;
            std::size_t numbers = 0;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const double expected =
                    IndCCIDataSource::value(typical, means[i], static_cast<std::int64_t>(i), p);
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(values[i])) << p << " at " << i;
                } else {
                    EXPECT_EQ(values[i], expected) << p << " at " << i;
                    ++numbers;
                }
            }
            // A window of one bar divides 0 by 0.
            EXPECT_EQ(numbers == 0, p == 1 || p > 40) << p;
        }
    }
}

// The PVI's build carries the index and its signal from bar to bar: the
// reference's values to the bit at every period (one, the signal seeded at
// the last bar, longer than the bars) and start, over equal volumes and a
// close of zero among the bars; the live step gives the same.
TEST(IndicatorLibraryTest, PVIBuildsHoldForEveryPeriod) {
    LibraryBars b = libraryFixture();
    // Equal volumes before the close of zero at bar 20, from which the index
    // stays 0.
    b.volume[6] = b.volume[5];
    b.volume[7] = b.volume[6];
    const auto series = librarySeries(b);
    for (const std::int64_t p : {-1, 1, 2, 3, 4, 9, 39, 40, 41, 50}) {
        for (const double start : {1.0, 250.0}) {
            const auto what = "PVI " + std::to_string(p) + " from " + std::to_string(start);
            const auto pvi = IndPVIDataSource::make(series, p, EPriceType::close, start);
            if (p < 1) {
                expectLibraryOutputs(*pvi, {refPVI(b, 1, start)[0], nanValues(b.size())}, what, 0);
                continue;
            }
            const auto expected = refPVI(b, p, start);
            expectLibraryOutputs(*pvi, expected, what, 0);
            EXPECT_EQ(std::isnan(expected[1].back()), p > 40 || p == 1) << what;
            series->perform([&] {
                for (std::int64_t i = 0; i < 40; ++i)
                    pvi->calculate(i);
            });
            expectLibraryOutputs(*pvi, expected, "live " + what, 0);
        }
    }
}

// Each output after a build against the same output once every bar's live
// step has run again over it, in order: the step writes each value from the
// values before it, so the two agree only where the build gave the step's
// values; `exact` outputs to the bit, the others within `relative`.
void expectBuildGivesItsSteps(IndDataSource& calculator, const std::vector<std::size_t>& exact,
                              double relative, const std::string& what) {
    std::vector<std::vector<double>> built;
    for (const auto& output : calculator.dataSets())
        built.push_back(output->values());
    const auto series = calculator.cashItem();
    ASSERT_TRUE(series) << what;
    series->perform([&] {
        for (std::int64_t i = 0; i < series->count(); ++i)
            calculator.calculate(i);
    });
    const auto outputs = calculator.dataSets();
    ASSERT_EQ(outputs.size(), built.size()) << what;
    for (std::size_t k = 0; k < built.size(); ++k) {
        const auto stepped = outputs[k]->values();
        ASSERT_EQ(stepped.size(), built[k].size()) << what << " output " << k;
        const bool toTheBit = std::find(exact.begin(), exact.end(), k) != exact.end();
        for (std::size_t i = 0; i < stepped.size(); ++i) {
            const double b = built[k][i];
            const double v = stepped[i];
            if (std::isnan(v))
                EXPECT_TRUE(std::isnan(b)) << what << " output " << k << " at " << i << ": " << b;
            else if (toTheBit || std::isinf(v))
                EXPECT_EQ(b, v) << what << " output " << k << " at " << i;
            else
                EXPECT_NEAR(b, v, relative * std::max(1.0, std::fabs(v)))
                    << what << " output " << k << " at " << i;
        }
    }
}

// The MACD, RSI and ADX builds run loops of their own over the series'
// shared prices: each gives what its live steps give, at every period (below
// one, one, windows of fewer bars than the ADX's eight side by side, of as
// many as the bars and more), over equal closes, highs and lows among the
// bars. The ADX and the MACD to the bit; the RSI's averages keep running
// sums in a build, so its index agrees within rounding and its moves exactly.
TEST(IndicatorLibraryTest, MACDRSIAndADXBuildsGiveTheirStepsValues) {
    LibraryBars b = libraryFixture(41);
    // Each bar still within its high and low.
    b.close[10] = b.close[9];
    b.high[10] = std::max(b.high[10], b.close[10]);
    b.low[10] = std::min(b.low[10], b.close[10]);
    b.high[14] = b.high[15] = std::max(b.high[14], b.high[15]);
    b.low[21] = b.low[22] = std::min(b.low[21], b.low[22]);
    const auto series = librarySeries(b);
    std::int64_t count = 0;
    series->perform([&] { count = series->count(); });
    ASSERT_EQ(count, 41);
    for (const std::int64_t p : {-1, 0, 1, 2, 3, 7, 8, 9, 14, 17, 33, 40, 41, 50}) {
        const auto what = std::to_string(p);
        const auto adx = IndADXDataSource::make(series, p);
        if (p >= 1)
            expectLibraryOutputs(*adx, refADX(b, p), "ADX " + what);
        expectBuildGivesItsSteps(*adx, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, "ADX " + what);
        for (const auto type : {EMovingAverageType::simple, EMovingAverageType::exponential}) {
            const auto rsi = IndRSIDataSource::make(series, p, type);
            expectBuildGivesItsSteps(*rsi, {0, 1}, 1e-12, "RSI " + what);
        }
    }
    // (signal, fast, slow): the signal seeded at the first bar, inside the
    // bars, at the last, past them; averages longer than the bars.
    for (const auto& [signal, fast, slow] : std::vector<std::tuple<int, int, int>>{
             {1, 1, 1}, {4, 3, 6}, {3, 6, 3}, {9, 12, 26}, {2, 20, 20}, {4, 30, 8}, {1, 41, 2}, {5, 50, 3}}) {
        const auto what =
            "MACD " + std::to_string(signal) + "/" + std::to_string(fast) + "/" + std::to_string(slow);
        const auto macd = IndMACDDataSource::make(series, signal, fast, slow, EPriceType::close);
        if (std::max(fast, slow) + signal - 1 < 41)
            expectLibraryOutputs(*macd, refMACD(b.close, signal, fast, slow), what);
        expectBuildGivesItsSteps(*macd, {0, 1, 2}, 0, what);
    }
}

TEST(IndicatorLibraryTest, SettersStoreAndTheNextBuildApplies) {
    using T = EMovingAverageType;
    const auto series = librarySeries(libraryFixture());
    // Each calculator with an average of its own choice: a type change makes
    // the average anew at once, but the values wait for the next build; a
    // period change reaches the average.
    struct AverageOwner {
        const char* what;
        std::shared_ptr<IndDataSource> calculator;
        std::function<std::shared_ptr<IndMADataSource>()> average;
        std::function<void(T)> setType;
    };
    const auto atr = IndATRDataSource::make(series, 5, T::simple);
    const auto sd = IndSDDataSource::make(series, 5, EPriceType::close, T::simple);
    const auto bb = IndBBDataSource::make(series, 5, EPriceType::close, T::simple, 2);
    const auto cci = IndCCIDataSource::make(series, 5, T::simple);
    const auto rsi = IndRSIDataSource::make(series, 5, T::simple);
    const std::vector<AverageOwner> owners = {
        {"ATR", atr, [&] { return atr->movingAverageDataSource(); },
         [&](T t) { atr->setMovingAverageType(t); }},
        {"SD", sd, [&] { return sd->movingAverageDataSource(); }, [&](T t) { sd->setMovingAverageType(t); }},
        {"BB", bb, [&] { return bb->movingAverageDataSource(); }, [&](T t) { bb->setMovingAverageType(t); }},
        {"CCI", cci, [&] { return cci->movingAverageDataSource(); },
         [&](T t) { cci->setMovingAverageType(t); }},
        {"RSI", rsi, [&] { return rsi->upMovingAverageDataSource(); },
         [&](T t) { rsi->setMovingAverageType(t); }},
    };
    EXPECT_EQ(librarySeriesListSize(series), owners.size());
    for (const auto& o : owners) {
        const auto before = o.calculator->dataSets().back()->values();
        const auto oldAverage = o.average();
        o.setType(T::exponential);
        EXPECT_NE(o.average(), oldAverage) << o.what;
        EXPECT_NE(dynamic_cast<IndEMADataSource*>(o.average().get()), nullptr) << o.what;
        const auto stored = o.calculator->dataSets().back()->values();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(stored[i] == before[i] || (std::isnan(stored[i]) && std::isnan(before[i]))) << o.what;
        o.calculator->setPeriod(7);
        EXPECT_EQ(o.average()->period(), 7) << o.what;
        o.calculator->rebuild();
        const auto after = o.calculator->dataSets().back()->values();
        EXPECT_TRUE(std::isnan(after[5]) || o.what == std::string("ATR")) << o.what;
        EXPECT_FALSE(std::isnan(after[39])) << o.what;
        EXPECT_NE(after[39], before[39]) << o.what;
    }
    // Inner calculators never join the series' list.
    const auto bbf = IndBBFDataSource::make(series, 5, EPriceType::close, T::simple, 2);
    const auto macd = IndMACDDataSource::make(series, 4, 3, 6, EPriceType::close);
    EXPECT_EQ(librarySeriesListSize(series), owners.size() + 2);

    // Plain setters only store.
    const auto momentum = IndMomentumDataSource::make(series, 3, EPriceType::close);
    const auto closeValue = lastOf(*momentum, 0, 39);
    momentum->setPriceType(EPriceType::open);
    EXPECT_EQ(lastOf(*momentum, 0, 39), closeValue);
    momentum->rebuild();
    EXPECT_NE(lastOf(*momentum, 0, 39), closeValue);
}

TEST(IndicatorLibraryTest, APriceTypeReachesTheAverageWhenItIsMadeAnew) {
    using T = EMovingAverageType;
    const auto bars = libraryFixture();
    const auto series = librarySeries(bars);
    const auto closeMean = refSMA(bars.close, 5);
    // The bands and the deviation keep their average, which reads the
    // closes, and measure the opens around it until the average is made anew.
    const auto bb = IndBBDataSource::make(series, 5, EPriceType::close, T::simple, 2);
    const auto sd = IndSDDataSource::make(series, 5, EPriceType::close, T::simple);
    bb->setPriceType(EPriceType::open);
    sd->setPriceType(EPriceType::open);
    bb->rebuild();
    sd->rebuild();
    Outputs kept(3, nanValues(bars.size()));
    Values keptDeviation = nanValues(bars.size());
    for (std::size_t i = 4; i < bars.size(); ++i) {
        double squares = 0;
        for (std::size_t k = 0; k < 5; ++k)
            squares += (bars.open[i - k] - closeMean[i]) * (bars.open[i - k] - closeMean[i]);
        kept[0][i] = closeMean[i] + std::sqrt(squares / 5) * 2;
        kept[1][i] = closeMean[i];
        kept[2][i] = closeMean[i] - std::sqrt(squares / 5) * 2;
        keptDeviation[i] = std::sqrt(squares / 4);
    }
    expectLibraryOutputs(*bb, kept, "BB, the closes' average kept");
    expectLibraryOutputs(*sd, Outputs{keptDeviation}, "SD, the closes' average kept");
    bb->setMovingAverageType(T::simple);
    sd->setMovingAverageType(T::simple);
    bb->rebuild();
    sd->rebuild();
    expectLibraryOutputs(*bb, refBB(bars.open, 5, 2), "BB over the opens");
    expectLibraryOutputs(*sd, Outputs{refSD(bars.open, 5)}, "SD over the opens");
    // The flat bands make theirs anew at every build: over the opens at
    // once, the distance still from the close.
    const auto bbf = IndBBFDataSource::make(series, 5, EPriceType::open, T::simple, 2);
    const auto openDeviation = refSD(bars.open, 5);
    const auto openMean = refSMA(bars.open, 5);
    Outputs flat(3, nanValues(bars.size()));
    for (std::size_t i = 4; i < bars.size(); ++i) {
        flat[0][i] = openDeviation[i] * 2;
        flat[1][i] = -openDeviation[i] * 2;
        flat[2][i] = bars.close[i] - openMean[i];
    }
    expectLibraryOutputs(*bbf, flat, "BBF over the opens");
}

TEST(IndicatorLibraryTest, NewBarsWaitForAFinishedBuild) {
    // A calculator over no series has no finished build to extend: its
    // outputs, and its inner averages', stay as they are.
    using T = EMovingAverageType;
    const std::vector<std::shared_ptr<IndDataSource>> made = {
        IndBBDataSource::make(nullptr, 5, EPriceType::close, T::simple, 2),
        IndCCIDataSource::make(nullptr, 5, T::simple),
        IndStochasticDataSource::make(nullptr, 5, 3, 3),
    };
    for (const auto& calculator : made) {
        EXPECT_FALSE(calculator->finishBuild());
        calculator->addNewBar();
        calculator->calculate(0);
        for (const auto& output : calculator->dataSets())
            EXPECT_EQ(output->count(), 0);
    }
}

// ---- Live bars

QuoteSnapshot libraryTrade(std::int64_t time, double price) {
    auto quote = std::make_shared<Quote>();
    quote->date = Date(std::chrono::milliseconds(time));
    quote->tradeDate = time;
    quote->setRealBid(price);
    quote->setRealAsk(price);
    quote->tradePrice = price;
    quote->tradeSize = 1;
    return quote;
}

// Opens five bars on the series, each from `quotes` trades (the forming bar
// computed again after each, twice), and checks every calculator against a
// fresh build over a copy of the bars.
void expectLiveEqualsFresh(const LibraryBars& bars, const std::vector<LibraryCase>& cases, int quotes) {
    const auto series = librarySeries(bars);
    std::vector<std::shared_ptr<IndDataSource>> live;
    for (const auto& c : cases)
        live.push_back(c.make(series));
    const auto last = bars.timeAt(bars.size() - 1);
    for (int k = 1; k <= 5; ++k) {
        const auto t = last + k * 60'000;
        const double prices[] = {100.0 + k, 103 - k * 0.5, 101 + k * 0.25};
        series->perform([&] {
            for (int q = 0; q < quotes; ++q) {
                series->processQuote(libraryTrade(t + 1000 * (q + 1), prices[q]),
                                     KXSubscriptionType::quoteLevel3);
                for (const auto& calculator : live) {
                    calculator->calculate(series->count() - 1);
                    calculator->calculate(series->count() - 1);
                }
            }
        });
    }
    std::int64_t count = 0;
    series->perform([&] { count = series->count(); });
    ASSERT_EQ(count, static_cast<std::int64_t>(bars.size()) + 5);

    LibraryBars copy;
    series->perform([&] {
        for (std::int64_t i = 0; i < series->count(); ++i) {
            const auto& bar = series->nonEmptyCashArray().bar(i);
            copy.open.push_back(bar.open);
            copy.high.push_back(bar.high);
            copy.low.push_back(bar.low);
            copy.close.push_back(bar.close);
            copy.volume.push_back(bar.volume);
            copy.time.push_back(bar.leftTimeTicks);
        }
    });
    const auto fresh = librarySeries(copy);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto built = cases[k].make(fresh);
        Outputs expected;
        for (const auto& output : built->dataSets())
            expected.push_back(output->values());
        // The averages' builds keep running sums where the live step sums
        // each window: the same numbers to the last few bits.
        expectLibraryOutputs(*live[k], expected,
                             std::string("live ") + cases[k].what + " " + std::to_string(quotes), 1e-12);
    }
}

TEST(IndicatorLibraryTest, LiveBarsGiveWhatAFreshBuildGives) {
    // Days start at UTC midnight.
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    const auto cases = libraryCases();
    std::vector<LibraryCase> stateless;
    std::copy_if(cases.begin(), cases.end(), std::back_inserter(stateless),
                 [](const LibraryCase& c) { return !c.stateful; });
    // Bars that move after they open (their forming values computed again),
    // and bars that open at their final prices.
    expectLiveEqualsFresh(libraryFixture(), stateless, 3);
    expectLiveEqualsFresh(libraryFixture(), cases, 1);
    expectLiveEqualsFresh(libraryHours(), cases, 1);
    // Before the first reversal of the SAR (rising bars), and a ZigZag leg
    // extended by the new bars.
    LibraryBars rising;
    for (int i = 0; i < 20; ++i) {
        rising.open.push_back(50 + i);
        rising.close.push_back(50.5 + i);
        rising.high.push_back(51 + i);
        rising.low.push_back(49.8 + i);
    }
    expectLiveEqualsFresh(rising, cases, 1);
}

// The bars of a series as they stand.
LibraryBars barsOf(const std::shared_ptr<CashItem>& series) {
    LibraryBars copy;
    series->perform([&] {
        for (std::int64_t i = 0; i < series->count(); ++i) {
            const auto& bar = series->nonEmptyCashArray().bar(i);
            copy.open.push_back(bar.open);
            copy.high.push_back(bar.high);
            copy.low.push_back(bar.low);
            copy.close.push_back(bar.close);
            copy.volume.push_back(bar.volume);
            copy.time.push_back(bar.leftTimeTicks);
        }
    });
    return copy;
}

// A calculator keeps the bars' prices it read between builds: a rebuild
// after the bars changed (the last bar moved, bars appended, the bars
// loaded anew with one changed, a price type changed) gives what a
// calculator made afresh on the same bars gives (the VWAP's period sides
// among them: a rebuild starts them where a fresh build does).
TEST(IndicatorLibraryTest, ARebuildAfterTheBarsChangeGivesWhatAFreshBuildGives) {
    // Days start at UTC midnight.
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    const auto cases = libraryCases();
    const LibraryBars start = libraryFixture();
    const auto series = librarySeries(start);
    std::vector<std::shared_ptr<IndDataSource>> kept;
    for (const auto& c : cases)
        kept.push_back(c.make(series));
    const auto momentum = IndMomentumDataSource::make(series, 3, EPriceType::close);
    const auto expectFresh = [&](const std::string& step) {
        for (const auto& calculator : kept)
            calculator->rebuild();
        momentum->rebuild();
        const auto fresh = librarySeries(barsOf(series));
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const auto built = cases[k].make(fresh);
            Outputs expected;
            for (const auto& output : built->dataSets())
                expected.push_back(output->values());
            expectLibraryOutputs(*kept[k], expected, step + ": " + cases[k].what);
        }
        const auto builtMomentum = IndMomentumDataSource::make(fresh, 3, momentum->priceType());
        expectLibraryOutputs(*momentum, {builtMomentum->dataSets()[0]->values()}, step + ": momentum");
    };

    // A trade inside the last bar moves it; the next ones open new bars.
    const auto last = start.timeAt(start.size() - 1);
    series->perform([&] {
        series->processQuote(libraryTrade(last + 30'000, 140), KXSubscriptionType::quoteLevel3);
        for (int k = 1; k <= 3; ++k)
            series->processQuote(libraryTrade(last + k * 60'000 + 1'000, 90.0 + k),
                                 KXSubscriptionType::quoteLevel3);
    });
    expectFresh("the last bar moved, bars appended");

    LibraryBars changed = barsOf(series);
    changed.close[17] += 5;
    changed.high[17] += 5;
    const BaseIntervalHolder reloaded = libraryHolder(changed);
    series->perform([&] { series->finishLoading(reloaded, std::nullopt, -1, false); });
    expectFresh("loaded anew, one bar changed");

    momentum->setPriceType(EPriceType::high);
    expectFresh("another price type");
}

// The calculators of a series read its prices once between them: one made
// or rebuilt after others have read some of those prices, and after the bars
// changed under them, still gives what a calculator on a fresh series gives.
TEST(IndicatorLibraryTest, CalculatorsSharingASeriesPricesGiveFreshBuildsValues) {
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    const auto cases = libraryCases();
    const LibraryBars start = libraryFixture();
    const auto series = librarySeries(start);
    // ATR reads open, high, low and close; VWAP close, volumes and times.
    const auto atr = cases[0].make(series);
    const auto expectFresh = [&](const std::shared_ptr<IndDataSource>& calculator, std::size_t which,
                                 const std::string& step) {
        const auto built = cases[which].make(librarySeries(barsOf(series)));
        Outputs expected;
        for (const auto& output : built->dataSets())
            expected.push_back(output->values());
        expectLibraryOutputs(*calculator, expected, step + ": " + cases[which].what);
    };
    const auto which = [&](const std::string& what) {
        return static_cast<std::size_t>(
            std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.what == what; }) -
            cases.begin());
    };

    // The last bar moves and bars open while ATR is not rebuilt: the
    // calculators made now read the new bars, and so does ATR's next build.
    const auto last = start.timeAt(start.size() - 1);
    series->perform([&] {
        series->processQuote(libraryTrade(last + 30'000, 140), KXSubscriptionType::quoteLevel3);
        for (int k = 1; k <= 3; ++k)
            series->processQuote(libraryTrade(last + k * 60'000 + 1'000, 90.0 + k),
                                 KXSubscriptionType::quoteLevel3);
    });
    for (const char* what : {"ROC", "channel", "VWAP"}) {
        const auto made = cases[which(what)].make(series);
        expectFresh(made, which(what), std::string("made after bars opened"));
    }
    atr->rebuild();
    expectFresh(atr, 0, "rebuilt after the others read the new bars");

    // Only the high of one bar changes in a new load: the calculators
    // reading it, made or rebuilt, see the change.
    LibraryBars changed = barsOf(series);
    changed.high[17] += 5;
    changed.volume[18] += 3;
    const BaseIntervalHolder reloaded = libraryHolder(changed);
    series->perform([&] { series->finishLoading(reloaded, std::nullopt, -1, false); });
    const auto channel = cases[which("channel")].make(series);
    expectFresh(channel, which("channel"), "made after a load");
    atr->rebuild();
    expectFresh(atr, 0, "rebuilt after a load");
    const auto vwap = cases[which("VWAP")].make(series);
    expectFresh(vwap, which("VWAP"), "made after a load");
}

TEST(IndicatorLibraryTest, StatefulCalculatorsFollowTheirBars) {
    {
        // SAR: the factor grows by repeated addition up to its cap; a touch
        // of the SAR reverses the trend, at the previous extreme.
        LibraryBars b;
        for (int i = 0; i < 14; ++i) {
            b.open.push_back(10 + i);
            b.close.push_back(10.5 + i);
            b.high.push_back(11 + i);
            b.low.push_back(9.9 + i);
        }
        const auto sar = IndSARDataSource::make(librarySeries(b), 0.02, 0.2);
        const auto sarAt = [&](std::int64_t i) { return lastOf(*sar, IndSARDataSource::sarIndex, i); };
        // Bar 2: EP 12 (bar 1's high), AF 0.02 before the bar's own extreme.
        EXPECT_DOUBLE_EQ(sarAt(2), 9.9 + 0.02 * (12 - 9.9));
        for (std::int64_t i = 0; i < 14; ++i)
            EXPECT_EQ(lastOf(*sar, IndSARDataSource::trendIndex, i), 1) << i;
        // Every bar a new high: bar 11 runs on nine steps added up, bar 12 on
        // ten, capped.
        EXPECT_EQ(sarAt(11), sarAt(10) + 0.19999999999999998 * (b.high[10] - sarAt(10)));
        EXPECT_EQ(sarAt(12), sarAt(11) + 0.2 * (b.high[11] - sarAt(11)));
        EXPECT_EQ(sarAt(13), sarAt(12) + 0.2 * (b.high[12] - sarAt(12)));

        b.low[13] = sarAt(13);
        const auto touched = IndSARDataSource::make(librarySeries(b), 0.02, 0.2);
        EXPECT_EQ(lastOf(*touched, IndSARDataSource::trendIndex, 13), -1);
        EXPECT_EQ(lastOf(*touched, IndSARDataSource::sarIndex, 13), b.high[13]);
        // Two bars: nothing.
        const auto two = IndSARDataSource::make(librarySeries(closesOnly({1, 2})), 0.02, 0.2);
        for (const auto& output : two->dataSets()) {
            EXPECT_EQ(output->count(), 2);
            EXPECT_TRUE(std::isnan((*output)[0]) && std::isnan((*output)[1]));
        }
    }
    {
        // ZigZag, depth 3, deviation 5 ticks of 0.00001: bars 0 to 3 set no
        // direction; a higher high starts the up leg, drawn from low(0) and
        // rewritten as it extends.
        LibraryBars b = closesOnly({10, 10, 10, 10, 11, 12, 13});
        const auto started = IndZZDataSource::make(librarySeries(closesOnly({10, 10, 10, 10, 11})), 3, 5);
        for (const auto& output : started->dataSets())
            for (const double v : output->values())
                EXPECT_TRUE(std::isnan(v));
        const auto shorter = IndZZDataSource::make(librarySeries(closesOnly({10, 10, 10, 10, 11, 12})), 3, 5);
        EXPECT_DOUBLE_EQ(lastOf(*shorter, IndZZDataSource::upLegIndex, 3), 12 - 2 * 2.0 / 5);
        const auto zz = IndZZDataSource::make(librarySeries(b), 3, 5);
        EXPECT_EQ(lastOf(*zz, IndZZDataSource::upLegIndex, 6), 13);
        EXPECT_EQ(lastOf(*zz, IndZZDataSource::upLegIndex, 0), 10);
        EXPECT_DOUBLE_EQ(lastOf(*zz, IndZZDataSource::upLegIndex, 3), 11.5);
        // A pull-back of exactly tick × deviation reverses after depth + 1
        // bars, not after depth.
        const double pull = 13 - IndZZDataSource::fallbackTick * 5;
        for (const auto& [bars, reverses] : {std::pair{4, true}, std::pair{3, false}}) {
            LibraryBars pulled = b;
            for (int k = 0; k < bars; ++k) {
                for (auto* v : {&pulled.open, &pulled.close, &pulled.high, &pulled.low})
                    v->push_back(k + 1 == bars ? pull : 12.99999);
            }
            const auto r = IndZZDataSource::make(librarySeries(pulled), 3, 5);
            const auto lastIndex = static_cast<std::int64_t>(pulled.size()) - 1;
            EXPECT_EQ(std::isnan(lastOf(*r, IndZZDataSource::downLegIndex, lastIndex)), !reverses) << bars;
        }
    }
    {
        // VWAP: the forming bar calculated again with a larger volume counts
        // once.
        // Days start at UTC midnight.
        ASSERT_TRUE(setSystemTimeZone("UTC"));
        const auto series = librarySeries(closesOnly({10, 20}));
        const auto vwap = IndVWAPDataSource::make(series, false, 1, 1, 0, kLibraryDay, 1);
        EXPECT_EQ(lastOf(*vwap, IndVWAPDataSource::vwapLineIndex, 1), 15);
        series->perform([&] {
            series->nonEmptyCashArray().bar(1).volume = 30;
            vwap->calculate(1);
            vwap->calculate(1);
        });
        EXPECT_EQ(lastOf(*vwap, IndVWAPDataSource::vwapLineIndex, 1), (100 + 600) / 40.0);
    }
}

TEST(IndicatorLibraryTest, VWAPWindowsAndPeriods) {
    // Days start at UTC midnight.
    ASSERT_TRUE(setSystemTimeZone("UTC"));
    constexpr std::int64_t hour = 3'600'000;
    const std::int64_t day0 = 1'800'000'000'000 - 1'800'000'000'000 % kLibraryDay;
    // Half-hourly bars over three days.
    LibraryBars b;
    for (int i = 0; i < 144; ++i) {
        const double c = 100 + (i % 17);
        for (auto* v : {&b.open, &b.close, &b.high, &b.low})
            v->push_back(c);
        b.volume.push_back(1 + i % 5);
        b.time.push_back(day0 + i * hour / 2);
    }
    struct WindowCase {
        const char* what;
        std::int64_t days, from, to;
    };
    const WindowCase cases[] = {
        {"9:30 to 16:00", 1, 9 * hour + hour / 2, 16 * hour},
        {"22:00 to 6:00", 1, 22 * hour, 6 * hour},
        {"equal bounds", 1, 0, 0},
        {"three days", 3, 9 * hour, 17 * hour},
        {"days below 1", 0, 0, 24 * hour},
    };
    for (const auto& c : cases) {
        const auto vwap = IndVWAPDataSource::make(librarySeries(b), true, 1, c.days, c.from, c.to, 1);
        expectLibraryOutputs(*vwap, refVWAP(b, std::max<std::int64_t>(c.days, 1), c.from, c.to, false),
                             c.what);
    }
    // 9:30 to 16:00: the bar at 16:00 is not counted, the one at 9:30 is.
    const auto session =
        IndVWAPDataSource::make(librarySeries(b), true, 1, 1, 9 * hour + hour / 2, 16 * hour, 1);
    EXPECT_TRUE(std::isnan(lastOf(*session, 0, 18)));
    EXPECT_FALSE(std::isnan(lastOf(*session, 0, 19)));
    EXPECT_TRUE(std::isnan(lastOf(*session, 0, 32)));

    // Daily and range bars count every bar; ticks, seconds and Renko none.
    LibraryBars days = b;
    for (std::size_t i = 0; i < days.size(); ++i)
        days.time[i] = day0 + static_cast<std::int64_t>(i) * kLibraryDay;
    for (const std::int64_t period : {std::int64_t{1440}, std::int64_t{2011}}) {
        const auto vwap = IndVWAPDataSource::make(librarySeries(days, period), true, 1, 5, 0, hour, 1);
        expectLibraryOutputs(*vwap, refVWAP(days, 5, 0, hour, true), "period " + std::to_string(period));
    }
    const std::pair<std::int64_t, std::int64_t> none[] = {{0, 1}, {-5, 1}, {10093, 1}, {1, 2}};
    for (const auto& [period, aggregation] : none) {
        const auto vwap =
            IndVWAPDataSource::make(librarySeries(b, period), true, 1, 1, 0, kLibraryDay, aggregation);
        for (const auto& output : vwap->dataSets())
            for (const double v : output->values())
                EXPECT_TRUE(std::isnan(v)) << period << " " << aggregation;
    }
    EXPECT_EQ(aggregationTypeFromRaw(3), std::nullopt);
    const auto vwap = IndVWAPDataSource::make(librarySeries(b), true, 1, 1, 0, kLibraryDay, 5);
    EXPECT_EQ(vwap->aggregationType(), AggregationType::time);
}

TEST(IndicatorLibraryTest, DirectionalAndVolumeKnownValues) {
    {
        // ADX 14: NaN at 0; moves from 1; smoothed lines, DI, DX and ADX from
        // 13, the ADX there DX × 100 / 14.
        const auto adx = IndADXDataSource::make(librarySeries(libraryFixture()), 14);
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_TRUE(std::isnan(lastOf(*adx, k, 0))) << k;
        EXPECT_FALSE(std::isnan(lastOf(*adx, IndADXDataSource::plusDMIndex, 1)));
        EXPECT_TRUE(std::isnan(lastOf(*adx, IndADXDataSource::smoothedTRIndex, 12)));
        EXPECT_TRUE(std::isnan(lastOf(*adx, IndADXDataSource::adxIndex, 12)));
        EXPECT_DOUBLE_EQ(lastOf(*adx, IndADXDataSource::adxIndex, 13),
                         lastOf(*adx, IndADXDataSource::dxIndex, 13) * 100 / 14);
        // Identical bars: TR and DM 0, NaN DI and DX, ADX 0.
        const auto flat = IndADXDataSource::make(librarySeries(closesOnly(Values(20, 5.0))), 5);
        EXPECT_EQ(lastOf(*flat, IndADXDataSource::trIndex, 10), 0);
        EXPECT_TRUE(std::isnan(lastOf(*flat, IndADXDataSource::plusDIIndex, 10)));
        EXPECT_TRUE(std::isnan(lastOf(*flat, IndADXDataSource::dxIndex, 10)));
        EXPECT_EQ(lastOf(*flat, IndADXDataSource::adxIndex, 10), 0);
    }
    {
        // Ichimoku 9/26/52: nothing over 51 bars, index 51 alone over 52.
        const auto short51 = IndICHDataSource::make(librarySeries(libraryFixture(51)), 9, 26, 52);
        for (const auto& output : short51->dataSets())
            for (const double v : output->values())
                EXPECT_TRUE(std::isnan(v));
        const auto bars52 = libraryFixture(52);
        const auto full = IndICHDataSource::make(librarySeries(bars52), 9, 26, 52);
        EXPECT_TRUE(std::isnan(lastOf(*full, IndICHDataSource::tenkanIndex, 50)));
        EXPECT_EQ(lastOf(*full, IndICHDataSource::chikouIndex, 51), bars52.close[51]);
    }
    {
        // MFI: rising flows only, or equal flows, give 100.
        for (const auto& closes : {Values{1, 2, 3, 4, 5, 6}, Values(6, 3.0)}) {
            const auto mfi = IndMFIDataSource::make(librarySeries(closesOnly(closes)), 3);
            EXPECT_EQ(lastOf(*mfi, IndMFIDataSource::mfiLineIndex, 5), 100);
        }
        // OBV: NaN, the volume of bar 0, then by the close's sign.
        LibraryBars b = closesOnly({5, 6, 4, 4});
        b.volume = {7, 3, 2, 9};
        const auto obv = IndOBVDataSource::make(librarySeries(b));
        EXPECT_TRUE(std::isnan(lastOf(*obv, 0, 0)));
        EXPECT_EQ(lastOf(*obv, 0, 1), 7);
        EXPECT_EQ(lastOf(*obv, 0, 2), 5);
        EXPECT_EQ(lastOf(*obv, 0, 3), 5);
        // PVI: volumes 100, 90, 120 and closes 10, 11, 12.
        LibraryBars v = closesOnly({10, 11, 12, 12});
        v.volume = {100, 90, 120, 130};
        const auto pvi = IndPVIDataSource::make(librarySeries(v), 3, EPriceType::close, 1);
        EXPECT_EQ(lastOf(*pvi, 0, 0), 1);
        EXPECT_EQ(lastOf(*pvi, 0, 1), 1);
        EXPECT_EQ(lastOf(*pvi, 0, 2), 1 + 1.0 / 11);
        EXPECT_TRUE(std::isnan(lastOf(*pvi, IndPVIDataSource::pviSignalIndex, 1)));
        EXPECT_EQ(lastOf(*pvi, IndPVIDataSource::pviSignalIndex, 2), (1 + 1 + 1 + 1.0 / 11) / 3);
        const auto one = IndPVIDataSource::make(librarySeries(v), 1, EPriceType::close, 1);
        for (const double s : one->dataSet(IndPVIDataSource::pviSignalIndex)->values())
            EXPECT_TRUE(std::isnan(s));
    }
}

} // namespace
} // namespace quantelo
