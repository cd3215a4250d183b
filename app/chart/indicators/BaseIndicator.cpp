#include "chart/indicators/BaseIndicator.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/IndicatorElementProperties.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "history/series/CashItem.h"
#include "indicators/IndDataSource.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace quantelo {

BaseIndicator::BaseIndicator() = default;

BaseIndicator::~BaseIndicator() {
    if (dataSource) {
        dataSource->detachFromCashItem();
    }
}

void BaseIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    if (dataSource && series) {
        series->removeIndicator(*dataSource);
    }
    setCashItem(series);
}

void BaseIndicator::onCalculatorQueue(std::function<void(IndDataSource&)> set) {
    if (!dataSource) {
        return;
    }
    const std::shared_ptr<CashItem> series = dataSource->cashItem();
    if (!series) {
        set(*dataSource);
        return;
    }
    const std::weak_ptr<IndDataSource> weak = dataSource;
    series->queue().async([weak, set = std::move(set)] {
        if (const std::shared_ptr<IndDataSource> calculator = weak.lock()) {
            set(*calculator);
        }
    });
}

void BaseIndicator::addMarker(const Decimal& value, const std::string& name, const Pen& pen) {
    indicatorMarkers.push_back(std::make_shared<IndicatorMarker>(shared_from_this(), value, name, pen, 0));
}

void BaseIndicator::addInterLine(EInterLineType type, const std::string& name, std::int64_t upperIndex,
                                 std::int64_t lowerIndex, const Pen& upperPen, const Pen& lowerPen,
                                 const QColor& background1, const QColor& background2) {
    indicatorInterLines.push_back(std::make_shared<IndicatorInterLine>(type, shared_from_this(), upperIndex,
                                                                       lowerIndex, name, upperPen, lowerPen,
                                                                       background1, background2));
}

void BaseIndicator::updateScreenSeries(const ChartCashItemSeries& series, std::int64_t from,
                                       std::int64_t to) {
    if (!dataSource) {
        return;
    }
    std::vector<ChartCashItemSeries::IndicatorScreenElement> elements;
    for (const auto& line : indicatorLines) {
        elements.push_back({line->dataSourceIndex, line->timeShift});
        if (line->sideSourceIndex) {
            elements.push_back({*line->sideSourceIndex, line->timeShift});
        }
    }
    for (const auto& area : indicatorInterLines) {
        elements.push_back({area->dataSourceLowerIndex, area->timeShift});
        elements.push_back({area->dataSourceUpperIndex, area->timeShift});
    }
    screenSeries = series.calculateIndicatorsScreenData(from, to, dataSource->dataSets(), elements);
}

void BaseIndicator::refreshChart() const {
    if (const std::shared_ptr<IndicatorChart> shown = chart.lock()) {
        shown->refreshChart();
    }
}

std::string BaseIndicator::propertiesKey() const { return localized(nameKey()); }

DynPropertyList BaseIndicator::getProperties() {
    assertOnMainThread();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    DynPropertyList list;
    const auto parameterInit = [](const std::string& key) {
        return elementprops::init(key, localized(key), EPropertyGroupID::parameters);
    };
    list.push_back(
        std::make_shared<BoolDynProperty>(onTop, parameterInit("property.indicator.onTop"), [weak](bool on) {
            if (const auto self = weak.lock()) {
                self->onTop = on;
                self->refreshChart();
            }
        }));
    list.push_back(std::make_shared<BoolDynProperty>(
        visibility, parameterInit("property.indicator.showIndicator"), [weak](bool on) {
            if (const auto self = weak.lock()) {
                self->visibility = on;
                self->refreshChart();
            }
        }));
    if (showPeriodProperty) {
        auto row = std::make_shared<IntDynProperty>(period, parameterInit("property.indicator.period"),
                                                    [weak](std::int64_t value) {
                                                        const auto self = weak.lock();
                                                        if (!self) {
                                                            return;
                                                        }
                                                        self->period = value;
                                                        if (self->dataSource) {
                                                            self->dataSource->setPeriod(value);
                                                        }
                                                    });
        row->minValue = periodMinValue;
        row->maxValue = periodMaxValue;
        row->needRoundResult = false;
        periodDynProperty = row;
        list.push_back(row);
    }
    for (const auto& line : indicatorLines) {
        for (auto& property : line->getProperties()) {
            list.push_back(std::move(property));
        }
    }
    for (const auto& area : indicatorInterLines) {
        for (auto& property : area->getProperties()) {
            list.push_back(std::move(property));
        }
    }
    for (const auto& band : indicatorRanges) {
        for (auto& property : band->getProperties()) {
            list.push_back(std::move(property));
        }
    }
    return list;
}

void BaseIndicator::propertiesDidChange() {
    assertOnMainThread();
    if (dataSource) {
        if (const std::shared_ptr<CashItem> series = dataSource->cashItem()) {
            const std::weak_ptr<BaseIndicator> weak = weak_from_this();
            series->queue().async([weak] {
                const std::shared_ptr<BaseIndicator> self = weak.lock();
                if (self && self->dataSource) {
                    self->dataSource->build();
                }
            });
        }
    }
    refreshChart();
}

void BaseIndicator::applyClassDefaults(PropertyManager* manager) {
    if (manager != nullptr) {
        manager->restoreProperties(*this, nullptr);
    }
}

// ---- Stored form

nlohmann::ordered_json BaseIndicator::encode() {
    assertOnMainThread();
    nlohmann::ordered_json form;
    form["roundToInstrumentTickSize"] = roundToInstrumentTickSize;
    form["precision"] = precision;
    form["periodMaxValue"] = periodMaxValue;
    form["periodMinValue"] = periodMinValue;
    form["showPeriodProperty"] = showPeriodProperty;
    form["linesCount"] = linesCountField;
    form["onlyDefaultLine"] = onlyDefaultLine;
    form["indicatorLines"] = nlohmann::ordered_json::array();
    for (const auto& line : indicatorLines) {
        form["indicatorLines"].push_back(line->toJson());
    }
    form["indicatorInterLines"] = nlohmann::ordered_json::array();
    for (const auto& area : indicatorInterLines) {
        form["indicatorInterLines"].push_back(area->toJson());
    }
    form["indicatorRanges"] = nlohmann::ordered_json::array();
    for (const auto& band : indicatorRanges) {
        form["indicatorRanges"].push_back(band->toJson());
    }
    form["separatedWindow"] = separatedWindow;
    // Lines read from a stored form get their owner here.
    for (const auto& line : indicatorLines) {
        line->indicator = weak_from_this();
    }
    PropertyObject values;
    PropertyManager().makePropertyObject(getProperties(), values);
    form["propertyObject"] = nlohmann::ordered_json::parse(values.toJson().dump());
    return form;
}

namespace {

template <class Element>
std::vector<std::shared_ptr<Element>> readList(const nlohmann::ordered_json& form, const char* key) {
    std::vector<std::shared_ptr<Element>> list;
    const auto found = form.find(key);
    if (found == form.end()) {
        return list;
    }
    for (const auto& entry : found->template get_ref<const nlohmann::ordered_json::array_t&>()) {
        list.push_back(Element::fromJson(entry));
    }
    return list;
}

template <class Value>
void readOptional(const nlohmann::ordered_json& form, const char* key, Value& field) {
    if (const auto found = form.find(key); found != form.end()) {
        if constexpr (std::is_integral_v<Value> && !std::is_same_v<Value, bool>) {
            // A number no integer holds (1e300, a fraction) keeps the default.
            field = storedIntegerOr<Value>(*found, field);
        } else {
            field = found->template get<Value>();
        }
    }
}

} // namespace

void BaseIndicator::decode(const nlohmann::ordered_json& form) {
    if (!form.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "an indicator's form is not an object", &form);
    }
    readOptional(form, "roundToInstrumentTickSize", roundToInstrumentTickSize);
    readOptional(form, "precision", precision);
    readOptional(form, "periodMaxValue", periodMaxValue);
    readOptional(form, "periodMinValue", periodMinValue);
    readOptional(form, "showPeriodProperty", showPeriodProperty);
    readOptional(form, "separatedWindow", separatedWindow);
    linesCountField = storedIntegerOr<std::int64_t>(form.at("linesCount"), linesCountField);
    onlyDefaultLine = form.at("onlyDefaultLine").get<bool>();
    indicatorLines = readList<IndicatorLine>(form, "indicatorLines");
    indicatorInterLines = readList<IndicatorInterLine>(form, "indicatorInterLines");
    indicatorVWAPLines = readList<IndicatorLine>(form, "indicatorVWAPLines");
    indicatorRanges.clear();
    for (const auto& entry : form.at("indicatorRanges").get_ref<const nlohmann::ordered_json::array_t&>()) {
        indicatorRanges.push_back(IndicatorRange::fromJson(entry));
    }
    if (indicatorLines.empty() && !indicatorVWAPLines.empty()) {
        indicatorLines.push_back(indicatorVWAPLines.front());
    }
    const PropertyObject values =
        PropertyObject::fromJson(nlohmann::json::parse(form.at("propertyObject").dump()));
    restoreMarkers();
    PropertyManager().applyPropertyObject(values, getProperties(), false);
}

// ---- What the plate prints

bool BaseIndicator::isLineVisible(int line) const {
    return line >= 0 && line < static_cast<int>(indicatorLines.size())
               ? indicatorLines[static_cast<std::size_t>(line)]->visible
               : true;
}

QColor BaseIndicator::lineColor(int line) const {
    return line >= 0 && line < static_cast<int>(indicatorLines.size())
               ? indicatorLines[static_cast<std::size_t>(line)]->pen.color
               : QColor(Qt::gray);
}

std::optional<double> BaseIndicator::lineValue(std::int64_t bar, int line) const {
    if (!dataSource || line < 0 || line >= static_cast<int>(indicatorLines.size())) {
        return std::nullopt;
    }
    const auto& drawn = indicatorLines[static_cast<std::size_t>(line)];
    const std::shared_ptr<ArrayMath> values =
        drawn->dataSourceIndex >= 0 ? dataSource->dataSet(static_cast<std::size_t>(drawn->dataSourceIndex))
                                    : nullptr;
    const double value = values ? (*values)[bar - drawn->timeShift] : std::nan("");
    // The calculators mark a missing value with NaN or the greatest double.
    if (!std::isfinite(value) || std::fabs(value) == std::numeric_limits<double>::max()) {
        return std::nullopt;
    }
    return value;
}

QString BaseIndicator::valueText(std::int64_t bar, int line,
                                 const ChartCashItemSeriesSettings* /*settings*/) const {
    const std::optional<double> found = lineValue(bar, line);
    if (!found) {
        return QStringLiteral("---");
    }
    return formattedValue(*found);
}

QString BaseIndicator::formattedValue(double value) const {
    if (roundToInstrumentTickSize && dataSource) {
        if (const std::shared_ptr<CashItem> series = dataSource->cashItem()) {
            if (const std::shared_ptr<const SymbolInfo> symbol = series->symbol()) {
                return QString::fromStdString(symbol->formatPrice(std::optional<double>(value)));
            }
        }
    }
    return QString::number(value, 'f', static_cast<int>(precision));
}

} // namespace quantelo
