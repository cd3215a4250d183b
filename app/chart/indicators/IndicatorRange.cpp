#include "chart/indicators/IndicatorRange.h"

#include "chart/indicators/IndicatorElementProperties.h"

#include <limits>

namespace quantelo {

IndicatorRange::IndicatorRange(const std::shared_ptr<BaseIndicator>& indicator, Decimal upperValue,
                               Decimal lowerValue, std::string name, Pen upperPen, Pen lowerPen,
                               QColor background, std::int64_t id)
    : upperValue(std::move(upperValue)), lowerValue(std::move(lowerValue)), name(std::move(name)),
      upperPen(std::move(upperPen)), lowerPen(std::move(lowerPen)), background(background),
      indicator(indicator), id(id) {}

nlohmann::ordered_json IndicatorRange::toJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["upperValue"] = upperValue.description();
    json["lowerValue"] = lowerValue.description();
    return json;
}

std::shared_ptr<IndicatorRange> IndicatorRange::fromJson(const nlohmann::ordered_json& json) {
    return std::make_shared<IndicatorRange>(
        nullptr, Decimal::fromString(json.at("upperValue").get<std::string>()),
        Decimal::fromString(json.at("lowerValue").get<std::string>()), json.at("name").get<std::string>(),
        elementprops::defaultWhitePen(), elementprops::defaultWhitePen(), elementprops::defaultFill(), 0);
}

DynPropertyList IndicatorRange::getProperties() {
    const std::weak_ptr<IndicatorRange> weak = weak_from_this();
    const Decimal lowest = Decimal::fromSigned(std::numeric_limits<std::int64_t>::min());
    const Decimal highest = Decimal::fromSigned(std::numeric_limits<std::int64_t>::max());
    auto group = elementprops::group("range_property_" + std::to_string(id), name);
    group->properties.push_back(elementprops::boolean("property.indicator.visible", visible, [weak](bool on) {
        elementprops::edit(weak, [on](IndicatorRange& band) { band.visible = on; });
    }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.upperLineStyle", upperPen, [weak](const Pen& edited) {
            elementprops::edit(weak, [&edited](IndicatorRange& band) { band.upperPen = edited; });
        }));
    group->properties.push_back(elementprops::decimal(
        "property.indicator.band.value1", upperValue, lowest, highest, [weak](const Decimal& edited) {
            elementprops::edit(weak, [&edited](IndicatorRange& band) { band.upperValue = edited; });
        }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.lowerLineStyle", lowerPen, [weak](const Pen& edited) {
            elementprops::edit(weak, [&edited](IndicatorRange& band) { band.lowerPen = edited; });
        }));
    group->properties.push_back(elementprops::decimal(
        "property.indicator.band.value2", lowerValue, lowest, highest, [weak](const Decimal& edited) {
            elementprops::edit(weak, [&edited](IndicatorRange& band) { band.lowerValue = edited; });
        }));
    group->properties.push_back(
        elementprops::color("property.indicator.background", background, [weak](const KXColor& edited) {
            elementprops::edit(weak, [&edited](IndicatorRange& band) {
                band.background = elementprops::themedMember(edited);
            });
        }));
    group->properties.push_back(
        elementprops::boolean("property.indicator.showLineMarker", showLineMarkers, [weak](bool on) {
            elementprops::edit(weak, [on](IndicatorRange& band) { band.showLineMarkers = on; });
        }));
    return {group};
}

} // namespace quantelo
