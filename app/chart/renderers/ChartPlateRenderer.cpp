/*
 * Draws the row of plates in a pane's header and answers the mouse over it. updatePlates joins the
 * two source lists and settles the selection. draw measures the plates into platesWidth, calls
 * layoutArrows for the arrows and the client area, then paints; the mouse handlers test against
 * the rectangles that drawing left behind, so they follow a change only after the next one.
 * readRows may run before draw to fetch the texts of several rows together, and draw takes them
 * only if plates, series and bar still match.
 */
#include "chart/renderers/ChartPlateRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/PenPixels.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

// What a plate adds to the row: its drawn width and the gap after it.
constexpr double drawnExtra = 5;

// A horizontal line one pixel wide (square caps), as a pen of width 1 draws
// it. Where the painter puts raster pixels straight, without antialiasing,
// the same pixels are filled as one row — the line's ends pushed out half a
// pixel by the caps and cut (not rounded) to the 1/64 grid the stroker
// works on, then to the pixel they fall in — instead of the stroker's pixel-by-pixel spans.
void drawRowLine(QPainter& painter, double left, double right, double y, const QColor& colour) {
    // A line of no or negative length goes the painter's way too: the row fill below needs left
    // before right.
    if (left >= right || !penpixels::paintsStraight(painter)) {
        painter.save();
        painter.setPen(QPen(colour, 1));
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.restore();
        return;
    }
    const std::int64_t from = penpixels::pixel(left);
    const std::int64_t to = penpixels::cappedEnd(right);
    const std::int64_t row = penpixels::pixel(y);
    // `to` is the first pixel past the line: from 10 to 50 fills 40 pixels, 10 to 49. An empty
    // span draws nothing.
    if (to > from) {
        painter.fillRect(QRect(static_cast<int>(from), static_cast<int>(row), static_cast<int>(to - from), 1),
                         colour);
    }
}

} // namespace

// A picture may be null: drawArrow and drawCollapser then paint a triangle, and layoutArrows takes
// arrowWidth in place of the width of scrollLeftDef.
ChartPlateRenderer::ChartPlateRenderer()
    : scrollLeftDef(namedImage(QStringLiteral("indicatorsArrowLeft"))),
      scrollLeftClick(namedImage(QStringLiteral("indicatorsArrowLeftHover"))),
      scrollRightDef(namedImage(QStringLiteral("indicatorsArrowRight"))),
      scrollRightClick(namedImage(QStringLiteral("indicatorsArrowRightHover"))),
      indicatorsArrowDown(namedImage(QStringLiteral("indicatorsArrowDown"))),
      indicarorsArrowUp(namedImage(QStringLiteral("indicatorsArrowUp"))) {}

void ChartPlateRenderer::updatePlates() {
    plates.clear();
    plates.insert(plates.end(), platesOverlay.begin(), platesOverlay.end());
    plates.insert(plates.end(), platesIndicator.begin(), platesIndicator.end());
    for (const auto& plate : plates) {
        if (plate == selectedPlate) {
            break;
        }
        if (plate) {
            plate->selected = false;
        }
    }
    // The search compares pointers, so a plate made anew for the same indicator does not count as
    // the selected one.
    if (std::find(plates.begin(), plates.end(), selectedPlate) == plates.end()) {
        selectedPlate = plates.empty() ? nullptr : plates.front();
    }
    if (selectedPlate) {
        selectedPlate->selected = true;
    }
}

// Gives the arrows and the client area their rectangles from platesWidth and scrollX, so both must
// be current. A band 200 wide with 300 of plates, arrows 12 wide, an empty rollUpArrowRectangle
// and scrollX -50 gets both arrows and a client area 176 wide that starts 12 in.
void ChartPlateRenderer::layoutArrows() {
    const double room = rectangle.width() - rollUpArrowRectangle.width();
    if (room >= platesWidth) {
        leftArrowRectangle = QRectF();
        rightArrowRectangle = QRectF();
        clientRectangle = QRectF(rectangle.left(), rectangle.top(), room, rectangle.height());
        return;
    }
    const double a = scrollLeftDef.isNull() ? arrowWidth : scrollLeftDef.width();
    // Plates hidden on the right: the left arrow pulls them in.
    if (clientRectangle && scrollX > clientRectangle->width() - platesWidth) {
        // The width tested is that of the previous layout, since the new width depends on whether
        // this arrow shows. With a client of 176 and 300 of plates the arrow disappears once
        // scrollX reaches -124.
        leftArrowRectangle = QRectF(rectangle.left(), rectangle.top(), a, rectangle.height());
    } else {
        leftArrowRectangle = QRectF();
    }
    // At 0 the first plate is fully in view, so there is nothing to bring back from the left.
    if (scrollX == 0) {
        rightArrowRectangle = QRectF();
    } else {
        rightArrowRectangle = QRectF(rectangle.left() + room - a, rectangle.top(), a, rectangle.height());
    }
    const double left = leftArrowRectangle.isNull() ? rectangle.left() : leftArrowRectangle.right();
    clientRectangle =
        QRectF(left, rectangle.top(), room - leftArrowRectangle.width() - rightArrowRectangle.width(),
               rectangle.height());
}

void ChartPlateRenderer::drawArrow(QPainter& painter, const QRectF& area, const QImage& image,
                                   bool pointsLeft) const {
    if (area.isNull()) {
        return;
    }
    if (!image.isNull()) {
        const QPointF at(area.left() + (area.width() - image.width()) / 2,
                         area.top() + (area.height() - image.height()) / 2);
        painter.drawImage(at, image);
        return;
    }
    // No picture: a small triangle in the header's text colour.
    const QPointF c = area.center();
    QPainterPath path;
    const double h = 4;
    if (pointsLeft) {
        path.moveTo(c.x() - h / 2, c.y());
        path.lineTo(c.x() + h / 2, c.y() - h);
        path.lineTo(c.x() + h / 2, c.y() + h);
    } else {
        path.moveTo(c.x() + h / 2, c.y());
        path.lineTo(c.x() - h / 2, c.y() - h);
        path.lineTo(c.x() - h / 2, c.y() + h);
    }
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, Colors::shared().color(ColorEntry::chart_TextColor));
    painter.restore();
}

bool ChartPlateRenderer::drawsPlates() const { return visible() && !plates.empty() && !rectangle.isEmpty(); }

// Collects the requests of all rows that draw, reads them at once and deals the texts out again.
// Null rows and those that draw no plates are left out.
void ChartPlateRenderer::readRows(const std::vector<ChartPlateRenderer*>& rows) {
    std::vector<PlateBase::ValueRequest> requests;
    std::vector<ChartPlateRenderer*> reading;
    for (ChartPlateRenderer* row : rows) {
        if (row == nullptr || !row->drawsPlates()) {
            continue;
        }
        // The series is kept alive here by read_, as the requests take it as a raw pointer.
        ReadTexts& read = row->read_.emplace();
        read.plates = row->plates;
        read.series = row->series ? row->series() : nullptr;
        read.bar = row->hoverBar ? row->hoverBar() : -1;
        for (const auto& plate : read.plates) {
            requests.push_back({plate, read.series.get(), read.bar});
        }
        reading.push_back(row);
    }
    std::vector<std::vector<QString>> texts = PlateBase::readValueTexts(requests);
    // The texts are expected as one entry a request in request order, null plates included: with
    // rows of 2 and 3 plates, entries 0 and 1 go to the first row and 2 to 4 to the second.
    auto next = texts.begin();
    for (ChartPlateRenderer* row : reading) {
        const auto count = static_cast<std::ptrdiff_t>(row->read_->plates.size());
        row->read_->texts.assign(std::make_move_iterator(next), std::make_move_iterator(next + count));
        next += count;
    }
}

void ChartPlateRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                              ChartRendererDrawingAdvancedParams*) {
    // The texts read ahead are taken and dropped even if nothing is drawn, so they never serve a
    // later drawing. The reset is needed because a moved-from optional still counts as holding a
    // value.
    std::optional<ReadTexts> read = std::move(read_);
    read_.reset();
    if (!drawsPlates()) {
        return;
    }
    const Colors& colors = Colors::shared();
    painter.fillRect(rectangle, colors.color(ColorEntry::chart_headerBackground));
    drawCollapser(painter, window != nullptr && window->collapsed);
    const std::shared_ptr<ChartCashItemSeries> shown = series ? series() : nullptr;
    const std::int64_t bar = hoverBar ? hoverBar() : -1;
    const double height = painter.device() != nullptr ? painter.device()->height() : rectangle.height();
    // The texts read for this drawing with the other rows' (readRows), else
    // the row's own in one hop per value source.
    std::vector<std::vector<QString>> texts;
    // Plates are compared by pointer and order, so a row rebuilt or a mouse moved to another bar
    // since readRows makes the texts be read again.
    if (read && read->plates == plates && read->series == shown && read->bar == bar) {
        texts = std::move(read->texts);
    } else {
        texts = PlateBase::readValueTexts(plates, shown.get(), bar);
    }
    // The width starts with the gap on the left: with a spacing of 4, plates measuring 60 and 80
    // give 4 + 69 + 89 = 162. Null plates count for nothing, but keep their place in `texts`.
    platesWidth = plateSpacing;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        if (plates[i]) {
            platesWidth += plates[i]->measure(texts[i]) + drawnExtra + plateSpacing;
        }
    }
    // Needs the new platesWidth, and sets the clientRectangle that is dereferenced just below.
    layoutArrows();
    painter.save();
    painter.setClipRect(*clientRectangle);
    double x = clientRectangle->left() + scrollX + plateSpacing;
    for (const auto& plate : plates) {
        if (!plate) {
            continue;
        }
        plate->draw(painter, x, rectangle.top() + 1, rectangle.height() - 2, height);
        x += plate->clientRectangle.width() + plateSpacing;
    }
    // The clip must go first, or the arrows, which lie outside the client area, would be cut away.
    painter.restore();
    drawArrow(painter, leftArrowRectangle, leftArrowPressed ? scrollLeftClick : scrollLeftDef, true);
    drawArrow(painter, rightArrowRectangle, rightArrowPressed ? scrollRightClick : scrollRightDef, false);
    // The edge between the strip and the pane under it.
    drawRowLine(painter, rectangle.left(), rectangle.right(), rectangle.bottom() - 1,
                colors.color(ColorEntry::darkBackgroundColor));
}

// Adds the strip and, where not empty, the collapse button and arrows, each grown by 1 on every
// side. With no plates to draw it adds nothing and still answers true.
bool ChartPlateRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow*, const ChartWindowContainerBase&,
                                   const ChartRendererDrawingAdvancedParams*) const {
    if (drawsPlates()) {
        areas.push_back(rectangle.adjusted(-1, -1, 1, 1));
        for (const QRectF& part : {colloapserRectangle, leftArrowRectangle, rightArrowRectangle}) {
            if (!part.isEmpty()) {
                areas.push_back(part.adjusted(-1, -1, 1, 1));
            }
        }
    }
    return true;
}

void ChartPlateRenderer::drawCollapser(QPainter& painter, bool collapsed) const {
    if (colloapserRectangle.isNull()) {
        return;
    }
    const QImage& image = collapsed ? indicarorsArrowUp : indicatorsArrowDown;
    if (!image.isNull()) {
        // At the size of the expanded pane's picture, centred.
        const QSizeF size =
            indicatorsArrowDown.isNull() ? QSizeF(image.size()) : QSizeF(indicatorsArrowDown.size());
        const QRectF at(colloapserRectangle.left() + (colloapserRectangle.width() - size.width()) / 2,
                        colloapserRectangle.top() + (colloapserRectangle.height() - size.height()) / 2,
                        size.width(), size.height());
        painter.drawImage(at, image);
        return;
    }
    // No picture: a small triangle pointing down (expanded) or up.
    const QPointF c = colloapserRectangle.center();
    const double h = 3;
    QPainterPath path;
    if (collapsed) {
        path.moveTo(c.x(), c.y() - h);
        path.lineTo(c.x() + 2 * h, c.y() + h);
        path.lineTo(c.x() - 2 * h, c.y() + h);
    } else {
        path.moveTo(c.x(), c.y() + h);
        path.lineTo(c.x() + 2 * h, c.y() - h);
        path.lineTo(c.x() - 2 * h, c.y() - h);
    }
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, Colors::shared().color(ColorEntry::chart_TextColor));
    painter.restore();
}

bool ChartPlateRenderer::isIndicatorPlate(const PlateBase& plate) const {
    return chart.isIndicatorPlate && chart.isIndicatorPlate(plate);
}

// `plate` must not be null. The old plate is cleared before the new one is set, so choosing the
// selected plate again leaves it selected.
void ChartPlateRenderer::select(const std::shared_ptr<PlateBase>& plate) {
    if (selectedPlate) {
        selectedPlate->selected = false;
    }
    selectedPlate = plate;
    plate->selected = true;
}

// Notes presses on the arrows and on a plate's cross, and claims those as well as presses on
// indicatorsRectangle. A press elsewhere on a plate returns false, though processMouseUp may still
// select that plate.
bool ChartPlateRenderer::processMouseDown(ChartMouseEvent& event) {
    const QPointF at = event.location;
    if (event.button == Qt::RightButton) {
        // The strip keeps right clicks for itself.
        return rectangle.contains(at);
    }
    if (!visible() || !clientRectangle) {
        return false;
    }
    if (leftArrowRectangle.contains(at)) {
        leftArrowPressed = true;
        return true;
    }
    if (rightArrowRectangle.contains(at)) {
        rightArrowPressed = true;
        return true;
    }
    if (!clientRectangle->contains(at)) {
        return false;
    }
    for (const auto& plate : plates) {
        if (!plate) {
            continue;
        }
        if (plate->closeRectangle.contains(at)) {
            plate->closePressed = true;
            return true;
        }
        if (plate->indicatorsRectangle.contains(at)) {
            return true;
        }
    }
    return false;
}

// An arrow scrolls only if the press began on it; the parts of a plate go by where the button is
// released. Nothing is claimed: the answer is false in each case.
bool ChartPlateRenderer::processMouseUp(ChartMouseEvent& event) {
    if (event.button == Qt::RightButton || !visible() || !clientRectangle) {
        return false;
    }
    const QPointF at = event.location;
    const double client = clientRectangle->width();
    if (leftArrowRectangle.contains(at) && leftArrowPressed) {
        scrollX -= scrollStep;
        // A rest smaller than one step is taken along: with a client of 100, plates 190 wide and
        // scrollX going from -50 to -75, 15 stay hidden, less than the step of 25, so it ends at
        // -90.
        if (scrollX + platesWidth - scrollStep < client) {
            // The last plate's right edge meets the client's.
            scrollX = client - platesWidth;
        }
        event.needRedraw = true;
    } else if (rightArrowRectangle.contains(at) && rightArrowPressed) {
        scrollX = scrollX + scrollStep >= 0 ? 0 : scrollX + scrollStep;
        event.needRedraw = true;
    } else if (clientRectangle->contains(at)) {
        // A copy: removing an indicator rebuilds the plates.
        const PlateList walked = plates;
        for (const auto& plate : walked) {
            if (!plate) {
                continue;
            }
            // The walk goes on after selecting, since the same click may also hit the cross or
            // another part of that plate.
            if (plate->clientRectangle.contains(at) && isIndicatorPlate(*plate)) {
                select(plate);
                event.needRedraw = true;
            }
            if (plate->closeRectangle.contains(at)) {
                if (isIndicatorPlate(*plate) && chart.removePlate) {
                    chart.removePlate(*plate);
                    // With a plate fewer the old offset could leave the row empty, so it starts
                    // from the first plate again.
                    scrollX = 0;
                    event.needRedraw = true;
                }
                break;
            }
            if (plate->indicatorsRectangle.contains(at)) {
                plate->setVisibility(!plate->visibility());
                event.needRedraw = true;
                break;
            }
            if (plate->editRectangle.contains(at) && isIndicatorPlate(*plate) && chart.editPlate) {
                chart.editPlate(*plate);
            }
        }
    }
    leftArrowPressed = false;
    rightArrowPressed = false;
    for (const auto& plate : plates) {
        if (plate) {
            plate->closePressed = false;
        }
    }
    return false;
}

bool ChartPlateRenderer::processMouseMove(ChartMouseEvent& event) {
    if (!visible() || !clientRectangle) {
        return false;
    }
    // Plates scrolled out keep rectangles that reach past the client area, so being inside it is
    // required too.
    const bool inside = clientRectangle->contains(event.location);
    for (const auto& plate : plates) {
        if (!plate) {
            continue;
        }
        const bool over = inside && plate->clientRectangle.contains(event.location);
        if (plate->hover() != over) {
            plate->setHover(over);
            if (chart.refresh) {
                chart.refresh();
            }
        }
    }
    return false;
}

// No move event comes once the pointer has left, so the hover is cleared here.
void ChartPlateRenderer::processMouseExit(ChartMouseEvent&) {
    for (const auto& plate : plates) {
        if (plate && plate->hover()) {
            plate->setHover(false);
            if (chart.refresh) {
                chart.refresh();
            }
        }
    }
}

std::optional<QCursor> ChartPlateRenderer::getCursor(ChartMouseEvent& event) {
    for (const auto& plate : plates) {
        if (plate && plate->clientRectangle.contains(event.location)) {
            return QCursor(Qt::PointingHandCursor);
        }
    }
    return std::nullopt;
}

} // namespace quantelo
