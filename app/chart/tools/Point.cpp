/*
 * Writes and reads a point as JSON, strictly on reading, and makes deep copies of point lists so
 * that editing one list leaves the other's numbers alone.
 */
#include "chart/tools/Point.h"

namespace quantelo {

nlohmann::json Point::toJson() const { return nlohmann::json{{"point", point}}; }

// Streams the same shape as toJson without building a JSON tree, so the two must change together.
void Point::writeText(JsonTextWriter& out) const {
    out.beginObject();
    out.key("point");
    out.beginArray();
    for (const double number : point) {
        out.value(number);
    }
    out.endArray();
    out.endObject();
}

std::shared_ptr<Point> Point::fromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        throw nlohmann::json::type_error::create(302, "a point is not an object", &in);
    }
    const auto list = in.find("point");
    if (list == in.end() || !list->is_array()) {
        throw nlohmann::json::type_error::create(302, "a point needs \"point\", a list of numbers", &in);
    }
    // An empty list is accepted and gives a point whose elements all read as 0.
    std::vector<double> values;
    values.reserve(list->size());
    for (const auto& number : *list) {
        if (!number.is_number()) {
            throw nlohmann::json::type_error::create(302, "a point's \"point\" holds a non-number", &in);
        }
        values.push_back(number.get<double>());
    }
    return std::make_shared<Point>(std::move(values));
}

ScreenPoints::ScreenPoints(const Point& pointTemplate, int count) {
    // Each entry gets its own copy; a count of 0 or less leaves the list empty.
    for (int i = 0; i < count; ++i) {
        points.push_back(pointTemplate.copy());
    }
}

ScreenPoints ScreenPoints::copy() const {
    ScreenPoints copied;
    copied.points.reserve(points.size());
    for (const auto& p : points) {
        // A null entry becomes an empty point, which keeps the later indexes in place.
        copied.points.push_back(p ? p->copy() : std::make_shared<Point>());
    }
    return copied;
}

// A null point or an index outside the list changes nothing, so the list never grows here.
void ScreenPoints::setPoint(std::shared_ptr<Point> point, int index) {
    if (index >= 0 && index < count() && point) {
        points[static_cast<std::size_t>(index)] = std::move(point);
    }
}

} // namespace quantelo
