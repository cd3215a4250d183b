#pragma once

#include "chart/tools/Point.h"
#include "properties/kinds/PropertyTableRecord.h"
#include "properties/model/IProperty.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QFont>

#include <memory>

namespace quantelo {

// One level of a Fibonacci drawing: its ratio (a percentage, or a plain factor
// for the phi channel) and the screen geometry it was last drawn with, which
// the hit test reads back. Only those two are stored ({"screenPoints",
// "level"}); the custom style fields are drawn only with useCustom, which
// nothing sets. A row of the tool's level table. Main thread only.
class FibonacciLevelOptions final : public PropertyTableRecord, public IProperty {
public:
    explicit FibonacciLevelOptions(double level = 0);
    QUANTELO_PROPERTY_HOLDER(FibonacciLevelOptions)

    bool useCustom = false;
    Point screenPoints;
    double level = 0;
    double lineWidth = 1.0;
    QColor lineColor;
    QColor color;
    QFont font;

    // A new level with the value, the custom flag and the geometry (its own
    // copy); the style fields are a new level's.
    std::shared_ptr<FibonacciLevelOptions> copy() const;

    std::string_view recordKind() const override { return "level"; }
    // {"screenPoints": {"point": [...]}, "level": n}.
    nlohmann::json toJson() const override;
    void writeText(JsonTextWriter& out) const override;
    // Needs both keys ("screenPoints" a point's stored form, "level" a
    // number); throws nlohmann::json's type_error otherwise.
    static std::shared_ptr<FibonacciLevelOptions> fromJson(const nlohmann::json& in);

    DynPropertyList getProperties() override { return {}; }
};

} // namespace quantelo
