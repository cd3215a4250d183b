#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/model/IProperty.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <QColor>

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

class BaseIndicator;

// A level band of an indicator: an upper and a lower level, each with its
// own pen, and a fill between them. Nothing orders the two values. Its
// settings group is "range_property_" + its number. Main thread.
class IndicatorRange : public IProperty, public std::enable_shared_from_this<IndicatorRange> {
public:
    QUANTELO_PROPERTY_HOLDER(IndicatorRange)

    IndicatorRange(const std::shared_ptr<BaseIndicator>& indicator, Decimal upperValue, Decimal lowerValue,
                   std::string name, Pen upperPen, Pen lowerPen, QColor background, std::int64_t id);

    Decimal upperValue;
    Decimal lowerValue;
    std::string name;
    Pen upperPen;
    Pen lowerPen;
    QColor background;
    std::weak_ptr<BaseIndicator> indicator;
    bool visible = true;
    bool showLineMarkers = true;
    std::int64_t id = 0;

    // {"name", "upperValue", "lowerValue"}, the values as plain decimal text.
    nlohmann::ordered_json toJson() const;
    // All three keys required (strings); a text that is no number gives NaN.
    static std::shared_ptr<IndicatorRange> fromJson(const nlohmann::ordered_json& json);

    // One group: visible, upper style, upper value, lower style, lower
    // value, background, line markers.
    DynPropertyList getProperties() override;
};

} // namespace quantelo
