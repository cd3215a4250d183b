/*
 * Turns paper positions into the lines of an option chart, profit and loss or one greek over a
 * range of underlying prices. buildSeries sets the range, refreshes the implied volatilities and
 * sums the legs at every point, through profitLossAt and legProfitLoss or through greekOf.
 * applyLineShift gives the extra lines their change in days and volatility. NaN means no value:
 * addTo leaves it out, so one leg without a result does not blank a line. seriesBounds works on a
 * finished series and looks beyond its drawn range.
 */
#include "trading/OptionsMath.h"

#include "accounts/AssetAccount.h"
#include "foundation/numbers/NotANumber.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "protocol/OptionEnums.h"
#include "trading/OperationTicks.h"
#include "trading/OptionMasterUtils.h"

#include <cmath>
#include <limits>

namespace quantelo {

namespace {

constexpr double kBoundMargin = 1e-9;

// The underlying of a symbol, or the symbol itself when it has none.
std::shared_ptr<const SymbolInfo> underlyingOf(const SymbolInfo& symbol,
                                               const std::shared_ptr<const SymbolInfo>& self) {
    auto underlying = symbol.underlierContract();
    return underlying ? underlying : self;
}

// A total starts as NaN and becomes a number with the first real value, so a sum without
// contributions stays apart from a sum of 0. NaN, 3, NaN and 4 added in turn give 7.
void addTo(double& total, double value) {
    if (std::isnan(value))
        return;
    total = (std::isnan(total) ? 0 : total) + value;
}

} // namespace

bool OptionsMath::readable(const PaperPosition& position) {
    // The loops below use the symbol, account and instrument without further checks on the
    // strength of this test. The symbol is tested first because the last condition reads through
    // it.
    return position.symbol() && position.account && position.symbol()->instrument();
}

std::optional<OptionsMath::Series> OptionsMath::buildSeries(ChartTypeModel chartType,
                                                            std::vector<PaperPosition>& positions,
                                                            const Optionsinfofields& fields,
                                                            double& underlyingPrice,
                                                            const CrossRate& crossRate) {
    // Cleared first, so a caller that gets no series also gets a price of 0 and not an old one.
    underlyingPrice = 0;
    if (positions.empty() || !positions.front().symbol() || !positions.front().account)
        return std::nullopt;
    const auto& first = positions.front();
    // The first position decides the underlying, and its account the price, for the whole chart.
    const auto underlying = underlyingOf(*first.symbol(), first.symbol());
    const auto quote = underlying->quote();
    const double S = quote ? quote->currentPrice(first.account->accountID) : kNaN;
    if (std::isnan(S))
        return std::nullopt;
    // Must run before any point is computed: the legs read position.IV, and the functions below
    // get the positions as const.
    for (auto& position : positions)
        position.updateImpliedVolatility();
    underlyingPrice = S;

    double lowest = -1;
    double highest = -1;
    bool any = false;
    for (const auto& position : positions) {
        if (!readable(position))
            continue;
        const double strike = position.symbol()->fields().strikePrice;
        // A strike of -1 counts as the current price, so it does not stretch the range; taken
        // literally it would pull the low end below 0.
        const double value = strike == -1 ? S : strike;
        if (!any) {
            lowest = highest = value;
            any = true;
        } else {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    const double lo = std::min(lowest, S);
    const double hi = std::max(highest, S);
    // The range runs from half to one and a half times the middle. Strikes of 90 and 110 with the
    // underlying at 100 give a middle of 100 and a range from 50 to 150.
    const double mid = (lo + hi) * 0.5;
    const double from = mid - mid * 0.5;
    const double to = mid + mid * 0.5;
    const double step = (to - from) / static_cast<double>(seriesSteps);
    // Points by index: exactly one more than the steps, one for a range of
    // no width, none for a reversed one.
    int pointCount = 0;
    if (from <= to)
        pointCount = step > 0 ? seriesSteps + 1 : 1;

    Series series;
    // Index 0 is the model line without changes and index 1 the line at expiration. Extra line k,
    // counted from 1, has its settings at k - 1 and its points at series[k + 1].
    auto& model = series[0];
    auto& expiration = series[1];
    if (chartType == ChartTypeModel::PL) {
        // The range normally starts above 0, so the value at 0 is kept separately for
        // seriesBounds.
        if (pointCount > 0)
            expiration.zeroPL = profitLossAt(0, positions, fields, chartType, crossRate).expiration;
        for (int i = 0; i < pointCount; ++i) {
            // Computed from the index, not by adding up steps, so rounding errors do not build up
            // along the line.
            const double x = from + static_cast<double>(i) * step;
            const auto values = profitLossAt(x, positions, fields, chartType, crossRate);
            expiration.data.push_back({x, values.expiration});
            model.data.push_back({x, values.lines[0]});
            for (std::size_t line = 1; line < lineValueCount; ++line) {
                if (fields.changeNamericChecked[line - 1])
                    series[line + 1].data.push_back({x, values.lines[line]});
            }
        }
        return series;
    }

    // A greek has no expiration line, so series[1] stays empty here.
    for (int i = 0; i < pointCount; ++i) {
        const double x = from + static_cast<double>(i) * step;
        std::array<double, lineValueCount> totals;
        totals.fill(kNaN);
        for (const auto& position : positions) {
            if (!readable(position))
                continue;
            const auto& info = *position.symbol();
            for (std::size_t k = 0; k < lineValueCount; ++k) {
                const int days = info.daysToExpiration();
                double sigma = position.IV;
                double shift = 0;
                if (k > 0)
                    applyLineShift(shift, sigma, chartType, fields, days, k - 1);
                double q = position.amountDouble().value_or(kNaN);
                // Greeks are summed per unit: 2 lots of 100 at a call delta of 0.5 count as 100
                // when bought and -100 when sold.
                if (info.isLotBased())
                    q *= info.lotSizeDoubleValue();
                double value = kNaN;
                if (info.isOption()) {
                    const double g = greekOf(chartType, isCall(info.fields().optionType), days, shift, x,
                                             info.fields().strikePrice, sigma, position.riskFreeRate());
                    // The sign comes from the side alone, so the amount's own sign is dropped
                    // first.
                    value = std::fabs(q) * g;
                    if (position.isSell())
                        value = -value;
                } else if (chartType == ChartTypeModel::delta) {
                    if (position.isBuy())
                        value = std::fabs(q);
                    else if (position.isSell())
                        value = -std::fabs(q);
                }
                addTo(totals[k], value);
            }
        }
        model.data.push_back({x, totals[0]});
        for (std::size_t line = 1; line < lineValueCount; ++line) {
            if (fields.changeNamericChecked[line - 1])
                series[line + 1].data.push_back({x, totals[line]});
        }
    }
    return series;
}

// The day shift goes in as the model's "now", so a shift of 5 on 30 days prices with 25 days left.
// PL is not a greek and gives NaN.
double OptionsMath::greekOf(ChartTypeModel chartType, bool call, int days, double shift, double x, double K,
                            double sigma, double r) {
    switch (chartType) {
    case ChartTypeModel::delta: return OptionMasterUtils::delta(call, days, shift, x, K, sigma, r);
    case ChartTypeModel::gamma: return OptionMasterUtils::gamma(days, shift, x, K, sigma, r);
    case ChartTypeModel::vega: return OptionMasterUtils::vega(days, shift, x, K, sigma, r);
    case ChartTypeModel::theta: return OptionMasterUtils::theta(call, days, shift, x, K, sigma, r);
    case ChartTypeModel::rho:
        return OptionMasterUtils::rho(call, shift, x, K, static_cast<double>(days), sigma, r);
    case ChartTypeModel::PL: break;
    }
    return kNaN;
}

OptionsMath::LineValues OptionsMath::profitLossAt(double x, const std::vector<PaperPosition>& positions,
                                                  const Optionsinfofields& fields, ChartTypeModel chartType,
                                                  const CrossRate& crossRate) {
    LineValues values{};
    values.expiration = kNaN;
    values.lines.fill(kNaN);
    for (const auto& position : positions) {
        if (!readable(position))
            continue;
        const int days = position.symbol()->daysToExpiration();
        double legExpiration = 0;
        std::array<double, lineValueCount> legLines;
        legLines.fill(kNaN);
        for (std::size_t k = 0; k < lineValueCount; ++k) {
            double sigma = position.IV;
            double shift = 0;
            if (k > 0)
                applyLineShift(shift, sigma, chartType, fields, days, k - 1);
            legProfitLoss(legExpiration, legLines[k], position, k == 0 ? 0 : sigma, x, shift, k == 0,
                          crossRate);
            // The payoff at expiration depends on neither volatility nor day shift, so it is the
            // same for every k and is added once; adding it each time would multiply it by the
            // number of lines.
            if (k == 0)
                addTo(values.expiration, legExpiration);
            addTo(values.lines[k], legLines[k]);
        }
    }
    return values;
}

// Works out one leg twice, at expiration and by the model, both less the premium and in the
// account's currency. On an early return the outputs keep what the caller put in them.
void OptionsMath::legProfitLoss(double& expirationPL, double& lineValue, const PaperPosition& position,
                                double sigma, double x, double dayShift, bool firstLine,
                                const CrossRate& crossRate) {
    const auto& symbol = position.symbol();
    if (!symbol || !position.account)
        return;
    const auto& info = *symbol;
    // A missing price or amount becomes NaN, which carries through the results so that addTo skips
    // the leg.
    const double P = position.priceDouble().value_or(kNaN);
    const double Q =
        std::fabs(position.amountDouble().value_or(kNaN) * OperationTicks::contractMultiplierDouble(info));
    const double K = info.fields().strikePrice;
    // The sigma argument is ignored for the first line; the caller passes 0 there.
    const double volatility = firstLine ? position.IV : sigma;
    const double r = position.riskFreeRate();

    const auto& current = position.account->currentAsset;
    const std::string accountCurrency =
        current && current->assetType ? current->assetType->name : std::string();
    const auto underlying = underlyingOf(info, symbol);
    const auto instrument = underlying ? underlying->instrument() : nullptr;
    const std::string instrumentCurrency = instrument ? instrument->exp2 : std::string();
    // Without a cross-rate function only equal currency names can be converted, at 1. Any other
    // pair gives NaN, and the leg drops out of the sums.
    const double c = crossRate ? crossRate(accountCurrency, instrumentCurrency)
                               : (accountCurrency == instrumentCurrency ? 1.0 : kNaN);

    double expiration = 0;
    double line = 0;
    const auto type = info.fields().optionType;
    if (!info.isOption()) {
        if (position.isBuy())
            expiration = (x - P) * Q;
        else if (position.isSell())
            expiration = -(x - P) * Q;
        // Without an option there is no time value, so the model line equals the expiration line.
        line = expiration;
    } else if (isCall(type)) {
        const double M =
            OptionMasterUtils::optionPrice(true, info.daysToExpiration(), dayShift, x, K, volatility, r);
        if (position.isBuy()) {
            // A bought call with K = 100, P = 5 and Q = 2 gives (120 - 100) * 2 - 10 = 30 at x =
            // 120, and -10 at or below the strike. The seller gets the same amounts with the
            // opposite sign.
            expiration = x - K > 0 ? (x - K) * Q - P * Q : -P * Q;
            line = Q * M - P * Q;
        } else if (position.isSell()) {
            expiration = x - K > 0 ? P * Q - Q * (x - K) : P * Q;
            line = P * Q - Q * M;
        }
    } else if (isPut(type)) {
        const double M =
            OptionMasterUtils::optionPrice(false, info.daysToExpiration(), dayShift, x, K, volatility, r);
        if (position.isBuy()) {
            expiration = x - K < 0 ? Q * (K - x) - P * Q : -P * Q;
            line = Q * M - P * Q;
        } else if (position.isSell()) {
            // x - K is negative here, so adding it takes the payout off the premium: with K = 100,
            // P = 5 and Q = 2, x = 80 gives 10 - 40 = -30.
            expiration = x - K < 0 ? P * Q + Q * (x - K) : P * Q;
            line = P * Q - Q * M;
        }
    } else {
        return;
    }
    // The rate counts instrument currency per unit of account currency, hence the division: 30 at
    // a rate of 1.5 is 20 in the account.
    expirationPL = expiration / c;
    lineValue = line / c;
}

void OptionsMath::applyLineShift(double& dayShift, double& sigma, ChartTypeModel chartType,
                                 const Optionsinfofields& fields, int daysToExpiration,
                                 std::size_t lineIndex) {
    // An unchecked line keeps the shift and volatility it came with. The index test comes first
    // because it guards the array access.
    if (lineIndex >= Optionsinfofields::lineCount || !fields.changeNamericChecked[lineIndex])
        return;
    // A position without a known volatility starts from 0, so a shifted line can have values where
    // the unshifted one has none.
    if (std::isnan(sigma))
        sigma = 0;
    double volatilityChange = 0;
    // The lines differ in one quantity and share the other: either each has its own volatility
    // change and all use the same day shift, or the reverse.
    if (fields.linesModel == LinesModel::volatilityChange) {
        dayShift = fields.change;
        volatilityChange = fields.changeNamericValue[lineIndex];
    } else {
        dayShift = fields.changeNamericValue[lineIndex];
        volatilityChange = fields.change;
    }
    const double days = static_cast<double>(daysToExpiration);
    if (chartType == ChartTypeModel::PL) {
        // A profit line stops at expiry: a shift of 15 with 10 days left becomes 10, which makes T
        // = 0 and the option worth its payoff away from the strike.
        if (days < dayShift)
            dayShift = days;
        sigma += volatilityChange / 100;
        if (!(sigma > 0))
            sigma = 0;
        return;
    }
    // A greek line drops a shift that reaches expiry instead of cutting it, as T = 0 would make
    // the formulas divide by zero: 15 with 10 days left becomes 0.
    if (days <= dayShift)
        dayShift = 0;
    const double moved = sigma + volatilityChange / 100;
    // A change that would bring the volatility to 0 or below is ignored, whereas the profit chart
    // sets it to 0.
    if (moved > 0)
        sigma = moved;
}

// Finds the lowest and highest value of a line, including what lies outside its points. Points of
// 4, 1, -2 and -2 with a value of 9 at price 0 give about -2 and 9: the left end rises to 9, and
// the flat right end keeps the low finite.
std::pair<double, double> OptionsMath::seriesBounds(const OptionDataSeries& series) {
    const auto& points = series.data;
    if (points.empty())
        return {kNaN, kNaN};
    double lowest = kNaN;
    double highest = kNaN;
    for (const auto& point : points) {
        // The NaN test takes the first value; after that a NaN point loses every comparison and is
        // passed over.
        if (std::isnan(lowest) || point.y < lowest)
            lowest = point.y;
        if (std::isnan(highest) || point.y > highest)
            highest = point.y;
    }
    const std::size_t n = points.size();
    if (n >= 2) {
        const double first = points.front().y;
        const double last = points[n - 1].y;
        const double beforeLast = points[n - 2].y;
        // An extreme at the left end is assumed to continue down to a price of 0, so the value
        // there replaces it.
        if (first == lowest && series.zeroPL)
            lowest = *series.zeroPL;
        // An extreme at the right end that is still moving is taken as unbounded. The point before
        // it tells a slope from a flat end: 0 then 3 gives +∞, while 3 then 3 stays at 3.
        if (last == lowest && lowest < beforeLast)
            lowest = -std::numeric_limits<double>::infinity();
        if (first == highest && series.zeroPL)
            highest = *series.zeroPL;
        if (last == highest && beforeLast < highest)
            highest = std::numeric_limits<double>::infinity();
    }
    const auto widen = [](double bound) {
        // Moves a bound away from zero by the margin. 0, NaN and the infinities are not normal
        // numbers and pass unchanged.
        if (std::isnormal(bound))
            return bound < 0 ? bound - kBoundMargin : bound + kBoundMargin;
        return bound;
    };
    return {widen(lowest), widen(highest)};
}

} // namespace quantelo
