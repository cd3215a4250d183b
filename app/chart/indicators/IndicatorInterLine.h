#pragma once

#include "chart/indicators/EInterLineType.h"
#include "properties/model/IProperty.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <QColor>

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

class BaseIndicator;

// A filled area of an indicator between two of its output series, with the
// pens of both boundaries and one (simple) or two (cloud) fill colours. Its
// settings group is "line_property_" + the lower series' index. Main thread.
class IndicatorInterLine : public IProperty, public std::enable_shared_from_this<IndicatorInterLine> {
public:
    QUANTELO_PROPERTY_HOLDER(IndicatorInterLine)

    IndicatorInterLine(EInterLineType type, const std::shared_ptr<BaseIndicator>& indicator,
                       std::int64_t upperIndex, std::int64_t lowerIndex, std::string name, Pen upperPen,
                       Pen lowerPen, QColor background1, QColor background2);

    EInterLineType type = EInterLineType::simple;
    std::int64_t dataSourceLowerIndex = 0;
    std::int64_t dataSourceUpperIndex = 0;
    std::string name;
    Pen upperPen;
    Pen lowerPen;
    QColor background1;
    QColor background2;
    std::int64_t timeShift = 0;
    bool visible = true;
    bool showLineMarker = true;
    std::weak_ptr<BaseIndicator> indicator;

    // {"dataSourceLowerIndex", "dataSourceUpperIndex", "name", "type"}.
    nlohmann::ordered_json toJson() const;
    // All four required; a "type" other than 0 or 1 reads as simple.
    static std::shared_ptr<IndicatorInterLine> fromJson(const nlohmann::ordered_json& json);

    // One group: visible, upper style, lower style, first colour, (cloud:
    // second colour), time shift, line marker.
    DynPropertyList getProperties() override;
};

} // namespace quantelo
