// ChartWindow::calculateAutoScale asks the pane's renderers for their
// ranges, so it is defined here, above the pane, where the renderer
// contract is known; the pane itself keeps its renderers by name only.

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace quantelo {

// Fits the pane's price range, fMinFloatY to fMaxFloatY, to what its renderers report. It runs
// when auto scaling is on or either request flag is set, and clears both flags before asking, so
// one request leads to one calculation.
void ChartWindow::calculateAutoScale() {
    if (!autoScale && !needRecalcAutoScale && !calculateOnce) {
        return;
    }
    calculateOnce = false;
    needRecalcAutoScale = false;

    std::map<double, double> topRoom;
    std::map<double, double> bottomRoom;
    // The limits start reversed, so the first reported range replaces both. If neither has moved
    // after the asking, the pane keeps its previous range.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    const RendererOrder order = rendererOrder();
    const auto ask = [&](ChartBaseRenderer* renderer) {
        if (renderer == nullptr || !renderer->useInAutoScale()) {
            return;
        }
        double low = 0;
        double high = 0;
        if (renderer->findMinMax(low, high, topRoom, bottomRoom, this)) {
            minimum = std::min(minimum, low);
            maximum = std::max(maximum, high);
        }
    };
    for (std::size_t i = 0; i < order.singleCount; ++i) {
        ask(order.singles[i]);
    }
    for (const RendererList* list : order.lists) {
        for (const auto& renderer : *list) {
            ask(renderer.get());
        }
    }
    if (minimum == std::numeric_limits<double>::max() && maximum == -std::numeric_limits<double>::max()) {
        return;
    }

    double range = maximum - minimum;
    // The range is a divisor below, so a flat one is first widened by the two deltas.
    if (range < 1e-10) {
        minimum -= autoscaleMinDelta;
        maximum += autoscaleMaxDelta;
        range = maximum - minimum;
    }
    const double h = clientRectangle().height();
    const double r = std::fabs(range);
    double top = 0;
    // A need is the room in points wanted above a price. With h 200 and data from 100 to 200, the
    // price 190 lies 20 points below the top, so a need of 35 asks for 15 more.
    for (const auto& [price, need] : topRoom) {
        top = std::max(top, need - h * std::fabs(maximum - price) / r);
    }
    double bottom = 0;
    for (const auto& [price, need] : bottomRoom) {
        bottom = std::max(bottom, need - (h - h * std::fabs(maximum - price) / r));
    }
    const double topTotal = top + autoScalePaddPixel;
    const double bottomTotal = bottom + autoScalePaddPixel;
    const double free = h - topTotal - bottomTotal;
    // With h 100, data from 10 to 20 and 10 points kept at each end, free is 80 and the range
    // becomes 8.75 to 21.25, which leaves the data the middle 80 points.
    if (free > 0) {
        fMaxFloatY = maximum + r * topTotal / free;
        fMinFloatY = minimum - r * bottomTotal / free;
    } else {
        fMaxFloatY = maximum;
        fMinFloatY = minimum;
    }
}

} // namespace quantelo
