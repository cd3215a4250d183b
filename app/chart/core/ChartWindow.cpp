/*
 * Lays out the pane's bands and fits its vertical scale to a value range. layoutHeader turns the
 * header's visibility and the price-scale width into paddings, and clientRectangle takes these off
 * the pane. The header, the price-scale band and yScale are all worked out from that area, so
 * renew the paddings first.
 */
#include "chart/core/ChartWindow.h"

#include <cmath>

namespace quantelo {

namespace {

bool withinPriceLimit(double value) { return std::fabs(value) < 1e8; }

} // namespace

ChartWindow::~ChartWindow() {
    // A converter may outlive the pane: cleared, it answers 0 and its destructor leaves this list
    // alone.
    for (IPointConverter* converter : scalesConverters_) {
        converter->scalesPane_ = nullptr;
    }
}

std::vector<ChartBaseRenderer*> ChartWindow::allRenderers() const {
    const RendererOrder order = rendererOrder();
    // Copies only the filled slots; the rest of the fixed array is null.
    std::vector<ChartBaseRenderer*> out(order.singles.begin(), order.singles.begin() + order.singleCount);
    for (const RendererList* list : order.lists) {
        for (const auto& renderer : *list) {
            out.push_back(renderer.get());
        }
    }
    return out;
}

ChartWindow::HeaderRectangles ChartWindow::headerRectangles() const {
    if (!headerVisible) {
        return {};
    }
    HeaderRectangles out;
    out.header = QRectF(rectangle.x() + (paddingLeft > 0 ? paddingLeft - 1 : 0), rectangle.top(),
                        clientRectangle().width() + 1, headerHeight);
    if (!isMainWindow) {
        const double width = headerHeight + 6;
        out.collapser = QRectF(out.header.right() - width, out.header.top(), width, headerHeight);
    }
    return out;
}

void ChartWindow::layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) {
    paddingTop = headerVisible ? headerHeight + 1 : 0;
    // Without layout info the last width handed in is kept, 0 if there was none.
    paddingRight = layoutInfo != nullptr ? layoutInfo->preferredWidthScales : prevScaleW;
    if (layoutInfo != nullptr) {
        prevScaleW = layoutInfo->preferredWidthScales;
    }
}

QRectF ChartWindow::priceScaleRectangle() const {
    const QRectF client = clientRectangle();
    // Adding paddingTop back stretches the band up over the header.
    const QRectF band(client.right(), client.top() - paddingTop, paddingRight, client.height() + paddingTop);
    return QRectF(band.toAlignedRect());
}

void ChartWindow::setPriceRange(double maximum, double minimum, const std::function<double(double)>& revert) {
    if (!withinPriceLimit(maximum) || !withinPriceLimit(minimum) || std::isnan(maximum) ||
        std::isnan(minimum)) {
        return;
    }
    // A small scale value can stand for a huge price: on a log scale with basis 1, 20 turns back
    // into about 4.9e8 and is refused, leaving the old range whole.
    if (revert && (!withinPriceLimit(revert(maximum)) || !withinPriceLimit(revert(minimum)))) {
        return;
    }
    fMaxFloatY = maximum;
    fMinFloatY = minimum;
    // A height of 400 over 90 to 110 gives 20 points per unit; a flat range gives 0 instead of
    // dividing by zero.
    yScale = maximum == minimum ? 0 : clientRectangle().height() / (maximum - minimum);
}

void ChartOverlayWindow::layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) {
    // Set first, because the base derives the top padding from it.
    headerVisible = true;
    ChartWindow::layoutHeader(layoutInfo);
}

} // namespace quantelo
