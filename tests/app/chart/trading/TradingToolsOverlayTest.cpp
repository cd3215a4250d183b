// The chart's trading overlay over a data cache and a notification centre
// of its own: which orders, positions and alerts get lines, how the lines
// follow the notifications, and what the pointer does with them (hover,
// click, drag and drop through the chart's trading delegate).
#include "OrderLinesFixture.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/view/ChartServices.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "properties/model/BoolDynProperty.h"
#include "session/connection/SessionNotification.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace quantelo {
namespace {

// Only the location is filled in; every other field keeps the default of ChartMouseEvent, so a
// test that needs a button or a modifier has to set it itself.
ChartMouseEvent overlayMouseEvent(QPointF location) {
    ChartMouseEvent event;
    event.location = location;
    return event;
}

// What a drop hands the chart; a declining delegate answers as a declined
// question does, with the refuse notification.
class OverlayDelegate final : public ChartTradingDelegate {
public:
    explicit OverlayDelegate(std::shared_ptr<NotificationCenter> center) : center_(std::move(center)) {}
    void placeOrderAtPrice(const Order&) override {}
    // Each order is recorded before its refusal is posted, so a test finds it in orders whether
    // the drop was taken or declined. With declines off nothing is posted and the dragged line
    // goes on waiting until the test stores the changed order itself.
    void modifyOrders(std::vector<Order> sent) override {
        for (const Order& order : sent) {
            orders.push_back(order);
            if (declines) {
                center_->post(Notification(StoreNotification::orderActionInnerRefuse(),
                                           std::make_shared<const Order>(order)));
            }
        }
    }
    void modifyPosition(const Position& position) override {
        positions.push_back(position);
        if (declines) {
            center_->post(Notification(StoreNotification::positionActionInnerRefuse(),
                                       std::make_shared<const Position>(position)));
        }
    }
    void closePositions(std::vector<Position>) override {}
    void cancelOrders(std::vector<Order>) override {}
    void removeAlort(const AlortModel&) override {}
    void editAlort(const AlortModel&) override {}
    void createAlort(const AlortModel& alort) override { created.push_back(alort); }
    void modifyAlort(const AlortModel& alort) override {
        alorts.push_back(alort);
        if (declines) {
            center_->post(Notification(SessionNotification::alertActionInnerRefuse(),
                                       std::make_shared<const AlortModel>(alort)));
        }
    }

    // Off by default: a change is then recorded and left unanswered, which is how the tests look
    // at a line that is still waiting. A test may switch it between drops, since it is read anew
    // for each object.
    bool declines = false;
    std::vector<Order> orders;
    std::vector<Position> positions;
    std::vector<AlortModel> alorts;
    std::vector<AlortModel> created;

private:
    std::shared_ptr<NotificationCenter> center_;
};

// Protective orders are a rule of the session; the account's SL/TP right
// is the account's.
class OverlayTradingContext final : public test::ConnectedTradingContext {
public:
    explicit OverlayTradingContext(std::shared_ptr<const Account> account) : account_(std::move(account)) {}
    // Answers for the one account it was given and returns null for any other id, and also when it
    // was built with a null account.
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }
    bool allowProtectiveOrders() const override { return protectiveOrders; }
    // Off unless a test turns it on. Read together with rules.allowSLTP of the account, it decides
    // whether a closing order becomes a line of its own or a child of its position.
    bool protectiveOrders = false;

private:
    std::shared_ptr<const Account> account_;
};

// Each test puts objects into cache_ through store(), which also posts the matching notification,
// and then looks up the resulting views in the renderer's commonTools. Gestures go to the
// renderer's mouse handlers directly, and drops end in overlayDelegate_. Label rectangles come
// from painting, so paint() has to run before a test aims at a label.
class TradingToolsOverlayTest : public test::OrderLinesFixture {
protected:
    void SetUp() override {
        OrderLinesFixture::SetUp();
        context_ = std::make_shared<OverlayTradingContext>(account_);
        environment_->setTrading(context_);
        account_->rules.allowAlorts = true;
        cache_->setMainUsersAccount(account_);
        ChartServices services;
        // The services are filled before the chart is built from them. The lambda holds its own
        // shared pointer to the cache, so the chart reads the same cache that store() writes to.
        services.tradingTools.dataCache = [cache = cache_]() -> std::shared_ptr<const DataCache> {
            return cache;
        };
        services.tradingTools.notifications = center_;
        chart_ = std::make_unique<Chart>(services);
        chart_->model->setSymbol(symbol_);
        chart_->model->setAccount(account_);
        test::showBars(*chart_, 60);
        renderer_ = chart_->tradingToolsRenderer;
        window_ = chart_->mainWindow.get();
        renderer_->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &overlayDelegate_; };
        // The chart's own callback is copied before it is replaced, so the wrapper can pass each
        // call on to it; calling through the member instead would make the wrapper call itself.
        // Each call leaves one entry, true when both the scale and the tools were asked for and
        // false otherwise.
        const auto refresh = renderer_->chart.refresh;
        renderer_->chart.refresh = [this, refresh](bool scale, bool tools) {
            refreshes_.push_back(scale && tools);
            refresh(scale, tools);
        };
    }

    // Stored and announced.
    void store(const std::shared_ptr<Order>& order) {
        // The cache is written before the notification goes out, so whoever reads the cache while
        // handling the notification already finds the new object there. The other two overloads
        // keep the same order.
        cache_->ordersDictionary.setValue(order, order->orderID);
        post(StoreNotification::orderChange(), std::shared_ptr<const Order>(order));
    }
    void store(const std::shared_ptr<Position>& position) {
        cache_->positionsDictionary.setValue(position, position->positionID);
        post(StoreNotification::positionChange(), std::shared_ptr<const Position>(position));
    }
    void store(const std::shared_ptr<AlortModel>& alort) {
        // The dictionary is taken out as a copy, changed and set back whole. An alert with an id
        // already present replaces the earlier one, which is how the tests announce a changed
        // alert.
        auto alorts = cache_->alortsDictionary.get();
        alorts[alort->alortID] = alort;
        cache_->alortsDictionary.set(alorts);
        post(StoreNotification::alortChange(), std::shared_ptr<const AlortModel>(alort));
    }
    // Callers spell out the pointer to const, because T cannot be deduced from a pointer to a
    // non-const object: the implicit conversion is not considered during deduction.
    template <typename T>
    void post(const std::string& name, std::shared_ptr<const T> object) {
        center_->post(Notification(name, std::move(object)));
    }

    // A price alert on the chart's own instrument and account that fires at or above its value. A
    // test that needs one below the market changes the condition afterwards. The message carries
    // the value in six decimals, for example "ACME at 45.000000".
    std::shared_ptr<AlortModel> alert(std::int64_t id, double value) const {
        auto made = std::make_shared<AlortModel>();
        made->alortID = id;
        made->accountID = test::kOrderLinesAccount;
        made->setSymbol(symbol_);
        made->type = AlortType::last;
        made->condition = AlortCondition::equalOrMore;
        made->value = Decimal::fromDouble(value);
        made->message = "ACME at " + std::to_string(value);
        return made;
    }

    // Null means either that there is no entry under this key or that the entry is a view of
    // another class. The key joins id and type, so an order and a position with the same number do
    // not collide.
    template <typename View>
    std::shared_ptr<View> tool(std::int64_t id, TradingToolType type) const {
        const auto found = renderer_->commonTools.find(TradingToolKey{id, type});
        return found == renderer_->commonTools.end() ? nullptr
                                                     : std::dynamic_pointer_cast<View>(found->second);
    }
    std::shared_ptr<OrderToolView> orderTool(std::int64_t id) const {
        return tool<OrderToolView>(id, TradingToolType::order);
    }
    std::shared_ptr<PositionToolView> positionTool(std::int64_t id) const {
        return tool<PositionToolView>(id, TradingToolType::position);
    }
    std::shared_ptr<AlortToolView> alertTool(std::int64_t id) const {
        return tool<AlortToolView>(id, TradingToolType::alort);
    }

    // ---- The pointer, straight to the renderer
    bool press(QPointF at) {
        // The helpers return the handler's own answer, which tells whether the event was consumed.
        // Each builds a fresh event, so nothing a handler writes into one reaches the next.
        ChartMouseEvent event = overlayMouseEvent(at);
        return renderer_->processMouseDown(event);
    }
    bool drag(QPointF at) {
        ChartMouseEvent event = overlayMouseEvent(at);
        return renderer_->processMouseDragged(event);
    }
    bool release(QPointF at) {
        ChartMouseEvent event = overlayMouseEvent(at);
        return renderer_->processMouseUp(event);
    }
    bool move(QPointF at) {
        ChartMouseEvent event = overlayMouseEvent(at);
        return renderer_->processMouseMove(event);
    }
    // Paints, so the lines know where they stand.
    void paint() { (void)chart_->grab(); }
    // The label's drag handle, on its left end.
    static QPointF handleOf(const CommonToolView& view) {
        // Three points inside the left edge, at half height. The rectangle is the one from the
        // last paint, so after a line has moved this still gives the old place until the next
        // paint.
        return QPointF(view.fullRect.left() + 3, view.fullRect.center().y());
    }
    // A press on the line's label middle, a drag past the threshold (the
    // pick) and on until the line stands at the price.
    void dragTo(QPointF from, double price) {
        // The five points go towards the target and are kept as the grab offset, so the last event
        // has to add them again. With a label middle at y 200 and the price at y 120, the pick is
        // at 195 and the last drag at 115, which leaves the line at 120. The button stays down:
        // the caller releases.
        const double grab = from.y() > y(price) ? -5 : 5;
        press(from);
        drag(from + QPointF(0, grab));
        drag(QPointF(from.x(), y(price) + grab));
    }
    // Signed: positive when the second price is the higher one. Counting in ticks compares two
    // moves even where they start at different prices.
    double ticks(double from, double to) const {
        return symbol_->ticksForPrice(to) - symbol_->ticksForPrice(from);
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    // Has to stay above overlayDelegate_, whose initialiser copies this pointer; members are
    // initialised in the order of their declaration.
    std::shared_ptr<NotificationCenter> center_ = std::make_shared<NotificationCenter>();
    std::shared_ptr<OverlayTradingContext> context_;
    OverlayDelegate overlayDelegate_{center_};
    // One entry per refresh call since the last clear, oldest first. Building the chart adds none,
    // as the recording wrapper is installed after it.
    std::vector<bool> refreshes_;
};

// ---- Membership

TEST_F(TradingToolsOverlayTest, TheChartsAccountAndInstrumentDecideWhichObjectsGetLines) {
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 1;
    auto foreign = order(OrderType::limit, MarketOperationType::buy, 31);
    foreign->orderID = 2;
    foreign->accountID = 99;
    auto open = position(MarketOperationType::buy, 35);
    open->positionID = 3;
    auto corporate = position(MarketOperationType::buy, 36);
    corporate->positionID = 4;
    corporate->productType = ProductType::corporateAction;
    store(working);
    store(foreign);
    store(open);
    store(corporate);
    // So far the lines came from the notifications alone. The rebuild has to reach the same
    // choice, so the expectations below hold for both ways in.
    renderer_->rebuildTools();
    EXPECT_TRUE(orderTool(1));
    EXPECT_FALSE(orderTool(2)) << "another account";
    EXPECT_TRUE(positionTool(3));
    EXPECT_FALSE(positionTool(4)) << "a corporate action";
    store(corporate);
    EXPECT_FALSE(positionTool(4)) << "its change is ignored";

    // The same view is kept across rebuilds, with its selection.
    const std::shared_ptr<OrderToolView> kept = orderTool(1);
    // Activation serves as a mark: a view made anew at the rebuild would be another object, and a
    // kept one could still have lost its selection, so both are checked.
    kept->setActive(true);
    renderer_->rebuildTools();
    EXPECT_EQ(orderTool(1), kept);
    EXPECT_TRUE(orderTool(1)->isActive());

    // Another instrument: the old lines go at the rebuild.
    auto other = test::SymbolBuilder().id(SymbolID(100, 2, false, 2000)).name("OTHER").shared();
    chart_->model->setSymbol(other);
    renderer_->rebuildTools();
    // The order and the position are still in the cache, so it is the chart's instrument alone
    // that leaves them without lines.
    EXPECT_TRUE(renderer_->commonTools.empty());

    // No account: no lines.
    chart_->model->setSymbol(symbol_);
    // The first instrument was put back just before, so an empty map here is owed to the missing
    // account and not to the symbol.
    chart_->model->setAccount(nullptr);
    renderer_->rebuildTools();
    EXPECT_TRUE(renderer_->commonTools.empty());
}

// Setting showOrders or showPositions on the renderer does not touch the existing lines; they go
// at the next rebuild or at a notification that removes them. The test uses this gap to send
// notifications while a kind is hidden but its line is still up.
TEST_F(TradingToolsOverlayTest, HiddenKindsAndTheirNotifications) {
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 1;
    auto open = position(MarketOperationType::buy, 35);
    open->positionID = 3;
    store(working);
    store(open);
    ASSERT_TRUE(orderTool(1));
    ASSERT_TRUE(positionTool(3));

    // Orders hidden: the working order goes; a closing order still feeds its
    // position's stop loss; a filled working order still goes.
    renderer_->showOrders = false;
    renderer_->rebuildTools();
    EXPECT_FALSE(orderTool(1));
    auto second = order(OrderType::limit, MarketOperationType::buy, 29);
    second->orderID = 5;
    store(second);
    EXPECT_FALSE(orderTool(5)) << "a working order's change while orders are hidden";
    renderer_->showOrders = true;
    // The hidden order was kept in the cache all along, so showing orders again and rebuilding is
    // enough to give it a line.
    renderer_->rebuildTools();
    ASSERT_TRUE(orderTool(5));
    renderer_->showOrders = false;
    // Order 5 still has its line, as nothing was rebuilt since the flag was cleared. The line goes
    // through the fill itself, although the order is still in the cache.
    post(StoreNotification::orderFilled(), std::shared_ptr<const Order>(second));
    EXPECT_FALSE(orderTool(5));

    // Orders are still hidden from here on. The stop is marked as closing, tied to position 3 and
    // carried by the position, so it reaches the chart through the position's change and not as an
    // order line.
    Order stop =
        open->makeSlTpOrder(OrderType::stop, Decimal::fromDouble(25), std::nullopt, SLTPTriggerType::noValue);
    stop.orderID = 7;
    stop.isOpen = false;
    stop.positionID = 3;
    open->setStopLossOrder(stop);
    store(open);
    ASSERT_TRUE(positionTool(3)->slOrder);
    EXPECT_FALSE(positionTool(3)->slOrder->isPlaceholder());
    // The position in the cache still carries the stop; the notification alone turns the child
    // back into a placeholder. The child view itself stays, ready to be dragged.
    post(StoreNotification::orderRemoved(), std::make_shared<const Order>(stop));
    EXPECT_TRUE(positionTool(3)->slOrder->isPlaceholder()) << "the closing order's removal empties the child";

    // Positions hidden: a change is ignored until the rebuild drops the line.
    renderer_->showPositions = false;
    // A copy is changed and not the position already stored, so the amount of 3 checked below
    // cannot have changed through a shared object.
    auto grown = std::make_shared<Position>(*open);
    grown->setAmount(Decimal(std::int64_t{5}));
    store(grown);
    ASSERT_TRUE(positionTool(3));
    EXPECT_EQ(positionTool(3)->marketOperation->amount(), Decimal(std::int64_t{3}));
    renderer_->rebuildTools();
    EXPECT_FALSE(positionTool(3));
}

TEST_F(TradingToolsOverlayTest, OnlyActivePriceAlertsOfTheChartGetLines) {
    struct Case {
        const char* name;
        std::function<void(AlortModel&)> change;
    };
    // Each change breaks exactly one condition of an alert that would otherwise get a line, so a
    // failure points at that condition.
    const std::vector<Case> cases = {
        {"a change alert", [](AlortModel& a) { a.type = AlortType::change; }},
        {"a volume alert", [](AlortModel& a) { a.type = AlortType::volume; }},
        {"a stopped alert", [](AlortModel& a) { a.status = AlortStatus::deactivate; }},
        {"another instrument", [](AlortModel& a) { a.symbolID = SymbolID(100, 2, false, 2000); }},
        {"no instrument", [](AlortModel& a) { a.symbolID.reset(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto shown = alert(1, 45);
        store(shown);
        ASSERT_TRUE(alertTool(1));
        // The changed copy keeps id 1 and replaces the shown alert in the cache. The line must
        // therefore go at the notification, and the rebuild after it must not bring it back from
        // the cache.
        auto changed = std::make_shared<AlortModel>(*shown);
        each.change(*changed);
        store(changed);
        EXPECT_FALSE(alertTool(1)) << "its change removes the line";
        renderer_->rebuildTools();
        EXPECT_FALSE(alertTool(1));
    }

    // Rules without alerts: none, and no alert switch among the settings.
    store(alert(2, 45));
    ASSERT_TRUE(alertTool(2));
    account_->rules.allowAlorts = false;
    renderer_->rebuildTools();
    EXPECT_FALSE(alertTool(2));
    // The loop checks every row, so the alert switch may not appear anywhere in the list once the
    // rules forbid alerts.
    for (const auto& row : renderer_->properties()) {
        EXPECT_NE(row->key, "settings.showAlorts");
    }
}

// The limit leg and the protection exclude each other on the order's line: before activation the
// leg is there and carries the stop loss and take profit, afterwards the leg is gone and the line
// carries them itself.
TEST_F(TradingToolsOverlayTest, StopLimitOrdersAndStopLossLimitsGetTheirLimitLegs) {
    auto stopLimit = order(OrderType::stopLimit, MarketOperationType::buy, 30);
    stopLimit->orderID = 1;
    stopLimit->setPrice2(Decimal::fromDouble(32));
    store(stopLimit);
    std::shared_ptr<OrderToolView> line = orderTool(1);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->stpToolView) << "open: the limit leg";
    EXPECT_TRUE(line->stpToolView->slOrder && line->stpToolView->tpOrder) << "carrying empty protection";
    EXPECT_FALSE(line->slOrder || line->tpOrder);

    // The copy has the same id, so the existing view is updated in place. The checks below read
    // through the old pointer and would miss a view that had been replaced.
    auto activated = std::make_shared<Order>(*stopLimit);
    activated->isActivated = true;
    store(activated);
    EXPECT_FALSE(line->stpToolView);
    EXPECT_TRUE(line->slOrder && line->tpOrder);

    // A position's stop-limit stop loss has its limit leg only until it is
    // triggered.
    auto open = position(MarketOperationType::buy, 35);
    open->positionID = 3;
    Order stop = open->makeSlTpOrder(OrderType::stopLimit, Decimal::fromDouble(25), Decimal::fromDouble(24),
                                     SLTPTriggerType::noValue);
    stop.isOpen = false;
    open->setStopLossOrder(stop);
    store(open);
    ASSERT_TRUE(positionTool(3)->slOrder);
    EXPECT_TRUE(positionTool(3)->slOrder->sllToolView);
    // The stop has to be set on the position and stored again: the child follows the position's
    // change, and the activated flag is what takes the leg away.
    stop.isActivated = true;
    open->setStopLossOrder(stop);
    store(open);
    EXPECT_FALSE(positionTool(3)->slOrder->sllToolView);

    // Without a stop loss the placeholder is made afresh on each update.
    auto bare = position(MarketOperationType::buy, 36);
    bare->positionID = 4;
    store(bare);
    // Holding the first placeholder keeps it alive, so the second cannot be given the same address
    // and the comparison of the pointers means something.
    const std::shared_ptr<SLToolView> first = positionTool(4)->slOrder;
    store(bare);
    ASSERT_TRUE(positionTool(4)->slOrder);
    EXPECT_NE(positionTool(4)->slOrder, first);
}

// Two switches are involved. The session allows protective orders, but the account lacks the right
// to attach them, so positions and orders get no stop loss or take profit children and a closing
// order has nowhere to go but onto a line of its own.
TEST_F(TradingToolsOverlayTest, ProtectionAllowedWithoutTheAccountsRightMakesClosingOrdersLines) {
    context_->protectiveOrders = true;
    account_->rules.allowSLTP = false;
    auto open = position(MarketOperationType::buy, 35);
    open->positionID = 3;
    store(open);
    ASSERT_TRUE(positionTool(3));
    EXPECT_FALSE(positionTool(3)->slOrder || positionTool(3)->tpOrder);

    auto closing = order(OrderType::stop, MarketOperationType::sell, 25);
    closing->orderID = 8;
    closing->isOpen = false;
    closing->positionID = 3;
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 9;
    store(closing);
    store(working);
    ASSERT_TRUE(orderTool(8)) << "the closing order is a line of its own";
    ASSERT_TRUE(orderTool(9));
    EXPECT_FALSE(orderTool(9)->slOrder || orderTool(9)->tpOrder);

    // With the account's right, it feeds its position instead.
    account_->rules.allowSLTP = true;
    renderer_->rebuildTools();
    EXPECT_FALSE(orderTool(8));
}

TEST_F(TradingToolsOverlayTest, SettingsRebuildOnlyWhenTheirValueChangesAndFitAnswersBounds) {
    std::shared_ptr<BoolDynProperty> orders;
    for (const auto& row : renderer_->properties()) {
        if (row->key == "property.workingOrders") {
            // The cast gives null if the row is not a switch, and so does a list without the key;
            // the assertion below covers both.
            orders = std::dynamic_pointer_cast<BoolDynProperty>(row);
        }
    }
    ASSERT_TRUE(orders);
    refreshes_.clear();
    orders->tap(true);
    // Orders are shown by default, so tapping true changes nothing. The entry is false because
    // this refresh does not ask for scale and tools together.
    EXPECT_EQ(refreshes_, std::vector<bool>{false}) << "the same value: a refresh alone";
    orders->tap(false);
    EXPECT_FALSE(renderer_->showOrders);
    EXPECT_EQ(refreshes_, (std::vector<bool>{false, true, false})) << "a rebuild, then the refresh";

    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    store(working);
    std::map<double, double> above;
    std::map<double, double> below;
    double min = 0;
    double max = 0;
    EXPECT_TRUE(renderer_->findMinMax(min, max, above, below, window_));
    // Both bounds started at 0, so the overlay wrote them itself. The result is an inverted, empty
    // range: a caller that merges it by minimum and maximum keeps its own bounds, and no order
    // line stretches the scale.
    EXPECT_EQ(min, std::numeric_limits<double>::max());
    EXPECT_EQ(max, -std::numeric_limits<double>::max());
}

// ---- The pointer

TEST_F(TradingToolsOverlayTest, ADragStartsPastFourPointsAndPicksBeforeItMoves) {
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 1;
    store(working);
    paint();
    const std::shared_ptr<OrderToolView> line = orderTool(1);
    const QPointF at = handleOf(*line);
    ASSERT_FALSE(line->fullRect.isEmpty());

    press(at);
    // The threshold is exclusive: four points are swallowed without starting a drag, the fifth
    // picks the line. Consuming the small move keeps other chart gestures from taking it
    // meanwhile.
    EXPECT_TRUE(drag(at + QPointF(0, 4))) << "exactly four points: consumed";
    EXPECT_FALSE(renderer_->isDragging);
    EXPECT_FALSE(renderer_->modifyingTool);
    EXPECT_TRUE(drag(at + QPointF(0, 5))) << "past them: the pick";
    EXPECT_EQ(renderer_->modifyingTool, line);
    EXPECT_TRUE(line->isModifying);
    EXPECT_FALSE(line->tempPrice) << "nothing moves on the picking event";
    // The grab offset stays: the pointer 5 points below the label's middle.
    drag(QPointF(at.x(), y(33) + 5));
    ASSERT_TRUE(line->tempPrice);
    // While dragging, the price follows the pointer and is merely close to 33. The order sent on
    // release is rounded to the instrument's prices, which is why that check can be exact.
    EXPECT_NEAR(*line->tempPrice, 33, 0.01);
    EXPECT_TRUE(release(QPointF(at.x(), y(33) + 5)));
    ASSERT_EQ(overlayDelegate_.orders.size(), 1U);
    EXPECT_EQ(overlayDelegate_.orders[0].price(), Decimal::fromDouble(33)) << "the rounded price";
    EXPECT_EQ(overlayDelegate_.orders[0].orderID, 1);
    EXPECT_TRUE(line->isModifying) << "until the answer";
    EXPECT_FALSE(renderer_->modifyingTool);

    // The order comes back: the line settles at its new price.
    auto moved = std::make_shared<Order>(*working);
    moved->setPrice(Decimal::fromDouble(33));
    store(moved);
    EXPECT_FALSE(line->isModifying);
    EXPECT_FALSE(line->tempPrice);

    // A drag that picks nothing sends nothing and is no click.
    const int priority = line->priority;
    const QPointF empty(window_->clientRectangle().center().x(), y(50));
    press(empty);
    drag(empty + QPointF(0, 10));
    EXPECT_FALSE(release(empty + QPointF(0, 10)));
    EXPECT_EQ(overlayDelegate_.orders.size(), 1U);
    EXPECT_EQ(line->priority, priority);
}

TEST_F(TradingToolsOverlayTest, AnOrdersChildrenMoveWithItTickByTick) {
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 1;
    // Both protective prices are given as absolute prices, so they have to be shifted along with
    // the order to keep their distance from it.
    working->slPriceType = PriceType::price;
    working->stopLossPrice = Decimal::fromDouble(25);
    working->tpPriceType = PriceType::price;
    working->takeProfitPrice = Decimal::fromDouble(36);
    store(working);
    const std::shared_ptr<OrderToolView> line = orderTool(1);
    line->setActive(true);
    paint();
    dragTo(handleOf(*line), 32);
    ASSERT_TRUE(line->tempPrice);
    // The shift is taken from where the line really stands and not from the 32 aimed at, so
    // rounding on the way cannot upset the comparison. For a move from 30 to 32 the children go
    // from 25 to 27 and from 36 to 38 when the tick size is the same at all these prices.
    const double moved = ticks(30, *line->tempPrice);
    ASSERT_TRUE(line->slOrder->tempPrice && line->tpOrder->tempPrice);
    EXPECT_NEAR(ticks(25, *line->slOrder->tempPrice), moved, 1e-6);
    EXPECT_NEAR(ticks(36, *line->tpOrder->tempPrice), moved, 1e-6);
    release(QPointF(handleOf(*line).x(), y(32)));
    ASSERT_EQ(overlayDelegate_.orders.size(), 1U);
    const Order& sent = overlayDelegate_.orders[0];
    // Compares the two shifts and not fixed prices, so the check holds wherever the drop finally
    // landed.
    EXPECT_NEAR(sent.price().doubleValue() - 30, sent.stopLossPrice->doubleValue() - 25, 1e-9);
}

TEST_F(TradingToolsOverlayTest, WhatMayBeDragged) {
    auto open = position(MarketOperationType::buy, 35);
    open->positionID = 3;
    store(open);
    auto market = order(OrderType::market, MarketOperationType::buy, 30);
    market->orderID = 4;
    store(market);
    const std::shared_ptr<PositionToolView> held = positionTool(3);
    held->setActive(true);
    // The instrument's stops are stop-limit orders.
    renderer_->services.useStopLimitInsteadStop = [] { return true; };
    paint();

    // A position line never moves; a market order's neither.
    for (const std::shared_ptr<CommonToolView>& line :
         std::vector<std::shared_ptr<CommonToolView>>{held, orderTool(4)}) {
        // Six points is past the threshold, so a movable line would have been picked here. Nothing
        // picked means that the kind of line refused, not that the pointer moved too little.
        const QPointF at = handleOf(*line);
        press(at);
        drag(at + QPointF(0, 6));
        EXPECT_FALSE(renderer_->modifyingTool);
        release(at + QPointF(0, 6));
    }

    // The position's stop-loss placeholder does: dropped, one protective change.
    ASSERT_TRUE(held->slOrder);
    ASSERT_FALSE(held->slOrder->fullRect.isEmpty());
    // Grabbed at the middle of the label and not at the handle. The placeholder has no order
    // behind it yet; the drop creates one and sends it inside the position.
    dragTo(held->slOrder->fullRect.center(), 28);
    EXPECT_EQ(renderer_->modifyingTool, held->slOrder);
    release(QPointF(held->slOrder->fullRect.center().x(), y(28)));
    ASSERT_EQ(overlayDelegate_.positions.size(), 1U);
    ASSERT_TRUE(overlayDelegate_.positions[0].stopLossOrder());
    const Order& stop = *overlayDelegate_.positions[0].stopLossOrder();
    ASSERT_EQ(stop.orderType, OrderType::stopLimit);
    ASSERT_TRUE(stop.price2());
    // In a stop-limit order price2 holds the stop and price the limit, so the dropped price has to
    // turn up in price2.
    EXPECT_NEAR(stop.price2()->doubleValue(), 28, 0.25) << "the stop where it was dropped";

    // While its change awaits the answer it cannot be picked again.
    const QPointF again = held->slOrder->fullRect.center();
    press(again);
    drag(again + QPointF(0, 6));
    EXPECT_FALSE(renderer_->modifyingTool);
    release(again + QPointF(0, 6));
}

TEST_F(TradingToolsOverlayTest, TheTopmostOfTwoOverlappingLinesIsHoveredAndDragged) {
    auto lower = order(OrderType::limit, MarketOperationType::buy, 30);
    lower->orderID = 1;
    auto upper = order(OrderType::limit, MarketOperationType::buy, 30);
    upper->orderID = 2;
    store(lower);
    store(upper);
    // Set by hand, since both orders lie at the same price and their labels cover each other; the
    // higher priority is on top.
    orderTool(1)->priority = 0;
    orderTool(2)->priority = 5;
    paint();
    const QPointF at = handleOf(*orderTool(2));
    // Without this the hover check would prove nothing: the pointer has to be over both labels for
    // the priority to decide.
    ASSERT_TRUE(orderTool(1)->fullRect.contains(at));

    // Hovering marks the line but does not consume the event, so the answer is false although the
    // state changed.
    EXPECT_FALSE(move(at));
    EXPECT_EQ(renderer_->hoveredTool, orderTool(2));
    EXPECT_TRUE(orderTool(2)->isHovered);
    EXPECT_FALSE(orderTool(1)->isHovered);
    press(at);
    drag(at + QPointF(0, 6));
    EXPECT_EQ(renderer_->modifyingTool, orderTool(2));
    release(at + QPointF(0, 6));

    // A click: the taker goes to the bottom of the order, every other up one.
    overlayDelegate_.declines = true;
    const QPointF label = orderTool(1)->fullRect.center();
    // Read after the drag, so that any reordering by the gesture before is left out of the
    // comparison.
    const int lowerPriority = orderTool(1)->priority;
    press(label);
    EXPECT_TRUE(release(label));
    // Order 2 took the click although the pointer aimed at the label of order 1, as it had the
    // higher priority. It drops from the top to 0 and the other rises by one, which puts order 1
    // above it for the next click.
    EXPECT_EQ(orderTool(2)->priority, 0);
    EXPECT_EQ(orderTool(1)->priority, lowerPriority + 1);
}

// ---- Drops

TEST_F(TradingToolsOverlayTest, DropsThatSendNothingOrAreDeclinedPutTheLineBack) {
    struct Case {
        const char* name;
        double price;
        bool declines;
        std::size_t sent;
    };
    // The instrument's lowest limit price is 0.
    const std::vector<Case> cases = {
        {"an invalid price", -5, false, 0},
        {"declined", 33, true, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The recorder and its switch are reset for each case, so the number sent belongs to this
        // drop alone.
        overlayDelegate_.orders.clear();
        overlayDelegate_.declines = each.declines;
        auto working = order(OrderType::limit, MarketOperationType::buy, 30);
        working->orderID = 1;
        store(working);
        const std::shared_ptr<OrderToolView> line = orderTool(1);
        paint();
        const QPointF at = handleOf(*line);
        press(at);
        drag(at + QPointF(0, 6));
        ASSERT_EQ(renderer_->modifyingTool, line);
        // Set directly, because the pane need not reach down to -5. The release works from this
        // price: the invalid one stops before the delegate, while 33 is sent once and then
        // refused. Either way the line ends at the order's own price of 30.
        line->tempPrice = each.price;
        release(at + QPointF(0, 6));
        EXPECT_EQ(overlayDelegate_.orders.size(), each.sent);
        EXPECT_FALSE(line->isModifying) << "back";
        EXPECT_FALSE(line->tempPrice);
        ASSERT_TRUE(line->price());
        EXPECT_EQ(*line->price(), 30);
    }
}

// On a relative scale a point of the main pane is a price only against the
// scale's basis: quick trading, a line's drag and the bell all read the
// price the scale shows there, and without a basis none of them acts.
TEST_F(TradingToolsOverlayTest, OnARelativeScaleEveryGestureReadsThePriceTheScaleShows) {
    account_->accountVisibilityFlag = 1;
    ChartCreateAlertRenderer& bell = *chart_->alertCreateRenderer;
    // The bell has its own chart callbacks, separate from those of the overlay, so it needs the
    // recording delegate as well.
    bell.chart.sessionReady = [] { return true; };
    bell.chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &overlayDelegate_; };
    const ChartTradingRenderer& quick = *chart_->chartTradingRenderer;
    ChartCashItemSeriesSettings& settings = chart_->mainCashItemSeries->settings();
    settings.dataType = ChartCashItemSeriesDataType::relative;

    // The pass without a basis uses the same points and gestures as the first, so the basis is the
    // one thing that differs between acting and not acting.
    for (const std::optional<double> basis : {std::optional<double>(40.0), std::optional<double>()}) {
        SCOPED_TRACE(basis ? "a basis of 40" : "no basis");
        settings.relativeDataConverter.basisValue = basis;
        overlayDelegate_.orders.clear();
        overlayDelegate_.created.clear();
        auto working = order(OrderType::limit, MarketOperationType::buy, 30);
        working->orderID = 1;
        store(working);
        const std::shared_ptr<OrderToolView> line = orderTool(1);
        // The scale has changed since the previous pass, so the old rectangles no longer say where
        // the line is.
        paint();
        const QRectF client = window_->clientRectangle();
        // The price the scale shows at a height, to the tick.
        const auto shownPrice = [&](double atY) -> std::optional<double> {
            if (!basis) {
                return std::nullopt;
            }
            const double percent = window_->pointConverter->valueFromY(atY);
            // The scale value is a percentage of change from the basis. With a basis of 40, a
            // value of 25 is 40 + 40 * 25 / 100 = 50 and a value of -10 is 36, each then rounded
            // to the tick.
            return symbol_->roundPrice(*basis + *basis * percent / 100, true);
        };
        const double pointY = client.top() + client.height() * 0.4;
        const auto expected = shownPrice(pointY);
        if (expected) {
            ASSERT_GT(*expected, 0);
            // Guards the test itself: if price and percentage nearly agreed at this height, a
            // gesture that took the raw scale value for a price would pass unnoticed.
            ASSERT_GT(std::abs(*expected - window_->pointConverter->valueFromY(pointY)), 1)
                << "the scale value is no price";
        }

        // Quick trading: a limit on the side the price lies.
        const MarketOperationType side =
            expected && *expected > 40 ? MarketOperationType::sell : MarketOperationType::buy;
        const auto quickOrder = quick.quickOrderAt(QPointF(client.center().x(), pointY), side);
        EXPECT_EQ(quickOrder ? std::optional<double>(quickOrder->price) : std::nullopt, expected)
            << "quick trading";

        // A working order's line dragged there and dropped.
        const QPointF at = handleOf(*line);
        press(at);
        drag(at + QPointF(0, 6));
        ASSERT_EQ(renderer_->modifyingTool, line);
        // The pick stored the distance between pointer and line, so the pointer has to stand that
        // far off for the line itself to stand at pointY.
        const QPointF dropped(at.x(), pointY + renderer_->toolYOffset);
        drag(dropped);
        release(dropped);
        if (expected) {
            ASSERT_EQ(overlayDelegate_.orders.size(), 1u);
            EXPECT_NEAR(overlayDelegate_.orders.front().price().doubleValue(), *expected, 0.25)
                << "the line's drop";
        } else {
            // The line never left its price: whatever the drop hands on is
            // the unchanged order, which the column refuses.
            EXPECT_FALSE(line->tempPrice);
            // Passes when nothing was handed on, but anything that was must still carry the price
            // of 30.
            for (const Order& handed : overlayDelegate_.orders) {
                EXPECT_EQ(handed.price().doubleValue(), 30) << "the line's drop";
            }
        }

        // The bell's tab there, clicked.
        const QPointF tab(client.right() - bell.offset - bell.alertBtnWidth / 2, pointY);
        QMouseEvent moved(QEvent::MouseMove, tab, chart_->mapToGlobal(tab), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        // Sent through the widget and not to the bell, so the chart's own move handling places the
        // tab. The paint after it fills btnRect, which the click needs.
        QApplication::sendEvent(chart_.get(), &moved);
        paint();
        ASSERT_FALSE(bell.btnRect.isEmpty());
        ChartMouseEvent down = overlayMouseEvent(tab);
        ChartMouseEvent up = overlayMouseEvent(tab);
        bell.processMouseDown(down);
        bell.processMouseUp(up);
        if (expected) {
            ASSERT_EQ(overlayDelegate_.created.size(), 1u);
            // Exact, since the alert's value is expected to be rounded to the tick just as the
            // expected price is.
            EXPECT_EQ(overlayDelegate_.created.front().value.doubleValue(), *expected) << "the bell";
        } else {
            EXPECT_TRUE(overlayDelegate_.created.empty()) << "the bell makes no alert at 0";
        }
    }
}

TEST_F(TradingToolsOverlayTest, AStopLimitsLimitLegDropsIntoItsSecondPrice) {
    auto stopLimit = order(OrderType::stopLimit, MarketOperationType::buy, 30);
    stopLimit->orderID = 1;
    stopLimit->setPrice2(Decimal::fromDouble(32));
    store(stopLimit);
    const std::shared_ptr<OrderToolView> line = orderTool(1);
    line->setActive(true);
    paint();
    ASSERT_TRUE(line->stpToolView);
    ASSERT_FALSE(line->stpToolView->fullRect.isEmpty());
    // Read from the leg and not assumed, so the target is always three above the place where the
    // leg really stands.
    const double limit = *line->stpToolView->price();
    dragTo(handleOf(*line->stpToolView), limit + 3);
    // The leg is what is picked, not the line that owns it, yet the drop sends the whole order.
    EXPECT_EQ(renderer_->modifyingTool, line->stpToolView);
    release(QPointF(handleOf(*line->stpToolView).x(), y(limit + 3)));
    ASSERT_EQ(overlayDelegate_.orders.size(), 1U);
    const Order& sent = overlayDelegate_.orders[0];
    ASSERT_TRUE(line->stpToolView->roundedPrice());
    EXPECT_NEAR(sent.price().doubleValue(), limit + 3, 0.25) << "the limit as shown";
    ASSERT_TRUE(sent.price2());
    // The drop moves price and leaves price2 at 32, so dragging the leg must not carry the stop
    // along.
    EXPECT_EQ(*sent.price2(), *stopLimit->price2()) << "the stop stays";
}

TEST_F(TradingToolsOverlayTest, AnAlertDroppedAcrossTheMarketIsReplacedOnceOrPutBack) {
    for (const bool declines : {false, true}) {
        SCOPED_TRACE(declines ? "refused" : "replaced");
        overlayDelegate_.alorts.clear();
        overlayDelegate_.declines = declines;
        auto below = alert(1, 35);
        // At 35, below the last price of 40, the alert waits for a fall. Dropped at 45 it would be
        // met at once with this condition, so the drop has to turn it to equalOrMore.
        below->condition = AlortCondition::equalOrLess;
        store(below);
        const std::shared_ptr<AlortToolView> line = alertTool(1);
        paint();
        ASSERT_FALSE(line->fullRect.isEmpty());
        dragTo(handleOf(*line), 45);
        release(QPointF(handleOf(*line).x(), y(45)));
        // One change under the same id: the alert is modified in place and the change of side does
        // not send a second one.
        ASSERT_EQ(overlayDelegate_.alorts.size(), 1U);
        const AlortModel& sent = overlayDelegate_.alorts[0];
        EXPECT_EQ(sent.alortID, 1);
        EXPECT_EQ(sent.condition, AlortCondition::equalOrMore) << "above the last price of 40 now";
        EXPECT_NEAR(sent.value.doubleValue(), 45, 0.25);
        // The old text names the old value, so the message has to be renewed together with the
        // price.
        EXPECT_NE(sent.message, below->message);
        // Refused, the line has been put back by the time the release returns; taken, it waits for
        // the alert to be stored again.
        EXPECT_EQ(line->isModifying, !declines);
        if (!declines) {
            // The replaced alert comes back: the line settles.
            auto back = std::make_shared<AlortModel>(sent);
            store(back);
            EXPECT_FALSE(line->isModifying);
            EXPECT_NEAR(*line->price(), 45, 0.25);
        } else {
            // The refused line reads its value from the untouched alert again, hence the much
            // tighter tolerance than for a dropped price.
            EXPECT_NEAR(*line->price(), 35, 1e-9);
        }
    }
}

TEST_F(TradingToolsOverlayTest, ARebuildThatDropsTheDraggedLineEndsTheDrag) {
    auto working = order(OrderType::limit, MarketOperationType::buy, 30);
    working->orderID = 1;
    store(working);
    paint();
    const QPointF at = handleOf(*orderTool(1));
    press(at);
    drag(at + QPointF(0, 6));
    ASSERT_TRUE(renderer_->modifyingTool);
    // Announced while the button is still down. The renderer has to let go of the view it is
    // dragging, or the release would send a change for an order that is gone.
    post(StoreNotification::orderRemoved(), std::shared_ptr<const Order>(working));
    EXPECT_FALSE(renderer_->modifyingTool);
    // The pointer is well past the threshold, but with no line held the release has nothing to
    // drop and is not consumed.
    EXPECT_FALSE(release(at + QPointF(0, 20)));
    EXPECT_TRUE(overlayDelegate_.orders.empty());
}

} // namespace
} // namespace quantelo
