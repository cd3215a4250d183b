/*
 * Keeps a chart's time frame, drawing style and history window in step with each other. Changes of
 * symbol, account, history type or session filter lead to setTimeFrameInfo, which settles the bar
 * type, then renews styles and ranges and posts notices. It and recalculateTimeFrameInfo call each
 * other, so notices can come nested and repeated. Each setter stores its field first, because the
 * rebuild reads the members and not its arguments.
 */
#include "chart/core/ChartMVCModel.h"

#include "accounts/Account.h"
#include "chart/core/ChartAvailablePeriods.h"
#include "chart/core/ChartMVCModelItem.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>

namespace quantelo {

namespace {

// The fixed tables of history ranges, made once.
const ChartAvailablePeriods& availablePeriods() {
    static const ChartAvailablePeriods periods;
    return periods;
}

bool sameSymbol(const ChartMVCModel::SymbolPtr& a, const ChartMVCModel::SymbolPtr& b) {
    // Two absent symbols are the same, and one absent symbol differs from any present one. Ids
    // decide otherwise, so a fresh object for the same symbol triggers no rebuild.
    if (!a || !b) {
        return !a && !b;
    }
    return a == b || a->symbolID() == b->symbolID();
}

bool contains(const std::vector<ChartDrawingType>& styles, ChartDrawingType style) {
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

} // namespace

// storedHistoryTo copies historyFrom, which works only while historyFrom is declared first. The
// `now` member is initialised later still, so the clock function is called directly.
ChartMVCModel::ChartMVCModel() : historyFrom(dateNow()), storedHistoryTo(historyFrom) {}

void ChartMVCModel::post(ModelDataType type, bool allowRefresh) {
    modelItemChanged.notifyChanged(ChartMVCModelItem(type, allowRefresh));
}

void ChartMVCModel::setAccount(AccountPtr account) {
    // Accounts are compared by pointer, not by content: a new object with equal data counts as a
    // change.
    const bool changed = account != account_;
    account_ = std::move(account);
    if (changed) {
        applySymbolAndAccount();
        post(ModelDataType::account, true);
    }
}

void ChartMVCModel::setSymbol(SymbolPtr symbol) {
    prevSymbol_ = symbol_;
    symbol_ = std::move(symbol);
    if (sameSymbol(prevSymbol_, symbol_)) {
        return;
    }
    applySymbolAndAccount();
    post(ModelDataType::instrument, true);
}

void ChartMVCModel::setTimeFrameInfo(std::optional<TimeFrameInfo> next) {
    const std::optional<TimeFrameInfo>& stored = timeFrameInfo_;
    const bool periodChanged = stored && next && stored->period != next->period;
    // An equal time frame is still processed when symbol and account are both held, because the
    // history type or session filter it is normalised with may have changed. A skipped one still
    // renews the ranges and posts `tfi`.
    const bool skip = !next || (stored && *next == *stored && (!symbol_ || !account_));
    if (!skip) {
        const bool hadOld = stored.has_value();
        const bool wasCluster = hadOld && stored->tradeAnalysisType() == TradeAnalysisType::cluster;
        if (!symbol_) {
            timeFrameInfo_ = std::move(next);
        } else {
            // The bar type follows the period held so far, not the new one.
            const std::int64_t period = hadOld ? stored->period : next->period;
            const QuoteBarType barType = resolveChartHistoryType(chartHistoryType, symbol_, period);
            timeFrameInfo_ = next->copyWithHistoryTypeAndSession(barType, !showAllSessions);
        }
        updateAllowedStyles();
        if (timeFrameInfo_->tradeAnalysisType() == TradeAnalysisType::cluster) {
            // Cluster analysis forces trades. The type is set before the recalculation, which
            // comes back into setTimeFrameInfo: the nested call finds byTrades in place and goes
            // no deeper. This call then posts `range` and `tfi` once more.
            if (chartHistoryType != ChartHistoryTypeEnum::byTrades) {
                chartHistoryType = ChartHistoryTypeEnum::byTrades;
                recalculateTimeFrameInfo();
            }
        } else if (hadOld && wasCluster) {
            chartHistoryType = ChartHistoryTypeEnum::default_;
            recalculateTimeFrameInfo();
        }
    }
    updateAllowedPeriods(periodChanged, false);
    post(ModelDataType::tfi, true);
}

void ChartMVCModel::recalculateTimeFrameInfo() {
    if (timeFrameInfo_) {
        const TimeFrameInfo& current = *timeFrameInfo_;
        // With a symbol held, setTimeFrameInfo resolves the bar type again; the one found here is
        // what gets stored when there is no symbol.
        const QuoteBarType barType = resolveChartHistoryType(chartHistoryType, symbol_, current.period);
        // Same period, new bar type; the aggregation mode is kept as it is
        // (rebuilding it from its data type would lose a cluster analysis).
        setTimeFrameInfo(current.copyWithHistoryTypeAndSession(barType, current.onlyMainSession));
    }
    post(ModelDataType::historyType, true);
}

void ChartMVCModel::applySymbolAndAccount() {
    if (!symbol_ || !account_) {
        return;
    }
    if (timeFrameInfo_) {
        TimeFrameInfo copy = timeFrameInfo_->copy();
        copy.symbolId = symbol_->symbolID();
        copy.spreadPlanID = account_->spreadPlanID;
        setTimeFrameInfo(std::move(copy));
        return;
    }
    // A symbol whose instrument is unknown gets no first time frame.
    if (!symbol_->instrument()) {
        return;
    }
    // The bar type passed here is only a start: setTimeFrameInfo resolves it again, so a chosen
    // byAsk turns it into ask.
    setTimeFrameInfo(
        TimeFrameInfo::makeWithAggregation(symbol_->symbolID(), 123, symbol_->instrument()->chartBarType,
                                           ChartDataType::default_, "", account_->spreadPlanID, false));
}

std::vector<ChartDrawingType> ChartMVCModel::allowedStyles(const std::optional<TimeFrameInfo>& timeFrame) {
    using T = ChartDrawingType;
    if (!timeFrame) {
        return {};
    }
    // The order within a list matters, since updateAllowedStyles may fall back on the first entry.
    // The trade analysis is tested before the period, so a cluster frame of period 0 gets the
    // cluster style, not line.
    switch (timeFrame->chartDataType()) {
    case ChartDataType::default_:
        switch (timeFrame->tradeAnalysisType()) {
        case TradeAnalysisType::cluster: return {T::cluster};
        case TradeAnalysisType::marketProfile: return {T::profile};
        case TradeAnalysisType::none: break;
        }
        if (timeFrame->period == 0) {
            return {T::line};
        }
        return {T::line, T::bar, T::candle, T::dot, T::dotLine, T::forest, T::solid};
    case ChartDataType::renko: return {T::line, T::candle, T::dot, T::dotLine, T::forest, T::solid};
    case ChartDataType::heikinAshi: return {T::candle};
    case ChartDataType::kagi: return {T::kagi};
    case ChartDataType::threeLinesBreek:
        return {T::linesBreak, T::line, T::dot, T::dotLine, T::forest, T::solid};
    case ChartDataType::ticTac: return {T::ticTac, T::candle};
    }
    return {};
}

std::optional<std::string> ChartMVCModel::timeFrameTypeKey(const std::optional<TimeFrameInfo>& timeFrame) {
    if (!timeFrame) {
        return std::nullopt;
    }
    switch (timeFrame->chartDataType()) {
    case ChartDataType::renko: return "renko";
    case ChartDataType::heikinAshi: return "heikinAshi";
    case ChartDataType::kagi: return "kagi";
    case ChartDataType::threeLinesBreek: return "threeLinesBreek";
    case ChartDataType::ticTac: return "ticTac";
    case ChartDataType::default_: break;
    }
    if (timeFrame->period == 0) {
        return "1Tick";
    }
    // Period 0 has to be handled above, as it would pass this test too. A period of 4022 (2 *
    // 2011) is "Range", 60 is "Time".
    return timeFrame->period % 2011 == 0 ? "Range" : "Time";
}

void ChartMVCModel::updateAllowedStyles() {
    currentAllowedStyles = allowedStyles(timeFrameInfo_);
    const std::optional<std::string> key = timeFrameTypeKey(timeFrameInfo_);
    if (!key) {
        return;
    }
    const auto remembered = currentTFTypeSelectedStyle.find(*key);
    // The remembered style wins if allowed, then candle, then the first of the list. Cluster
    // frames share a key with plain ones: a line remembered under "Time" gives way to cluster
    // there, but stays in the map for the next plain frame. Tic-tac lists candle yet starts with
    // its own style.
    if (remembered != currentTFTypeSelectedStyle.end() &&
        contains(currentAllowedStyles, remembered->second)) {
        chartDrawingType = remembered->second;
    } else if (contains(currentAllowedStyles, ChartDrawingType::candle) &&
               timeFrameInfo_->chartDataType() != ChartDataType::ticTac) {
        chartDrawingType = ChartDrawingType::candle;
    } else if (!currentAllowedStyles.empty()) {
        chartDrawingType = currentAllowedStyles.front();
    }
    post(ModelDataType::style, true);
}

void ChartMVCModel::applyStyle(ChartDrawingType style) {
    chartDrawingType = style;
    if (const std::optional<std::string> key = timeFrameTypeKey(timeFrameInfo_)) {
        currentTFTypeSelectedStyle[*key] = style;
    }
    // This may overrule the style just set: bar on a renko frame ends as candle, while the map
    // keeps bar.
    updateAllowedStyles();
}

void ChartMVCModel::updateAllowedPeriods(bool resetRange, bool allowRefresh) {
    if (!timeFrameInfo_) {
        return;
    }
    const std::int64_t period = timeFrameInfo_->period;
    // A period without a table entry keeps the previous list.
    if (std::optional<std::vector<PeriodDesc>> list = availablePeriods().availablePeriods(period)) {
        currentAllowedPeriods = std::move(*list);
    }
    const bool offered = periodDesc && std::find(currentAllowedPeriods.begin(), currentAllowedPeriods.end(),
                                                 *periodDesc) != currentAllowedPeriods.end();
    if (offered && !resetRange) {
        // Even a kept range is applied again, which undoes any move of historyFrom made for older
        // bars.
        applyRange(*periodDesc);
    } else {
        periodDesc = availablePeriods().defaultPeriod(period);
        if (periodDesc) {
            applyRange(*periodDesc);
        }
    }
    post(ModelDataType::range, allowRefresh);
}

Date ChartMVCModel::historyTo() {
    if (rangeMode != ChartHistoryRangeMode::last) {
        return storedHistoryTo;
    }
    // The whole date is compared, not only the day of the month: a window
    // kept open for a month to the same day number still moves on.
    const Date current = now();
    const std::optional<Date> todayEnd = endOfDay(current);
    const std::optional<Date> storedEnd = endOfDay(storedHistoryTo);
    // Comparing ends of day leaves the stored time alone within one day. With 10 March stored and
    // the clock at 00:05 on 11 March, the end becomes 11 March 23:59:59.
    if (todayEnd && storedEnd && *todayEnd != *storedEnd) {
        storedHistoryTo = *todayEnd;
    }
    return storedHistoryTo;
}

void ChartMVCModel::applyRange(const PeriodDesc& range) {
    const Date end = historyTo();
    // The bounds keep both the narrowing to int and the negations below free of overflow.
    const auto koef = static_cast<int>(std::clamp<std::int64_t>(range.koef, -(1 << 30), 1 << 30));
    std::optional<Date> from;
    switch (range.period) {
    case 43200: from = addingMonths(end, -koef); break;
    case 1440: from = addingWorkdays(end, -koef); break;
    case 1:
        // In `last` mode the end may be 23:59:59 today, so minutes count from the clock: at 10:00
        // a range of 60 starts at 09:00, where counting from that end would give 22:59:59, still
        // to come.
        from = addingMinutes(rangeMode == ChartHistoryRangeMode::last ? now() : end,
                             -static_cast<double>(range.koef));
        break;
    case 525960: from = addingYears(end, -koef); break;
    default: return;
    }
    // A failed date calculation leaves a window that starts at its own end.
    historyFrom = from.value_or(end);
}

} // namespace quantelo
