/*
 * Lays out, moves, simulates and paints a position tool: an entry line between two price zones, a
 * trade arrow, three text plates and an order button. The model's four points hold times and
 * prices; updateScreenPoints turns them into pixels, and the drag code writes back into the model
 * under tick rules. draw drives the rest: it refreshes the cached entry price and bar indexes,
 * walks the bars for the simulated trade, and passes the trade's end on to the labels. Computing
 * the labels also leaves the quantity and the tick offsets in the view, and the order plan is
 * built from those. Direction enters through side() and the stop and profit accessors, so the same
 * arithmetic serves buying and selling.
 */
#include "chart/tools/library/BasePositionToolView.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/tools/ToolChartFacts.h"
#include "chart/tools/library/BasePositionDataCacheTool.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "history/bars/CashItemLevel.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "platform/NamedImage.h"
#include "trading/Utils.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace quantelo {

namespace {

// An absolute distance in price units, not a relative one. Near a price of 1e8 neighbouring
// doubles lie about 1.5e-8 apart, so there "close" comes down to equal.
constexpr double kTolerance = 1e-9;

// Passes when no application object exists, so a view can be built without one. Q_ASSERT is
// compiled out of builds with assertions off, so nothing may depend on it stopping the call.
void assertPositionMainThread() {
    Q_ASSERT(QCoreApplication::instance() == nullptr ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

// a ≤ b, or the two within the tolerance.
bool positionLessOrClose(double a, double b) { return a <= b || std::fabs(a - b) < kTolerance; }

// Whether a bar reaches a price (its low at most, its high at least the
// price, each within the tolerance), as two plain comparisons: for a fixed
// price, positionLessOrClose(low, price) holds for the lows up to one bound
// and positionLessOrClose(price, high) for the highs from another (a
// rounded difference grows with its operand), found once, exactly, a few
// representable steps from the price ± the tolerance. A NaN low or high, or
// price, reaches nothing, as in positionLessOrClose.
struct PositionReach {
    // The highest low that still counts as reaching the price; a bar lying wholly above it misses.
    double lowAtMost = 0;
    // The lowest high that still counts as reaching the price; a bar lying wholly below it misses.
    double highAtLeast = 0;

    // Each bound starts at the price ± the tolerance, which rounding may have put on either side
    // of the true limit. The first loop of a pair steps back until the test holds, the second
    // steps outwards while the next double still passes. For a price of 100 the bounds end near
    // 100.000000001 and 99.999999999.
    explicit PositionReach(double price) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        // Must return early: with a NaN price the comparison never holds, so the first loop below
        // would not end. The NaN bounds then make reachedBy false for every bar.
        if (std::isnan(price)) {
            lowAtMost = highAtLeast = price;
            return;
        }
        double low = price + kTolerance;
        while (!positionLessOrClose(low, price)) {
            low = std::nextafter(low, -inf);
        }
        // The test against infinity ends the loop for an infinite price, where nextafter returns
        // infinity again and would keep passing.
        while (low < inf && positionLessOrClose(std::nextafter(low, inf), price)) {
            low = std::nextafter(low, inf);
        }
        double high = price - kTolerance;
        while (!positionLessOrClose(price, high)) {
            high = std::nextafter(high, inf);
        }
        while (high > -inf && positionLessOrClose(price, std::nextafter(high, -inf))) {
            high = std::nextafter(high, -inf);
        }
        lowAtMost = low;
        highAtLeast = high;
    }
    // Written so that a NaN in any operand gives false; negating these comparisons would turn bars
    // without prices into hits.
    bool reachedBy(double low, double high) const { return low <= lowAtMost && highAtLeast <= high; }
};

// Cuts towards zero, so a move and its opposite keep the same size: with two decimals 1.239 gives
// 1.23 and -1.239 gives -1.23. A NaN passes through.
double positionTruncate(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::trunc(value * scale) / scale;
}

QString positionText(const char* key) { return QString::fromStdString(localized(key)); }

// Replaces the alpha instead of multiplying it, so a zone colour of alpha 0.2 given 1 becomes
// fully opaque. An invalid colour is handed back as it is.
QColor positionAlpha(const QColor& colour, double alpha) {
    if (!colour.isValid()) {
        return colour;
    }
    QColor copy = colour;
    copy.setAlphaF(static_cast<float>(alpha));
    return copy;
}

// Copies the three account flags into the form that availableOrderTypes takes. A flag added to
// AccountTradingRules keeps its default here until it is copied as well.
AccountTradingRules positionTradingRules(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

// The account may trade the symbol from the tool: its trading right and an
// order type offered to it.
bool positionMayPlaceOrders(const SymbolInfo& symbol, const Account& account) {
    return account.rules.allowTrading && !symbol.availableOrderTypes(positionTradingRules(account)).empty();
}

// The asset account money is shown in: the current one, or for a
// multi-asset account the one of the instrument's currency.
std::shared_ptr<const AssetAccount> positionDisplayAsset(const Account& account, const SymbolInfo& symbol) {
    // The currency is matched by name against each asset's type, skipping empty entries, and the
    // first match wins. Without an instrument or a match the current asset is used, so callers get
    // a usable result only if that one is set or a match exists.
    if (account.isMultiAsset() && symbol.instrument()) {
        const std::string& currency = symbol.instrument()->exp2;
        for (const auto& [id, asset] : account.assetAccounts) {
            if (asset && asset->assetType && asset->assetType->name == currency) {
                return asset;
            }
        }
    }
    return account.currentAsset;
}

// Infinite and NaN values come from divisions by a zero price or distance; they are shown as a
// dash.
QString positionAmountText(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral("-");
    }
    return QString::fromStdString(NumberFormatting::formatAmount(value, 2, 2));
}

} // namespace

BasePositionToolView::BasePositionToolView(std::shared_ptr<DataCacheTool> tool) : ToolView(std::move(tool)) {
    assertPositionMainThread();
    movingType = MovingType::all;
    hasShape = true;
}

// Null when the held tool is of another type, which is why the callers test the result before
// reading settings.
const BasePositionDataCacheTool* BasePositionToolView::model() const {
    return dynamic_cast<const BasePositionDataCacheTool*>(dataCacheTool.get());
}

BasePositionDataCacheTool* BasePositionToolView::model() {
    return dynamic_cast<BasePositionDataCacheTool*>(dataCacheTool.get());
}

// The chart facts are held weakly, so they can vanish between two calls. Keep the returned pointer
// for as long as its fields are read; null covers both expired facts and facts without a chart.
std::shared_ptr<const ToolChartFacts> BasePositionToolView::facts() const {
    std::shared_ptr<const ToolChartFacts> held = chartFacts.lock();
    return held && held->hasChart ? held : nullptr;
}

// Without a chart or a symbol there is no tick to round to, and the price comes back unchanged.
double BasePositionToolView::roundToTick(double price) const {
    const auto chart = facts();
    return chart && chart->symbol ? chart->symbol->roundPrice(price, true) : price;
}

// The stored price without tick rounding; the callers that compare or show prices round it
// themselves. NaN stands for a model of another type.
double BasePositionToolView::modelPrice(int index) const {
    return model() != nullptr ? dataCacheTool->points.value(index, 1) : nan;
}

// Holds while the other three points equal the base in both time and price. The comparison is
// exact, so a level one tick away is enough to count as laid out.
bool BasePositionToolView::isCollapsed() const {
    const ScreenPoints& points = dataCacheTool->points;
    for (int i = 1; i <= 3; ++i) {
        if (points.value(i, 0) != points.value(0, 0) || points.value(i, 1) != points.value(0, 1)) {
            return false;
        }
    }
    return true;
}

// Maps a place in the priority order to a point index. A place outside the array stands for
// itself, so an empty array gives the natural order.
int BasePositionToolView::screenPointIndex(int pointIndex) const {
    return pointIndex >= 0 && pointIndex < static_cast<int>(priorityArr.size())
               ? priorityArr[static_cast<std::size_t>(pointIndex)]
               : pointIndex;
}

// ---- Layout

void BasePositionToolView::onCreated(ChartWindow* window, ChartWindowContainerBase* /*container*/,
                                     ChartCashItemSeries* /*series*/, bool isNew) {
    // Only a tool just placed is laid out; one that already has its points must keep them, hence
    // the test of isNew.
    const auto chart = facts();
    if (!isNew || window == nullptr || !window->pointConverter || !chart || !chart->timeFrame ||
        !chart->symbol) {
        return;
    }
    const IPointConverter& converter = *window->pointConverter;
    ScreenPoints& points = dataCacheTool->points;
    // The distance of each level from the entry, a tenth of the window's range. A range from 100
    // to 200 gives 10, so an entry at 150 gets levels at 160 and 140 before rounding to ticks.
    const double d = (window->fMaxFloatY - window->fMinFloatY) * 0.1;
    const double time = points.value(0, 0);
    // Both the time and the rounded entry are taken before any point is written; all four points
    // are then built from this one pair.
    const double entry = chart->symbol->roundPrice(points.value(0, 1), true);
    // Skips a point or a coordinate that does not exist instead of creating it, so the point list
    // must already have its four entries.
    const auto write = [&points](int index, double t, double price) {
        Point* point = points.at(index);
        if (point == nullptr) {
            return;
        }
        if (!point->point.empty()) {
            point->point[0] = t;
        }
        if (point->point.size() >= 2) {
            point->point[1] = price;
        }
    };
    write(0, time, entry);
    write(1, time, chart->symbol->roundPrice(entry + d, true));
    write(2, time, chart->symbol->roundPrice(entry - d, true));
    const std::int64_t period = chart->timeFrame->period;
    // The conjunction is evaluated before the choice: a period has to be at least 43200 and no
    // multiple of secondPeriod to get the shorter width of 8 bars. All others get 14.
    const double bars = period >= 43200 && period % TimeFrameInfo::secondPeriod != 0 ? 8 : 14;
    // The width is measured in pixels and converted back to a time, so it looks the same whatever
    // time lies between the bars. At 10 pixels a bar, 14 bars put the right edge 140 pixels from
    // the entry. The right point takes the entry price, which keeps the entry line level.
    write(3, converter.timeFromX(converter.xFromTime(time) + bars * window->xScale), entry);
}

void BasePositionToolView::updateScreenPoints(ChartWindow* window, ChartCashItemSeries* series,
                                              bool /*flag*/) {
    if (window == nullptr || !window->pointConverter) {
        return;
    }
    const IPointConverter& converter = *window->pointConverter;
    // The new coordinates are collected in a copy, so a point that is skipped below keeps its
    // former screen position.
    ScreenPoints copy = copyScreenPoints();
    const ScreenPoints& points = dataCacheTool->points;
    for (int i = 0; i < points.count() && i < copy.count(); ++i) {
        Point* out = copy.at(i);
        if (out == nullptr) {
            continue;
        }
        if (!out->point.empty()) {
            // Uses the centre of the bar that the time falls in, so the edges of the zones line up
            // with the middle of the candles.
            out->point[0] = converter.barCenterXFromTime(points.value(i, 0));
        }
        if (out->point.size() >= 2) {
            // With the pane's percent or logarithm, as the other views and
            // the drags convert back.
            out->point[1] =
                converter.yFromValue(shownValue(*window, series, roundToTick(points.value(i, 1))));
        }
    }
    // The finished set goes in before screenPointsChanged, so whatever that call recomputes sees
    // the new coordinates.
    screenPoints = std::move(copy);
    screenPointsChanged();
}

// Fills the fields that tradeResult and labelValues read, so it has to run before them in each
// paint. Only the price is rounded to a tick; the times stay as stored.
void BasePositionToolView::updateValues(ChartWindow* window) {
    if (window == nullptr || !window->pointConverter || model() == nullptr) {
        return;
    }
    const ScreenPoints& points = dataCacheTool->points;
    basePrice = roundToTick(points.value(indexBase, 1));
    baseTime = points.value(indexBase, 0);
    rightTime = points.value(indexRight, 0);
    const double base = window->pointConverter->indexFromTime(baseTime);
    const double right = window->pointConverter->indexFromTime(rightTime);
    // Casting a NaN or infinite index to int is undefined, so such a result leaves the former
    // index in place. Otherwise the fraction is dropped: 12.9 becomes bar 12.
    if (std::isfinite(base)) {
        baseIndex = static_cast<int>(std::trunc(base));
    }
    if (std::isfinite(right)) {
        rightIndex = static_cast<int>(std::trunc(right));
    }
}

// ---- Hit tests and moves

std::optional<QPainterPath> BasePositionToolView::shapePath() const {
    // One rectangle around both zones, from the top level down to the bottom level and from the
    // levels' x to the right edge. The entry line needs no path of its own, as it lies inside.
    const QPointF top = flatScreenPoint(indexTop);
    const QPointF bottom = flatScreenPoint(indexBottom);
    const QPointF right = flatScreenPoint(indexRight);
    QPainterPath path(top);
    path.lineTo(right.x(), top.y());
    path.lineTo(right.x(), bottom.y());
    path.lineTo(bottom);
    path.closeSubpath();
    return path;
}

// The base call comes first because the movement state read below belongs to the drag it starts.
// The distances are signed, entry minus level: with an entry of 100 and levels at 110 and 95 they
// are -10 and 5.
bool BasePositionToolView::startMoving(const QPointF& point, const QRectF& rect) {
    const bool accepted = ToolView::startMoving(point, rect);
    const auto chart = facts();
    if (accepted && currentMovement->wholeTool && chart && chart->symbol) {
        const double base = roundToTick(dataCacheTool->points.value(indexBase, 1));
        topDifPrice = base - roundToTick(dataCacheTool->points.value(indexTop, 1));
        bottomDifPrice = base - roundToTick(dataCacheTool->points.value(indexBottom, 1));
    }
    return accepted;
}

void BasePositionToolView::movePoint(const QPointF& point, ChartWindow* window, int pointIndex,
                                     ChartCashItemSeries* series, bool updateAdditional) {
    // Serves both a drag of the whole tool, which moves the points with their distances kept, and
    // a drag of one point, which is limited by the tick rules before the base class writes it.
    if (window == nullptr || !window->pointConverter) {
        return;
    }
    const IPointConverter& converter = *window->pointConverter;
    ScreenPoints& points = dataCacheTool->points;
    if (currentMovement->wholeTool) {
        if (pointIndex == indexTop || pointIndex == indexBottom) {
            // The level keeps its distance from the moved entry exactly: its
            // price is written, not read back from the screen.
            ToolView::movePoint(point, window, pointIndex, series, updateAdditional);
            // Subtracting the signed distance restores the level: an entry moved to 102 with a
            // distance of -10 puts the top at 112. The entry is read from the model, so the base
            // point has to be moved before the levels within one step.
            const double dif = pointIndex == indexTop ? topDifPrice : bottomDifPrice;
            if (Point* level = points.at(pointIndex); level != nullptr && level->point.size() >= 2) {
                level->point[1] = points.value(indexBase, 1) - dif;
            }
            return;
        }
        ToolView::movePoint(point, window, pointIndex, series, updateAdditional);
        return;
    }
    const auto chart = facts();
    // Moving a single point needs the symbol, since the limits below are counted in its ticks;
    // without it the drag changes nothing.
    if (!chart || !chart->symbol) {
        return;
    }
    const SymbolInfo& symbol = *chart->symbol;
    double x = point.x();
    double y = point.y();
    // Price to pixel by way of the pane's shown value. The line after it goes the opposite way,
    // and both need the same window and series or the limits would be off on a percent or
    // logarithmic pane.
    const auto yOf = [&](double price) { return converter.yFromValue(shownValue(*window, series, price)); };
    const double mouse = roundToTick(priceOfShown(*window, series, converter.valueFromY(y)));
    const double xB = converter.xFromTime(points.value(indexBase, 0));
    const double base = roundToTick(points.value(indexBase, 1));
    // The top stays on the base's x and at least one tick above the entry. With a tick of 0.5 and
    // an entry of 100, a drag to 99 is held at 100.5.
    if (pointIndex == indexTop) {
        x = xB;
        if (mouse < symbol.shiftPrice(base, 1)) {
            y = yOf(symbol.shiftPrice(base, 1));
        }
    } else if (pointIndex == indexBottom) {
        // The mirror case: the bottom stays at least one tick below the entry, so with the same
        // numbers a drag to 101 is held at 99.5.
        x = xB;
        if (mouse > symbol.shiftPrice(base, -1)) {
            y = yOf(symbol.shiftPrice(base, -1));
        }
    } else if (pointIndex == indexRight) {
        // The right edge slides along the entry line and stops at the base's x, so the width can
        // shrink to zero but not turn negative.
        y = yOf(points.value(indexBase, 1));
        x = std::max(xB, x);
    } else if (pointIndex == indexBase) {
        // The levels' prices are taken now because the movePoint calls further down overwrite them
        // with values read back from the screen.
        const double upper = points.value(indexTop, 1);
        const double lower = points.value(indexBottom, 1);
        const double xR = converter.xFromTime(points.value(indexRight, 0));
        double entry = mouse;
        // The entry is kept a tick inside both levels: with a tick of 1 and levels at 110 and 95
        // it can go from 96 to 109, and a drag to 115 gives 109. The lower limit is applied second
        // and wins if the two conflict.
        if (symbol.shiftPrice(upper, -1) < entry) {
            entry = symbol.shiftPrice(upper, -1);
            y = yOf(entry);
        }
        if (entry < symbol.shiftPrice(lower, 1)) {
            entry = symbol.shiftPrice(lower, 1);
            y = yOf(entry);
        }
        // The entry may not pass the right edge; this is the counterpart of the limit on the right
        // point.
        x = std::min(x, xR);
        // The levels follow the entry in time and the right edge in price;
        // the levels keep their prices exactly.
        ToolView::movePoint(QPointF(x, yOf(upper)), window, indexTop, series, updateAdditional);
        ToolView::movePoint(QPointF(x, yOf(lower)), window, indexBottom, series, updateAdditional);
        ToolView::movePoint(QPointF(xR, y), window, indexRight, series, updateAdditional);
        // Going to pixels and back can shift a price, so the saved values are put back. Without
        // this the levels would creep while the entry is dragged.
        if (Point* top = points.at(indexTop); top != nullptr && top->point.size() >= 2) {
            top->point[1] = upper;
        }
        if (Point* bottom = points.at(indexBottom); bottom != nullptr && bottom->point.size() >= 2) {
            bottom->point[1] = lower;
        }
    }
    ToolView::movePoint(QPointF(x, y), window, pointIndex, series, updateAdditional);
    // What the screen cannot carry exactly: the levels stand at the base
    // time, the right edge at the entry price.
    Point* moved = points.at(pointIndex);
    // Both values are copied from the base point in the model, so repeated drags cannot pull the
    // four points out of line through rounding in the conversion from pixels.
    if (moved != nullptr && (pointIndex == indexTop || pointIndex == indexBottom) && !moved->point.empty()) {
        moved->point[0] = points.value(indexBase, 0);
    } else if (moved != nullptr && pointIndex == indexRight && moved->point.size() >= 2) {
        moved->point[1] = points.value(indexBase, 1);
    }
}

// ---- The simulated trade

std::optional<QLineF> BasePositionToolView::tradeResult(ChartWindow* window) const {
    // Finds the line of the trade arrow: from the first bar that reaches the entry to the first
    // bar from there on that reaches a level, or else to the last usable close. No value means
    // that there is nothing to draw.
    const auto chart = facts();
    if (window == nullptr || !window->pointConverter || model() == nullptr || !chart || !chart->mainSeries ||
        !chart->symbol) {
        return std::nullopt;
    }
    const IPointConverter& converter = *window->pointConverter;
    const ChartCashItemSeries& series = *chart->mainSeries;
    const ScreenPoints& points = dataCacheTool->points;
    const double hi = roundToTick(points.value(indexTop, 1));
    const double lo = roundToTick(points.value(indexBottom, 1));
    const double en = roundToTick(points.value(indexBase, 1));
    // Both indexes are those cached by updateValues in the current paint. A right edge before the
    // base leaves no bars to walk.
    if (rightIndex < baseIndex) {
        return std::nullopt;
    }
    // The range is cut to the bars of the series. A tool from bar 95 to bar 120 over 100 bars is
    // walked from 95 to 99, and one that begins before the first bar starts at 0.
    const std::int64_t first = std::max(baseIndex, 0);
    const std::int64_t last = std::min<std::int64_t>(rightIndex, series.count() - 1);
    const bool buy = side() == MarketOperationType::buy;
    // Selling swaps the levels: the stop is then the top and the target the bottom. The point
    // indexes are swapped with them, as the arrow's end is taken from the matching screen point.
    const double stopLevel = buy ? lo : hi;
    const double targetLevel = buy ? hi : lo;
    const int stopPoint = buy ? indexBottom : indexTop;
    const int targetPoint = buy ? indexTop : indexBottom;
    // The walk reads the bars where they lie; it keeps to its own state (a
    // plain integer, -1 while none) and has the levels by value, so that
    // a bar's test reads nothing but the bar.
    std::int64_t entryBar = -1;
    bool stopHit = false;
    const PositionReach entry(en);
    const PositionReach stop(stopLevel);
    const PositionReach target(targetLevel);
    // Returning true ends the search. The bar that opens the trade goes on to the level tests, so
    // a trade can open and close on one bar: with an entry of 100 and a stop of 95, a first bar
    // from 94 to 101 is entered and stopped. The state is captured by reference because it is read
    // after the walk.
    const std::optional<std::int64_t> exitBar = series.findBar(
        first, last, [&entryBar, &stopHit, entry, stop, target](std::int64_t i, double h, double l) {
            if (entryBar < 0) {
                if (!entry.reachedBy(l, h)) {
                    return false;
                }
                entryBar = i;
            }
            // The stop is tested first: a bar reaching both levels stops.
            if (stop.reachedBy(l, h)) {
                stopHit = true;
                return true;
            }
            return target.reachedBy(l, h);
        });
    double endX = nan;
    double endY = nan;
    const bool hit = exitBar.has_value();
    if (hit) {
        endX = converter.xFromIndex(*exitBar);
        // The arrow ends on the level itself and not at the bar's high or low, since the trade is
        // taken to close at that price.
        endY = screenY(stopHit ? stopPoint : targetPoint);
    }
    if (entryBar < 0) {
        return std::nullopt;
    }
    if (!hit) {
        // No level reached: the trade ends at the close of the last bar
        // with prices from the entry on.
        const std::optional<std::int64_t> lastValid = series.findLastBar(
            entryBar, last, [](std::int64_t, double h, double l) { return l > 0 && h > 0; });
        if (!lastValid) {
            return std::nullopt;
        }
        const double close = series.timeForIndex(*lastValid, CashItemLevel::closeIndex);
        // A close can lie outside the levels although no bar reached one: with a target of 110, a
        // jump from 105 to a bar whose low is 112 passes it. Such a trade is not drawn, and
        // neither is one that closes at the entry price, which would have no height.
        if (!(positionLessOrClose(lo, close) && positionLessOrClose(close, hi) &&
              std::fabs(close - en) >= kTolerance)) {
            return std::nullopt;
        }
        endX = converter.xFromIndex(*lastValid);
        endY = converter.yFromValue(shownValue(*window, chart->mainSeries, close));
    }
    if (std::isnan(endY)) {
        return std::nullopt;
    }
    // Both ends move right by half a bar's width, so the arrow keeps its length. It starts at the
    // height of the entry line, not at a price of the entry bar.
    const double half = window->xScale * 0.5;
    return QLineF(converter.xFromIndex(entryBar) + half, screenY(indexBase), endX + half, endY);
}

// ---- Labels

std::optional<BasePositionToolView::Labels> BasePositionToolView::labelValues(ChartWindow* window,
                                                                              std::optional<double> endY) {
    // More than a getter: it sets qty, slOffset and tpOffset, which makeOrderPlan reads later. If
    // something needed is absent it returns before touching them, and they keep the values of the
    // last successful call.
    const auto chart = facts();
    const BasePositionDataCacheTool* tool = model();
    if (window == nullptr || !window->pointConverter || tool == nullptr || !chart || !chart->mainSeries ||
        !chart->symbol || !chart->account || !chart->account->currentAsset) {
        return std::nullopt;
    }
    const SymbolInfo& symbol = *chart->symbol;
    const Account& account = *chart->account;
    const std::shared_ptr<const AssetAccount> asset = positionDisplayAsset(account, symbol);
    const std::shared_ptr<const AssetType> assetType = asset ? asset->assetType : nullptr;
    const double b = roundToTick(basePrice);
    const double s = roundToTick(stopPrice());
    const double p = roundToTick(profitPrice());
    // Distances in whole-position terms have no sign, so the offsets come out alike for buying and
    // selling: an entry at 400 ticks and a stop at 380 or 420 both give 20.
    slOffset = std::fabs(symbol.ticksForPrice(b) - symbol.ticksForPrice(s));
    tpOffset = std::fabs(symbol.ticksForPrice(b) - symbol.ticksForPrice(p));
    const auto offsetText = [&](double ticks) {
        return QString::fromStdString(NumberFormatting::formatPipsOrPoints(
            roundedDecimal(ticks), symbol, chart->offsetType, OffsetSuffixFormatType::none, false));
    };

    // The price the profit or loss is measured to. A simulated trade supplies its end as a screen
    // height, which is converted back to a price; without one the close at the right edge is used.
    double exit = nan;
    if (endY) {
        exit = priceOfShown(*window, chart->mainSeries, window->pointConverter->valueFromY(*endY));
    } else {
        // A close of 0 is taken as no price at that bar, and the current quote steps in. Its kind
        // follows the chart's time frame, then the instrument, then the null type.
        exit = chart->mainSeries->timeForIndex(rightIndex, CashItemLevel::closeIndex);
        if (exit == 0) {
            const QuoteBarType barType = chart->timeFrame      ? chart->timeFrame->historyType
                                         : symbol.instrument() ? symbol.instrument()->chartBarType
                                                               : QuoteBarType::null;
            if (const QuoteSnapshot quote = symbol.quote()) {
                exit = quote->priceForBarType(barType, account.accountID);
            }
        }
    }
    const double funds = account.currentAsset->availableFunds;
    const std::string currency = symbol.instrument() ? symbol.instrument()->exp2 : std::string();
    const double rate = chart->rate(currency, assetType ? assetType->name : std::string());
    const double unit = symbol.pointCost();
    if (tool->calculateType == BasePositionDataCacheTool::ECalculatePositionType::setQty) {
        // A fixed quantity is taken as entered, without cutting it to the lot step.
        qty = tool->qty.doubleValue();
    } else {
        // Without a lot step no quantity can be planned.
        const double step = symbol.lotStep() ? symbol.lotStep()->doubleValue() : nan;
        // The money that may be lost, divided by the loss of one unit at the stop. With funds of
        // 10000, a risk of 25 percent, an entry of 100, a stop of 95, a rate of 1 and a point cost
        // of 10, 2500 / 5 / 10 gives 50. The absolute value covers stops on either side; a stop on
        // the entry divides by zero, and the quantity becomes NaN.
        const double risked = funds * (tool->riskValue.doubleValue() / 100);
        const double exact = std::fabs(risked / (rate * positionTruncate(b - s, 9)) / unit);
        qty = std::isfinite(step) && step > 0 && std::isfinite(exact) ? Utils::floorToStep(exact, step) : nan;
    }
    // An unusable quantity counts as 0 in the sums, so no NaN spreads through them, while the
    // texts show a dash instead of a misleading amount.
    const bool quantityValid = std::isfinite(qty) && qty > 0;
    const double planned = quantityValid ? qty : 0;
    // Selling earns when the price falls, so the sign is turned: from 100 down to 90 the move is
    // -10 and counts as 10.
    double move = positionTruncate(exit - b, 9);
    if (side() != MarketOperationType::buy) {
        move = -move;
    }
    const double pl = rate * move * planned * unit;
    // These are the funds after the trade, not the gain or loss alone. With funds of 10000, a
    // quantity of 2, a rate and point cost of 1, a target 10 away and a stop 5 away, they are
    // 10020 and 9990.
    const double atTarget = funds + rate * positionTruncate(std::fabs(b - p), 9) * planned * unit;
    const double atStop = funds - rate * positionTruncate(std::fabs(s - b), 9) * planned * unit;
    // Captures the validity of the quantity as well as the asset type, so all three amounts turn
    // into dashes together.
    const auto money = [&](double amount) {
        if (!assetType || !quantityValid) {
            return QStringLiteral("-");
        }
        return QString::fromStdString(assetType->formattedText(amount, CurrencySymbolFormat::full, true));
    };
    // An empty locale is passed on unless the chart asks for regional formatting.
    const std::optional<std::string> locale =
        chart->regionalFormatting ? NumberFormatting::numberLocale() : std::nullopt;
    const auto priceText = [&](double price) {
        return QString::fromStdString(
            symbol.formatPrice(price, true, true, locale, true, CurrencySymbolFormat::full));
    };
    // The added 1e-12 is far below the two decimals shown; it can only matter for a result that
    // rounding left a hair under the intended value. An entry of 0 makes the quotient infinite or
    // NaN and ends as a dash.
    const double targetPercent = std::fabs((p - b) / b * 100) + 1e-12;
    const double stopPercent = std::fabs(s - b) * 100 / b + 1e-12;
    // The dash also stays when the symbol cannot write the quantity as text.
    QString quantityText = QStringLiteral("-");
    if (quantityValid) {
        if (const std::optional<std::string> written = symbol.formatQuantity(qty)) {
            quantityText = QString::fromStdString(*written);
        }
    }
    // The signs cancel for both directions: buying at 100 with a target of 110 and a stop of 95
    // gives 10 / 5, and selling at 100 with 90 and 105 gives -10 / -5, each 2. A stop on the entry
    // leaves no finite ratio.
    const double ratio = (p - b) / (b - s);
    const QString ratioText =
        std::isfinite(ratio) ? positionAmountText(std::round(ratio / 0.01) * 0.01) : QStringLiteral("-");

    Labels labels;
    labels.pl = pl;
    labels.entryText = priceText(basePrice);
    labels.profitText = priceText(p);
    labels.stopText = priceText(s);
    labels.profit = positionText("shortLongPositionDrawing.profit") + ' ' + labels.profitText +
                    QStringLiteral(" (") + positionAmountText(targetPercent) + QStringLiteral("%) ") +
                    offsetText(tpOffset) + QStringLiteral(", ") +
                    positionText("shortLongPositionDrawing.amount") + ' ' + money(atTarget);
    labels.middle = positionText("shortLongPositionDrawing.pl") + ' ' + money(pl) + QStringLiteral(",  ") +
                    positionText("shortLongPositionDrawing.qty") + ' ' + quantityText +
                    QStringLiteral(" \n") + positionText("shortLongPositionDrawing.riskRewardRatio") + ' ' +
                    ratioText;
    labels.stop = positionText("shortLongPositionDrawing.stop") + ' ' + labels.stopText +
                  QStringLiteral(" (") + positionAmountText(stopPercent) + QStringLiteral("%) ") +
                  offsetText(slOffset) + QStringLiteral(", ") +
                  positionText("shortLongPositionDrawing.amount") + ' ' + money(atStop);
    return labels;
}

// Decides whether the middle plate sits on the entry line or moves off it. It stays when the tool
// is at least 25 pixels wider than the label: a label of 120 needs 145.
double BasePositionToolView::middleLabelOffset(double labelWidth) const {
    const double xB = screenPoints.value(indexBase, 0);
    const double xR = screenPoints.value(indexRight, 0);
    if (labelWidth + 25 <= std::fabs(xR - xB)) {
        return 0;
    }
    const double yB = screenY(indexBase);
    const double up = yB - screenY(indexTop);
    const double down = screenY(indexBottom) - yB;
    // With both zones under 50 pixels high there is no room to move into, so the plate stays on
    // the line.
    if (std::max(up, down) < 50) {
        return 0;
    }
    // The caller subtracts this from the entry's y, so -30 moves the plate down and 30 moves it
    // up. It goes into the taller zone, and down when the two are within a pixel of each other.
    return up <= down || std::fabs(up - down) < 1 ? -30 : 30;
}

void BasePositionToolView::drawPlate(QPainter& painter, const QPointF& centre, const QString& label,
                                     const QColor& fill) const {
    const BasePositionDataCacheTool* tool = model();
    if (tool == nullptr || label.isEmpty()) {
        return;
    }
    const QSizeF size = labelSize(label, tool->font);
    // The plate is centred on the given point, with 6 pixels beside the text and 1 above and
    // below: a text of 100 by 14 gets a plate of 112 by 16. The text offset further down has to
    // match these margins.
    const QRectF plate(centre.x() - (size.width() + 12) / 2, centre.y() - (size.height() + 2) / 2,
                       size.width() + 12, size.height() + 2);
    const double radius = plate.height() <= 4 ? 0 : 2;
    QPainterPath path;
    path.addRoundedRect(plate, radius, radius);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(positionAlpha(Qt::white, 0.5), 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(tool->font);
    painter.setPen(tool->fontLabelColor);
    painter.drawText(QRectF(plate.left() + 6, plate.top() + 1, size.width(), size.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label);
}

// Remembers recent measurements, because the same labels are measured again at each paint. Text,
// font and the font's resolve mask must all agree for a stored size to be used.
QSizeF BasePositionToolView::labelSize(const QString& text, const QFont& font) const {
    for (const MeasuredLabel& measured : measuredLabels_) {
        if (measured.text == text && measured.font == font &&
            measured.font.resolveMask() == font.resolveMask()) {
            return measured.size;
        }
    }
    // A selected tool shows three plates; a few more cover a label that
    // changes while it is dragged.
    constexpr std::size_t kKept = 6;
    // Drops the entry that was added first, not the one used least recently, so a hit does not
    // prolong an entry's stay.
    if (measuredLabels_.size() == kKept) {
        measuredLabels_.erase(measuredLabels_.begin());
    }
    // The empty rectangle with TextDontClip sets no limit on the size, and the line break in the
    // middle label is measured as two lines.
    const QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), Qt::TextDontClip, text).size();
    measuredLabels_.push_back({text, font, size});
    return size;
}

// Keeps one tinted picture, for the last colour asked for. A missing picture is stored as an empty
// image, so it is not looked up again at each paint. The returned reference stays good only until
// a call with another colour.
const QImage& BasePositionToolView::orderButtonIcon(const QColor& colour) const {
    if (!orderButtonIcon_ || orderButtonIcon_->first != colour) {
        const QImage picture = namedImage(QStringLiteral("ic_OE_small"));
        orderButtonIcon_.emplace(colour, picture.isNull() ? QImage() : tintedImage(picture, colour));
    }
    return orderButtonIcon_->second;
}

void BasePositionToolView::drawPlaceOrderButton(QPainter& painter, const QPointF& centre, const QImage& icon,
                                                const QColor& colour) {
    // Without a picture the button is not painted and its paint number is not renewed, so a button
    // from an earlier paint stops being active.
    if (icon.isNull()) {
        return;
    }
    // On the first call the lookup inserts an empty entry, the cast gives null and the block is
    // made. Later paints reuse the same block.
    auto block = std::dynamic_pointer_cast<PositionOrderButtonBlock>(eToolBlocks[EToolBlock::orderEntry]);
    if (!block) {
        // The view holds the block and the block holds the two callbacks; a strong pointer in them
        // would form a cycle and the view would never be freed. Each callback locks it anew and
        // copes with a view that is gone.
        const std::weak_ptr<BasePositionToolView> weak = weak_from_this();
        block = std::make_shared<PositionOrderButtonBlock>(CircularButtonBlock(
            std::nullopt, std::nullopt, QImage(),
            [weak] {
                const auto view = weak.lock();
                return view && view->orderButtonActive();
            },
            [weak] {
                const auto view = weak.lock();
                return !view || view->placeOrder();
            },
            orderButtonSize));
        eToolBlocks[EToolBlock::orderEntry] = block;
    }
    // The block outlives the paint that made it, so its picture and colours are set again each
    // time to follow the tool's settings.
    block->button.icon = icon;
    block->button.bkgColor = positionAlpha(colour, 0.8);
    block->button.borderColor = positionAlpha(Qt::white, 0.5);
    block->button.draw(painter, centre);
    const auto chart = facts();
    // orderButtonActive compares this number with the chart's current one. Zero means not drawn,
    // so a button left over from an earlier paint cannot act.
    block->drawnInPaint = chart ? chart->paintNumber : 0;
}

void BasePositionToolView::drawLabels(QPainter& painter, ChartWindow* window, std::optional<double> endY) {
    const std::optional<Labels> labels = labelValues(window, endY);
    const BasePositionDataCacheTool* tool = model();
    const auto chart = facts();
    if (!labels || tool == nullptr || !chart) {
        return;
    }
    const double xB = screenPoints.value(indexBase, 0);
    const double xR = screenPoints.value(indexRight, 0);
    const double yB = screenY(indexBase);
    const double cx = xB + (xR - xB) * 0.5;
    // Beyond each level, away from the entry (up for a level above it).
    const auto beyond = [yB](double levelY, double distance) {
        // Screen y grows downwards: with the entry at 200 and a distance of 20, a level at 100
        // gives 80 and one at 300 gives 320.
        return levelY < yB ? levelY - distance : levelY + distance;
    };
    drawPlate(painter, QPointF(cx, beyond(profitScreenY(), topBottomPlateOffset)), labels->profit,
              positionAlpha(tool->profitLevelColor, 1));
    // The button goes one button size further out than the profit plate, so the two share the
    // centre line. The same right to trade is tested again when the button is used.
    if (tool->showPlaceOrder && positionMayPlaceOrders(*chart->symbol, *chart->account)) {
        drawPlaceOrderButton(painter,
                             QPointF(cx, beyond(profitScreenY(), topBottomPlateOffset + orderButtonSize)),
                             orderButtonIcon(tool->fontLabelColor), upperZoneColor());
    }
    // The width is needed before the plate can be placed. labelSize keeps the result, so drawPlate
    // does not measure this text a second time.
    const double middleWidth = labelSize(labels->middle, tool->font).width();
    // Every plate opaque, as the profit plate: the zone colours are light
    // washes that would leave the labels' text unreadable.
    drawPlate(painter, QPointF(cx, yB - middleLabelOffset(middleWidth)), labels->middle,
              positionAlpha(labels->pl > 0 ? tool->profitLevelColor : tool->stopLevelColor, 1));
    drawPlate(painter, QPointF(cx, beyond(stopScreenY(), topBottomPlateOffset)), labels->stop,
              positionAlpha(tool->stopLevelColor, 1));
    if (!tool->showScalesPrice) {
        return;
    }
    // The mark's position uses the pane's shown value while its text is the formatted price, so a
    // percent or logarithmic pane still shows prices. Marks are only appended to the window's list
    // here, not cleared.
    const auto mark = [&](double price, const QString& shown, const QColor& background,
                          const QColor& textColor) {
        DrawPointer pointer;
        pointer.drawPointerTypeEnum = DrawPointerTypeEnum::lowPriority;
        pointer.priceValue = shownValue(*window, chart->mainSeries, price);
        pointer.backgroundBrush = background;
        pointer.formatPriceValue = shown;
        pointer.textColor = textColor;
        window->toolsDrawPointers.push_back(std::move(pointer));
    };
    mark(roundToTick(stopPrice()), labels->stopText, positionAlpha(tool->stopLevelColor, 1), Qt::white);
    mark(roundToTick(profitPrice()), labels->profitText, positionAlpha(tool->profitLevelColor, 1), Qt::white);
    mark(basePrice, labels->entryText, Qt::white, Qt::black);
}

// ---- The order button

bool BasePositionToolView::orderButtonActive() const {
    // The lookup tests count first, because this method is const and must not insert an entry as
    // the index operator would.
    const auto block = std::dynamic_pointer_cast<PositionOrderButtonBlock>(
        eToolBlocks.count(EToolBlock::orderEntry) != 0 ? eToolBlocks.at(EToolBlock::orderEntry) : nullptr);
    const auto chart = facts();
    const BasePositionDataCacheTool* tool = model();
    // Asked again at the click: the button of the last paint only, of a
    // selected tool, while the account may still trade from it.
    return block && chart && tool != nullptr && currentSelection->isSelected() && block->drawnInPaint != 0 &&
           block->drawnInPaint == chart->paintNumber && tool->showPlaceOrder && chart->symbol &&
           chart->account && positionMayPlaceOrders(*chart->symbol, *chart->account);
}

// Returns false when no button was ever made, leaving the click unhandled; otherwise the button
// itself decides from the point.
bool BasePositionToolView::processClick(const QPointF& point) {
    const auto found = eToolBlocks.find(EToolBlock::orderEntry);
    if (found == eToolBlocks.end()) {
        return false;
    }
    const auto block = std::dynamic_pointer_cast<PositionOrderButtonBlock>(found->second);
    return block && block->button.click(point);
}

// Draws on values left by the last updateValues and labelValues, so the plan carries the figures
// that were last shown and not a fresh calculation.
std::optional<PositionOrderPlan> BasePositionToolView::makeOrderPlan() const {
    const auto chart = facts();
    if (!chart || !chart->symbol || !chart->account || model() == nullptr) {
        return std::nullopt;
    }
    PositionOrderPlan plan;
    plan.symbol = chart->symbol;
    plan.account = chart->account;
    plan.side = side();
    // Without a valid quantity the field keeps its default, and the rest of the plan is still
    // delivered.
    if (std::isfinite(qty) && qty > 0) {
        plan.quantity = qty;
    }
    plan.entryPrice = basePrice;
    plan.stopPrice = roundToTick(stopPrice());
    plan.targetPrice = roundToTick(profitPrice());
    plan.stopOffsetTicks = slOffset;
    plan.targetOffsetTicks = tpOffset;
    return plan;
}

// Sends no order itself; it hands the plan to the chart's order entry callback. The result is true
// on every path, so the click counts as handled even when nothing could be opened.
bool BasePositionToolView::placeOrder() {
    const auto chart = facts();
    if (!chart || !chart->openOrderEntry) {
        return true;
    }
    if (const std::optional<PositionOrderPlan> plan = makeOrderPlan()) {
        chart->openOrderEntry(*plan);
    }
    return true;
}

// ---- Drawing

void BasePositionToolView::draw(QPainter& painter, ChartWindow* window,
                                ChartRendererDrawingAdvancedParams* params) {
    const auto chart = facts();
    if (!chart || !dataCacheTool->isAvailable(chart.get()) || window == nullptr) {
        return;
    }
    // A tool whose points still coincide has no area to paint, so only a marker is drawn and the
    // method ends before the bar walk and the base class's drawing.
    if (isCollapsed()) {
        drawSelectionMarker(painter, screenPoints.value(indexBase, 0), screenY(indexBase));
        return;
    }
    // Has to come before tradeResult and drawLabels, which use the cached entry price and bar
    // indexes.
    updateValues(window);
    const BasePositionDataCacheTool* tool = model();
    if (tool == nullptr) {
        return;
    }
    const QPointF b(screenPoints.value(indexBase, 0), screenY(indexBase));
    const QPointF t(screenPoints.value(indexTop, 0), screenY(indexTop));
    const QPointF d(screenPoints.value(indexBottom, 0), screenY(indexBottom));
    const QPointF r(screenPoints.value(indexRight, 0), screenY(indexRight));
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor upper = upperZoneColor();
    const QColor lower = lowerZoneColor();
    // A zone whose corners line up (the top and the bottom above and below
    // the base, the right end level with it, as laid out) is a rectangle:
    // filled as one, without a path to build and scan.
    const auto drawZone = [&painter, &b, &r](const QPointF& edge, const QColor& colour) {
        // The comparison is exact; any skew, even by a fraction of a pixel, takes the polygon
        // path. normalized() is needed because the edge may lie above the base, which would give a
        // negative height.
        if (edge.x() == b.x() && r.y() == b.y()) {
            painter.fillRect(QRectF(b, QPointF(r.x(), edge.y())).normalized(), colour);
        } else {
            Pen fill{colour, 1, DashStyle::solid, {}};
            drawFilledShape(painter, &fill, {b, edge, QPointF(r.x(), edge.y()), r, b}, true);
        }
    };
    drawZone(t, upper);
    // A strip one pixel wide along the left edge, centred on it. It partly overlaps the zone, so
    // with a translucent colour the edge looks stronger than the area. The minimum and the
    // absolute height keep it valid whichever end is higher.
    painter.fillRect(QRectF(t.x() - 0.5, std::min(t.y(), b.y()), 1, std::fabs(b.y() - t.y())), upper);
    drawZone(d, lower);
    painter.fillRect(QRectF(b.x() - 0.5, std::min(b.y(), d.y()), 1, std::fabs(d.y() - b.y())), lower);
    // Antialiasing is off for the entry line so that a level line stays crisp, and is turned on
    // again only when there is a trade to draw.
    painter.setRenderHint(QPainter::Antialiasing, false);
    applyPen(painter, tool->middleLineStyle);
    strokeLine(painter, b, r);
    // Stays empty when there is no simulated trade, which tells labelValues to fall back on a
    // close or a quote.
    std::optional<double> endY;
    if (const std::optional<QLineF> trade = tradeResult(window)) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The price rose when the end lies higher on the screen.
        const QColor colour = positionAlpha(trade->y2() < trade->y1() ? upper : lower, 0.8);
        // The arrow can run up or down, so the box behind it is built from the smaller coordinates
        // and the absolute sizes.
        painter.fillRect(QRectF(std::min(trade->x1(), trade->x2()), std::min(trade->y1(), trade->y2()),
                                std::fabs(trade->x2() - trade->x1()), std::fabs(trade->y2() - trade->y1())),
                         colour);
        drawArrow(painter, &tool->lineStyle, trade->p1(), trade->p2(), 13, std::numbers::pi / 6);
        endY = trade->y2();
    }
    // The plates, the price marks and the order button appear only while the selection state is
    // not none or the whole tool is being dragged.
    if (currentSelection->currentState != SelectionState::none || currentMovement->wholeTool) {
        drawLabels(painter, window, endY);
    }
    // Undoes the pen, font and hints set above before the base class draws, so none of them leak
    // into its painting.
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    ToolView::draw(painter, window, params);
}

void BasePositionToolView::drawSelection(QPainter& painter, ChartWindow* /*window*/) { drawHandles(painter); }

void BasePositionToolView::drawSelectionMarkers(QPainter& painter, ChartWindow* /*window*/) {
    drawHandles(painter);
}

// Runs through the priority order backwards, so the point that comes first in it is painted last
// and lies on top where handles overlap.
void BasePositionToolView::drawHandles(QPainter& painter) {
    const int n = dataCacheTool->points.count();
    for (int k = n - 1; k >= 0; --k) {
        const int i = screenPointIndex(k);
        const double x = screenPoints.value(i, 0);
        const double y = screenPoints.value(i, 1);
        // A point without a finite position is skipped before save(), which keeps save and restore
        // in pairs.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            continue;
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        // The entry gets a circle and the other three points rounded squares, all 11 pixels wide
        // and centred on the point, so the entry can be told apart.
        if (i == indexBase) {
            path.addEllipse(QRectF(x - 5.5, y - 5.5, 11, 11));
        } else {
            path.addRoundedRect(QRectF(x - 5.5, y - 5.5, 11, 11), 2, 2);
        }
        painter.fillPath(path, QColor(Qt::white));
        painter.strokePath(path, QPen(dataCacheTool->pen.color, 2, Qt::SolidLine));
        painter.restore();
    }
}

} // namespace quantelo
