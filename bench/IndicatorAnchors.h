/*
 * Feeds the same generated bars to two implementations of each indicator, so that their speed and
 * their results can be set side by side. libMinuteBars makes the bars; libSeries wraps them for
 * the calculators, while readPrices copies them into the vectors that the anchor loops take.
 * libraryEntries ties each calculator's factory to its anchor and to the output index the two
 * share, and libAgrees compares two such outputs. NaN stands for "no value at this bar"
 * throughout, so the index of a loop's first value is part of its result. Several anchors index
 * early bars without checking the length, the longest such need being the 35 bars of anchorMACD.
 */
#pragma once

// The indicator calculators as the benchmarks make them, and a hand-written
// loop of each one's formula (the bars' prices read into plain vectors
// first, the same window rescans, the same inner averages); the minute bars
// they run over.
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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quantelo::bench::indicators {

using Vec = std::vector<double>;
inline constexpr std::int64_t kLibMinute = 60'000;
inline constexpr std::int64_t kLibDay = 86'400'000;
// The integer division drops the time of day: 1,800,000,000,000 / 86,400,000 is 20,833, which
// multiplied back gives 1,799,971,200,000, eight hours earlier and exactly at a UTC midnight. The
// bars of anchorVWAP's first day therefore fill that day from its start.
inline constexpr std::int64_t kLibStart = 1'800'000'000'000 / kLibDay * kLibDay;

// Counts the processor time of the whole process, so work done on other threads is included and
// time spent waiting is not. Only the difference between two calls is meaningful.
inline double libCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline BaseIntervalHolder libMinuteBars(std::int64_t n) {
    // The seed is fixed, so repeated runs of one build get the same bars. The draws come in a set
    // order, three steps and then a volume for each bar, and adding or moving a draw changes all
    // the prices after it.
    std::mt19937_64 random(7);
    std::normal_distribution<double> step(0, 0.0005);
    std::uniform_real_distribution<double> volume(1, 50);
    std::vector<BaseIntervalHolder::BarPtr> bars;
    bars.reserve(static_cast<std::size_t>(n));
    double price = 1.1;
    for (std::int64_t i = 0; i < n; ++i) {
        auto bar = BaseInterval::withRange(kLibStart + i * kLibMinute, kLibStart + (i + 1) * kLibMinute, 1);
        bar->open = price;
        price += step(random);
        bar->close = price;
        // Taking the absolute value of the step keeps the high at or above both open and close,
        // and the line below keeps the low at or under them, which the range formulas rely on.
        bar->high = std::max(bar->open, bar->close) + std::fabs(step(random));
        bar->low = std::min(bar->open, bar->close) - std::fabs(step(random));
        // Rounding a draw from 1 to 50 gives a whole number of at least 1, so the volume sum that
        // anchorVWAP divides by cannot be zero.
        bar->volume = std::round(volume(random));
        bars.push_back(std::move(bar));
    }
    BaseIntervalHolder holder(1);
    holder.setArray(std::move(bars));
    return holder;
}

inline std::shared_ptr<CashItem> libSeries(const BaseIntervalHolder& bars) {
    auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr), SymbolID(1, 7),
                                 true, nullptr);
    // The block captures both the series and the bars by reference, so it relies on perform having
    // run it before returning.
    series->perform([&] { series->finishLoading(bars, std::nullopt, -1, false); });
    return series;
}

// ---- The hand-written loops

struct Prices {
    Vec open, high, low, close, volume;
    std::vector<std::int64_t> time;
};

// Copies each field into its own vector, so an anchor walks contiguous doubles and follows no bar
// pointers. The copy happens before an anchor is called and is not part of the anchor's own work.
inline Prices readPrices(const BaseIntervalHolder& bars) {
    Prices p;
    const auto n = static_cast<std::size_t>(bars.count());
    for (auto* v : {&p.open, &p.high, &p.low, &p.close, &p.volume})
        v->resize(n);
    p.time.resize(n);
    const auto& array = bars.array();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& b = *array[i];
        p.open[i] = b.open;
        p.high[i] = b.high;
        p.low[i] = b.low;
        p.close[i] = b.close;
        p.volume[i] = b.volume;
        p.time[i] = b.leftTimeTicks;
    }
    return p;
}

// Starting from NaN lets a loop skip its warm-up bars and still return a vector as long as its
// input, with values lined up by bar index.
inline Vec nans(std::size_t n) { return Vec(n, std::nan("")); }

// The simple average with running sums, as the library's build keeps them.
inline Vec sma(const Vec& x, std::size_t p) {
    auto out = nans(x.size());
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
        // The value leaving the window is subtracted before the average is taken. With p = 3 and
        // 1, 2, 3, 4 the sum is 6 at index 2, giving 2, then 6 + 4 - 1 = 9 at index 3, giving 3. A
        // NaN in the input would stay in the running sum for good, so callers pass complete
        // vectors.
        if (i >= p)
            sum -= x[i - p];
        if (i + 1 >= p)
            out[i] = sum / static_cast<double>(p);
    }
    return out;
}

// Seeds the average with the plain mean of the first p values, then moves it towards each new
// value by 2 / (p + 1) of the gap. With p = 3 and 1, 2, 3, 4 the seed at index 2 is 2, the factor
// 0.5, and index 3 gets 2 + 0.5 * (4 - 2) = 3. Input shorter than p gives NaN only.
inline Vec ema(const Vec& x, std::size_t p) {
    auto out = nans(x.size());
    if (x.size() < p)
        return out;
    double sum = 0;
    for (std::size_t i = 0; i < p; ++i)
        sum += x[i];
    double v = sum / static_cast<double>(p);
    out[p - 1] = v;
    const double k = 2.0 / static_cast<double>(p + 1);
    for (std::size_t i = p; i < x.size(); ++i) {
        v += k * (x[i] - v);
        out[i] = v;
    }
    return out;
}

inline Vec typicalOf(const Prices& b) {
    Vec t(b.close.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = (b.high[i] + b.low[i] + b.close[i]) / 3;
    return t;
}

using Anchor = std::function<Vec(const Prices&)>;

inline Vec anchorATR(const Prices& b) {
    Vec tr(b.close.size());
    for (std::size_t i = 0; i < tr.size(); ++i) {
        // The first bar has no previous close, so its own open takes that place. For a later bar
        // with high 10, low 9 and previous close 8 the true range is max(1, 2, 1) = 2, which
        // counts the gap as well as the bar's height.
        const double cp = i ? b.close[i - 1] : b.open[0];
        tr[i] = std::max({b.high[i] - b.low[i], std::fabs(b.high[i] - cp), std::fabs(b.low[i] - cp)});
    }
    return sma(tr, 13);
}

// Measures the whole window against the mean at its last bar, m[i], which is why it rescans p
// values for each bar. The divisor is separate from p so that callers can choose: 20 over 20 bars
// gives the population form, 19 the sample form. p has to be at least 1, since p - 1 is unsigned.
inline Vec deviation(const Vec& x, const Vec& m, std::size_t p, double divisor) {
    auto out = nans(x.size());
    for (std::size_t i = p - 1; i < x.size(); ++i) {
        double s = 0;
        for (std::size_t k = 0; k < p; ++k)
            s += (x[i - k] - m[i]) * (x[i - k] - m[i]);
        out[i] = std::sqrt(s / divisor);
    }
    return out;
}

inline Vec anchorSD(const Prices& b) { return deviation(b.close, sma(b.close, 20), 20, 19); }

inline Vec anchorBB(const Prices& b) {
    const auto m = sma(b.close, 20);
    const auto s = deviation(b.close, m, 20, 20);
    auto lower = nans(m.size());
    // Both the mean and the deviation have their first value at index 19. A mean of 1.1 with a
    // deviation of 0.001 puts the lower band at 1.098.
    for (std::size_t i = 19; i < m.size(); ++i)
        lower[i] = m[i] - s[i] * 2;
    return lower;
}

inline Vec anchorBBF(const Prices& b) {
    const auto s = deviation(b.close, sma(b.close, 20), 20, 19);
    const auto m = sma(b.close, 20);
    auto distance = nans(m.size());
    Vec up(m.size()), down(m.size());
    for (std::size_t i = 19; i < m.size(); ++i) {
        up[i] = s[i] * 2;
        down[i] = -s[i] * 2;
        // The returned value is signed: positive when the close is above its 20-bar mean, negative
        // below it.
        distance[i] = b.close[i] - m[i];
    }
    return distance;
}

inline Vec anchorChannel(const Prices& b) {
    auto lo = nans(b.low.size());
    Vec hi(b.high.size());
    // A ten-bar window is already full at index 9, but the first value is written at 10. libAgrees
    // compares NaN positions, so moving this start changes the outcome of a comparison.
    for (std::size_t i = 10; i < b.low.size(); ++i) {
        // These are the lowest and highest finite doubles, so the first bar scanned replaces both.
        double up = -1.7976931348623157e308, dn = 1.7976931348623157e308;
        for (std::size_t j = 0; j < 10; ++j) {
            up = std::max(up, b.high[i - j]);
            dn = std::min(dn, b.low[i - j]);
        }
        hi[i] = up;
        lo[i] = dn;
    }
    return lo;
}

inline Vec anchorAroon(const Prices& b) {
    auto up = nans(b.high.size());
    Vec down(b.high.size());
    for (std::size_t i = 14; i < b.high.size(); ++i) {
        std::size_t hiAge = 0, loAge = 0;
        double hh = b.high[i], ll = b.low[i];
        for (std::size_t j = 1; j < 14; ++j) {
            // The strict comparison keeps the newest of equal highs, and therefore the smallest
            // age; the lows work the same way.
            if (b.high[i - j] > hh) {
                hh = b.high[i - j];
                hiAge = j;
            }
            if (b.low[i - j] < ll) {
                ll = b.low[i - j];
                loAge = j;
            }
        }
        // A high set on the current bar gives 100, one set seven bars ago gives (1 - 7 / 14) * 100
        // = 50, and the oldest age the scan can find, 13, gives about 7.1.
        up[i] = (1 - static_cast<double>(hiAge) / 14) * 100;
        down[i] = (1 - static_cast<double>(loAge) / 14) * 100;
    }
    return up;
}

inline Vec anchorCCI(const Prices& b) {
    const auto x = typicalOf(b);
    const auto m = sma(x, 14);
    auto out = nans(x.size());
    for (std::size_t i = 13; i < x.size(); ++i) {
        // The mean deviation needs a full rescan, because m[i] moves with each bar and changes all
        // 14 distances at once. With a price 0.003 above the mean and a mean deviation of 0.002,
        // the result is 0.003 / 0.00003 = 100.
        double md = 0;
        for (std::size_t j = 0; j < 14; ++j)
            md += std::fabs(x[i - j] - m[i]);
        out[i] = (x[i] - m[i]) / (md / 14 * 0.015);
    }
    return out;
}

inline Vec anchorCMO(const Prices& b) {
    auto out = nans(b.close.size());
    // Nine changes need ten closes, so index 9 is the first with a complete window. Gains of 6 and
    // losses of 2 give (6 - 2) / 8 * 100 = 50.
    for (std::size_t i = 9; i < out.size(); ++i) {
        double up = 0, down = 0;
        for (std::size_t j = 0; j < 9; ++j) {
            const double d = b.close[i - j] - b.close[i - j - 1];
            up += std::max(d, 0.0);
            down += std::max(-d, 0.0);
        }
        out[i] = (up - down) / (down + up) * 100;
    }
    return out;
}

inline Vec anchorMACD(const Prices& b) {
    const auto f = ema(b.close, 12), s = ema(b.close, 26);
    auto line = nans(f.size()), signal = nans(f.size());
    // The loop starts before the slow average exists, but that average is NaN up to index 24 and
    // the difference stays NaN with it, so the first real line value is at 25.
    for (std::size_t i = 8; i < f.size(); ++i)
        line[i] = f[i] - s[i];
    double sum = 0;
    for (std::size_t j = 0; j < 9; ++j)
        sum += line[34 - j];
    // The seed is the mean of line[26] to line[34], all of them real values. Index 34 is written
    // without a length check, so at least 35 bars are required. From there the factor 0.2 is 2 /
    // (9 + 1), the usual one for nine periods.
    signal[34] = sum / 9;
    for (std::size_t i = 35; i < f.size(); ++i)
        signal[i] = signal[i - 1] + 0.2 * (line[i] - signal[i - 1]);
    // The histogram, the calculator's third output.
    auto histogram = nans(f.size());
    for (std::size_t i = 34; i < f.size(); ++i)
        histogram[i] = line[i] - signal[i];
    // Nothing in this function reads the histogram again; without this call the compiler would be
    // free to remove the loop that fills it.
    benchmark::DoNotOptimize(histogram.data());
    return signal;
}

inline Vec anchorMomentum(const Prices& b) {
    auto out = nans(b.close.size());
    for (std::size_t i = 10; i < out.size(); ++i)
        out[i] = b.close[i] - b.close[i - 10];
    return out;
}

inline Vec anchorROC(const Prices& b) {
    auto out = nans(b.close.size());
    // The change is a percentage of the older close: from 1.10 to 1.21 over twelve bars gives 10.
    for (std::size_t i = 12; i < out.size(); ++i)
        out[i] = (b.close[i] - b.close[i - 12]) * 100 / b.close[i - 12];
    return out;
}

inline Vec anchorRSI(const Prices& b) {
    const auto n = b.close.size();
    // Index 0 has no earlier close and keeps zero in both vectors. The first result, at index 13,
    // thus averages 13 real changes and that zero over 14.
    Vec up(n, 0.0), down(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
        const double d = b.close[i] - b.close[i - 1];
        up[i] = d > 0 ? d : 0;
        down[i] = d < 0 ? -d : 0;
    }
    const auto u = sma(up, 14), d = sma(down, 14);
    auto out = nans(n);
    for (std::size_t i = 13; i < n; ++i)
        out[i] = 100 - 100 / (d[i] != 0 ? u[i] / d[i] + 1 : 101);
    return out;
}

inline Vec anchorStochastic(const Prices& b) {
    const auto n = b.close.size();
    auto k = nans(n), slow = nans(n), d = nans(n);
    for (std::size_t i = 9; i < n; ++i) {
        double hh = -1.7976931348623157e308, ll = 1.7976931348623157e308;
        for (std::size_t j = 0; j < 10; ++j) {
            hh = std::max(hh, b.high[i - j]);
            ll = std::min(ll, b.low[i - j]);
        }
        // A range under 1e-9 yields 0 instead of dividing by almost nothing. A close of 1.105 in a
        // range of 1.10 to 1.12 gives 25. The two averages that follow start at 11 and 13, the
        // first bars at which each has three values of its input.
        k[i] = hh - ll < 1e-9 ? 0 : (b.close[i] - ll) * 100 / (hh - ll);
        if (i >= 11)
            slow[i] = ((std::isnan(k[i]) ? 0 : k[i]) + (std::isnan(k[i - 1]) ? 0 : k[i - 1]) +
                       (std::isnan(k[i - 2]) ? 0 : k[i - 2])) /
                      3;
        if (i >= 13)
            d[i] = ((std::isnan(slow[i]) ? 0 : slow[i]) + (std::isnan(slow[i - 1]) ? 0 : slow[i - 1]) +
                    (std::isnan(slow[i - 2]) ? 0 : slow[i - 2])) /
                   3;
    }
    return d;
}

inline Vec anchorADX(const Prices& b) {
    const auto n = b.close.size();
    const std::size_t p = 14;
    // Every series the calculator keeps: the directional lines too.
    Vec tr(n, std::nan("")), pdm = tr, mdm = tr, str = tr, spdm = tr, smdm = tr, pdiLine = tr, mdiLine = tr,
                             dx = tr, adx = tr;
    // Averages the p values ending at i and counts a NaN as zero. That matters for the first call,
    // at index 13, whose window includes index 0, where no range or movement was written.
    const auto seed = [&](const Vec& v, std::size_t i) {
        double s = 0;
        for (std::size_t j = 0; j < p; ++j)
            s += std::isnan(v[i - j]) ? 0 : v[i - j];
        return s / static_cast<double>(p);
    };
    for (std::size_t i = 1; i < n; ++i) {
        const double cp = b.close[i - 1];
        tr[i] = std::max({b.high[i] - b.low[i], std::fabs(b.high[i] - cp), std::fabs(cp - b.low[i])});
        const double up = b.high[i] - b.high[i - 1], down = b.low[i - 1] - b.low[i];
        // Just the larger of the two moves counts, and only when positive: up 3 and down 1 give 3
        // and 0, while equal moves give 0 for both.
        pdm[i] = down < up && up > 0 ? up : 0;
        mdm[i] = up < down && down > 0 ? down : 0;
        // The raw range and movements are stored above before bars are skipped, because the
        // seeding at index 13 reads them back.
        if (i + 1 < p)
            continue;
        if (i + 1 == p) {
            str[i] = seed(tr, i);
            spdm[i] = seed(pdm, i);
            smdm[i] = seed(mdm, i);
        } else {
            str[i] = str[i - 1] - str[i - 1] / 14 + tr[i];
            spdm[i] = spdm[i - 1] - spdm[i - 1] / 14 + pdm[i];
            smdm[i] = smdm[i - 1] - smdm[i - 1] / 14 + mdm[i];
        }
        const double pdi = spdm[i] / str[i] * 100, mdi = smdm[i] / str[i] * 100;
        pdiLine[i] = pdi;
        mdiLine[i] = mdi;
        // With both directional values at zero the divisor becomes 1, so dx is 0 and not NaN.
        // Values of 30 and 10 give 20 / 40 = 0.5; dx is a fraction, and the factor 100 is applied
        // in the average below.
        const double sum = pdi + mdi == 0 ? 1 : pdi + mdi;
        dx[i] = std::fabs(pdi - mdi) / sum;
        double total = 0;
        // Bars without a dx count as zero while the divisor stays 14, so the result builds up
        // gradually: at index 13 a single dx of 0.28 gives 0.28 / 14 * 100 = 2.
        for (std::size_t j = 0; j < p; ++j)
            total += std::isnan(dx[i - j]) ? 0 : dx[i - j];
        adx[i] = total / 14 * 100;
    }
    // The two directional lines are written but not returned; these calls keep the compiler from
    // discarding the writes.
    benchmark::DoNotOptimize(pdiLine.data());
    benchmark::DoNotOptimize(mdiLine.data());
    return adx;
}

inline Vec anchorIchimoku(const Prices& b) {
    const auto n = b.close.size();
    auto spanB = nans(n);
    Vec t(n), k(n), a(n), c(n);
    // Gives the midpoint of the highest high and lowest low over the len bars ending at i. It
    // starts from bar i itself, so it needs no sentinel values, and i must be at least len - 1.
    const auto mid = [&](std::size_t len, std::size_t i) {
        double hh = b.high[i], ll = b.low[i];
        for (std::size_t j = 0; j < len; ++j) {
            hh = std::max(hh, b.high[i - j]);
            ll = std::min(ll, b.low[i - j]);
        }
        return (ll + hh) * 0.5;
    };
    // All lines start at 51, where the 52-bar window is first full, although the shorter windows
    // could begin sooner. Each value is stored at the bar it was computed from, with no shift
    // forward.
    for (std::size_t i = 51; i < n; ++i) {
        t[i] = mid(9, i);
        k[i] = mid(26, i);
        a[i] = (t[i] + k[i]) * 0.5;
        spanB[i] = mid(52, i);
        c[i] = b.close[i];
    }
    return spanB;
}

inline Vec anchorSAR(const Prices& b) {
    const auto n = b.close.size();
    auto sar = nans(n);
    Vec trend(n);
    // Bars 0 and 1 settle the starting direction, the extreme point and the first stop, so at
    // least two bars are needed.
    bool up = b.low[0] <= b.close[1];
    double ep = up ? std::max(b.high[0], b.high[1]) : std::min(b.low[0], b.low[1]);
    sar[0] = sar[1] = up ? std::min(b.low[0], b.low[1]) : std::max(b.high[0], b.high[1]);
    double af = 0.02;
    for (std::size_t i = 2; i < n; ++i) {
        const double prev = sar[i - 1];
        if (up) {
            // The stop uses the extreme and the factor from before this bar; a new high affects
            // only the next step. From 1.100 with an extreme of 1.110 and a factor of 0.02 it
            // moves to 1.1002.
            const double s = prev + af * (ep - prev);
            const bool extreme = b.high[i] > ep;
            const double next = extreme ? b.high[i] : ep;
            // Touching the stop is enough to reverse, here and in the falling branch. The stop
            // then jumps to the extreme of the finished trend, this bar's high included, and the
            // factor starts again at 0.02.
            if (b.low[i] <= s) {
                sar[i] = next;
                up = false;
                af = 0.02;
                ep = b.low[i];
            } else {
                sar[i] = s;
                af = extreme ? std::min(af + 0.02, 0.2) : af;
                ep = next;
            }
        } else {
            const double s = prev - af * (prev - ep);
            const bool extreme = b.low[i] < ep;
            const double next = extreme ? b.low[i] : ep;
            if (b.high[i] < s) {
                sar[i] = s;
                af = extreme ? std::min(af + 0.02, 0.2) : af;
                ep = next;
            } else {
                sar[i] = next;
                up = true;
                af = 0.02;
                ep = b.high[i];
            }
        }
        trend[i] = up ? 1 : -1;
    }
    return sar;
}

inline Vec anchorZigZag(const Prices& b) {
    const auto n = static_cast<std::int64_t>(b.close.size());
    const std::int64_t depth = 13;
    const double move = 0.00001 * 5;
    Vec up(b.close.size(), std::nan("")), down = up;
    std::int64_t trend = -1, retrace = -1;
    int direction = 0;
    double turn = 0;
    // Draws a straight line backwards from bar e over len bars: a rise from 1.0 to 1.2 with len 3
    // writes 1.2, 1.1, 1.0. It divides by len - 1, so len must be at least 2. Repeated calls
    // overwrite the same leg as it grows.
    const auto leg = [&](Vec& out, bool rising, std::int64_t len, std::int64_t e) {
        const auto s = std::max<std::int64_t>(e - len + 1, 0);
        const double to = rising ? b.high[e] : b.low[e];
        const double from = rising ? b.low[s] : b.high[s];
        for (std::int64_t k = 0; k < len && e - k >= 0; ++k)
            out[e - k] = to - (to - from) * static_cast<double>(k) / static_cast<double>(len - 1);
    };
    double hh = b.high[0], ll = b.low[0];
    // The opening range covers bars 0 to 13, so at least 14 bars are needed. No bar inside it can
    // break it, which means a direction is first chosen at bar 14 or later.
    for (std::int64_t k = 0; k <= depth; ++k) {
        hh = std::max(hh, b.high[k]);
        ll = std::min(ll, b.low[k]);
    }
    for (std::int64_t i = 0; i < n; ++i) {
        // trend counts the bars since the current leg began and retrace those since its last
        // extreme. Both start at -1 so that they read 0 on bar 0, and the first leg, trend + 1
        // bars long, reaches back to that bar.
        ++trend;
        ++retrace;
        const double h = b.high[i], l = b.low[i];
        if (direction == 0) {
            if (hh < h) {
                turn = b.low[0];
                direction = 1;
            }
            // A bar that breaks the range on both sides ends up falling, because this test runs
            // second.
            if (l < ll) {
                turn = b.high[0];
                direction = -1;
            }
        } else if (i >= depth && direction == 1) {
            if (turn <= h) {
                turn = h;
                retrace = 0;
                leg(up, true, trend + 1, i);
            } else if (l <= turn - move && retrace > depth) {
                // A reversal needs both the price move and more than 13 bars since the extreme.
                // With the extreme at bar 100, bar 114 is the earliest: retrace is 14, becomes the
                // new trend, and the leg covers the 15 bars from 100 to 114. trend has to take the
                // value before retrace is cleared.
                turn = l;
                trend = retrace;
                retrace = 0;
                direction = -1;
                leg(down, false, trend + 1, i);
            }
        } else if (i >= depth) {
            if (l <= turn) {
                turn = l;
                retrace = 0;
                leg(down, false, trend + 1, i);
            } else if (h >= turn + move && retrace > depth) {
                turn = h;
                trend = retrace;
                retrace = 0;
                direction = 1;
                leg(up, true, trend + 1, i);
            }
        }
    }
    return down;
}

inline Vec anchorMFI(const Prices& b) {
    const auto x = typicalOf(b);
    auto raw = nans(x.size()), out = nans(x.size());
    for (std::size_t i = 13; i < x.size(); ++i)
        raw[i] = x[i] * b.volume[i];
    for (std::size_t i = 14; i < x.size(); ++i) {
        double pos = 0, neg = 0;
        for (std::size_t k = 0; k < 14; ++k) {
            // Flows are compared with each other, not the prices behind them. raw is NaN before
            // index 13 and comparisons with NaN are false, so those pairs add nothing; index 27 is
            // the first with 14 usable pairs.
            const double cur = raw[i - k], prev = raw[i - k - 1];
            if (prev < cur)
                pos += cur;
            else if (cur < prev)
                neg += cur;
        }
        // Without negative flow the result is set to 100, avoiding the division. Flows of 3 and 1
        // give 100 - 100 / 4 = 75.
        out[i] = neg == 0 ? 100 : 100 - 100 / (pos / neg + 1);
    }
    return out;
}

inline Vec anchorOBV(const Prices& b) {
    auto out = nans(b.close.size());
    // The total starts at index 1 from the first bar's volume and index 0 stays NaN, so two bars
    // are the minimum. An unchanged close later carries the total forward as it is.
    out[1] = b.volume[0];
    for (std::size_t i = 2; i < out.size(); ++i)
        out[i] = out[i - 1] + (b.close[i] > b.close[i - 1]   ? b.volume[i]
                               : b.close[i] < b.close[i - 1] ? -b.volume[i]
                                                             : 0);
    return out;
}

inline Vec anchorPVI(const Prices& b) {
    const std::size_t p = 255;
    auto pvi = nans(b.close.size()), signal = nans(b.close.size());
    pvi[0] = 1;
    for (std::size_t i = 1; i < pvi.size(); ++i) {
        const double prev = pvi[i - 1];
        // The index starts at 1 and moves only on bars whose volume rose, by the relative change
        // of the close: from 1.10 to 1.21 it goes from 1 to 1.1.
        pvi[i] = b.volume[i] > b.volume[i - 1] ? prev + prev * (b.close[i] - b.close[i - 1]) / b.close[i - 1]
                                               : prev;
        if (i + 1 == p) {
            double sum = 0;
            for (std::size_t k = 0; k < p; ++k)
                sum += pvi[i - k];
            signal[i] = sum / static_cast<double>(p);
        } else {
            // This also runs before the seed at index 254, where the previous signal is NaN and
            // the result stays NaN. Once seeded with the 255-bar mean, the signal closes 2 / 256
            // of the gap on each bar.
            signal[i] = signal[i - 1] + (2.0 / (p + 1)) * (pvi[i] - signal[i - 1]);
        }
    }
    return signal;
}

inline Vec anchorVWAP(const Prices& b) {
    auto out = nans(b.close.size());
    Vec side(b.close.size());
    const auto origin = b.time[0] / kLibDay * kLibDay;
    std::int64_t day = -1;
    double pv = 0, v = 0, s = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto d = (b.time[i] - origin) / kLibDay;
        // day starts at -1, so the first bar, whose day number is 0, opens a day too. Each new UTC
        // day clears both sums, so no price carries over midnight.
        if (d != day) {
            day = d;
            pv = v = 0;
            s = -s;
        }
        const double price = (b.high[i] + b.low[i] + b.close[i]) / 3;
        pv += price * b.volume[i];
        v += b.volume[i];
        out[i] = pv / v;
        side[i] = s;
    }
    return out;
}

// ---- The calculators

using Make = std::function<std::shared_ptr<IndDataSource>(const std::shared_ptr<CashItem>&)>;

// One indicator under test: make builds the calculator on a series, and anchor computes the single
// output that is to be compared.
struct LibraryEntry {
    const char* name;
    Make make;
    Anchor anchor;
    // The output the anchor computes last.
    std::size_t output;
};

inline const std::vector<LibraryEntry>& libraryEntries() {
    using T = EMovingAverageType;
    const auto c = EPriceType::close;
    // The table is built on the first call and kept, so the returned reference stays valid. The
    // factories' periods repeat the constants inside the anchors, such as 20 and 2 in anchorBB;
    // changing one side alone makes the pair compute different things.
    static const std::vector<LibraryEntry> entries = {
        {"bb", [=](const auto& s) { return IndBBDataSource::make(s, 20, c, T::simple, 2); }, anchorBB, 2},
        {"bbf", [=](const auto& s) { return IndBBFDataSource::make(s, 20, c, T::simple, 2); }, anchorBBF, 2},
        {"channel", [](const auto& s) { return IndPriceChannelDataSource::make(s, 10); }, anchorChannel, 1},
        {"aroon", [](const auto& s) { return IndAroonDataSource::make(s, 14); }, anchorAroon, 1},
        {"cci", [](const auto& s) { return IndCCIDataSource::make(s, 14, T::simple); }, anchorCCI, 0},
        {"cmo", [=](const auto& s) { return IndCMODataSource::make(s, 9, c); }, anchorCMO, 0},
        {"macd", [=](const auto& s) { return IndMACDDataSource::make(s, 9, 12, 26, c); }, anchorMACD, 2},
        {"momentum", [=](const auto& s) { return IndMomentumDataSource::make(s, 10, c); }, anchorMomentum, 0},
        {"roc", [](const auto& s) { return IndROCDataSource::make(s, 12); }, anchorROC, 0},
        {"rsi", [](const auto& s) { return IndRSIDataSource::make(s, 14, T::simple); }, anchorRSI, 2},
        {"stochastic", [](const auto& s) { return IndStochasticDataSource::make(s, 10, 3, 3); },
         anchorStochastic, 2},
        {"adx", [](const auto& s) { return IndADXDataSource::make(s, 14); }, anchorADX, 8},
        {"ichimoku", [](const auto& s) { return IndICHDataSource::make(s, 9, 26, 52); }, anchorIchimoku, 3},
        {"sar", [](const auto& s) { return IndSARDataSource::make(s, 0.02, 0.2); }, anchorSAR, 1},
        {"zigzag", [](const auto& s) { return IndZZDataSource::make(s, 13, 5); }, anchorZigZag, 1},
        {"atr", [](const auto& s) { return IndATRDataSource::make(s, 13, T::simple); }, anchorATR, 1},
        {"sd", [=](const auto& s) { return IndSDDataSource::make(s, 20, c, T::simple); }, anchorSD, 0},
        {"mfi", [](const auto& s) { return IndMFIDataSource::make(s, 14); }, anchorMFI, 1},
        {"obv", [](const auto& s) { return IndOBVDataSource::make(s); }, anchorOBV, 0},
        {"pvi", [=](const auto& s) { return IndPVIDataSource::make(s, 255, c, 1); }, anchorPVI, 1},
        {"vwap", [](const auto& s) { return IndVWAPDataSource::make(s, true, 1, 1, 0, kLibDay, 1); },
         anchorVWAP, 0},
    };
    return entries;
}

inline const BaseIntervalHolder& millionBars() {
    // Generated once, on first use, and then shared by reference. At 1,440 bars a day this spans
    // about 694 days, well beyond the longest warm-up, the 255 bars of anchorPVI.
    static const BaseIntervalHolder bars = libMinuteBars(1'000'000);
    return bars;
}

// Requires equal lengths and NaN at the same bars, then a difference within a millionth of b's
// size, or of 1 when b is smaller. For b = 50 the limit is 0.00005, for b = 0.5 it is 0.000001.
// The tolerance follows b, so the reference belongs there.
inline bool libAgrees(const Vec& a, const Vec& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i]))
            return false;
        if (!std::isnan(a[i]) && std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(b[i])))
            return false;
    }
    return true;
}

} // namespace quantelo::bench::indicators
