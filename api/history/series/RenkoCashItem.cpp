/*
 * Turns the base bars of a series into Renko bricks, by closing price or by high and low depending
 * on the style. Finished bars go through buildBricks, which adds complete bricks for as long as
 * the price reaches the next level; live updates go through updateCurrentBrick, which redraws the
 * one forming brick at the end. Both measure from a reference brick, which is the newest complete
 * one or, before any brick exists, a seed kept outside the brick list. The wicks, the previous
 * trend, the tick totals and the remembered price levels are shared by these steps without a lock,
 * so the work has to stay on the series' queue.
 */
#include "history/series/RenkoCashItem.h"

#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

constexpr double kLargestFinite = std::numeric_limits<double>::max();

// The tolerance lets a price that misses a level only by floating point rounding count as having
// met it.
bool reaches(double x, double y) { return x >= y || std::fabs(x - y) < RenkoCashItem::epsilon; }
bool fallsTo(double x, double y) { return x <= y || std::fabs(x - y) < RenkoCashItem::epsilon; }

bool isAdvancedStyle(RenkoStyle style) {
    return style == RenkoStyle::advancedClassic || style == RenkoStyle::advancedHighLow;
}

bool isHighLow(RenkoStyle style) {
    return style == RenkoStyle::highLow || style == RenkoStyle::advancedHighLow;
}

// The shift of an advanced brick: the part of the size the percentage leaves
// out, never the whole size (a brick must move at least one tick).
double advancedDelta(double size, double percent) {
    // With size 10 and 30 percent, 3 ticks are kept and the shift is 7. With 0 percent the shift
    // would be 10, so it is cut to 9.
    double delta = size - std::round(size * (percent / 100));
    if (delta == size && size > 1)
        delta = size - 1;
    return delta;
}

} // namespace

std::shared_ptr<RenkoCashItem> RenkoCashItem::make(const TimeFrameInfo& timeFrameInfo,
                                                   const SymbolID& symbolID, bool showExtendedSession,
                                                   std::shared_ptr<const CashItemEnvironment> environment) {
    std::shared_ptr<RenkoCashItem> series(
        new RenkoCashItem(timeFrameInfo, symbolID, showExtendedSession, std::move(environment)));
    // Subscribing waits until a shared_ptr owns the series, because the environment's subscribe
    // takes a weak pointer to it, which a constructor cannot provide.
    series->subscribe();
    return series;
}

RenkoCashItem::RenkoCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                             bool showExtendedSession, std::shared_ptr<const CashItemEnvironment> environment)
    : BaseAggregationCashItem(timeFrameInfo, symbolID, showExtendedSession, std::move(environment)),
      aggregationMode_(additionalKey()) {
    // A stored key may carry a size that makes no brick: one tick is the least.
    if (!std::isfinite(aggregationMode_.size) || aggregationMode_.size < 1)
        aggregationMode_.size = 1;
    // The shifts are derived after the size has been corrected above, since they are fractions of
    // it.
    if (isAdvancedStyle(aggregationMode_.style)) {
        deltaInversion_ = advancedDelta(aggregationMode_.size, aggregationMode_.rInversion);
        deltaExtension_ = advancedDelta(aggregationMode_.size, aggregationMode_.rExtension);
    }
    // A tick series shows its forming brick whatever the stored key says.
    if (isTickSeries())
        aggregationMode_.buildCurrentBar = true;
}

// This is the distance the price must travel, not the height of the brick: with size 10 and
// newBoxOnBreak it takes 11 ticks to make a brick that is still 10 high.
double RenkoCashItem::boxDistance() const {
    return aggregationMode_.newBoxOnBreak ? aggregationMode_.size + 1 : aggregationMode_.size;
}

// Remembers the last two shifted prices, because callers tend to ask for the same pair of levels
// bar after bar. It writes the memo although it is const, so it is bound to the series' queue as
// well.
double RenkoCashItem::priceByAddingTicks(const SymbolInfo& symbol, double price, double ticks) const {
    // Exact matches only (a NaN never matches and is shifted afresh).
    const auto matches = [&](const LevelMemo& memo) {
        return memo.price == price && memo.ticks == ticks && memo.symbol == &symbol;
    };
    // The two explicit tests below and the switch between 0 and 1 work for exactly two entries.
    static_assert(kLevelMemos == 2);
    if (matches(levelMemos_[0]))
        return levelMemos_[0].level;
    if (matches(levelMemos_[1]))
        return levelMemos_[1].level;
    const double level = symbol.shiftPrice(price, ticks);
    levelMemos_[nextLevelMemo_] = {&symbol, price, ticks, level};
    nextLevelMemo_ ^= 1;
    return level;
}

// The wicks start at opposite ends so that the first positive price replaces both: upWick_ is
// raised with max and dnWick_ lowered with min.
void RenkoCashItem::resetAggregation() {
    upWick_ = 0;
    dnWick_ = 9223372036854775808.0;
    prevTrend_ = RenkoTrend::unknown;
}

// The notify value says where the bar came from: 0 for aggregateBar and aggregateUnfinishedBar, 1
// for a live bar that opened, 2 for a live update. With 0, moveFormingBrick leaves the forming
// brick alone.
void RenkoCashItem::buildBricks(const BaseInterval& bar, std::uint8_t notify, bool complete) {
    if (isHighLow(aggregationMode_.style))
        buildHighLowBricks(bar, notify, complete);
    else
        buildCloseBricks(bar, notify, complete);
}

void RenkoCashItem::aggregateBar(const std::shared_ptr<BaseInterval>& bar) {
    if (bar)
        buildBricks(*bar, 0, true);
}

void RenkoCashItem::aggregateUnfinishedBar(const std::shared_ptr<BaseInterval>& bar) {
    if (bar)
        updateCurrentBrick(*bar, 0);
}

// Builds complete bricks when a live bar opens. The bar is tracked before that, since
// buildHighLowBricks then takes the finished bar from prevBI().
void RenkoCashItem::onBarOpened(const std::shared_ptr<BaseInterval>& bar) {
    assertOnQueue();
    if (!bar)
        return;
    trackBaseBar(bar);
    // The base series appended the bar to the bricks; it is not one of them.
    auto& bricks = mutableCashArray();
    // Usually the bar is still the newest entry and is simply removed. Otherwise the list is
    // searched by value and the first equal entry goes.
    if (bricks.lastBarAddress() == bar.get()) {
        bricks.removeLast();
    } else {
        auto list = bricks.takeArray();
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& item) { return *item == *bar; });
        if (it != list.end())
            list.erase(it);
        // takeArray has taken the list out of the series, so it must be put back even when no
        // entry matched.
        bricks.setArray(std::move(list));
    }
    buildBricks(*bar, 1, true);
}

// An update redraws the forming brick only; complete bricks wait until the next bar opens, as the
// price may still turn back.
void RenkoCashItem::onBarUpdated(const std::shared_ptr<BaseInterval>& bar) {
    assertOnQueue();
    if (!bar)
        return;
    trackBaseBar(bar);
    updateCurrentBrick(*bar, 2);
}

// The bar was not appended, so there is nothing to remove and it can be handled like an update.
void RenkoCashItem::onBarOutOfRange(const std::shared_ptr<BaseInterval>& bar) { onBarUpdated(bar); }

// A forming brick cannot serve as reference because it moves with the price, so the one before it
// is used. A single brick is returned even if it is still forming, and the result is null when
// there is neither brick nor seed.
std::shared_ptr<BaseInterval> RenkoCashItem::referenceBrick() const {
    const auto& bricks = nonEmptyCashArray().array();
    if (bricks.empty())
        return firstRenkoBar_;
    const auto& last = bricks.back();
    const auto* aggregated = asAggregationBar(last.get());
    if (aggregated && aggregated->complete)
        return last;
    return bricks.size() >= 2 ? bricks[bricks.size() - 2] : last;
}

// Makes the same choice as referenceBrick without touching a reference count; the two must be
// changed together. The pointer holds only until the brick list or the seed changes, which is why
// buildCloseBricks asks again on each pass.
const BaseInterval* RenkoCashItem::referenceBrickAddress() const {
    const auto& bricks = nonEmptyCashArray().array();
    if (bricks.empty())
        return firstRenkoBar_.get();
    const auto* aggregated = asAggregationBar(bricks.back().get());
    if (aggregated && aggregated->complete)
        return aggregated;
    return bricks.size() >= 2 ? bricks[bricks.size() - 2].get() : bricks.back().get();
}

// Returns true when it has set a seed, and the caller then stops, since the bar that gives the
// starting price cannot also make a brick. A complete seed is kept, while an unfinished one is
// replaced by the next call.
bool RenkoCashItem::seedFirstBrick(double price, std::int64_t time, const BaseInterval& bar, bool complete) {
    if (firstRenkoBar_ && firstRenkoBar_->complete)
        return false;
    auto seed = std::make_shared<AggregationBaseInterval>(period());
    // The seed has no height, so its top and bottom are the same price and the first brick can go
    // either way from it.
    seed->open = seed->high = seed->low = seed->close = price;
    seed->volume = 0;
    seed->leftTimeTicks = time;
    seed->rightTimeTicks = time + oneTic();
    seed->sessionPeriodType = bar.sessionPeriodType;
    seed->complete = complete;
    firstRenkoBar_ = std::move(seed);
    return true;
}

RenkoTrend RenkoCashItem::brickDirection(double price, double top, double bottom) {
    const auto* info = symbolRecord();
    if (!info)
        return RenkoTrend::unknown;
    return brickDirection(*info, price, top, bottom);
}

// With size 10, an upward trend, an extension shift of 7 and an inversion shift of 4, the price
// must rise 3 ticks above the top or fall 6 below the bottom. Before the first trend both
// distances are the full box.
RenkoTrend RenkoCashItem::brickDirection(const SymbolInfo& symbol, double price, double top, double bottom) {
    const SymbolInfo* info = &symbol;
    const double n = boxDistance();
    double up = n;
    double down = n;
    if (prevTrend_ == RenkoTrend::up) {
        up = n - deltaExtension_;
        down = n - deltaInversion_;
    } else if (prevTrend_ == RenkoTrend::down) {
        up = n - deltaInversion_;
        down = n - deltaExtension_;
    }
    // Base bars meet the same two levels until a brick moves them.
    DirectionLevels& levels = directionLevels_;
    // All inputs of the two levels are compared, so a change of symbol, edge or trend computes
    // them afresh.
    if (!(levels.symbol == info && levels.top == top && levels.bottom == bottom && levels.up == up &&
          levels.down == down)) {
        levels = {info, top, bottom, up, down, info->shiftPrice(top, up), info->shiftPrice(bottom, -down)};
    }
    // The upper level is tested first, so up wins if a price meets both.
    if (reaches(price, levels.upper))
        return RenkoTrend::up;
    if (fallsTo(price, levels.lower))
        return RenkoTrend::down;
    return RenkoTrend::unknown;
}

// Counts the bricks without a forming one at the end; applyTickTotals compares this with the later
// count to see whether a brick was added.
std::int64_t RenkoCashItem::bricksBeforeForming() const {
    const auto* last = asAggregationBar(nonEmptyCashArray().lastBarAddress());
    return count() - (last && !last->complete ? 1 : 0);
}

BaseInterval RenkoCashItem::makeBrick(std::int64_t time, TradeSessionPeriodType sessionPeriodType,
                                      double open, double close, double high, double low, double volume) {
    const auto* info = symbolRecord();
    BaseInterval brick(isTickSeries() ? -1 : period(), time, volume, 0, info, showExtendedSession(), open,
                       close, high, low, instrumentCalendar(), sessionPeriodType);
    // The ends are set explicitly, so a brick is oneTic() wide whatever the period of the series.
    brick.leftTimeTicks = time;
    brick.rightTimeTicks = time + oneTic();
    return brick;
}

// Once the bricks are built from the finished source, the forming brick follows the newer bar. In
// a tick series both are the same bar, and only the notify value differs.
void RenkoCashItem::moveFormingBrick(const BaseInterval& bar, const BaseInterval& source,
                                     std::uint8_t notify) {
    if (notify == 0)
        return;
    if (isTickSeries() && notify == 1)
        updateCurrentBrick(source, 1);
    else
        updateCurrentBrick(bar, 2);
}

// Makes one brick per pass until the close no longer reaches a level. With size 10, no shifts, a
// tick of 1 and a seed at 100, a close of 125 gives bricks 100 to 110 and 110 to 120, and stops
// because 130 is not reached.
void RenkoCashItem::buildCloseBricks(const BaseInterval& bar, std::uint8_t notify, bool complete) {
    assertOnQueue();
    // Only a tick series hands its totals to a brick (applyTickTotals).
    const bool tickSeries = isTickSeries();
    const std::int64_t before = tickSeries ? bricksBeforeForming() : 0;
    std::int64_t t = bar.leftTimeTicks;
    const double price = bar.close;
    const auto* info = symbolRecord();
    if (!info)
        return;
    // The totals grow before any early return below, so a tick that only sets the seed is counted
    // too.
    if (tickSeries) {
        totalVolume_ += bar.volume;
        totalTicks_ += 1;
    }
    // The first finished bar makes an existing seed permanent; from then on seedFirstBrick no
    // longer replaces it.
    if (complete && firstRenkoBar_)
        firstRenkoBar_->complete = true;
    // Once a brick is complete there is nothing to seed: checked here, at every base bar.
    if (!(firstRenkoBar_ && firstRenkoBar_->complete) && seedFirstBrick(price, t, bar, complete))
        return;
    const double size = aggregationMode_.size;
    for (;;) {
        const auto* reference = referenceBrickAddress();
        if (!reference)
            return;
        const double top = std::max(reference->open, reference->close);
        const double bottom = std::min(reference->open, reference->close);
        const auto direction = brickDirection(*info, price, top, bottom);
        const bool reverses = (prevTrend_ == RenkoTrend::up && direction == RenkoTrend::down) ||
                              (prevTrend_ == RenkoTrend::down && direction == RenkoTrend::up);
        const double delta = reverses ? deltaInversion_ : deltaExtension_;
        // The wicks take in this price before the direction is tested, so they cover everything
        // since the last brick.
        upWick_ = std::max(upWick_, price);
        dnWick_ = std::min(dnWick_, price);
        if (direction == RenkoTrend::unknown) {
            if (tickSeries)
                applyTickTotals(before);
            moveFormingBrick(bar, bar, notify);
            return;
        }
        double open = 0;
        double close = 0;
        double high = 0;
        double low = 0;
        if (direction == RenkoTrend::up) {
            open = priceByAddingTicks(*info, top, -delta);
            close = priceByAddingTicks(*info, top, size - delta);
            high = close;
            // If the price dipped to 97 before reaching 110 from a top of 100, the brick runs from
            // 100 to 110 with a low of 97.
            low = std::min(dnWick_, open);
        } else {
            open = priceByAddingTicks(*info, bottom, delta);
            close = priceByAddingTicks(*info, bottom, -(size - delta));
            high = std::max(upWick_, open);
            low = close;
        }
        const auto brick = makeBrick(t, bar.sessionPeriodType, open, close, high, low, 0);
        // True ends the build at once, with the wicks and the trend left as they were.
        if (addOrReplaceAggregatedBar(brick, notify, complete, &bar))
            return;
        upWick_ = 0;
        dnWick_ = kLargestFinite;
        prevTrend_ = direction;
        // Bricks made from one bar would otherwise share its time; each gets a start one step
        // later, which keeps them in order.
        t += oneTic();
    }
}

// Says whether the bar lies above the previous one, by comparing the sums of high and low: 105 +
// 95 against 100 + 90 has risen. A tick series has a single price and compares that with the
// previous close. Without a previous bar the answer is false.
bool RenkoCashItem::movedUp(double open, double high, double low) const {
    const auto& previous = prevBI();
    if (!previous)
        return false;
    if (isTickSeries())
        return open - previous->close >= epsilon;
    return (high + low) - (previous->high + previous->low) >= epsilon;
}

// Searches from the newest end, where a complete brick is normally found within a step or two. The
// seed is not in the list and is not found here.
const BaseInterval* RenkoCashItem::lastCompleteBrick() const {
    const auto& bricks = nonEmptyCashArray().array();
    for (auto it = bricks.rbegin(); it != bricks.rend(); ++it) {
        const auto* aggregated = asAggregationBar(it->get());
        if (aggregated && aggregated->complete)
            return aggregated;
    }
    return nullptr;
}

// High-low styles read the trend from the last complete brick and not from prevTrend_. A brick
// down after one that rose is a reversal and takes the inversion shift; before any complete brick
// there is no shift.
double RenkoCashItem::downDelta() const {
    const auto* last = lastCompleteBrick();
    if (!last)
        return 0;
    return last->open < last->close ? deltaInversion_ : deltaExtension_;
}

double RenkoCashItem::upDelta() const {
    const auto* last = lastCompleteBrick();
    if (!last)
        return 0;
    // A flat brick counts as falling, here as in downDelta.
    return last->close <= last->open ? deltaInversion_ : deltaExtension_;
}

// Adds bricks downwards while the low reaches the next level. Time, top and bottom are references,
// so buildUpBricks can carry on from the last brick made here. False means a brick ended the build
// and the caller must stop too.
bool RenkoCashItem::buildDownBricks(const BaseInterval& bar, double low, std::int64_t& time, double& top,
                                    double& bottom, std::uint8_t notify, bool complete) {
    const auto* info = symbolRecord();
    const double n = boxDistance();
    const double size = aggregationMode_.size;
    double d = downDelta();
    while (fallsTo(low, priceByAddingTicks(*info, bottom, -(n - d)))) {
        d = downDelta();
        const double open = priceByAddingTicks(*info, bottom, d);
        const double close = priceByAddingTicks(*info, bottom, -(size - d));
        const auto brick =
            makeBrick(time, bar.sessionPeriodType, open, close, std::max(upWick_, open), close, 0);
        if (addOrReplaceAggregatedBar(brick, notify, complete, &bar))
            return false;
        time += oneTic();
        upWick_ = 0;
        dnWick_ = kLargestFinite;
        // The new brick becomes the base of the next: from a bottom of 100 with size 10 and no
        // shift, a low of 79 gives 100 to 90 and 90 to 80.
        top = open;
        bottom = close;
    }
    return true;
}

// Mirrors buildDownBricks: the low wick goes into the brick, and the edges swap roles because an
// up brick closes at its top.
bool RenkoCashItem::buildUpBricks(const BaseInterval& bar, double high, std::int64_t& time, double& top,
                                  double& bottom, std::uint8_t notify, bool complete) {
    const auto* info = symbolRecord();
    const double n = boxDistance();
    const double size = aggregationMode_.size;
    double u = upDelta();
    while (reaches(high, priceByAddingTicks(*info, top, n - u))) {
        u = upDelta();
        const double open = priceByAddingTicks(*info, top, -u);
        const double close = priceByAddingTicks(*info, top, size - u);
        const auto brick =
            makeBrick(time, bar.sessionPeriodType, open, close, close, std::min(dnWick_, open), 0);
        if (addOrReplaceAggregatedBar(brick, notify, complete, &bar))
            return false;
        time += oneTic();
        upWick_ = 0;
        dnWick_ = kLargestFinite;
        bottom = open;
        top = close;
    }
    return true;
}

void RenkoCashItem::buildHighLowBricks(const BaseInterval& bar, std::uint8_t notify, bool complete) {
    assertOnQueue();
    // A live bar that has just opened: the bar before it is the one that finished.
    const BaseInterval& source = notify == 1 && !isTickSeries() && prevBI() ? *prevBI() : bar;
    std::int64_t t = source.leftTimeTicks;
    const double close = source.close;
    // A tick has just one price, so all four values collapse to the close.
    const double open = isTickSeries() ? close : source.open;
    const double high = isTickSeries() ? close : source.high;
    const double low = isTickSeries() ? close : source.low;
    // Only a tick series hands its totals to a brick (applyTickTotals).
    const bool tickSeries = isTickSeries();
    const std::int64_t before = tickSeries ? bricksBeforeForming() : 0;
    if (tickSeries) {
        totalVolume_ += source.volume;
        totalTicks_ += 1;
    }
    // A bar with a zero open or close makes no brick, but in a tick series its volume has already
    // been counted.
    if (open == 0 || close == 0)
        return;
    const auto* info = symbolRecord();
    if (!info)
        return;
    if (!(firstRenkoBar_ && firstRenkoBar_->complete) && seedFirstBrick(close, t, bar, complete))
        return;
    // The wicks are widened before any brick is built, so the first one already carries the
    // extremes of this bar.
    upWick_ = std::max(upWick_, high);
    dnWick_ = std::min(dnWick_, low);
    // The reference brick and the last complete one are the same brick
    // unless the newest is still forming: one look at the newest for both.
    const BaseInterval* reference = nullptr;
    const BaseInterval* last = nullptr;
    {
        const auto& bricks = nonEmptyCashArray().array();
        const auto* newest = bricks.empty() ? nullptr : asAggregationBar(bricks.back().get());
        if (newest && newest->complete) {
            reference = last = newest;
        } else {
            reference = referenceBrickAddress();
            last = lastCompleteBrick();
        }
    }
    if (!reference)
        return;
    double top = std::max(reference->open, reference->close);
    double bottom = std::min(reference->open, reference->close);
    // Most bars reach neither the level of a brick down nor that of a brick
    // up: the levels buildDownBricks and buildUpBricks would test first,
    // kept until a brick moves them.
    {
        const double n = boxDistance();
        // These shifts repeat the rules of downDelta and upDelta. If one side changes alone, this
        // shortcut could skip a bar that the loops would have turned into bricks.
        const double d = !last ? 0 : last->open < last->close ? deltaInversion_ : deltaExtension_;
        const double u = !last ? 0 : last->close <= last->open ? deltaInversion_ : deltaExtension_;
        DirectionLevels& levels = highLowLevels_;
        if (!(levels.symbol == info && levels.top == top && levels.bottom == bottom && levels.up == n - u &&
              levels.down == n - d)) {
            levels = {info,
                      top,
                      bottom,
                      n - u,
                      n - d,
                      info->shiftPrice(top, n - u),
                      info->shiftPrice(bottom, -(n - d))};
        }
        if (!fallsTo(low, levels.lower) && !reaches(high, levels.upper)) {
            if (tickSeries)
                applyTickTotals(before);
            moveFormingBrick(bar, source, notify);
            return;
        }
    }
    // A bar does not tell whether its high or its low came first. A bar that rose is taken to have
    // touched its low first, so its down bricks are built before the up bricks; otherwise the
    // order is reversed.
    const bool rose = movedUp(open, high, low);
    if (rose && !buildDownBricks(bar, low, t, top, bottom, notify, complete))
        return;
    if (!buildUpBricks(bar, high, t, top, bottom, notify, complete))
        return;
    if (!rose && !buildDownBricks(bar, low, t, top, bottom, notify, complete))
        return;
    applyTickTotals(before);
    moveFormingBrick(bar, source, notify);
}

// Hands the collected volume and tick count to the newest brick, and only if that brick is new and
// complete; otherwise the totals carry over. Ticks of volume 5, 2 and 4 that end in a brick give
// it volume 11 and 3 ticks. Of several bricks made by one tick, the last gets everything.
void RenkoCashItem::applyTickTotals(std::int64_t bricksBefore) {
    if (!isTickSeries())
        return;
    auto* last = asAggregationBar(mutableCashArray().lastBarAddress());
    if (count() == bricksBefore || !last || !last->complete)
        return;
    last->volume = totalVolume_;
    last->ticks = static_cast<std::int64_t>(totalTicks_);
    totalVolume_ = 0;
    totalTicks_ = 0;
}

// Redraws the forming brick from the latest price, unless the series is set not to show one.
void RenkoCashItem::updateCurrentBrick(const BaseInterval& bar, std::uint8_t notify) {
    assertOnQueue();
    if (!isTickSeries() && !aggregationMode_.buildCurrentBar)
        return;
    const double price = bar.close;
    for (;;) {
        if (count() == 0) {
            // Dropping the seed makes buildBricks set a new one and return. With a complete seed
            // left in place, it could come back here through moveFormingBrick with the list still
            // empty, without end.
            firstRenkoBar_.reset();
            buildBricks(bar, notify, false);
            return;
        }
        const auto* only = asAggregationBar(nonEmptyCashArray().lastBarAddress());
        // A lone forming brick has no complete brick to be measured from, so it is thrown away and
        // the loop starts over as for an empty list.
        if (count() == 1 && only && !only->complete) {
            firstRenkoBar_.reset();
            mutableCashArray().setArray({});
            continue;
        }
        break;
    }
    const auto* info = symbolRecord();
    if (!info)
        return;
    // The forming brick starts one step after the bar, so it does not share the time of a brick
    // built at the bar's own time.
    const std::int64_t t = bar.leftTimeTicks + oneTic();
    const auto* reference = referenceBrickAddress();
    if (!reference)
        return;
    const double top = std::max(reference->open, reference->close);
    const double bottom = std::min(reference->open, reference->close);
    const double a = priceByAddingTicks(*info, top, -deltaExtension_);
    const double b = priceByAddingTicks(*info, bottom, deltaExtension_);
    // A shift above half the brick makes the two levels cross: for a brick from 100 to 110 and a
    // shift of 7, a is 103 and b is 107. They are therefore sorted before the price is compared.
    const double upper = std::max(a, b);
    const double lower = std::min(a, b);
    double open = price;
    double close = price;
    double high = price;
    double low = price;
    if (price - upper >= epsilon) {
        // The brick opens at a, where buildCloseBricks would open the next one in the same
        // direction. With the levels 103 and 107, a price of 112 gives 103 to 112, while 105 lies
        // between them and gives a flat brick.
        open = a;
        low = open;
    } else if (lower - price >= epsilon) {
        open = b;
        high = open;
    }
    const auto brick = makeBrick(t, bar.sessionPeriodType, open, close, high, low, 0);
    // A refused forming brick leaves the bricks as they are.
    (void)addOrReplaceAggregatedBar(brick, 2, false, &bar);
}

// Gives the ticks left to the next brick up and down. For a brick from 100 to 110, size 10, a tick
// of 1 and a price of 113, the levels are 120 and 90, and the text is "7t/23t".
std::string RenkoCashItem::timeToNextBarText() {
    assertOnQueue();
    const auto& last = lastBI();
    const auto* info = symbolRecord();
    if (!last || !info)
        return {};
    const auto* reference = referenceBrickAddress();
    if (!reference)
        return {};
    const double n = boxDistance();
    const double top = std::max(reference->open, reference->close);
    const double bottom = std::min(reference->open, reference->close);
    const double up = info->exactTicksForPrice(priceByAddingTicks(*info, top, n));
    const double here = info->exactTicksForPrice(last->close);
    const double down = info->exactTicksForPrice(priceByAddingTicks(*info, bottom, -n));
    // Converting a NaN or an infinity to an integer is undefined in C++, so such values give an
    // empty text.
    if (!std::isfinite(up) || !std::isfinite(here) || !std::isfinite(down))
        return {};
    const auto toUp = static_cast<long long>(std::round(std::fabs(up - here)));
    const auto toDown = static_cast<long long>(std::round(std::fabs(here - down)));
    return std::to_string(toUp) + "t/" + std::to_string(toDown) + "t";
}

} // namespace quantelo
