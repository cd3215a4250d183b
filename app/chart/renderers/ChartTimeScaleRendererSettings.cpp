/*
 * Fills the time scale's settings from the shared theme palette: the constructor builds the pens,
 * then runs the same refresh that a later theme change uses.
 */
#include "chart/renderers/ChartTimeScaleRendererSettings.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

namespace quantelo {

namespace {

QColor timeScalePalette(ColorEntry entry) { return Colors::shared().color(entry); }

} // namespace

ChartTimeScaleRendererSettings::ChartTimeScaleRendererSettings()
    : daySeparatorPen(Pen::make(timeScalePalette(ColorEntry::chart_DaySeparateColor), 1, DashStyle::shaped)),
      weekSeparatorPen(
          Pen::make(timeScalePalette(ColorEntry::chart_WeekSeparateColor), 1, DashStyle::shaped)),
      monthSeparatorPen(
          Pen::make(timeScalePalette(ColorEntry::chart_MonthSeparateColor), 1, DashStyle::shaped)),
      yearSeparatorPen(
          Pen::make(timeScalePalette(ColorEntry::chart_YearSepareteColor), 1, DashStyle::shaped)),
      autoScalePen(Pen::make(QColor(Qt::transparent), 1, DashStyle::solid)) {
    // Replaces the transparent colour autoScalePen was just built with; its width of 1 and solid
    // style stay.
    ChartTimeScaleRendererSettings::themeChanged();
}

void ChartTimeScaleRendererSettings::themeChanged() {
    // The base goes first, so the assignments below win for any field both set.
    ChartNumberScaleRendererSettings::themeChanged();
    scaleAxisColor = timeScalePalette(ColorEntry::chart_ScaleAxisColor);
    // The pen holds its own colour, so it must be set along with scaleAxisColor.
    scaleAxisPen.color = scaleAxisColor;
    scaleFont = Font::chartText();
    textSeparatorColor = timeScalePalette(ColorEntry::chart_TextSeparateColor);
    autoScalePen.color = timeScalePalette(ColorEntry::chart_AutoScaleButtonStrokeColor);
}

} // namespace quantelo
