#pragma once

#include "accounts/AssetBalance.h"
#include "foundation/numbers/ChartTypeModel.h"
#include "trading/OptionDataSeries.h"
#include "trading/Optionsinfofields.h"
#include "trading/PaperPosition.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

// The lines of an option strategy chart for a list of paper positions on
// options and their underlying: the P/L at expiration, today's model P/L and
// up to five scenario lines in which time passes or volatility moves, or one
// greek of the whole strategy, over a range of underlying prices around the
// strikes.
//
// Computations only; the caller hands in the rate that turns the
// instrument's currency into the account's (the session's
// QuoteBox::crossRate: 1 for equal names, NaN when unknown). buildSeries
// writes each position's IV, so one list is computed by one thread at a time.
class OptionsMath {
public:
    // The steps the price range is cut into (one point more).
    static constexpr int seriesSteps = 500;
    // Today's line and the five scenario lines.
    static constexpr std::size_t lineValueCount = Optionsinfofields::lineCount + 1;

    using CrossRate = AssetBalance::CrossRate;
    // [0] today's model line, [1] the expiration line, [2] to [6] scenario
    // lines 1 to 5.
    using Series = std::array<OptionDataSeries, 7>;
    struct LineValues {
        double expiration;
        std::array<double, lineValueCount> lines;
    };

    OptionsMath() = delete;

    // Nothing without positions, without the first one's symbol or account
    // or without the underlying's price; `underlyingPrice` is then 0, else
    // the underlying's price.
    static std::optional<Series> buildSeries(ChartTypeModel chartType, std::vector<PaperPosition>& positions,
                                             const Optionsinfofields& fields, double& underlyingPrice,
                                             const CrossRate& crossRate);
    // The expiration P/L and the six line values at an underlying price.
    static LineValues profitLossAt(double x, const std::vector<PaperPosition>& positions,
                                   const Optionsinfofields& fields, ChartTypeModel chartType,
                                   const CrossRate& crossRate);
    // One leg at an underlying price, in the account's currency; an option
    // that is neither call nor put writes nothing.
    static void legProfitLoss(double& expirationPL, double& lineValue, const PaperPosition& position,
                              double sigma, double x, double dayShift, bool firstLine,
                              const CrossRate& crossRate);
    // The day shift and volatility of scenario line `lineIndex` (0 to 4).
    static void applyLineShift(double& dayShift, double& sigma, ChartTypeModel chartType,
                               const Optionsinfofields& fields, int daysToExpiration, std::size_t lineIndex);
    // The lowest and highest value of a line as a chart scales it.
    static std::pair<double, double> seriesBounds(const OptionDataSeries& series);

private:
    // A position the computations can read: symbol, account and instrument.
    static bool readable(const PaperPosition& position);
    static double greekOf(ChartTypeModel chartType, bool call, int days, double shift, double x, double K,
                          double sigma, double r);
};

} // namespace quantelo
