#include "chart/indicators/IndicatorLine.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorElementProperties.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"

namespace quantelo {

IndicatorLine::IndicatorLine(const std::shared_ptr<BaseIndicator>& indicator, std::int64_t dataSourceIndex,
                             std::optional<std::int64_t> sideSourceIndex, std::string name, Pen pen,
                             bool isHistogram, double zeroLine)
    : dataSourceIndex(dataSourceIndex), sideSourceIndex(sideSourceIndex), name(std::move(name)),
      pen(std::move(pen)), indicator(indicator), isHistogram(isHistogram), zeroLine(zeroLine) {}

nlohmann::ordered_json IndicatorLine::toJson() const {
    nlohmann::ordered_json json;
    json["dataSourceIndex"] = dataSourceIndex;
    if (sideSourceIndex) {
        json["sideSourceIndex"] = *sideSourceIndex;
    }
    json["isHistogram"] = isHistogram;
    json["zeroLine"] = zeroLine;
    json["name"] = name;
    return json;
}

std::shared_ptr<IndicatorLine> IndicatorLine::fromJson(const nlohmann::ordered_json& json) {
    // A number no integer holds reads as if the key were missing.
    const auto source = json.find("dataSourceIndex");
    auto line = std::make_shared<IndicatorLine>(
        nullptr, source == json.end() ? 0 : storedIntegerOr<std::int64_t>(*source, 0), std::nullopt,
        json.at("name").get<std::string>(), elementprops::defaultLinePen());
    if (const auto side = json.find("sideSourceIndex"); side != json.end() && !side->is_null()) {
        line->sideSourceIndex = storedIntegerIfFits<std::int64_t>(*side);
    }
    line->isHistogram = json.value("isHistogram", false);
    line->zeroLine = json.value("zeroLine", 0.0);
    return line;
}

DynPropertyList IndicatorLine::getProperties() {
    const std::weak_ptr<IndicatorLine> weak = weak_from_this();
    auto group = elementprops::group("line_property_" + std::to_string(dataSourceIndex), name);
    group->properties.push_back(
        elementprops::boolean("property.indicator.visible", visible, [weak](bool value) {
            elementprops::edit(weak, [value](IndicatorLine& line) { line.visible = value; });
        }));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.lineStyle", pen, [weak](const Pen& value) {
            elementprops::edit(weak, [&value](IndicatorLine& line) { line.pen = value; });
        }));
    group->properties.push_back(elementprops::timeShift(timeShift, [weak](std::int64_t value) {
        elementprops::edit(weak, [value](IndicatorLine& line) { line.timeShift = value; });
    }));
    group->properties.push_back(
        elementprops::boolean("property.indicator.showLineMarker", showLineMarker, [weak](bool value) {
            elementprops::edit(weak, [value](IndicatorLine& line) { line.showLineMarker = value; });
        }));
    return {group};
}

void IndicatorLine::updateTimeRange() {
    lineStartTime = hours1 * 3'600'000 + minutes1 * 60'000;
    lineEndTime = hours2 * 3'600'000 + minutes2 * 60'000;
    if (const std::shared_ptr<BaseIndicator> owner = indicator.lock()) {
        owner->lineTimeRangeChanged(*this);
    }
}

} // namespace quantelo
