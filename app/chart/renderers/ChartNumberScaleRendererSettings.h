#pragma once

#include "chart/renderers/ChartBaseScaleRendererSettings.h"

#include <QColor>

namespace quantelo {

// The settings of a chart's number scales: the base's pens, colours and font,
// and the pen of the grid's high/low price lines. A theme change gives the
// axis the scale background colour and renews the background, text and
// high/low line colours. Main thread only.
class ChartNumberScaleRendererSettings : public ChartBaseScaleRendererSettings {
public:
    ChartNumberScaleRendererSettings();

    // Dotted, width 1; its colour is always gridPriceHLColor.
    Pen gridPriceHLPen;
    QColor gridPriceHLColor;

    void themeChanged() override;
};

} // namespace quantelo
