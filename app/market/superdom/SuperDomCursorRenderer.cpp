/*
 * Draws what follows the pointer on the ladder: a frame round the hovered buy or sell cell, a
 * label naming the order type a click would give, and the box of markers being dragged. The drag
 * state and the hovered row belong to the trading renderer and are read afresh on each draw.
 * Dragging also works back on the ladder: autoScroll moves the series once the pointer leaves the
 * table, and followDrag carries the dragged orders and their linked markers to the hovered row's
 * price.
 */
#include "market/superdom/SuperDomCursorRenderer.h"

#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

namespace {

DepthText label(const char* key) {
    return DepthText(QString::fromStdString(localized(key)), Font::face(Font::regularFaceName(), 10),
                     QColor(Qt::white), Qt::AlignHCenter);
}

} // namespace

// The Shift state is asked of the keyboard itself at each draw, not taken from the last event, so
// it is right even if the key changed while no event reached the view. An empty shiftHeld counts
// as not held.
SuperDomCursorRenderer::SuperDomCursorRenderer(DepthView* depthView)
    : DepthBaseRenderer(depthView), stopString(label("panel.superDOM.cursor.stop")),
      stopLimitString(label("panel.superDOM.cursor.stopLimit")),
      limitString(label("panel.superDOM.cursor.limit")),
      shiftHeld([] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0; }) {}

SuperDOMView* SuperDomCursorRenderer::domView() const { return qobject_cast<SuperDOMView*>(depthView()); }

void SuperDomCursorRenderer::draw(QPainter& painter) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->symbol || !view->account || !view->tradingRenderer) {
        return;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    // The dragged box is drawn before the clip is set, so it may reach beyond the table, and
    // before the pointer test, so it stays visible once the pointer has left the view.
    if (trading.movingTradingBox) {
        drawMovingBox(painter);
    }
    if (!view->mouseIn) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    const std::shared_ptr<SuperDomRow> row = trading.hoveredRow;
    // During a drag only the target cell is framed; the order label would promise a new order
    // where the release moves an existing one.
    if (trading.movingTradingBox) {
        if (row) {
            drawHoverFrame(painter, *row);
        }
        painter.restore();
        return;
    }
    const bool allowed = view->mouseTradingEnabled && !trading.infoTradingBox &&
                         Validator::canPlaceOrder(*TradingContext::of(view->symbol.get()), view->symbol.get(),
                                                  view->account.get(), true, false, trading.productType());
    if (!allowed || !row || !(row->inBuyRect || row->inSellRect)) {
        painter.restore();
        return;
    }
    // Over a button of a marker a click means that button and not a new order, so both the frame
    // and the label are left out.
    bool onButton = trading.inSLRect || trading.inTPRect;
    for (const auto& box : row->tradingBoxes()) {
        if (box &&
            (box->inCloseRect || box->inInfoRect || box->inSLRect || box->inTPRect || box->inTrailingRect)) {
            onButton = true;
        }
    }
    if (onButton) {
        painter.restore();
        return;
    }
    drawHoverFrame(painter, *row);
    const Colors& colors = Colors::shared();
    const QColor background = row->inBuyRect ? colors.superDOMBuyCursorBkg() : colors.superDOMSellCursorBkg();
    const bool shift = shiftHeld ? shiftHeld() : false;
    // The new state is stored before the repaint is asked for, so the next draw finds it equal and
    // does not ask again.
    if (shift != view->shiftPressed) {
        view->shiftPressed = shift;
        view->setLayerNeedsDisplay(DepthView::Layer::cursor);
    }
    const DepthText& text = !shift ? limitString : trading.stopLimitMode() ? stopLimitString : stopString;
    drawCursorLabel(painter, text, background);
    painter.restore();
}

void SuperDomCursorRenderer::drawHoverFrame(QPainter& painter, const SuperDomRow& row) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    QRectF cell;
    // The side of the dragged box picks the cell, whichever column the pointer is in: a buy order
    // is framed in the buy column even with the pointer over the sell column.
    if (const auto& moving = view->tradingRenderer->movingTradingBox) {
        cell = moving->isBuy() ? row.buyRect : row.sellRect;
    } else if (row.inBuyRect) {
        cell = row.buyRect;
    } else if (row.inSellRect) {
        cell = row.sellRect;
    }
    if (cell.isEmpty()) {
        return;
    }
    const Pen& pen = view->hoverPen;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen.qPen());
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the rectangle's edge, so the sides move in by half its width. With a pen
    // of 2, a cell from 100 to 160 gets a rectangle from 101 to 159, and the strokes stay inside
    // the cell.
    const double width = pen.lineWidth;
    painter.drawRect(QRectF(cell.left() + width / 2, cell.top(), cell.width() - width, cell.height()));
}

void SuperDomCursorRenderer::drawMovingBox(QPainter& painter) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    const std::shared_ptr<DomTradingObjectsBox> moving = trading.movingTradingBox;
    if (!moving) {
        return;
    }
    // Centres a box narrower than the column: a width of 60 in a column of 80 gives an offset of
    // 10. Otherwise the former offset stays.
    if (view->sellColumn && movingObjectWidth < view->sellColumn->width && view->mouseIn) {
        movingObjectOffsetX = (view->sellColumn->width - movingObjectWidth) / 2;
    }
    // The position is renewed only while the pointer is inside, so outside the view the box rests
    // where it was last drawn.
    if (view->mouseIn && trading.mouseDownObject) {
        movingObjectX = trading.mouseDownObject->boxRect.left() + movingObjectOffsetX;
        movingObjectY = view->cursorPosition.y() - moving->offsetPoint.y();
    }
    // The dragged box lays out no buttons for the ladder: the renderer's
    // own are kept as the trading layer drew them.
    const QRectF keptSL = trading.slRect;
    const QRectF keptTP = trading.tpRect;
    const auto keptParent = trading.sltpParentObject;
    const QRectF rect(movingObjectX, movingObjectY, movingObjectWidth, view->rowHeight);
    if (moving->marketOperations.size() == 1) {
        trading.drawSingleObjectBox(rect, painter, *moving, false);
    } else {
        const QString count = QString::number(moving->marketOperations.size());
        trading.drawTradingBox(rect, painter, &count, nullptr, moving->infoText(), *moving, false);
    }
    trading.slRect = keptSL;
    trading.tpRect = keptTP;
    trading.sltpParentObject = keptParent;
}

void SuperDomCursorRenderer::drawCursorLabel(QPainter& painter, const DepthText& text,
                                             const QColor& background) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    const QSizeF size = text.size();
    // The label hangs 16 points below the pointer, its left edge at it.
    const double x = std::round(view->cursorPosition.x());
    const double y = std::round(view->cursorPosition.y() + 16);
    // The 6 extra points leave 3 on either side of the centred text.
    const double w = size.width() + 6;
    const double h = std::round(size.height());
    const QRectF fill(x, y, w, h - 2);
    const double radius = fill.width() > 4 && fill.height() > 4 ? 2 : 0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(fill, radius, radius);
    painter.fillPath(path, background);
    // The text's rectangle starts one point above the fill and ends one below it, so both share
    // the same middle.
    text.draw(painter, QRectF(x, y - 1, w, h));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

bool SuperDomCursorRenderer::processMouseDragged(ChartMouseEvent& event) {
    autoScroll(event);
    return false;
}

// Scrolls the ladder while a box is dragged beyond the table, but only when the pointer moves
// farther out than at the last call. With the bottom at 400 and rows of 20, a pointer at 410 gives
// d = -10 and scrolls by -0.5 rows, and one at 430 scrolls by -1.5. Coming back to 420 only
// records -20.
void SuperDomCursorRenderer::autoScroll(const ChartMouseEvent& event) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->tradingRenderer->movingTradingBox || view->rowHeight <= 0) {
        return;
    }
    const double y = event.location.y();
    if (rectangle.top() <= y && y <= rectangle.bottom()) {
        return;
    }
    // Below the table the distance counts negative (lower prices), above it
    // positive.
    const bool below = y > rectangle.bottom();
    const double d = below ? rectangle.bottom() - y : rectangle.top() - y;
    // NaN stands for no earlier distance, so the first move outside always scrolls.
    const bool farther = std::isnan(lastDelta) || (below ? d < lastDelta : d > lastDelta);
    lastDelta = d;
    if (!farther) {
        return;
    }
    view->series->scroll(d / view->rowHeight);
    view->updateAll();
}

// Gives every dragged order the hovered row's price and shifts its linked markers by the same
// number of ticks. Shifts are counted from the prices at the start of the drag, so repeated calls
// add up no error: an order taken from 100 to 103 moves its take profit from 110 to 113, however
// many rows it passed.
void SuperDomCursorRenderer::followDrag() {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->symbol || !view->account) {
        return;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    const std::shared_ptr<DomTradingObjectsBox> moving = trading.movingTradingBox;
    const std::shared_ptr<SuperDomRow> row = trading.hoveredRow;
    if (!moving || !row || !view->mouseIn) {
        return;
    }
    // The marker is taken out before its price changes and added again afterwards, so it is never
    // filed under one price while holding another. It goes back only if the renderer still knows
    // it by id and type.
    const auto refile = [&trading](DomTradingObject& marker, std::int64_t price) {
        trading.removeObject(marker.key.id, marker.key.type, false);
        marker.currentPriceInTicks = price;
        if (const auto registered = trading.object(marker.key.id, marker.key.type)) {
            trading.addObject(registered);
        }
    };
    bool changed = false;
    for (const auto& [key, member] : moving->marketOperations) {
        // An order already at this price has had its linked markers moved, so calls within one row
        // cost little.
        if (member->currentPriceInTicks == row->priceInTicks) {
            continue;
        }
        member->currentPriceInTicks = row->priceInTicks;
        const std::int64_t d = member->currentPriceInTicks - member->startMovingPriceInTicks;
        // The links are weak, and a partner that no longer exists is simply passed over.
        if (const auto limit = member->linkedSLL.lock()) {
            const std::int64_t p = limit->startMovingPriceInTicks + d;
            if (p != limit->currentPriceInTicks) {
                refile(*limit, p);
                changed = true;
            }
        }
        const auto tp = member->linkedTP.lock();
        const auto sl = member->linkedSL.lock();
        if (tp) {
            const std::int64_t p = tp->startMovingPriceInTicks + d;
            if (p != tp->currentPriceInTicks) {
                refile(*tp, p);
                changed = true;
            }
        }
        if (sl) {
            const std::int64_t p = sl->startMovingPriceInTicks + d;
            if (p != sl->currentPriceInTicks) {
                refile(*sl, p);
                changed = true;
            }
            // A stop loss may have a limit marker of its own, which takes the shift of the dragged
            // order too.
            if (const auto limit = sl->linkedSLL.lock()) {
                refile(*limit, limit->startMovingPriceInTicks + d);
                changed = true;
            }
        }
    }
    // The dragged box itself is drawn at the pointer, so the whole view is updated only when
    // linked markers were filed anew.
    if (changed) {
        view->updateAll();
    }
}

} // namespace quantelo
