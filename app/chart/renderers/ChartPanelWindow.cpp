/*
 * Finds the pane's plate renderer and lays it over the header. layoutHeader asks it whether there
 * are plates, sets headerVisible from that, lets the base lay out the header and then hands the
 * rectangles to the renderer; plateRenderer answers from its kept result while the two renderer
 * lists are unchanged.
 */
#include "chart/renderers/ChartPanelWindow.h"

#include "chart/renderers/ChartPlateRenderer.h"

namespace quantelo {

ChartPlateRenderer* ChartPanelWindow::plateRenderer() const {
    // The same renderers in the same order give the same answer (a type
    // check for each costs more than the comparison).
    const auto same = [](const std::weak_ptr<ChartBaseRenderer>& seen,
                         const std::shared_ptr<ChartBaseRenderer>& renderer) {
        // Neither orders before the other: both share one control block. This also works for an
        // expired entry, as no address of a renderer is compared.
        return !seen.owner_before(renderer) && !renderer.owner_before(seen);
    };
    std::size_t at = 0;
    bool unchanged = true;
    for (const RendererList* list : {&mainThreadBottomRenderers, &mainThreadTopRenderers}) {
        for (const auto& renderer : *list) {
            if (at >= lookedAt_.size() || !same(lookedAt_[at], renderer)) {
                unchanged = false;
                break;
            }
            ++at;
        }
        if (!unchanged) {
            break;
        }
    }
    // The count must match too: a list that only lost its last renderers passes the loop above.
    if (unchanged && at == lookedAt_.size()) {
        return found_;
    }
    lookedAt_.clear();
    found_ = nullptr;
    for (const RendererList* list : {&mainThreadBottomRenderers, &mainThreadTopRenderers}) {
        for (const auto& renderer : *list) {
            lookedAt_.push_back(renderer);
            if (found_ == nullptr) {
                found_ = dynamic_cast<ChartPlateRenderer*>(renderer.get());
            }
        }
    }
    return found_;
}

void ChartPanelWindow::layoutHeader(const ChartPriceScaleLayoutInfo* layoutInfo) {
    ChartPlateRenderer* plates = plateRenderer();
    const bool withPlates = plates != nullptr && plates->hasPlates();
    headerVisible = withPlates;
    ChartWindow::layoutHeader(layoutInfo);
    if (withPlates) {
        const HeaderRectangles header = headerRectangles();
        plates->rectangle = header.header.translated(-1, 0);
        plates->colloapserRectangle = header.collapser;
    }
}

} // namespace quantelo
