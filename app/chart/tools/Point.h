#pragma once

#include "properties/kinds/PropertyTableRecord.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace quantelo {

// One point of a drawing: in a tool's model (time in milliseconds since 1970,
// price), in a view's screen points (x, y). Shared, because the points table
// of a tool's settings edits the tool's own points. Readers take a missing
// element as 0. Main thread only.
class Point final : public PropertyTableRecord {
public:
    Point() = default;
    explicit Point(std::vector<double> values) : point(std::move(values)) {}

    std::vector<double> point;

    // Element `index`, 0 when the point has fewer elements.
    double at(std::size_t index) const { return index < point.size() ? point[index] : 0.0; }
    // Writes element `index` when the point has it; answers whether it did.
    bool set(std::size_t index, double value) {
        if (index >= point.size()) {
            return false;
        }
        point[index] = value;
        return true;
    }

    // A new point with the same numbers.
    std::shared_ptr<Point> copy() const { return std::make_shared<Point>(point); }

    std::string_view recordKind() const override { return "point"; }
    // {"point": [numbers]}.
    nlohmann::json toJson() const override;
    void writeText(JsonTextWriter& out) const override;
    // Throws nlohmann::json's type_error unless "point" is a list of numbers.
    static std::shared_ptr<Point> fromJson(const nlohmann::json& in);
};

// The ordered points of a tool (in the order they were placed) or of a view.
// Copying is explicit and deep (`copy`); the list itself moves.
class ScreenPoints {
public:
    ScreenPoints() = default;
    // `count` new points, each with the template's numbers.
    ScreenPoints(const Point& pointTemplate, int count);
    ScreenPoints(ScreenPoints&&) noexcept = default;
    ScreenPoints& operator=(ScreenPoints&&) noexcept = default;
    ScreenPoints(const ScreenPoints&) = delete;
    ScreenPoints& operator=(const ScreenPoints&) = delete;

    std::vector<std::shared_ptr<Point>> points;

    // New points with copies of the numbers.
    ScreenPoints copy() const;
    // Replaces the point at `index` when there is one; nothing otherwise.
    void setPoint(std::shared_ptr<Point> point, int index);

    int count() const { return static_cast<int>(points.size()); }
    // Point `index`, or null outside the list.
    Point* at(int index) const {
        return index >= 0 && index < count() ? points[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Element `element` of point `index`; 0 for a missing point or element.
    double value(int index, std::size_t element) const {
        const Point* p = at(index);
        return p != nullptr ? p->at(element) : 0.0;
    }
};

} // namespace quantelo
