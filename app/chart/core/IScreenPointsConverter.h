#pragma once

namespace quantelo {

class ChartWindow;

// Passes the points of a drawing tool on their way into a pane: may move
// (x, y), in the pane's view coordinates, and answers whether it did.
class IScreenPointsConverter {
public:
    virtual ~IScreenPointsConverter() = default;
    virtual bool convert(const ChartWindow* window, double& x, double& y) const = 0;
};

} // namespace quantelo
