/*
 * Keeps a marker for each order, protective level and position of the ladder's account and symbol,
 * and files it under its price in ticks. Store notices lead to handlers that create, refresh or
 * remove markers in two places at once: a table by id and type, and box tables by price, split by
 * side and by positions versus the rest. A marker's currentPriceInTicks is also the key of its
 * box, so it leaves the box before that price changes. Markers point at one another through weak
 * links, and a protective level without its own record depends on its parent. Profit updates take
 * a separate, rate-limited path to a repaint.
 */
#include "market/superdom/SuperDomTradingRenderer.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/EventMonitor.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "platform/NamedImage.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <utility>

namespace quantelo {

namespace {

// Types that may have no record of their own and then take their side from the marker they hang
// on; takeOutOfBox treats them separately for that reason.
bool isProtective(TradingObjectType type) {
    return type == TradingObjectType::sl || type == TradingObjectType::tp || type == TradingObjectType::sll;
}

// Two markers point at each other as linked objects.
void linkBothWays(const std::shared_ptr<DomTradingObject>& a, const std::shared_ptr<DomTradingObject>& b) {
    // The links are weak, so pointing both ways forms no ownership cycle. The key table and the
    // boxes keep the markers alive.
    a->linkedObject = b;
    b->linkedObject = a;
}

} // namespace

SuperDomTradingRenderer::SuperDomTradingRenderer(DepthView* depthView) : DepthBaseRenderer(depthView) {
    // Default settings stand in until setServices runs, because addObject hands this pointer to
    // each marker and fileInBox dereferences it.
    markerSettings_ = std::make_shared<DomMarkerSettings>();
    applyColors();
    loadImages();
    // Starting from the view's clock means that a profit update arriving within minUpdateTime of
    // construction waits for the timer instead of repainting at once.
    lastUpdate = depthView != nullptr ? depthView->now() : 0;
    // A right press anywhere, or the application going inactive, ends a drag.
    const std::weak_ptr<bool> alive = alive_;
    // The weak token is tested before this is touched, so a callback that outlives the renderer
    // does nothing.
    const auto discard = [this, alive] {
        if (!alive.expired()) {
            discardMovingTradingBox();
        }
    };
    eventMonitor_ = std::make_unique<EventMonitor>(
        EventMask::rightMouseDown, [discard](QEvent*) { discard(); },
        [discard](QEvent* event) {
            discard();
            return event;
        });
    eventMonitor_->start();
}

// Defined here, where EventMonitor is a complete type, as unique_ptr needs in order to delete it.
SuperDomTradingRenderer::~SuperDomTradingRenderer() = default;

void SuperDomTradingRenderer::applyColors() {
    const Colors& colors = Colors::shared();
    buyDividerColor = colors.superDOMDividerBuyColor();
    sellDividerColor = colors.superDOMDividerSellColor();
    pendingDividerColor = colors.superDOMDividerPendingColor();
    buyNotActiveBkg = colors.superDOMBuyNotActiveBkg();
    buyActiveBkg = colors.superDOMBuyActiveBkg();
    sellNotActiveBkg = colors.superDOMSellNotActiveBkg();
    sellActiveBkg = colors.superDOMSellActiveBkg();
    pendingBkg = colors.superDOMPendingBkg();
    pendingBkgActive = colors.superDOMPendingActiveBkg();
    highlightedBkg = colors.superDOMHighlightedBkg();
    buyTextColor = colors.superDOMBuyTextColor();
    sellTextColor = colors.superDOMSellTextColor();
    pendingTextColor = colors.superDOMPendingTextColor();
    plainContentTextColor = colors.superDOMSizeTextColor();
    // Without a view the two labels below fall back to the default font.
    const QFont font = depthView() != nullptr ? depthView()->rowFont : QFont();
    const QColor ink = colors.hyperlinkTextColor();
    // The label is built once with its language, font and ink, so a change in any of these reaches
    // it when applyColors runs again.
    attributedSL =
        DepthText(QString::fromStdString(localized("short.order.type.SL")), font, ink, Qt::AlignHCenter);
    attributedTP =
        DepthText(QString::fromStdString(localized("short.order.type.TP")), font, ink, Qt::AlignHCenter);
}

void SuperDomTradingRenderer::loadImages() {
    // Pairs each image field with its resource name; a new image field needs an entry here to be
    // loaded.
    const std::pair<QImage*, const char*> images[] = {
        {&positionBuyImg, "domPositionBuy"},
        {&positionSellImg, "domPositionsSell"},
        {&positionLinkedImg, "domPositionBuyActive"},
        {&orderBuyImg, "domOrderBuy"},
        {&orderSellImg, "domOrderSell"},
        {&orderLinkedImg, "domOrderActive"},
        {&closeBuyImg, "domCloseBuy"},
        {&closeSellImg, "domCloseSell"},
        {&infoBuyImg, "domInformationBuy"},
        {&infoSellImg, "domInformationSell"},
        {&trailingBuyImg, "domTrailingBuy"},
        {&trailingSellImg, "domTrailingSell"},
        {&trailingActiveImg, "domTrailingActive"},
        {&linkedBuyImg, "domLinkedBlue"},
        {&linkedSellImg, "domLinkedRed"},
        {&linkedActiveImg, "domLinked"},
    };
    for (const auto& [field, name] : images) {
        *field = namedImage(QString::fromLatin1(name));
    }
}

void SuperDomTradingRenderer::setServices(const LadderServices& services) {
    services_ = services;
    // A fresh settings object is built and the registered markers are pointed at it below; markers
    // added later get it from addObject.
    auto settings = std::make_shared<DomMarkerSettings>();
    settings->offsetType = services.offsetType;
    // Captures the services by value, because the function outlives the reference passed in.
    settings->numberLocale = [services] { return services.numberLocale(); };
    // The cache is looked up on every call, so a change of cache is followed without setting the
    // services again. With no cache the answer is false.
    settings->plInServerCurrency = [lookups = services.lookups] {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        return cache && cache->calculatePositionBalancesInServerCurrency.get();
    };
    markerSettings_ = settings;
    for (const auto& [key, marker] : tradingObjectsByKey) {
        marker->settings = markerSettings_;
    }

    // The old registrations go before new ones are made, so that a second call does not leave a
    // notice handled twice. Without a notification centre the renderer ends up with no observers.
    observers_.clear();
    if (!services.notifications) {
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Registers a member handler behind the lifetime check, so the handlers themselves need not
    // repeat it.
    const auto observe = [&](const std::string& name,
                             void (SuperDomTradingRenderer::*handler)(const Notification&)) {
        observers_.emplace_back(
            services.notifications,
            services.notifications->addObserver(name, [this, alive, handler](const Notification& n) {
                if (!alive.expired()) {
                    (this->*handler)(n);
                }
            }));
    };
    observe(StoreNotification::orderChange(), &SuperDomTradingRenderer::orderChanged);
    // A refusal runs through the same handler as a change: the stored order is read again, which
    // clears the marker's temp and pending flags and returns it to the stored price.
    observe(StoreNotification::orderActionInnerRefuse(), &SuperDomTradingRenderer::orderChanged);
    observe(StoreNotification::positionActionInnerRefuse(), &SuperDomTradingRenderer::positionChanged);
    observe(StoreNotification::orderRemoved(), &SuperDomTradingRenderer::orderRemoved);
    // A filled order leaves the ladder just as a removed one does; what it became arrives through
    // the position notices.
    observe(StoreNotification::orderFilled(), &SuperDomTradingRenderer::orderRemoved);
    observe(StoreNotification::positionChange(), &SuperDomTradingRenderer::positionChanged);
    observe(StoreNotification::positionRemove(), &SuperDomTradingRenderer::positionRemoved);
    // This notice and the next are used as bare signals: their contents are not read, so they
    // bypass the handler form above.
    observers_.emplace_back(services.notifications,
                            services.notifications->addObserver(SessionNotification::profitsUpdated(),
                                                                [this, alive](const Notification&) {
                                                                    if (!alive.expired()) {
                                                                        updatePositions();
                                                                    }
                                                                }));
    observers_.emplace_back(services.notifications,
                            services.notifications->addObserver(StoreNotification::businessMessageReject(),
                                                                [this, alive](const Notification&) {
                                                                    if (!alive.expired()) {
                                                                        processBusinessReject();
                                                                    }
                                                                }));
}

// Gives null both without a view and when the view is of another kind, so callers test the result.
SuperDOMView* SuperDomTradingRenderer::domView() const { return qobject_cast<SuperDOMView*>(depthView()); }

// An operation without a symbol id does not match, and nothing matches until the view has both an
// account and a symbol.
bool SuperDomTradingRenderer::matches(const MarketOperation& operation) const {
    const SuperDOMView* view = domView();
    return view != nullptr && view->account && view->symbol &&
           view->account->accountID == operation.accountID && operation.symbolID &&
           *operation.symbolID == view->symbol->symbolID();
}

// The type is part of the key because one order can have several markers under one id: order 7
// with both protective prices has entries for order, sl and tp. Gives null when the pair is not
// registered.
std::shared_ptr<DomTradingObject> SuperDomTradingRenderer::object(std::int64_t id,
                                                                  TradingObjectType type) const {
    const auto found = tradingObjectsByKey.find(TradingObjectKey{id, type});
    return found == tradingObjectsByKey.end() ? nullptr : found->second;
}

// The side is asked at the time of the call, so a marker has to know it by then and give the same
// answer when filed and when taken out. Protective levels of a position go to the order tables,
// not the position ones.
SuperDomTradingRenderer::BoxTable& SuperDomTradingRenderer::tableFor(const DomTradingObject& marker) {
    const bool buy = marker.isBuy();
    if (marker.key.type == TradingObjectType::position) {
        return buy ? buyPositionBoxesByTicks : sellPositionBoxesByTicks;
    }
    return buy ? buyOrderBoxesByTicks : sellOrderBoxesByTicks;
}

void SuperDomTradingRenderer::fileInBox(const std::shared_ptr<DomTradingObject>& marker) {
    BoxTable& table = tableFor(*marker);
    // The lookup creates an empty slot for a new price, which is filled straight away. Two buy
    // orders at 1050 ticks share one box, while a sell order at 1050 gets another in the sell
    // table.
    std::shared_ptr<DomTradingObjectsBox>& box = table[marker->currentPriceInTicks];
    if (!box) {
        DomTradingObjectsBox::Services boxServices;
        boxServices.useStopLimitInsteadStop = services_.useStopLimitInsteadStop;
        boxServices.showQuantityInLots = services_.showQuantityInLots;
        boxServices.numberLocale = markerSettings_->numberLocale;
        boxServices.plInServerCurrency = markerSettings_->plInServerCurrency;
        // The first marker sets the side of the box; later ones agree with it because the table
        // was chosen by side.
        box = std::make_shared<DomTradingObjectsBox>(marker->isBuy(), std::move(boxServices));
    }
    // Storing by key makes filing the same marker twice harmless to the count: the entry is
    // replaced, not doubled.
    box->marketOperations[marker->key] = marker;
}

// A marker without its own record must be linked to its parent before it comes here, since filing
// asks for its side. A marker with the same key is replaced in the key table, but a box at another
// price would keep the old one, so callers first take it out or check that none exists.
void SuperDomTradingRenderer::addObject(const std::shared_ptr<DomTradingObject>& marker) {
    if (!marker) {
        return;
    }
    marker->settings = markerSettings_;
    tradingObjectsByKey[marker->key] = marker;
    fileInBox(marker);
}

// Finds the box by the marker's currentPriceInTicks, so it has to run before that field is
// changed. A marker that is not filed is simply not found.
void SuperDomTradingRenderer::takeOutOfBox(const DomTradingObject& marker) {
    const auto takeFrom = [&](BoxTable& table) {
        const auto found = table.find(marker.currentPriceInTicks);
        if (found == table.end()) {
            return;
        }
        // Holds the box alive while it is dropped from infoTradingBox and from the table below.
        const std::shared_ptr<DomTradingObjectsBox> box = found->second;
        box->marketOperations.erase(marker.key);
        // The info box is kept while it has at least two members: going from three to two leaves
        // it open, going from two to one closes it.
        if (box == infoTradingBox && box->marketOperations.size() <= 1) {
            infoTradingBox.reset();
        }
        // Emptied boxes leave the table, so a price without markers has no entry after a removal.
        if (box->marketOperations.empty()) {
            table.erase(found);
        }
    };
    if (isProtective(marker.key.type) && marker.linkedObject.expired() && !marker.marketOperation) {
        // Without its parent the side is unknown.
        takeFrom(buyOrderBoxesByTicks);
        // Trying both sides works because erasing a key from a box that lacks it changes nothing.
        takeFrom(sellOrderBoxesByTicks);
        return;
    }
    takeFrom(tableFor(marker));
}

// With fully set, the marker also leaves the key table and the box being dragged; otherwise it
// leaves just its price box and stays registered. An id that is not registered is still erased
// from the dragged box.
void SuperDomTradingRenderer::removeObject(std::int64_t id, TradingObjectType type, bool fully) {
    const TradingObjectKey key{id, type};
    const auto found = tradingObjectsByKey.find(key);
    // This copy keeps the marker alive after the key table lets go of it, since its price and side
    // are needed to find its box at the end.
    const std::shared_ptr<DomTradingObject> marker =
        found == tradingObjectsByKey.end() ? nullptr : found->second;
    if (fully) {
        if (found != tradingObjectsByKey.end()) {
            tradingObjectsByKey.erase(found);
        }
        if (movingTradingBox) {
            movingTradingBox->marketOperations.erase(key);
            // A drag whose last member has gone ends here.
            if (movingTradingBox->marketOperations.empty()) {
                movingTradingBox.reset();
            }
        }
    }
    if (marker) {
        takeOutOfBox(*marker);
    }
}

void SuperDomTradingRenderer::updateObject(std::int64_t id, TradingObjectType type) {
    const std::shared_ptr<DomTradingObject> marker = object(id, type);
    // A marker that is being modified keeps its place and flags, so a store notice does not pull
    // it away meanwhile.
    if (!marker || marker->isModifyingRightNow) {
        return;
    }
    marker->temp = false;
    marker->pending = false;
    const std::int64_t price = marker->operationPriceInTicks();
    // If the marker lies at 1055 and the operation now says 1050, it leaves box 1055, takes the
    // new price and is filed in box 1050. Swapping the first two steps would search box 1050 and
    // leave a stale entry in 1055. With discardModify set, the marker is refiled even at an equal
    // price, and the flag is then cleared.
    if (marker->currentPriceInTicks != price || discardModify) {
        takeOutOfBox(*marker);
        marker->currentPriceInTicks = price;
        addObject(marker);
        discardModify = false;
    }
    if (type == TradingObjectType::sl) {
        // A marker with its own order takes the trailing state from the order type. One without a
        // record fails the cast and reads the price type of its parent's operation instead.
        if (const auto* own = dynamic_cast<const Order*>(marker->marketOperation.get())) {
            marker->isTrailing = own->orderType == OrderType::trailingStop;
        } else {
            const auto up = marker->parent();
            marker->isTrailing =
                up && up->marketOperation && up->marketOperation->slPriceType == PriceType::trailingOffset;
        }
    }
}

std::shared_ptr<DomTradingObject>
SuperDomTradingRenderer::registered(const std::shared_ptr<DomTradingObject>& marker) {
    addObject(marker);
    return marker;
}

// Brings the position's marker up to date first, because its stop loss and take profit are then
// linked to it.
void SuperDomTradingRenderer::updatePositionObjects(const std::shared_ptr<const Position>& position) {
    if (!position) {
        return;
    }
    const std::int64_t pid = position->positionID;
    std::shared_ptr<DomTradingObject> marker = object(pid, TradingObjectType::position);
    if (marker) {
        // The marker reads the newest copy.
        marker->marketOperation = position;
        updateObject(pid, TradingObjectType::position);
    } else {
        marker = registered(DomTradingObject::makePosition(position));
    }

    // Stop loss.
    if (const std::optional<Order>& stop = position->stopLossOrder()) {
        if (stop->orderType == OrderType::stop || stop->orderType == OrderType::trailingStop) {
            // The level may be registered under the order's id or under the position's, so both
            // keys are cleared before the marker is built anew.
            removeObject(stop->orderID, TradingObjectType::sl, true);
            removeObject(pid, TradingObjectType::sl, true);
            // The order is an optional value inside the position, so the marker gets a shared
            // record of its own.
            auto child =
                DomTradingObject::makeOrder(std::make_shared<const Order>(*stop), TradingObjectType::sl);
            if (const auto owner = object(stop->positionID, TradingObjectType::position)) {
                child->linkedObject = owner;
                owner->linkedSL = child;
            }
            // Filed after the link: its side comes from the order itself.
            addObject(child);
        }
        if (const auto old = marker->linkedSL.lock();
            old && !(old->key == TradingObjectKey{stop->orderID, TradingObjectType::sl})) {
            removeObject(old->key.id, old->key.type, true);
        }
        // A stop-limit order is not rebuilt above; its marker is the one updateOrderObjects filed,
        // if there is one, and here it is joined to the position in both directions.
        if (const auto current = object(stop->orderID, TradingObjectType::sl)) {
            marker->linkedSL = current;
            current->linkedObject = marker;
        } else {
            marker->linkedSL.reset();
        }
    } else {
        if (const auto old = marker->linkedSL.lock()) {
            // The limit leg is reached through the stop's marker, so it is looked up and removed
            // before the stop itself.
            if (const auto limit = old->linkedSLL.lock()) {
                removeObject(limit->key.id, limit->key.type, true);
            }
            removeObject(old->key.id, old->key.type, true);
        }
        marker->linkedSL.reset();
    }

    // Take profit.
    if (const std::optional<Order>& limit = position->takeProfitOrder()) {
        // Follows the stop loss steps with limit as the rebuilt type; there is no further leg to
        // look after.
        if (limit->orderType == OrderType::limit) {
            removeObject(limit->orderID, TradingObjectType::tp, true);
            removeObject(pid, TradingObjectType::tp, true);
            auto child =
                DomTradingObject::makeOrder(std::make_shared<const Order>(*limit), TradingObjectType::tp);
            if (const auto owner = object(limit->positionID, TradingObjectType::position)) {
                child->linkedObject = owner;
                owner->linkedTP = child;
            }
            addObject(child);
        }
        if (const auto old = marker->linkedTP.lock();
            old && !(old->key == TradingObjectKey{limit->orderID, TradingObjectType::tp})) {
            removeObject(old->key.id, old->key.type, true);
        }
        if (const auto current = object(limit->orderID, TradingObjectType::tp)) {
            marker->linkedTP = current;
            current->linkedObject = marker;
        } else {
            marker->linkedTP.reset();
        }
    } else {
        if (const auto old = marker->linkedTP.lock()) {
            removeObject(old->key.id, old->key.type, true);
        }
        marker->linkedTP.reset();
    }
}

// An open order may own up to five markers under its id: order, stopLimit, sl, sll and tp. An
// order that is not open is handled as protection of a position and gets sl, sll or tp.
void SuperDomTradingRenderer::updateOrderObjects(const std::shared_ptr<const Order>& order) {
    if (!order) {
        return;
    }
    const std::int64_t oid = order->orderID;
    // Refreshes a registered marker from the newest copy, or makes one.
    const auto refreshOrMake = [&](TradingObjectType type, const auto& make) {
        std::shared_ptr<DomTradingObject> marker = object(oid, type);
        if (marker) {
            // A marker without a record is left without one, because updateObject and takeOutOfBox
            // read that absence as a sign to go by the parent.
            if (marker->marketOperation) {
                marker->marketOperation = order;
            }
            updateObject(oid, type);
            return marker;
        }
        marker = make();
        addObject(marker);
        return marker;
    };

    if (order->isOpen) {
        // Asked before the marker is made, since afterwards the lookup would find it in either
        // case.
        const bool known = object(oid, TradingObjectType::order) != nullptr;
        const auto marker = refreshOrMake(TradingObjectType::order, [&] {
            return DomTradingObject::makeOrder(order, TradingObjectType::order);
        });
        // An id below 1 counts as no bound order. If the other order has no marker yet, no link is
        // made in this pass.
        if (!known && order->boundToOrderID >= 1) {
            if (const auto bound = object(order->boundToOrderID, TradingObjectType::order)) {
                linkBothWays(marker, bound);
            }
        }
        if (order->orderType == OrderType::stopLimit) {
            // Until activation a stop-limit order shows two linked markers; once activated, the
            // separate leg goes.
            if (order->isActivated) {
                removeObject(oid, TradingObjectType::stopLimit, true);
            } else {
                const auto leg = refreshOrMake(TradingObjectType::stopLimit, [&] {
                    return DomTradingObject::makeOrder(order, TradingObjectType::stopLimit);
                });
                linkBothWays(leg, marker);
            }
        }
        if (order->stopLossPrice) {
            // A protective level takes its side from its parent: linked
            // before it is filed.
            std::shared_ptr<DomTradingObject> sl = object(oid, TradingObjectType::sl);
            if (sl) {
                // No record is handed over here: the new one went to the order's marker above, and
                // this call has the level work out its price again.
                updateObject(oid, TradingObjectType::sl);
            } else {
                sl = DomTradingObject::makeForParent(marker, TradingObjectType::sl);
                addObject(sl);
            }
            if (order->slLimitPrice) {
                if (object(oid, TradingObjectType::sll)) {
                    updateObject(oid, TradingObjectType::sll);
                } else {
                    // The limit leg hangs on the stop loss marker, not on the order, which gives
                    // the chain sll to sl to order. The stop loss therefore has to exist first.
                    addObject(DomTradingObject::makeForParent(sl, TradingObjectType::sll));
                }
            } else {
                removeObject(oid, TradingObjectType::sll, true);
            }
        } else {
            marker->linkedSL.reset();
            removeObject(oid, TradingObjectType::sl, true);
            // Without a stop loss price the limit leg goes as well, whatever slLimitPrice holds.
            removeObject(oid, TradingObjectType::sll, true);
        }
        if (order->takeProfitPrice) {
            if (object(oid, TradingObjectType::tp)) {
                updateObject(oid, TradingObjectType::tp);
            } else {
                addObject(DomTradingObject::makeForParent(marker, TradingObjectType::tp));
            }
        } else {
            marker->linkedTP.reset();
            removeObject(oid, TradingObjectType::tp, true);
        }
        return;
    }

    // A protective order of a position.
    const std::shared_ptr<DomTradingObject> owner = object(order->positionID, TradingObjectType::position);
    // The owner can be null here, as reloadTradingObjects handles orders before positions. The
    // marker is still filed by its own order, and updatePositionObjects makes the link later.
    switch (order->orderType) {
    case OrderType::stop:
    case OrderType::trailingStop:
    case OrderType::stopLimit: {
        const auto sl = refreshOrMake(
            TradingObjectType::sl, [&] { return DomTradingObject::makeOrder(order, TradingObjectType::sl); });
        sl->linkedObject = owner;
        if (owner) {
            owner->linkedSL = sl;
        }
        if (order->orderType == OrderType::stopLimit && !order->isActivated) {
            const auto limit = refreshOrMake(TradingObjectType::sll, [&] {
                return DomTradingObject::makeOrder(order, TradingObjectType::sll);
            });
            limit->linkedObject = sl;
            // Through this link updatePositionObjects finds the leg when the position loses its
            // stop loss.
            sl->linkedSLL = limit;
        } else {
            removeObject(oid, TradingObjectType::sll, true);
        }
        break;
    }
    case OrderType::limit: {
        const auto tp = refreshOrMake(
            TradingObjectType::tp, [&] { return DomTradingObject::makeOrder(order, TradingObjectType::tp); });
        tp->linkedObject = owner;
        if (owner) {
            owner->linkedTP = tp;
        }
        break;
    }
    // Other order types that are not open get no marker.
    default: break;
    }
}

void SuperDomTradingRenderer::removeOrderObjects(const Order& order) {
    const std::int64_t oid = order.orderID;
    // The order's marker goes first, so its levels may find their parent link expired;
    // takeOutOfBox then looks for them on both sides.
    removeObject(oid, TradingObjectType::order, true);
    if (order.orderType == OrderType::stopLimit) {
        removeObject(oid, TradingObjectType::stopLimit, true);
    }
    // These three are removed without asking whether the order has them, since removing an
    // unregistered key has no effect on the tables.
    removeObject(oid, TradingObjectType::sl, true);
    removeObject(oid, TradingObjectType::sll, true);
    removeObject(oid, TradingObjectType::tp, true);
}

// Empties the tables and fills them again from the cache. Without a cache they stay empty, and
// without a ladder view nothing is touched.
void SuperDomTradingRenderer::reloadTradingObjects() {
    if (domView() == nullptr) {
        return;
    }
    tradingObjectsByKey.clear();
    buyOrderBoxesByTicks.clear();
    sellOrderBoxesByTicks.clear();
    buyPositionBoxesByTicks.clear();
    sellPositionBoxesByTicks.clear();
    const std::shared_ptr<DataCache> cache = services_.lookups.dataCache();
    if (!cache) {
        return;
    }
    // Orders come before positions, so that the position pass can find the stop-limit markers it
    // links to but does not create.
    for (const auto& order : cache->ordersDictionary.allValues()) {
        if (!order || !matches(*order)) {
            continue;
        }
        // A market order with a zero price has no level on the ladder to be filed under.
        if (order->orderType == OrderType::market && order->price().isZero()) {
            continue;
        }
        updateOrderObjects(order);
    }
    for (const auto& position : cache->positionsDictionary.allValues()) {
        if (!position || !matches(*position) || position->productType == ProductType::corporateAction) {
            continue;
        }
        updatePositionObjects(position);
    }
}

void SuperDomTradingRenderer::markTradingLayer() {
    if (SuperDOMView* view = domView()) {
        view->setLayerNeedsDisplay(DepthView::Layer::trading);
        view->update();
    }
}

// Repaints the trading layer after a profit update if some row holds a position or a protective
// level of one. The first such row is enough, because the whole layer is marked, and the loop ends
// there.
void SuperDomTradingRenderer::refreshPositionMarkers() {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->series) {
        return;
    }
    // Protective levels of a position lie in the order boxes, so these are searched for members
    // whose parent is a position.
    const auto ofPosition = [](const std::shared_ptr<DomTradingObjectsBox>& box) {
        if (!box) {
            return false;
        }
        for (const auto& [key, member] : box->marketOperations) {
            const auto up = member->parent();
            if (up && up->key.type == TradingObjectType::position) {
                return true;
            }
        }
        return false;
    };
    for (const auto& row : view->series->superDomRows) {
        const bool positions = (row->buyPositionBox && !row->buyPositionBox->marketOperations.empty()) ||
                               (row->sellPositionBox && !row->sellPositionBox->marketOperations.empty());
        if (!positions && !ofPosition(row->buyOrderBox) && !ofPosition(row->sellOrderBox)) {
            continue;
        }
        const double time = view->now();
        // Repaints at once when enough time has passed, else leaves it to one timer. With a
        // minUpdateTime of 0.5 and the last update at 10.0, a call at 10.2 sets a timer for about
        // 10.7, and calls at 10.3 and 10.4 add nothing.
        if (time - lastUpdate >= minUpdateTime) {
            markTradingLayer();
            lastUpdate = time;
        } else if (!timerScheduled) {
            timerScheduled = true;
            const std::weak_ptr<bool> alive = alive_;
            view->runAfter(static_cast<int>(minUpdateTime * 1000), [this, alive] {
                if (alive.expired()) {
                    return;
                }
                markTradingLayer();
                // The view is asked for again, as it may have gone by the time the timer fires.
                if (SuperDOMView* shown = domView()) {
                    lastUpdate = shown->now();
                }
                // Cleared once the delayed repaint is marked, so that the next early update can
                // set a timer again.
                timerScheduled = false;
            });
        }
        return;
    }
}

// ---- Notices

void SuperDomTradingRenderer::orderChanged(const Notification& notification) {
    SuperDOMView* view = domView();
    const auto* order = notification.objectAs<std::shared_ptr<const Order>>();
    if (view == nullptr || !view->symbol || order == nullptr || !*order) {
        return;
    }
    const std::shared_ptr<DataCache> cache = services_.lookups.dataCache();
    if (!cache) {
        return;
    }
    // The notice supplies just the id; the marker gets the cached copy. An order that is no longer
    // in the cache is ignored here.
    const auto cached = cache->ordersDictionary.valueForKey((*order)->orderID);
    if (cached && *cached && matches(**cached)) {
        updateOrderObjects(*cached);
        view->updateAll();
    }
}

void SuperDomTradingRenderer::orderRemoved(const Notification& notification) {
    SuperDOMView* view = domView();
    const auto* order = notification.objectAs<std::shared_ptr<const Order>>();
    if (view == nullptr || !view->symbol || order == nullptr || !*order) {
        return;
    }
    // Works from the order in the notice, without a cache lookup, so it does not depend on the
    // cache still holding the order.
    if (matches(**order)) {
        removeOrderObjects(**order);
        view->updateAll();
    }
}

void SuperDomTradingRenderer::positionChanged(const Notification& notification) {
    SuperDOMView* view = domView();
    const auto* position = notification.objectAs<std::shared_ptr<const Position>>();
    if (view == nullptr || !view->symbol || position == nullptr || !*position) {
        return;
    }
    const std::shared_ptr<DataCache> cache = services_.lookups.dataCache();
    if (!cache) {
        return;
    }
    const auto cached = cache->positionsDictionary.valueForKey((*position)->positionID);
    if (cached && *cached && matches(**cached)) {
        updatePositionObjects(*cached);
        view->updateAll();
    }
}

void SuperDomTradingRenderer::positionRemoved(const Notification& notification) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    const auto* position = notification.objectAs<std::shared_ptr<const Position>>();
    const bool carries = position != nullptr && *position;
    if (carries && matches(**position)) {
        // Removed by key even though a reload may follow, because the reload does not touch the
        // box being dragged.
        removeObject((*position)->positionID, TradingObjectType::position, true);
    }
    // A notice without a position cannot say what to remove, so everything is rebuilt. With a
    // position, the rebuild needs a symbol in the view.
    if (view->symbol || !carries) {
        reloadTradingObjects();
        view->updateAll();
    }
}

void SuperDomTradingRenderer::updatePositions() {
    // A valuation pass publishes the positions it values as new records:
    // the markers take them, so that they read the P/L the pass worked out.
    if (const std::shared_ptr<DataCache> cache = services_.lookups.dataCache()) {
        for (const auto& [key, marker] : tradingObjectsByKey) {
            if (key.type != TradingObjectType::position || !marker->marketOperation) {
                continue;
            }
            const auto stored = cache->positionsDictionary.valueForKey(key.id);
            // Compares the records by address, not content: a newly published record replaces the
            // held one. The marker stays in its box, as its price is not worked out again here.
            if (stored && *stored && *stored != marker->marketOperation) {
                marker->marketOperation = *stored;
            }
        }
    }
    refreshPositionMarkers();
}

void SuperDomTradingRenderer::processBusinessReject() {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    // The notice is not examined for the operation it concerns, so all markers are made anew from
    // the cache, which also drops the temp and pending state of the old ones.
    reloadTradingObjects();
    view->updateAll();
}

} // namespace quantelo
