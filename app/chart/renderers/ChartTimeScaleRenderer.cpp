/*
 * Lays out and paints the date labels under the chart, with the nails, grid lines and period
 * separators that belong to them, and offers their settings as a menu and as property rows. `draw`
 * asks `layout` for the labels; `layout` picks bars by the step from `labelStep`, formats and
 * measures their texts, and lets the bigger calendar changes claim space first. Lines go down
 * before texts, so the texts stay readable. Formatted texts, text widths and the strip's height
 * are cached and renewed when the locale, time zone or font they depend on changes. `draw` also
 * records where it may have put ink, starting afresh on each pass. Menu actions and property rows
 * hold the settings weakly and do nothing once these are gone.
 */
#include "chart/renderers/ChartTimeScaleRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/Periods.h"
#include "history/series/CashItem.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quantelo {

namespace {

using DateChange = ChartTimeScaleRenderer::DateChange;
using Separator = ChartTimeScaleRenderer::Separator;

// In points: the least room a label step must span, and the distance that unmarked labels must
// exceed when the bars have no regular step.
constexpr double kLabelSpacing = 50;

QString timeScaleText(const char* key) { return QString::fromStdString(localized(key)); }

// Gives the rank at which a label competes for space: `layout` places list 4 first and list 0
// last. The week variants of month and year share the rank of the plain change.
int listOf(DateChange type) {
    switch (type) {
    case DateChange::none: return 0;
    case DateChange::day: return 1;
    case DateChange::week: return 2;
    case DateChange::month:
    case DateChange::monthWeek: return 3;
    case DateChange::year:
    case DateChange::yearWeek: return 4;
    }
    return 0;
}

// How a label's date is written.
enum class LabelFormat : std::uint8_t { mediumTime, milliseconds, shortTime, shortDate, month, year };

// Picks the format from the kind of change and, for a bar without one, from the chart's period.
// Month and year labels show the bare name or number just when their separator is switched on;
// otherwise they fall back to a short date, which still tells the day.
LabelFormat labelFormat(DateChange type, std::int64_t period,
                        const ChartTimeScaleRendererSettings& settings) {
    switch (type) {
    case DateChange::none:
        // Tested before tick and range, so a negative period is settled here; the `period > 0`
        // guard keeps 0 out of the remainder test, which it would pass.
        if (period < 0 || (period > 0 && period % Periods::second == 0)) {
            return LabelFormat::mediumTime;
        }
        if (period == Periods::tick || period == Periods::range) {
            return LabelFormat::milliseconds;
        }
        return period < Periods::day ? LabelFormat::shortTime : LabelFormat::shortDate;
    case DateChange::day:
    case DateChange::week: return LabelFormat::shortDate;
    case DateChange::month:
    case DateChange::monthWeek:
        return settings.monthSeparatorVisability ? LabelFormat::month : LabelFormat::shortDate;
    case DateChange::year:
    case DateChange::yearWeek:
        return settings.yearSeparatorVisability ? LabelFormat::year : LabelFormat::shortDate;
    }
    return LabelFormat::shortDate;
}

// Formats go one of two ways: a pair of system styles, with `none` for the part left out, or a
// fixed pattern with both styles set to `none`.
QString formattedLabel(LabelFormat format, Date date, const std::string& locale, const std::string& zone) {
    using Style = FormatType::Style;
    const auto styled = [&](Style time, Style day) {
        return FormatType::stringFromDate(date, std::nullopt, std::nullopt, time, day, locale, zone);
    };
    const auto templated = [&](FormatType::DateFormat pattern) {
        return FormatType::stringFromDate(date, pattern, std::nullopt, Style::none, Style::none, locale,
                                          zone);
    };
    std::string text;
    switch (format) {
    case LabelFormat::mediumTime: text = styled(Style::medium, Style::none); break;
    case LabelFormat::milliseconds: text = templated(FormatType::DateFormat::HHmmssSSS); break;
    case LabelFormat::shortTime: text = styled(Style::short_, Style::none); break;
    case LabelFormat::shortDate: text = styled(Style::none, Style::short_); break;
    case LabelFormat::month: text = templated(FormatType::DateFormat::MMMM); break;
    case LabelFormat::year: text = templated(FormatType::DateFormat::yyyy); break;
    }
    return QString::fromStdString(text);
}

// Returns a reference into `settings`, so the result must not outlive them.
const Pen& separatorPen(const ChartTimeScaleRendererSettings& settings, Separator separator) {
    switch (separator) {
    case Separator::day: return settings.daySeparatorPen;
    case Separator::week: return settings.weekSeparatorPen;
    case Separator::month: return settings.monthSeparatorPen;
    case Separator::year: return settings.yearSeparatorPen;
    }
    return settings.daySeparatorPen;
}

// The key of the short text drawn in the separator's box; `draw` passes it through `timeScaleText`
// for the current language.
const char* markerKey(Separator separator) {
    switch (separator) {
    case Separator::day: return "ChartCashItemChangeType.Day";
    case Separator::week: return "ChartCashItemChangeType.Week";
    case Separator::month: return "ChartCashItemChangeType.Month";
    case Separator::year: return "ChartCashItemChangeType.Year";
    }
    return "";
}

QPen qPenOf(const Pen& pen) { return pen.qPen(); }

} // namespace

// Text height plus 10 points, but at least 18: a measured height of 14 gives 24, one of 7 gives
// 18. The sample has a capital and a descender, so it covers both extents of ordinary text.
double ChartTimeScaleRenderer::preferredHeight() const {
    // Asked at every layout: measured again only for another face.
    if (!measuredFont_ || *measuredFont_ != settings->scaleFont) {
        measuredFont_ = settings->scaleFont;
        measuredTextHeight_ = QFontMetricsF(settings->scaleFont).boundingRect(QStringLiteral("Aq")).height();
    }
    return std::max(measuredTextHeight_ + 10, 18.0);
}

// Returns how much time lies between labels, in the unit of `period`, or 0 when bars do not stand
// for equal standard periods. `layout` takes 0 as the signal to space labels by distance instead.
std::int64_t ChartTimeScaleRenderer::labelStep(std::int64_t period, bool renko, double xScale) const {
    if (renko || !Periods::isStandardPeriod(period)) {
        return 0;
    }
    std::int64_t step = stepMinutes.empty() ? 0 : stepMinutes.back();
    // The first candidate wide enough wins, so the list must ascend for this to be the smallest.
    // With period 5 and `xScale` 8, a candidate of 30 spans 8 * 6 = 48 points and is passed over,
    // while 60 spans 96 and is taken. If none fits, the last entry stays.
    for (const std::int64_t candidate : stepMinutes) {
        if (xScale * (static_cast<double>(candidate) / static_cast<double>(period)) >= kLabelSpacing) {
            step = candidate;
            break;
        }
    }
    // A step shorter than one bar cannot be shown, so it is raised to the period; `layout` then
    // labels each bar.
    return step < period ? period : step;
}

// Chooses the separator for a date change, trying the largest unit first and falling back to
// smaller ones when a unit is switched off or not longer than the chart's period. A new year on a
// daily chart with years off and months on gives a month separator.
std::optional<Separator> ChartTimeScaleRenderer::separatorFor(DateChange type,
                                                              std::int64_t chartPeriod) const {
    // Indexed by the numeric value of `DateChange`, so the rows must stay in the order of that
    // enum and cover all its values.
    static const std::array<std::vector<Separator>, 7> tried{{
        {},
        {Separator::day},
        {Separator::week, Separator::day},
        {Separator::month, Separator::day},
        {Separator::month, Separator::week, Separator::day},
        {Separator::year, Separator::month, Separator::day},
        {Separator::year, Separator::month, Separator::week, Separator::day},
    }};
    for (const Separator separator : tried[static_cast<std::size_t>(type)]) {
        bool on = false;
        std::int64_t unit = 0;
        switch (separator) {
        case Separator::day:
            on = settings->daySeparatorVisability;
            unit = Periods::day;
            break;
        case Separator::week:
            on = settings->weekSeparatorVisability;
            unit = Periods::week;
            break;
        case Separator::month:
            on = settings->monthSeparatorVisability;
            unit = Periods::month;
            break;
        case Separator::year:
            on = settings->yearSeparatorVisability;
            unit = Periods::year;
            break;
        }
        // Strictly smaller: on a weekly chart each bar is a new week already, so week and day
        // separators are left out.
        if (on && chartPeriod < unit) {
            return separator;
        }
    }
    return std::nullopt;
}

// Returns a label for each bar chosen by the step, including those that lost their space to
// another. `draw` needs these too, since each gets a nail and grid line even when its text is
// dropped. Any missing link or empty bar storage yields an empty list.
std::vector<ChartTimeScaleRenderer::Label> ChartTimeScaleRenderer::layout(ChartWindow& window) const {
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const std::shared_ptr<CashItem> cashItem = series ? series->cashItem() : nullptr;
    const std::shared_ptr<ChartWindowContainerBase> container = window.windowContainer.lock();
    if (!cashItem || !container || !container->mainWindow || !window.pointConverter) {
        return {};
    }
    const std::vector<ChartCashItemSeriesCacheScreenData>& storage = series->chartScreenData().storage;
    if (storage.empty()) {
        return {};
    }
    const std::int64_t period = cashItem->period();
    const bool renko = cashItem->chartDataType() == ChartDataType::renko;
    const double xScale = window.xScale;
    const std::int64_t step = labelStep(period, renko, xScale);
    const std::int64_t chartPeriod = chart.period ? chart.period().value_or(0) : 0;
    const QRectF client = window.clientRectangle();
    // Must come before the first `labelText` call: the cached texts are valid for one time zone
    // and locale, and new ones are formatted with the pair kept here.
    labelTexts_.keepFor(FormatType::globalTimeZone(), FormatType::currentLocale());

    std::array<std::vector<ChartTimeScaleRendererItem>, 5> lists;
    // Only the newest bar is converted from time; the loop then steps left by `xScale` for each
    // bar, so positions follow the bar's index and gaps in time take no width.
    double x = window.pointConverter->xFromTime(static_cast<double>(storage.back().time));
    double lastLabelled = 0;
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= xScale) {
        // Labels sit at the middle of a bar's slot. A bar whose middle is past the right edge is
        // skipped, while the loop header still moves x on to the next older one.
        const double c = x + xScale * 0.5;
        if (c > client.right()) {
            continue;
        }
        DateChange type = it->dateChangeType;
        bool labelled = false;
        // No regular step: label date changes, and other bars once they are more than 50 points
        // from the last labelled one.
        if (step == 0) {
            if (type != DateChange::none || std::fabs(c - lastLabelled) > kLabelSpacing) {
                labelled = true;
                lastLabelled = c;
            }
        } else if (step == period) {
            labelled = true;
        } else if (step < Periods::day) {
            // Bar times are in milliseconds, so this counts whole minutes since the epoch. With a
            // step of 60, a bar at 7,200,000 is minute 120 and gets a label; one at 5,400,000 is
            // minute 90 and does not, unless the date changes there.
            labelled = (it->time / 60000) % step == 0 || type != DateChange::none;
        } else if (step == Periods::day) {
            labelled = type != DateChange::none;
        } else if (static_cast<int>(type) >= static_cast<int>(DateChange::week)) {
            labelled = true;
        } else {
            // The calendar parts are split lazily: on a copy, not the series' record.
            ChartCashItemSeriesCacheScreenData bar = *it;
            if (period >= Periods::month) {
                // The step in whole months; with 3, months 3, 6, 9 and 12 pass. The test for above
                // 0 guards the remainder against division by zero.
                const std::int64_t months = step / Periods::month;
                labelled = months > 0 && bar.month() % months == 0;
            } else {
                const std::int64_t days = step / Periods::day;
                // With days = 5, the 5th, 10th and so on pass. On charts finer than a day the bar
                // must also open a new day, or all the bars of the 5th would be labelled.
                labelled =
                    days > 0 && bar.day() % days == 0 && (period >= Periods::day || type == DateChange::day);
            }
        }
        // With a step of a day or more every unmarked bar counts as a new day.
        if (step >= Periods::day && type == DateChange::none) {
            type = DateChange::day;
        }
        if (!labelled) {
            continue;
        }
        const QString text = labelText(type, it->time, period);
        // Six points of air are added to the text. A plain label is centred on the bar; a marked
        // one also reserves the right side for the separator's box and the text beside it. With a
        // width of 40 at c = 100, the plain label takes 80 to 120 and the marked one 80 to 154.
        const double w = textWidth(text) + 6;
        const double right = type == DateChange::none ? c + w / 2 : c + w + 14;
        lists[static_cast<std::size_t>(listOf(type))].push_back(
            ChartTimeScaleRendererItem{type, text, c - w / 2, right, c});
    }

    std::vector<Label> out;
    std::vector<std::pair<double, double>> taken;
    // Greedy placing: larger changes claim their intervals first, and within a rank newer bars go
    // before older ones, as the lists were filled from the right.
    for (int list = 4; list >= 0; --list) {
        for (const ChartTimeScaleRendererItem& item : lists[static_cast<std::size_t>(list)]) {
            Label label{item, false, std::nullopt};
            // Whole intervals: a label that covers a placed one is not placed.
            label.placed = std::none_of(taken.begin(), taken.end(), [&item](const auto& interval) {
                return item.leftBorder < interval.second && item.rightBorder > interval.first;
            });
            if (label.placed) {
                taken.emplace_back(item.leftBorder, item.rightBorder);
                // A label without space gets no separator either, as its box would land on the
                // neighbour's text.
                label.separator = separatorFor(item.dataChangeType, chartPeriod);
            }
            out.push_back(std::move(label));
        }
    }
    return out;
}

// Paints one label's nail and grid lines into a transparent image as tall as the chart frame, for
// `draw` to stamp at each label's x. Its y axis is the chart's own, so it must be drawn at y 0.
// The result is a null image when no frame height is linked or the size comes to less than one
// pixel.
QImage ChartTimeScaleRenderer::makeGridLineImage(const ChartWindowContainerBase& container,
                                                 double devicePixelRatio) const {
    if (!chart.frameHeight) {
        return {};
    }
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double w = settings->scaleGridPen.lineWidth;
    const double frame = chart.frameHeight();
    const double h = frame == 0 ? 1 : frame;
    // Size in device pixels, cut to whole ones: a pen 1 wide and a frame 600 high at ratio 2 make
    // 2 by 1200. A pen 0.5 wide at ratio 1 gives no column and so no image.
    const int columns = static_cast<int>(std::trunc(w * ratio));
    const int rows = static_cast<int>(std::trunc(h * ratio));
    if (columns <= 0 || rows <= 0) {
        return {};
    }
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    // Set before the painter opens, so that the drawing below is in points as elsewhere.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double middle = w * 0.5;
    // The nail takes the axis pen's colour and dashes but the grid pen's width, so it fills the
    // image's column just as the grid line does.
    painter.setPen(qPenOf(Pen::make(settings->scaleAxisPen.color, w, settings->scaleAxisPen.dashStyle)));
    painter.drawLine(QPointF(middle, rectangle.top()), QPointF(middle, rectangle.top() + 3));
    if (settings->scaleGridVisability) {
        painter.setPen(qPenOf(settings->scaleGridPen));
        for (const auto& pane : container.windows) {
            if (pane) {
                const QRectF client = pane->clientRectangle();
                painter.drawLine(QPointF(middle, client.top()), QPointF(middle, client.bottom()));
            }
        }
    }
    return image;
}

// Works from the back to the front: strip background and axis, then nails and grid lines for all
// labels, then texts and separators for the placed ones. Each thing drawn adds to `inkAreas` or,
// for grid lines set as pixels, to `gridPixelRuns`.
void ChartTimeScaleRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
                                  ChartRendererDrawingAdvancedParams*) {
    // Emptied before the early returns, so a pass that draws nothing leaves no areas from the
    // previous one.
    inkAreas.clear();
    gridPixelRuns.clear();
    if (window == nullptr) {
        return;
    }
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const std::shared_ptr<ChartWindowContainerBase> own = window->windowContainer.lock();
    if (!series || !series->cashItem() || !own || !own->mainWindow ||
        series->chartScreenData().storage.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, settings->scaleBackColor);
    const QRectF mainClient = own->mainWindow->clientRectangle();
    const QFontMetricsF metrics(settings->scaleFont);
    // The strip, the axis along its top (a pen's width either side) and
    // the texts in it, with a line of text to spare for glyphs past their
    // boxes.
    const double axisReach = std::max(1.0, qPenOf(settings->scaleAxisPen).widthF()) + 2;
    const double textReach = metrics.height() + 4;
    inkAreas.push_back(rectangle.adjusted(-textReach, -textReach, textReach, textReach));
    inkAreas.push_back(
        QRectF(QPointF(mainClient.left(), rectangle.top()), QPointF(mainClient.right(), rectangle.top()))
            .adjusted(-axisReach, -axisReach, axisReach, axisReach));
    // A column through every pane at x, a pen's width either side.
    const auto addColumn = [&](double x, double penWidth, const ChartWindowContainerBase& through,
                               std::vector<QRectF>& areas) {
        // At least 1 point even for a thinner pen, plus 2 to spare.
        const double reach = std::max(1.0, penWidth) + 2;
        for (const auto& pane : through.windows) {
            if (pane) {
                const QRectF paneClient = pane->clientRectangle();
                areas.push_back(QRectF(QPointF(x, paneClient.top()), QPointF(x, paneClient.bottom()))
                                    .adjusted(-reach, -reach, reach, reach));
            }
        }
    };
    // Drawn before the clip below is set, as it spans the main pane's width, not that of `window`.
    painter.setPen(qPenOf(settings->scaleAxisPen));
    painter.drawLine(QPointF(mainClient.left(), rectangle.top()),
                     QPointF(mainClient.right(), rectangle.top()));
    if (!window->pointConverter) {
        painter.restore();
        return;
    }
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    const QRectF client = window->clientRectangle();
    // Has to be read before `setClipRect`, after which the painter reports clipping in any case.
    const bool clippedBefore = painter.hasClipping();
    const QRectF clip(client.left(), own->rectangle.top(), client.width(), own->rectangle.height());
    // Limits lines and texts to the window's columns but leaves the container's full height open,
    // since grid lines and separators run through its other panes.
    painter.setClipRect(clip, Qt::IntersectClip);
    const std::vector<Label> labels = layout(*window);
    // The nail and grid line of every label, under the texts. A line whose
    // width is a whole number of pixels is drawn straight where the grid
    // image would put it (at the nearest pixel, with the same pens): one
    // stroke per pen instead of an image blended one pixel row at a time.
    const double lineWidth = settings->scaleGridPen.lineWidth;
    const double frame = chart.frameHeight ? chart.frameHeight() : 0;
    // A pen 0.5 wide at ratio 2 is exactly one pixel and qualifies; at ratio 1 it is half a pixel
    // and goes to the image branch. The last test mirrors the image's row count, so this branch
    // draws nothing where the image would have had no rows.
    if (chart.frameHeight && lineWidth * ratio == std::trunc(lineWidth * ratio) && lineWidth * ratio >= 1 &&
        std::trunc((frame == 0 ? 1 : frame) * ratio) > 0) {
        QList<QLineF> nails;
        QList<QLineF> lines;
        std::vector<QRectF> gridAreas;
        for (const Label& label : labels) {
            // The left edge is rounded to a device pixel, then half the width leads to the line's
            // centre. At x 100.3, ratio 2 and width 1, 200.6 rounds to 201, giving 100.5 and a
            // centre of 101.
            const double x = std::round(label.item.x * ratio) / ratio + lineWidth * 0.5;
            nails.append(QLineF(x, rectangle.top(), x, rectangle.top() + 3));
            if (settings->scaleGridVisability) {
                // Adds one area per existing pane, in the same order as the loop below adds lines.
                // The two lists must stay in step, because the stroked lines are reported by index
                // and looked up in `gridAreas`.
                addColumn(x, lineWidth, *own, gridAreas);
                for (const auto& pane : own->windows) {
                    if (pane) {
                        const QRectF paneClient = pane->clientRectangle();
                        lines.append(QLineF(x, paneClient.top(), x, paneClient.bottom()));
                    }
                }
            }
        }
        painter.setPen(
            qPenOf(Pen::make(settings->scaleAxisPen.color, lineWidth, settings->scaleAxisPen.dashStyle)));
        painter.drawLines(nails);
        if (!lines.isEmpty()) {
            // The clip when it is only this one (the runs are set only on a
            // painter moved by whole pixels at most).
            gridColumns_.draw(painter, qPenOf(settings->scaleGridPen), lines,
                              clippedBefore ? std::nullopt : std::optional<QRectF>(clip), &gridPixelRuns);
            // The lines stroked (not set as runs): their columns' areas tell
            // where they may have put ink.
            for (const qsizetype stroked : gridColumns_.strokedLastDraw()) {
                inkAreas.push_back(gridAreas[static_cast<std::size_t>(stroked)]);
            }
        }
    } else {
        // Pens that do not cover whole pixels are blended from an image, made once and reused for
        // all labels.
        const QImage grid = makeGridLineImage(*own, ratio);
        if (!grid.isNull()) {
            for (const Label& label : labels) {
                painter.drawImage(QPointF(label.item.x, 0), grid);
                // The whole image counts as ink, although most of it may be transparent.
                inkAreas.push_back(
                    QRectF(QPointF(label.item.x, 0), grid.deviceIndependentSize()).adjusted(-2, -2, 2, 2));
            }
        }
    }
    painter.setFont(settings->scaleFont);
    const int dpi = LabelTextLayouts::logicalDpiY(painter);
    // A second pass over the labels, so that no grid line of a later label crosses a text already
    // drawn.
    for (const Label& label : labels) {
        const ChartTimeScaleRendererItem& item = label.item;
        if (!label.placed) {
            continue;
        }
        const double width = textWidth(item.text);
        // A marked text starts 13 points right of the bar's middle, 6 points clear of the box,
        // which reaches 7. It ends inside the right border that `layout` reserved.
        const double textX = item.dataChangeType == DateChange::none ? item.x - width / 2 : item.x + 13;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(settings->scaleTextColor.currentColor());
        textLayouts_.draw(painter, QRectF(textX, rectangle.top(), width + 1, rectangle.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text, dpi);
        if (!label.separator) {
            continue;
        }
        // Drawn after the grid line at the same bar, so the separator's pen shows on top of it.
        const QPen separator = qPenOf(separatorPen(*settings, *label.separator));
        painter.setPen(separator);
        addColumn(item.x, separator.widthF(), container, inkAreas);
        for (const auto& pane : container.windows) {
            if (pane) {
                const QRectF paneClient = pane->clientRectangle();
                painter.drawLine(QPointF(item.x, paneClient.top()), QPointF(item.x, paneClient.bottom()));
            }
        }
        // A box 14 points wide centred on the bar, 2 points inside the strip at top and bottom; it
        // holds the separator's short text.
        const QRectF box(item.x - 7, rectangle.top() + 2, 14, rectangle.height() - 4);
        painter.fillRect(box, Colors::shared().color(ColorEntry::chart_TrackCursorColor));
        const QString marker = timeScaleText(markerKey(*label.separator));
        const double tw = textWidth(marker);
        const double th = metrics.height();
        painter.setPen(settings->textSeparatorColor);
        textLayouts_.draw(
            painter,
            QRectF(QRectF(box.x() + (14 - tw) * 0.5, box.y() + (box.height() - th) * 0.5, tw + 2, th)
                       .toAlignedRect()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, marker, dpi);
    }
    painter.restore();
}

// The period is not part of the cache key because it affects the text through the chosen format
// alone.
QString ChartTimeScaleRenderer::labelText(DateChange type, std::int64_t time, std::int64_t period) const {
    const LabelFormat format = labelFormat(type, period, *settings);
    // Six formats: the time in milliseconds and the format in one key.
    const qint64 key = static_cast<qint64>(static_cast<quint64>(time) << 3) | static_cast<qint64>(format);
    return labelTexts_.text(key, [&] {
        return formattedLabel(format, dateFromMilliseconds(time), labelTexts_.locale(), labelTexts_.zone());
    });
}

// Measures a text once and remembers its width. `layout` and `draw` both ask for the same texts,
// so the space reserved and the space drawn agree.
double ChartTimeScaleRenderer::textWidth(const QString& text) const {
    // A few hundred texts at most: the labels of the ranges shown lately.
    constexpr qsizetype kKept = 1024;
    // The whole cache is dropped on a new font, whose widths differ, or when it reaches 1024
    // entries, which bounds its memory without tracking age.
    if (!widthsFont_ || *widthsFont_ != settings->scaleFont || widths_.size() >= kKept) {
        widths_.clear();
        widthsFont_ = settings->scaleFont;
    }
    const auto found = widths_.constFind(text);
    if (found != widths_.cend()) {
        return found.value();
    }
    const double width = QFontMetricsF(settings->scaleFont).horizontalAdvance(text);
    widths_.insert(text, width);
    return width;
}

// Builds a menu with a submenu of four separator switches, owned by the caller. A click outside
// the strip, or a hidden renderer, gives null.
std::unique_ptr<QMenu> ChartTimeScaleRenderer::fillContextMenu(ChartMouseEvent& event) {
    if (!visible() || !rectangle.contains(event.location)) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>();
    QMenu* separators = menu->addMenu(timeScaleText("Chart.chartWindow.separators"));
    // The menu may outlive the chart, so the actions hold the settings weakly and a copy of the
    // refresh closure, not `this`.
    const std::weak_ptr<ChartTimeScaleRendererSettings> weakSettings = settings;
    const std::function<void(bool, bool)> refresh = chart.refresh;
    using Switch = bool ChartTimeScaleRendererSettings::*;
    struct Item {
        const char* key;
        Switch flag;
    };
    std::vector<std::pair<QAction*, Switch>> items;
    for (const Item& item :
         {Item{"ChartCashItemChangeType.Day.long", &ChartTimeScaleRendererSettings::daySeparatorVisability},
          Item{"ChartCashItemChangeType.Week.long", &ChartTimeScaleRendererSettings::weekSeparatorVisability},
          Item{"ChartCashItemChangeType.Month.long",
               &ChartTimeScaleRendererSettings::monthSeparatorVisability},
          Item{"ChartCashItemChangeType.Year.long",
               &ChartTimeScaleRendererSettings::yearSeparatorVisability}}) {
        QAction* action = separators->addAction(timeScaleText(item.key));
        action->setCheckable(true);
        action->setChecked((*settings).*item.flag);
        const Switch flag = item.flag;
        // Flips the stored flag and does not read the action's check mark, so the setting decides
        // even if the mark was out of date. The submenu is the context object, which ends the
        // connection when it is destroyed.
        QObject::connect(action, &QAction::triggered, separators, [weakSettings, flag, refresh] {
            const std::shared_ptr<ChartTimeScaleRendererSettings> held = weakSettings.lock();
            if (!held) {
                return;
            }
            (*held).*flag = !((*held).*flag);
            if (refresh) {
                refresh(false, false);
            }
        });
        items.emplace_back(action, flag);
    }
    // The flags can also change through the property rows while this menu exists, so the check
    // marks are read again each time the submenu opens.
    QObject::connect(separators, &QMenu::aboutToShow, separators, [weakSettings, items] {
        if (const std::shared_ptr<ChartTimeScaleRendererSettings> held = weakSettings.lock()) {
            for (const auto& [action, flag] : items) {
                action->setChecked((*held).*flag);
            }
        }
    });
    return menu;
}

// Builds the rows of the settings panel from the values in force now; each row carries a closure
// that writes its change back. Both the main pane and the trading tools are needed, and without
// either the list is empty. Priorities fall from 1212 in the order the rows are added.
DynPropertyList ChartTimeScaleRenderer::properties() {
    const std::shared_ptr<ChartWindow> mainWindow = chart.mainWindow ? chart.mainWindow() : nullptr;
    const std::shared_ptr<TradingToolsFit> tools = chart.tradingTools ? chart.tradingTools() : nullptr;
    if (!mainWindow || !tools) {
        return {};
    }
    constexpr EPropertyGroupID group = EPropertyGroupID::timeScale;
    constexpr EPropertySubGroupID sub = EPropertySubGroupID::view;
    const std::weak_ptr<ChartTimeScaleRendererSettings> weakSettings = settings;
    const std::weak_ptr<ChartWindow> weakWindow = mainWindow;
    const std::weak_ptr<TradingToolsFit> weakTools = tools;
    const std::function<void(bool, bool)> refreshChart = chart.refresh;
    // Changes made through a row: the settings are gone with the chart.
    const auto change = [weakSettings, refreshChart](bool priceScale, auto apply) {
        return [weakSettings, refreshChart, priceScale, apply](auto value) {
            if (const std::shared_ptr<ChartTimeScaleRendererSettings> held = weakSettings.lock()) {
                // A check box row tells its value as it is made: no change, no refresh.
                if (!apply(*held, value)) {
                    return;
                }
                if (refreshChart) {
                    refreshChart(priceScale, false);
                }
            }
        };
    };
    const auto label = [&](const char* title, int priority) {
        auto row = std::make_shared<LabelDynProperty>(localized(title), group, sub);
        row->priority = priority;
        return row;
    };
    const auto check = [&](const char* key, bool value, int priority, std::function<void(bool)> closure) {
        auto row = std::make_shared<BoolDynProperty>(
            value, DynProperty::localizedInit(key, key, std::nullopt, group, sub), std::move(closure));
        row->priority = priority;
        return row;
    };
    const auto lineStyle = [&](const char* key, const Pen& pen, int priority,
                               std::function<void(const Pen&)> closure) {
        auto row = std::make_shared<LineStyleDynProperty>(pen, key, key, std::nullopt, group, sub,
                                                          std::move(closure));
        row->priority = priority;
        return row;
    };
    using Settings = ChartTimeScaleRendererSettings;
    DynPropertyList list;
    list.push_back(label("property.timeGrid", 1212));
    list.push_back(check(
        "property.showGridTime", settings->scaleGridVisability, 1211,
        change(true, [](Settings& s, bool v) { return std::exchange(s.scaleGridVisability, v) != v; })));
    list.push_back(lineStyle("property.gridTimeStyle", settings->scaleGridPen, 1210,
                             change(true, [](Settings& s, const Pen& v) {
                                 s.scaleGridPen = v;
                                 // Called once the new pen is stored, so it works on the user's
                                 // choice and not the previous pen.
                                 s.followPaletteGrid();
                                 return true;
                             })));
    auto colour = std::make_shared<ColorDynProperty>(settings->scaleTextColor, "property.Color",
                                                     "property.textColor", std::nullopt, group, sub,
                                                     change(true, [](Settings& s, const KXColor& v) {
                                                         s.scaleTextColor = v;
                                                         return true;
                                                     }));
    colour->priority = 1208;
    list.push_back(colour);
    list.push_back(label("property.zoom", 1207));
    // This row changes the pane itself and not the settings, so it holds the window weakly and has
    // its own closure.
    auto zoom = std::make_shared<DoubleRadioBoxProperty>(
        mainWindow->autoScale, "property.autoScale", true, "property.autoScale", std::nullopt,
        localized("property.autoScale"), localized("property.manualScale"), group, sub,
        [weakWindow, refreshChart](bool automatic) {
            if (const std::shared_ptr<ChartWindow> window = weakWindow.lock()) {
                window->autoScale = automatic;
                if (refreshChart) {
                    refreshChart(true, false);
                }
            }
        });
    zoom->priority = 1206;
    list.push_back(zoom);
    // One closure maker serves both fit rows, with `alerts` choosing which pair of getter and
    // setter is used. An unchanged value returns early, so building the row causes no refresh.
    const auto fit = [weakTools, refreshChart](bool alerts) {
        return [weakTools, refreshChart, alerts](bool value) {
            if (const std::shared_ptr<TradingToolsFit> held = weakTools.lock()) {
                if ((alerts ? held->fitAlerts() : held->fitOrdersPositions()) == value) {
                    return;
                }
                alerts ? held->setFitAlerts(value) : held->setFitOrdersPositions(value);
                if (refreshChart) {
                    refreshChart(false, false);
                }
            }
        };
    };
    list.push_back(check("property.fitOrdersPositions", tools->fitOrdersPositions(), 1205, fit(false)));
    // Without the `allowAlerts` closure the alerts row is left out, the same as when it answers
    // no.
    if (chart.allowAlerts && chart.allowAlerts()) {
        list.push_back(check("property.fit_alorts", tools->fitAlerts(), 1201, fit(true)));
    }
    list.push_back(label("property.separators", 1000));
    struct Row {
        const char* show;
        const char* style;
        // Pointers to members let one loop build the rows of all four units.
        bool Settings::*flag;
        Pen Settings::*pen;
    };
    // Counts down by one per row, so each switch is followed by its style: 999 and 998 for the
    // day, down to 993 and 992 for the year.
    int priority = 999;
    for (const Row& row : {Row{"property.showDay", "property.dayStyle", &Settings::daySeparatorVisability,
                               &Settings::daySeparatorPen},
                           Row{"property.showWeak", "property.weakStyle", &Settings::weekSeparatorVisability,
                               &Settings::weekSeparatorPen},
                           Row{"property.showMonth", "property.monthStyle",
                               &Settings::monthSeparatorVisability, &Settings::monthSeparatorPen},
                           Row{"property.showYear", "property.yearStyle", &Settings::yearSeparatorVisability,
                               &Settings::yearSeparatorPen}}) {
        // Copied out of `row`, which ends with the loop, so the closures keep the member pointers
        // by value.
        const auto flag = row.flag;
        const auto pen = row.pen;
        list.push_back(
            check(row.show, (*settings).*flag, priority--,
                  change(false, [flag](Settings& s, bool v) { return std::exchange(s.*flag, v) != v; })));
        list.push_back(lineStyle(row.style, (*settings).*pen, priority--,
                                 change(false, [pen](Settings& s, const Pen& v) {
                                     s.*pen = v;
                                     return true;
                                 })));
    }
    return list;
}

} // namespace quantelo
