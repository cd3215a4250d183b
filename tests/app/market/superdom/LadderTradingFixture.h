#pragma once

// A ladder to trade on by pointer: ES (tick 0.25) for account 5 over a data
// cache and a notification centre of its own, a connected trading context,
// the rows laid from a fixed top price with no centring, and a trading
// delegate that records what it is handed. Pointer events go to the view as
// the window system would send them.

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomCursorRenderer.h"
#include "market/superdom/SuperDomInfoRenderer.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "platform/NotificationCenter.h"
#include "support/ConnectedTradingContext.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

inline constexpr std::int64_t kLadderAccount = 5;

// Every request, with the copies it carried.
class RecordingLadderDelegate final : public ChartTradingDelegate {
public:
    struct Call {
        std::string kind;
        std::vector<Order> orders;
        std::vector<Position> positions;
    };
    void placeOrderAtPrice(const Order& order) override { calls.push_back({"place", {order}, {}}); }
    void modifyOrders(std::vector<Order> orders) override {
        calls.push_back({"modify", std::move(orders), {}});
    }
    void modifyPosition(const Position& position) override { calls.push_back({"position", {}, {position}}); }
    void closePositions(std::vector<Position> positions) override {
        calls.push_back({"close", {}, std::move(positions)});
    }
    void cancelOrders(std::vector<Order> orders) override {
        calls.push_back({"cancel", std::move(orders), {}});
    }
    void removeAlort(const AlortModel&) override {}
    void editAlort(const AlortModel&) override {}
    void createAlort(const AlortModel&) override {}
    void modifyAlort(const AlortModel&) override {}

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Call& call : calls) {
            out.push_back(call.kind);
        }
        return out;
    }
    std::vector<Call> calls;
};

inline Decimal ladderPrice(double ticks) { return Decimal::fromDouble(ticks * 0.25); }

struct TradingLadder {
    bool started = (marketApplication(), true);
    std::unique_ptr<SuperDOMView> view;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> centre = std::make_shared<NotificationCenter>();
    std::shared_ptr<RecordingLadderDelegate> delegate = std::make_shared<RecordingLadderDelegate>();
    bool stopLimit = false;
    bool offsets = false;
    double time = 1000;

    // Rows from `bottomTicks` at the table's foot upwards, `width` wide (four
    // equal columns).
    explicit TradingLadder(int width = 400, int height = 500, std::int64_t bottomTicks = 86) {
        view = makeLadderView(width, height);
        auto account = std::make_shared<Account>();
        account->accountID = kLadderAccount;
        account->rules.allowTrading = true;
        account->rules.allowSLTP = true;
        account->rules.allowTrailing = true;
        account->tradingStatus = AccountTradingStatus::active;
        account->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account->rules.allowTradingOutOfSession = true;
        view->account = account;
        // A tradable ES on a route that takes every order type.
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stop,
                                     OrderType::stopLimit, OrderType::trailingStop}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {1};
        instrument->barType = QuoteBarType::trade;
        instrument->chartBarType = QuoteBarType::trade;
        Quote quote;
        quote.highTrade = 30;
        quote.lowTrade = 20;
        quote.setLastPrice(25);
        auto symbol = SymbolBuilder()
                          .id(SymbolID(7, 1001))
                          .name("ES")
                          .route(route)
                          .instrument(instrument)
                          .environment(environmentTradingIn())
                          .tickSize(0.25, 2)
                          .lotSize(Decimal::one())
                          .lotSizeValue(1)
                          .with([](SymbolInfo::Fields& fields) { fields.lotStep = Decimal::one(); })
                          .shared();
        auto live = std::make_shared<Quote>(quote);
        live->setSymbol(symbol);
        symbol->liveQuote()->publish(live);
        view->symbol = symbol;
        view->autocentring = false;
        view->setClock([this] { return time; });
        view->setDelayedRunner([](int, std::function<void()>) {});
        LadderServices services;
        services.lookups = SessionLookups::over(cache);
        services.notifications = centre;
        services.useStopLimitInsteadStop = [this] { return stopLimit; };
        services.limitOffsetTicks = [] { return Decimal(std::int64_t{4}); };
        services.isSlTpInOffset = [this](const MarketOperation&, OrderType) { return offsets; };
        view->setServices(services);
        view->tradingDelegate = delegate;
        view->series->startPriceInTicks = static_cast<double>(bottomTicks);
        view->cursorRenderer->shiftHeld = [this] { return view->shiftPressed; };
        view->updateAll();
    }
    SuperDomTradingRenderer& trading() { return *view->tradingRenderer; }

    std::shared_ptr<Order> order(std::int64_t id, double ticks, OrderType type = OrderType::limit,
                                 MarketOperationType side = MarketOperationType::buy) const {
        auto made = std::make_shared<Order>();
        made->orderID = id;
        made->accountID = kLadderAccount;
        made->account = view->account;
        made->setSymbol(view->symbol);
        made->operationType = side;
        made->orderType = type;
        made->isOpen = true;
        made->setAmount(Decimal(1));
        made->setPrice(ladderPrice(ticks));
        return made;
    }
    std::shared_ptr<Position> position(std::int64_t id, double ticks,
                                       MarketOperationType side = MarketOperationType::buy) const {
        auto made = std::make_shared<Position>();
        made->positionID = id;
        made->accountID = kLadderAccount;
        made->account = view->account;
        made->setSymbol(view->symbol);
        made->operationType = side;
        made->setAmount(Decimal(1));
        made->setPrice(ladderPrice(ticks));
        made->currentPrice = ticks * 0.25;
        made->grossPnL = 12.5;
        made->netPnL = 12.5;
        return made;
    }
    void cacheOrder(const std::shared_ptr<const Order>& order) {
        cache->ordersDictionary.setValue(order, order->orderID);
    }
    void cachePosition(const std::shared_ptr<const Position>& position) {
        cache->positionsDictionary.setValue(position, position->positionID);
    }
    // The markers again from the cache, the rows again, the layers drawn.
    void reload() {
        trading().reloadTradingObjects();
        view->updateAll();
        paint();
    }
    void paint() { view->grab(); }

    const SuperDomRow* row(std::int64_t ticks) const {
        for (const auto& candidate : view->series->superDomRows) {
            if (candidate->priceInTicks == ticks) {
                return candidate.get();
            }
        }
        return nullptr;
    }
    double rowY(std::int64_t ticks) const {
        const SuperDomRow* found = row(ticks);
        return found != nullptr ? found->rowRect.center().y() : -1000;
    }
    QPointF buyCell(std::int64_t ticks, double dx = 0) const {
        return {view->buyRect.center().x() + dx, rowY(ticks)};
    }
    QPointF sellCell(std::int64_t ticks, double dx = 0) const {
        return {view->sellRect.center().x() + dx, rowY(ticks)};
    }

    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void hover(const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        paint();
    }
    void press(const QPointF& at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void drag(const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        paint();
    }
    void release(const QPointF& at) {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        paint();
    }
    void click(const QPointF& at) {
        hover(at);
        press(at);
        release(at);
    }
    void doubleClick(const QPointF& at) {
        hover(at);
        press(at);
        release(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        release(at);
    }
    // Hover, press, drag through the points, release at the last.
    void dragAlong(const QPointF& from, const std::vector<QPointF>& through) {
        hover(from);
        press(from);
        for (const QPointF& point : through) {
            drag(point);
        }
        release(through.back());
    }

    std::optional<std::int64_t> filedAt(std::int64_t id, TradingObjectType type) {
        for (auto* table : {&trading().buyOrderBoxesByTicks, &trading().sellOrderBoxesByTicks,
                            &trading().buyPositionBoxesByTicks, &trading().sellPositionBoxesByTicks}) {
            for (const auto& [price, box] : *table) {
                if (box->marketOperations.count({id, type}) != 0) {
                    return price;
                }
            }
        }
        return std::nullopt;
    }
    std::shared_ptr<DomTradingObject> marker(std::int64_t id, TradingObjectType type) {
        return trading().object(id, type);
    }
    std::shared_ptr<DomTradingObjectsBox> buyOrderBox(std::int64_t ticks) {
        const auto found = trading().buyOrderBoxesByTicks.find(ticks);
        return found == trading().buyOrderBoxesByTicks.end() ? nullptr : found->second;
    }
};

} // namespace quantelo::test
