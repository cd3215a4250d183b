/*
 * Measures a plate and then paints it, in two passes that share the per-line widths, texts and
 * kept layouts. The value texts come from the source through performRead, measure turns them into
 * widths, and draw lays the parts out from left to right with what the last measure left behind. A
 * changed name, font or value therefore needs a new measure before draw for the boxes to fit it.
 * Drawing also sets the rectangles of the parts, so these describe the last painted position.
 */
#include "chart/renderers/PlateBase.h"

#include "chart/renderers/ChartCashItemSeries.h"
#include "controls/views/Font.h"
#include "history/series/CashItem.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quantelo {

// A virtual call in a constructor stays in the class being built, so an override of loadStyle in a
// derived plate does not run here.
PlateBase::PlateBase() { loadStyle(); }

// May run again on a living plate. No kept layout or box picture is cleared here: measure compares
// the font with each kept text, and fillBox compares the colour with its picture.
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

// The lists only grow, so after this call each index below linesCount is valid, and a line that
// goes away and comes back finds its old width. New lines start at width 0 with an empty text; a
// negative count is taken as 0.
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
    if (const std::shared_ptr<PlateBase> self = weak_from_this().lock()) {
        // One request gives exactly one list, empty if the plate has no lines or source, so
        // front() has something to return.
        return measure(readValueTexts({self}, series, bar).front());
    }
    // A plate no shared pointer owns reads for itself.
    std::vector<QString> texts;
    if (const std::shared_ptr<CashItem> source = valueSource(); source && linesCount() > 0) {
        const ChartCashItemSeriesSettings* settings = series != nullptr ? &series->settings() : nullptr;
        const int lines = linesCount();
        // The lambda borrows locals by reference, which holds only because the read is
        // synchronous: texts must be filled before measure uses it.
        source->performRead([&texts, this, bar, lines, settings] { texts = textsAt(bar, lines, settings); });
    }
    return measure(texts);
}

std::vector<QString> PlateBase::textsAt(std::int64_t bar, int lines,
                                        const ChartCashItemSeriesSettings* settings) const {
    std::vector<QString> texts(static_cast<std::size_t>(std::max(0, lines)));
    for (int line = 0; line < lines; ++line) {
        if (isLineVisible(line)) {
            texts[static_cast<std::size_t>(line)] = valueText(bar, line, settings);
        }
    }
    return texts;
}

std::vector<std::vector<QString>>
PlateBase::readValueTexts(const std::vector<std::shared_ptr<PlateBase>>& plates,
                          const ChartCashItemSeries* series, std::int64_t bar) {
    std::vector<ValueRequest> requests;
    requests.reserve(plates.size());
    for (const auto& plate : plates) {
        requests.push_back({plate, series, bar});
    }
    return readValueTexts(requests);
}

std::vector<std::vector<QString>> PlateBase::readValueTexts(const std::vector<ValueRequest>& requests) {
    // Sized once and never resized afterwards: the readings below keep pointers to its elements.
    std::vector<std::vector<QString>> texts(requests.size());
    // The requests reading each source, in order, and their plates' lines
    // (counted here, on the main thread).
    std::vector<std::pair<std::shared_ptr<CashItem>, std::vector<std::size_t>>> sources;
    std::vector<int> lines(requests.size(), 0);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const std::shared_ptr<PlateBase>& plate = requests[i].plate;
        lines[i] = plate ? plate->linesCount() : 0;
        if (lines[i] <= 0) {
            continue;
        }
        std::shared_ptr<CashItem> source = plate->valueSource();
        if (!source) {
            continue;
        }
        // Groups requests by source, in order of first appearance. Requests 0, 1 and 2 on sources
        // A, B and A become A with {0, 2} and B with {1}, so two reads serve three plates.
        const auto same = std::find_if(sources.begin(), sources.end(),
                                       [&source](const auto& entry) { return entry.first == source; });
        if (same != sources.end()) {
            same->second.push_back(i);
        } else {
            sources.emplace_back(std::move(source), std::vector<std::size_t>{i});
        }
    }
    for (const auto& [source, readers] : sources) {
        // One hop for all lines of all its plates; the plates are held
        // weakly, and nothing here waits for the main thread.
        struct Reading {
            std::weak_ptr<PlateBase> plate;
            const ChartCashItemSeriesSettings* settings;
            std::int64_t bar;
            int lines;
            std::vector<QString>* texts;
        };
        std::vector<Reading> readings;
        readings.reserve(readers.size());
        for (const std::size_t i : readers) {
            // The settings are borrowed from the series, not copied, so the series has to outlive
            // the read.
            const ChartCashItemSeries* series = requests[i].series;
            readings.push_back({requests[i].plate, series != nullptr ? &series->settings() : nullptr,
                                requests[i].bar, lines[i], &texts[i]});
        }
        source->performRead([&readings] {
            for (const Reading& reading : readings) {
                if (const std::shared_ptr<PlateBase> plate = reading.plate.lock()) {
                    *reading.texts = plate->textsAt(reading.bar, reading.lines, reading.settings);
                }
            }
        });
    }
    return texts;
}

// Stores what draw needs (name size, texts, box widths, total width) besides returning the total.
double PlateBase::measure(const std::vector<QString>& texts) {
    fitLines();
    // Each kept text lays itself out again when the font changed.
    const QFont textFont = font.value_or(QFont());
    name_.set(name(), textFont);
    stringHeight = name_.height();
    nameWidth = name_.width();
    // Pixels over the device pixel ratio give points: an image 32 pixels wide at ratio 2 takes 16.
    const double eye =
        indicatorsVisible.isNull() ? 0 : indicatorsVisible.width() / indicatorsVisible.devicePixelRatio();
    // With the default paddings, an eye 16 wide and a name 50 wide, this is 4 + 16 + 2 + 50 + 2 +
    // 16 + 2 + 1 = 93 before any value box.
    double width = closePadding + eye + namePadding + nameWidth + settingsPadding + eye + settingsPadding + 1;

    const int lines = linesCount();
    if (measuredValues_.size() < lastTexts.size()) {
        measuredValues_.resize(lastTexts.size());
    }
    static const QString none;
    for (int i = 0; i < lines; ++i) {
        // A hidden line adds no width, and keeps its last text and box width for when it shows
        // again.
        if (!isLineVisible(i)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        lastTexts[index] = index < texts.size() ? texts[index] : none;
        SingleLineText& kept = measuredValues_[index];
        kept.set(lastTexts[index], textFont);
        const double textWidth = kept.width();
        // The 4 extra points let a text vary a little without moving the row. A text 40 wide makes
        // the box 44; one of 43 leaves it so; one of 45 makes it 49.
        if (lastWidths[index] < textWidth) {
            lastWidths[index] = textWidth + 4;
        }
        width += lastWidths[index] + linePadding;
    }
    lastWidth = width;
    return width;
}

void PlateBase::fillBox(QPainter& painter, std::size_t line, const QRectF& box, double radius,
                        const QColor& colour) {
    const auto path = [radius](const QRectF& area) {
        QPainterPath rounded;
        rounded.setFillRule(Qt::WindingFill);
        rounded.addRoundedRect(area, radius, radius);
        return rounded;
    };
    // The kept picture gives the very pixels only when it is blended 1:1
    // into a premultiplied image, fully opaque, over what is there.
    const QPaintDevice* device = painter.device();
    const bool blended =
        device != nullptr && device->devType() == QInternal::Image &&
        static_cast<const QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied &&
        painter.deviceTransform().type() == QTransform::TxNone && painter.opacity() == 1 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        painter.testRenderHint(QPainter::Antialiasing) && box.width() > 0 && box.height() > 0;
    if (!blended) {
        painter.fillPath(path(box), colour);
        return;
    }
    // Drawn in the picture at the box's place within its first pixel, so
    // that each pixel gets the coverage it gets in place.
    const double left = std::floor(box.x());
    // floor rather than a cast, so that the offset stays in [0, 1) left of zero too: x = 20.25
    // gives 20 and 0.25, x = -0.25 gives -1 and 0.75. A box moved by whole pixels keeps its offset
    // and so its picture.
    const double top = std::floor(box.y());
    const QPointF offset(box.x() - left, box.y() - top);
    if (boxTiles_.size() <= line) {
        boxTiles_.resize(line + 1);
    }
    BoxTile& tile = boxTiles_[line];
    // Compared exactly: QPointF and QSizeF compare fuzzily.
    const bool same = !tile.image.isNull() && tile.width == box.width() && tile.height == box.height() &&
                      tile.offsetX == offset.x() && tile.offsetY == offset.y() && tile.radius == radius &&
                      tile.colour == colour;
    if (!same) {
        // Room for the partly covered last pixel and one more: offset 0.25 and width 44 give
        // ceil(44.25) + 1 = 46 pixels.
        tile.image = QImage(static_cast<int>(std::ceil(offset.x() + box.width())) + 1,
                            static_cast<int>(std::ceil(offset.y() + box.height())) + 1,
                            QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and those outside the rounded corners must stay
        // clear when the picture is blended.
        tile.image.fill(Qt::transparent);
        // This painter ends with the block, before the picture is drawn onto the target.
        QPainter picture(&tile.image);
        picture.setRenderHint(QPainter::Antialiasing, true);
        picture.fillPath(path(QRectF(offset, box.size())), colour);
        tile.width = box.width();
        tile.height = box.height();
        tile.offsetX = offset.x();
        tile.offsetY = offset.y();
        tile.radius = radius;
        tile.colour = colour;
    }
    painter.drawImage(QPointF(left, top), tile.image);
}

void PlateBase::draw(QPainter& painter, double x, double y, double height, double referenceHeight) {
    // Lines gained since the last measure get a width of 0 and an empty text here, so the loop
    // below can index them.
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
    // The hit rectangle takes the full row height, while the image is centred in it at its own
    // height.
    closeRectangle = QRectF(x + closePadding, y, cw, height);
    // The pressed image is drawn at the size of the normal one, so pressing does not move the
    // name.
    const QImage& cross = closePressed && !closeClick.isNull() ? closeClick : closeDef;
    if (!cross.isNull()) {
        painter.drawImage(QRectF(x + closePadding, midY - ch / 2, cw, ch), cross);
    }

    const bool active = hover() || selected;
    // Stays on through the value boxes, since fillBox uses its kept pictures only on an
    // antialiased painter.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(active ? plateTextColorActive : plateTextColorNotActive);
    const QRectF nameRect(closeRectangle.right() + namePadding, midY - stringHeight / 2, nameWidth,
                          stringHeight);
    const QString shownName = name();
    // The name may have changed since it was measured; the new one is then laid out by Qt, in the
    // width measured for the old.
    if (name_.isSet() && name_.text() == shownName && name_.font() == textFont) {
        name_.draw(painter, nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    } else {
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownName);
    }

    double right = nameRect.right();
    const QColor valueColor = active ? plateLineActiveTextColor : plateLineNotActiveTextColor;
    const int lines = linesCount();
    for (int i = 0; i < lines; ++i) {
        if (!isLineVisible(i)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        const QRectF box(right + linePadding, y + 3, lastWidths[index], height - 6);
        // Corners of 3 need sides longer than 6. A row 20 high leaves a box of 14 with round
        // corners; a row 12 high leaves 6 and square ones.
        const double radius = box.width() > 6 && box.height() > 6 ? 3 : 0;
        fillBox(painter, index, box, radius, lineColor(i));
        const QRectF textRect(box.x(), midY - stringHeight / 2 + 1, lastWidths[index], stringHeight);
        painter.setPen(valueColor);
        // A text measured to fit (with a point to spare) is drawn as it is;
        // any other is shortened to the box.
        constexpr int centred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        // measuredValues_ grows only in measure, so it can be shorter than the line count when
        // lines were added since.
        const SingleLineText* measured = index < measuredValues_.size() ? &measuredValues_[index] : nullptr;
        if (measured != nullptr && measured->isSet() && measured->text() == lastTexts[index] &&
            measured->font() == textFont && measured->width() + 1 <= textRect.width()) {
            measured->draw(painter, textRect, centred);
        } else {
            painter.drawText(
                textRect, centred,
                QFontMetricsF(textFont).elidedText(lastTexts[index], Qt::ElideRight, textRect.width()));
        }
        // The next box, or the eye icon after the last one, starts from this edge.
        right = textRect.right();
    }

    const QImage& eyeImage =
        visibility() || indicatorsUnvisible.isNull() ? indicatorsVisible : indicatorsUnvisible;
    // Both states take their size from the same image, so switching visibility does not shift or
    // scale the icon.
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
    // Runs from the cross to the eye icon. With a width of 93, both images 16 wide and no value
    // box, it covers 16 to 74 from x, and the icon starts at 4 + 16 + 2 + 50 + 2 = 74.
    editRectangle = QRectF(x + cw, y, lastWidth - iw - cw - 3, height);

    // Off again, so that the one-pixel dividers are not smeared over two columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(plateDividerColor);
    painter.drawLine(QPointF(clientRectangle.left(), editRectangle.top()),
                     QPointF(clientRectangle.left(), editRectangle.bottom()));
    painter.drawLine(QPointF(clientRectangle.right(), editRectangle.top()),
                     QPointF(clientRectangle.right(), editRectangle.bottom()));
    painter.restore();
    (void)referenceHeight;
    // Records the measured width, which is 5 less than that of the painted band.
    indicatorTestPlate = IndicatorTestPlate{shownName, x, y, lastWidth, height};
}

} // namespace quantelo
