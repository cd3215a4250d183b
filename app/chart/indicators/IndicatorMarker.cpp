#include "chart/indicators/IndicatorMarker.h"

#include "chart/indicators/IndicatorElementProperties.h"

#include <limits>

namespace quantelo {

IndicatorMarker::IndicatorMarker(const std::shared_ptr<BaseIndicator>& indicator, Decimal value,
                                 std::string name, Pen pen, std::int64_t id)
    : indicator(indicator), value(std::move(value)), name(std::move(name)), pen(std::move(pen)), id(id) {}

nlohmann::ordered_json IndicatorMarker::toJson() const {
    nlohmann::ordered_json json;
    json["value"] = value.description();
    json["name"] = name;
    return json;
}

std::shared_ptr<IndicatorMarker> IndicatorMarker::fromJson(const nlohmann::ordered_json& json) {
    return std::make_shared<IndicatorMarker>(
        nullptr, Decimal::fromString(json.at("value").get<std::string>()), json.at("name").get<std::string>(),
        elementprops::defaultWhitePen(), 0);
}

DynPropertyList IndicatorMarker::getProperties() {
    const std::weak_ptr<IndicatorMarker> weak = weak_from_this();
    auto group = elementprops::group("range_property_" + std::to_string(id), name);
    group->properties.push_back(elementprops::boolean("property.indicator.visible", visible, [weak](bool on) {
        elementprops::edit(weak, [on](IndicatorMarker& marker) { marker.visible = on; });
    }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.lineStyle", pen, [weak](const Pen& edited) {
            elementprops::edit(weak, [&edited](IndicatorMarker& marker) { marker.pen = edited; });
        }));
    group->properties.push_back(elementprops::decimal(
        "property.indicator.market.value", value,
        Decimal::fromSigned(std::numeric_limits<std::int64_t>::min()),
        Decimal::fromSigned(std::numeric_limits<std::int64_t>::max()), [weak](const Decimal& edited) {
            elementprops::edit(weak, [&edited](IndicatorMarker& marker) { marker.value = edited; });
        }));
    group->properties.push_back(
        elementprops::boolean("property.indicator.showLineMarker", showLineMarkers, [weak](bool on) {
            elementprops::edit(weak, [on](IndicatorMarker& marker) { marker.showLineMarkers = on; });
        }));
    return {group};
}

} // namespace quantelo
