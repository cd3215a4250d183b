/*
 * Takes the high/low line colour from the theme at construction and again at each theme change,
 * where the base settings renew theirs first.
 */
#include "chart/renderers/ChartNumberScaleRendererSettings.h"

#include "theme/Colors.h"

namespace quantelo {

ChartNumberScaleRendererSettings::ChartNumberScaleRendererSettings()
    : gridPriceHLPen(Pen::make(Colors::shared().color(ColorEntry::chart_GridPriceColor), 1, DashStyle::dot)),
      gridPriceHLColor(Colors::shared().color(ColorEntry::chart_GridPriceColor)) {
    ChartNumberScaleRendererSettings::themeChanged();
}

void ChartNumberScaleRendererSettings::themeChanged() {
    ChartBaseScaleRendererSettings::themeChanged();
    gridPriceHLColor = Colors::shared().color(ColorEntry::chart_GridPriceColor);
    // The pen has its own colour, so both are set together.
    gridPriceHLPen.color = gridPriceHLColor;
}

} // namespace quantelo
