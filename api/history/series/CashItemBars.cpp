// The bars a bar series makes of loaded history: records to bars, the
// session filter, duplicates, merging with the bars it holds and the
// aggregation into its period.

#include "history/Periods.h"
#include "history/bars/BaseIntervalTick.h"
#include "history/bars/PlanSpreadLevelSource.h"
#include "history/series/CashItem.h"
#include "instruments/Instrument.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"

#include <cmath>
#include <cstdlib>

namespace quantelo {

namespace {

// Pre- and post-market periods: kept only with the extended session.
bool isExtendedHistoryPeriod(TradeSessionPeriodType type) {
    // A type not listed here is kept with or without the extended session.
    switch (type) {
    case TradeSessionPeriodType::beforeMarketContinuous:
    case TradeSessionPeriodType::auctionPreOpen:
    case TradeSessionPeriodType::preOpenContinuous:
    case TradeSessionPeriodType::preCloseAuction:
    case TradeSessionPeriodType::preMainOpenAuction:
    case TradeSessionPeriodType::settlementClearing:
    case TradeSessionPeriodType::postOpenAuction:
    case TradeSessionPeriodType::postContinuous:
    case TradeSessionPeriodType::postCloseAuction:
    case TradeSessionPeriodType::finalSettlementClearing:
    case TradeSessionPeriodType::afterMarketContinuous1:
    case TradeSessionPeriodType::afterMarketContinuous2: return true;
    default: return false;
    }
}

// The periods before and after the market that an instrument trading by
// session periods never shows.
bool isOutsideMarketPeriod(TradeSessionPeriodType type) {
    // These three types are in the extended list above as well, so without the extended session
    // they are gone already. This test matters when it is on.
    return type == TradeSessionPeriodType::beforeMarketContinuous ||
           type == TradeSessionPeriodType::afterMarketContinuous1 ||
           type == TradeSessionPeriodType::afterMarketContinuous2;
}

// The pointer to member lets one helper serve open, high, low and close. A missing bar reads as
// NaN, which is what the spread level then gets for that side.
double barPriceOf(const std::optional<BaseInterval>& bar, double BaseInterval::*price) {
    return bar ? (*bar).*price : kNaN;
}

} // namespace

std::pair<std::int64_t, std::int64_t> CashItem::splitPeriod(std::int64_t period) {
    // Negative periods count ticks and must be caught before the remainder tests, which they could
    // pass: -1440 is 1440 ticks, although it also divides by a day.
    if (period < 0)
        return {0, -period};
    if (period == 0 || period == Periods::range)
        return {0, 1};
    // Bars of seconds are made from ticks, hence base 0. buildBars recognises them by their period
    // before it looks at the count, so this count does not set their width.
    if (period % Periods::second == 0)
        return {0, 5 * period / Periods::second};
    // Two days, 2880, give (1440, 2), and a single day gives (1440, 1). A period of 240 falls
    // through and gives (1, 240).
    if (period % Periods::day == 0)
        return {Periods::day, period / Periods::day};
    return {Periods::minute, period};
}

bool CashItem::keepsHistoryBar(const BaseInterval& bar, const SymbolInfo* symbol) const {
    if (isExtendedHistoryPeriod(bar.sessionPeriodType) && !showExtendedSession_)
        return false;
    const auto instrument = symbol ? symbol->instrument() : nullptr;
    // With the extended session on, an instrument that has useSessionPeriod still loses the bars
    // outside the market. Without a symbol or an instrument this second filter lets the bar pass.
    return !(isOutsideMarketPeriod(bar.sessionPeriodType) && instrument && instrument->useSessionPeriod);
}

// Goes row by row: takes the side the history type asks for, prices it through the spread level
// where there is one, then drops what is invalid or outside the session. The bars keep the order
// of the records; sorting is left to the caller.
BaseIntervalHolder CashItem::barsOfRecords(const LoadedHistory& records, std::int64_t loadedPeriod) {
    const auto info = symbol();
    const auto* symbolInfo = info.get();
    const auto instrument = info ? info->instrument() : nullptr;
    const auto level = planSpreadLevel(instrument.get());
    const auto base = TimeFrameInfo::basePeriodType(loadedPeriod);
    // Ticks and seconds both arrive as ticks, which have no high or low of their own. The choices
    // below that depend on the form of a row go by this flag.
    const bool tickBase = base == TimePeriods::tick || base == TimePeriods::second;

    std::vector<BaseIntervalHolder::BarPtr> kept;
    kept.reserve(records.size());
    // A spread level prices one side from the other as well.
    const bool spread = level && symbolInfo;
    for (std::size_t row = 0; row < records.size(); ++row) {
        std::shared_ptr<BaseInterval> bar;
        bool keepInvalid = false;
        // Tick rows get period 0 and no high or low, whatever is passed for them; other rows keep
        // the loaded period and all four prices.
        const auto make = [&](const BaseInterval& source, double open, double close, double high,
                              double low) {
            return std::make_shared<BaseInterval>(
                tickBase ? 0 : loadedPeriod, source.leftTimeTicks, source.volume, source.ticks, symbolInfo,
                showExtendedSession_, open, close,
                tickBase ? std::optional<double>() : std::optional<double>(high),
                tickBase ? std::optional<double>() : std::optional<double>(low), instrumentCalendar_,
                source.sessionPeriodType);
        };
        if (historyType_ == QuoteBarType::trade) {
            const auto bid = records.info(row);
            if (!bid)
                continue;
            // On ticks a negative open gives way to the close: open -1 with close 12.5 makes a bar
            // of 12.5 at both ends. In longer bars the open is left as it came.
            const double open = bid->open < 0 && tickBase ? bid->close : bid->open;
            bar = make(*bid, open, bid->close, bid->high, bid->low);
        } else if (tickBase && (historyType_ == QuoteBarType::bid || historyType_ == QuoteBarType::ask)) {
            const auto bid = records.info(row);
            if (!bid)
                continue;
            // A bid or ask tick carries both sides in one bar: the open is the bid and the close
            // is the ask. That is why the validity exception further down looks at a different
            // field for each history type.
            double open = bid->open;
            double close = bid->close;
            if (spread) {
                // Both calls read the record and not the two locals, so the newly priced bid does
                // not enter the calculation of the ask.
                open = level->bidPrice(*symbolInfo, true, bid->close, bid->open);
                close = level->askPrice(*symbolInfo, true, bid->close, bid->open);
            }
            // The tick keeps the ask side's volume beside its own (the bid's).
            bar = std::make_shared<BaseIntervalTick>(*make(*bid, open, close, kNaN, kNaN),
                                                     records.infoAskVolume(row).value_or(0));
            // make does not take this flag, so it is copied by hand.
            bar->aggressorFlag = bid->aggressorFlag;
            // Lets a one-sided tick past the isValid test: with a bid of 1.2 and no ask, a bid
            // series keeps the tick, while an ask series gets no such exception.
            keepInvalid = historyType_ == QuoteBarType::bid ? !std::isnan(open) : !std::isnan(close);
        } else if (historyType_ == QuoteBarType::bid) {
            const auto bid = records.info(row);
            if (!bid)
                continue;
            // The series' own bid decides whether the row makes a bar. The ask is fetched just for
            // the spread level and may be missing, in which case its prices go in as NaN.
            const auto ask = spread ? records.askInfo(row) : std::nullopt;
            const auto side = [&](double BaseInterval::*price) {
                const double value = (*bid).*price;
                return spread ? level->bidPrice(*symbolInfo, true, barPriceOf(ask, price), value) : value;
            };
            bar = make(*bid, side(&BaseInterval::open), side(&BaseInterval::close), side(&BaseInterval::high),
                       side(&BaseInterval::low));
        } else if (historyType_ == QuoteBarType::ask) {
            const auto ask = records.askInfo(row);
            if (!ask)
                continue;
            const auto bid = spread ? records.info(row) : std::nullopt;
            // The mirror of the bid case. The level takes the ask before the bid in both, so here
            // the series' own value comes first and the other side second.
            const auto side = [&](double BaseInterval::*price) {
                const double value = (*ask).*price;
                return spread ? level->askPrice(*symbolInfo, true, value, barPriceOf(bid, price)) : value;
            };
            bar = make(*ask, side(&BaseInterval::open), side(&BaseInterval::close), side(&BaseInterval::high),
                       side(&BaseInterval::low));
        } else {
            // Other history types make no bars from records, so their result is empty.
            continue;
        }
        if (!bar->isValid() && !keepInvalid)
            continue;
        if (!keepsHistoryBar(*bar, symbolInfo))
            continue;
        kept.push_back(std::move(bar));
    }
    BaseIntervalHolder holder(period_);
    holder.setArray(std::move(kept));
    return holder;
}

void CashItem::removeDailyDuplicates(BaseIntervalHolder& holder) const {
    if (period_ != Periods::day || holder.count() < 2)
        return;
    auto bars = holder.array();
    std::size_t i = 0;
    while (i + 1 < bars.size()) {
        // The limit is six hours in milliseconds. The earlier bar of a close pair is erased and i
        // stays put, so the survivor meets its next neighbour: starts at 0 h, 5 h and 24 h leave 5
        // h and 24 h.
        if (std::llabs(bars[i + 1]->leftTimeTicks - bars[i]->leftTimeTicks) > 21'600'000)
            ++i;
        else
            bars.erase(bars.begin() + static_cast<std::ptrdiff_t>(i));
    }
    holder.setArray(std::move(bars));
}

BaseIntervalHolder CashItem::filterValidBars(const BaseIntervalHolder& holder) const {
    BaseIntervalHolder result(period_);
    const auto& bars = holder.array();
    if (bars.empty())
        return result;
    // One look at the first bar tells whether any can be too early. This holds because the bars
    // come in time order; a list that arrived unsorted would need every bar tested.
    const bool dropEarly = bars.front()->leftTimeTicks < Periods::minBarTime + 1;
    // The first bar speaks for the whole list here too. Ticks come without a high and several may
    // share one time, so they must not be thinned out as duplicates.
    const bool dropDuplicates = !std::isnan(bars.front()->high);
    std::vector<BaseIntervalHolder::BarPtr> kept;
    kept.reserve(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto& bar = *bars[i];
        if (dropEarly && bar.leftTimeTicks <= Periods::minBarTime)
            continue;
        // An invalid bar is kept if it lacks a high but has an open or a close, as a one-sided
        // tick does, and the series' period is not 0. Bars of seconds or of several ticks are
        // built from such rows.
        if (!bar.isValid() &&
            !(std::isnan(bar.high) && period_ != 0 && (!std::isnan(bar.open) || !std::isnan(bar.close))))
            continue;
        // Looks one bar ahead, so the later of two equal starts replaces the earlier: 10, 10, 20
        // leaves the second 10 and the 20.
        if (dropDuplicates && i + 1 < bars.size() && bars[i + 1]->leftTimeTicks == bar.leftTimeTicks)
            continue;
        kept.push_back(bars[i]);
    }
    result.setArray(std::move(kept));
    return result;
}

std::int64_t CashItem::findBarIndex(const BaseIntervalHolder& holder, const BaseInterval& bar,
                                    std::int64_t low, std::int64_t high) {
    // Halves the range, so the bars must ascend by BaseInterval's own ordering and both bounds
    // must lie within the holder. To find index 3 in [0, 4]: the middle 2 is smaller, low becomes
    // 3, and the next middle is 3. A range with low above high gives -1 at once.
    while (low <= high) {
        const auto middle = low + (high - low) / 2;
        const auto& candidate = holder.bar(middle);
        if (candidate == bar)
            return middle;
        if (candidate < bar)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

// Joins loaded bars to the held ones; both lists must be in time order. Two quick cases look at
// the seam alone, where older history meets the current bars, and the full walk handles any other
// overlap. The result shares the bar objects of its sources.
BaseIntervalHolder CashItem::mergeBars(const BaseIntervalHolder& current,
                                       const BaseIntervalHolder& loaded) const {
    if (current.count() == 0)
        return loaded;
    if (loaded.count() == 0)
        return current;
    const auto& now = current.array();
    const auto& old = loaded.array();
    std::vector<BaseIntervalHolder::BarPtr> merged;
    merged.reserve(now.size() + old.size());
    const auto& lastLoaded = *old.back();
    const auto& firstCurrent = *now.front();
    if (lastLoaded.leftTimeTicks == firstCurrent.leftTimeTicks &&
        lastLoaded.rightTimeTicks == firstCurrent.rightTimeTicks) {
        // The bar at the seam is in both lists with the same bounds, and the loaded one is taken.
        // Loaded hours 9 and 10 with current hours 10 and 11 give 9, the loaded 10, and 11.
        merged.assign(old.begin(), old.end());
        merged.insert(merged.end(), now.begin() + 1, now.end());
    } else if (firstCurrent.leftTimeTicks >= lastLoaded.rightTimeTicks) {
        // The current bars begin at or after the end of the last loaded one, so there is nothing
        // to compare and the lists are put end to end.
        merged.assign(old.begin(), old.end());
        merged.insert(merged.end(), now.begin(), now.end());
    } else {
        // By start time; where both lists have a bar of the same start, the
        // loaded one is kept (count for count).
        std::size_t i = 0;
        std::size_t j = 0;
        // Held starts 2, 3, 5 and loaded starts 1, 3, 4 give 1, 2, the loaded 3, 4, 5. The first
        // test also covers the end of the loaded list, so the branches after it may read old[j].
        while (i < now.size() || j < old.size()) {
            if (j == old.size() || (i < now.size() && now[i]->leftTimeTicks < old[j]->leftTimeTicks)) {
                merged.push_back(now[i++]);
            } else if (i < now.size() && now[i]->leftTimeTicks == old[j]->leftTimeTicks) {
                merged.push_back(old[j++]);
                // Skips one held bar for one loaded bar. If two held bars share a start that was
                // loaded once, the second of them stays.
                ++i;
            } else {
                merged.push_back(old[j++]);
            }
        }
    }
    BaseIntervalHolder result(period_);
    result.startTime = loaded.startTime;
    result.setArray(std::move(merged));
    return result;
}

// Picks the way from loaded bars to the series' period. Invalid bars and duplicates go first, as
// the builders below merge whatever they are given.
BaseIntervalHolder CashItem::buildBars(const BaseIntervalHolder& holder, std::int64_t count,
                                       std::int64_t period, const ReloadHistoryParams& params) {
    if (!params.timeFrameInfo || !symbol())
        return BaseIntervalHolder(period);
    auto filtered = filterValidBars(holder);
    // Comes before the count is looked at, because the count from splitPeriod is not a number of
    // ticks per bar for these periods.
    if (period > 0 && period % Periods::second == 0)
        return buildSecondBars(filtered, period / Periods::second);
    // One base unit per bar means that the loaded bars are already the ones wanted.
    if (count == 1)
        return filtered;
    if (period > 0)
        return filtered.count() == 0 ? BaseIntervalHolder(period) : aggregateBars(filtered, period);
    // What is left is a negative period: -60 makes bars of 60 ticks.
    return buildTickBars(filtered, period);
}

// Opens a bar at a base bar and merges the following ones while they fit, then starts again at the
// first that does not. A stretch without base bars makes no bar. The input must be in time order.
BaseIntervalHolder CashItem::aggregateBars(const BaseIntervalHolder& bars, std::int64_t period) {
    const auto info = symbol();
    const auto* symbolInfo = info.get();
    const auto& base = bars.array();
    const auto referenceOf = [period](const BaseInterval& bar) {
        // Up to a day, a base bar must end within the built bar: 10:14 to 10:15 fits a bar that
        // ends at 10:15, 10:15 to 10:16 does not. Above a day its middle decides, so a day bar
        // reaching over the edge goes where its middle lies.
        return period > Periods::day ? (bar.leftTimeTicks + bar.rightTimeTicks) / 2 : bar.rightTimeTicks;
    };
    std::vector<BaseIntervalHolder::BarPtr> built;
    // About one bar per period's worth of base bars (fewer over gaps): a
    // long history is not copied over and over while the list grows.
    if (bars.period > 0 && period >= bars.period)
        built.reserve(base.size() / static_cast<std::size_t>(period / bars.period) + 1);
    std::size_t i = 0;
    while (i < base.size()) {
        const auto& first = *base[i];
        std::int64_t reference = 0;
        bool exact = true;
        // Three ways to place the bar. Above 60 minutes and below a day it is placed by the start
        // of the first base bar, above a day by that bar's middle. The rest, 15 or 60 minutes or
        // exactly one day, start from the session-aligned bound and pass exact as false.
        if (period > 60 && period < Periods::day) {
            reference = first.leftTimeTicks;
        } else if (period > Periods::day) {
            reference = (first.leftTimeTicks + first.rightTimeTicks) / 2;
        } else {
            reference = BaseInterval::sessionAlignedBounds(first.leftTimeTicks, period, symbolInfo,
                                                           showExtendedSession_, false)
                            .left;
            exact = false;
        }
        auto bar = BaseInterval::emptyBar(reference, period, symbolInfo, showExtendedSession_, exact,
                                          instrumentCalendar_, first.sessionPeriodType);
        // The bar would end before its first base bar begins, so that base bar is left out. The
        // step forward is essential: without it the loop would try the same bar forever.
        if (bar->rightTimeTicks <= first.leftTimeTicks) {
            ++i;
            continue;
        }
        // The first base bar always goes in, so that the walk moves on.
        bar->merge(first, historyType_);
        ++i;
        // first has been merged already and i stands behind it, so no base bar is counted twice.
        while (i < base.size() && referenceOf(*base[i]) <= bar->rightTimeTicks) {
            bar->merge(*base[i], historyType_);
            ++i;
        }
        built.push_back(std::move(bar));
    }
    BaseIntervalHolder result(period);
    result.setArray(std::move(built));
    return result;
}

BaseIntervalHolder CashItem::buildTickBars(const BaseIntervalHolder& holder, std::int64_t period) const {
    // The sign just marks a tick period, so its size is the number of ticks per bar. The lower
    // bound of 1 makes a period of 0 give one bar per tick.
    const auto perBar = std::max<std::int64_t>(std::llabs(period), 1);
    std::vector<BaseIntervalHolder::BarPtr> built;
    std::shared_ptr<BaseInterval> bar;
    std::int64_t merged = 0;
    for (const auto& tick : holder.array()) {
        // A full bar is closed when the next tick comes, not when its last one is merged. A tick
        // marked as separator closes it early and opens the next: with 3 ticks per bar, a
        // separator on the third tick leaves a bar of 2.
        if (bar && (merged >= perBar || (tick->separator && merged > 0))) {
            built.push_back(std::move(bar));
            bar.reset();
        }
        if (!bar) {
            bar = BaseInterval::timesOf(*tick);
            merged = 0;
        }
        bar->merge(*tick, historyType_);
        ++merged;
        // Set after the merge, so the counts are those of this loop whatever the merge made of
        // them.
        bar->quoteCounter = merged;
        bar->ticks = merged;
        // The bar ends at the time of its latest tick and moves on with each one, as a bar of
        // ticks has no fixed length.
        bar->rightTimeTicks = tick->leftTimeTicks;
        // Apart from trades, the volume of a bar is its number of ticks; a trade series keeps what
        // the merge made of it.
        if (historyType_ != QuoteBarType::trade)
            bar->volume = static_cast<double>(merged);
    }
    // The last bar is stored even when it is not full: 7 ticks at 3 per bar give bars of 3, 3 and
    // 1.
    if (bar)
        built.push_back(std::move(bar));
    BaseIntervalHolder result(period);
    result.setArray(std::move(built));
    return result;
}

// Puts ticks into bars of a fixed width on a grid counted from time 0. Spans without ticks make no
// bar, so the list can have gaps.
BaseIntervalHolder CashItem::buildSecondBars(const BaseIntervalHolder& holder, std::int64_t seconds) const {
    const auto width = std::max<std::int64_t>(seconds, 1) * 1000;
    const auto period = seconds * Periods::second;
    std::vector<BaseIntervalHolder::BarPtr> built;
    for (const auto& tick : holder.array()) {
        const auto t = tick->leftTimeTicks;
        // Just the last bar is tested, which is enough as long as the ticks come in time order.
        if (!built.empty() && t <= built.back()->rightTimeTicks) {
            built.back()->merge(*tick, historyType_);
            continue;
        }
        // Rounds down to the grid. Integer division rounds towards zero, so times before 0 need
        // the correction: with a width of 5000, 12345 gives 10000, and -1 gives -5000 where a
        // plain division would give 0.
        const auto left = (t >= 0 ? t / width : (t - width + 1) / width) * width;
        auto bar = BaseInterval::withRange(left, left + width, period);
        bar->merge(*tick, historyType_);
        // The session type is that of the tick that opens the bar; later ticks do not set it here.
        bar->sessionPeriodType = tick->sessionPeriodType;
        built.push_back(std::move(bar));
    }
    BaseIntervalHolder result(period);
    result.setArray(std::move(built));
    return result;
}

} // namespace quantelo
