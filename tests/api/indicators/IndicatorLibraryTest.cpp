// The band, channel, oscillator and volatility calculators: each against a
// reference written from its formula over plain vectors, live bars against a
// fresh build, the documented cases and what the setters do.

#include "foundation/numbers/NotANumber.h"
#include "history/series/CashItem.h"
#include "indicators/IndATRDataSource.h"
#include "indicators/IndAroonDataSource.h"
#include "indicators/IndBBDataSource.h"
#include "indicators/IndBBFDataSource.h"
#include "indicators/IndCCIDataSource.h"
#include "indicators/IndCMODataSource.h"
#include "indicators/IndMACDDataSource.h"
#include "indicators/IndMomentumDataSource.h"
#include "indicators/IndPriceChannelDataSource.h"
#include "indicators/IndROCDataSource.h"
#include "indicators/IndRSIDataSource.h"
#include "indicators/IndSDDataSource.h"
#include "indicators/IndStochasticDataSource.h"
#include "instruments/Quote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Values = std::vector<double>;
using Outputs = std::vector<Values>;

struct LibraryBars {
    Values open, high, low, close;
    std::size_t size() const { return close.size(); }
};

// 40 bars: a wave with a flat stretch (10 to 14) and a zero close at 20.
LibraryBars libraryFixture(std::size_t n = 40) {
    LibraryBars b;
    for (std::size_t i = 0; i < n; ++i) {
        double o = 100 + 3 * std::sin(static_cast<double>(i) * 0.7) + static_cast<double>(i) * 0.1;
        double c = o + std::cos(static_cast<double>(i) * 1.3);
        double h = std::max(o, c) + 0.25 + static_cast<double>(i % 3) * 0.1;
        double l = std::min(o, c) - 0.5;
        if (i >= 10 && i <= 14)
            o = c = h = l = 101.5;
        if (i == 20) {
            c = 0;
            l = 0;
        }
        b.open.push_back(o);
        b.high.push_back(h);
        b.low.push_back(l);
        b.close.push_back(c);
    }
    return b;
}

std::shared_ptr<CashItem> librarySeries(const LibraryBars& b) {
    auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr),
                                 SymbolID(1, 7), true, nullptr);
    BaseIntervalHolder bars(1);
    std::vector<BaseIntervalHolder::BarPtr> list;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto t = 1'800'000'000'000 + static_cast<std::int64_t>(i) * 60'000;
        auto bar = BaseInterval::withRange(t, t + 60'000, 1);
        bar->open = b.open[i];
        bar->high = b.high[i];
        bar->low = b.low[i];
        bar->close = b.close[i];
        bar->volume = 10;
        list.push_back(std::move(bar));
    }
    bars.setArray(std::move(list));
    series->perform([&] { series->finishLoading(bars, std::nullopt, -1, false); });
    return series;
}

// ---- References over plain vectors

double at(const Values& x, std::int64_t k) {
    return k >= 0 && k < static_cast<std::int64_t>(x.size()) ? x[static_cast<std::size_t>(k)] : 0.0;
}

Values nanValues(std::size_t n) { return Values(n, kNaN); }

Values refSMA(const Values& x, std::int64_t p) {
    auto out = nanValues(x.size());
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(x.size()); ++i) {
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j)
            sum += std::isnan(at(x, i - j)) ? 0 : at(x, i - j);
        out[static_cast<std::size_t>(i)] = sum / static_cast<double>(p);
    }
    return out;
}

Values refEMA(const Values& x, std::int64_t p) {
    auto out = refSMA(x, p);
    for (std::size_t i = static_cast<std::size_t>(p); i < x.size(); ++i)
        out[i] = out[i - 1] + 2.0 / static_cast<double>(p + 1) * (x[i] - out[i - 1]);
    return out;
}

Values typical(const LibraryBars& b) {
    Values out;
    for (std::size_t i = 0; i < b.size(); ++i)
        out.push_back((b.high[i] + b.low[i] + b.close[i]) / 3);
    return out;
}

Values refSD(const Values& x, std::int64_t p) {
    const auto m = refSMA(x, p);
    auto out = nanValues(x.size());
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(x.size()); ++i) {
        double s = 0;
        for (std::int64_t k = 0; k < p; ++k)
            s += (at(x, i - k) - m[i]) * (at(x, i - k) - m[i]);
        out[static_cast<std::size_t>(i)] = std::sqrt(s / static_cast<double>(p - 1));
    }
    return out;
}

Outputs refATR(const LibraryBars& b, std::int64_t p) {
    Values tr;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double cp = i == 0 ? b.open[0] : b.close[i - 1];
        tr.push_back(
            std::max({std::fabs(b.high[i] - b.low[i]), std::fabs(b.high[i] - cp), std::fabs(b.low[i] - cp)}));
    }
    return {tr, refSMA(tr, p)};
}

Outputs refBB(const Values& x, std::int64_t p, double dev) {
    const auto m = refSMA(x, p);
    Outputs out(3, nanValues(x.size()));
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(x.size()); ++i) {
        double v = 0;
        for (std::int64_t j = 0; j < p; ++j)
            v += (at(x, i - j) - m[i]) * (at(x, i - j) - m[i]);
        const double s = std::sqrt(v / static_cast<double>(p));
        out[0][i] = m[i] + s * dev;
        out[1][i] = m[i];
        out[2][i] = m[i] - s * dev;
    }
    return out;
}

Outputs refBBF(const LibraryBars& b, std::int64_t p, double dev) {
    const auto s = refSD(b.close, p);
    const auto m = refSMA(b.close, p);
    Outputs out(3, nanValues(b.size()));
    for (std::size_t i = static_cast<std::size_t>(p - 1); i < b.size(); ++i) {
        out[0][i] = s[i] * dev;
        out[1][i] = -s[i] * dev;
        out[2][i] = b.close[i] - m[i];
    }
    return out;
}

Outputs refChannel(const LibraryBars& b, std::int64_t p) {
    Outputs out(2, nanValues(b.size()));
    for (std::int64_t i = p; i < static_cast<std::int64_t>(b.size()); ++i) {
        double up = -std::numeric_limits<double>::max(), dn = std::numeric_limits<double>::max();
        for (std::int64_t j = 0; j < p; ++j) {
            up = std::max(up, at(b.high, i - j));
            dn = std::min(dn, at(b.low, i - j));
        }
        out[0][i] = up;
        out[1][i] = dn;
    }
    return out;
}

Outputs refAroon(const LibraryBars& b, std::int64_t p) {
    Outputs out(2, nanValues(b.size()));
    for (std::int64_t i = p; i < static_cast<std::int64_t>(b.size()); ++i) {
        // The age of the most recent extreme of the window.
        std::int64_t hiAge = 0, loAge = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            if (at(b.high, i - j) > at(b.high, i - hiAge))
                hiAge = j;
            if (at(b.low, i - j) < at(b.low, i - loAge))
                loAge = j;
        }
        out[1][i] = 100.0 * (1 - static_cast<double>(hiAge) / static_cast<double>(p));
        out[0][i] = 100.0 * (1 - static_cast<double>(loAge) / static_cast<double>(p));
    }
    return out;
}

Outputs refCCI(const LibraryBars& b, std::int64_t p) {
    const auto x = typical(b);
    const auto m = refSMA(x, p);
    Outputs out(1, nanValues(b.size()));
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(b.size()); ++i) {
        double md = 0;
        for (std::int64_t j = 0; j < p; ++j)
            md += std::fabs(at(x, i - j) - m[i]);
        md /= static_cast<double>(p);
        out[0][i] = (x[i] - m[i]) / (md * 0.015);
    }
    return out;
}

Outputs refCMO(const Values& x, std::int64_t p) {
    Outputs out(1, nanValues(x.size()));
    for (std::int64_t i = p; i < static_cast<std::int64_t>(x.size()); ++i) {
        double up = 0, down = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            const double d = at(x, i - j) - at(x, i - j - 1);
            (d > 0 ? up : down) += std::fabs(d);
        }
        out[0][i] = (up - down) / (down + up) * 100;
    }
    return out;
}

Outputs refMACD(const Values& x, std::int64_t signal, std::int64_t fast, std::int64_t slow) {
    const auto f = refEMA(x, fast), s = refEMA(x, slow);
    Outputs out(3, nanValues(x.size()));
    const auto start = static_cast<std::size_t>(std::max(fast, slow) + signal - 1);
    for (std::size_t i = static_cast<std::size_t>(signal - 1); i < x.size(); ++i) {
        out[1][i] = f[i] - s[i];
        if (i == start) {
            double sum = 0;
            for (std::size_t j = 0; j < static_cast<std::size_t>(signal); ++j)
                sum += out[1][i - j];
            out[2][i] = sum / static_cast<double>(signal);
        } else if (i > start) {
            out[2][i] = out[2][i - 1] + 2.0 / static_cast<double>(signal + 1) * (out[1][i] - out[2][i - 1]);
        }
        out[0][i] = out[1][i] - out[2][i];
    }
    return out;
}

Outputs refShift(const Values& x, std::int64_t p, bool percent) {
    Outputs out(1, nanValues(x.size()));
    for (std::size_t i = static_cast<std::size_t>(p); i < x.size(); ++i)
        out[0][i] = percent ? (x[i] - x[i - p]) * 100 / x[i - p] : x[i] - x[i - p];
    return out;
}

Outputs refRSI(const Values& c, std::int64_t p) {
    Outputs out(3, Values(c.size(), 0.0));
    for (std::size_t i = 1; i < c.size(); ++i) {
        out[0][i] = c[i] > c[i - 1] ? c[i] - c[i - 1] : 0;
        out[1][i] = c[i] < c[i - 1] ? c[i - 1] - c[i] : 0;
    }
    const auto up = refSMA(out[0], p), down = refSMA(out[1], p);
    out[2] = nanValues(c.size());
    for (std::size_t i = static_cast<std::size_t>(p - 1); i < c.size(); ++i)
        out[2][i] = 100 - 100 / (down[i] != 0 ? up[i] / down[i] + 1 : 101);
    return out;
}

Outputs refStochastic(const LibraryBars& b, std::int64_t p, std::int64_t k, std::int64_t d) {
    Outputs out(3, nanValues(b.size()));
    const auto n = static_cast<std::int64_t>(b.size());
    for (std::int64_t i = p - 1; i < n; ++i) {
        double hh = -1e308 * 10, ll = 1e308 * 10;
        for (std::int64_t j = 0; j < p; ++j) {
            hh = std::max(hh, at(b.high, i - j));
            ll = std::min(ll, at(b.low, i - j));
        }
        out[0][i] = std::fabs(hh - ll) < 1e-9 ? 0 : (b.close[i] - ll) * 100 / (hh - ll);
    }
    const auto mean = [&](const Values& v, std::int64_t i, std::int64_t w) {
        double s = 0;
        for (std::int64_t j = 0; j < w; ++j)
            s += i - j >= 0 && !std::isnan(v[i - j]) ? v[i - j] : 0;
        return s / static_cast<double>(w);
    };
    for (std::int64_t i = p + k - 2; i < n; ++i)
        out[1][i] = mean(out[0], i, k);
    for (std::int64_t i = p + k + d - 3; i < n; ++i)
        out[2][i] = mean(out[1], i, d);
    return out;
}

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
    };
}

TEST(IndicatorLibraryTest, EveryCalculatorEqualsItsReference) {
    const auto bars = libraryFixture();
    const auto series = librarySeries(bars);
    for (const auto& c : libraryCases())
        expectLibraryOutputs(*c.make(series), c.reference(bars), c.what);
}

TEST(IndicatorLibraryTest, TooFewBarsAndAnEmptySeriesGiveNoValues) {
    // A series shorter than each first window, and one without bars: every
    // output is as long as the bars and NaN (the RSI's moves excepted).
    for (const std::size_t n : {std::size_t{3}, std::size_t{0}}) {
        const auto series = librarySeries(libraryFixture(n));
        for (const auto& c : libraryCases()) {
            const auto calculator = c.make(series);
            EXPECT_TRUE(calculator->finishBuild()) << c.what;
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

TEST(IndicatorLibraryTest, LiveBarsGiveWhatAFreshBuildGives) {
    const auto bars = libraryFixture();
    const auto series = librarySeries(bars);
    std::vector<std::shared_ptr<IndDataSource>> live;
    for (const auto& c : libraryCases())
        live.push_back(c.make(series));
    // Five bars open, each then moves (its forming values computed again,
    // twice: the second time changes nothing).
    const auto last = 1'800'000'000'000 + 39 * 60'000;
    for (int k = 1; k <= 5; ++k) {
        const auto t = last + k * 60'000;
        series->perform([&] {
            series->processQuote(libraryTrade(t + 1000, 100 + k), KXSubscriptionType::quoteLevel3);
            series->processQuote(libraryTrade(t + 2000, 103 - k * 0.5), KXSubscriptionType::quoteLevel3);
            series->processQuote(libraryTrade(t + 3000, 101 + k * 0.25), KXSubscriptionType::quoteLevel3);
            for (const auto& calculator : live) {
                calculator->calculate(series->count() - 1);
                calculator->calculate(series->count() - 1);
            }
        });
    }
    std::int64_t count = 0;
    series->perform([&] { count = series->count(); });
    ASSERT_EQ(count, 45);

    const auto fresh = librarySeries([&] {
        LibraryBars copy;
        series->perform([&] {
            for (std::int64_t i = 0; i < series->count(); ++i) {
                const auto& bar = series->nonEmptyCashArray().bar(i);
                copy.open.push_back(bar.open);
                copy.high.push_back(bar.high);
                copy.low.push_back(bar.low);
                copy.close.push_back(bar.close);
            }
        });
        return copy;
    }());
    const auto cases = libraryCases();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto built = cases[k].make(fresh);
        Outputs expected;
        for (const auto& output : built->dataSets())
            expected.push_back(output->values());
        // The averages' builds keep running sums where the live step sums
        // each window: the same numbers to the last few bits.
        expectLibraryOutputs(*live[k], expected, std::string("live ") + cases[k].what, 1e-12);
    }
}

} // namespace
} // namespace quantelo
