/*
 * Paints a one-line countdown near the lower right corner of a chart window and supplies the
 * settings rows that switch and colour it. Each draw asks the bar series for the words, measures
 * them only when text or font differ from the last measurement, records in inkArea where ink may
 * land, then fills two backgrounds and draws the text. Both colours are stored as light/dark pairs
 * and resolved at paint time, so a theme switch needs no change to the fields. The rows write into
 * the renderer and reach the chart only through the closures of its link.
 */
#include "chart/renderers/ChartTimeToNextBarRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quantelo {

// Both pairs start equal to the palette's entries, which is the state shownColor takes as
// following the palette.
ChartTimeToNextBarRenderer::ChartTimeToNextBarRenderer(ChartLink link)
    : chart(std::move(link)), timeToNextBarFontColor(themedColor(ColorEntry::chart_TimeToNextBar)),
      timeToNextBarBackColor(themedColor(ColorEntry::windowsBackground)) {}

namespace {

// A pair that follows the palette (each theme's colour of the entry) is drawn
// in the palette's colour of the moment; any other in its theme's half.
QColor shownColor(const KXColor& pair, ColorEntry entry) {
    const KXColor palette = themedColor(entry);
    // Both halves must match: a pair that differs from the palette in one theme only counts as
    // custom in both themes.
    if (pair.light == palette.light && pair.dark == palette.dark) {
        return Colors::shared().color(entry);
    }
    return pair.currentColor();
}

} // namespace

QString ChartTimeToNextBarRenderer::text() const {
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const std::shared_ptr<CashItem> item = series ? series->cashItem() : nullptr;
    if (!item) {
        return {};
    }
    // The bar series' last bar and period live on its queue.
    std::string words;
    // The lambda writes to a local by reference and the result is read on the next line, so this
    // relies on perform having run it before returning.
    item->perform([&] { words = item->timeToNextBarText(); });
    return QString::fromStdString(words);
}

QRectF ChartTimeToNextBarRenderer::labelRectangle(const QRectF& client, const QSizeF& size) {
    // For a client area ending at x 800 and y 600 and a text of 60 by 14, the label starts at 738,
    // 566 and ends at 798, 580.
    return QRectF(client.right() - size.width() - 2, client.bottom() - 20 - size.height(), size.width(),
                  size.height());
}

void ChartTimeToNextBarRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                      ChartRendererDrawingAdvancedParams* params) {
    // Cleared before the early returns, so a pass that draws nothing leaves no old area behind.
    inkArea = QRectF();
    if (!visible() || params == nullptr || params->mainPriceRenderer == nullptr || window == nullptr ||
        !chart.series || !chart.series()) {
        return;
    }
    const QString words = text();
    if (words.isEmpty()) {
        return;
    }
    const QRectF client = window->clientRectangle();
    painter.save();
    // IntersectClip narrows a clip the painter already has instead of replacing it.
    painter.setClipRect(client, Qt::IntersectClip);
    const QFont font = timeToNextBarFont.value_or(QFont());
    painter.setFont(font);
    // The text changes once a second: measured once for its font.
    if (!measuredFont_ || *measuredFont_ != font || measuredText_ != words) {
        // The huge rectangle is only room to lay the line out in; the size kept is that of the
        // text.
        measuredSize_ =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, words).size();
        measuredFont_ = font;
        measuredText_ = words;
    }
    const QSizeF size = measuredSize_;
    const QRectF label = labelRectangle(client, size);
    // Under the clip: the label, a line of its text to spare for glyphs.
    const double reach = size.height() + 2;
    // With a text 14 high, reach is 16: a label from x 738 to 798 in a client area from 0 to 800
    // gives 722 to 801, cut on the right by the widened client area.
    inkArea = label.adjusted(-reach, -reach, reach, reach) & client.adjusted(-1, -1, 1, 1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (const std::optional<QColor> background =
            chart.backgroundColor ? chart.backgroundColor() : std::nullopt) {
        // This rectangle lies wholly inside the label box filled next, so it shows only as far as
        // that box's colour is not opaque.
        painter.fillRect(QRectF(label.left() + 1, label.top(), label.width() - 2, label.height() - 3),
                         *background);
    }
    // The text run's own background, then the text.
    painter.fillRect(label, shownColor(timeToNextBarBackColor, ColorEntry::windowsBackground));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A clear text colour (as charts saved it before) stands for the theme's.
    const QColor ink = shownColor(timeToNextBarFontColor, ColorEntry::chart_TimeToNextBar);
    // Only an alpha of exactly 0 is replaced; a faint but visible colour is drawn as it is.
    painter.setPen(ink.alpha() > 0 ? ink : Colors::shared().color(ColorEntry::chart_TimeToNextBar));
    textLayouts_.draw(painter, label, Qt::TextSingleLine, words);
    painter.restore();
}

DynPropertyList ChartTimeToNextBarRenderer::properties() {
    const EPropertyGroupID group = EPropertyGroupID::view;
    const EPropertySubGroupID sub = EPropertySubGroupID::view;
    // The row closures capture a raw this, so each has to test this weak flag before it touches a
    // member.
    const std::weak_ptr<bool> weak = alive_;
    DynPropertyList list;
    list.push_back(std::make_shared<LabelDynProperty>(localized("chart.timeToNextBar"), group, sub));
    list.push_back(std::make_shared<BoolDynProperty>(visible(),
                                                     DynProperty::localizedInit("property.showTimeToNextBar",
                                                                                "property.showTimeToNextBar",
                                                                                std::nullopt, group, sub),
                                                     [this, weak](bool value) {
                                                         // A check box row tells its value as it is made: no
                                                         // change, no refresh.
                                                         if (weak.expired() || visible() == value) {
                                                             return;
                                                         }
                                                         setVisible(value);
                                                         if (chart.refresh) {
                                                             chart.refresh();
                                                         }
                                                     }));
    // A pair stored while it followed the palette follows it again.
    const auto colour = [this, weak](KXColor ChartTimeToNextBarRenderer::*field, ColorEntry entry) {
        // One setter serves both colours: the member pointer selects the field and entry the
        // palette colour it is compared with. A missing value leaves the field as it was.
        return [this, weak, field, entry](const std::optional<KXColor>& value) {
            if (weak.expired() || !value) {
                return;
            }
            this->*field = followingPalette(*value, entry);
            // A colour needs only a repaint, whereas the switch above asks for a refresh of the
            // chart.
            if (chart.redisplay) {
                chart.redisplay();
            }
        };
    };
    list.push_back(std::make_shared<ColorDoubleDynProperty>(
        timeToNextBarFontColor, timeToNextBarBackColor, "property.Color", "property.textColor",
        "property.backColor", std::nullopt, group, sub,
        colour(&ChartTimeToNextBarRenderer::timeToNextBarFontColor, ColorEntry::chart_TimeToNextBar),
        colour(&ChartTimeToNextBarRenderer::timeToNextBarBackColor, ColorEntry::windowsBackground)));
    return list;
}

} // namespace quantelo
