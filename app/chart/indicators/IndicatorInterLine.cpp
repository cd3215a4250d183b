#include "chart/indicators/IndicatorInterLine.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/indicators/IndicatorElementProperties.h"

#include <optional>

namespace quantelo {

IndicatorInterLine::IndicatorInterLine(EInterLineType type, const std::shared_ptr<BaseIndicator>& indicator,
                                       std::int64_t upperIndex, std::int64_t lowerIndex, std::string name,
                                       Pen upperPen, Pen lowerPen, QColor background1, QColor background2)
    : type(type), dataSourceLowerIndex(lowerIndex), dataSourceUpperIndex(upperIndex), name(std::move(name)),
      upperPen(std::move(upperPen)), lowerPen(std::move(lowerPen)), background1(background1),
      background2(background2), indicator(indicator) {}

nlohmann::ordered_json IndicatorInterLine::toJson() const {
    nlohmann::ordered_json json;
    json["dataSourceLowerIndex"] = dataSourceLowerIndex;
    json["dataSourceUpperIndex"] = dataSourceUpperIndex;
    json["name"] = name;
    json["type"] = static_cast<int>(type);
    return json;
}

std::shared_ptr<IndicatorInterLine> IndicatorInterLine::fromJson(const nlohmann::ordered_json& json) {
    const std::int64_t lower = storedInteger<std::int64_t>(json.at("dataSourceLowerIndex"));
    const std::int64_t upper = storedInteger<std::int64_t>(json.at("dataSourceUpperIndex"));
    std::string name = json.at("name").get<std::string>();
    // Any kind but 0 (a number no integer holds too) is a simple one.
    const std::optional<std::int64_t> raw = storedIntegerIfFits<std::int64_t>(json.at("type"));
    const EInterLineType type = raw == 0 ? EInterLineType::cloud : EInterLineType::simple;
    return std::make_shared<IndicatorInterLine>(
        type, nullptr, upper, lower, std::move(name), elementprops::defaultWhitePen(),
        elementprops::defaultWhitePen(), elementprops::defaultFill(), elementprops::defaultFill());
}

DynPropertyList IndicatorInterLine::getProperties() {
    const std::weak_ptr<IndicatorInterLine> weak = weak_from_this();
    const bool cloud = type == EInterLineType::cloud;
    auto group = elementprops::group("line_property_" + std::to_string(dataSourceLowerIndex), name);
    group->properties.push_back(elementprops::boolean("property.indicator.visible", visible, [weak](bool on) {
        elementprops::edit(weak, [on](IndicatorInterLine& area) { area.visible = on; });
    }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.upperLineStyle", upperPen, [weak](const Pen& edited) {
            elementprops::edit(weak, [&edited](IndicatorInterLine& area) { area.upperPen = edited; });
        }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.lowerLineStyle", lowerPen, [weak](const Pen& edited) {
            elementprops::edit(weak, [&edited](IndicatorInterLine& area) { area.lowerPen = edited; });
        }));
    group->properties.push_back(
        elementprops::color(cloud ? "property.indicator.background1" : "property.indicator.background",
                            background1, [weak](const KXColor& edited) {
                                elementprops::edit(weak, [&edited](IndicatorInterLine& area) {
                                    area.background1 = elementprops::themedMember(edited);
                                    if (area.type == EInterLineType::simple) {
                                        area.background2 = area.background1;
                                    }
                                });
                            }));
    if (cloud) {
        group->properties.push_back(
            elementprops::color("property.indicator.background2", background2, [weak](const KXColor& edited) {
                elementprops::edit(weak, [&edited](IndicatorInterLine& area) {
                    area.background2 = elementprops::themedMember(edited);
                });
            }));
    }
    group->properties.push_back(elementprops::timeShift(timeShift, [weak](std::int64_t value) {
        elementprops::edit(weak, [value](IndicatorInterLine& area) { area.timeShift = value; });
    }));
    group->properties.push_back(
        elementprops::boolean("property.indicator.showLineMarker", showLineMarker, [weak](bool on) {
            elementprops::edit(weak, [on](IndicatorInterLine& area) { area.showLineMarker = on; });
        }));
    return {group};
}

} // namespace quantelo
