#pragma once

#include "platform/NotificationCenter.h"
#include "theme/KXColor.h"
#include "theme/Pen.h"

#include <QColor>
#include <QFont>

namespace quantelo {

// The look of a chart's scales: grid and axis pens, axis and background
// colours, text colour and font, and whether the grid is drawn. A new object
// takes its colours from the palette as it stands, then follows colour-theme
// changes for as long as it lives (the subscription ends with the object).
// The number- and time-scale settings derive from it and extend themeChanged.
// Main thread only.
class ChartBaseScaleRendererSettings {
public:
    ChartBaseScaleRendererSettings();
    virtual ~ChartBaseScaleRendererSettings();

    ChartBaseScaleRendererSettings(const ChartBaseScaleRendererSettings&) = delete;
    ChartBaseScaleRendererSettings& operator=(const ChartBaseScaleRendererSettings&) = delete;

    // Grid lines: the grid colour, width 1, dotted.
    Pen scaleGridPen;
    // The scale's border line: clear, width 1, solid.
    Pen scaleAxisPen;
    QColor scaleAxisColor;
    QColor scaleBackColor;
    KXColor scaleTextColor;
    // "Trebuchet MS" at 11 points (the platform's fallback face where it is
    // missing, same size).
    QFont scaleFont;
    bool scaleGridVisability = true;

    // The theme changed: the axis colour and the axis pen's colour take the
    // scale background colour, the background colour and both sides of the
    // text colour are read again, the grid pen's colour follows while it is
    // a palette colour; the pens' widths and dashes, the font and the grid
    // switch stay.
    virtual void themeChanged();
    // A grid pen in a palette colour (either theme's, as a saved chart may
    // hold the other's) takes the theme in force's.
    void followPaletteGrid();

private:
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
