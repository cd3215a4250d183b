#include "chart/renderers/ChartBaseScaleRendererSettings.h"

#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/ThemedColor.h"

namespace quantelo {

namespace {

QColor palette(ColorEntry entry) { return Colors::shared().color(entry); }

QFont defaultScaleFont() {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSizeF(11);
    return font;
}

} // namespace

ChartBaseScaleRendererSettings::ChartBaseScaleRendererSettings()
    : scaleGridPen(Pen::make(palette(ColorEntry::chart_GridPriceColor), 1, DashStyle::dot)),
      scaleAxisPen(Pen::make(QColor(Qt::transparent), 1, DashStyle::solid)),
      scaleAxisColor(palette(ColorEntry::chart_ScaleAxisColor)),
      scaleBackColor(palette(ColorEntry::chart_ScaleBackColor)),
      scaleTextColor(palette(ColorEntry::chart_PriceScaleTextColor)), scaleFont(defaultScaleFont()) {
    // The observer is virtual-dispatched: a subclass's override runs once the
    // whole object is built, as theme changes arrive only after construction.
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        themeChanged();
    });
}

ChartBaseScaleRendererSettings::~ChartBaseScaleRendererSettings() = default;

void ChartBaseScaleRendererSettings::followPaletteGrid() {
    const KXColor grid = themedColor(ColorEntry::chart_GridPriceColor);
    if (scaleGridPen.color == grid.light || scaleGridPen.color == grid.dark) {
        scaleGridPen.color = palette(ColorEntry::chart_GridPriceColor);
    }
}

void ChartBaseScaleRendererSettings::themeChanged() {
    // The grid keeps the palette's colour of the theme in force unless the
    // user chose one of their own.
    followPaletteGrid();
    const QColor back = palette(ColorEntry::chart_ScaleBackColor);
    scaleAxisColor = back;
    scaleAxisPen.color = back;
    scaleBackColor = back;
    scaleTextColor = KXColor(palette(ColorEntry::chart_PriceScaleTextColor));
}

} // namespace quantelo
