/*
 * Draws a small box of bar values over the chart: captions and values of the bar under the
 * pointer, or of the last bar when the pointer is elsewhere. A draw runs in a fixed order:
 * updateValues picks the bar and fills the row texts and widths, layoutItems turns those widths
 * into lastBounds, and drawItems paints inside them. The mouse handlers work between draws on the
 * same shared state (lastBounds, docked, mouseState, lastMouseLocation), so they rely on the
 * bounds and row count the last draw left. The box either floats as two columns or is docked as a
 * one-row strip at the top or bottom of the client area. The context menu and the property page
 * change the mode, captions, colours and set of rows that the next draw reads.
 */
#include "chart/renderers/ChartInfoWindowRenderer.h"

#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TimeIntervalFormat.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "theme/Colors.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace quantelo {

namespace {

// Indexed by the number of the enumerator, so the order here has to follow InfoWindowItemType
// exactly. The names are also the ends of the localization keys for the captions and the property
// page, so renaming one changes which text is looked up.
constexpr std::array<std::string_view, 16> kItemNames = {
    "none",         "bars",   "date",  "time",   "open", "high", "low",     "close",
    "highMinusLow", "change", "ticks", "volume", "bid",  "ask",  "funding", "countdown"};

// Joined with a name from the table above to make a caption key: the open row looks up
// "chart.infoWindow.Items.open".
constexpr std::string_view kItemKeyPrefix = "chart.infoWindow.Items.";

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Two decimals in the locale the prices beside it are shown in.
QString twoDecimals(double value, const std::optional<std::string>& locale) {
    return QString::fromStdString(NumberFormatting::formatDouble(value, 2, 2, locale));
}

} // namespace

// The type is used as an index without a range check, so it must be a real enumerator.
std::string_view infoWindowItemTypeRaw(InfoWindowItemType type) {
    return kItemNames[static_cast<std::size_t>(type)];
}

// Searches the table for an exact, case-sensitive match and returns its position as the type. An
// unknown name gives nullopt rather than the none type, which has a name of its own in the table.
std::optional<InfoWindowItemType> infoWindowItemTypeFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < kItemNames.size(); ++i) {
        if (kItemNames[i] == raw) {
            return static_cast<InfoWindowItemType>(i);
        }
    }
    return std::nullopt;
}

// The order of the steps matters: the font has to be set before the row height and the captions
// are measured with it, and the default rows have to exist before updateTexts can label them.
ChartInfoWindowRenderer::ChartInfoWindowRenderer() {
    using T = InfoWindowItemType;
    // These lists fix both which rows a kind of chart can show and their order from top to bottom.
    // A row appears only if it is also in dictItems, so with the default items the intraday list
    // gives open, high, low, close, high minus low, ticks and volume.
    dictItemsShowingType[InfoWindowShowingType::intradayAbsoluteChart] = {
        T::bars,         T::date,   T::time,  T::open,   T::high,    T::low,      T::close,
        T::highMinusLow, T::change, T::ticks, T::volume, T::funding, T::countdown};
    dictItemsShowingType[InfoWindowShowingType::ticksAbsoluteChart] = {
        T::ask, T::bid, T::bars, T::date, T::time, T::funding, T::countdown};
    font = Font::chartInfoWindow();
    fillDefaultItems();
    setVisible(mode != InfoWindowModeType::hidden);
    const QFontMetricsF metrics(font);
    // The height of one text line plus 3 units of spacing. It serves as the row step of the
    // floating box and as the full height of the docked strip.
    rowHeight =
        metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, QStringLiteral(" ")).height() + 3.0;
    lastInfoWindowShowingType = InfoWindowShowingType::intradayAbsoluteChart;
    updateTexts();
}

namespace {

// A row text's width as the info window lays it out.
double measuredWidth(const QFont& font, const QString& text) {
    // The huge rectangle keeps the text from being confined by its bounds, so the result is its
    // full single-line width.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).width();
}

} // namespace

double ChartInfoWindowRenderer::textWidth(const QString& text) const { return measuredWidth(font, text); }

// Looks a width up in two steps: first the text this row showed last, then a table of texts shared
// by all rows, and only then measures. Both stores hold widths of one font, so a change of font
// empties them before the lookup.
double ChartInfoWindowRenderer::valueWidth(InfoWindowItemType type, const QString& text) {
    if (measuredFont != font) {
        measuredValues.clear();
        measuredTexts.clear();
        measuredFont = font;
    }
    auto [it, fresh] = measuredValues.try_emplace(type);
    // The fresh test is needed because a new entry starts with an empty text and zero width; an
    // empty value would match it and never be measured.
    if (fresh || it->second.first != text) {
        // A text another row or an earlier bar showed has its width kept.
        constexpr qsizetype kMostTexts = 1024;
        auto known = measuredTexts.constFind(text);
        if (known == measuredTexts.constEnd()) {
            // A bound on memory: prices and times keep producing new texts, so the table is
            // emptied when it reaches 1024 entries. The rows' own last widths stay in
            // measuredValues.
            if (measuredTexts.size() >= kMostTexts) {
                measuredTexts.clear();
            }
            known = measuredTexts.insert(text, textWidth(text));
        }
        it->second = {text, known.value()};
    }
    return it->second.second;
}

namespace {

// The widths of row captions, by font and text. Every chart's info window
// measures its captions when it is made and at each change of its rows (the
// restore of its settings changes them one by one); the captions are a few
// fixed texts. Main thread only, as the renderers.
double captionWidth(const QFont& font, const QString& caption) {
    static std::map<std::pair<QString, QString>, double> widths;
    constexpr std::size_t kMostWidths = 512;
    // Emptied before the insertion, not after, so that the iterator returned by try_emplace still
    // points to a live entry when its width is read. The font's key is part of the map key, which
    // keeps widths of different fonts apart.
    if (widths.size() >= kMostWidths) {
        widths.clear();
    }
    const auto [it, fresh] = widths.try_emplace({font.key(), caption}, 0.0);
    if (fresh) {
        it->second = measuredWidth(font, caption);
    }
    return it->second;
}

} // namespace

// Drops the current rows and creates the default set with blank captions. Captions and their
// widths come from updateTexts, which has to run afterwards.
void ChartInfoWindowRenderer::fillDefaultItems() {
    dictItems.clear();
    using T = InfoWindowItemType;
    for (const T type :
         {T::open, T::high, T::low, T::close, T::highMinusLow, T::ticks, T::volume, T::bid, T::ask}) {
        dictItems[type] = std::make_shared<InfoWindowDescriptionItem>();
    }
}

void ChartInfoWindowRenderer::updateTexts() {
    for (auto& [type, item] : dictItems) {
        updateText(type, *item);
    }
}

// Builds the caption and stores its width with it, so the layout need not measure captions. The
// width depends on the font and the text on shortMode; after a change of either, updateTexts has
// to run or the columns are laid out with old widths.
void ChartInfoWindowRenderer::updateText(InfoWindowItemType type, InfoWindowDescriptionItem& item) const {
    // The caption key of the row's kind.
    const std::string key = std::string(kItemKeyPrefix) + std::string(infoWindowItemTypeRaw(type));
    item.label = qs(localized(key));
    if (shortMode) {
        const QString full = item.label;
        switch (type) {
        case InfoWindowItemType::change: item.label = QStringLiteral("%:"); break;
        case InfoWindowItemType::highMinusLow:
            item.label = qs(localized("chart.infoWindow.Items.short.highMinusLow"));
            break;
        // The bars row takes the second character of its caption where other rows take the first:
        // a caption "Open" becomes "O:", while for bars the first character is skipped. A caption
        // of one character would leave just the colon.
        case InfoWindowItemType::bars: item.label = full.mid(1, 1) + QLatin1Char(':'); break;
        default: item.label = full.left(1) + QLatin1Char(':'); break;
        }
    }
    item.labelWidth = captionWidth(font, item.label);
}

void ChartInfoWindowRenderer::resetValues() {
    // Kept apart from the rows' own (no row is of type none), so that a
    // reset before each fill does not make every row measure again.
    const double width = valueWidth(InfoWindowItemType::none, emptyString);
    for (auto& [type, item] : dictItems) {
        item->value = emptyString;
        item->valueWidth = width;
    }
}

// Showing a row that is already there replaces its item with a new one, so its value stays blank
// until the next fill; hiding an absent row does nothing. The place of the row does not depend on
// when it was added, since shownRows follows the fixed list.
void ChartInfoWindowRenderer::setItemShown(bool show, InfoWindowItemType type) {
    if (show) {
        // The other rows' captions stay as they are: only the new row's is
        // made (the restore of the settings shows the rows one by one).
        auto item = std::make_shared<InfoWindowDescriptionItem>();
        updateText(type, *item);
        dictItems[type] = std::move(item);
    } else {
        dictItems.erase(type);
    }
}

// Keeps the mode and the renderer's visibility in step. Assigning mode directly would leave the
// visibility of the former mode, which draw and the mouse handlers test. It requests no redraw
// itself.
void ChartInfoWindowRenderer::setMode(InfoWindowModeType value) {
    mode = value;
    setVisible(value != InfoWindowModeType::hidden);
}

// Gives the rows in the order of the current list, keeping those that exist in dictItems and are
// both visible and allowed. layoutItems and drawItems look the results up with at(), so dictItems
// must not lose a row between this call and the drawing.
std::vector<InfoWindowItemType> ChartInfoWindowRenderer::shownRows() const {
    std::vector<InfoWindowItemType> rows;
    const auto list = dictItemsShowingType.find(lastInfoWindowShowingType);
    if (list == dictItemsShowingType.end()) {
        return rows;
    }
    for (const InfoWindowItemType type : list->second) {
        const auto item = dictItems.find(type);
        if (item != dictItems.end() && item->second->visible && item->second->allowed) {
            rows.push_back(type);
        }
    }
    return rows;
}

void ChartInfoWindowRenderer::updateValues(const std::shared_ptr<const SymbolInfo>& paintSymbol,
                                           const std::shared_ptr<const Account>& paintAccount) {
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const std::shared_ptr<CashItem> item = series ? series->cashItem() : nullptr;
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    // Without a series, its data or a model nothing is touched: the rows, the symbol and the
    // account keep what the previous fill left.
    if (!series || !item || model == nullptr) {
        return;
    }
    symbol = paintSymbol;
    account = paintAccount;
    resetValues();
    // A tick chart built from trades, and any Renko chart, show the intraday rows.
    const bool ticks = item->period() == 0 &&
                       resolveChartHistoryType(model->chartHistoryType, symbol, 0) != QuoteBarType::trade &&
                       item->chartDataType() != ChartDataType::renko;
    lastInfoWindowShowingType =
        ticks ? InfoWindowShowingType::ticksAbsoluteChart : InfoWindowShowingType::intradayAbsoluteChart;
    // The last bar is the default, used when the pointer is outside or its position gives no time.
    // With 500 bars that is index 499.
    std::int64_t index = item->count() - 1;
    if (chart.mouseIn && chart.mouseIn() && chart.timeFromX) {
        if (const std::optional<double> time = chart.timeFromX(lastMouseLocation.x())) {
            const double position = series->indexForTime(*time);
            // Truncation picks the bar whose span holds the pointer: position 41.8 gives bar 41. A
            // position that is not finite becomes -1, which fillValues treats as out of range and
            // shows as blank bar values.
            index = std::isfinite(position) ? static_cast<std::int64_t>(std::trunc(position)) : -1;
        }
    }
    fillValues(index, *series);
}

QString ChartInfoWindowRenderer::dateTimeText(bool date, std::int64_t time, const std::string& zone,
                                              const std::string& locale) {
    // A bar's date and time follow from its time, the zone and the locale
    // alone: kept while those stay.
    BarTimeTexts& texts = date ? dateTexts_ : timeTexts_;
    texts.keepFor(zone, locale);
    return texts.text(time, [&] {
        const Date at = dateFromMilliseconds(time);
        return date ? qs(FormatType::stringFromDateCurrentLocale(zone, at))
                    : qs(FormatType::shortTimeString(at));
    });
}

// Fills the rows listed for the current kind of chart from the bar at the index. An index outside
// the series blanks the bar values but not funding and countdown, which come from the symbol and
// account rather than from a bar. Without a symbol the rows are all blanked, since prices cannot
// be formatted.
void ChartInfoWindowRenderer::fillValues(std::int64_t index, const ChartCashItemSeries& series) {
    const auto barCount = static_cast<std::int64_t>(series.indexList().size());
    const bool outOfRange = index < 0 || index >= barCount;
    if (!symbol) {
        resetValues();
        return;
    }
    const auto list = dictItemsShowingType.find(lastInfoWindowShowingType);
    if (list == dictItemsShowingType.end() || list->second.empty()) {
        return;
    }
    const ChartCashItemSeriesSettings& settings = series.settings();
    const ChartCashItemSeriesDataType dataType = settings.dataType;
    const bool regional = !(chart.disableRegionalFormatting && chart.disableRegionalFormatting());
    // No locale is passed on when regional formatting is disabled, which affects prices,
    // percentages and so on that use it. The date text takes the current locale below in either
    // case.
    const std::optional<std::string> locale =
        regional ? std::optional<std::string>(FormatType::currentLocale()) : std::nullopt;
    const auto value = [&](CashItemLevel level) { return series.timeForIndex(index, level); };
    // Undoes the logarithmic scale: with a basis of 100, a stored 0.0953 gives exp(0.0953) * 100,
    // about 110. Without a basis value the result is 0.
    const auto toPrice = [&](double v) {
        return std::exp(v) * settings.logDataConverter.basisValue.value_or(0);
    };
    // Formats a value in the mode the series holds it: a relative value is already a percentage
    // and gets its sign, a logarithmic one is turned back into a price and rounded by the symbol
    // first, and an absolute one is formatted as it is. A missing value (NaN) becomes blank.
    const auto priceText = [&](double v) -> QString {
        if (std::isnan(v)) {
            return emptyString;
        }
        switch (dataType) {
        case ChartCashItemSeriesDataType::relative: return twoDecimals(v, locale) + QLatin1Char('%');
        case ChartCashItemSeriesDataType::log:
            return qs(symbol->formatPrice(symbol->roundPrice(toPrice(v), true), true, true, locale, true,
                                          CurrencySymbolFormat::full));
        case ChartCashItemSeriesDataType::absolute: break;
        }
        return qs(symbol->formatPrice(v, true, true, locale, true, CurrencySymbolFormat::full));
    };
    const std::string zone = FormatType::globalTimeZone();
    const std::string dateLocale = FormatType::currentLocale();
    const std::int64_t now = chart.now ? chart.now()
                                       : std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count();

    for (const InfoWindowItemType type : list->second) {
        const auto found = dictItems.find(type);
        if (found == dictItems.end() || !found->second->visible) {
            continue;
        }
        InfoWindowDescriptionItem& row = *found->second;
        QString text = emptyString;
        using T = InfoWindowItemType;
        if (outOfRange && type != T::countdown && type != T::funding) {
            text = emptyString;
        } else {
            switch (type) {
            // Counts back from the newest bar: of 500 bars, index 499 shows 0 and index 490 shows
            // 9.
            case T::bars: text = QString::number(barCount - 1 - index); break;
            case T::date:
            case T::time: {
                const auto time = static_cast<std::int64_t>(value(CashItemLevel::timeIndex));
                text = dateTimeText(type == T::date, time, zone, dateLocale);
                break;
            }
            case T::open:
            case T::bid: text = priceText(value(CashItemLevel::openIndex)); break;
            case T::high: text = priceText(value(CashItemLevel::highIndex)); break;
            case T::low: text = priceText(value(CashItemLevel::lowIndex)); break;
            case T::close:
            case T::ask: text = priceText(value(CashItemLevel::closeIndex)); break;
            case T::highMinusLow: {
                const double high = value(CashItemLevel::highIndex);
                const double low = value(CashItemLevel::lowIndex);
                if (std::isnan(high) || std::isnan(low)) {
                    // With a basis of 100, a high of 0.0953 and a low of 0 are the prices 110 and
                    // 100, so the row shows 10. Passing 0.0953 through priceText would show about
                    // 110 instead.
                    text = emptyString;
                } else if (dataType == ChartCashItemSeriesDataType::log) {
                    // The difference of the prices, not a price of the
                    // difference of their logarithms.
                    const double difference =
                        symbol->roundPrice(toPrice(high), true) - symbol->roundPrice(toPrice(low), true);
                    text = qs(symbol->formatPrice(symbol->roundPrice(difference, true), true, true, locale,
                                                  true, CurrencySymbolFormat::full));
                } else {
                    text = priceText(high - low);
                }
                break;
            }
            case T::change: {
                double open = value(CashItemLevel::openIndex);
                double close = value(CashItemLevel::closeIndex);
                if (dataType == ChartCashItemSeriesDataType::log) {
                    open = toPrice(open);
                    close = toPrice(close);
                }
                // An open of zero would divide by zero, and a missing open or close leaves nothing
                // to compare, so the row stays blank.
                if (open == 0 || std::isnan(open) || std::isnan(close)) {
                    text = emptyString;
                } else {
                    // Dividing by the absolute open keeps the sign tied to the direction of the
                    // move when values are negative: from -10 to -5 gives +50, not -50.
                    double percent = (close - open) / std::abs(open) * 100;
                    // A change that rounds to zero at two decimals is set to plain zero so that no
                    // minus sign survives: -0.004 would otherwise be formatted from a negative
                    // number.
                    if (std::round(percent * 100) == 0) {
                        percent = 0;
                    }
                    text = twoDecimals(percent, locale);
                }
                break;
            }
            case T::ticks:
                text = QString::number(static_cast<std::int64_t>(value(CashItemLevel::ticksIndex)));
                break;
            case T::volume:
                // Forex symbols have no volume shown; their row keeps its caption with a blank
                // value.
                if (!symbol->isForex()) {
                    const std::string amount =
                        NumberFormatting::formatAmount(value(CashItemLevel::volumeIndex), std::nullopt,
                                                       std::nullopt, std::nullopt, true, std::nullopt, true);
                    text = amount.empty() ? emptyString : qs(amount);
                }
                break;
            case T::funding:
                if (account && chart.fundingText) {
                    text = chart.fundingText(*symbol, *account).value_or(emptyString);
                }
                break;
            case T::countdown: {
                const QuoteSnapshot quote = symbol->quote();
                const std::optional<std::int64_t> next = quote ? quote->nextFundingTime : std::nullopt;
                // The row is blank when no funding time is known or it has passed. Times are in
                // milliseconds and the formatter is given seconds: 3,725,000 ms left becomes 3725
                // s, that is 1 hour, 2 minutes and 5 seconds.
                if (next && *next > 0 && *next > now) {
                    text = qs(formatTimeInterval(TimeIntervalFormat::hourMinuteSecond,
                                                 static_cast<double>(*next - now) / 1000.0));
                }
                break;
            }
            case T::none: break;
            }
        }
        if (text.isEmpty()) {
            text = emptyString;
        }
        // Text and width are stored together, because layoutItems sizes the value column from the
        // stored width and never looks at the text.
        row.value = text;
        row.valueWidth = valueWidth(type, text);
    }
}

} // namespace quantelo

namespace quantelo {

// The theme is asked at each call while no custom colour is set, so a palette change takes effect
// without an update here. A custom colour hides it until it is cleared.
QColor ChartInfoWindowRenderer::textColor() const {
    return customTextColor.value_or(Colors::shared().color(ColorEntry::chart_infoWindowTextColor));
}

QColor ChartInfoWindowRenderer::backgroundColor() const {
    return customBackgroundColor.value_or(
        Colors::shared().color(ColorEntry::chart_infoWindowBackgroundColor));
}

// The client area for the mouse handlers, which get no window to ask. It is an empty rectangle
// when the chart has not supplied the callback.
QRectF ChartInfoWindowRenderer::client() const {
    return chart.clientRectangle ? chart.clientRectangle() : QRectF();
}

// Cuts a text box at the right edge of the client area and tells whether anything of it is left.
// With the edge at 800, a box from 780 to 840 ends at 800, while a box starting at 800 is refused.
// The left edge is not tested.
bool ChartInfoWindowRenderer::clipToWindow(QRectF& rectangle, const QRectF& client) {
    if (rectangle.left() >= client.right()) {
        return false;
    }
    if (rectangle.right() > client.right()) {
        rectangle.setRight(client.right());
    }
    return true;
}

// Works out the column widths and lastBounds from the stored row widths, so the values must have
// been filled first. It returns the rows it measured, and drawItems has to get that same list for
// the columns to fit.
std::vector<InfoWindowItemType> ChartInfoWindowRenderer::layoutItems(const QRectF& c) {
    curLabelWidthMax = 0;
    curValueWidthMax = 0;
    curTotalWidth = 0;
    std::vector<InfoWindowItemType> rows = shownRows();
    for (const InfoWindowItemType type : rows) {
        const InfoWindowDescriptionItem& row = *dictItems.at(type);
        curLabelWidthMax = std::max(curLabelWidthMax, row.labelWidth + leftIndent);
        curValueWidthMax = std::max(curValueWidthMax, row.valueWidth + leftIndent);
    }
    if (docked == InfoWindowDockingType::none) {
        // Both column maxima already include an indent, and one more closes the right side. With
        // an indent of 5, a widest caption of 40 and a widest value of 60, the box is 45 + 65 + 5
        // = 115 wide.
        curTotalWidth = curValueWidthMax + curLabelWidthMax + leftIndent;
        lastBounds.setSize(QSizeF(curTotalWidth, rowHeight * static_cast<double>(rows.size())));
        if (lastBounds.right() > c.right()) {
            lastBounds.moveLeft(c.right() - curTotalWidth);
        }
        // Comes after the test of the right edge so that the left edge wins: a box wider than the
        // client area starts at its left and loses its right part.
        if (lastBounds.left() < c.left()) {
            lastBounds.moveLeft(c.left());
        }
        if (lastBounds.top() < c.top()) {
            lastBounds.moveTop(c.top());
        }
        // A box taller than the client area cannot float and is docked at the top. One whose top
        // left corner is still outside after the shifts above goes to the nearer edge: in an area
        // from 0 to 600, a box from 610 to 700 is 100 from the bottom and 610 from the top, so it
        // docks at the bottom.
        if (lastBounds.height() > c.height()) {
            docked = InfoWindowDockingType::top;
        } else if (!c.contains(lastBounds.topLeft())) {
            docked = std::abs(c.bottom() - lastBounds.bottom()) < std::abs(c.top() - lastBounds.top())
                         ? InfoWindowDockingType::bottom
                         : InfoWindowDockingType::top;
        }
    } else {
        // A docked window is a strip one row high across the full client width, whatever its
        // number of rows.
        const double top = docked == InfoWindowDockingType::top ? c.top() : c.bottom() - rowHeight;
        lastBounds = QRectF(c.left(), top, c.width(), rowHeight);
    }
    return rows;
}

// Docked rows run along one line, each value right after its own caption; floating rows go down
// the box with the values aligned behind the widest caption. Uses lastBounds and curLabelWidthMax,
// so layoutItems has to come first.
void ChartInfoWindowRenderer::drawItems(QPainter& painter, const std::vector<InfoWindowItemType>& rows,
                                        const QRectF& c) {
    if (rows.empty()) {
        return;
    }
    painter.setFont(font);
    painter.setPen(textColor());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor background = backgroundColor();
    const bool isDocked = docked != InfoWindowDockingType::none;
    const double x0 = lastBounds.left() + leftIndent;
    double x = x0;
    double y = lastBounds.top();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const InfoWindowItemType type : rows) {
        const InfoWindowDescriptionItem& row = *dictItems.at(type);
        QRectF label(x, y, row.labelWidth + leftIndent, rowHeight);
        // Ending the whole loop here loses nothing. In a strip the later rows lie further right,
        // and in a floating box they have the same horizontal start, so they would not fit either.
        if (!clipToWindow(label, c)) {
            return;
        }
        textPictures.drawText(painter, label.toAlignedRect(), flags, row.label, background);
        const double valueX = isDocked ? x + label.width() : x + curLabelWidthMax;
        QRectF value(valueX, y, row.valueWidth + leftIndent, rowHeight);
        if (!clipToWindow(value, c)) {
            return;
        }
        textPictures.drawText(painter, value.toAlignedRect(), flags, row.value, background);
        if (isDocked) {
            x = valueX + value.width();
        } else {
            x = x0;
            y += rowHeight;
        }
    }
}

// Without params there is no symbol, and the fill then blanks the rows.
void ChartInfoWindowRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                   ChartRendererDrawingAdvancedParams* params) {
    if (window == nullptr || !visible()) {
        return;
    }
    painter.save();
    textPictures.nextFrame();
    updateValues(params != nullptr ? params->symbol : nullptr, params != nullptr ? params->account : nullptr);
    const QRectF c = window->clientRectangle();
    const std::vector<InfoWindowItemType> rows = layoutItems(c);
    // Kept for trackMouse, which needs the height the box has when floating even while lastBounds
    // is a one-row strip.
    lastDrawCount = static_cast<int>(rows.size());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(lastBounds, backgroundColor());
    drawItems(painter, rows, c);
    painter.restore();
}

// Adds no area to the list. The answer is true exactly when draw would return at once, so the two
// conditions have to change together.
bool ChartInfoWindowRenderer::addTopInk(std::vector<QRectF>& /*areas*/, ChartWindow* window,
                                        const ChartWindowContainerBase&,
                                        const ChartRendererDrawingAdvancedParams*) const {
    return window == nullptr || !visible();
}

// Starts a drag when the left button goes down inside the box, and only then claims the event. The
// state is cleared first, so a press elsewhere ends a move that was still marked as running.
bool ChartInfoWindowRenderer::processMouseDown(ChartMouseEvent& event) {
    if (!visible() || event.button != Qt::LeftButton) {
        return false;
    }
    mouseState = MouseState::none;
    if (!chart.mouseIn || !chart.mouseIn() || !lastBounds.contains(event.location)) {
        return false;
    }
    lastMouseLocation = event.location;
    mouseState = MouseState::moving;
    return true;
}

// Ends the move but does not claim the event, so the result is false even after a drag.
bool ChartInfoWindowRenderer::processMouseUp(ChartMouseEvent& event) {
    if (visible() && event.button == Qt::LeftButton) {
        mouseState = MouseState::none;
    }
    return false;
}

bool ChartInfoWindowRenderer::processMouseMove(ChartMouseEvent& event) {
    // Stored in every mode, even when the box does not follow the pointer, because updateValues
    // reads the bar to show from this position.
    lastMouseLocation = event.location;
    if (mode != InfoWindowModeType::attached) {
        return false;
    }
    // An attached box always counts as moving and never stays docked. trackMouse then sees no
    // distance from the location stored above, which is harmless because it places an attached box
    // by the pointer itself.
    mouseState = MouseState::moving;
    docked = InfoWindowDockingType::none;
    trackMouse(event);
    return visible();
}

bool ChartInfoWindowRenderer::processMouseDragged(ChartMouseEvent& event) {
    return mode == InfoWindowModeType::separate && trackMouse(event);
}

bool ChartInfoWindowRenderer::processRightMouseDragged(ChartMouseEvent& event) {
    return mode == InfoWindowModeType::attached && trackMouse(event);
}

// Moves the box after the pointer, docks or undocks it, and asks for a redisplay. It returns
// whether a move was already running when the event came, not whether the box changed place.
bool ChartInfoWindowRenderer::trackMouse(ChartMouseEvent& event) {
    if (!visible() || (chart.isToolDragged && chart.isToolDragged()) || !chart.clientRectangle) {
        return false;
    }
    const QRectF c = client();
    const bool wasMoving = mouseState == MouseState::moving;
    const QPointF p = event.location;
    if (wasMoving) {
        const double dx = p.x() - lastMouseLocation.x();
        // Qt's y grows downwards: a drag upwards has dy < 0.
        const double dy = p.y() - lastMouseLocation.y();
        lastBounds.translate(dx, dy);
        // The height of the floating box, from the last drawn row count. lastBounds cannot give it
        // while docked, being one row high.
        const double h = rowHeight * lastDrawCount;
        const auto dockTop = [&] {
            docked = InfoWindowDockingType::top;
            lastBounds.moveTopLeft(QPointF(c.left(), c.top()));
        };
        if (mode == InfoWindowModeType::attached) {
            lastBounds.moveTopLeft(QPointF(p.x() + leftIndent, p.y() + leftIndent));
            // The box hangs below the pointer and flips above it when there is no room. With an
            // indent of 5, a height of 100 and a bottom edge at 600, a pointer at 580 would put
            // the box at 585 to 685, so its top goes to 475 instead.
            if (lastBounds.top() + h > c.bottom()) {
                lastBounds.moveTop(p.y() - leftIndent - h);
            }
        } else if (dy != 0 && docked == InfoWindowDockingType::bottom && dy < 0 && c.height() <= h) {
            docked = InfoWindowDockingType::top;
        } else if (dy != 0 && docked == InfoWindowDockingType::top && dy > 0 && c.height() <= h) {
            docked = InfoWindowDockingType::bottom;
        } else if (p.y() > c.bottom() || lastBounds.bottom() > c.bottom()) {
            docked = InfoWindowDockingType::bottom;
            lastBounds.moveTopLeft(QPointF(c.left(), c.bottom() - rowHeight));
        } else if (docked == InfoWindowDockingType::top && (dy < 0 || p.y() < c.top() + rowHeight)) {
            dockTop();
        } else if (lastBounds.top() < c.top()) {
            dockTop();
        } else if (docked == InfoWindowDockingType::bottom &&
                   (lastBounds.bottom() < c.bottom() ||
                    (c.contains(p) && !(chart.mouseIn && chart.mouseIn())))) {
            // Stands above the pointer.
            docked = InfoWindowDockingType::none;
            // The pointer ends up just inside the lower left corner: at (300, 500) with an indent
            // of 5 and a height of 100, the box starts at x 295 and spans y 405 to 505. Being
            // inside keeps the move going.
            lastBounds.moveTopLeft(QPointF(p.x() - leftIndent, p.y() + leftIndent - h));
        } else if (docked == InfoWindowDockingType::top && dy > 0) {
            // Hangs below the pointer.
            docked = InfoWindowDockingType::none;
            lastBounds.moveTopLeft(QPointF(p.x() - leftIndent, p.y() - leftIndent));
        }
        if (docked != InfoWindowDockingType::none) {
            lastBounds.moveLeft(c.left());
        } else if (p.x() < c.left() || lastBounds.left() < c.left()) {
            lastBounds.moveLeft(c.left());
        } else if (lastBounds.right() > c.right() && mode == InfoWindowModeType::attached) {
            // Flips an attached box to the left of the pointer. The width is summed again from the
            // column maxima because curTotalWidth is left at 0 by a docked layout. With a width of
            // 115 and an indent of 5, a pointer at 780 gives a left edge of 660.
            lastBounds.moveLeft(p.x() - (curValueWidthMax + curLabelWidthMax + leftIndent) - leftIndent);
        }
    }
    // Updated only after the distance has been used, so the next event measures from here.
    lastMouseLocation = p;
    // A drag that started outside picks the box up once the pointer is over it; the box then
    // follows from the next event on.
    if (lastBounds.contains(p)) {
        mouseState = MouseState::moving;
    }
    if (chart.redisplay) {
        chart.redisplay();
    }
    return wasMoving;
}

// Returns a menu only for a click inside the box as last drawn, and null otherwise. The caller
// owns the menu.
std::unique_ptr<QMenu> ChartInfoWindowRenderer::fillContextMenu(ChartMouseEvent& event) {
    if (!visible() || !lastBounds.contains(event.location)) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    const auto add = [&menu](const char* key, bool checked, std::function<void()> action) {
        QAction* item = menu->addAction(QString::fromStdString(localized(key)));
        item->setCheckable(true);
        item->setChecked(checked);
        QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    };
    // The menu can outlive the renderer, so its actions hold a weak reference and do nothing once
    // the renderer is gone. This requires the renderer to be owned by a shared_ptr; otherwise the
    // reference is empty from the start.
    const std::weak_ptr<ChartInfoWindowRenderer> self = weak_from_this();
    const auto with = [self](const std::function<void(ChartInfoWindowRenderer&)>& change) {
        return [self, change] {
            if (const auto renderer = self.lock()) {
                change(*renderer);
            }
        };
    };
    add("chart.infoWindow.attachedWindow", mode == InfoWindowModeType::attached,
        with([](ChartInfoWindowRenderer& r) { r.setMode(InfoWindowModeType::attached); }));
    add("chart.infoWindow.hidden", mode == InfoWindowModeType::hidden,
        with([](ChartInfoWindowRenderer& r) { r.setMode(InfoWindowModeType::hidden); }));
    menu->addSeparator();
    add("chart.infoWindow.dockToDefault", false, with([](ChartInfoWindowRenderer& r) {
            r.docked = InfoWindowDockingType::top;
            if (r.chart.refresh) {
                r.chart.refresh();
            }
        }));
    add("chart.infoWindow.shortMode", shortMode, with([](ChartInfoWindowRenderer& r) {
            r.shortMode = !r.shortMode;
            r.updateTexts();
        }));
    add("chart.layerManager", false, with([](ChartInfoWindowRenderer& r) {
            if (r.chart.showProperties) {
                r.chart.showProperties();
            }
        }));
    return menu;
}

// Builds the settings entries with closures that write straight to the renderer and ask the chart
// to refresh. They hold it weakly, so a page that stays open does not keep the renderer alive.
DynPropertyList ChartInfoWindowRenderer::properties() {
    const auto group = EPropertyGroupID::infoWindow;
    const auto subGroup = EPropertySubGroupID::view;
    const std::weak_ptr<ChartInfoWindowRenderer> self = weak_from_this();
    const auto redraw = [](ChartInfoWindowRenderer& renderer) {
        if (renderer.chart.refresh) {
            renderer.chart.refresh();
        }
    };
    DynPropertyList page;
    // The entries that follow the mode.
    auto modeBound = std::make_shared<std::vector<std::weak_ptr<DynProperty>>>();
    const bool shown = mode != InfoWindowModeType::hidden;

    page.push_back(std::make_shared<LabelDynProperty>(localized("property.General"), group, subGroup));
    // The position of a title is the number of its mode, converted by a plain cast in both
    // directions, so the order has to follow InfoWindowModeType.
    const std::vector<std::string> titles = {localized("property.infoWindow.mode.separate"),
                                             localized("property.infoWindow.mode.attachedCursor"),
                                             localized("property.infoWindow.mode.hiden")};
    page.push_back(std::make_shared<PopUpDynProperty>(
        titles, static_cast<int>(mode),
        DynProperty::localizedInit("property.infoWindow.mode", "", std::nullopt, group, subGroup),
        [self, modeBound, redraw](int value) {
            const auto renderer = self.lock();
            if (!renderer || value < 0 || value > 2) {
                return;
            }
            renderer->setMode(static_cast<InfoWindowModeType>(value));
            for (const auto& entry : *modeBound) {
                if (const auto property = entry.lock()) {
                    property->setEnable(renderer->mode != InfoWindowModeType::hidden);
                }
            }
            redraw(*renderer);
        }));
    // The entries that follow the mode start with its flag: a flag set after
    // would build their editors, which a list made to restore settings never
    // shows.
    const auto modeBoundInit = [&](std::string key) {
        DynProperty::Init init =
            DynProperty::localizedInit(std::move(key), "", std::nullopt, group, subGroup);
        init.enable = shown;
        return init;
    };
    auto shortEntry = std::make_shared<BoolDynProperty>(
        shortMode, modeBoundInit("property.infoWindow.shortMode"), [self, redraw](bool value) {
            if (const auto renderer = self.lock()) {
                renderer->shortMode = value;
                renderer->updateTexts();
                redraw(*renderer);
            }
        });
    modeBound->push_back(shortEntry);
    page.push_back(shortEntry);
    // One maker for both colour callbacks; the flag chooses the member to set. A missing colour is
    // ignored and does not bring back the theme's colour, and a chosen colour overrides the theme
    // from then on.
    const auto colourChange = [self, redraw](bool text) {
        return [self, redraw, text](const std::optional<KXColor>& colour) {
            const auto renderer = self.lock();
            if (!renderer || !colour) {
                return;
            }
            (text ? renderer->customTextColor : renderer->customBackgroundColor) = colour->currentColor();
            redraw(*renderer);
        };
    };
    page.push_back(std::make_shared<ColorDoubleDynProperty>(
        KXColor(textColor()), KXColor(backgroundColor()), "property.Color", "property.textColor",
        "property.backColor", std::optional<std::string>("property.infoWindow.colorts.tooltip"), group,
        subGroup, colourChange(true), colourChange(false)));
    page.push_back(std::make_shared<LabelDynProperty>(localized("property.Fields"), group, subGroup));
    using T = InfoWindowItemType;
    // The same rows, in the same order, as the intraday list made in the constructor. Bid and ask,
    // which belong to the tick list, get no switch here.
    for (const T type : {T::bars, T::date, T::time, T::open, T::high, T::low, T::close, T::highMinusLow,
                         T::change, T::ticks, T::volume, T::funding, T::countdown}) {
        const std::string key =
            std::string("property.infoWindow.Items.") + std::string(infoWindowItemTypeRaw(type));
        auto entry = std::make_shared<BoolDynProperty>(containsItem(type), modeBoundInit(key),
                                                       [self, type, redraw](bool value) {
                                                           if (const auto renderer = self.lock()) {
                                                               renderer->setItemShown(value, type);
                                                               redraw(*renderer);
                                                           }
                                                       });
        modeBound->push_back(entry);
        page.push_back(entry);
    }
    // The page keeps the list of entries alive with its closures.
    return page;
}

} // namespace quantelo
