#include "chart/renderers/ChartInfoWindowRenderer.h"

#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "controls/views/Font.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TimeIntervalFormat.h"

#include <QFontMetricsF>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace quantelo {

namespace {

constexpr std::array<std::string_view, 16> kItemNames = {
    "none",         "bars",   "date",  "time",   "open", "high", "low",     "close",
    "highMinusLow", "change", "ticks", "volume", "bid",  "ask",  "funding", "countdown"};

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return QString::fromLatin1(buffer);
}

} // namespace

std::string_view infoWindowItemTypeRaw(InfoWindowItemType type) {
    return kItemNames[static_cast<std::size_t>(type)];
}

std::optional<InfoWindowItemType> infoWindowItemTypeFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < kItemNames.size(); ++i) {
        if (kItemNames[i] == raw) {
            return static_cast<InfoWindowItemType>(i);
        }
    }
    return std::nullopt;
}

ChartInfoWindowRenderer::ChartInfoWindowRenderer() {
    using T = InfoWindowItemType;
    dictItemsShowingType[InfoWindowShowingType::intradayAbsoluteChart] = {
        T::bars,         T::date,   T::time,  T::open,   T::high,    T::low,      T::close,
        T::highMinusLow, T::change, T::ticks, T::volume, T::funding, T::countdown};
    dictItemsShowingType[InfoWindowShowingType::ticksAbsoluteChart] = {
        T::ask, T::bid, T::bars, T::date, T::time, T::funding, T::countdown};
    font = Font::chartInfoWindow();
    fillDefaultItems();
    setVisible(mode != InfoWindowModeType::hidden);
    const QFontMetricsF metrics(font);
    rowHeight =
        metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, QStringLiteral(" ")).height() + 3.0;
    lastInfoWindowShowingType = InfoWindowShowingType::intradayAbsoluteChart;
    updateTexts();
}

double ChartInfoWindowRenderer::textWidth(const QString& text) const {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).width();
}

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
        item->label = qs(localized("chart.infoWindow.Items." + std::string(infoWindowItemTypeRaw(type))));
        if (shortMode) {
            const QString full = item->label;
            switch (type) {
            case InfoWindowItemType::change: item->label = QStringLiteral("%:"); break;
            case InfoWindowItemType::highMinusLow:
                item->label = qs(localized("chart.infoWindow.Items.short.highMinusLow"));
                break;
            case InfoWindowItemType::bars: item->label = full.mid(1, 1) + QLatin1Char(':'); break;
            default: item->label = full.left(1) + QLatin1Char(':'); break;
            }
        }
        item->labelWidth = textWidth(item->label);
    }
}

void ChartInfoWindowRenderer::resetValues() {
    const double width = textWidth(emptyString);
    for (auto& [type, item] : dictItems) {
        item->value = emptyString;
        item->valueWidth = width;
    }
}

void ChartInfoWindowRenderer::setItemShown(bool show, InfoWindowItemType type) {
    if (show) {
        dictItems[type] = std::make_shared<InfoWindowDescriptionItem>();
        updateTexts();
    } else {
        dictItems.erase(type);
    }
}

void ChartInfoWindowRenderer::setMode(InfoWindowModeType value) {
    mode = value;
    setVisible(value != InfoWindowModeType::hidden);
}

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
    std::int64_t index = item->count() - 1;
    if (chart.mouseIn && chart.mouseIn() && chart.timeFromX) {
        if (const std::optional<double> time = chart.timeFromX(lastMouseLocation.x())) {
            const double position = series->indexForTime(*time);
            index = std::isfinite(position) ? static_cast<std::int64_t>(std::trunc(position)) : -1;
        }
    }
    fillValues(index, *series);
}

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
    const std::optional<std::string> locale =
        regional ? std::optional<std::string>(FormatType::currentLocale()) : std::nullopt;
    const auto value = [&](CashItemLevel level) { return series.timeForIndex(index, level); };
    const auto toPrice = [&](double v) {
        return std::exp(v) * settings.logDataConverter.basisValue.value_or(0);
    };
    const auto priceText = [&](double v) -> QString {
        if (std::isnan(v)) {
            return emptyString;
        }
        switch (dataType) {
        case ChartCashItemSeriesDataType::relative: return twoDecimals(v) + QLatin1Char('%');
        case ChartCashItemSeriesDataType::log:
            return qs(symbol->formatPrice(symbol->roundPrice(toPrice(v), true), true, true, locale, true,
                                          CurrencySymbolFormat::full));
        case ChartCashItemSeriesDataType::absolute: break;
        }
        return qs(symbol->formatPrice(v, true, true, locale, true, CurrencySymbolFormat::full));
    };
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
            case T::bars: text = QString::number(barCount - 1 - index); break;
            case T::date: {
                const Date date =
                    dateFromMilliseconds(static_cast<std::int64_t>(value(CashItemLevel::timeIndex)));
                text = qs(FormatType::stringFromDateCurrentLocale(FormatType::globalTimeZone(), date));
                break;
            }
            case T::time:
                text = qs(FormatType::shortTimeString(
                    dateFromMilliseconds(static_cast<std::int64_t>(value(CashItemLevel::timeIndex)))));
                break;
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
                if (open == 0 || std::isnan(open) || std::isnan(close)) {
                    text = emptyString;
                } else {
                    double percent = (close - open) / std::abs(open) * 100;
                    if (std::round(percent * 100) == 0) {
                        percent = 0;
                    }
                    text = twoDecimals(percent);
                }
                break;
            }
            case T::ticks:
                text = QString::number(static_cast<std::int64_t>(value(CashItemLevel::ticksIndex)));
                break;
            case T::volume:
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
        row.value = text;
        row.valueWidth = textWidth(text);
    }
}

} // namespace quantelo
