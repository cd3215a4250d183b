#pragma once

#include "chart/view/Chart.h"
#include "history/TFAggregationModeRenko.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace quantelo {

// How a chart's bars are built: by a number of ticks, by a time period, or as
// Renko boxes over base bars. A value object stored in a panel's state and in
// the shared aggregations list. This form carries the fields, their stored
// form and the display name; the settings editors join it later. Main thread.
class ChartPanelAggregation {
public:
    ChartPanelAggregation(ChartAggregationType type, std::int64_t value, std::int64_t period);

    ChartAggregationType type() const { return type_; }
    std::int64_t value() const { return value_; }
    std::int64_t period() const { return period_; }
    std::int64_t brickSize() const { return brickSize_; }
    bool showWicks() const { return showWicks_; }
    std::int64_t rExtension() const { return rExtension_; }
    std::int64_t inversion() const { return inversion_; }
    std::int64_t buildsFrom() const { return buildsFrom_; }
    bool buildCurrent() const { return buildCurrent_; }
    bool newBoxOnBreak() const { return newBoxOnBreak_; }
    RenkoStyle style() const { return style_; }

    void setType(ChartAggregationType type) { type_ = type; }
    void setValue(std::int64_t value) { value_ = value; }
    void setPeriod(std::int64_t period) { period_ = period; }
    void setBrickSize(std::int64_t size) { brickSize_ = size; }
    void setShowWicks(bool show) { showWicks_ = show; }
    void setRExtension(std::int64_t extension) { rExtension_ = extension; }
    void setInversion(std::int64_t inversion) { inversion_ = inversion; }
    void setBuildsFrom(std::int64_t period) { buildsFrom_ = period; }
    void setBuildCurrent(bool build) { buildCurrent_ = build; }
    void setNewBoxOnBreak(bool newBox) { newBoxOnBreak_ = newBox; }
    void setStyle(RenkoStyle style) { style_ = style; }

    // Takes every field of the other aggregation.
    void copyFrom(const ChartPanelAggregation& other) { *this = other; }

    // "Time - 5m", "Tick - 1 ticks", "Renko - 10CL 1m" (localized parts).
    std::string displayName() const;

    // Writes "key", "groupID" and the eleven fields.
    void encode(nlohmann::ordered_json& object) const;
    nlohmann::ordered_json encoded() const;
    // Reads the stored form; a missing required key or a value of the wrong
    // type throws (nlohmann::json::exception). An unknown "type" is tick and
    // an unknown "style" classic.
    static ChartPanelAggregation decode(const nlohmann::json& object);

    // The same eleven fields.
    friend bool operator==(const ChartPanelAggregation& a, const ChartPanelAggregation& b);

private:
    ChartAggregationType type_;
    std::int64_t value_;
    std::int64_t period_;
    std::int64_t brickSize_ = 10;
    bool showWicks_ = false;
    std::int64_t rExtension_ = 50;
    std::int64_t inversion_ = 50;
    std::int64_t buildsFrom_ = 0;
    bool buildCurrent_ = true;
    bool newBoxOnBreak_ = false;
    RenkoStyle style_ = RenkoStyle::classic;
};

} // namespace quantelo
