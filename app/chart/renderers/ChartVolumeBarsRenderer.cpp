/*
 * Paints a volume column for each entry of the series' screen data that passes the filter, walking
 * from the newest back to the oldest, and scales them by the largest absolute volume among the
 * entries. The same pass then hands the window a pointer for the last bar of the whole series,
 * using the same scale and colour rule. Brushes are read from the palette at construction and
 * again on each theme notification, and volumeColor chooses among them by colouring mode. The
 * showVolume flag that turns the drawing on lives in the shared series settings, where the
 * settings row changes it.
 */
#include "chart/renderers/ChartVolumeBarsRenderer.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "history/bars/BaseInterval.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/OperationTicks.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// A column gets its label only when it is wider than this.
constexpr double kLabelledColumn = 15;
// The price-scale label stays this far above the view's bottom.
constexpr double kLabelBottomRoom = 6;

QColor brown() { return QColor::fromRgbF(0.6, 0.4, 0.2); }

} // namespace

ChartVolumeBarsRenderer::ChartVolumeBarsRenderer(ChartLink link,
                                                 std::shared_ptr<ChartCashItemSeriesSettings> settings)
    : chart(std::move(link)), cashSettings(std::move(settings)) {
    // The brushes are optionals that start empty, so they are filled here; the observer refills
    // them only when the theme changes.
    updateBrushes();
    // The callback captures a raw this, so the registration must not outlive the renderer and is
    // kept as its member.
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        updateBrushes();
    });
}

// Overwrites the brushes and the font unconditionally, so a value assigned from outside lasts only
// until the next theme change.
void ChartVolumeBarsRenderer::updateBrushes() {
    const Colors& colours = Colors::shared();
    volumeFixedBrush = colours.color(ColorEntry::chart_volumeFixedColor);
    // The up colour of the price bars, not the palette's volume-up colour.
    volumeUpBrush = colours.color(ColorEntry::chart_BarsUpColor);
    volumeDownBrush = colours.color(ColorEntry::chart_volumeDownColor);
    volumeBarFontBrush = colours.color(ColorEntry::chart_volumeBarFontColor);
    volumeBarFont = Font::chartText();
}

double ChartVolumeBarsRenderer::columnWidth(double xScale) {
    // A slot of 8.4 rounds to 8 and gives a column of 6; slots of 3 and 2 both give 1, a slot of 1
    // gives 1 without a gap, and one below 0.5 gives no width.
    const double r = std::round(xScale);
    if (r > 2) {
        return r - 2;
    }
    return r > 1 ? r - 1 : r;
}

QColor ChartVolumeBarsRenderer::volumeColor(double open, double close, double previousVolume,
                                            double volume) const {
    if (!cashSettings) {
        return brown();
    }
    // A pointer to the optional rather than to a colour, so that an unset brush can still be told
    // apart at the end.
    const std::optional<QColor>* brush = &volumeFixedBrush;
    switch (volumeColoringMode) {
    case VolumeColoringMode::fixed:
        // Delta volumes carry a sign, so even the fixed mode uses two colours for them; a delta of
        // exactly 0 takes the down brush.
        if (cashSettings->volumeMode == VolumeMode::delta) {
            brush = volume > 0 ? &volumeUpBrush : &volumeDownBrush;
        }
        break;
    case VolumeColoringMode::byBar:
        // A bar that closes where it opened takes the fixed brush.
        brush = close < open ? &volumeDownBrush : open < close ? &volumeUpBrush : &volumeFixedBrush;
        break;
    case VolumeColoringMode::byDifference:
        // A volume of 120 after 100 takes the up brush, 100 after 120 the down brush, and equal
        // volumes the fixed one.
        brush = previousVolume < volume   ? &volumeUpBrush
                : volume < previousVolume ? &volumeDownBrush
                                          : &volumeFixedBrush;
        break;
    }
    return *brush ? **brush : brown();
}

bool ChartVolumeBarsRenderer::passesFilter(double volume) const {
    if (!filterActive) {
        return true;
    }
    // For deltas the filter compares the size without the sign: -50 passes "more than 40". In
    // other modes the volume is compared as it is.
    const double f =
        cashSettings && cashSettings->volumeMode == VolumeMode::delta ? std::fabs(volume) : volume;
    const double value = filterValue;
    switch (filterOperator) {
    case ClusterValueFilterOperator::less: return f < value;
    case ClusterValueFilterOperator::lessOrEqual: return f <= value;
    case ClusterValueFilterOperator::more: return f > value;
    case ClusterValueFilterOperator::moreOrEqual: return f >= value;
    // An exact comparison with a whole number, so a volume of 10.5 does not match a filter of 10.
    case ClusterValueFilterOperator::equal: return f == value;
    }
    return true;
}

void ChartVolumeBarsRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                   ChartRendererDrawingAdvancedParams* params) {
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (!cashSettings || !cashSettings->showVolume || params == nullptr || !params->chart ||
        model == nullptr || window == nullptr) {
        return;
    }
    const ChartDrawingType style = model->chartDrawingType;
    if (style == ChartDrawingType::linesBreak || style == ChartDrawingType::ticTac ||
        style == ChartDrawingType::kagi) {
        return;
    }
    // A model without a time frame skips both tests and goes on to draw.
    if (const std::optional<TimeFrameInfo>& frame = model->timeFrameInfo()) {
        if (frame->aggregationMode && frame->chartDataType() == ChartDataType::renko) {
            return;
        }
        if (frame->period == 0 && frame->historyType != QuoteBarType::trade) {
            return;
        }
    }
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    // The check for empty storage has to come before entries.back() is read below.
    if (!series || series->chartScreenData().storage.empty() || !window->pointConverter) {
        return;
    }
    const std::vector<ChartCashItemSeriesCacheScreenData>& entries = series->chartScreenData().storage;
    const QRectF client = window->clientRectangle();
    // Only the newest bar is placed through the time converter; the older ones are stepped to the
    // left from it.
    const double newestX =
        window->pointConverter->xFromTime(static_cast<double>(entries.back().time / 1000 * 1000));

    double largest = std::numeric_limits<double>::lowest();
    for (const ChartCashItemSeriesCacheScreenData& entry : entries) {
        // Columns of negative deltas also grow upwards, so the scale is taken from absolute
        // values.
        largest = std::max(largest, std::fabs(entry.volume));
    }
    maxVol = largest;
    // Volumes that are all 0 end the pass here, before the division by largest; maxVol has been
    // stored by then.
    if (!(largest > 0)) {
        return;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(client, Qt::IntersectClip);
    // With a client height of 400, 30 percent and a largest volume of 600, the scale is 0.2 points
    // per unit, so a volume of 300 stands 60 points high.
    const double scale = client.height() * volumeHeightPercent / 100 / largest;
    // Step and column width both come from the same rounded slot, which keeps the gap between
    // columns even.
    const double step = std::round(window->xScale);
    const double width = columnWidth(window->xScale);
    // A slot of 17 gives a column of 15 and no label; a slot of 18 gives 16 and allows one.
    const bool labels = width > kLabelledColumn;
    const QFont font = volumeBarFont.value_or(painter.font());
    const QFontMetricsF metrics(font);
    if (labels) {
        painter.setFont(font);
        painter.setPen(volumeBarFontBrush.value_or(painter.pen().color()));
    }

    double x = newestX;
    // A lone bar is compared with 0, so by difference a positive volume takes the up brush. With
    // more bars the oldest is compared with itself and takes the fixed brush.
    double previous = entries.size() == 1 ? 0 : entries.back().volume;
    // The step to the left sits in the loop header, so a column skipped by continue still leaves
    // its slot empty.
    for (std::size_t i = entries.size(); i-- > 0; x -= step) {
        const ChartCashItemSeriesCacheScreenData& entry = entries[i];
        const double v = entry.volume;
        // The older neighbour's volume; the oldest keeps its own.
        if (i > 0) {
            previous = entries[i - 1].volume;
        } else if (entries.size() > 1) {
            previous = v;
        }
        // A filtered bar is only left unpainted: its volume still counts for the scale and as its
        // newer neighbour's previous volume.
        if (!passesFilter(v)) {
            continue;
        }
        const double height = std::fabs(v) * scale;
        const QRectF column(x, client.bottom() - height, width, height);
        painter.fillRect(column, volumeColor(entry.open, entry.close, previous, v));
        if (!labels) {
            continue;
        }
        const QString text =
            params->symbol
                ? QString::fromStdString(OperationTicks::formatVolumeText(*params->symbol, v, false))
                : QString();
        const QSizeF size = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).size();
        // The label must fit in both directions, so a wide but low column stays without one.
        if (!text.isEmpty() && size.width() < width && size.height() < height) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawText(QRectF(x, column.top() + (height - size.height()) / 2, width, size.height()),
                             Qt::AlignHCenter | Qt::TextSingleLine,
                             metrics.elidedText(text, Qt::ElideRight, width));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }

    // The newest bar of the whole series on the price scale.
    const std::int64_t n = series->fullCount() - 1;
    // An empty series gives -1 and gets no pointer.
    if (n >= 0) {
        const std::shared_ptr<const BaseInterval> last = series->baseIntervalAt(n);
        const std::shared_ptr<const BaseInterval> before = n > 0 ? series->baseIntervalAt(n - 1) : nullptr;
        const double lastVolume = last ? last->volume : 0;
        // The first bar of a series has no predecessor and is compared with 0.
        const double previousVolume = before ? before->volume : 0;
        DrawPointer pointer;
        pointer.drawPointerTypeEnum = DrawPointerTypeEnum::indicator;
        pointer.backgroundBrush =
            volumeColor(last ? last->open : 0, last ? last->close : 0, previousVolume, lastVolume);
        pointer.formatPriceValue =
            params->symbol
                ? QString::fromStdString(OperationTicks::formatVolumeText(*params->symbol, lastVolume, false))
                : QString();
        // This bar may lie outside the screen data and exceed largest: at 0.2 points per unit a
        // volume of 1500 puts the label 300 points above the bottom, although the columns end at
        // 120. The column filter is not applied here.
        double y = client.bottom() - std::fabs(lastVolume) * scale;
        if (chart.frameHeight) {
            // As y grows downwards, min lifts the label: in a view 400 high it never sits below
            // 394.
            y = std::min(y, chart.frameHeight() - kLabelBottomRoom);
        }
        pointer.yLocation = y;
        pointer.priceValue = -1;
        window->mainDrawPointers.push_back(pointer);
    }
    painter.restore();
}

DynPropertyList ChartVolumeBarsRenderer::properties() {
    // The row holds the settings weakly and a copy of the refresh closure, not the renderer, so
    // its setter stays usable after the renderer is gone.
    const std::weak_ptr<ChartCashItemSeriesSettings> weakSettings = cashSettings;
    const std::function<void()> refresh = chart.refresh;
    auto row = std::make_shared<BoolDynProperty>(
        cashSettings && cashSettings->showVolume,
        DynProperty::localizedInit("property.showVolumeBars", "property.showVolumeBars", std::nullopt,
                                   EPropertyGroupID::view, EPropertySubGroupID::view),
        [weakSettings, refresh](bool value) {
            const std::shared_ptr<ChartCashItemSeriesSettings> settings = weakSettings.lock();
            // A check box row tells its value as it is made: no change, no refresh.
            if (!settings || settings->showVolume == value) {
                return;
            }
            // The flag is stored before the refresh because draw reads it from the same settings
            // object.
            settings->showVolume = value;
            if (refresh) {
                refresh();
            }
        });
    row->priority = 1997;
    return {row};
}

} // namespace quantelo
