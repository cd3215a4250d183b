/*
 * Shows and works the list for the box that the trading renderer holds in `infoTradingBox`; the
 * list is open as long as that pointer is set. Drawing places the list and stores its rectangle,
 * and a press is tested against that stored rectangle, so it acts on what was last painted. A
 * press inside arms `mousePressed` and hands the marker hit to the trading renderer as its
 * `mouseDownObject`; the release acts only if nothing has disarmed it in between. Closing,
 * cancelling and clearing go out through the view's trading delegate.
 */
#include "market/superdom/SuperDomInfoRenderer.h"

#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

SuperDomInfoRenderer::SuperDomInfoRenderer(DepthView* depthView)
    : DepthBaseRenderer(depthView), buyDividerColor(Colors::shared().superDOMDividerBuyColor()),
      sellDividerColor(Colors::shared().superDOMDividerSellColor()) {}

SuperDOMView* SuperDomInfoRenderer::domView() const { return qobject_cast<SuperDOMView*>(depthView()); }

void SuperDomInfoRenderer::draw(QPainter& painter) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->tradingRenderer) {
        return;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    const std::shared_ptr<DomTradingObjectsBox> box = trading.infoTradingBox;
    if (!box || box->marketOperations.empty()) {
        // An empty rectangle contains no point, so the next press counts as outside and closes a
        // list whose markers have all gone.
        superDomInfoRect = QRectF();
        return;
    }
    // The theme may have changed since the last list.
    const Colors& colors = Colors::shared();
    buyDividerColor = colors.superDOMDividerBuyColor();
    sellDividerColor = colors.superDOMDividerSellColor();
    painter.save();
    painter.setClipRect(rectangle);
    const bool buy = box->isBuy();
    const QColor colour = buy ? buyDividerColor : sellDividerColor;
    const auto n = static_cast<double>(box->marketOperations.size());
    const double height = view->rowHeight * n;
    const QRectF button = box->infoRect;
    // Above the button when it fits, else below; the arrow points at it.
    const double roomAbove = button.top() - rectangle.top();
    // Three rows of 20 are 60 high and with the arrow's 10 need more than 70 free points above the
    // button; at exactly 70 the list goes below.
    const bool above = height + arrowOffsetY < roomAbove;
    const double y = above ? button.top() - arrowOffsetY - height : button.bottom() + arrowOffsetY;
    const double middle = button.center().x();
    // A buy list runs to the right of the button and a sell list to the left, each reaching
    // `arrowOffsetX` past the button's middle on the other side. The arrow further down uses the
    // same offset, so its tip lands at that middle to within the rounding.
    const double x = buy ? middle - arrowOffsetX : middle - preferedWidth + arrowOffsetX;
    superDomInfoRect = QRectF(std::round(x), std::round(y), preferedWidth, height);

    double top = superDomInfoRect.top();
    for (const auto& [key, member] : box->marketOperations) {
        const QRectF line(superDomInfoRect.left(), top, superDomInfoRect.width(), view->rowHeight);
        if (dynamic_cast<const Position*>(member->marketOperation.get()) != nullptr) {
            trading.drawTradingBox(line, painter, nullptr, nullptr, member->infoText(), *member, true);
        } else {
            trading.drawSingleObjectBox(line, painter, *member, true);
        }
        top += view->rowHeight;
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    // Starts at 1 and stops short of n, as the frame draws the outer edges: three rows get two
    // dividers.
    for (int k = 1; k < static_cast<int>(n); ++k) {
        const double lineY = std::round(superDomInfoRect.top() + k * view->rowHeight) + 0.5;
        painter.drawLine(QPointF(std::round(superDomInfoRect.left()) + 0.5, lineY),
                         QPointF(std::round(superDomInfoRect.right()) + 0.5, lineY));
    }
    painter.drawRect(superDomInfoRect);

    const double a =
        (buy ? superDomInfoRect.left() + arrowOffsetX : superDomInfoRect.right() - arrowOffsetX) -
        arrowXSize / 2;
    // The arrow stands on the edge facing the button; its default 4 points of height stay within
    // the 10 left between list and button.
    const double base = above ? superDomInfoRect.bottom() : superDomInfoRect.top();
    const double tip = above ? base + arrowYSize : base - arrowYSize;
    arrow[0] = QPointF(a, base);
    arrow[1] = QPointF(a + arrowXSize, base);
    arrow[2] = QPointF(a + arrowXSize / 2, tip);
    QPainterPath path;
    path.moveTo(arrow[0]);
    path.lineTo(arrow[1]);
    path.lineTo(arrow[2]);
    path.closeSubpath();
    painter.fillPath(path, colour);
    painter.restore();
}

bool SuperDomInfoRenderer::processMouseDown(ChartMouseEvent& event) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->tradingRenderer || !view->tradingRenderer->infoTradingBox) {
        return false;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    if (!superDomInfoRect.contains(event.location)) {
        // The list closes and the press goes on to the ladder.
        trading.infoTradingBox.reset();
        superDomInfoRect = QRectF();
        view->setLayerNeedsDisplay(DepthView::Layer::trading);
        view->setLayerNeedsDisplay(DepthView::Layer::cursor);
        return false;
    }
    // A press inside the list is claimed even when no marker's box is hit, so that it does not go
    // on to the ladder.
    mousePressed = true;
    for (const auto& [key, member] : trading.infoTradingBox->marketOperations) {
        if (member->boxRect.contains(event.location)) {
            trading.mouseDownObject = member;
            member->acceptMove();
            break;
        }
    }
    return true;
}

bool SuperDomInfoRenderer::processMouseUp(ChartMouseEvent& event) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->tradingRenderer) {
        return false;
    }
    SuperDomTradingRenderer& trading = *view->tradingRenderer;
    // An own pointer keeps the box and the map walked below alive should a call made from here
    // reset `infoTradingBox`.
    const std::shared_ptr<DomTradingObjectsBox> box = trading.infoTradingBox;
    if (!box) {
        mousePressed = false;
        return false;
    }
    // Cleared before the pressed test, so a release that ends a drag lets go of the marker too.
    trading.mouseDownObject.reset();
    if (!mousePressed) {
        return true;
    }
    // One click, one action.
    mousePressed = false;
    const std::shared_ptr<ChartTradingDelegate> host = view->tradingDelegate.lock();
    for (const auto& [key, member] : box->marketOperations) {
        if (member->closeRect.contains(event.location) && member->marketOperation) {
            if (!host) {
                break;
            }
            if (const auto* position = dynamic_cast<const Position*>(member->marketOperation.get())) {
                host->closePositions({*position});
            } else if (const auto* order = dynamic_cast<const Order*>(member->marketOperation.get())) {
                Order copy = Order::initCopy(*order);
                // A stop loss or take profit line stands on its parent order: a copy with that
                // level's price type, price, offset and order id cleared is sent as a
                // modification, and the order itself stays. An order line of another kind cancels
                // the order.
                if (key.type == TradingObjectType::sl) {
                    copy.slPriceType = PriceType::null;
                    copy.stopLossPrice.reset();
                    copy.slOffset.reset();
                    copy.stopLossOrderID = -1;
                    host->modifyOrders({copy});
                } else if (key.type == TradingObjectType::tp) {
                    copy.tpPriceType = PriceType::null;
                    copy.takeProfitPrice.reset();
                    copy.tpOffset.reset();
                    copy.takeProfitOrderID = -1;
                    host->modifyOrders({copy});
                } else {
                    host->cancelOrders({*order});
                }
            }
            break;
        }
        // The close button is tested first and ends the loop, so it wins should the two rectangles
        // overlap.
        if (member->trailingRect.contains(event.location)) {
            trading.toggleTrailing(*member);
            break;
        }
    }
    view->setLayerNeedsDisplay(DepthView::Layer::cursor);
    return true;
}

// A movement after the press means it is no longer a click: the release is disarmed, and false
// lets the event go on.
bool SuperDomInfoRenderer::processMouseMove(ChartMouseEvent& /*event*/) {
    resetPressed();
    return false;
}

bool SuperDomInfoRenderer::processMouseDragged(ChartMouseEvent& /*event*/) {
    resetPressed();
    return false;
}

bool SuperDomInfoRenderer::processDoubleClick(ChartMouseEvent& /*event*/) {
    resetPressed();
    return false;
}

} // namespace quantelo
