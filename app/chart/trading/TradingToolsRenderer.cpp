/*
 * Draws a chart's position, order and alert lines and turns pointer drags on them into change
 * requests for the trading delegate. The lines are views held in commonTools under a key of id and
 * type, and order and position lines own nested views for their protective and limit prices. Store
 * and session notifications name an object; the handlers look it up in the data cache, and the
 * update functions bring its view in line with what is stored. A drag goes from processMouseDown
 * through processMouseDragged to processMouseUp, sharing modifyingTool, isDragging and tapStarted.
 * A dropped line stays in its modifying state until a later notification settles it, or goes back
 * at once when nothing was sent.
 */
#include "chart/trading/TradingToolsRenderer.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/AlortToolView.h"
#include "chart/trading/CommonToolView.h"
#include "chart/trading/OrderToolView.h"
#include "chart/trading/PositionToolView.h"
#include "chart/trading/SLLToolView.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/STPToolView.h"
#include "chart/trading/TPToolView.h"
#include "instruments/SymbolInfo.h"
#include "platform/Notification.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "theme/ColorShades.h"
#include "theme/Colors.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Opacity from 0 to 1 for lines and blocks the pointer is not over, so 0.7 leaves 30 percent of
// the chart showing through.
constexpr double kNotHoveredAlpha = 0.7;
// The divider is the hovered background made this many percent darker.
constexpr double kDividerShade = 40;

// Replaces the alpha instead of multiplying it: a colour that comes in at 0.5 leaves at 0.7 when
// 0.7 is asked for. The colour is taken by value, so the caller's own is untouched.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

// Both parameters are moved into members of the same name, so code in the body has to reach the
// services through this->; the bare name is the emptied parameter.
TradingToolsRenderer::TradingToolsRenderer(ChartLink chart, Services services)
    : chart(std::move(chart)), services(std::move(services)) {
    const Colors& colors = Colors::shared();
    const QColor& buy = colors.chart_TradingBuyBackgroundColor();
    const QColor& sell = colors.chart_TradingSellBackgroundColor();
    const QColor buyFaded = withAlpha(buy, kNotHoveredAlpha);
    const QColor sellFaded = withAlpha(sell, kNotHoveredAlpha);

    dividerPositionBuyColor = colors.chart_TradingBuyDividerColor();
    hoveredPositionBuyBkg = buy;
    noHoveredPositionBuyBkg = buyFaded;
    // Positions get solid lines and orders shaped ones, while the two kinds share the buy and sell
    // colours. The dash style is therefore what tells a position from an order on the same side
    // until the user picks other pens.
    notHoveredPositionBuyPen = Pen::make(buyFaded, 1, DashStyle::solid);
    positionBuyPen = Pen::make(buy, 1, DashStyle::solid);

    dividerPositionSellColor = colors.chart_TradingSellDividerColor();
    hoveredPositionSellBkg = sell;
    noHoveredPositionSellBkg = sellFaded;
    notHoveredPositionSellPen = Pen::make(sellFaded, 1, DashStyle::solid);
    positionSellPen = Pen::make(sell, 1, DashStyle::solid);

    dividerOrderBuyColor = colors.chart_TradingBuyDividerColor();
    hoveredOrderBuyBkg = buy;
    noHoveredOrderBuyBkg = buyFaded;
    notHoveredOrderBuyPen = Pen::make(buyFaded, 1, DashStyle::shaped);
    orderBuyPen = Pen::make(buy, 1, DashStyle::shaped);

    dividerOrderSellColor = colors.chart_TradingSellDividerColor();
    notHoveredOrderSellPen = Pen::make(sellFaded, 1, DashStyle::shaped);
    hoveredOrderSellBkg = sell;
    noHoveredOrderSellBkg = sellFaded;
    orderSellPen = Pen::make(sell, 1, DashStyle::shaped);

    // Taking part in auto-scale is decided here by either flag; findMinMax then applies the two
    // flags separately to each kind of tool.
    setUseInAutoScale(fitOrdersPositions || fitAlerts);

    // Main thread only: the registrations go with the renderer, so `this`
    // outlives every call.
    if (const std::shared_ptr<NotificationCenter>& center = this->services.notifications) {
        // The outer lambda borrows center by reference and is used only within this constructor.
        // The inner one outlives it, so it copies the handler pointer and this.
        const auto add = [this, &center](const std::string& name,
                                         void (TradingToolsRenderer::*entry)(const Notification&)) {
            observers_.push_back(observe(center, name, [this, entry](const Notification& notification) {
                (this->*entry)(notification);
            }));
        };
        add(StoreNotification::orderChange(), &TradingToolsRenderer::orderChanged);
        add(StoreNotification::orderRemoved(), &TradingToolsRenderer::orderRemoved);
        // A fill takes the same path as a removal: the order stops being a working line, and the
        // position it leads to arrives through positionChange.
        add(StoreNotification::orderFilled(), &TradingToolsRenderer::orderRemoved);
        add(StoreNotification::positionChange(), &TradingToolsRenderer::positionChanged);
        add(StoreNotification::alortChange(), &TradingToolsRenderer::alortChanged);
        add(StoreNotification::orderActionInnerRefuse(), &TradingToolsRenderer::orderActionInnerRefuse);
        add(StoreNotification::positionActionInnerRefuse(), &TradingToolsRenderer::positionActionInnerRefuse);
        add(SessionNotification::alertActionInnerRefuse(), &TradingToolsRenderer::alortActionInnerRefuse);
        add(StoreNotification::businessMessageReject(), &TradingToolsRenderer::processBusinessReject);
        observers_.push_back(observe(center, SessionNotification::profitsUpdated(),
                                     [this](const Notification&) { profitsUpdated(); }));
        observers_.push_back(observe(center, SessionNotification::didFinishTransfer(),
                                     [this](const Notification&) { finishTransfer(); }));
    }
}

TradingToolsRenderer::~TradingToolsRenderer() = default;

// Rebuilds the faded pen, both backgrounds and the divider from one picked pen, keeping its width
// and dash style. With an invalid colour the faded pen takes that colour as it is, while the
// backgrounds keep their previous values.
void TradingToolsRenderer::deriveFromPen(const Pen& pen, Pen& notHoveredPen, QColor& hoveredBackground,
                                         QColor& notHoveredBackground, QColor& dividerColor) {
    const QColor faded = pen.color.isValid() ? withAlpha(pen.color, kNotHoveredAlpha) : pen.color;
    notHoveredPen = Pen::make(faded, pen.lineWidth, pen.dashStyle);
    if (pen.color.isValid()) {
        hoveredBackground = pen.color;
    }
    if (notHoveredPen.color.isValid()) {
        notHoveredBackground = notHoveredPen.color;
    }
    // Must follow the update of hoveredBackground, since the divider is computed from it. The
    // minus sign turns lighter() into darkening.
    if (hoveredBackground.isValid()) {
        dividerColor = lighter(hoveredBackground, -kDividerShade);
    }
}

// The pen and the values derived from it change together. Assigning positionBuyPen directly would
// leave the hover backgrounds and the divider in the old colour; the same holds for the three
// setters below.
void TradingToolsRenderer::setPositionBuyPen(const Pen& pen) {
    positionBuyPen = pen;
    deriveFromPen(pen, notHoveredPositionBuyPen, hoveredPositionBuyBkg, noHoveredPositionBuyBkg,
                  dividerPositionBuyColor);
}

void TradingToolsRenderer::setPositionSellPen(const Pen& pen) {
    positionSellPen = pen;
    deriveFromPen(pen, notHoveredPositionSellPen, hoveredPositionSellBkg, noHoveredPositionSellBkg,
                  dividerPositionSellColor);
}

void TradingToolsRenderer::setOrderBuyPen(const Pen& pen) {
    orderBuyPen = pen;
    deriveFromPen(pen, notHoveredOrderBuyPen, hoveredOrderBuyBkg, noHoveredOrderBuyBkg, dividerOrderBuyColor);
}

void TradingToolsRenderer::setOrderSellPen(const Pen& pen) {
    orderSellPen = pen;
    deriveFromPen(pen, notHoveredOrderSellPen, hoveredOrderSellBkg, noHoveredOrderSellBkg,
                  dividerOrderSellColor);
}

// Returns the tools bottom first, so painting walks it forwards and hit testing walks it in
// reverse. The shared pointers are copies, which lets a caller keep a tool while commonTools
// changes.
std::vector<std::shared_ptr<CommonToolView>> TradingToolsRenderer::toolsInDrawingOrder() const {
    std::vector<std::shared_ptr<CommonToolView>> tools;
    tools.reserve(commonTools.size());
    for (const auto& [key, tool] : commonTools) {
        if (tool) {
            tools.push_back(tool);
        }
    }
    // Inactive tools come first by rising priority, active ones last whatever their priority.
    // Inactive tools with priorities 2 and 0 plus an active one with 5 come out as 0, 2, 5, and
    // the active one is painted on top. Two active tools compare equal, so the stable sort leaves
    // them in map order; updateHoveredTool repeats these rules and has to change with them.
    std::stable_sort(tools.begin(), tools.end(), [](const auto& a, const auto& b) {
        if (a->isActive() != b->isActive()) {
            return !a->isActive();
        }
        return !a->isActive() && a->priority < b->priority;
    });
    return tools;
}

void TradingToolsRenderer::draw(QPainter& painter, ChartWindow* window,
                                ChartWindowContainerBase& /*container*/,
                                ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!visible()) {
        return;
    }
    for (const std::shared_ptr<CommonToolView>& tool : toolsInDrawingOrder()) {
        tool->draw(painter, window);
    }
}

// ---- Membership and the tools of one object

namespace {

// The payload has to be stored as exactly a shared pointer to const T. A notification carrying
// something else yields null, which the handlers treat as nothing to do.
template <typename T>
std::shared_ptr<const T> notifiedObject(const Notification& notification) {
    if (const auto* object = notification.objectAs<std::shared_ptr<const T>>()) {
        return *object;
    }
    return nullptr;
}

// The session of the operation's symbol carries protective orders on its
// positions.
bool protectiveOrdersAllowed(const MarketOperation& operation) {
    return TradingContext::of(operation)->allowProtectiveOrders();
}

// Whether the operation's own account lets it carry a stop loss and a take
// profit.
bool accountAllowsSlTp(const MarketOperation& operation) {
    // An operation without an account counts as not allowed.
    return operation.account && operation.account->rules.allowSLTP;
}

bool isStopLimitOrderTool(OrderType type) {
    return type == OrderType::stopLimit || type == OrderType::stopLimitInsteadStop;
}

// A null operation, or one that is not an Order, counts as unactivated. A stop-loss view without
// an order can therefore still get a limit child if its orderType is stopLimit.
bool isUnactivatedOrder(const std::shared_ptr<const MarketOperation>& operation) {
    const auto* order = dynamic_cast<const Order*>(operation.get());
    return order == nullptr || !order->isActivated;
}

// The stop loss's limit child while it is an untriggered stop-limit.
void updateStopLossLimit(const std::shared_ptr<SLToolView>& stopLoss,
                         const std::weak_ptr<TradingToolsRenderer>& renderer) {
    if (!stopLoss) {
        return;
    }
    // An existing limit child is kept, so repeated updates do not replace a view the user may be
    // pointing at. Once the order is activated or its type changes, the child is dropped.
    if (stopLoss->orderType() == OrderType::stopLimit && isUnactivatedOrder(stopLoss->marketOperation)) {
        if (!stopLoss->sllToolView) {
            stopLoss->sllToolView = SLLToolView::make(renderer, stopLoss);
        }
    } else {
        stopLoss->sllToolView.reset();
    }
}

// Leaves the modifying state: the line stands at the object's price again.
void settle(CommonToolView& tool) {
    tool.isModifying = false;
    tool.modifyingChanged(false);
}

} // namespace

// Asks the provider on each call instead of storing the cache, so callers must accept null and
// should hold the result for as long as they use it.
std::shared_ptr<const DataCache> TradingToolsRenderer::dataCache() const {
    return services.dataCache ? services.dataCache() : nullptr;
}

// Goes by the main user's account, which need not be the account the chart shows. Without a cache
// or a main account the answer is no.
bool TradingToolsRenderer::alertsAllowed() const {
    const std::shared_ptr<const DataCache> cache = dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    return main && main->rules.allowAlorts;
}

// Passes the same flag for both arguments of the chart's refresh. Changes to the set of tools pass
// true, plain changes of appearance pass false.
void TradingToolsRenderer::refreshChart(bool flags) const {
    if (chart.refresh) {
        chart.refresh(flags, flags);
    }
}

// The narrower request, for changes that touch just the look or place of existing tools: hover,
// dragging, profit values and refused changes.
void TradingToolsRenderer::markToolsLayer() const {
    if (chart.refreshToolsLayer) {
        chart.refreshToolsLayer();
    }
}

// A chart without an account or a symbol owns no operations. Symbols are matched by isSameTradable
// here, whereas the alert overload below demands equal symbol ids.
bool TradingToolsRenderer::belongsToChart(const MarketOperation& operation) const {
    const std::shared_ptr<const Account> chartAccount = account();
    const std::shared_ptr<const SymbolInfo> chartSymbol = symbol();
    return chartAccount && chartSymbol && operation.accountID == chartAccount->accountID &&
           chartSymbol->symbolID().isSameTradable(operation.symbolID);
}

bool TradingToolsRenderer::belongsToChart(const AlortModel& alort) const {
    const std::shared_ptr<const Account> chartAccount = account();
    const std::shared_ptr<const SymbolInfo> chartSymbol = symbol();
    return chartAccount && chartSymbol && alort.symbolID && alort.accountID == chartAccount->accountID &&
           *alort.symbolID == chartSymbol->symbolID();
}

// Creates or refreshes the line of one position and returns null when the chart should not show
// it. An existing view is reused, so its priority, its hover state and any pointer the renderer
// holds to it survive the update. Null does not erase a view already in commonTools; rebuildTools
// drops it by leaving it out of the next set.
std::shared_ptr<PositionToolView>
TradingToolsRenderer::updatePositionTools(const std::shared_ptr<const Position>& position) {
    if (!position || position->productType == ProductType::corporateAction || !belongsToChart(*position)) {
        return nullptr;
    }
    const TradingToolKey key = TradingToolKey::of(*position);
    std::shared_ptr<PositionToolView> tool;
    // If a view of another kind sits under the key, the cast gives null and a new view replaces it
    // below.
    if (const auto found = commonTools.find(key); found != commonTools.end()) {
        tool = std::dynamic_pointer_cast<PositionToolView>(found->second);
    }
    const std::weak_ptr<TradingToolsRenderer> self = weak_from_this();
    if (!tool) {
        tool = PositionToolView::make(position, self);
        commonTools[key] = tool;
    }
    tool->marketOperation = position;
    // The exact opposite of the test by which updateOrderTools gives a closing order its own line.
    // If the session allows protective orders but the account does not, the position gets no
    // children here and its closing orders are drawn separately; in the other three combinations
    // they are its children. Changing one test alone would show a stop twice or not at all.
    if (accountAllowsSlTp(*position) || !protectiveOrdersAllowed(*position)) {
        // The stop is copied into an object of its own because the position holds it by value,
        // while the view needs a shared pointer.
        if (const std::optional<Order>& stop = position->stopLossOrder()) {
            auto order = std::make_shared<const Order>(*stop);
            if (tool->slOrder) {
                tool->slOrder->marketOperation = std::move(order);
            } else {
                tool->slOrder = ClosingOrderToolView::make<SLToolView>(self, tool, std::move(order));
            }
        } else {
            // A position without a stop still gets a stop-loss view, one with no operation. It is
            // made anew, so nothing of an earlier stop, such as a dragged price, carries over.
            tool->slOrder = ClosingOrderToolView::make<SLToolView>(self, tool, nullptr);
        }
        // Runs after the operation is in place, because the choice of a limit child reads the
        // order type and the activation from it.
        updateStopLossLimit(tool->slOrder, self);
        if (const std::optional<Order>& target = position->takeProfitOrder()) {
            auto order = std::make_shared<const Order>(*target);
            if (tool->tpOrder) {
                tool->tpOrder->marketOperation = std::move(order);
            } else {
                tool->tpOrder = ClosingOrderToolView::make<TPToolView>(self, tool, std::move(order));
            }
        } else {
            tool->tpOrder = ClosingOrderToolView::make<TPToolView>(self, tool, nullptr);
        }
    }
    // This ends the wait after a drop: a position that comes back from the cache, changed or
    // refused, releases its line from the modifying state.
    settle(*tool);
    return tool;
}

// Creates or refreshes the line of an open order, or of a closing order where those stand alone.
// Null means that this order has no line of its own on this chart. As with positions, the view
// found under the key is kept.
std::shared_ptr<OrderToolView>
TradingToolsRenderer::updateOrderTools(const std::shared_ptr<const Order>& order) {
    if (!order || !belongsToChart(*order)) {
        return nullptr;
    }
    // A closing order is its position's protective child; it is a line of
    // its own only where positions carry no protective children.
    if (!order->isOpen && !(protectiveOrdersAllowed(*order) && !accountAllowsSlTp(*order))) {
        return nullptr;
    }
    const TradingToolKey key = TradingToolKey::of(*order);
    std::shared_ptr<OrderToolView> tool;
    if (const auto found = commonTools.find(key); found != commonTools.end()) {
        tool = std::dynamic_pointer_cast<OrderToolView>(found->second);
        // A position view also passes the cast to OrderToolView, so it has to be ruled out by hand
        // before the view is reused for an order.
        if (std::dynamic_pointer_cast<PositionToolView>(tool)) {
            tool.reset();
        }
    }
    const std::weak_ptr<TradingToolsRenderer> self = weak_from_this();
    if (!tool) {
        tool = OrderToolView::make(order, self);
        commonTools[key] = tool;
    }
    tool->marketOperation = order;
    std::shared_ptr<SLToolView> stopLoss;
    // An unactivated stop-limit has two prices: the tool itself and an STPToolView hanging from
    // it. The protective views then belong to the STPToolView, and the tool's own are dropped.
    // After activation the other branch moves them back to the tool and drops the STPToolView, so
    // the protective views have one owner at a time.
    if (isStopLimitOrderTool(order->orderType) && !order->isActivated) {
        if (!tool->stpToolView) {
            tool->stpToolView = STPToolView::make(tool, self);
        }
        tool->stpToolView->marketOperation = order;
        if (!tool->stpToolView->slOrder) {
            tool->stpToolView->slOrder =
                ClosingOrderToolView::make<SLToolView>(self, tool->stpToolView, nullptr);
        }
        if (!tool->stpToolView->tpOrder) {
            tool->stpToolView->tpOrder =
                ClosingOrderToolView::make<TPToolView>(self, tool->stpToolView, nullptr);
        }
        tool->slOrder.reset();
        tool->tpOrder.reset();
        stopLoss = tool->stpToolView->slOrder;
    } else {
        if (!tool->slOrder) {
            tool->slOrder = ClosingOrderToolView::make<SLToolView>(self, tool, nullptr);
        }
        if (!tool->tpOrder) {
            tool->tpOrder = ClosingOrderToolView::make<TPToolView>(self, tool, nullptr);
        }
        tool->stpToolView.reset();
        stopLoss = tool->slOrder;
    }
    // stopLoss was taken from whichever view owns the protective lines now, so the limit child
    // lands on the one being shown.
    updateStopLossLimit(stopLoss, self);
    settle(*tool);
    if (!accountAllowsSlTp(*order) && protectiveOrdersAllowed(*order)) {
        tool->slOrder.reset();
        tool->tpOrder.reset();
    }
    return tool;
}

// Unlike the order and position versions, this one removes the view itself when the alert no
// longer qualifies, so a caller need not act on null.
std::shared_ptr<AlortToolView>
TradingToolsRenderer::updateAlortTools(const std::shared_ptr<const AlortModel>& alort) {
    if (!alort) {
        return nullptr;
    }
    // A line needs a price level to stand at, so alerts of type change and volume are left out, as
    // are those whose status is not activate.
    if (!belongsToChart(*alort) || !alertsAllowed() || alort->type == AlortType::change ||
        alort->type == AlortType::volume || alort->status != AlortStatus::activate) {
        removeAlortTool(*alort);
        return nullptr;
    }
    const TradingToolKey key = TradingToolKey::of(*alort);
    std::shared_ptr<AlortToolView> tool;
    if (const auto found = commonTools.find(key); found != commonTools.end()) {
        tool = std::dynamic_pointer_cast<AlortToolView>(found->second);
    }
    if (!tool) {
        tool = AlortToolView::make(*alort, weak_from_this());
        commonTools[key] = tool;
    }
    tool->alortModel = *alort;
    // The alert's counterpart of settle: clearing tempPrice puts the line back at the model's
    // price, whether the change was accepted or refused.
    tool->isModifying = false;
    tool->tempPrice.reset();
    return tool;
}

// Removes a top-level tool together with the renderer's pointers into it. An unknown key is a
// no-op, so the removal handlers may call this for objects that were never drawn.
void TradingToolsRenderer::eraseTool(const TradingToolKey& key) {
    if (commonTools.erase(key) == 0) {
        return;
    }
    // The dragged view may be a child of the erased tool, and modifyingTool alone would keep it
    // alive. Without this reset the release of the button would send a change for an object that
    // is gone. isDragging stays set, so the rest of the gesture does nothing.
    if (modifyingTool && !holdsTool(modifyingTool.get())) {
        modifyingTool.reset();
    }
    if (hoveredTool && !holdsTool(hoveredTool.get())) {
        hoveredTool.reset();
    }
}

void TradingToolsRenderer::removePositionTool(const MarketOperation& position) {
    eraseTool(TradingToolKey::of(position));
}

// An open order takes its whole line with it. A closing order is normally a child of its position,
// so the child view stays and merely loses its operation.
void TradingToolsRenderer::removeOrderTool(const Order& order) {
    if (order.isOpen) {
        eraseTool(TradingToolKey::of(order));
        return;
    }
    // The key is put together by hand from the closing order's positionID, because the order's own
    // key would name a different entry.
    const auto found = commonTools.find(TradingToolKey{order.positionID, TradingToolType::position});
    const auto position =
        found == commonTools.end() ? nullptr : std::dynamic_pointer_cast<PositionToolView>(found->second);
    if (!position) {
        // Where closing orders are lines of their own.
        eraseTool(TradingToolKey::of(order));
        return;
    }
    // The order type tells which child is meant: a closing limit order is the take profit, the
    // four stop kinds are the stop loss. A removed closing trailingStop, for instance, clears
    // slOrder's operation and leaves tpOrder alone. Other types change nothing.
    switch (order.orderType) {
    case OrderType::limit:
        if (position->tpOrder) {
            position->tpOrder->marketOperation.reset();
        }
        break;
    case OrderType::stop:
    case OrderType::stopLimit:
    case OrderType::trailingStop:
    case OrderType::stopLimitInsteadStop:
        if (position->slOrder) {
            position->slOrder->marketOperation.reset();
        }
        break;
    default: break;
    }
}

void TradingToolsRenderer::removeAlortTool(const AlortModel& alort) { eraseTool(TradingToolKey::of(alort)); }

// Tells whether a view is still reachable from commonTools. A lookup by key would not do, since
// modifyingTool may be a nested view that has no entry of its own.
bool TradingToolsRenderer::holdsTool(const CommonToolView* tool) const {
    if (tool == nullptr) {
        return false;
    }
    // The lambda receives itself as an argument because it cannot name itself while it is being
    // defined. The recursion reaches the protective views below an STPToolView as well as those
    // directly below an order or position.
    const auto holds = [tool](const auto& self, const CommonToolView* candidate) -> bool {
        if (candidate == nullptr) {
            return false;
        }
        if (candidate == tool) {
            return true;
        }
        if (const auto* order = dynamic_cast<const OrderToolView*>(candidate)) {
            if (self(self, order->stpToolView.get()) || self(self, order->tpOrder.get())) {
                return true;
            }
            // The stop loss's limit child is compared directly, as the recursion descends only
            // into OrderToolView.
            if (order->slOrder &&
                (self(self, order->slOrder.get()) || order->slOrder->sllToolView.get() == tool)) {
                return true;
            }
        }
        return false;
    };
    return std::any_of(commonTools.begin(), commonTools.end(),
                       [&](const auto& entry) { return holds(holds, entry.second.get()); });
}

// Builds the set again from the cache, reusing views where the object is still shown. What the
// update functions return goes into a separate map, so whatever is hidden, closed or on another
// chart falls away. With no cache, account or symbol the new set is empty.
void TradingToolsRenderer::rebuildTools() {
    std::unordered_map<TradingToolKey, std::shared_ptr<CommonToolView>> previous = std::move(commonTools);
    // A moved-from map has no guaranteed contents, hence the explicit clear.
    commonTools.clear();
    std::unordered_map<TradingToolKey, std::shared_ptr<CommonToolView>> next;
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (cache && account() && symbol()) {
        // The update functions find the kept views under their keys.
        commonTools = previous;
        for (const std::shared_ptr<const Order>& order : cache->ordersDictionary.allValues()) {
            // showOrders hides open orders only. Closing orders go on to updateOrderTools, which
            // decides whether they are separate lines.
            if (order && (showOrders || !order->isOpen)) {
                if (std::shared_ptr<OrderToolView> tool = updateOrderTools(order)) {
                    next[TradingToolKey::of(*order)] = std::move(tool);
                }
            }
        }
        if (showPositions) {
            for (const std::shared_ptr<const Position>& position : cache->positionsDictionary.allValues()) {
                if (std::shared_ptr<PositionToolView> tool = updatePositionTools(position)) {
                    next[TradingToolKey::of(*position)] = std::move(tool);
                }
            }
        }
        if (showAlerts) {
            // get() hands out the whole dictionary. A null entry is harmless here:
            // updateAlortTools returns null for it, so the model is not dereferenced for its key.
            for (const auto& [id, alort] : cache->alortsDictionary.get()) {
                if (std::shared_ptr<AlortToolView> tool = updateAlortTools(alort)) {
                    next[TradingToolKey::of(*alort)] = std::move(tool);
                }
            }
        }
    }
    commonTools = std::move(next);
    // Nothing is sent from a view the set dropped.
    if (modifyingTool && !holdsTool(modifyingTool.get())) {
        modifyingTool.reset();
        // Ends the gesture too, so a following drag event starts with a fresh pick instead of
        // moving a view that has left the chart.
        isDragging = false;
    }
    if (hoveredTool && !holdsTool(hoveredTool.get())) {
        hoveredTool.reset();
    }
    refreshChart(true);
}

// ---- The session's notifications

void TradingToolsRenderer::orderChanged(const Notification& notification) {
    const std::shared_ptr<const Order> order = notifiedObject<Order>(notification);
    // Turning orders off stops open ones here, but closing orders pass, because they may be shown
    // as part of a position.
    if (!order || (!showOrders && order->isOpen) || !belongsToChart(*order)) {
        return;
    }
    // The notification merely identifies the order; what is drawn comes from the cache. If the
    // cache no longer holds it, the change amounts to a removal.
    const std::shared_ptr<const DataCache> cache = dataCache();
    const std::optional<std::shared_ptr<const Order>> stored =
        cache ? cache->ordersDictionary.valueForKey(order->orderID) : std::nullopt;
    // Two checks, because the optional says whether the key exists and the pointer inside it may
    // still be null.
    if (stored && *stored) {
        updateOrderTools(*stored);
    } else {
        removeOrderTool(*order);
    }
    refreshChart(true);
}

// Does not ask the cache, so the line goes even if the order is still stored at this moment.
// showOrders need not be tested, as erasing a line that is not there does nothing.
void TradingToolsRenderer::orderRemoved(const Notification& notification) {
    const std::shared_ptr<const Order> order = notifiedObject<Order>(notification);
    if (!order || !belongsToChart(*order)) {
        return;
    }
    removeOrderTool(*order);
    refreshChart(true);
}

// Follows the same scheme as orderChanged: an entry in the cache refreshes the line, a missing one
// removes it.
void TradingToolsRenderer::positionChanged(const Notification& notification) {
    const std::shared_ptr<const Position> position = notifiedObject<Position>(notification);
    if (!position || !showPositions || !belongsToChart(*position)) {
        return;
    }
    const std::shared_ptr<const DataCache> cache = dataCache();
    const std::optional<std::shared_ptr<const Position>> stored =
        cache ? cache->positionsDictionary.valueForKey(position->positionID) : std::nullopt;
    if (stored && *stored) {
        updatePositionTools(*stored);
    } else {
        removePositionTool(*position);
    }
    refreshChart(true);
}

// Exchanges the position behind each line without going through updatePositionTools. That call
// would settle the line and throw a drag in progress back to its old price.
void TradingToolsRenderer::profitsUpdated() {
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (!cache || !showPositions) {
        return;
    }
    bool changed = false;
    for (const auto& [key, common] : commonTools) {
        const auto tool = std::dynamic_pointer_cast<PositionToolView>(common);
        if (key.type != TradingToolType::position || !tool || !tool->marketOperation) {
            continue;
        }
        const auto stored = cache->positionsDictionary.valueForKey(key.id);
        // Compares pointers, not values: a different object in the cache means new figures. When
        // no object was exchanged, nothing is redrawn.
        if (stored && *stored && *stored != tool->marketOperation) {
            tool->marketOperation = *stored;
            changed = true;
        }
    }
    if (changed) {
        markToolsLayer();
    }
}

// Without a cache the answer is false.
bool TradingToolsRenderer::plInServerCurrency() const {
    const std::shared_ptr<const DataCache> cache = dataCache();
    return cache && cache->calculatePositionBalancesInServerCurrency.get();
}

// Checks the account but not the symbol. updateAlortTools tests the symbol and removes the line if
// it no longer matches, so an early return here for a foreign symbol would leave that line
// standing.
void TradingToolsRenderer::alortChanged(const Notification& notification) {
    const std::shared_ptr<const AlortModel> alort = notifiedObject<AlortModel>(notification);
    const std::shared_ptr<const Account> chartAccount = account();
    if (!alort || !showAlerts || !chartAccount || alort->accountID != chartAccount->accountID) {
        return;
    }
    const std::shared_ptr<const DataCache> cache = dataCache();
    std::shared_ptr<const AlortModel> stored;
    if (cache) {
        // The dictionary is kept in a local variable so that find and end refer to the same map
        // and the iterator stays valid while it is read.
        const auto alorts = cache->alortsDictionary.get();
        if (const auto found = alorts.find(alort->alortID); found != alorts.end()) {
            stored = found->second;
        }
    }
    if (stored) {
        updateAlortTools(stored);
    } else {
        removeAlortTool(*alort);
    }
    refreshChart(true);
}

// A refused change leaves the order to be read from the cache as it stands. Running it through
// updateOrderTools settles the line at that price, which undoes the drag on screen. If the order
// is not stored, nothing happens; the two refusal handlers below work alike.
void TradingToolsRenderer::orderActionInnerRefuse(const Notification& notification) {
    const std::shared_ptr<const Order> order = notifiedObject<Order>(notification);
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (!order || !cache) {
        return;
    }
    if (const auto stored = cache->ordersDictionary.valueForKey(order->orderID); stored && *stored) {
        updateOrderTools(*stored);
        markToolsLayer();
    }
}

void TradingToolsRenderer::positionActionInnerRefuse(const Notification& notification) {
    const std::shared_ptr<const Position> position = notifiedObject<Position>(notification);
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (!position || !cache) {
        return;
    }
    if (const auto stored = cache->positionsDictionary.valueForKey(position->positionID); stored && *stored) {
        updatePositionTools(*stored);
        markToolsLayer();
    }
}

void TradingToolsRenderer::alortActionInnerRefuse(const Notification& notification) {
    const std::shared_ptr<const AlortModel> alort = notifiedObject<AlortModel>(notification);
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (!alort || !cache) {
        return;
    }
    const auto alorts = cache->alortsDictionary.get();
    if (const auto found = alorts.find(alort->alortID); found != alorts.end() && found->second) {
        updateAlortTools(found->second);
        markToolsLayer();
    }
}

// The notification is not examined for the object it concerns, so the whole set is brought back to
// the cached state, which settles the lines that are still shown.
void TradingToolsRenderer::processBusinessReject(const Notification& /*notification*/) { rebuildTools(); }

void TradingToolsRenderer::finishTransfer() {
    // Clearing first leaves rebuildTools no views to reuse, so the lines are made from scratch. A
    // view being dragged is then no longer held, and the rebuild ends that drag.
    commonTools.clear();
    rebuildTools();
}

// ---- Auto-scale and settings

bool TradingToolsRenderer::findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                                      std::map<double, double>& bottomRoom, ChartWindow* window) {
    // The range starts inverted, so the first price compared replaces both ends: a lone price of
    // 100 gives 100 and 100. With nothing to fit, min stays above max, and the result is true all
    // the same.
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    for (const auto& [key, tool] : commonTools) {
        if (!tool) {
            continue;
        }
        const bool alert = key.type == TradingToolType::alort;
        if (alert ? !fitAlerts : !fitOrdersPositions) {
            continue;
        }
        // Order and position views also take the room maps and the window; other tools contribute
        // through the plain two-value version.
        if (auto* order = dynamic_cast<OrderToolView*>(tool.get())) {
            order->findMinMax(min, max, topRoom, bottomRoom, window);
        } else {
            tool->findMinMax(min, max);
        }
    }
    return true;
}

// Makes an on/off row bound to one bool member. The callback holds the renderer weakly, so a row
// kept by a settings page neither prolongs its life nor touches it after its end.
std::shared_ptr<DynProperty> TradingToolsRenderer::switchRow(const char* key, bool value,
                                                             EPropertyGroupID group,
                                                             bool TradingToolsRenderer::*field,
                                                             bool rebuilds) {
    const std::weak_ptr<TradingToolsRenderer> self = weak_from_this();
    return std::make_shared<BoolDynProperty>(
        value, DynProperty::localizedInit(key, "", std::nullopt, group, EPropertySubGroupID::view),
        [self, field, rebuilds](bool picked) {
            const std::shared_ptr<TradingToolsRenderer> renderer = self.lock();
            if (!renderer) {
                return;
            }
            // Compared before the assignment, otherwise the difference would be lost. Picking the
            // value already set skips the rebuild but still refreshes the chart.
            const bool changed = renderer.get()->*field != picked;
            renderer.get()->*field = picked;
            if (changed && rebuilds) {
                renderer->rebuildTools();
            }
            renderer->refreshChart(false);
        });
}

// The pen goes through the setter instead of straight into the field, so the faded pen,
// backgrounds and divider follow the user's choice.
std::shared_ptr<DynProperty> TradingToolsRenderer::penRow(const char* key, const char* captionKey,
                                                          const Pen& pen,
                                                          void (TradingToolsRenderer::*setter)(const Pen&)) {
    const std::weak_ptr<TradingToolsRenderer> self = weak_from_this();
    return std::make_shared<LineStyleDynProperty>(pen, key, captionKey, std::nullopt,
                                                  EPropertyGroupID::mouseTrading, EPropertySubGroupID::view,
                                                  [self, setter](const Pen& picked) {
                                                      if (const auto renderer = self.lock()) {
                                                          (renderer.get()->*setter)(picked);
                                                          renderer->refreshChart(false);
                                                      }
                                                  });
}

// The rows are created with the values of this moment. The three switches that decide which
// objects have lines rebuild the tools; the left-side switch merely needs a redraw.
DynPropertyList TradingToolsRenderer::properties() {
    constexpr EPropertyGroupID trading = EPropertyGroupID::mouseTrading;
    DynPropertyList list;
    list.push_back(switchRow("property.openedPositions", showPositions, trading,
                             &TradingToolsRenderer::showPositions, true));
    list.push_back(penRow("property.line.longStyle", "property.longStyle", positionBuyPen,
                          &TradingToolsRenderer::setPositionBuyPen));
    list.push_back(penRow("property.line.shortStyle", "property.shortStyle", positionSellPen,
                          &TradingToolsRenderer::setPositionSellPen));
    list.push_back(
        switchRow("property.workingOrders", showOrders, trading, &TradingToolsRenderer::showOrders, true));
    list.push_back(penRow("property.line.buyStyle", "property.buyStyle", orderBuyPen,
                          &TradingToolsRenderer::setOrderBuyPen));
    list.push_back(penRow("property.line.sellStyle", "property.sellStyle", orderSellPen,
                          &TradingToolsRenderer::setOrderSellPen));
    list.push_back(switchRow("property.boundPositionsOrdersByLeftSide", showVisualTradingOnLeftSide, trading,
                             &TradingToolsRenderer::showVisualTradingOnLeftSide, false));
    // The alert row depends on the account's rules at the time of the call, so a list fetched
    // earlier does not gain or lose it.
    if (alertsAllowed()) {
        list.push_back(switchRow("settings.showAlorts", showAlerts, EPropertyGroupID::alert,
                                 &TradingToolsRenderer::showAlerts, true));
    }
    return list;
}

// ---- The pointer

bool TradingToolsRenderer::processMouseDown(ChartMouseEvent& event) {
    // The press is only remembered and reported as unhandled. Whether it becomes a click or a drag
    // is settled by the events that follow.
    lastMouseDownLocation = event.location;
    tapStarted = true;
    return false;
}

bool TradingToolsRenderer::processMouseMove(ChartMouseEvent& event) {
    // A move without a drag means no gesture is running, so the next drag event has to pick a tool
    // anew.
    isDragging = false;
    if (updateHoveredTool(event.location)) {
        markToolsLayer();
    }
    return false;
}

bool TradingToolsRenderer::updateHoveredTool(QPointF location) {
    // The topmost hovered tool is the last of toolsInDrawingOrder: found in
    // one walk, without sorting (the pointer moves far more often than the
    // tools change).
    bool changed = false;
    std::shared_ptr<CommonToolView> top;
    bool topActive = false;
    int topPriority = 0;
    for (const auto& [key, tool] : commonTools) {
        if (!tool) {
            continue;
        }
        // Called before anything is skipped, because each tool must learn of the new location,
        // including those the pointer has just left.
        const bool toolChanged = tool->updateHover(location);
        changed = toolChanged || changed;
        // Notes tools that may carry hover state, so the second walk resets only these and passes
        // over the rest.
        if (toolChanged || tool->isHovered) {
            tool->hoverToReset = true;
        }
        if (!tool->isHovered) {
            continue;
        }
        const bool active = tool->isActive();
        // Later in the walk wins a tie, as the stable sort keeps the walk's order.
        if (!top || (active && !topActive) ||
            (active == topActive && (active || tool->priority >= topPriority))) {
            top = tool;
            topActive = active;
            topPriority = tool->priority;
        }
    }
    // Becomes null when the pointer is over no tool, and no reset takes place in that case.
    hoveredTool = top;
    if (top) {
        // Only the tools a move left with a hover state need the reset.
        for (const auto& [key, tool] : commonTools) {
            if (tool && tool != top && tool->hoverToReset) {
                tool->resetHover();
                tool->hoverToReset = false;
            }
        }
    }
    return changed;
}

// Within minDistanceIfDrag of the press the event counts as handled and nothing else happens, so a
// slightly shaky click is still a click. An offset of (3, 4), for example, is a distance of 5, and
// the drag starts only if that exceeds the limit.
bool TradingToolsRenderer::processMouseDragged(ChartMouseEvent& event) {
    const QPointF delta = event.location - lastMouseDownLocation;
    if (std::hypot(delta.x(), delta.y()) <= minDistanceIfDrag) {
        return true;
    }
    tapStarted = false;
    const bool handled = dragTool(event.location);
    if (handled) {
        event.needRedraw = true;
    }
    // Set even if no tool was picked. A drag that began on an empty spot therefore cannot seize a
    // line it crosses later.
    isDragging = true;
    return handled;
}

// Works in two phases told apart by isDragging: the first call of a gesture picks the tool, later
// calls move it. The caller sets the flag after this returns, so the first call picks and does not
// move.
bool TradingToolsRenderer::dragTool(QPointF location) {
    if (!isDragging) {
        const std::shared_ptr<CommonToolView> picked = pickTool(location);
        if (!picked) {
            return false;
        }
        modifyingTool = picked;
        picked->isModifying = true;
        picked->modifyingChanged(true);
        // Remembers where inside the view it was grabbed. Pressed at y 204 on a line centred at
        // 200, the offset is 4; with the pointer at 250 the line stands at 246 instead of jumping
        // to the pointer.
        toolYOffset = location.y() - picked->fullRect.center().y();
        markToolsLayer();
        return true;
    }
    if (!modifyingTool || mainWindow() == nullptr) {
        return false;
    }
    moveTool(location);
    markToolsLayer();
    return true;
}

// Finds the view to drag at a location, or null. For an active order or position the nested views
// are tried before the line itself, as they would otherwise be out of reach where they overlap it.
std::shared_ptr<CommonToolView> TradingToolsRenderer::pickTool(QPointF location) {
    const auto canTake = [&location](const std::shared_ptr<CommonToolView>& tool) {
        return tool && !tool->isModifying && tool->fullRect.contains(location) && tool->canDrag();
    };
    std::vector<std::shared_ptr<CommonToolView>> tools = toolsInDrawingOrder();
    // From the top: the line the user sees is the one dragged.
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        const std::shared_ptr<CommonToolView>& tool = *it;
        tool->beginMoving();
        // A tool still waiting for the answer to an earlier drop is passed over and cannot be
        // dragged again until it is settled.
        if (tool->isModifying) {
            continue;
        }
        auto* order = dynamic_cast<OrderToolView*>(tool.get());
        if (order != nullptr && tool->isActive()) {
            // The protective views hang from the STPToolView while there is one, otherwise from
            // the order or position itself.
            OrderToolView* owner = order->stpToolView ? order->stpToolView.get() : order;
            if (const std::shared_ptr<SLToolView>& stopLoss = owner->slOrder) {
                // Tested ahead of the stop loss so that the limit child wins where the two
                // overlap. Whether it may be dragged is asked of the stop loss that owns it.
                if (stopLoss->sllToolView && !stopLoss->sllToolView->isModifying &&
                    stopLoss->sllToolView->fullRect.contains(location) && stopLoss->canDrag()) {
                    return stopLoss->sllToolView;
                }
            }
            if (canTake(owner->slOrder)) {
                return owner->slOrder;
            }
            if (canTake(owner->tpOrder)) {
                return owner->tpOrder;
            }
            if (order->stpToolView && canTake(order->stpToolView)) {
                return order->stpToolView;
            }
        }
        if (!tool->fullRect.contains(location) || !tool->canDrag()) {
            continue;
        }
        if (const auto* line = dynamic_cast<const TradingToolView*>(tool.get())) {
            // A market order has no price of its own to move, so the search goes on to the tools
            // beneath it.
            if (line->orderType() != OrderType::market) {
                return tool;
            }
        } else if (dynamic_cast<const AlortToolView*>(tool.get()) != nullptr) {
            return tool;
        }
    }
    return nullptr;
}

// Sets the temporary price of the dragged view and carries its children along. The objects
// themselves are not changed; dropTool reads the result later. The caller makes sure modifyingTool
// is set.
void TradingToolsRenderer::moveTool(QPointF location) {
    ChartWindow* window = mainWindow();
    if (window == nullptr || !window->pointConverter) {
        modifyingTool->tempPrice.reset();
        return;
    }
    // Where the line's own point is, as a price; with none it keeps its price.
    const QPointF at(location.x(), location.y() - toolYOffset);
    // The chart's own conversion takes precedence and may find no price at that point. Without
    // one, the window's converter works from y alone.
    modifyingTool->tempPrice =
        chart.priceAt ? chart.priceAt(at) : std::optional<double>(window->pointConverter->valueFromY(at.y()));
    if (!modifyingTool->tempPrice) {
        return;
    }

    // The children keep their distance in ticks.
    const auto shift = [](CommonToolView* child, const SymbolInfo& instrument, double ticks) {
        // Each child moves from its own starting price, not from its last position, so rounding
        // does not build up over many events. A child without a starting price stays where it is.
        if (child != nullptr && child->startMovingPrice) {
            child->tempPrice =
                instrument.priceForTicks(instrument.ticksForPrice(*child->startMovingPrice) + ticks);
        }
    };
    if (auto* order = dynamic_cast<OrderToolView*>(modifyingTool.get())) {
        const std::shared_ptr<const SymbolInfo> instrument =
            order->marketOperation ? order->marketOperation->symbol() : nullptr;
        const std::optional<double> current = order->tempPrice ? order->tempPrice : order->price();
        if (!instrument || !order->startMovingPrice || !current) {
            return;
        }
        // The distance is counted from the start of the drag. With a constant tick of 0.25, a line
        // dragged from 100.00 to 100.50 gives 2 ticks, and its stop loss that started at 98.00
        // goes to 98.50.
        const double ticks =
            instrument->ticksForPrice(*current) - instrument->ticksForPrice(*order->startMovingPrice);
        OrderToolView* owner = order;
        if (order->stpToolView && order->stpToolView->startMovingPrice) {
            shift(order->stpToolView.get(), *instrument, ticks);
            owner = order->stpToolView.get();
        }
        if (owner->slOrder) {
            shift(owner->slOrder.get(), *instrument, ticks);
            shift(owner->slOrder->sllToolView.get(), *instrument, ticks);
        }
        shift(owner->tpOrder.get(), *instrument, ticks);
        return;
    }
    // A stop loss dragged on its own takes just its limit child with it. The instrument comes from
    // the chart here, since the view may have no operation yet.
    if (auto* stopLoss = dynamic_cast<SLToolView*>(modifyingTool.get())) {
        const std::shared_ptr<const SymbolInfo> instrument = symbol();
        const std::optional<double> current = stopLoss->tempPrice ? stopLoss->tempPrice : stopLoss->price();
        if (stopLoss->sllToolView && stopLoss->startMovingPrice && instrument && current) {
            shift(stopLoss->sllToolView.get(), *instrument,
                  instrument->ticksForPrice(*current) -
                      instrument->ticksForPrice(*stopLoss->startMovingPrice));
        }
    }
}

// Brings a line back at once when no request went out, as no notification would come to do it.
void TradingToolsRenderer::revertModifying(const std::shared_ptr<CommonToolView>& tool) {
    settle(*tool);
    markToolsLayer();
}

// Turns the dropped view into a request to the delegate, or reverts it. The change is sent for the
// operation of the carrier, the order or position the view belongs to, since a protective line has
// no request of its own. The caller must have checked modifyingTool.
bool TradingToolsRenderer::dropTool() {
    const std::shared_ptr<CommonToolView> tool = modifyingTool;
    ChartTradingDelegate* delegate = tradingDelegate();
    if (auto* alert = dynamic_cast<AlortToolView*>(tool.get())) {
        const std::optional<AlortModel> changed = alert->modifiedAlort();
        if (changed && delegate != nullptr) {
            // Modifying until the alert comes back changed or refused.
            delegate->modifyAlort(*changed);
        } else {
            revertModifying(tool);
        }
        return true;
    }
    // The line whose operation carries the change.
    std::shared_ptr<TradingToolView> carrier;
    const auto up = [](const std::shared_ptr<TradingToolView>& view) -> std::shared_ptr<TradingToolView> {
        if (!view) {
            return nullptr;
        }
        // A protective line of a stop-limit's limit line belongs to the order.
        if (std::dynamic_pointer_cast<STPToolView>(view)) {
            return view->linkedTool.lock();
        }
        return view;
    };
    // Has to be asked before the general OrderToolView case, which an STPToolView would match as
    // well and so be taken for its own carrier.
    if (auto* limit = dynamic_cast<STPToolView*>(tool.get())) {
        limit->isFakeOrder = false;
        carrier = limit->linkedTool.lock();
    } else if (std::dynamic_pointer_cast<OrderToolView>(tool)) {
        carrier = std::dynamic_pointer_cast<TradingToolView>(tool);
    } else if (dynamic_cast<ClosingOrderToolView*>(tool.get()) != nullptr) {
        carrier = up(tool->linkedTool.lock());
    } else if (dynamic_cast<SLLToolView*>(tool.get()) != nullptr) {
        const std::shared_ptr<TradingToolView> stopLoss = tool->linkedTool.lock();
        // Two steps up: from the limit child to its stop loss, then to that one's owner. For a
        // stop-limit order, up() adds a third step from the STPToolView to the order.
        carrier = stopLoss ? up(stopLoss->linkedTool.lock()) : nullptr;
    }
    auto* parent = dynamic_cast<OrderToolView*>(carrier.get());
    // A null parent also covers a linked view that has gone since the drag began, as the links are
    // weak. The tests below rely on this to dereference parent.
    bool invalid = tool->isPriceInvalid() || parent == nullptr;
    // Dragging a whole order moves its children too, so one child at an impossible price stops the
    // request. When a single child was dragged, only its own price counts.
    if (!invalid && std::dynamic_pointer_cast<OrderToolView>(tool)) {
        const auto bad = [](const std::shared_ptr<CommonToolView>& child) {
            return child && child->isPriceInvalid();
        };
        const STPToolView* limit = parent->stpToolView.get();
        invalid = bad(parent->slOrder) || bad(parent->tpOrder) || bad(parent->stpToolView) ||
                  (limit != nullptr && (bad(limit->slOrder) || bad(limit->tpOrder)));
    }
    std::shared_ptr<MarketOperation> changed = invalid ? nullptr : parent->modifiedOperation();
    if (changed && delegate != nullptr) {
        // On success the view is left modifying at the dropped price. The notification with the
        // changed or refused object leads to the update functions, which settle it.
        if (const auto* order = dynamic_cast<const Order*>(changed.get())) {
            delegate->modifyOrders({*order});
            return true;
        }
        if (const auto* position = dynamic_cast<const Position*>(changed.get())) {
            delegate->modifyPosition(*position);
            return true;
        }
    }
    // Nothing sent: the line goes back at once.
    revertModifying(tool);
    return true;
}

// Finishes a gesture as a click or as a drop. processMouseDragged clears tapStarted once the
// distance is exceeded, so a real drag does not click as well.
bool TradingToolsRenderer::processMouseUp(ChartMouseEvent& event) {
    bool handled = false;
    if (tapStarted) {
        const std::vector<std::shared_ptr<CommonToolView>> tools = toolsInDrawingOrder();
        std::shared_ptr<CommonToolView> taker;
        // Offers the click from the topmost tool down and stops at the first that accepts it, so
        // overlapping lines do not both react.
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            if ((*it)->processClick(event.location)) {
                taker = *it;
                break;
            }
        }
        // The tool that took the click gets priority 0 and the others go up by one: priorities 3,
        // 0 and 1 with a click on the first become 0, 1 and 2. When nobody takes it, the equal
        // increase leaves their order unchanged.
        for (const std::shared_ptr<CommonToolView>& tool : tools) {
            tool->priority = tool == taker ? 0 : tool->priority + 1;
        }
        tapStarted = false;
        handled = taker != nullptr;
        if (handled) {
            markToolsLayer();
        }
    }
    if (isDragging && modifyingTool) {
        handled = dropTool();
        // Released even if the request is still pending; the view keeps its own isModifying flag,
        // which is what holds the line at the dropped price.
        modifyingTool.reset();
    }
    isDragging = false;
    tapStarted = false;
    return handled;
}

// Searches from the topmost tool down, and the first block with a tooltip at the location wins.
// Having none there gives an empty optional.
std::optional<QString> TradingToolsRenderer::getTooltip(ChartMouseEvent& event) {
    const std::vector<std::shared_ptr<CommonToolView>> tools = toolsInDrawingOrder();
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        for (const std::shared_ptr<TradingToolBlock>& block : (*it)->toolBlocks) {
            if (block) {
                if (std::optional<CustomTooltip> tooltip = block->customTooltip(event.location)) {
                    return tooltip->text;
                }
            }
        }
    }
    return std::nullopt;
}

// Falls back to 1000 when no provider is set; together with the fallback of offsetType below, that
// reads as 1000 ticks.
Decimal TradingToolsRenderer::limitOffsetTicks() const {
    return services.limitOffsetTicks ? services.limitOffsetTicks() : Decimal(std::int64_t{1000});
}

OffsetType TradingToolsRenderer::offsetType() const {
    return services.offsetType ? services.offsetType() : OffsetType::ticks;
}

} // namespace quantelo
