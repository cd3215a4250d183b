/*
 * Builds a chart's scroller, time scale, zoom buttons and drawing toolbar and divides the
 * container's rectangle among them and the panes. The constructor registers each of the four in a
 * renderer list of the base as well as in its typed member, so both refer to one object. A layout
 * first lets a visible toolbar take its band, then stacks the strips from the bottom edge and
 * hands what remains to the base class, which places the panes.
 */
#include "chart/view/ChartWindowContainer.h"

#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/tools/ToolSelectionToolBar.h"

#include <QApplication>
#include <QStyle>

namespace quantelo {

namespace {

// A null style counts as one whose scroll bars take space of their own.
bool styleOverlaysScrollBars() {
    QStyle* style = QApplication::style();
    return style != nullptr && style->styleHint(QStyle::SH_ScrollBar_Transient) != 0;
}

} // namespace

// The time scale and the zoom buttons get a bare pointer to the processor, and nothing here keeps
// it alive.
ChartWindowContainer::ChartWindowContainer(IChartActionProcessor& processor,
                                           std::shared_ptr<ChartTimeScaleRendererSettings> settings,
                                           std::shared_ptr<ChartWindow> mainPane)
    : scrollerRenderer(std::make_shared<ChartScrollerRenderer>()),
      timeScaleRenderer(std::make_shared<ChartTimeScaleRenderer>(std::move(settings), &processor)),
      zoomRenderer(std::make_shared<ChartZoomRenderer>(&processor)),
      toolBarRenderer(std::make_shared<ToolSelectionToolBar>()), overlayScrollers(styleOverlaysScrollBars) {
    mainWindow = std::move(mainPane);
    renderers.push_back(timeScaleRenderer);
    topRenderers.push_back(scrollerRenderer);
    topRenderers.push_back(toolBarRenderer);
    topRenderers.push_back(zoomRenderer);
}

ChartWindowContainer::~ChartWindowContainer() = default;

void ChartWindowContainer::layoutWindows() {
    // Laid out from the bottom edge up, with y growing upwards from the
    // rectangle's bottom (b counts up from it); each rectangle is turned into
    // the view's coordinates as it is placed.
    const double top = rectangle.y();
    const double fullHeight = rectangle.height();
    double x = rectangle.x();
    double b = -top; // the rectangle's bottom, counted upwards
    double w = rectangle.width();
    double h = fullHeight;
    // With y 10 and height 400, b starts at -10, so a strip 20 high gets y 400 + 10 - 20 = 390 and
    // ends at 410, the rectangle's bottom.
    const auto place = [&](double px, double py, double pw, double ph) {
        return QRectF(px, fullHeight - py - ph, pw, ph);
    };

    if (toolBarRenderer->visible()) {
        toolBarRenderer->containerRectangle = rectangle;
        toolBarRenderer->updateRectangles();
        const double band = ToolSelectionToolBar::thickness;
        switch (toolBarRenderer->direction) {
        case ToolBarDirection::no: break;
        // Only the height shrinks: b stays, so the strips keep their place at the bottom and the
        // panes give up the band at their top.
        case ToolBarDirection::top: h -= band; break;
        case ToolBarDirection::bottom:
            // Set outright, not moved by the band.
            b = band;
            h -= band;
            break;
        case ToolBarDirection::left:
            x = band;
            w -= band;
            break;
        case ToolBarDirection::right: w -= band; break;
        }
    }

    const bool overlay = overlayScrollers ? overlayScrollers() : false;
    const double scroller = ChartScrollerRenderer::height;
    // The band is zero for a hidden or overlaying scroller, so the time scale then starts at b
    // itself, and an overlaying scroller shares its bottom edge.
    const double band = scrollerRenderer->visible() && !overlay ? scroller : 0;
    scrollerRenderer->rectangle = place(x, b, overlay ? w - zoomStripWidth : w, scroller);

    const double t = timeScaleRenderer->preferredHeight();
    zoomRenderer->rectangle = place(x + w - zoomStripWidth, b + band, zoomStripWidth, t);
    timeScaleRenderer->rectangle = place(x, b + band, w, t);

    const QRectF panes = place(x, b + band + t, w, h - band - t);
    // Height goes ahead of width in this call, unlike in place.
    ChartWindowContainerBase::layoutWindows(panes.x(), panes.y(), panes.height(), panes.width());
}

} // namespace quantelo
