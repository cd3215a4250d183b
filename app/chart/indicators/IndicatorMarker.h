#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/model/IProperty.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

class BaseIndicator;

// A horizontal line of an indicator at a fixed value (a zero line), with its
// own settings group ("range_property_" + its number). Main thread.
class IndicatorMarker : public IProperty, public std::enable_shared_from_this<IndicatorMarker> {
public:
    QUANTELO_PROPERTY_HOLDER(IndicatorMarker)

    IndicatorMarker(const std::shared_ptr<BaseIndicator>& indicator, Decimal value, std::string name, Pen pen,
                    std::int64_t id);

    std::weak_ptr<BaseIndicator> indicator;
    Decimal value;
    std::string name;
    Pen pen;
    bool visible = true;
    bool showLineMarkers = true;
    std::int64_t id = 0;

    // {"value": plain decimal text, "name"}.
    nlohmann::ordered_json toJson() const;
    // Both keys required; throws nlohmann::ordered_json::exception otherwise.
    static std::shared_ptr<IndicatorMarker> fromJson(const nlohmann::ordered_json& json);

    // One group: visible, line style, value, line marker.
    DynPropertyList getProperties() override;
};

} // namespace quantelo
