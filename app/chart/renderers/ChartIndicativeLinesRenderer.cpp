/*
 * Draws horizontal lines with labelled boxes for the previous close, the day's high and low, and
 * the current and previous settlement prices, and offers their settings rows. A draw pass collects
 * the prices from the quote, with NaN standing for a missing one, and hands the visible ones to a
 * line helper. Prices stay raw until they are placed: shown() converts them to the scale of the
 * series, and the label keeps the raw figure. findMinMax() separately reports the settlement and
 * day prices to be fitted into the price scale, converted in the same spirit. The day lines depend
 * on the start of the trading day that draw() stores before it calls them.
 */
#include "chart/renderers/ChartIndicativeLinesRenderer.h"

#include "accounts/Account.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// A price that draws a line: neither NaN nor infinite.
bool indicativeUsable(double price) { return std::isfinite(price); }

Pen indicativePen(ColorEntry entry) { return Pen::make(Colors::shared().color(entry), 1, DashStyle::solid); }

QColor indicativeColour(ColorEntry entry) { return Colors::shared().color(entry); }

} // namespace

ChartIndicativeLinesRenderer::ChartIndicativeLinesRenderer(ChartLink link) : chart(std::move(link)) {
    font = Font::chartText();
    // Keeps the lines from stretching the price scale until one of the two fit boxes in
    // properties() is used.
    setUseInAutoScale(false);
    // Fills the optional pens and text colours, so the fallbacks in draw() are not needed after
    // construction.
    updatePens(true);
}

void ChartIndicativeLinesRenderer::updatePens(bool) {
    previousClosePen = indicativePen(ColorEntry::chart_previousCloseLine);
    previousCloseTextColor = indicativeColour(ColorEntry::chart_previousCloseText);
    dayHighLowPen = indicativePen(ColorEntry::chart_dayHighLowLine);
    dayHighLowTextColor = indicativeColour(ColorEntry::chart_dayHighLowText);
    settlementPricePen = indicativePen(ColorEntry::chart_settlementPriceLine);
    settlementPriceTextColor = indicativeColour(ColorEntry::chart_settlementPriceText);
    prevSettlementPricePen = indicativePen(ColorEntry::chart_prevSettlementPriceLine);
    prevSettlementPriceTextColor = indicativeColour(ColorEntry::chart_prevSettlementPriceText);
}

// Converts a raw price to the value the series is plotted in. Without series settings the price
// passes through unchanged.
double ChartIndicativeLinesRenderer::shown(double price) const {
    const std::shared_ptr<const ChartCashItemSeriesSettings> settings =
        chart.seriesSettings ? chart.seriesSettings() : nullptr;
    return settings ? settings->transform(price) : price;
}

void ChartIndicativeLinesRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                        ChartRendererDrawingAdvancedParams* params) {
    // Emptied before the early returns, so a pass that draws nothing leaves no stale ink area
    // behind.
    inkArea = QRectF();
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (window == nullptr || params == nullptr || model == nullptr || !model->account() || !params->symbol) {
        return;
    }
    const SymbolInfo& symbol = *params->symbol;
    const std::int64_t accountID = model->account()->accountID;
    const QuoteSnapshot quote = symbol.quote();
    // NaN marks a price that is not there. It fails indicativeUsable(), so one test covers both a
    // missing quote and a missing field.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double previousClose = quote ? quote->prevClosePrice(accountID) : nan;
    const double settlement = quote ? quote->settlementPrice : nan;
    const double prevSettlement = quote ? quote->prevSettlementPrice : nan;

    // Worked out anew on each pass. Zero, which stays when there is no instrument or session, lets
    // the bars of any day since 1970 through the time test in drawDayExtremeLine().
    startOfTradingDay = 0;
    const std::shared_ptr<const Instrument>& instrument = symbol.instrument();
    if (instrument) {
        if (const std::shared_ptr<const TradeSession> session = instrument->tradeSession()) {
            // Milliseconds since the epoch, the unit bar times are compared in. The chart's own
            // clock takes precedence over the system's.
            const std::int64_t now = chart.now ? chart.now()
                                               : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::system_clock::now().time_since_epoch())
                                                     .count();
            startOfTradingDay = session->sessionStartTime(now, true, true);
        }
    }
    double dayHigh = nan;
    double dayLow = nan;
    if (instrument && quote) {
        // A period of 0 stands for a tick chart, which is one of the inputs that settle the
        // history type.
        const bool tick = model->timeFrameInfo() && model->timeFrameInfo()->period == 0;
        // The day's extremes must come from the same side of the market as the bars, because
        // drawDayExtremeLine() marks only bars whose high or low equals them. A trade high laid
        // over bid bars might match none. For bid and ask, both sides of the extreme go in
        // together with the account, as the spread is computed per account.
        switch (effectiveChartHistoryType(params->symbol, tick, model->chartHistoryType)) {
        case ChartHistoryTypeEnum::byTrades:
        case ChartHistoryTypeEnum::default_:
            dayHigh = quote->highTrade;
            dayLow = quote->lowTrade;
            break;
        case ChartHistoryTypeEnum::byBid:
            dayHigh = quote->spreadBid(accountID, quote->highAsk, quote->highBid);
            dayLow = quote->spreadBid(accountID, quote->lowAsk, quote->lowBid);
            break;
        case ChartHistoryTypeEnum::byAsk:
            dayHigh = quote->spreadAsk(accountID, quote->highAsk, quote->highBid);
            dayLow = quote->spreadAsk(accountID, quote->lowAsk, quote->lowBid);
            break;
        }
    }

    const bool regional = !(chart.disableRegionalFormatting && chart.disableRegionalFormatting());
    // An empty locale switches regional formatting off. A chart without the closure counts as
    // having it on.
    const std::optional<std::string> locale =
        regional ? std::optional<std::string>(FormatType::currentLocale()) : std::nullopt;
    // Formats the raw price, not the result of shown(): on a relative scale the line sits at a
    // percentage while its label still names the price.
    const auto text = [&](const char* key, double price) {
        return QString::fromStdString(
            localized(key) + " " +
            symbol.formatPrice(price, true, true, locale, true, CurrencySymbolFormat::full));
    };

    // The condition repeats the visibility and price tests of the drawing calls below. A new line
    // has to be added in both places, or its ink would go unreported when it is the only one
    // shown. The area is an upper bound and is set even if the line falls outside the pane.
    if ((previousCloseVisibility && indicativeUsable(previousClose)) ||
        (dayHighLowVisibility && (indicativeUsable(dayHigh) || indicativeUsable(dayLow))) ||
        (settlementPriceVisibility && indicativeUsable(settlement)) ||
        (prevSettlementPriceVisibility && indicativeUsable(prevSettlement))) {
        // The clip bounds the lines and their labels (a pixel round it).
        inkArea = window->rectangle.adjusted(-1, -1, 1, 1);
    }
    painter.save();
    painter.setClipRect(window->rectangle, Qt::IntersectClip);
    if (previousCloseVisibility && indicativeUsable(previousClose)) {
        drawPriceLine(painter, *window, text("chart.indicativeLine.previousCloseShort", previousClose),
                      previousCloseTextColor.value_or(Qt::white), previousClosePen.value_or(Pen{}),
                      previousClose);
    }
    if (dayHighLowVisibility && indicativeUsable(dayHigh)) {
        drawDayExtremeLine(true, painter, *window, text("chart.indicativeLine.dayHighShort", dayHigh),
                           dayHighLowTextColor.value_or(Qt::white), dayHighLowPen.value_or(Pen{}), dayHigh);
    }
    if (dayHighLowVisibility && indicativeUsable(dayLow)) {
        drawDayExtremeLine(false, painter, *window, text("chart.indicativeLine.dayLowShort", dayLow),
                           dayHighLowTextColor.value_or(Qt::white), dayHighLowPen.value_or(Pen{}), dayLow);
    }
    if (settlementPriceVisibility && indicativeUsable(settlement)) {
        drawPriceLine(painter, *window, text("chart.indicativeLine.settlementPrice.short", settlement),
                      settlementPriceTextColor.value_or(Qt::white), settlementPricePen.value_or(Pen{}),
                      settlement);
    }
    if (prevSettlementPriceVisibility && indicativeUsable(prevSettlement)) {
        drawPriceLine(painter, *window,
                      text("chart.indicativeLine.prevSettlementPrice.short", prevSettlement),
                      prevSettlementPriceTextColor.value_or(Qt::white),
                      prevSettlementPricePen.value_or(Pen{}), prevSettlement);
    }
    painter.restore();
}

// Paints a filled box in the line's colour and the text over it. The rectangle passed in is the
// bare text size; the box adds three points on the left and right, so a label 40 by 16 at (7, 82)
// gets a box 46 by 14 at (4, 84).
void ChartIndicativeLinesRenderer::drawLabel(QPainter& painter, const QRectF& labelRect, const QString& text,
                                             const QColor& textColor, const Pen& pen) {
    // The box covers the label less two points at its top.
    const QRectF box(labelRect.left() - 3, labelRect.top() + 2, labelRect.width() + 6,
                     labelRect.height() - 2);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Corners of radius 3 need more than 6 points each way. An empty text gives a box exactly 6
    // wide, which is drawn as a plain rectangle.
    if (box.width() > 6 && box.height() > 6) {
        path.addRoundedRect(box, 3, 3);
    } else {
        path.addRect(box);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, pen.color);
    // Must be the font the callers measured with. They fall back to the painter's font when none
    // is set, and so does this.
    if (font) {
        painter.setFont(*font);
    }
    painter.setPen(textColor);
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

// Draws one line across the client area with its label at the left end. For y 100 and a text 16
// high the label spans 82 to 98, leaving two points free above the line.
void ChartIndicativeLinesRenderer::drawPriceLine(QPainter& painter, ChartWindow& window, const QString& text,
                                                 const QColor& textColor, const Pen& pen, double price) {
    if (!window.pointConverter) {
        return;
    }
    const double y = window.pointConverter->yFromValue(shown(price));
    const QFontMetricsF metrics(font.value_or(painter.font()));
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QRectF client = window.clientRectangle();
    painter.save();
    painter.setPen(pen.qPen());
    painter.drawLine(QPointF(client.left(), y), QPointF(client.right(), y));
    painter.restore();
    // Above the line.
    drawLabel(painter, QRectF(QPointF(client.left() + 7, y - 2 - size.height()), size), text, textColor, pen);
}

// Draws the line of the day's high or low, then puts a dot on the bars of the trading day that
// reached it and a label beside those dots that have room. Needs startOfTradingDay from the
// current draw() pass.
void ChartIndicativeLinesRenderer::drawDayExtremeLine(bool high, QPainter& painter, ChartWindow& window,
                                                      const QString& text, const QColor& textColor,
                                                      const Pen& pen, double price) {
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    if (!window.pointConverter || !series) {
        return;
    }
    // Converted first, because the highs and lows in the screen data are compared with this value
    // and not with the raw price.
    const double value = shown(price);
    const double y = window.pointConverter->yFromValue(value);
    const QFontMetricsF metrics(font.value_or(painter.font()));
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QRectF client = window.clientRectangle();
    painter.save();
    painter.setPen(pen.qPen());
    painter.drawLine(QPointF(client.left(), y), QPointF(client.right(), y));
    painter.restore();

    const double halfBar = window.xScale * 0.5;
    // The largest double lets the first candidate pass the overlap test, leaving only the right
    // edge of the pane to stop it.
    double lastLabelLeft = std::numeric_limits<double>::max();
    const QColor marker = dayHighLowPen.value_or(pen).color;
    const auto& bars = series->chartScreenData().storage;
    // Newest first, so when labels compete for room the most recent touch of the extreme wins.
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        if (bar->hole) {
            continue;
        }
        const double reached = high ? bar->high : bar->low;
        // The tolerance absorbs rounding from the conversion. The negated form also skips a NaN,
        // which would slip through a plain `>=` test. The time test leaves out earlier days that
        // happened to reach the same price.
        if (!(std::fabs(reached - value) < 1e-9) || bar->time < startOfTradingDay) {
            continue;
        }
        // Half a slot moves the mark from the bar's left edge to its middle.
        const double x = window.pointConverter->xFromTime(static_cast<double>(bar->time)) + halfBar;
        if (x < 0) {
            continue;
        }
        // A NaN x is not caught by the `x < 0` test above, so it is held back here.
        if (std::isfinite(x) && std::isfinite(y)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(marker);
            painter.drawEllipse(QRectF(x - 2, y - 2, 4, 4));
            painter.restore();
        }
        // The high's label above its line, the low's below it.
        const QRectF label(QPointF(x + 4, high ? y - 4 - size.height() : y + 16 - size.height()), size);
        // Labels run right to left and need more than five points between them. With the last
        // label starting at 300 and a text 60 wide, a dot at 240 gives a right edge of 304 and
        // gets none; a dot at 230 gives 294 and is labelled. A skipped label leaves lastLabelLeft
        // alone, so it does not block the next one.
        if (label.right() < lastLabelLeft - 5 && label.right() < client.right() - 5) {
            lastLabelLeft = label.left();
            drawLabel(painter, label, text, textColor, pen);
        }
    }
}

// Gathers the range of the prices to be fitted, then converts its two ends to the scale of the
// series. Returns false only without a model or account; with nothing to fit it returns true and
// an empty range, where min is above max. The previous close takes no part.
bool ChartIndicativeLinesRenderer::findMinMax(double& min, double& max, std::map<double, double>&,
                                              std::map<double, double>&, ChartWindow*) {
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (model == nullptr || !model->account()) {
        return false;
    }
    const QuoteSnapshot quote = model->symbol() ? model->symbol()->quote() : nullptr;
    bool joined = false;
    // Leaves out NaN and infinite prices, so one missing field cannot spoil the range.
    const auto join = [&](double value) {
        if (indicativeUsable(value)) {
            min = std::min(min, value);
            max = std::max(max, value);
            joined = true;
        }
    };
    if (quote) {
        const std::int64_t accountID = model->account()->accountID;
        // A price widens the scale only while its line is visible as well; the fit switch alone is
        // not enough.
        if (settlementPriceVisibility && fitSettlementPrices) {
            join(quote->settlementPrice);
        }
        if (prevSettlementPriceVisibility && fitSettlementPrices) {
            join(quote->prevSettlementPrice);
        }
        if (dayHighLowVisibility && fitDayHighLow) {
            join(quote->highPrice(accountID));
            join(quote->lowPrice(accountID));
        }
    }
    const std::shared_ptr<const ChartCashItemSeriesSettings> settings =
        chart.seriesSettings ? chart.seriesSettings() : nullptr;
    // Nothing joined keeps the empty range in every mode.
    if (!settings || !joined) {
        // Converting the untouched limits would turn them into a false range: without a basis,
        // both ends would become 0 and pull zero into the scale.
        return true;
    }
    switch (settings->dataType) {
    case ChartCashItemSeriesDataType::absolute: break;
    case ChartCashItemSeriesDataType::relative: {
        const std::optional<double> basis = settings->relativeDataConverter.basisValue;
        if (!basis) {
            min = max = 0;
        } else if (*basis == 0) {
            // Avoids a division by zero; the range shrinks to the single value 100.
            min = max = 100;
        } else {
            // Percent change from the basis: with a basis of 200, prices of 190 and 210 give -5
            // and 5.
            min = (min - *basis) / *basis * 100;
            max = (max - *basis) / *basis * 100;
        }
        break;
    }
    case ChartCashItemSeriesDataType::log: {
        const std::optional<double> basis = settings->logDataConverter.basisValue;
        if (!basis) {
            min = max = 0;
        } else {
            // The logarithm of zero is minus infinity, so a zero price is replaced by a tiny one.
            // With a basis of 100, a price of 110 gives about 0.095.
            min = std::log((min == 0 ? 1e-7 : min) / *basis);
            max = std::log((max == 0 ? 1e-7 : max) / *basis);
        }
        break;
    }
    }
    return true;
}

DynPropertyList ChartIndicativeLinesRenderer::properties() {
    // The rows may outlive the renderer, so they hold it weakly. This needs the renderer to be
    // owned by a shared_ptr; otherwise the pointer is empty and the rows change nothing.
    const std::weak_ptr<ChartIndicativeLinesRenderer> self = weak_from_this();
    DynPropertyList list;
    const auto init = [](const char* key, int priority) {
        DynProperty::Init made = DynProperty::localizedInit(
            key, "", std::nullopt, EPropertyGroupID::timeScale, EPropertySubGroupID::view);
        return std::make_pair(made, priority);
    };
    const auto refresh = [](ChartIndicativeLinesRenderer& renderer) {
        if (renderer.chart.refresh) {
            renderer.chart.refresh();
        }
    };
    // Builds one on/off row bound to the field given by a member pointer. The row's closure copies
    // all it captures, because it runs long after this function's locals are gone.
    const auto box = [&](const char* key, int priority, bool value, bool fit,
                         bool ChartIndicativeLinesRenderer::*field) {
        auto [made, order] = init(key, priority);
        auto property = std::make_shared<BoolDynProperty>(value, std::move(made));
        property->priority = order;
        // Set after construction: the box tells its first value at once.
        property->closure = [self, fit, field, refresh](bool on) {
            if (auto renderer = self.lock()) {
                renderer.get()->*field = on;
                // The constructor left the renderer out of auto scaling, so using a fit box brings
                // it in. findMinMax() then reads the flags itself to choose the prices.
                if (fit) {
                    renderer->setUseInAutoScale(true);
                }
                refresh(*renderer);
            }
        };
        list.push_back(property);
    };
    // Builds one line style row. The current pen is read right away through `this`, while later
    // changes go through the weak pointer.
    const auto style = [&](const char* key, int priority,
                           std::optional<Pen> ChartIndicativeLinesRenderer::*field) {
        auto property = std::make_shared<LineStyleDynProperty>(
            (this->*field).value_or(Pen{}), key, "", std::nullopt, EPropertyGroupID::timeScale,
            EPropertySubGroupID::view, [self, field, refresh](const Pen& pen) {
                if (auto renderer = self.lock()) {
                    renderer.get()->*field = pen;
                    refresh(*renderer);
                }
            });
        property->priority = priority;
        list.push_back(property);
    };
    using R = ChartIndicativeLinesRenderer;
    // Rows are added in falling priority, from 1203 to 1106. A new row needs a number that fits
    // its place, with each style directly under the switch of its line.
    box("property.fitSettlementPrices", 1203, fitSettlementPrices, true, &R::fitSettlementPrices);
    box("property.fitDayHighLow", 1202, fitDayHighLow, true, &R::fitDayHighLow);
    auto heading = std::make_shared<LabelDynProperty>(localized("chart.indicativeLine.highlightedPrices"),
                                                      EPropertyGroupID::timeScale, EPropertySubGroupID::view);
    heading->priority = 1114;
    list.push_back(heading);
    box("chart.indicativeLine.showPreviousClose", 1113, previousCloseVisibility, false,
        &R::previousCloseVisibility);
    style("chart.indicativeLine.previousCloseStyle", 1112, &R::previousClosePen);
    box("chart.indicativeLine.showDayHighLow", 1111, dayHighLowVisibility, false, &R::dayHighLowVisibility);
    style("chart.indicativeLine.dayHighLowStyle", 1110, &R::dayHighLowPen);
    box("chart.indicativeLine.show.settlementPrice", 1109, settlementPriceVisibility, false,
        &R::settlementPriceVisibility);
    style("chart.indicativeLine.settlementPriceStyle", 1108, &R::settlementPricePen);
    box("chart.indicativeLine.show.prevSettlementPrice", 1107, prevSettlementPriceVisibility, false,
        &R::prevSettlementPriceVisibility);
    style("chart.indicativeLine.prevSettlementPriceStyle", 1106, &R::prevSettlementPricePen);
    return list;
}

} // namespace quantelo
