/*
 * Shades the bars outside the main session and offers the settings rows that switch the shading
 * and set its colour. A draw pass fetches the series through the chart link, walks its screen data
 * from the newest entry leftwards and records whether it painted anything. The rows write straight
 * back into the renderer's fields: a changed switch asks the chart to rebuild its history, while a
 * changed colour asks only for a refresh.
 */
#include "chart/renderers/ChartExtendedSessionRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

ChartExtendedSessionRenderer::ChartExtendedSessionRenderer(ChartLink link)
    : chart(std::move(link)),
      highlightExtendedSessions(Colors::shared().color(ColorEntry::chart_highlightExtendedSessions)) {}

void ChartExtendedSessionRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                        ChartRendererDrawingAdvancedParams*) {
    // Cleared ahead of the early returns, so a pass that leaves without painting also reports an
    // empty layer.
    shadedLastPass = false;
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    if (!series || window == nullptr || !showExtendedSession) {
        return;
    }
    const std::vector<ChartCashItemSeriesCacheScreenData>& entries = series->chartScreenData().storage;
    if (entries.empty() || !window->pointConverter) {
        return;
    }
    painter.save();
    // With antialiasing on, slots that meet at a fractional x would blend their edges and show
    // seams inside a band.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF client = window->clientRectangle();
    painter.setClipRect(client, Qt::IntersectClip);
    const QColor colour = highlightExtendedSessions.currentColor();
    // Integer division drops the milliseconds: 1700000000750 becomes 1700000000000. Only the
    // newest entry asks the converter for its x.
    double x = window->pointConverter->xFromTime(static_cast<double>(entries.back().time / 1000 * 1000));
    // The step sits in the loop header so that holes and main session bars use up their slot too:
    // with the newest entry at x 500 and an xScale of 8, the third from the end lies at 484. The
    // test runs before the decrement, so the unsigned index stops after 0.
    for (std::size_t i = entries.size(); i-- > 0; x -= window->xScale) {
        const ChartCashItemSeriesCacheScreenData& entry = entries[i];
        if (!entry.hole && entry.isMainSession == false) {
            painter.fillRect(QRectF(x, client.top(), window->xScale, client.height()), colour);
            shadedLastPass = true;
        }
    }
    painter.restore();
}

DynPropertyList ChartExtendedSessionRenderer::properties() {
    const EPropertyGroupID group = EPropertyGroupID::timeScale;
    const EPropertySubGroupID sub = EPropertySubGroupID::view;
    DynPropertyList list;
    auto title = std::make_shared<LabelDynProperty>(localized("property.show"), group, sub);
    title->priority = 1201;
    list.push_back(title);
    const std::weak_ptr<bool> weak = alive_;
    auto show = std::make_shared<BoolDynProperty>(showExtendedSession,
                                                  DynProperty::localizedInit("property.showExtendedSession",
                                                                             "property.showExtendedSession",
                                                                             std::nullopt, group, sub),
                                                  [this, weak](bool value) {
                                                      // The expiry test must come first, since the closure
                                                      // holds a bare `this`. A report of the value already
                                                      // held ends here and costs no history reload.
                                                      if (weak.expired() || showExtendedSession == value) {
                                                          return;
                                                      }
                                                      showExtendedSession = value;
                                                      if (chart.reloadHistory) {
                                                          chart.reloadHistory();
                                                      }
                                                  });
    show->priority = 1200;
    list.push_back(show);
    auto colour = std::make_shared<ColorDynProperty>(
        highlightExtendedSessions, "property.highlightExtendedSessions", "property.highlightExtendedSessions",
        std::nullopt, group, sub, [this, weak](const KXColor& value) {
            if (weak.expired() || (highlightExtendedSessions.light == value.light &&
                                   highlightExtendedSessions.dark == value.dark)) {
                return;
            }
            highlightExtendedSessions = value;
            if (chart.refresh) {
                chart.refresh();
            }
        });
    colour->priority = 1199;
    list.push_back(colour);
    return list;
}

} // namespace quantelo
