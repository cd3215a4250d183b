/*
 * Test code takes one LibraryBars, from libraryFixture or libraryHours, down two paths:
 * librarySeries loads it into a CashItem for the calculators, while the ref functions work out the
 * expected numbers from the same columns. Results are parallel to the input, one vector per output
 * and one element per bar, with NaN where an output has no value yet. Most of the windowed
 * formulas rest on refSMA, refEMA and at, so a change to how these treat NaN or missing elements
 * shifts many references at once. The functions keep no state between calls. Periods are expected
 * to be at least 1, since the first filled index is computed from them.
 */
#pragma once

// Indicator formulas written over plain vectors, independent of the
// calculators they check: the fixture bars, a bar series made of them and
// one reference per indicator (outputs in the calculator's order).
#include "foundation/numbers/NotANumber.h"
#include "history/series/CashItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo::test::reference {

using Values = std::vector<double>;
using Outputs = std::vector<Values>;

// Columns of equal length, with index i meaning the same bar in each. The size is taken from
// close, so the other price columns must be at least that long; volume and time may be left empty,
// but once filled they need an element for each bar.
struct LibraryBars {
    Values open, high, low, close;
    // Volume 10 and one bar a minute unless given.
    Values volume;
    // Start times in milliseconds. When empty, timeAt spaces bars a minute apart, so bar 2 starts
    // at 1'800'000'120'000.
    std::vector<std::int64_t> time;
    std::size_t size() const { return close.size(); }
    double volumeAt(std::size_t i) const { return volume.empty() ? 10 : volume[i]; }
    std::int64_t timeAt(std::size_t i) const {
        return time.empty() ? 1'800'000'000'000 + static_cast<std::int64_t>(i) * 60'000 : time[i];
    }
};

// 40 bars: a wave with a flat stretch (10 to 14), a zero close at 20 and a
// bar without volume at 25.
inline LibraryBars libraryFixture(std::size_t n = 40) {
    LibraryBars b;
    for (std::size_t i = 0; i < n; ++i) {
        double o = 100 + 3 * std::sin(static_cast<double>(i) * 0.7) + static_cast<double>(i) * 0.1;
        double c = o + std::cos(static_cast<double>(i) * 1.3);
        // The high clears both open and close by 0.25, 0.35 or 0.45 in turn, and the low sits 0.5
        // below both, so a normal bar has a real range and highs that don't move in step with the
        // lows.
        double h = std::max(o, c) + 0.25 + static_cast<double>(i % 3) * 0.1;
        double l = std::min(o, c) - 0.5;
        // Five bars with no range and no change: they reach the cases where a formula divides by a
        // range, a deviation or a sum of moves that is zero.
        if (i >= 10 && i <= 14)
            o = c = h = l = 101.5;
        // The low drops with the close to keep the low at or below it; open and high stay at the
        // wave's level. Percentages taken from this close divide by zero.
        if (i == 20) {
            c = 0;
            l = 0;
        }
        b.open.push_back(o);
        b.high.push_back(h);
        b.low.push_back(l);
        b.close.push_back(c);
        // Volumes run from 10 to 20 without a steady trend, so comparisons with the previous bar
        // go both ways. The column is filled for all n bars, which means the default of 10 in
        // volumeAt doesn't apply to this fixture.
        b.volume.push_back(i == 25 ? 0 : 10 + static_cast<double>((i * 7) % 11));
    }
    return b;
}

// The bars as a series loads them.
inline BaseIntervalHolder libraryHolder(const LibraryBars& b, std::int64_t period = 1) {
    BaseIntervalHolder bars(period);
    std::vector<BaseIntervalHolder::BarPtr> list;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto t = b.timeAt(i);
        // A bar spans one minute whatever period is passed, and also when b.time sets the starts
        // further apart, as libraryHours does.
        auto bar = BaseInterval::withRange(t, t + 60'000, period);
        bar->open = b.open[i];
        bar->high = b.high[i];
        bar->low = b.low[i];
        bar->close = b.close[i];
        bar->volume = b.volumeAt(i);
        list.push_back(std::move(bar));
    }
    bars.setArray(std::move(list));
    return bars;
}

inline std::shared_ptr<CashItem> librarySeries(const LibraryBars& b, std::int64_t period = 1) {
    auto series = CashItem::make(TimeFrameInfo(SymbolID(1, 7), period, QuoteBarType::trade, nullptr),
                                 SymbolID(1, 7), true, nullptr);
    const BaseIntervalHolder bars = libraryHolder(b, period);
    // The lambda captures series and bars by reference, so it has to run before this function
    // returns.
    series->perform([&] { series->finishLoading(bars, std::nullopt, -1, false); });
    return series;
}

// ---- References over plain vectors

inline double at(const Values& x, std::int64_t k) {
    // Reading before the start or past the end gives 0 instead of undefined behaviour, so a window
    // that sticks out of the data counts zeros there.
    return k >= 0 && k < static_cast<std::int64_t>(x.size()) ? x[static_cast<std::size_t>(k)] : 0.0;
}

inline Values nanValues(std::size_t n) { return Values(n, kNaN); }

// The first value is at p - 1, and a series shorter than p stays NaN throughout. A NaN input
// counts as 0 while the divisor stays p: {NaN, 3, 6} with p = 3 gives 9 / 3 = 3, not 4.5.
inline Values refSMA(const Values& x, std::int64_t p) {
    auto out = nanValues(x.size());
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(x.size()); ++i) {
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j)
            sum += std::isnan(at(x, i - j)) ? 0 : at(x, i - j);
        out[static_cast<std::size_t>(i)] = sum / static_cast<double>(p);
    }
    return out;
}

inline Values refEMA(const Values& x, std::int64_t p) {
    // The simple average at p - 1 is the seed; the later averages are overwritten in rising order,
    // as each step reads the one before. With p = 3 the weight is 2 / 4, so {1, 2, 3, 6} gives the
    // seed 2 and then 2 + 0.5 * (6 - 2) = 4.
    auto out = refSMA(x, p);
    for (std::size_t i = static_cast<std::size_t>(p); i < x.size(); ++i)
        out[i] = out[i - 1] + 2.0 / static_cast<double>(p + 1) * (x[i] - out[i - 1]);
    return out;
}

inline Values typical(const LibraryBars& b) {
    Values out;
    for (std::size_t i = 0; i < b.size(); ++i)
        out.push_back((b.high[i] + b.low[i] + b.close[i]) / 3);
    return out;
}

// Sample deviation: the sum is divided by p - 1, so p must be at least 2, as 1 would give 0 / 0.
// For {1, 2, 3} and p = 3 the result is sqrt(2 / 2) = 1, where the divisor p used in refBB would
// give about 0.816.
inline Values refSD(const Values& x, std::int64_t p) {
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

inline Outputs refATR(const LibraryBars& b, std::int64_t p) {
    Values tr;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The first bar has no previous close and uses its own open. After the zero close at bar
        // 20, the true range of bar 21 is its whole high, which makes a gap clearly visible in the
        // average.
        const double cp = i == 0 ? b.open[0] : b.close[i - 1];
        tr.push_back(
            std::max({std::fabs(b.high[i] - b.low[i]), std::fabs(b.high[i] - cp), std::fabs(b.low[i] - cp)}));
    }
    // The average is a plain moving mean of the true range, not a recursive smoothing, so a large
    // range leaves it completely after p bars.
    return {tr, refSMA(tr, p)};
}

// Upper band, mean, lower band. The deviation divides by p, unlike refSD, so the two can't be
// swapped without changing the band width.
inline Outputs refBB(const Values& x, std::int64_t p, double dev) {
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

// The bands are given as distances from the mean: plus and minus dev sample deviations, then the
// close's own distance. The close is outside its band when the third output lies outside the first
// two.
inline Outputs refBBF(const LibraryBars& b, std::int64_t p, double dev) {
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

inline Outputs refChannel(const LibraryBars& b, std::int64_t p) {
    Outputs out(2, nanValues(b.size()));
    // Starts at p although the window holds p bars ending at i, so with p = 5 the first value is
    // at bar 5 and covers bars 1 to 5; bar 4 stays NaN.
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

inline Outputs refAroon(const LibraryBars& b, std::int64_t p) {
    Outputs out(2, nanValues(b.size()));
    for (std::int64_t i = p; i < static_cast<std::int64_t>(b.size()); ++i) {
        // The age of the most recent extreme of the window.
        std::int64_t hiAge = 0, loAge = 0;
        // Strict comparisons going back in time keep the newest of equal extremes, so a flat
        // window gives age 0 for both.
        for (std::int64_t j = 0; j < p; ++j) {
            if (at(b.high, i - j) > at(b.high, i - hiAge))
                hiAge = j;
            if (at(b.low, i - j) < at(b.low, i - loAge))
                loAge = j;
        }
        // Ages run from 0 to p - 1, so values lie between 100 / p and 100 and don't reach 0. With
        // p = 5, a high two bars old gives 100 * (1 - 2 / 5) = 60. The highs go to output 1 and
        // the lows to output 0.
        out[1][i] = 100.0 * (1 - static_cast<double>(hiAge) / static_cast<double>(p));
        out[0][i] = 100.0 * (1 - static_cast<double>(loAge) / static_cast<double>(p));
    }
    return out;
}

inline Outputs refCCI(const LibraryBars& b, std::int64_t p) {
    const auto x = typical(b);
    const auto m = refSMA(x, p);
    Outputs out(1, nanValues(b.size()));
    for (std::int64_t i = p - 1; i < static_cast<std::int64_t>(b.size()); ++i) {
        double md = 0;
        for (std::int64_t j = 0; j < p; ++j)
            md += std::fabs(at(x, i - j) - m[i]);
        md /= static_cast<double>(p);
        // The divisor is the mean absolute deviation, not a standard deviation. A window of equal
        // prices divides 0 by 0 and gives NaN, as at bar 14 of the fixture with p = 5.
        out[0][i] = (x[i] - m[i]) / (md * 0.015);
    }
    return out;
}

inline Outputs refCMO(const Values& x, std::int64_t p) {
    Outputs out(1, nanValues(x.size()));
    // p changes need p + 1 values, hence the start at p and not p - 1.
    for (std::int64_t i = p; i < static_cast<std::int64_t>(x.size()); ++i) {
        double up = 0, down = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            const double d = at(x, i - j) - at(x, i - j - 1);
            (d > 0 ? up : down) += std::fabs(d);
        }
        // Gains of 3 against losses of 1 give (3 - 1) / 4 * 100 = 50. Without any change in the
        // window, this is 0 / 0 and so NaN.
        out[0][i] = (up - down) / (down + up) * 100;
    }
    return out;
}

inline Outputs refMACD(const Values& x, std::int64_t signal, std::int64_t fast, std::int64_t slow) {
    const auto f = refEMA(x, fast), s = refEMA(x, slow);
    Outputs out(3, nanValues(x.size()));
    // The signal line's seed averages the bars from max(fast, slow) to start. For 9, 12 and 26
    // that is bars 26 to 34, although the difference of the averages already exists at bar 25;
    // moving start changes every later signal value.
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
        // The histogram stays NaN until the signal line has its seed, because NaN carries through
        // the subtraction.
        out[0][i] = out[1][i] - out[2][i];
    }
    return out;
}

inline Outputs refShift(const Values& x, std::int64_t p, bool percent) {
    Outputs out(1, nanValues(x.size()));
    // A base of zero makes the percentage infinite: with the fixture's closes this happens at bar
    // 20 + p, whose base is the zero close.
    for (std::size_t i = static_cast<std::size_t>(p); i < x.size(); ++i)
        out[0][i] = percent ? (x[i] - x[i - p]) * 100 / x[i - p] : x[i] - x[i - p];
    return out;
}

inline Outputs refRSI(const Values& c, std::int64_t p) {
    // Gains and losses start as 0, not NaN, so bar 0 counts as a bar without change and the
    // averages have a value from p - 1 on.
    Outputs out(3, Values(c.size(), 0.0));
    for (std::size_t i = 1; i < c.size(); ++i) {
        out[0][i] = c[i] > c[i - 1] ? c[i] - c[i - 1] : 0;
        out[1][i] = c[i] < c[i - 1] ? c[i - 1] - c[i] : 0;
    }
    const auto up = refSMA(out[0], p), down = refSMA(out[1], p);
    out[2] = nanValues(c.size());
    // With no losses in the window the divisor becomes 101, and the result is 100 - 100 / 101,
    // about 99.01 instead of 100. A window without any change gives the same number, since the
    // losses alone decide the branch.
    for (std::size_t i = static_cast<std::size_t>(p - 1); i < c.size(); ++i)
        out[2][i] = 100 - 100 / (down[i] != 0 ? up[i] / down[i] + 1 : 101);
    return out;
}

inline Outputs refStochastic(const LibraryBars& b, std::int64_t p, std::int64_t k, std::int64_t d) {
    Outputs out(3, nanValues(b.size()));
    const auto n = static_cast<std::int64_t>(b.size());
    for (std::int64_t i = p - 1; i < n; ++i) {
        // The products overflow to minus and plus infinity, so the first bar of the window
        // replaces both.
        double hh = -1e308 * 10, ll = 1e308 * 10;
        for (std::int64_t j = 0; j < p; ++j) {
            hh = std::max(hh, at(b.high, i - j));
            ll = std::min(ll, at(b.low, i - j));
        }
        // A range below 1e-9 gives 0 in place of a division by nearly nothing, as for the five
        // flat bars with p = 5.
        out[0][i] = std::fabs(hh - ll) < 1e-9 ? 0 : (b.close[i] - ll) * 100 / (hh - ll);
    }
    // NaN or missing elements add 0 but the divisor stays w, the same rule as in refSMA.
    const auto mean = [&](const Values& v, std::int64_t i, std::int64_t w) {
        double s = 0;
        for (std::int64_t j = 0; j < w; ++j)
            s += i - j >= 0 && !std::isnan(v[i - j]) ? v[i - j] : 0;
        return s / static_cast<double>(w);
    };
    // Both starts wait for a full window of the line before. With 14, 3 and 3 the raw line begins
    // at bar 13, its mean at bar 15 and the mean of that mean at bar 17.
    for (std::int64_t i = p + k - 2; i < n; ++i)
        out[1][i] = mean(out[0], i, k);
    for (std::int64_t i = p + k + d - 3; i < n; ++i)
        out[2][i] = mean(out[1], i, d);
    return out;
}

// Outputs 0 to 2 are true range, upward move and downward move; 3 to 5 are their smoothed forms, 6
// and 7 the two directional indexes, 9 their relative difference as a fraction and 8 its average
// in percent.
inline Outputs refADX(const LibraryBars& b, std::int64_t p) {
    const auto n = b.size();
    Outputs o(10, nanValues(n));
    const auto smooth = [&](std::size_t series, std::size_t i, double previous) {
        const auto ip = static_cast<std::int64_t>(i);
        if (ip < p - 1)
            return kNaN;
        if (ip == p - 1) {
            // The seed is a mean over p elements that include bar 0, which is NaN here and adds 0.
            double sum = 0;
            for (std::int64_t j = 0; j < p; ++j)
                sum += ip - j >= 0 && !std::isnan(o[series][i - j]) ? o[series][i - j] : 0;
            return sum / static_cast<double>(p);
        }
        // The new value is added whole, not divided by p, so a constant input x drives the result
        // towards p * x. The ratios below cancel this scale because both sides go through the same
        // smoothing.
        return previous - previous / static_cast<double>(p) + o[series][i];
    };
    for (std::size_t i = 1; i < n; ++i) {
        const double h = b.high[i], l = b.low[i], hp = b.high[i - 1], lp = b.low[i - 1], cp = b.close[i - 1];
        // A raw value has to be stored before smooth runs for it, since smooth reads it back from
        // o at i.
        o[0][i] = std::max({h - l, std::fabs(h - cp), std::fabs(cp - l)});
        o[3][i] = smooth(0, i, o[3][i - 1]);
        const double up = h - hp, down = lp - l;
        // Just the larger of the two moves counts, and it must be positive: with up 2 and down 1
        // the bar records 2 and 0, and equal moves record 0 for both.
        o[1][i] = down < up && up > 0 ? up : 0;
        o[4][i] = smooth(1, i, o[4][i - 1]);
        o[2][i] = up < down && down > 0 ? down : 0;
        o[5][i] = smooth(2, i, o[5][i - 1]);
        o[6][i] = o[4][i] / o[3][i] * 100;
        o[7][i] = o[5][i] / o[3][i] * 100;
        // A zero sum is replaced by 1, so two zero indexes give a difference of 0 and not NaN.
        // During warm-up the sum is NaN, fails the comparison and passes through.
        const double sum = o[6][i] + o[7][i] == 0 ? 1 : o[6][i] + o[7][i];
        o[9][i] = std::fabs(o[6][i] - o[7][i]) / sum;
        // The average starts at the first bar that has a difference, with the warm-up NaNs counted
        // as 0. With p = 14, a first difference of 0.28 gives 0.28 / 14 * 100 = 2, and the average
        // builds up from there.
        if (static_cast<std::int64_t>(i) >= p - 1) {
            double total = 0;
            for (std::int64_t j = 0; j < p; ++j)
                total += static_cast<std::int64_t>(i) - j >= 0 && !std::isnan(o[9][i - j]) ? o[9][i - j] : 0;
            o[8][i] = total / static_cast<double>(p) * 100;
        }
    }
    return o;
}

inline Outputs refIchimoku(const LibraryBars& b, std::int64_t t, std::int64_t k, std::int64_t s) {
    Outputs o(5, nanValues(b.size()));
    const auto mid = [&](std::int64_t n, std::int64_t i) {
        double hh = b.high[i], ll = b.low[i];
        for (std::int64_t j = 0; j < n; ++j) {
            hh = std::max(hh, at(b.high, i - j));
            ll = std::min(ll, at(b.low, i - j));
        }
        return (ll + hh) / 2;
    };
    // All outputs wait for the longest period and are stored at the bar they were computed from,
    // without any shift forwards or backwards. With 9, 26 and 52 the first index would be 51, so
    // the default 40 bars give nothing but NaN.
    for (std::int64_t i = std::max({t, k, s}) - 1; i < static_cast<std::int64_t>(b.size()); ++i) {
        o[0][i] = mid(t, i);
        o[1][i] = mid(k, i);
        o[2][i] = (o[0][i] + o[1][i]) / 2;
        o[3][i] = mid(s, i);
        o[4][i] = b.close[i];
    }
    return o;
}

// Output 0 is the direction, 1 or -1, and output 1 the stop. Two bars set the starting state and
// the third is the first computed, so fewer than three leave both outputs NaN.
inline Outputs refSAR(const LibraryBars& b, double step, double maxStep) {
    const auto n = b.size();
    Outputs o(2, nanValues(n));
    if (n < 3)
        return o;
    bool up = b.low[0] <= b.close[1];
    double ep = up ? std::max(b.high[0], b.high[1]) : std::min(b.low[0], b.low[1]);
    o[0][0] = o[0][1] = up ? 1 : -1;
    // The stop starts on the far side of the first two bars, opposite the extreme ep: below them
    // in a rise, above them in a fall.
    o[1][0] = o[1][1] = up ? std::min(b.low[0], b.low[1]) : std::max(b.high[0], b.high[1]);
    double af = step;
    for (std::size_t i = 2; i < n; ++i) {
        const double prev = o[1][i - 1];
        if (up) {
            // The stop moves by the acceleration and extreme known before this bar; both are
            // updated afterwards. From 100 with an extreme of 110 and af 0.02 it moves to 100.2.
            const double sar = prev + af * (ep - prev);
            const bool extreme = b.high[i] > ep;
            const double newEP = extreme ? b.high[i] : ep;
            // Touching the stop is enough to reverse, here and in the falling branch. The new stop
            // is the extreme of the finished run, this bar included, while af goes back to step
            // and ep restarts from this bar's opposite end.
            if (b.low[i] <= sar) {
                o[1][i] = newEP;
                up = false;
                af = step;
                ep = b.low[i];
            } else {
                o[1][i] = sar;
                if (extreme)
                    af = std::min(af + step, maxStep);
                ep = newEP;
            }
        } else {
            const double sar = prev - af * (prev - ep);
            const bool extreme = b.low[i] < ep;
            const double newEP = extreme ? b.low[i] : ep;
            if (b.high[i] < sar) {
                o[1][i] = sar;
                if (extreme)
                    af = std::min(af + step, maxStep);
                ep = newEP;
            } else {
                o[1][i] = newEP;
                up = true;
                af = step;
                ep = b.high[i];
            }
        }
        // Written after the switch, so the reversing bar already carries the new direction.
        o[0][i] = up ? 1 : -1;
    }
    return o;
}

inline Outputs refZigZag(const LibraryBars& b, std::int64_t depth, double deviation, double tick) {
    const auto n = static_cast<std::int64_t>(b.size());
    Outputs o(2, nanValues(b.size()));
    // trend counts the bars since the current leg began and retrace those since its latest
    // extreme; both become 0 at bar 0 through the increments at the top of the loop.
    std::int64_t trend = -1, retrace = -1;
    int direction = 0;
    double turn = 0;
    // Draws a straight line over len bars ending at e, overwriting what an earlier call left
    // there. Output 0 rises from a low to a high, output 1 falls from a high to a low. The line
    // has len - 1 steps, so len must be at least 2: from 10 to 18 over five bars it moves by 2 a
    // bar.
    const auto leg = [&](std::size_t out, std::int64_t len, std::int64_t e) {
        const auto s = std::max<std::int64_t>(e - len + 1, 0);
        const double to = out == 0 ? b.high[e] : b.low[e];
        const double from = out == 0 ? b.low[s] : b.high[s];
        for (std::int64_t k = 0; k < len && e - k >= 0; ++k)
            o[out][e - k] = to - (to - from) * static_cast<double>(k) / static_cast<double>(len - 1);
    };
    for (std::int64_t i = 0; i < n; ++i) {
        ++trend;
        ++retrace;
        const double h = b.high[i], l = b.low[i];
        // The direction is open until a bar breaks the range of bars 0 to depth. That bar just
        // sets the state and draws nothing; if it breaks both sides, the falling direction wins
        // because it is checked last.
        if (direction == 0) {
            double hh = -1e300, ll = 1e300;
            for (std::int64_t k = 0; k <= depth; ++k) {
                hh = std::max(hh, at(b.high, k));
                ll = std::min(ll, at(b.low, k));
            }
            if (hh < h) {
                turn = b.low[0];
                direction = 1;
            }
            if (l < ll) {
                turn = b.high[0];
                direction = -1;
            }
            continue;
        }
        if (i < depth)
            continue;
        // A new or equal high extends the leg, and the whole line is redrawn from its start. This
        // is tested before the reversal, so a wide bar that makes a new high counts as an
        // extension.
        if (direction == 1 && turn <= h) {
            turn = h;
            retrace = 0;
            leg(0, trend + 1, i);
        } else if (direction == 1 && l <= turn - tick * deviation && retrace > depth) {
            turn = l;
            // A reversal needs a move of tick * deviation from the turn and more than depth bars
            // since it; 0.01 and 5 ask for 0.05. The new leg starts at the old extreme, so its
            // length comes from retrace, which must be copied before it is cleared.
            trend = retrace;
            retrace = 0;
            direction = -1;
            leg(1, trend + 1, i);
        } else if (direction == -1 && l <= turn) {
            turn = l;
            retrace = 0;
            leg(1, trend + 1, i);
        } else if (direction == -1 && h >= turn + tick * deviation && retrace > depth) {
            turn = h;
            trend = retrace;
            retrace = 0;
            direction = 1;
            leg(0, trend + 1, i);
        }
    }
    return o;
}

inline Outputs refMFI(const LibraryBars& b, std::int64_t p) {
    const auto x = typical(b);
    Outputs o(2, nanValues(b.size()));
    // The flow starts at p - 1, so at bar p with p = 3 just the pair of bars 2 and 3 is compared;
    // pairs with a NaN fail both comparisons and add nothing. The sign comes from the change in
    // flow, not in price.
    for (std::size_t i = static_cast<std::size_t>(p - 1); i < b.size(); ++i)
        o[0][i] = x[i] * b.volumeAt(i);
    for (std::size_t i = static_cast<std::size_t>(p); i < b.size(); ++i) {
        double pos = 0, neg = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k) {
            const double cur = o[0][i - k], prev = o[0][i - k - 1];
            if (prev < cur)
                pos += cur;
            else if (cur < prev)
                neg += cur;
        }
        // No falling flow gives 100 without dividing, also when there is no rising flow either.
        o[1][i] = neg == 0 ? 100 : 100 - 100 / (pos / neg + 1);
    }
    return o;
}

inline Outputs refOBV(const LibraryBars& b) {
    Outputs o(1, nanValues(b.size()));
    for (std::size_t i = 1; i < b.size(); ++i) {
        const double prev = o[0][i - 1];
        // Bar 1 starts the sum with the volume of bar 0, whatever its own close did; from bar 2 on
        // the close decides the sign, and an equal close leaves the sum unchanged.
        if (std::isnan(prev))
            o[0][i] = b.volumeAt(i - 1);
        else
            o[0][i] = prev + (b.close[i] > b.close[i - 1]   ? b.volumeAt(i)
                              : b.close[i] < b.close[i - 1] ? -b.volumeAt(i)
                                                            : 0);
    }
    return o;
}

inline Outputs refPVI(const LibraryBars& b, std::int64_t p, double start) {
    Outputs o(2, nanValues(b.size()));
    // Needs at least one bar, and p of at least 2, because the average's seed is set inside a loop
    // that starts at bar 1.
    o[0][0] = start;
    for (std::size_t i = 1; i < b.size(); ++i) {
        const double prev = o[0][i - 1];
        // The index moves just on rising volume: 1000 becomes 1020 when the close goes from 100 to
        // 102. In the fixture, volume rises from 11 to 18 at the zero close, which takes the index
        // to about 0; bar 21 has the lower volume 14, so the zero close isn't used as a divisor.
        o[0][i] = b.volumeAt(i) > b.volumeAt(i - 1)
                      ? prev + prev * (b.close[i] - b.close[i - 1]) / b.close[i - 1]
                      : prev;
        if (i + 1 == static_cast<std::size_t>(p)) {
            double sum = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(p); ++k)
                sum += o[0][i - k];
            o[1][i] = sum / static_cast<double>(p);
        } else if (i >= static_cast<std::size_t>(p)) {
            o[1][i] = o[1][i - 1] + 2.0 / static_cast<double>(p + 1) * (o[0][i] - o[1][i - 1]);
        }
    }
    return o;
}

inline constexpr std::int64_t kLibraryDay = 86'400'000;

// The VWAP with days counted from the UTC day of the first bar, windows
// [from, to) of each day (wrapping when from >= to).
inline Outputs refVWAP(const LibraryBars& b, std::int64_t days, std::int64_t from, std::int64_t to,
                       bool everyBar) {
    Outputs o(2, nanValues(b.size()));
    if (b.size() == 0)
        return o;
    // Midnight UTC of the first bar, so periods change at midnight and not at the first bar's time
    // of day. Bars must be in time order.
    const auto origin = b.timeAt(0) - b.timeAt(0) % kLibraryDay;
    const auto width = days * kLibraryDay;
    std::int64_t current = -1;
    double side = 1, pv = 0, v = 0;
    std::int64_t lastCounted = -1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto t = b.timeAt(i);
        const auto period = (t - origin) / width;
        if (period != current) {
            current = period;
            // side starts at 1 and flips on entering a period, the first included, so the first
            // period is marked -1 and the next 1.
            side = -side;
            pv = v = 0;
            lastCounted = -1;
        }
        // The end of a window is excluded. From 22:00 to 06:00 counts 23:00 and 03:00, though the
        // sums still restart at midnight; equal bounds count the whole day.
        const auto inDay = (t - origin) % kLibraryDay;
        const bool counted =
            everyBar || (from < to ? inDay >= from && inDay < to : inDay < to || inDay >= from);
        if (counted) {
            // Bars skipped between two counted ones take the earlier value once the later one
            // arrives. Those before the first or after the last counted bar of a period stay NaN.
            for (auto k = lastCounted + 1; lastCounted != -1 && k < static_cast<std::int64_t>(i); ++k)
                o[0][k] = o[0][lastCounted];
            const double price = (b.high[i] + b.low[i] + b.close[i]) / 3;
            pv += price * b.volumeAt(i);
            v += b.volumeAt(i);
            o[0][i] = pv / v;
            lastCounted = static_cast<std::int64_t>(i);
        }
        o[1][i] = side;
    }
    return o;
}

// Hourly bars from noon over two days, for the VWAP's windows.
inline LibraryBars libraryHours(std::size_t n = 40) {
    auto b = libraryFixture(n);
    // The base time is 08:00 UTC, so this is four hours later. The default 40 bars put 12 on the
    // first UTC day, 24 on the second and 4 on the third, giving two changes of day.
    const std::int64_t noon = 1'800'000'000'000 - 1'800'000'000'000 % kLibraryDay + 12 * 3'600'000;
    for (std::size_t i = 0; i < n; ++i)
        b.time.push_back(noon + static_cast<std::int64_t>(i) * 3'600'000);
    return b;
}

} // namespace quantelo::test::reference
