#pragma once

#include "chart/core/ChartSpreadType.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QRectF>

#include <functional>
#include <memory>

namespace quantelo {

class ChartCashItemSeries;
class ChartMainPriceRenderer;
class ChartMVCModel;
class ChartWindow;

// The current-price marker of the main pane: a line at the last close, a dot
// on the last point of a line or area chart, and a price label handed to the
// pane's price scale, in the colour of the side the chart is built from (bid,
// ask, or the last-price colour for trades). A tick chart of bid or ask
// quotes draws no line and hands over two labels, the last bid and ask. The
// bid and ask colours follow the colour theme. Main thread only.
class ChartSpreadRenderer : public ChartBaseRenderer {
public:
    // What the marker reads of its chart, which it must not keep alive: every
    // closure may be empty and answers null once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<ChartMVCModel*()> model;
        std::function<ChartMainPriceRenderer*()> mainPriceRenderer;
        std::function<std::shared_ptr<ChartWindow>()> mainWindow;
        // Prices follow the user's region (else no locale).
        std::function<bool()> regionalFormatting;
    };

    explicit ChartSpreadRenderer(ChartLink link = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // The bid and ask colours of the theme in force.
    void themeChanged();

    ChartLink chart;
    QColor askBrush;
    QColor bidBrush;
    // How the spread is shown; kept, the drawing does not depend on it.
    ChartSpreadType chartSpreadType = ChartSpreadType::area;
    // Where the last pass may have put ink (view points, with room to
    // spare): the price line and its dot; empty when it drew none. Its
    // labels are the pane's price pointers, drawn with them.
    QRectF inkArea;

private:
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
