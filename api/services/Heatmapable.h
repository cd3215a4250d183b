#pragma once

namespace quantelo {

// A rectangle of a heatmap: x and y of its corner nearest the origin, its
// width and its height.
struct HeatmapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const HeatmapRect&, const HeatmapRect&) = default;
};

// A weighted item of a treemap: the layout reads its weight and writes its
// rectangle.
class Heatmapable {
public:
    virtual ~Heatmapable() = default;
    // The item's share before the shares are made fractions of the whole.
    virtual double weight() const = 0;
    virtual HeatmapRect rect() const = 0;
    virtual void setRect(const HeatmapRect& rect) = 0;
};

} // namespace quantelo
