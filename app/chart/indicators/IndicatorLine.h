#pragma once

#include "properties/model/IProperty.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BaseIndicator;

// One output line of an indicator: a curve (or histogram) over one output
// series of its calculator, with its style and a settings group of its own
// ("line_property_" + the series index). Main thread.
class IndicatorLine : public IProperty, public std::enable_shared_from_this<IndicatorLine> {
public:
    QUANTELO_PROPERTY_HOLDER(IndicatorLine)

    IndicatorLine(const std::shared_ptr<BaseIndicator>& indicator, std::int64_t dataSourceIndex,
                  std::optional<std::int64_t> sideSourceIndex, std::string name, Pen pen,
                  bool isHistogram = false, double zeroLine = 0);

    std::int64_t dataSourceIndex = 0;
    std::optional<std::int64_t> sideSourceIndex;
    std::string name;
    Pen pen;
    std::int64_t timeShift = 0;
    bool visible = true;
    bool showLineMarker = true;
    std::int64_t daysNumber = 1;
    std::int64_t lineStartTime = 0;
    std::int64_t lineEndTime = 86'400'000;
    std::int64_t hours1 = 0;
    std::int64_t minutes1 = 0;
    std::int64_t hours2 = 24;
    std::int64_t minutes2 = 0;
    std::weak_ptr<BaseIndicator> indicator;
    bool isHistogram = false;
    double zeroLine = 0;

    // {"dataSourceIndex", "sideSourceIndex" (only with one), "isHistogram",
    //  "zeroLine", "name"}.
    nlohmann::ordered_json toJson() const;
    // "name" is required; the others default. Throws
    // nlohmann::ordered_json::exception on a missing name or a wrong kind.
    static std::shared_ptr<IndicatorLine> fromJson(const nlohmann::ordered_json& json);

    // One group: visible, line style, time shift (-1000…1000), line marker.
    DynPropertyList getProperties() override;
    // The daily window from the hour and minute fields, told to the owner.
    void updateTimeRange();
};

} // namespace quantelo
