#include "chart/renderers/PlateBase.h"

#include "chart/renderers/ChartCashItemSeries.h"
#include "controls/views/Font.h"
#include "history/series/CashItem.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>

namespace quantelo {

namespace {

QRectF textBounds(const QFontMetricsF& metrics, const QString& text) {
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                text);
}

} // namespace

PlateBase::PlateBase() { loadStyle(); }

void PlateBase::loadStyle() {
    font = Font::chartPlate();
    closeDef = namedImage(QStringLiteral("closePlate"));
    closeClick = namedImage(QStringLiteral("closeCrossActive"));
    indicatorsVisible = namedImage(QStringLiteral("visible"));
    indicatorsUnvisible = namedImage(QStringLiteral("non-visible"));
    const Colors& colors = Colors::shared();
    plateDefaultBrush = colors.color(ColorEntry::chart_plateDefaultBrush);
    plateSelectedBrush = colors.color(ColorEntry::chart_plateSelectedBrush);
    plateLineNotActiveTextColor = colors.color(ColorEntry::chart_plateLineNotActiveTextColor);
    plateLineActiveTextColor = colors.color(ColorEntry::chart_plateLineActiveTextColor);
    plateTextColorActive = colors.color(ColorEntry::chart_plateTextColorActive);
    plateTextColorNotActive = colors.color(ColorEntry::chart_plateTextColorNotActive);
    plateDividerColor = colors.color(ColorEntry::chart_plateDivider);
}

QString PlateBase::valueText(std::int64_t, int, const ChartCashItemSeriesSettings*) const {
    return QStringLiteral("---");
}

QColor PlateBase::lineColor(int) const { return QColor(Qt::gray); }

void PlateBase::fitLines() {
    const auto lines = static_cast<std::size_t>(std::max(0, linesCount()));
    if (lastWidths.size() < lines) {
        lastWidths.resize(lines, 0);
    }
    if (lastTexts.size() < lines) {
        lastTexts.resize(lines);
    }
}

double PlateBase::calculateWidth(const ChartCashItemSeries* series, std::int64_t bar) {
    fitLines();
    const QFontMetricsF metrics(font.value_or(QFont()));
    const QRectF nameBounds = textBounds(metrics, name());
    stringHeight = nameBounds.height();
    nameWidth = nameBounds.width();
    const double eye =
        indicatorsVisible.isNull() ? 0 : indicatorsVisible.width() / indicatorsVisible.devicePixelRatio();
    double width = closePadding + eye + namePadding + nameWidth + settingsPadding + eye + settingsPadding + 1;

    const int lines = linesCount();
    std::vector<QString> texts(static_cast<std::size_t>(std::max(0, lines)));
    if (const std::shared_ptr<CashItem> source = valueSource(); source && lines > 0) {
        const ChartCashItemSeriesSettings* settings = series != nullptr ? &series->settings() : nullptr;
        // One hop for all lines; the plate is held weakly, and nothing here
        // waits for the main thread.
        const std::weak_ptr<PlateBase> weak = weak_from_this();
        const bool shared = !weak.expired();
        source->perform([&texts, weak, shared, this, bar, lines, settings] {
            const std::shared_ptr<PlateBase> plate = weak.lock();
            if (shared && !plate) {
                return;
            }
            for (int i = 0; i < lines; ++i) {
                if (isLineVisible(i)) {
                    texts[static_cast<std::size_t>(i)] = valueText(bar, i, settings);
                }
            }
        });
    }
    for (int i = 0; i < lines; ++i) {
        if (!isLineVisible(i)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        lastTexts[index] = texts[index];
        const double textWidth = textBounds(metrics, texts[index]).width();
        if (lastWidths[index] < textWidth) {
            lastWidths[index] = textWidth + 4;
        }
        width += lastWidths[index] + linePadding;
    }
    lastWidth = width;
    return width;
}

void PlateBase::draw(QPainter& painter, double x, double y, double height, double referenceHeight) {
    fitLines();
    painter.save();
    const QFont textFont = font.value_or(QFont());
    painter.setFont(textFont);
    clientRectangle = QRectF(x, y, lastWidth + 5, height);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(clientRectangle, selected ? plateSelectedBrush : plateDefaultBrush);
    const double midY = clientRectangle.center().y();

    const double cw = closeDef.isNull() ? 0 : closeDef.width() / closeDef.devicePixelRatio();
    const double ch = closeDef.isNull() ? 0 : closeDef.height() / closeDef.devicePixelRatio();
    closeRectangle = QRectF(x + closePadding, y, cw, height);
    const QImage& cross = closePressed && !closeClick.isNull() ? closeClick : closeDef;
    if (!cross.isNull()) {
        painter.drawImage(QRectF(x + closePadding, midY - ch / 2, cw, ch), cross);
    }

    const bool active = hover() || selected;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(active ? plateTextColorActive : plateTextColorNotActive);
    const QRectF nameRect(closeRectangle.right() + namePadding, midY - stringHeight / 2, nameWidth,
                          stringHeight);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name());

    double right = nameRect.right();
    const QColor valueColor = active ? plateLineActiveTextColor : plateLineNotActiveTextColor;
    const QFontMetricsF metrics(textFont);
    const int lines = linesCount();
    for (int i = 0; i < lines; ++i) {
        if (!isLineVisible(i)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        const QRectF box(right + linePadding, y + 3, lastWidths[index], height - 6);
        const double radius = box.width() > 6 && box.height() > 6 ? 3 : 0;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, lineColor(i));
        const QRectF textRect(box.x(), midY - stringHeight / 2 + 1, lastWidths[index], stringHeight);
        painter.setPen(valueColor);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(lastTexts[index], Qt::ElideRight, textRect.width()));
        right = textRect.right();
    }

    const QImage& eyeImage =
        visibility() || indicatorsUnvisible.isNull() ? indicatorsVisible : indicatorsUnvisible;
    const double iw = indicatorsUnvisible.isNull()
                          ? 0
                          : indicatorsUnvisible.width() / indicatorsUnvisible.devicePixelRatio();
    const double ih = indicatorsUnvisible.isNull()
                          ? 0
                          : indicatorsUnvisible.height() / indicatorsUnvisible.devicePixelRatio();
    indicatorsRectangle = QRectF(right + settingsPadding, y, iw, height);
    if (!eyeImage.isNull()) {
        painter.drawImage(QRectF(right + settingsPadding, midY - ih / 2, iw, ih), eyeImage);
    }
    editRectangle = QRectF(x + cw, y, lastWidth - iw - cw - 3, height);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(plateDividerColor);
    painter.drawLine(QPointF(clientRectangle.left(), editRectangle.top()),
                     QPointF(clientRectangle.left(), editRectangle.bottom()));
    painter.drawLine(QPointF(clientRectangle.right(), editRectangle.top()),
                     QPointF(clientRectangle.right(), editRectangle.bottom()));
    painter.restore();
    (void)referenceHeight;
    indicatorTestPlate = IndicatorTestPlate{name(), x, y, lastWidth, height};
}

} // namespace quantelo
