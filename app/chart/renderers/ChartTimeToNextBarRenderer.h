#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "controls/text/LabelTextLayouts.h"
#include "theme/KXColor.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class ChartCashItemSeries;

// The countdown at the lower right of the main pane: the time left in the
// current bar, the ticks still missing in a tick bar or the ticks to the
// next Renko brick, as the bar series words it. `visible` switches it. Qt's
// y grows downwards: the label sits 20 points above the client area's
// bottom() and 2 inside its right edge, clipped to the client area. Main
// thread only.
class ChartTimeToNextBarRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart, which it must not keep alive:
    // every closure may be empty and answers "nothing" once the chart is gone.
    struct ChartLink {
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        // The chart's background colour (ChartBase::backgroundColor).
        std::function<std::optional<QColor>()> backgroundColor;
        // refresh(false, false) of the chart.
        std::function<void()> refresh;
        // Marks the chart for a repaint.
        std::function<void()> redisplay;
    };

    explicit ChartTimeToNextBarRenderer(ChartLink link = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // A title, the switch and the two colours, in the view group.
    DynPropertyList properties() override;
    // The countdown text of the bar series, read on its queue; empty
    // without one.
    QString text() const;
    // Where the label of that size goes in the client area.
    static QRectF labelRectangle(const QRectF& client, const QSizeF& size);

    ChartLink chart;
    // None: the application's default font.
    std::optional<QFont> timeToNextBarFont;
    // The text's and the box's colour of each theme: the palette's countdown
    // and window colours at first, drawn as the palette holds them at the
    // moment, so they follow a switch of the theme; a clear text colour (as
    // older charts saved it) is the palette's too.
    KXColor timeToNextBarFontColor;
    KXColor timeToNextBarBackColor;
    // Where the last pass may have put ink (view points, with room to
    // spare): the label; empty when it drew none.
    QRectF inkArea;

private:
    // Held weakly by the settings rows: a row does nothing once the renderer is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The countdown's texts laid out: each stays for a second of frames.
    LabelTextLayouts textLayouts_;
    // The last text measured, its font and its size.
    std::optional<QFont> measuredFont_;
    QString measuredText_;
    QSizeF measuredSize_;
};

} // namespace quantelo
