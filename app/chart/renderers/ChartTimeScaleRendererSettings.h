#pragma once

#include "chart/renderers/ChartNumberScaleRendererSettings.h"

#include <QColor>

namespace quantelo {

// The settings object one chart shares between its time scale and every
// price scale of its panes: the number scales' settings, the separator lines
// of new days, weeks, months and years (days shown only), the colour of the
// separator texts, a custom Y-marking value (1, not in use) and the pen of
// the price scale's auto-scale button. A theme change renews the colours but
// never the separator pens, their switches, widths or dashes. Main thread
// only.
class ChartTimeScaleRendererSettings : public ChartNumberScaleRendererSettings {
public:
    ChartTimeScaleRendererSettings();

    Pen daySeparatorPen;
    Pen weekSeparatorPen;
    Pen monthSeparatorPen;
    Pen yearSeparatorPen;
    bool daySeparatorVisability = true;
    bool weekSeparatorVisability = false;
    bool monthSeparatorVisability = false;
    bool yearSeparatorVisability = false;
    QColor textSeparatorColor;
    bool useCustomYMarkings = false;
    double customYMarkingValue = 1.0;
    Pen autoScalePen;

    // Also the axis takes the axis colour (not the background colour), the
    // font becomes the chart's 10-point text face and the separator texts and
    // auto-scale pen take their palette colours.
    void themeChanged() override;
};

} // namespace quantelo
