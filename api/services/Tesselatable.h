#pragma once

#include "services/Heatmapable.h"

#include <string>

namespace quantelo {

// A level of the heatmap's tree (the whole map, a sector, an industry): it
// lays out its children inside its rectangle, orders them and has a title.
// The tree has no lock: its callers fill, order, lay out and draw it one
// after another.
class Tesselatable {
public:
    virtual ~Tesselatable() = default;
    // Lays out the children in `rect`; with `framed` the level first keeps
    // room for its borders and header. `parent` is the rectangle `rect` was
    // laid out in: no border is kept along the parent's edges.
    virtual void layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) = 0;
    // Orders the children, largest market capitalisation first, and theirs.
    virtual void sortItems() = 0;
    virtual std::string title() const = 0;
};

} // namespace quantelo
