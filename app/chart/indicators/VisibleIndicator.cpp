#include "chart/indicators/VisibleIndicator.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "indicators/ArrayMath.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <functional>
#include <optional>

namespace quantelo {

namespace {

std::vector<std::string> texts(const BaseIndicator& indicator, std::int64_t index,
                               const std::function<std::string(double)>& format) {
    std::vector<std::string> out;
    if (index < 0 || index >= static_cast<std::int64_t>(indicator.screenSeries.size())) {
        return out;
    }
    const std::shared_ptr<ArrayMath>& series = indicator.screenSeries[static_cast<std::size_t>(index)];
    if (!series) {
        return out;
    }
    const std::int64_t count = series->count();
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        out.push_back(format((*series)[i]));
    }
    return out;
}

} // namespace

VisibleIndicator VisibleIndicator::make(const ChartIndicatorRenderer& renderer) {
    VisibleIndicator out;
    const std::shared_ptr<BaseIndicator>& indicator = renderer.indicator;
    if (!indicator) {
        return out;
    }
    out.shortName = indicator->shortName().toStdString();
    std::function<std::string(double)> format;
    if (!indicator->roundToInstrumentTickSize) {
        const std::string nothing = localized("nothing");
        const int decimals = static_cast<int>(indicator->precision);
        format = [nothing, decimals](double value) {
            return std::isnan(value) ? nothing : NumberFormatting::formatFixed(value, decimals);
        };
    } else {
        const std::shared_ptr<IndicatorChart> chart = renderer.chart.lock();
        const std::shared_ptr<const SymbolInfo> symbol = chart ? chart->symbol() : nullptr;
        if (symbol) {
            const std::optional<std::string> locale =
                chart->regionalFormatting() ? std::optional<std::string>(FormatType::currentLocale())
                                            : std::nullopt;
            format = [symbol, locale](double value) {
                return symbol->formatPrice(value, true, true, locale, true, CurrencySymbolFormat::full);
            };
        } else {
            format = [](double) { return std::string(); };
        }
    }
    for (const auto& line : indicator->indicatorLines) {
        out.lines.push_back(line ? texts(*indicator, line->dataSourceIndex, format)
                                 : std::vector<std::string>());
    }
    for (const auto& area : indicator->indicatorInterLines) {
        out.lines.push_back(area ? texts(*indicator, area->dataSourceUpperIndex, format)
                                 : std::vector<std::string>());
        out.lines.push_back(area ? texts(*indicator, area->dataSourceLowerIndex, format)
                                 : std::vector<std::string>());
    }
    return out;
}

nlohmann::ordered_json VisibleIndicator::encode() const {
    nlohmann::ordered_json json;
    json["shortName"] = shortName;
    json["lines"] = lines;
    return json;
}

VisibleIndicator VisibleIndicator::decode(const nlohmann::json& json) {
    VisibleIndicator out;
    out.shortName = json.at("shortName").get<std::string>();
    out.lines = json.at("lines").get<std::vector<std::vector<std::string>>>();
    return out;
}

} // namespace quantelo
