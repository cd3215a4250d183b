// The trading renderer's pointer side: presses, drags and releases become
// placements, modifications, cancellations and closes, all handed to the
// view's trading delegate; and the commit of moved markers, the hover
// update and the highlighted family.

#include "market/superdom/SuperDomTradingRenderer.h"

#include "accounts/Account.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomCursorRenderer.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// The marker whose links carry the family's protection: an order, a
// stop-limit leg or a position itself; a protective level's parent; a
// stop-loss limit's grandparent (the marker itself when they are gone).
std::shared_ptr<DomTradingObject> rootOf(const std::shared_ptr<DomTradingObject>& marker) {
    switch (marker->key.type) {
    case TradingObjectType::order:
    case TradingObjectType::stopLimit:
    case TradingObjectType::position: return marker;
    case TradingObjectType::sl:
    case TradingObjectType::tp: {
        const auto up = marker->parent();
        return up ? up : marker;
    }
    case TradingObjectType::sll: {
        const auto up = marker->parent();
        const auto further = up ? up->parent() : nullptr;
        return further ? further : marker;
    }
    }
    return marker;
}

// Empties each stop-loss field of the copy together: the type goes to null, prices and offsets are
// reset and the linked order id becomes -1, the same id applyProtection writes when a family has
// no stop. Clearing only some of them would leave, say, a limit price without its stop.
void clearStopLoss(MarketOperation& copy) {
    copy.slPriceType = PriceType::null;
    copy.stopLossPrice.reset();
    copy.slLimitPrice.reset();
    copy.setSlLimitOffset(std::nullopt);
    copy.slOffset.reset();
    copy.stopLossOrderID = -1;
}

void clearTakeProfit(MarketOperation& copy) {
    copy.tpPriceType = PriceType::null;
    copy.takeProfitPrice.reset();
    copy.tpOffset.reset();
    copy.takeProfitOrderID = -1;
}

// The single marker of a box of one, or the marker itself.
std::shared_ptr<DomTradingObject> singleOf(const std::shared_ptr<DomTradingObjectBase>& item) {
    // A marker is returned as it is, whatever its box holds. A box answers only when it has
    // exactly one member; an empty box, or one with two or more, gives null, since there is no
    // single family to speak for.
    if (const auto marker = std::dynamic_pointer_cast<DomTradingObject>(item)) {
        return marker;
    }
    if (const auto box = std::dynamic_pointer_cast<DomTradingObjectsBox>(item)) {
        if (box->marketOperations.size() == 1) {
            return box->marketOperations.begin()->second;
        }
    }
    return nullptr;
}

// The order a protective level without an order of its own belongs to.
const Order* ownerOrder(const DomTradingObject& marker) {
    const auto up = marker.parent();
    if (!up) {
        return nullptr;
    }
    // The nearest order up the chain wins. A take profit directly under an order finds it here; a
    // stop-loss limit whose stop has no order of its own goes one link further, to the
    // grandparent. A parent without an operation is handled by the cast, which turns null into
    // null.
    if (const auto* order = dynamic_cast<const Order*>(up->marketOperation.get())) {
        return order;
    }
    const auto further = up->parent();
    return further ? dynamic_cast<const Order*>(further->marketOperation.get()) : nullptr;
}

} // namespace

// Locks the view's weak pointer, so the caller's shared pointer keeps the delegate alive for the
// whole operation. It is null when there is no view or the delegate is gone, and callers check it
// before sending anything.
std::shared_ptr<ChartTradingDelegate> SuperDomTradingRenderer::delegate() const {
    const SuperDOMView* view = domView();
    return view != nullptr ? view->tradingDelegate.lock() : nullptr;
}

// Without a view or symbol this gives zero, which looks like a real price. Callers that build
// orders therefore check the symbol first.
Decimal SuperDomTradingRenderer::priceOfTicks(double ticks) const {
    const SuperDOMView* view = domView();
    if (view == nullptr || !view->symbol) {
        return Decimal::zero();
    }
    return view->symbol->decimalPriceForTicks(Decimal::fromDouble(ticks));
}

// All three conditions must hold: the service callback is set, it answers true, and the branding
// shows the option. A missing callback means plain stops.
bool SuperDomTradingRenderer::stopLimitMode() const {
    return services_.useStopLimitInsteadStop && services_.useStopLimitInsteadStop() &&
           KXBrandingSettings::shared().showUseStopLimitInsteadStop;
}

// The distance is in ticks, not in price units, and falls back to 1000 ticks when no callback is
// set. It is added to or subtracted from tick values before they are converted to prices.
Decimal SuperDomTradingRenderer::limitOffsetTicks() const {
    return services_.limitOffsetTicks ? services_.limitOffsetTicks() : Decimal(std::int64_t{1000});
}

ProductType SuperDomTradingRenderer::productType() const {
    const auto host = delegate();
    const std::optional<ProductType> own = host ? host->quickTradingProductType() : std::nullopt;
    return own.value_or(ProductType::general);
}

// ---- Committing moves

void SuperDomTradingRenderer::restore(const DomTradingObject& marker) {
    // The whole family is rebuilt from its operation, not just this marker, so linked levels
    // return to the server's state along with the one that was dragged.
    const std::shared_ptr<const MarketOperation> operation = marker.familyOperation();
    if (const auto position = std::dynamic_pointer_cast<const Position>(operation)) {
        updatePositionObjects(position);
    } else if (const auto order = std::dynamic_pointer_cast<const Order>(operation)) {
        updateOrderObjects(order);
    }
    // A dragged marker back on its own row was out of every box: filed
    // again at the server's price.
    if (const auto registeredMarker = object(marker.key.id, marker.key.type)) {
        // The operation's price is read before the marker is refiled. A negative value is not
        // taken over: the marker then keeps its current row price but is still filed, so it does
        // not stay outside the boxes.
        const std::int64_t price = registeredMarker->operationPriceInTicks();
        takeOutOfBox(*registeredMarker);
        if (price >= 0) {
            registeredMarker->currentPriceInTicks = price;
        }
        fileInBox(registeredMarker);
    }
}

// Commits dropped markers one by one. Invalid prices are rolled back, changed prices are sent, and
// a marker dropped where it started is just filed again. Positions go to the delegate as they are
// met, while orders are gathered and sent in one batch so that the replacing priority can order
// them.
void SuperDomTradingRenderer::applyMovedObjects(
    const std::vector<std::shared_ptr<DomTradingObject>>& markers) {
    if (domView() == nullptr) {
        return;
    }
    const auto host = delegate();
    std::vector<Order> orders;
    for (const auto& marker : markers) {
        if (!marker) {
            continue;
        }
        marker->isModifyingRightNow = false;
        if (!marker->isValidPrice(marker->currentPriceInTicks)) {
            // Back at the server's prices, the whole group; a level made on
            // the ladder goes.
            if (marker->temp) {
                // The temporary level is removed before restore runs, otherwise restore could find
                // it registered and file it again. A temporary limit made along with the stop goes
                // too, as it has no purpose without it.
                removeObject(marker->key.id, marker->key.type, true);
                if (const auto limit = marker->linkedSLL.lock(); limit && limit->temp) {
                    removeObject(limit->key.id, limit->key.type, true);
                }
            }
            discardModify = true;
            restore(*marker);
            discardModify = false;
            continue;
        }
        // Equal ticks mean nothing to send. A new price marks the marker pending before the
        // request leaves, and the request is built from the family's root: moving a stop loss
        // modifies its parent order or position, whose protection is read back from the linked
        // markers.
        if (marker->currentPriceInTicks != marker->operationPriceInTicks()) {
            marker->pending = true;
            const std::shared_ptr<DomTradingObject> root = rootOf(marker);
            if (const auto* position = dynamic_cast<const Position*>(root->marketOperation.get())) {
                Position copy = Position::initCopy(*position);
                // The position's own price is not touched. The copy differs from the original in
                // its protection fields, which are taken from the markers as they stand now,
                // including the one just moved.
                applyProtection(copy, *root);
                if (host) {
                    host->modifyPosition(copy);
                }
            } else {
                orders.push_back(makeModifiedOrder(*root));
            }
        }
        // Runs for unchanged prices as well, because startMoving took the marker out of its row's
        // box and it must be put back for the ladder to show it there.
        takeOutOfBox(*marker);
        addObject(marker);
    }
    if (!orders.empty()) {
        sortOrdersByPriority(orders, domView()->replacingPriority);
        if (host) {
            host->modifyOrders(std::move(orders));
        }
    }
}

// Builds the request from a copy, leaving the marker's shared operation as the server reported it.
// A marker without an order yields a default Order, and without a view or symbol the copy comes
// back with its prices and protection unaltered.
Order SuperDomTradingRenderer::makeModifiedOrder(const DomTradingObject& marker) const {
    const auto* own = dynamic_cast<const Order*>(marker.marketOperation.get());
    if (own == nullptr) {
        return Order();
    }
    Order copy = Order::initCopy(*own);
    const SuperDOMView* view = domView();
    if (view == nullptr || !view->symbol) {
        return copy;
    }
    const Decimal price = priceOfTicks(static_cast<double>(marker.currentPriceInTicks));
    const DomTradingObject* protection = &marker;
    // On a stop-limit leg the marker's row is the stop price, so only price2 changes and the limit
    // price stays. The protective levels hang on the parent marker, so they are read from there;
    // for other orders they hang on the marker itself.
    if (marker.key.type == TradingObjectType::stopLimit) {
        copy.setPrice2(price);
        if (const auto up = marker.parent()) {
            protection = up.get();
        }
    } else {
        copy.setPrice(price);
    }
    // The new price is set first, then the trailing offset is read from the copy, then the
    // trailing stop price is set. Keep this order: the offset is asked of the copy while it
    // already carries the new price.
    if (copy.orderType == OrderType::trailingStop) {
        copy.setPrice(price);
        copy.trailingOffset = copy.currentTrailingOffset();
        copy.setTrailingStopPrice(price);
    }
    applyProtection(copy, *protection);
    return copy;
}

// Writes the stop loss and take profit of the family into the copy from the linked markers, so
// what is drawn on the ladder is what gets sent. A level with no live marker is cleared in the
// copy, which means that dropping a link before calling this removes that level from the request.
void SuperDomTradingRenderer::applyProtection(MarketOperation& copy, const DomTradingObject& root) const {
    const SuperDOMView* view = domView();
    if (view == nullptr || !view->symbol) {
        return;
    }
    const bool offsetMode = services_.isSlTpInOffset && services_.isSlTpInOffset(copy, OrderType::stop);
    auto* position = dynamic_cast<Position*>(&copy);

    // Stop loss.
    const std::shared_ptr<DomTradingObject> sl = root.linkedSL.lock();
    if (!sl) {
        copy.stopLossPrice.reset();
        copy.slOffset.reset();
        copy.slPriceType = PriceType::null;
        copy.stopLossOrderID = -1;
        copy.slLimitPrice.reset();
    } else {
        // Trailing takes precedence over offset mode, and both send a distance in ticks; an
        // ordinary price is sent when neither applies. The value and its type must be chosen
        // together, as the number 50 means a distance under one type and a price under another.
        const PriceType type = sl->isTrailing ? PriceType::trailingOffset
                               : offsetMode   ? PriceType::offset
                                              : PriceType::price;
        const Decimal value = type == PriceType::price
                                  ? priceOfTicks(static_cast<double>(sl->currentPriceInTicks))
                                  : Decimal(sl->offsetInTicks());
        copy.slPriceType = type;
        const auto* slOrder = dynamic_cast<const Order*>(sl->marketOperation.get());
        const bool activatedStopLimit =
            slOrder != nullptr && slOrder->isActivated && slOrder->orderType == OrderType::stopLimit;
        // Once a stop-limit stop has been activated, the marker stands for its limit order. The
        // stop price is then kept from the order's price2 and the marker's value becomes the limit
        // price.
        if (activatedStopLimit) {
            copy.stopLossPrice = slOrder->price2();
            copy.slLimitPrice = value;
        } else {
            copy.stopLossPrice = value;
        }
        // Positions keep the trailing distance and the current trailing price in fields of their
        // own, next to the general stop-loss value set above.
        if (position != nullptr && type == PriceType::trailingOffset) {
            position->slTrailingOffset = value;
            position->slTrailingPrice = priceOfTicks(static_cast<double>(sl->currentPriceInTicks));
        }
        const std::shared_ptr<DomTradingObject> limit = sl->linkedSLL.lock();
        // The limit is sent in the same unit as the stop. A trailing stop takes no limit, so a
        // linked one is ignored then.
        if (limit && type != PriceType::trailingOffset) {
            if (type == PriceType::price) {
                copy.slLimitPrice = priceOfTicks(static_cast<double>(limit->currentPriceInTicks));
            } else {
                // The distance is positive when the limit lies beyond the stop on the losing side.
                // For a buy with the stop at 900 ticks and the limit at 890 it is 10; for a sell
                // with the stop at 1100 and the limit at 1110 it is 10 too.
                const std::int64_t distance = copy.isBuy()
                                                  ? sl->currentPriceInTicks - limit->currentPriceInTicks
                                                  : limit->currentPriceInTicks - sl->currentPriceInTicks;
                copy.slLimitPrice = Decimal(distance);
            }
        } else if (!activatedStopLimit) {
            copy.slLimitPrice.reset();
        }
    }

    // Take profit.
    const std::shared_ptr<DomTradingObject> tp = root.linkedTP.lock();
    if (!tp) {
        clearTakeProfit(copy);
        return;
    }
    copy.tpPriceType = offsetMode ? PriceType::offset : PriceType::price;
    // In offset mode the distance from the root is sent without a sign: a root at 1000 ticks with
    // the take profit at 1050 or at 950 gives 50 both times, and the side is left to the
    // operation.
    copy.takeProfitPrice = offsetMode
                               ? Decimal(std::llabs(root.currentPriceInTicks - tp->currentPriceInTicks))
                               : priceOfTicks(static_cast<double>(tp->currentPriceInTicks));
}

// Sorts in place with a stable sort, so orders that tie on date or volume keep the order in which
// they were collected.
void SuperDomTradingRenderer::sortOrdersByPriority(std::vector<Order>& orders, OperationPriority priority) {
    switch (priority) {
    case OperationPriority::lifo:
        std::stable_sort(orders.begin(), orders.end(),
                         [](const Order& a, const Order& b) { return a.createdDate > b.createdDate; });
        break;
    case OperationPriority::fifo:
        std::stable_sort(orders.begin(), orders.end(),
                         [](const Order& a, const Order& b) { return a.createdDate < b.createdDate; });
        break;
    case OperationPriority::maxVolume: {
        const auto volume = [](const Order& order) {
            // Volume is amount times price, so 2 at 100 (200) goes before 1 at 150. A NaN must not
            // reach the comparison: it would be neither greater nor smaller than any value, which
            // breaks the strict ordering std::stable_sort requires.
            const double value = (order.amount() * order.price()).doubleValue();
            // No volume sorts last and keeps its place among its kind.
            return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
        };
        std::stable_sort(orders.begin(), orders.end(),
                         [&](const Order& a, const Order& b) { return volume(a) > volume(b); });
        break;
    }
    }
}

// ---- Hover

bool SuperDomTradingRenderer::updateHover() {
    // Returns whether the trading layer needs repainting. While the pointer is outside the view
    // nothing is updated, so the last hovered row and marker stay as they were.
    SuperDOMView* view = domView();
    if (view == nullptr || !view->mouseIn) {
        return false;
    }
    const QPointF p = view->cursorPosition;
    // An open info list takes the pointer over: rows, buttons and the SL and TP rectangles are not
    // tested. Moving off its lines keeps the last one hovered.
    if (infoTradingBox) {
        for (const auto& [key, member] : infoTradingBox->marketOperations) {
            if (member->boxRect.contains(p) && member != hoveredTradingBase) {
                hoveredTradingBase = member;
                return true;
            }
        }
        return false;
    }
    bool changed = false;
    const auto flip = [&changed](bool& flag, bool value) {
        if (flag != value) {
            flag = value;
            changed = true;
        }
    };
    flip(inSLRect, slRect.contains(p));
    flip(inTPRect, tpRect.contains(p));

    std::shared_ptr<SuperDomRow> row;
    if (view->series) {
        for (const auto& candidate : view->series->superDomRows) {
            if (candidate->rowRect.contains(p)) {
                row = candidate;
            }
        }
    }
    // The row and its cells are drawn on the cursor layer, which every
    // move repaints: only the markers' changes ask for the trading layer.
    if (row != hoveredRow) {
        if (hoveredRow) {
            hoveredRow->inBuyRect = false;
            hoveredRow->inSellRect = false;
        }
        hoveredRow = row;
    }
    if (!row) {
        // Over the SL or TP rectangle the hovered marker is kept, here and at the end of the
        // method. Otherwise the marker would lose its highlight as soon as the pointer reached the
        // button next to it.
        if (hoveredTradingBase && !slRect.contains(p) && !tpRect.contains(p)) {
            hoveredTradingBase.reset();
            changed = true;
        }
        return changed;
    }
    const bool inBuy = row->buyRect.contains(p);
    if (row->inBuyRect != inBuy) {
        row->inBuyRect = inBuy;
    } else {
        row->inSellRect = row->sellRect.contains(p);
    }
    std::shared_ptr<DomTradingObjectBase> candidate;
    for (const auto& box : row->tradingBoxes()) {
        if (!box) {
            continue;
        }
        flip(box->inRect, box->boxRect.contains(p));
        flip(box->inCloseRect, box->closeRect.contains(p));
        flip(box->inInfoRect, box->infoRect.contains(p));
        flip(box->inTrailingRect, box->trailingRect.contains(p));
        if (box->boxRect.contains(p)) {
            candidate = box;
        }
    }
    if (candidate != hoveredTradingBase && !slRect.contains(p) && !tpRect.contains(p)) {
        hoveredTradingBase = candidate;
        changed = true;
    }
    return changed;
}

// A selected box outranks the hovered one. Hover counts only while mouse trading is on or the info
// list is open. The result is empty for a box of several markers and for a marker with no linked
// levels.
std::unordered_set<std::shared_ptr<DomTradingObject>> SuperDomTradingRenderer::highlightedObjects() const {
    std::shared_ptr<DomTradingObjectBase> taken = selectedTradingBox;
    if (!taken) {
        const SuperDOMView* view = domView();
        if ((view == nullptr || !view->mouseTradingEnabled) && !infoTradingBox) {
            return {};
        }
        taken = hoveredTradingBase;
    }
    if (!taken) {
        return {};
    }
    const std::shared_ptr<DomTradingObject> single = singleOf(taken);
    if (!single) {
        return {};
    }
    std::shared_ptr<DomTradingObject> root;
    switch (single->key.type) {
    case TradingObjectType::order:
    case TradingObjectType::position: root = single; break;
    // These types look up to their parent without falling back to themselves, unlike rootOf: a
    // level whose parent is gone highlights nothing.
    case TradingObjectType::stopLimit:
    case TradingObjectType::sl:
    case TradingObjectType::tp: root = single->parent(); break;
    case TradingObjectType::sll: {
        const auto up = single->parent();
        root = up ? up->parent() : nullptr;
        break;
    }
    }
    if (!root) {
        return {};
    }
    std::unordered_set<std::shared_ptr<DomTradingObject>> set;
    if (const auto tp = root->linkedTP.lock()) {
        set.insert(tp);
    }
    if (const auto sl = root->linkedSL.lock()) {
        set.insert(sl);
        if (const auto limit = sl->linkedSLL.lock()) {
            set.insert(limit);
        }
    }
    if (const auto linked = root->linkedObject.lock()) {
        set.insert(linked);
    }
    // The root joins last, and only if something is linked to it, so a lone order is not
    // highlighted as a family of one.
    if (!set.empty()) {
        set.insert(root);
    }
    return set;
}

// ---- Pointer

bool SuperDomTradingRenderer::processMouseDown(ChartMouseEvent& event) {
    if (domView() == nullptr) {
        return false;
    }
    if (movingTradingBox) {
        // A drag left over (its release was never seen) ends here.
        endMoving();
    }
    // The press just records what was grabbed and where. The decision between click and drag comes
    // later: startMoving uses both values on a drag, and release acts on the click when no drag or
    // move came between.
    mouseDownObject.reset();
    mouseDownLocation = event.location;
    if (!hoveredRow) {
        mousePressed = true;
        return false;
    }
    // The second press of a double click adds no second level: the first
    // click made it.
    const bool secondPress =
        event.baseEvent != nullptr && event.baseEvent->type() == QEvent::MouseButtonDblClick;
    if (secondPress && (slRect.contains(event.location) || tpRect.contains(event.location))) {
        mousePressed = true;
        return false;
    }
    // The SL and TP rectangles are tested before the row's boxes, so they win where they overlap.
    // The new level takes over the rectangle as its box, which lets startMoving work out where it
    // was grabbed.
    if (slRect.contains(event.location)) {
        const auto made = makeTempProtectiveObject(TradingObjectType::sl);
        made->boxRect = slRect;
        mouseDownObject = made;
    } else if (tpRect.contains(event.location)) {
        const auto made = makeTempProtectiveObject(TradingObjectType::tp);
        made->boxRect = tpRect;
        mouseDownObject = made;
    } else {
        for (const auto& box : hoveredRow->tradingBoxes()) {
            if (box && box->boxRect.contains(event.location)) {
                mouseDownObject = box;
                break;
            }
        }
    }
    if (mouseDownObject) {
        mouseDownObject->acceptMove();
    }
    mousePressed = true;
    return false;
}

bool SuperDomTradingRenderer::processRightMouseDown(ChartMouseEvent& /*event*/) {
    discardMovingTradingBox();
    return false;
}

bool SuperDomTradingRenderer::processMouseUp(ChartMouseEvent& event) { return release(event, false); }

bool SuperDomTradingRenderer::processDoubleClick(ChartMouseEvent& event) { return release(event, true); }

bool SuperDomTradingRenderer::release(ChartMouseEvent& event, bool secondOfDouble) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return false;
    }
    // The hovered row must be current before the drag ends, because endMoving commits when there
    // is a row under the pointer and rolls back when there is none.
    updateHover();
    if (movingTradingBox) {
        // The committed markers stay pending at their rows until the
        // answer: nothing is reloaded here.
        endMoving();
    }
    view->updateAll();
    // A drag clears the pressed flag, so its release ends here, after the markers were committed.
    // What follows handles plain clicks.
    if (!mousePressed) {
        return false;
    }
    mousePressed = false;

    const auto temp = std::dynamic_pointer_cast<DomTradingObject>(mouseDownObject);
    // A level made by a click on the SL or TP rectangle is sent where it was created, without a
    // drag. With a valid price that differs from its operation's price, applyMovedObjects turns it
    // into a modification.
    if (temp && temp->temp) {
        // The second press of a double click makes no level (see the press).
        applyMovedObjects({temp});
        view->updateAll();
        return true;
    }
    if (!hoveredRow) {
        selectedTradingBox.reset();
        return false;
    }
    // The list is held locally, so the boxes stay alive while closing or toggling changes what the
    // row contains.
    const std::vector<std::shared_ptr<DomTradingObjectsBox>> boxes = hoveredRow->tradingBoxes();
    // The buttons of a highlighted box come before the selection: a click
    // on a selected marker's close button closes it.
    for (const auto& box : boxes) {
        if (!box) {
            continue;
        }
        if (box->closeRect.contains(event.location)) {
            // The second release of a double click is swallowed without acting. It would otherwise
            // send the close twice, or switch trailing on and straight off again.
            if (!secondOfDouble) {
                closeBoxContents(*box);
            }
            return true;
        }
        if (box->infoRect.contains(event.location)) {
            infoTradingBox = box;
            markTradingLayer();
            return true;
        }
        if (box->trailingRect.contains(event.location)) {
            if (!secondOfDouble) {
                toggleTrailing(*box);
            }
            return true;
        }
    }
    const bool onTradingColumn = hoveredRow->buyRect.contains(view->cursorPosition) ||
                                 hoveredRow->sellRect.contains(view->cursorPosition);
    // With mouse trading off, a click selects instead of trading. The box already selected is
    // skipped: clicking it alone clears the selection, and where two boxes overlap, repeated
    // clicks alternate between them.
    if (!view->mouseTradingEnabled) {
        std::shared_ptr<DomTradingObjectsBox> chosen;
        bool onBox = false;
        for (const auto& box : boxes) {
            if (box && box->boxRect.contains(event.location)) {
                onBox = true;
                if (box != selectedTradingBox) {
                    chosen = box;
                    break;
                }
            }
        }
        selectedTradingBox = chosen;
        markTradingLayer();
        // A click that would have placed an order says why it did not.
        if (!onBox && onTradingColumn && !secondOfDouble && view->refusedClick) {
            view->refusedClick("panel.superDOM.mouseTrading.clickRefused");
        }
        return true;
    }
    if (!view->symbol || !view->account) {
        return false;
    }
    // Only the first click of a double click places an order, so a double click does not place
    // two.
    if (!secondOfDouble) {
        if (Validator::canPlaceOrder(*TradingContext::of(view->symbol.get()), view->symbol.get(),
                                     view->account.get(), true, false, productType())) {
            placeOrderByClick(*hoveredRow);
        } else if (onTradingColumn && view->refusedClick) {
            view->refusedClick("panel.superDOM.click.cannotTrade");
        }
    }
    selectedTradingBox.reset();
    return false;
}

bool SuperDomTradingRenderer::processMouseMove(ChartMouseEvent& /*event*/) {
    // Plain movement means that no button is held, so a pending press is dropped and a later
    // release will not count as a click.
    mousePressed = false;
    if (movingTradingBox) {
        // The button was let go where no release reached the ladder.
        discardMovingTradingBox();
        return false;
    }
    if (updateHover()) {
        markTradingLayer();
    }
    return false;
}

bool SuperDomTradingRenderer::processMouseDragged(ChartMouseEvent& event) {
    // Called for each drag event, but the drag is set up once: startMoving returns at once when a
    // moving box exists.
    startMoving(event);
    if (updateHover()) {
        markTradingLayer();
    }
    mousePressed = false;
    return false;
}

void SuperDomTradingRenderer::startMoving(const ChartMouseEvent& event) {
    SuperDOMView* view = domView();
    if (view == nullptr || movingTradingBox) {
        return;
    }
    if (!mouseDownObject) {
        markTradingLayer();
        return;
    }
    std::vector<std::shared_ptr<DomTradingObject>> accepted;
    bool buySide = false;
    if (const auto box = std::dynamic_pointer_cast<DomTradingObjectsBox>(mouseDownObject)) {
        for (const auto& [key, member] : box->marketOperations) {
            // In a box of two or more markers the protective levels stay behind and the orders and
            // positions move; a level alone in its box can be dragged. The test relies on the
            // protective types starting at sl in the enum.
            if (box->marketOperations.size() >= 2 && key.type >= TradingObjectType::sl) {
                continue;
            }
            if (!member->canModify()) {
                continue;
            }
            accepted.push_back(member);
        }
        buySide = box->isBuy();
    } else if (const auto marker = std::dynamic_pointer_cast<DomTradingObject>(mouseDownObject)) {
        // A level being made on the ladder, or a line of the info list,
        // which moves only while it may be changed.
        if (marker->temp || marker->canModify()) {
            accepted.push_back(marker);
        }
        buySide = marker->isBuy();
    }
    if (accepted.empty()) {
        markTradingLayer();
        return;
    }
    movingTradingBox = std::make_shared<DomTradingObjectsBox>(buySide);
    selectedTradingBox.reset();
    infoTradingBox.reset();
    // Markers are collected first and taken out afterwards, since taking them out of the source
    // box while looping over its map would disturb the iteration.
    for (const auto& member : accepted) {
        takeOutOfBox(*member);
        member->isModifyingRightNow = true;
        movingTradingBox->marketOperations[member->key] = member;
    }
    // Held where it was grabbed: the press, not this first drag event,
    // which may come a row or more later.
    const QPointF grabbed =
        mouseDownObject->boxRect.contains(mouseDownLocation) ? mouseDownLocation : event.location;
    // The distance from the box's top left corner to the grab point: a box at (100, 40) grabbed at
    // (112, 45) gives (12, 5). If the press lies outside the box's present rectangle, the drag
    // event's position is used.
    movingTradingBox->offsetPoint =
        QPointF(grabbed.x() - mouseDownObject->boxRect.left(), grabbed.y() - mouseDownObject->boxRect.top());
    if (view->cursorRenderer) {
        // Each drag scrolls from its own start.
        view->cursorRenderer->lastDelta = std::numeric_limits<double>::quiet_NaN();
    }
    markTradingLayer();
}

void SuperDomTradingRenderer::endMoving() {
    if (!movingTradingBox) {
        return;
    }
    // The member is emptied before anything is committed, so code reached from here sees no drag
    // in progress, while the local pointer keeps the box alive for the loop.
    const std::shared_ptr<DomTradingObjectsBox> box = std::move(movingTradingBox);
    movingTradingBox.reset();
    std::vector<std::shared_ptr<DomTradingObject>> moved;
    for (const auto& [key, member] : box->marketOperations) {
        member->isModifyingRightNow = false;
        moved.push_back(member);
    }
    // Over a row the markers are committed; with no row under the pointer they go back.
    // discardMovingTradingBox depends on this and clears hoveredRow to force the way back.
    if (hoveredRow) {
        applyMovedObjects(moved);
        return;
    }
    for (const auto& member : moved) {
        if (member->temp) {
            removeObject(member->key.id, member->key.type, true);
        }
        discardModify = true;
        restore(*member);
        discardModify = false;
    }
}

std::shared_ptr<DomTradingObject> SuperDomTradingRenderer::makeTempProtectiveObject(TradingObjectType type) {
    // Without a parent or row the result is an unregistered marker that is not temporary. It is
    // still not null, so the press handler can set its rectangle without a check.
    if (!sltpParentObject || !hoveredRow) {
        return DomTradingObject::makeOrder(std::make_shared<const Order>(), type);
    }
    auto child = DomTradingObject::makeLinkedTo(sltpParentObject, type);
    child->temp = true;
    // The price is set before addObject, which files the marker on the ladder, and before the
    // limit is made, whose own price is counted from it.
    child->currentPriceInTicks = hoveredRow->priceInTicks;
    addObject(child);
    if (type == TradingObjectType::sl && stopLimitMode()) {
        makeTempSLLObject(sltpParentObject, child->currentPriceInTicks);
    }
    return child;
}

std::shared_ptr<DomTradingObject>
SuperDomTradingRenderer::makeTempSLLObject(const std::shared_ptr<DomTradingObject>& parent,
                                           std::int64_t priceInTicks) {
    auto limit = DomTradingObject::makeLinkedTo(parent, TradingObjectType::sll);
    limit->temp = true;
    const std::int64_t offset = std::llround(limitOffsetTicks().doubleValue());
    // The limit lies on the losing side of the stop. With the stop at 5000 ticks and an offset of
    // 1000, a buy parent gives 4000 and a sell parent 6000. A null parent is treated like a sell.
    limit->currentPriceInTicks = parent && parent->isBuy() ? priceInTicks - offset : priceInTicks + offset;
    addObject(limit);
    return limit;
}

// Sorts the members into three requests. One with an operation of its own is closed or cancelled,
// protective orders included; a protective level without one is removed by modifying the order it
// belongs to.
void SuperDomTradingRenderer::closeBoxContents(const DomTradingObjectsBox& box) {
    std::vector<Position> closing;
    std::vector<Order> cancelling;
    std::vector<Order> modifying;
    for (const auto& [key, member] : box.marketOperations) {
        if (member->marketOperation) {
            if (const auto* position = dynamic_cast<const Position*>(member->marketOperation.get())) {
                closing.push_back(*position);
            } else if (const auto* order = dynamic_cast<const Order*>(member->marketOperation.get())) {
                cancelling.push_back(*order);
            }
            continue;
        }
        if (key.type < TradingObjectType::sl) {
            continue;
        }
        const Order* owner = ownerOrder(*member);
        if (owner == nullptr) {
            continue;
        }
        Order copy = Order::initCopy(*owner);
        if (key.type == TradingObjectType::tp) {
            clearTakeProfit(copy);
        } else {
            clearStopLoss(copy);
        }
        modifying.push_back(std::move(copy));
    }
    const auto host = delegate();
    if (!host) {
        return;
    }
    if (!closing.empty()) {
        host->closePositions(std::move(closing));
    }
    if (!cancelling.empty()) {
        // The view needs no check here, because the delegate was reached through it and is not
        // null.
        sortOrdersByPriority(cancelling, domView()->cancelationPriority);
        host->cancelOrders(std::move(cancelling));
    }
    if (!modifying.empty()) {
        for (Order& order : modifying) {
            // A trailing stop also carries its price as the trailing stop price, as in
            // makeModifiedOrder, so the two are brought in line before sending.
            if (order.orderType == OrderType::trailingStop) {
                order.setTrailingStopPrice(order.price());
            }
        }
        sortOrdersByPriority(modifying, domView()->replacingPriority);
        host->modifyOrders(std::move(modifying));
    }
}

void SuperDomTradingRenderer::toggleTrailing(DomTradingObjectBase& item) {
    std::shared_ptr<DomTradingObject> target;
    if (auto* box = dynamic_cast<DomTradingObjectsBox*>(&item)) {
        if (box->marketOperations.size() == 1) {
            target = box->marketOperations.begin()->second;
        }
    } else if (auto* marker = dynamic_cast<DomTradingObject*>(&item)) {
        // The caller hands over a plain reference, so the shared pointer is looked up again by id
        // and type. A marker that is no longer registered ends the call.
        target = object(marker->key.id, marker->key.type);
    }
    if (!target) {
        return;
    }
    const std::shared_ptr<DomTradingObject> parent = target->parent();
    if (!parent) {
        return;
    }
    target->isTrailing = !target->isTrailing;
    const auto* own = dynamic_cast<const Order*>(target->marketOperation.get());
    const bool activated = own != nullptr && own->isActivated;
    // A trailing or activated stop has no separate limit marker, and neither has one outside
    // stop-limit mode. Going back from trailing in that mode creates the limit again. This must
    // happen before the request is built, as applyProtection reads the limit from the link.
    if (activated || target->isTrailing || !stopLimitMode()) {
        if (const auto limit = target->linkedSLL.lock()) {
            removeObject(limit->key.id, limit->key.type, true);
        }
        target->linkedSLL.reset();
    } else if (!target->linkedSLL.lock()) {
        makeTempSLLObject(parent, target->currentPriceInTicks);
    }
    const auto host = delegate();
    if (!host) {
        return;
    }
    if (dynamic_cast<const Order*>(parent->marketOperation.get()) != nullptr) {
        host->modifyOrders({makeModifiedOrder(*parent)});
    } else if (const auto* position = dynamic_cast<const Position*>(parent->marketOperation.get())) {
        Position copy = Position::initCopy(*position);
        applyProtection(copy, *parent);
        host->modifyPosition(copy);
    }
}

// The column under the pointer decides the side, and the row gives the price. Without shift a
// limit order is placed; with shift a stop, or a stop-limit when that mode is on.
void SuperDomTradingRenderer::placeOrderByClick(const SuperDomRow& row) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    MarketOperationType side;
    if (row.buyRect.contains(view->cursorPosition)) {
        side = MarketOperationType::buy;
    } else if (row.sellRect.contains(view->cursorPosition)) {
        side = MarketOperationType::sell;
    } else {
        return;
    }
    if (!view->symbol || !view->account) {
        return;
    }
    Order order;
    const Decimal price = priceOfTicks(static_cast<double>(row.priceInTicks));
    if (!view->shiftPressed) {
        order.orderType = OrderType::limit;
        order.setPrice(price);
    } else if (stopLimitMode()) {
        order.orderType = OrderType::stopLimit;
        // The row is the stop price and the limit lies past it in the direction of the trade: at
        // 5000 ticks with an offset of 10, a buy gets its limit at 5010 and a sell at 4990. This
        // is the reverse of a protective limit, which closes a buy by selling.
        order.setPrice2(price);
        const Decimal offset = limitOffsetTicks();
        const Decimal stopTicks = view->symbol->ticksForDecimalPrice(price);
        const Decimal limitTicks = side == MarketOperationType::buy ? stopTicks + offset : stopTicks - offset;
        order.setPrice(view->symbol->decimalPriceForTicks(limitTicks));
    } else {
        order.orderType = OrderType::stop;
        order.setPrice(price);
    }
    order.operationType = side;
    order.accountID = view->account->accountID;
    order.account = view->account;
    order.setSymbol(view->symbol);
    if (const auto host = delegate()) {
        host->placeOrderAtPrice(order);
    }
}

void SuperDomTradingRenderer::discardMovingTradingBox() {
    if (!movingTradingBox) {
        return;
    }
    discardModify = true;
    // Clearing the row makes endMoving restore the markers instead of committing them where the
    // pointer happens to be.
    hoveredRow.reset();
    endMoving();
    discardModify = false;
    if (SuperDOMView* view = domView()) {
        view->updateAll();
    }
}

} // namespace quantelo
