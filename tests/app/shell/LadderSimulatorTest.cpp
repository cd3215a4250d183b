// End to end over the demo platform: a ladder hosted by the test on the demo
// futures shows the simulator's book sizes at their rows, and follows a
// working order of the demo account as a marker: placed, replaced, cancelled,
// and put back when a replace is rejected. The panel shows the trade column
// the application installs, hides and shows it, and its Buy Market places one
// order that opens a position.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "settings/Settings.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "protocol/LogoutType.h"
#include "session/Session.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationRoot.h"
#include "stores/MarketOperationExecutor.h"
#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingMessageLine.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/form/MainDynBuilderDelegate.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quantelo {
namespace {

// Account 1001 and the currency pair 1001 share a number but never meet: one goes to
// lookups.account, the other is the second half of a SymbolID together with the route. Keep both
// apart when adding a lookup, as the compiler accepts either constant in either place.
constexpr std::int64_t kLadderAccount = 1001;
constexpr std::int32_t kLadderRoute = 1;
// The tests that use the future put their order through the executor. Those that trade by click or
// by the trade column use the currency pair below instead.
constexpr std::int64_t kLadderFuture = 2001;
// The demo account holds no position of this currency pair: a buy opens one.
constexpr std::int64_t kLadderCurrency = 1001;
// Written into the scenario as the first order id, so the first order the platform takes is 9100
// and the next one 9101. The tests find markers and cached orders by these numbers, so the order
// in which a test places its orders matters. Tests that leave the setting out do not look for an
// order by its id.
constexpr std::int64_t kLadderFirstOrder = 9100;
// Replaces of this order are rejected by the platform.
constexpr std::int64_t kLadderRejectedOrder = kLadderFirstOrder + 1;

// Adds nothing to the interface, so quotes delivered to it have no effect in the test. It exists
// to give subscribe and unsubscribe an identity: the same pointer has to be passed to both. The
// tests then poll the resulting state instead of reacting to a call.
struct LadderSilentListener : IQuoteListener {};

// Sets up the application's surroundings around the simulator and offers two ways in. openLadder
// builds a bare SuperDOMView with hand-made services and keeps it in view_; the panel tests build
// a SuperDOMViewController themselves and leave view_ and quotes_ null. The helpers bookSizes,
// orderMarker, row and priceOf read view_, so they may be called only after openLadder has
// succeeded; cached works for both kinds.
class LadderSimulatorTest : public test::SimulatorFixture {
protected:
    // The application object comes first because widgets and posted events need it. The language
    // is fixed to English since one test compares the beginning of the banner with an English
    // sentence, and the others compare localized texts with what a control shows.
    void SetUp() override {
        test::shellApplication();
        // The trade column's rows, as the application installs them.
        installTradingPropertyEditors();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        // Reader and manager are both set to light at the start of each test. A test that switched
        // to dark and then stopped at a failed assertion never reaches its own restoring lines,
        // and this keeps its theme from leaking into the next one.
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        // The queue is created before the base fixture starts and is released last in TearDown, so
        // it exists for as long as the simulator side can post work to the main thread.
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
    }

    // Takes things down in the reverse order of their dependence: subscriptions, view, simulator
    // fixture, leftover events, queue. The ApplicationRoot is a local of the test body and is
    // already gone by now; quotes_ shares ownership of the store, so there is still an object to
    // unsubscribe from.
    void TearDown() override {
        // Both are set only by openLadder. In the panel tests they are null, and if openLadder
        // stopped before it took the quote store there is no subscription to drop.
        if (quotes_ && view_) {
            for (const auto kind : {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2}) {
                quotes_->unsubscribe(kind, view_->symbol->symbolID(), listener_);
            }
        }
        // The view is destroyed while the simulator fixture is still up, because it holds the
        // symbol, the account and the services that read the quote box.
        view_.reset();
        SimulatorFixture::TearDown();
        // Stopping the base fixture can leave events posted. They are delivered here, while the
        // main queue still exists, and only then is the queue released.
        drain();
        mainQueue_.reset();
    }

    // Hides the base method of the same name and adds a drain before each try, without which
    // results that arrive as posted events would never become visible to the condition. The
    // condition runs an unknown number of times, so whatever it does besides testing, such as
    // updateAll, must bear repetition. It gives false when the time runs out, which the callers
    // assert on.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    // Handling one event may post another, so a single pass could leave a chain half done: with
    // five passes, an event that posts an event that posts a third is still carried through. The
    // number is bounded on purpose, because the quotes keep coming and waiting for an empty queue
    // might not end.
    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Logs on and builds the ladder without its panel, so the test itself has to supply what the
    // panel would: services, subscriptions and centring. An ASSERT inside returns from this method
    // only, which is why the caller wraps the call in ASSERT_NO_FATAL_FAILURE; otherwise it would
    // carry on with a null view_.
    void openLadder(const ApplicationRoot& root) {
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-test"));
        const PanelContext& context = root.panelContext();
        const SymbolID future(kLadderRoute, kLadderFuture);
        // The symbol and the account become known some time after the logon. Both lookups have to
        // succeed before the view is built, since their results are stored in it below and used
        // without a further null check.
        ASSERT_TRUE(waitFor(
            [&] { return context.lookups.symbol(future) && context.lookups.account(kLadderAccount); }));
        view_ = std::make_unique<SuperDOMView>();
        view_->symbol = context.lookups.symbol(future);
        view_->account = context.lookups.account(kLadderAccount);
        LadderServices services;
        services.lookups = context.lookups;
        services.notifications = context.notifications;
        // The closure keeps the function that yields the quote box, not a box. Each call asks
        // again, so the ladder reads the box that is current at that moment, and it gets null when
        // there is none; bookSizes tests for that null.
        services.level2Book = [quoteBox = context.trading.quoteBox](const SymbolID& symbolID) {
            const std::shared_ptr<QuoteBox> box = quoteBox ? quoteBox() : nullptr;
            return box ? box->level2Book(symbolID) : nullptr;
        };
        view_->setServices(services);
        view_->resize(400, 900);
        view_->show();
        quotes_ = context.quotes;
        ASSERT_TRUE(quotes_);
        // The listener is subscribed to the same two kinds that TearDown drops. A kind added here
        // has to be added there as well, or its subscription outlives the view.
        for (const auto kind : {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2}) {
            quotes_->subscribe(kind, future, listener_);
        }
        view_->tradingRenderer->reloadTradingObjects();
        // A side without a price is NaN, and NaN cannot be turned into a tick. Centring waits
        // until bid and ask are both real numbers, so the rows are laid around an actual market.
        ASSERT_TRUE(waitFor([&] {
            const QuoteSnapshot quote = view_->symbol->quote();
            return quote && !std::isnan(quote->realBid()) && !std::isnan(quote->realAsk());
        }));
        view_->series->autocenter(true);
        view_->updateAll();
    }

    // The book's sizes summed by row, as the platform last published them.
    std::map<std::int64_t, double> bookSizes() const {
        // Prices become whole ticks by rounding, not by cutting off: a price that comes out as
        // 4211.9999 ticks belongs to row 4212, and truncation would file it under 4211. Levels
        // that land on the same tick are added together. Without a book the map is empty, which
        // the caller must not mistake for a match.
        std::map<std::int64_t, double> sizes;
        if (const auto book = view_->services().level2Book(view_->symbol->symbolID())) {
            for (const auto* side : {&book->bids, &book->asks}) {
                for (const auto& level : *side) {
                    sizes[std::llround(view_->symbol->ticksForPrice(level->price))] += level->size;
                }
            }
        }
        return sizes;
    }

    // Null means that the renderer has no such order, which the tests read in two ways: not
    // arrived yet after a placement, and gone after a cancel.
    std::shared_ptr<DomTradingObject> orderMarker(std::int64_t id) const {
        return view_->tradingRenderer->object(id, TradingObjectType::order);
    }
    // The pointer leads into the view's own rows and is good only until the rows are rebuilt, so
    // the callers ask again at each step instead of keeping it. Null means that no row currently
    // stands for that tick.
    const SuperDomRow* row(std::int64_t ticks) const {
        for (const auto& row : view_->series->superDomRows) {
            if (row->priceInTicks == ticks) {
                return row.get();
            }
        }
        return nullptr;
    }
    // Goes through the symbol's own tick conversion, the counterpart of ticksForPrice used in
    // bookSizes, so a price built from a row number leads back to that row.
    Decimal priceOf(std::int64_t ticks) const {
        return Decimal::fromDouble(view_->symbol->priceForTicks(static_cast<double>(ticks)));
    }
    // Reads the order as the client's cache holds it, not as the simulator does. The result is
    // const and shared with the cache; a change is made on a copy from Order::initCopy, which then
    // goes to the executor.
    std::shared_ptr<const Order> cached(std::int64_t id) const {
        const auto found = test::session().dataCache()->ordersDictionary.valueForKey(id);
        return found ? *found : nullptr;
    }

    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<SuperDOMView> view_;
    // Held as a shared pointer so that TearDown can still unsubscribe after the root that supplied
    // it has been destroyed.
    std::shared_ptr<PanelQuoteStore> quotes_;
    std::shared_ptr<LadderSilentListener> listener_ = std::make_shared<LadderSilentListener>();
};

TEST_F(LadderSimulatorTest, TheLadderShowsTheBookAndFollowsAWorkingOrder) {
    // The function edits the demo scenario before the simulator starts with it. Later changes to
    // the JSON would have no reader, so account rights, order ids and rejections all have to be
    // settled here.
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        // Quotes keep moving while the test runs. For that reason a row number is taken from the
        // market once and then held; reading bidInTicks again later could give another row.
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
        // The rule names order 9101 alone. The replace of order 9100 earlier in the test goes
        // through, and the one of the second order is refused with the same kind of request.
        json["rejects"].push_back({{"request", "replaceOrder"},
                                   {"role", "trade"},
                                   {"when", {{"orderId", kLadderRejectedOrder}}},
                                   {"errorCode", 1},
                                   {"comment", "Replaces of this order are refused"}});
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openLadder(root));

    // Every shown row carries the book's size at its price.
    ASSERT_TRUE(waitFor([&] {
        // The rows are refreshed first and the book is read straight after, with no events handled
        // in between. If the two still differ, the next try compares a fresh pair, so a book that
        // moves does not fail the test by itself.
        view_->updateAll();
        const auto sizes = bookSizes();
        // Without this floor an empty book would pass at once, as each row would show 0 and 0
        // would be expected. Twenty distinct ticks prove that a real book is being compared.
        if (sizes.size() < 20) {
            return false;
        }
        for (const auto& shown : view_->series->superDomRows) {
            // A row with no level in the book must show zero, so a size left over from an earlier
            // book counts as a mismatch, not merely a missing one.
            const auto found = sizes.find(shown->priceInTicks);
            const double expected = found == sizes.end() ? 0 : found->second;
            if (std::round(shown->size) != std::round(expected)) {
                return false;
            }
        }
        return true;
    }));
    // The loop above compares numbers only. This counts the rows that also carry a text for their
    // size, so a ladder that knows the sizes but would draw none of them does not pass.
    int sized = 0;
    for (const auto& shown : view_->series->superDomRows) {
        sized += shown->attributedSize ? 1 : 0;
    }
    EXPECT_GE(sized, 10);

    // A working buy a few rows under the bid appears at its row.
    const std::int64_t bid = view_->series->bidInTicks;
    // A limit buy under the bid stays working instead of being filled at once. From here the rows
    // are fixed: with a bid of 1000 the order is placed at 994, moved to 992, and the second one
    // is placed at 994 and tried at 990.
    const std::int64_t placedAt = bid - 6;
    // No id is set: the platform gives it. The same object is used again for the second order
    // further down, with only its price set anew, and comes back under the next id.
    Order order;
    order.symbolID = SymbolID(kLadderRoute, kLadderFuture);
    order.accountID = kLadderAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal(1));
    order.setPrice(priceOf(placedAt));
    root.executor()->placeOrder(order);
    // Placing is a round trip through the simulator, so the marker appears some time after the
    // call returns.
    ASSERT_TRUE(waitFor([&] { return orderMarker(kLadderFirstOrder) != nullptr; }));
    EXPECT_EQ(orderMarker(kLadderFirstOrder)->currentPriceInTicks, placedAt);
    ASSERT_TRUE(row(placedAt));
    ASSERT_TRUE(row(placedAt)->buyOrderBox);
    // The box is keyed by id and kind together, so the check names both. It proves that the marker
    // is filed in the box of its row, which its own currentPriceInTicks alone does not show.
    EXPECT_EQ(
        row(placedAt)->buyOrderBox->marketOperations.count({kLadderFirstOrder, TradingObjectType::order}),
        1u);

    // Replaced two rows lower, it moves there.
    Order moved = Order::initCopy(*cached(kLadderFirstOrder));
    // The copy keeps the id of the cached order, and by that id the platform knows which order to
    // replace. Only the price differs: six ticks under the noted bid become eight.
    moved.setPrice(priceOf(placedAt - 2));
    root.executor()->modifyOrder(moved);
    ASSERT_TRUE(waitFor([&] { return orderMarker(kLadderFirstOrder)->currentPriceInTicks == placedAt - 2; }));
    // The old row may have left the visible range, in which case row gives null. A missing row and
    // a row without a buy box both count as cleared, while the new place needs the row and its
    // box.
    EXPECT_FALSE(row(placedAt) && row(placedAt)->buyOrderBox);
    EXPECT_TRUE(row(placedAt - 2) && row(placedAt - 2)->buyOrderBox);

    // Cancelled, it goes.
    root.executor()->cancelOrder(*cached(kLadderFirstOrder));
    ASSERT_TRUE(waitFor([&] { return orderMarker(kLadderFirstOrder) == nullptr; }));
    EXPECT_FALSE(row(placedAt - 2) && row(placedAt - 2)->buyOrderBox);

    // A second order, moved on the ladder and sent: the platform rejects the
    // replace and the marker returns to the server's price.
    order.setPrice(priceOf(placedAt));
    // The second order taken by this platform, so its id is 9101, the one whose replace the
    // scenario refuses.
    root.executor()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] { return orderMarker(kLadderRejectedOrder) != nullptr; }));
    const auto marker = orderMarker(kLadderRejectedOrder);
    // Does by hand what a drag on the ladder leaves behind. The marker is taken out before its
    // price changes and added again afterwards, because the renderer's boxes are kept by ticks:
    // changing the price of a filed marker would leave it in the box of its former row.
    view_->tradingRenderer->removeObject(kLadderRejectedOrder, TradingObjectType::order, false);
    marker->currentPriceInTicks = placedAt - 4;
    // Marks the move as not yet confirmed. Together with the changed price it makes the final
    // condition false at the start, so that condition cannot succeed before the rejection has been
    // dealt with.
    marker->pending = true;
    view_->tradingRenderer->addObject(marker);
    Order refused = Order::initCopy(*cached(kLadderRejectedOrder));
    refused.setPrice(priceOf(placedAt - 4));
    root.executor()->modifyOrder(refused);
    // The marker is fetched anew on each try and tested for null, as the way back may pass through
    // a moment without one. Both signs are needed: the pending mark is gone and the price is the
    // server's again.
    ASSERT_TRUE(waitFor([&] {
        const auto now = orderMarker(kLadderRejectedOrder);
        return now && !now->pending && now->currentPriceInTicks == placedAt;
    }));
    // The box made for the attempted row has to disappear too; an empty one left at that tick
    // would still be listed here.
    EXPECT_EQ(view_->tradingRenderer->buyOrderBoxesByTicks.count(placedAt - 4), 0u);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Covers the whole panel where the first test covers the bare view. No test code subscribes or
// installs services here, so book sizes, redraws and the order's marker can come about only
// through what the panel does itself.
TEST_F(LadderSimulatorTest, ThePanelSubscribesItsInstrumentAndFilesTheAccountsOrders) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-panel-test"));
    const PanelContext& context = root.panelContext();
    const SymbolID future(kLadderRoute, kLadderFuture);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(future) && context.lookups.account(kLadderAccount); }));
    // The panel tests share this sequence: account and size are set first, then the view is
    // loaded, then the instrument is applied, and showing comes last. superDOMView and tradingView
    // are used only after the loading.
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(500, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(future));
    panel->show();
    // A reference into the panel, valid until panel.reset() at the end; nothing may use it after
    // that.
    SuperDOMView& ladder = *panel->superDOMView;
    // Asks the simulator and not the client, so it passes only when the panel's subscription has
    // actually arrived on the other side.
    ASSERT_TRUE(waitFor([&] { return !sim_->quoteSubscribers(kLadderRoute, kLadderFuture, 2).empty(); }));

    // The book's sizes reach the rows, and quotes keep asking for redraws.
    ASSERT_TRUE(waitFor([&] {
        ladder.updateAll();
        int sized = 0;
        for (const auto& shown : ladder.series->superDomRows) {
            sized += shown->attributedSize ? 1 : 0;
        }
        return sized >= 10;
    }));
    // One redraw could still come from opening the panel. The counter is noted and has to pass it
    // by more than three: from 12 it must reach at least 16, which takes a continuing stream of
    // requests.
    const int redraws = panel->redrawRequests();
    ASSERT_TRUE(waitFor([&] { return panel->redrawRequests() > redraws + 3; }));

    // A working order of the account shows as a marker at its row.
    const std::int64_t at = ladder.series->bidInTicks - 5;
    Order order;
    order.symbolID = future;
    order.accountID = kLadderAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal(1));
    order.setPrice(Decimal::fromDouble(ladder.symbol->priceForTicks(static_cast<double>(at))));
    root.executor()->placeOrder(order);
    // The marker gets here without a call from the test to the renderer, unlike in the first test,
    // where reloadTradingObjects was called by hand.
    ASSERT_TRUE(waitFor([&] {
        return ladder.tradingRenderer->object(kLadderFirstOrder, TradingObjectType::order) != nullptr;
    }));
    EXPECT_EQ(
        ladder.tradingRenderer->object(kLadderFirstOrder, TradingObjectType::order)->currentPriceInTicks, at);

    // The panel in both themes.
    const std::filesystem::path folder = test::artefactFolder("market");
    std::filesystem::create_directories(folder);
    // The pictures are for a person to look at; the only thing checked is that there is one. Since
    // no theme change is announced in this loop, the panel is told directly by applyColors to take
    // over the new colours.
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The theme is captured by value because the reader stays installed after this turn of the
        // loop has ended.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        panel->applyColors();
        drain();
        const QImage picture = panel->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (folder / (theme == ColorTheme::dark ? "superdom-panel-dark.png" : "superdom-panel-light.png"))
                .string()));
    }
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    // Released while the root, whose context the panel was built from, is still alive.
    panel.reset();
}

// The panel ids of the orders the trade node was asked to place.
std::vector<int> newOrderPanels(const sim::Simulator& platform) {
    // One entry for each order, so the size of the result counts orders and not messages: a
    // message carrying two order groups adds two entries.
    std::vector<int> panels;
    for (const sim::ReceivedMessage& received : platform.received()) {
        // The simulator records what all its roles received. The filter keeps new-order messages
        // that reached the trade node and leaves the rest out.
        if (received.role != sim::SimRole::tradeNode ||
            received.message->type() != static_cast<int16_t>(rawValue(MessageID::newOrder))) {
            continue;
        }
        // Orders may come as groups inside the message or as fields of the message itself. Without
        // groups the panel id is read from the message. An order lacking the field enters as -1,
        // so it is still counted and shows up as one without a panel id.
        const auto* groups = received.message->groupsForType(GroupType::order);
        if (groups == nullptr || groups->empty()) {
            panels.push_back(getInt8(*received.message, FieldID::clientPanelID).value_or(-1));
            continue;
        }
        for (const auto& group : *groups) {
            panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
        }
    }
    return panels;
}

TEST_F(LadderSimulatorTest, ThePanelsTradeColumnHidesShowsAndBuysAtMarket) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-column-test"));
    // The tests that trade through the column or by clicks unlock trading after the logon, and the
    // one with several sessions does so again after each new logon. Those that call the executor
    // directly do without it.
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();

    // The application's column, beside the ladder, which trades through it.
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    // tradingView hands out a more general type, so the cast yields null if some other view was
    // installed. The assertion stops here because everything below goes through the column.
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->outPanelID, KXPanelId::desktop_SuperDOM);
    EXPECT_EQ(column->innerPanelID, KXPanelId::desktop_SuperDOM);
    // The column is converted to its delegate base before the addresses are compared, as a base
    // part of an object may lie at another address than the object itself. The ladder holds the
    // delegate weakly, so an expired one would give null and fail.
    EXPECT_EQ(panel->superDOMView->tradingDelegate.lock().get(), static_cast<ChartTradingDelegate*>(column));
    // Compares identity, not content: panel and column have to work on one builder, so that an
    // amount or instrument set through one is what the other trades.
    EXPECT_EQ(column->builder(), panel->orderBuilder());
    EXPECT_EQ(column->builder()->symbolID, std::optional<SymbolID>(pair));
    EXPECT_EQ(column->builder()->accountID, kLadderAccount);
    // The pair's first market has reached the ladder.
    ASSERT_TRUE(waitFor([&] {
        // isfinite turns away both NaN and infinity. The prices asked for are those of the
        // account, since a market order is priced for the account and not from the raw quote.
        const QuoteSnapshot quote = panel->superDOMView->symbol->quote();
        return quote && std::isfinite(quote->bidForAccount(kLadderAccount)) &&
               std::isfinite(quote->askForAccount(kLadderAccount));
    }));
    EXPECT_TRUE(column->isVisible());
    panel->setTradingFormHidden(true);
    EXPECT_FALSE(column->isVisible());
    // The hidden state must also reach the encoded form of the panel, in both directions; checking
    // only the visible widget would miss a panel that comes back with the wrong setting.
    EXPECT_EQ(panel->encoded().at("oeIsHidden"), true);
    panel->setTradingFormHidden(false);
    EXPECT_TRUE(column->isVisible());
    EXPECT_EQ(panel->encoded().at("oeIsHidden"), false);

    // Pictures with the form shown and hidden, in the light theme and after
    // a live switch to the dark one, as the shell makes it.
    const std::filesystem::path folder = test::artefactFolder("market");
    std::filesystem::create_directories(folder);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Light is already in force from SetUp, so only dark needs switching. Reader and manager
        // are changed before the two announcements, since whoever reacts to them must find the new
        // theme in place. The panel gets no direct call to applyColors here, so the picture
        // depends on it hearing the change.
        if (theme == ColorTheme::dark) {
            installColorThemeReader([] { return ColorTheme::dark; });
            ColorManager::applyTheme(ColorTheme::dark);
            announceColorThemeChange();
            context.notifications->post(Notification(colorThemeNotification()));
        }
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        // Two themes times two states make four files, with names put together from the form's
        // state and the theme, such as superdom-panel-form-hidden-dark.png.
        for (const bool hidden : {false, true}) {
            panel->setTradingFormHidden(hidden);
            panel->superDOMView->updateAll();
            drain();
            panel->grab().toImage().save(QString::fromStdString(
                (folder / ((hidden ? "superdom-panel-form-hidden" : "superdom-panel-form-shown") + suffix))
                    .string()));
        }
    }
    // Light is brought back with the same steps as the switch to dark, announcements included, so
    // that the panel changes along with the manager before the trading part begins.
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
    context.notifications->post(Notification(colorThemeNotification()));
    panel->setTradingFormHidden(false);
    drain();

    // Buy Market: every question answered OK, one order of the panel's id,
    // which opens a position of the pair.
    std::vector<std::string> refusals;
    // Stands in for the dialog and answers within the call, so no window waits for a person.
    column->runConfirmation = [](Alert& alert) { alert.okAction(); };
    // Messages the column would show in a box are collected instead. The list must be empty at the
    // end, and its first entry explains the failure if no position opens.
    column->showInformation = [&refusals](Alert& alert) {
        refusals.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    column->builder()->amount = Decimal(std::int64_t{1});
    // The button becomes usable when the column's checks pass. If they never do, the failure
    // prints the column's own reason for this button.
    ASSERT_TRUE(waitFor([&] { return column->buyMarketButton->isEnabled(); }))
        << column->tradeButtonError(ChartTradingController::buyMarket).value_or("no error");
    // The positions present before the click are noted by id, so that opened can tell a new one
    // from an old one even if the account should already hold the pair.
    std::set<std::int64_t> known;
    for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
        (void)position;
        known.insert(id);
    }
    // Looks for a position that belongs to the account and the pair and was not there before; null
    // until it arrives. It searches the cache on each call, so the value checked at the end is the
    // current one.
    const auto opened = [&]() -> std::shared_ptr<const Position> {
        for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
            if (position && position->accountID == kLadderAccount && !known.contains(id) &&
                position->symbolID == std::optional<SymbolID>(pair)) {
                return position;
            }
        }
        return nullptr;
    };
    // Counted before the click, because the assertion is about the difference: exactly one more
    // order, whose entry is then the last of the list.
    const std::size_t before = newOrderPanels(*sim_).size();
    column->buyMarketButton->click();
    ASSERT_TRUE(waitFor([&] { return opened() != nullptr; }))
        << (refusals.empty() ? std::string("no refusal") : refusals.front());
    const std::vector<int> panels = newOrderPanels(*sim_);
    ASSERT_EQ(panels.size(), before + 1);
    EXPECT_EQ(panels.back(), static_cast<int>(KXPanelId::desktop_SuperDOM));
    EXPECT_EQ(opened()->operationType, MarketOperationType::buy);
    EXPECT_TRUE(refusals.empty());
    panel.reset();
}

// The ladder's own gestures through the panel's trade column, every question
// asked: a click in the buy column places one order at its row, a drag
// replaces it once, a declined drag puts the marker back, its close button
// cancels it, and a double click places one order only.
TEST_F(LadderSimulatorTest, TheLaddersGesturesTradeThroughTheColumnOnceEach) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-gestures-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    // With the three confirmations on and the two warnings off, each gesture asks one question and
    // nothing else asks any. The counter can then be followed through the test: placement 1, drag
    // 2, declined drag 3, cancel 4, double click 5.
    context.settings->confirmOrderPlacement = true;
    context.settings->confirmModifications = true;
    context.settings->confirmOrderCancelation = true;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    ASSERT_NE(column, nullptr);
    column->builder()->amount = Decimal(std::int64_t{1});
    int questions = 0;
    // Read at the moment a question is asked, so switching it between two gestures decides the
    // answer to the next one.
    bool accept = true;
    column->runConfirmation = [&](Alert& alert) {
        ++questions;
        if (accept) {
            alert.okAction();
        } else {
            alert.cancelAction();
        }
    };
    std::vector<std::string> refusals;
    column->showInformation = [&refusals](Alert& alert) {
        refusals.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    SuperDOMView& ladder = *panel->superDOMView;
    ladder.mouseTradingEnabled = true;
    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->bidForAccount(kLadderAccount));
    }));
    // The ladder is refreshed and its pending work done before the rows are frozen below. A
    // centring still to come between looking up a cell and clicking it would put another price
    // under the pointer.
    ladder.updateAll();
    drain();
    // The rows stay where they are from here.
    ladder.autocentring = false;
    // The pointer is meant for immediate use: rows may be rebuilt by the next update, so each
    // gesture looks its row up again.
    const auto rowOf = [&](std::int64_t ticks) -> const SuperDomRow* {
        for (const auto& shown : ladder.series->superDomRows) {
            if (shown->priceInTicks == ticks) {
                return shown.get();
            }
        }
        return nullptr;
    };
    // Delivers the event straight to the ladder and returns when it has been handled. In Qt a move
    // carries no button of its own, while the held buttons are passed separately, and a release no
    // longer lists the released one. The picture made by grab is thrown away: taking it forces a
    // paint, so whatever the ladder lays out while drawing is up to date for the next event.
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    // Without such a row the point lies outside the ladder, at (-1, -1). A test that is about to
    // click asserts first that its row exists.
    const auto buyCell = [&](std::int64_t ticks) {
        const SuperDomRow* shown = rowOf(ticks);
        return shown != nullptr ? shown->buyRect.center() : QPointF(-1, -1);
    };
    // The pointer is moved there before the press, as a real mouse would arrive, so the ladder
    // knows what lies under it when the button goes down.
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    // A press and a release alone would be no drag. Two moves with the button held lie between
    // them: from row 100 to row 98 the pointer passes 99 and then 98, where it is released.
    const auto dragTo = [&](std::int64_t from, std::int64_t to) {
        send(QEvent::MouseMove, buyCell(from), Qt::NoButton);
        send(QEvent::MouseButtonPress, buyCell(from), Qt::LeftButton);
        send(QEvent::MouseMove, buyCell((from + to) / 2), Qt::LeftButton);
        send(QEvent::MouseMove, buyCell(to), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, buyCell(to), Qt::NoButton);
    };
    // Counts what arrived at the trade node, adding 1 or 0 for each message received. The count
    // covers the whole test, so callers either compare with an earlier count or know the total to
    // expect.
    const auto requests = [&](MessageID kind) {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(kind));
        }
        return count;
    };
    // Gives -1 when the cache has no order, so a wait on a certain row goes on instead of failing
    // on a null pointer.
    const auto ticksOf = [&](const std::shared_ptr<const Order>& order) -> std::int64_t {
        return order ? std::llround(ladder.symbol->ticksForPrice(order->price().doubleValue())) : -1;
    };
    const auto marker = [&](std::int64_t id) {
        return ladder.tradingRenderer->object(id, TradingObjectType::order);
    };
    // Says in which row's box the marker is filed, or -1 for none. This is asked apart from the
    // price the marker carries, because a move has to change both.
    const auto filedAt = [&](std::int64_t id) -> std::int64_t {
        for (const auto& [ticks, box] : ladder.tradingRenderer->buyOrderBoxesByTicks) {
            if (box->marketOperations.count({id, TradingObjectType::order}) != 0) {
                return ticks;
            }
        }
        return -1;
    };

    // Click to buy, Yes: one new order at the row's price.
    const std::int64_t at = ladder.series->bidInTicks - 8;
    ASSERT_NE(rowOf(at), nullptr);
    const std::size_t placed = requests(MessageID::newOrder);
    click(buyCell(at));
    // Checked without waiting: the question is asked while the click is being handled.
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(waitFor([&] { return marker(kLadderFirstOrder) != nullptr; }))
        << (refusals.empty() ? std::string("no refusal") : refusals.front()) << "; "
        << requests(MessageID::newOrder) - placed << " sent, " << (cached(kLadderFirstOrder) ? "" : "not ")
        << "in the cache";
    EXPECT_EQ(requests(MessageID::newOrder), placed + 1);
    ASSERT_TRUE(cached(kLadderFirstOrder));
    EXPECT_EQ(ticksOf(cached(kLadderFirstOrder)), at);
    EXPECT_EQ(cached(kLadderFirstOrder)->orderType, OrderType::limit);
    ladder.updateAll();
    drain();

    // Dragged two rows down, Yes: one replace, and the server's new price.
    dragTo(at, at - 2);
    EXPECT_EQ(questions, 2);
    // Two things have to come together: the cache holds the server's new price, and the marker is
    // no longer pending. Testing the row alone would not do, since the drag itself has already
    // moved the marker there.
    ASSERT_TRUE(waitFor(
        [&] { return ticksOf(cached(kLadderFirstOrder)) == at - 2 && !marker(kLadderFirstOrder)->pending; }));
    EXPECT_EQ(requests(MessageID::replaceOrder), 1u);
    EXPECT_EQ(filedAt(kLadderFirstOrder), at - 2);
    ladder.updateAll();
    drain();

    // Dragged again, No: nothing goes out and the marker comes back.
    accept = false;
    dragTo(at - 2, at - 4);
    EXPECT_EQ(questions, 3);
    // The drag moved the marker on the ladder before the question was declined, so the test waits
    // for it to be filed in its former row and free of the pending mark.
    ASSERT_TRUE(
        waitFor([&] { return filedAt(kLadderFirstOrder) == at - 2 && !marker(kLadderFirstOrder)->pending; }));
    // Still the one replace from the accepted drag; the declined one must not have added a second.
    EXPECT_EQ(requests(MessageID::replaceOrder), 1u);
    accept = true;
    ladder.updateAll();
    drain();

    // Its close button, Yes: one cancel.
    send(QEvent::MouseMove, buyCell(at - 2), Qt::NoButton);
    send(QEvent::MouseMove, buyCell(at - 2), Qt::NoButton);
    const auto box = ladder.tradingRenderer->buyOrderBoxesByTicks.at(at - 2);
    ASSERT_FALSE(box->closeRect.isEmpty());
    click(box->closeRect.center());
    ASSERT_TRUE(waitFor([&] { return marker(kLadderFirstOrder) == nullptr; }));
    EXPECT_EQ(requests(MessageID::cancelOrder), 1u);
    EXPECT_EQ(questions, 4);
    ladder.updateAll();
    drain();

    // A double click: one question, one order.
    const std::size_t before = requests(MessageID::newOrder);
    const QPointF twice = buyCell(at - 6);
    // Follows the sequence Qt uses for a double click: press, release, double click, release. The
    // second press arrives as MouseButtonDblClick and not as a press, so a handler that treated it
    // as another click would place a second order.
    click(twice);
    send(QEvent::MouseButtonDblClick, twice, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, twice, Qt::NoButton);
    ASSERT_TRUE(waitFor([&] { return marker(kLadderFirstOrder + 1) != nullptr; }));
    // Events still waiting after the marker's arrival are handled before counting, so that an
    // order sent late by the second half of the double click is not overlooked.
    drain();
    EXPECT_EQ(requests(MessageID::newOrder), before + 1);
    EXPECT_EQ(questions, 5);
    EXPECT_TRUE(refusals.empty());
    panel.reset();
}

// The mouse-trading switch shows its state: on and off look plainly apart in
// either theme and its tool tip says which; a click on the sell column while
// it is off places nothing and says why on the panel's message line; turned
// on by its button, the line clears and the same click places the order.
TEST_F(LadderSimulatorTest, TheMouseTradingSwitchShowsItsStateAndAClickWhileOffSaysWhy) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-mouse-trading-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    ASSERT_NE(column, nullptr);
    column->builder()->amount = Decimal(std::int64_t{1});
    column->runConfirmation = [](Alert& alert) { alert.okAction(); };
    SuperDOMView& ladder = *panel->superDOMView;
    QLButton& button = *panel->mouseTradingButton;
    // A new panel starts with mouse trading off, and the rest of the test builds on that state. It
    // stops here if the default differs.
    ASSERT_FALSE(ladder.mouseTradingEnabled);
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(button.toolTip().toStdString(), localized("panel.superDOM.mouseTrading.toolTip.off"));

    // Off and on, as each theme draws the switch.
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::dark ? "dark" : "light");
        context.settings->setDefaultColorTheme(theme);
        ColorManager::applyTheme(theme);
        announceColorThemeChange();
        drain();
        // Both pictures are taken under the same theme, so that the state is the only difference
        // between them. The switch is put back to off each time, because the next turn and the
        // click test after the loop start from off.
        const QImage off = button.grab().toImage();
        panel->setMouseTrading(true);
        const QImage on = button.grab().toImage();
        panel->setMouseTrading(false);
        const std::string name = theme == ColorTheme::dark ? "dark" : "light";
        off.save(QString::fromStdString(
            (test::artefactFolder("shell") / ("superdom-mouse-trading-off-" + name + ".png")).string()));
        on.save(QString::fromStdString(
            (test::artefactFolder("shell") / ("superdom-mouse-trading-on-" + name + ".png")).string()));
        // The loops below use the same coordinates in both pictures, so different sizes would read
        // outside one of them.
        ASSERT_EQ(off.size(), on.size());
        // A pixel counts as different when its three colour differences add up to more than 48: 20
        // + 15 + 10 = 45 does not count, 20 + 20 + 10 = 50 does. Slight differences in smoothing
        // are left out that way. For a picture of 30 by 20 pixels, more than 300 of the 600 have
        // to differ.
        int differing = 0;
        for (int y = 0; y < off.height(); ++y) {
            for (int x = 0; x < off.width(); ++x) {
                const QColor a = off.pixelColor(x, y);
                const QColor b = on.pixelColor(x, y);
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                         std::abs(a.blue() - b.blue()) >
                                     48
                                 ? 1
                                 : 0;
            }
        }
        // Most of the button changes, not a few pixels of its picture.
        EXPECT_GT(differing, off.width() * off.height() / 2)
            << differing << " pixels of " << off.width() * off.height();
    }
    // The rest of the test runs in the dark theme, and light is restored at its end.
    context.settings->setDefaultColorTheme(ColorTheme::dark);
    ColorManager::applyTheme(ColorTheme::dark);
    announceColorThemeChange();

    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->askForAccount(kLadderAccount));
    }));
    // Centring is switched on just long enough to bring the market to the middle, so that rows on
    // both sides of it are shown, and then off again so that the rows hold still for the clicks.
    ladder.autocentring = true;
    ladder.series->autocenter(true);
    ladder.updateAll();
    drain();
    ladder.autocentring = false;
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    const auto sellCell = [&](std::int64_t ticks) {
        for (const auto& shown : ladder.series->superDomRows) {
            if (shown->priceInTicks == ticks) {
                return shown->sellRect.center();
            }
        }
        return QPointF(-1, -1);
    };
    const auto newOrders = [&] {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(MessageID::newOrder));
        }
        return count;
    };

    // Off: a sell above the market places nothing, and the line says why.
    const std::int64_t at = ladder.series->askInTicks + 8;
    ASSERT_NE(sellCell(at), QPointF(-1, -1));
    const std::size_t before = newOrders();
    // The line has to be empty beforehand, or the text found after the click might not be the
    // click's doing.
    EXPECT_TRUE(panel->messageLine->message().empty());
    click(sellCell(at));
    EXPECT_EQ(panel->messageLine->message(), localized("panel.superDOM.mouseTrading.clickRefused"));
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel.get()));
    drain();
    EXPECT_EQ(newOrders(), before);

    // On, by the switch itself: the line clears and the click sells.
    button.click();
    EXPECT_TRUE(ladder.mouseTradingEnabled);
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(button.toolTip().toStdString(), localized("panel.superDOM.mouseTrading.toolTip.on"));
    EXPECT_TRUE(panel->messageLine->message().empty());
    click(sellCell(at));
    // The earlier refused click added nothing, so the one order awaited here brings the count to
    // exactly one above the value taken before both clicks.
    EXPECT_TRUE(waitFor([&] { return newOrders() == before + 1; })) << newOrders() - before << " orders";
    EXPECT_TRUE(panel->messageLine->message().empty()) << panel->messageLine->message();
    panel.reset();
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
}

// The demo's risk desk refuses 13 lots of EUR/USD with the order's first
// report: a click on the ladder's buy column and the column's Buy Market
// each say so on the panel's message line, in the desk's words, and open no
// box; 7 lots, which the desk takes, leave the line empty.
TEST_F(LadderSimulatorTest, ARefusedOrderOfTheLadderIsToldOnItsMessageLine) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-refusal-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    ASSERT_NE(column, nullptr);
    // What would have opened as a box is collected here, and the list has to stay empty: a refusal
    // belongs on the message line only.
    std::vector<std::string> boxes;
    column->showInformation = [&boxes](Alert& alert) {
        boxes.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    SuperDOMView& ladder = *panel->superDOMView;
    // Set on the ladder directly, past the panel's switch, as the switch itself is not what is
    // being examined here.
    ladder.mouseTradingEnabled = true;
    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->bidForAccount(kLadderAccount)) &&
               std::isfinite(quote->askForAccount(kLadderAccount));
    }));
    ladder.updateAll();
    drain();
    ladder.autocentring = false;
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    const auto buyCell = [&](std::int64_t ticks) {
        for (const auto& shown : ladder.series->superDomRows) {
            if (shown->priceInTicks == ticks) {
                return shown->buyRect.center();
            }
        }
        return QPointF(-1, -1);
    };
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    const auto newOrders = [&] {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(MessageID::newOrder));
        }
        return count;
    };
    // Compared as a whole, so any prefix, translation or general wording put in place of the
    // desk's own text makes the test fail.
    const std::string refusal = "Refused by the risk desk";

    // A click below the market, 13 lots: sent once, refused on the line.
    const std::int64_t at = ladder.series->bidInTicks - 8;
    ASSERT_NE(buyCell(at), QPointF(-1, -1));
    // The amount is read from the column's builder, for clicks on the ladder as for its buttons,
    // so it is set before the gesture it is meant for.
    column->builder()->amount = Decimal(std::int64_t{13});
    const std::size_t before = newOrders();
    click(buyCell(at));
    ASSERT_TRUE(waitFor([&] { return !panel->messageLine->message().empty(); }))
        << newOrders() - before << " orders";
    EXPECT_EQ(panel->messageLine->message(), refusal);
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel.get()));
    // The refusal came from the platform, so the order did go out. The count rules out both a
    // check on the client's side and a second try.
    EXPECT_EQ(newOrders(), before + 1);
    // A refused order leaves nothing behind in the cache: the id it would have had as the first
    // order is not to be found.
    EXPECT_EQ(cached(kLadderFirstOrder), nullptr);

    // The column's Buy Market, 13 lots: the same line, no box.
    panel->messageLine->clearMessage();
    ASSERT_TRUE(waitFor([&] { return column->buyMarketButton->isEnabled(); }))
        << column->tradeButtonError(ChartTradingController::buyMarket).value_or("no error");
    column->buyMarketButton->click();
    ASSERT_TRUE(waitFor([&] { return !panel->messageLine->message().empty(); }));
    EXPECT_EQ(panel->messageLine->message(), refusal);
    EXPECT_EQ(newOrders(), before + 2);

    // 7 lots at the same row: taken, the line stays empty.
    panel->messageLine->clearMessage();
    column->builder()->amount = Decimal(std::int64_t{7});
    click(buyCell(at));
    // An empty line alone could mean that the answer is still on its way. The wait therefore also
    // asks that the column has no click under way, and only then is the line expected to have
    // stayed empty.
    ASSERT_TRUE(waitFor([&] { return newOrders() == before + 3 && column->clickRoads().empty(); }));
    EXPECT_TRUE(panel->messageLine->message().empty()) << panel->messageLine->message();
    // The text after << is evaluated only when the check fails, and then the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    panel.reset();
}

// The platform refuses a cancel and a change of the ladder's order: each is
// told on the panel's message line in the platform's words, opens no box,
// and the marker stays at its row; the request went once.
TEST_F(LadderSimulatorTest, ARefusedCancelAndChangeOfTheLaddersOrderAreToldOnItsMessageLine) {
    const std::string cancelRefusal = "Unknown order";
    const std::string changeRefusal = "Price moved too far";
    // This scenario function captures by reference, unlike the others here, because the two
    // refusal texts are local strings that are compared with the message line later.
    startSimulator(test::scenario("demo.json", [&](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        json["orders"]["firstOrderId"] = kLadderFirstOrder;
        // The condition names order 9100, the one order this test places. Its placement passes,
        // and just the cancel is refused, with the comment as the text to be shown.
        json["rejects"].push_back({{"request", "cancelOrder"},
                                   {"role", "trade"},
                                   {"when", {{"orderId", kLadderFirstOrder}}},
                                   {"errorCode", 0},
                                   {"comment", cancelRefusal}});
        // A code the event log announces itself.
        json["rejects"].push_back({{"request", "replaceOrder"},
                                   {"role", "trade"},
                                   {"when", {{"orderId", kLadderFirstOrder}}},
                                   {"errorCode", 2},
                                   {"comment", changeRefusal}});
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-refused-cancel-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    // With the confirmations for placing, changing and cancelling off, a gesture goes straight to
    // the platform. No answer to a question is supplied in this test, so turning one of them on
    // would need one.
    context.settings->confirmOrderPlacement = false;
    context.settings->confirmModifications = false;
    context.settings->confirmOrderCancelation = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    ASSERT_NE(column, nullptr);
    column->builder()->amount = Decimal(std::int64_t{1});
    std::vector<std::string> boxes;
    column->showInformation = [&boxes](Alert& alert) {
        boxes.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    SuperDOMView& ladder = *panel->superDOMView;
    ladder.mouseTradingEnabled = true;
    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->bidForAccount(kLadderAccount));
    }));
    ladder.updateAll();
    drain();
    ladder.autocentring = false;
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    const auto buyCell = [&](std::int64_t ticks) {
        for (const auto& shown : ladder.series->superDomRows) {
            if (shown->priceInTicks == ticks) {
                return shown->buyRect.center();
            }
        }
        return QPointF(-1, -1);
    };
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    const auto requests = [&](MessageID kind) {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(kind));
        }
        return count;
    };
    const auto marker = [&] {
        return ladder.tradingRenderer->object(kLadderFirstOrder, TradingObjectType::order);
    };
    // The row whose box holds the order, or -1 if none does. It is what shows that a refused
    // change has put the marker back, since the drag has filed it elsewhere in the meantime.
    const auto filedAt = [&]() -> std::int64_t {
        for (const auto& [ticks, box] : ladder.tradingRenderer->buyOrderBoxesByTicks) {
            if (box->marketOperations.count({kLadderFirstOrder, TradingObjectType::order}) != 0) {
                return ticks;
            }
        }
        return -1;
    };

    // The order, placed by a click below the market.
    const std::int64_t at = ladder.series->bidInTicks - 8;
    ASSERT_NE(buyCell(at), QPointF(-1, -1));
    click(buyCell(at));
    // The cancel is tried on an order that has fully arrived: the marker is there, it is not
    // pending, and the placing click has been answered.
    ASSERT_TRUE(
        waitFor([&] { return marker() != nullptr && !marker()->pending && column->clickRoads().empty(); }));
    ladder.updateAll();
    drain();
    ASSERT_TRUE(panel->messageLine->message().empty()) << panel->messageLine->message();

    // Its close button: one cancel, refused on the line; the marker stays.
    send(QEvent::MouseMove, buyCell(at), Qt::NoButton);
    send(QEvent::MouseMove, buyCell(at), Qt::NoButton);
    const auto box = ladder.tradingRenderer->buyOrderBoxesByTicks.at(at);
    ASSERT_FALSE(box->closeRect.isEmpty());
    click(box->closeRect.center());
    ASSERT_TRUE(waitFor([&] { return !panel->messageLine->message().empty(); }))
        << requests(MessageID::cancelOrder) << " cancels";
    EXPECT_EQ(panel->messageLine->message(), cancelRefusal);
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel.get()));
    EXPECT_EQ(requests(MessageID::cancelOrder), 1u);
    // The answer to the cancel has to be worked off before the drag begins, so that the second
    // request does not meet the first one still under way.
    EXPECT_TRUE(waitFor([&] { return column->orderRoads().empty(); }));
    ladder.updateAll();
    drain();
    EXPECT_NE(marker(), nullptr) << "the order stays";
    EXPECT_EQ(filedAt(), at);

    // Dragged two rows down: one change, refused on the line; it stays.
    panel->messageLine->clearMessage();
    // The drag goes over the row in between with the button held, at, at - 1, at - 2, and is
    // released on the last.
    send(QEvent::MouseMove, buyCell(at), Qt::NoButton);
    send(QEvent::MouseButtonPress, buyCell(at), Qt::LeftButton);
    send(QEvent::MouseMove, buyCell(at - 1), Qt::LeftButton);
    send(QEvent::MouseMove, buyCell(at - 2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, buyCell(at - 2), Qt::NoButton);
    ASSERT_TRUE(waitFor([&] { return !panel->messageLine->message().empty(); }))
        << requests(MessageID::replaceOrder) << " changes";
    EXPECT_EQ(panel->messageLine->message(), changeRefusal);
    EXPECT_EQ(requests(MessageID::replaceOrder), 1u);
    // The message may appear before the marker has been put back, so this is waited for
    // separately. The ladder is updated on each try, and the order must have no request left, sit
    // in its old row and be free of the pending mark.
    EXPECT_TRUE(waitFor([&] {
        ladder.updateAll();
        return column->orderRoads().empty() && filedAt() == at && !marker()->pending;
    })) << "the marker back at its row: "
        << filedAt();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    panel.reset();
}

// After the session ends, by the user's logout or by the server, the
// SuperDOM and the order entry say that what they show is not live until
// the next logon is ready: each shows its banner, draws its trading buttons
// disabled, and a press places nothing and says why. A logon brings both
// back.
TEST_F(LadderSimulatorTest, TheLadderAndTheOrderEntrySayTheyAreNotLiveUntilTheNextLogon) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-not-live-test"));
    // Without this the client might log on again by itself, and the state after the end of the
    // session would pass before it could be examined. It is set again after each logon below.
    test::session().setAutoReconnect(false);
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));

    auto ladder = std::make_unique<SuperDOMViewController>(context);
    ladder->isNewController = true;
    ladder->selectedAccountID = kLadderAccount;
    ladder->resize(700, 800);
    ladder->loadViewIfNeeded();
    ladder->applyInstrument(context.lookups.symbol(pair));
    ladder->show();
    auto* column = dynamic_cast<ChartTradingController*>(ladder->tradingView());
    ASSERT_NE(column, nullptr);
    column->builder()->amount = Decimal(std::int64_t{1});
    std::vector<std::string> boxes;
    column->showInformation = [&boxes](Alert& alert) {
        boxes.push_back(alert.message ? alert.message->toStdString() : std::string());
    };
    // A question is answered Yes, so that an action the end of the session
    // does not stop would go out and be counted.
    std::vector<std::string> questions;
    column->runConfirmation = [&questions](Alert& alert) {
        questions.push_back(alert.message ? alert.message->toStdString() : std::string());
        alert.okAction();
    };
    // The order entry gets a builder of its own, separate from the column's. It is filled in
    // completely, so a refused press after the session's end cannot be put down to a missing
    // field.
    auto order = std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
    order->accountID = kLadderAccount;
    order->symbolID = pair;
    order->side = MarketOperationType::buy;
    order->orderType = OrderType::market;
    order->validity = OrderValidity::day;
    order->amount = Decimal(std::int64_t{1});
    auto entry = std::make_unique<OrderEntryViewController>(context, order,
                                                            OrderEntryViewController::servicesOf(context));
    entry->isNewController = true;
    entry->resize(460, 520);
    entry->loadViewIfNeeded();
    entry->show();
    ASSERT_NE(ladder->notLiveBanner, nullptr);
    ASSERT_NE(entry->notLiveBanner, nullptr);
    ASSERT_TRUE(waitFor([&] { return column->buyMarketButton->isEnabled(); }))
        << column->tradeButtonError(ChartTradingController::buyMarket).value_or("no error");

    const std::string noOrder = localized("panel.notLive.noOrder");
    // True only when both banners show, and live is true only when neither does. While one panel
    // has followed and the other has not, both are false, so waiting on either one waits for the
    // two panels. isVisibleTo asks relative to the panel and does not depend on the window being
    // on screen.
    const auto notLive = [&] {
        return ladder->notLiveBanner->isVisibleTo(ladder.get()) &&
               entry->notLiveBanner->isVisibleTo(entry.get());
    };
    const auto live = [&] {
        return !ladder->notLiveBanner->isVisibleTo(ladder.get()) &&
               !entry->notLiveBanner->isVisibleTo(entry.get());
    };
    // Used at the start of each turn and after each logon. Besides the banners it checks that no
    // trading button looks disabled and that both message lines have been emptied of the last
    // refusal.
    const auto expectLive = [&] {
        EXPECT_TRUE(live());
        EXPECT_NE(column->buyMarketButton->look(), QLButton::Look::disabled);
        EXPECT_NE(column->sellMarketButton->look(), QLButton::Look::disabled);
        EXPECT_NE(entry->tradeButton->look(), QLButton::Look::disabled);
        EXPECT_TRUE(ladder->messageLine->message().empty()) << ladder->messageLine->message();
        EXPECT_EQ(entry->messageLineText(), std::nullopt);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"the user's logout",
         [] { test::session().disconnectWithReason(kLogoutByUserReason, false, LogoutType::disconnect); }},
        {"a session the server ends",
         [this] {
             // The server's side of ending a session: a logout message is sent on each connection
             // that is both open and logged on. Closed connections from the previous turn stay in
             // the list and have to be passed over.
             for (const auto& connection : sim_->connections()) {
                 if (connection.open && connection.loggedOn) {
                     sim_->send(connection.id,
                                test::MessageFactory(MessageID::logout).int16(FieldID::errorCode, 0).build());
                 }
             }
         }},
    };
    // The second turn starts from the session that the first one logged on, and the position and
    // orders placed so far are not cleared. For that reason the counts are always compared with a
    // value taken within the same turn.
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(expectLive());
        // A position and working orders on both sides, so that Close,
        // Reverse and both cancels have something to act on. A market order
        // needs the account's price of its side.
        ASSERT_TRUE(waitFor([&] {
            const QuoteSnapshot quote = ladder->superDOMView->symbol->quote();
            return quote && std::isfinite(quote->bidForAccount(kLadderAccount)) &&
                   std::isfinite(quote->askForAccount(kLadderAccount));
        }));
        // Pairs each press with the button it has to enable: a position gives Close something to
        // do, a working bid the cancel of buys, and a working ask the cancel of sells.
        const std::pair<QLButton*, QLButton*> setUp[] = {{column->buyMarketButton, column->closeButton},
                                                         {column->addBidButton, column->cancelBuyButton},
                                                         {column->addAskButton, column->cancelSellButton}};
        for (const auto& [press, enables] : setUp) {
            // Each press waits for its order's answer: until then the column
            // takes no second order.
            const std::size_t placed = receivedCount(MessageID::newOrder);
            press->click();
            // Three conditions in a row: the order reached the simulator, the column has no
            // placement under way, and the button that depends on it has become usable. Going on
            // after the first would let the next press come too early.
            ASSERT_TRUE(waitFor([&] {
                return receivedCount(MessageID::newOrder) == placed + 1 && !column->placeRoads().isOnRoad() &&
                       enables->isEnabled();
            })) << enables->text().toStdString()
                << " after a press of " << press->text().toStdString() << ": "
                << ladder->messageLine->message() << (boxes.empty() ? std::string() : boxes.back());
        }
        ASSERT_TRUE(column->reverseButton->isEnabled());
        end();
        // The end of a session may take longer to show than an ordinary answer, so the limit is
        // raised above the usual ten seconds.
        ASSERT_TRUE(waitFor([&] { return notLive(); }, test::patience(std::chrono::seconds(20))));
        EXPECT_EQ(ladder->notLiveBanner->text().toStdString(), localized("panel.notLive.banner"));
        // rfind with position 0 looks only at the beginning, so a result of 0 means that the text
        // starts with the sentence. The line before compares with the same localized entry the
        // banner may use; this one also notices if that entry itself is missing or changed.
        EXPECT_EQ(ladder->notLiveBanner->text().toStdString().rfind("Not live: the session has ended", 0),
                  0u);
        // The column's checks run again, as any update after the end runs
        // them, and refuse: there is no connection.
        column->updateTradeButtonErrors(ValidationLevel::level1);
        column->validateHotButtons();
        EXPECT_TRUE(column->tradeButtonError(ChartTradingController::buyMarket).has_value());
        // All eleven buttons of the trade column look disabled and, pressed,
        // send nothing and tell why.
        const auto requestsSent = [&] {
            // Adds up the four kinds of request the column's buttons could cause, so one number is
            // enough to show that none of them went out, whichever button was pressed.
            return receivedCount(MessageID::newOrder) + receivedCount(MessageID::cancelOrder) +
                   receivedCount(MessageID::replaceOrder) + receivedCount(MessageID::closePosition);
        };
        const std::size_t requestsBefore = requestsSent();
        const std::pair<const char*, QLButton*> columnButtons[] = {
            {"add bid", column->addBidButton},       {"buy ask", column->buyAskButton},
            {"buy market", column->buyMarketButton}, {"sell market", column->sellMarketButton},
            {"sell bid", column->sellBidButton},     {"add ask", column->addAskButton},
            {"close", column->closeButton},          {"reverse", column->reverseButton},
            {"cancel buy", column->cancelBuyButton}, {"cancel sell", column->cancelSellButton},
            {"cancel all", column->cancelAllButton},
        };
        for (const auto& [what, button] : columnButtons) {
            SCOPED_TRACE(what);
            ASSERT_NE(button, nullptr);
            // Only the look is disabled. The button still takes the press, as it has to, because
            // the press is what puts the reason on the message line.
            EXPECT_EQ(button->look(), QLButton::Look::disabled);
            // Emptied before each press, so each button has to write the reason itself and cannot
            // pass on the text of the one before it.
            ladder->messageLine->clearMessage();
            button->click();
            drain();
            EXPECT_EQ(ladder->messageLine->message(), noOrder);
            EXPECT_EQ(requestsSent(), requestsBefore);
        }
        EXPECT_EQ(entry->tradeButton->look(), QLButton::Look::disabled);
        const std::size_t sent = receivedCount(MessageID::newOrder);
        column->buyMarketButton->click();
        EXPECT_EQ(ladder->messageLine->message(), noOrder);
        // The order entry has its own message line, so its refusal is looked for there and not on
        // the ladder's.
        entry->tradeButton->click();
        EXPECT_EQ(entry->messageLineText(), std::optional<std::string>(noOrder));
        drain();
        EXPECT_EQ(receivedCount(MessageID::newOrder), sent);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        // No question may be asked either. The confirmations for changing and cancelling are not
        // switched off in this test, so a refusal that came only after the question would leave an
        // entry here.
        EXPECT_TRUE(questions.empty()) << questions.front();

        // The next logon: live again, and the reason is gone.
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-not-live-test"));
        // Both settings are made again for the new session, before the next turn ends it in the
        // other way.
        test::session().setAutoReconnect(false);
        test::session().setIsTradingUnlocked(true);
        ASSERT_TRUE(waitFor([&] { return live(); }));
        ASSERT_NO_FATAL_FAILURE(expectLive());
    }
    // Both panels were built from the root's context and are released before it goes.
    entry.reset();
    ladder.reset();
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Mouse trading on, over a route that quotes the pair but trades nothing:
// a click on the trading column places nothing and the message line says
// that the account cannot trade the instrument; a click on the price column
// beside it says nothing.
TEST_F(LadderSimulatorTest, AClickWhereNoTradingIsPossibleSaysSo) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        // The instrument transfer is a list of messages of several types, so the route is picked
        // by type and id. Only this route is limited; it still delivers the quotes the ladder
        // needs for its rows.
        for (auto& message : json["transfer"]) {
            if (message["type"] == "route" && message["fields"]["routeId"] == kLadderRoute) {
                // Quotes only (bit 0): no trading.
                message["fields"]["tradeMode"] = 1;
            }
        }
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-no-trading-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    SuperDOMView& ladder = *panel->superDOMView;
    // Turned on through the panel, so switch and ladder agree. A click is then not refused for
    // mouse trading being off, and the reason shown has to be the missing trading right.
    panel->setMouseTrading(true);
    ASSERT_TRUE(ladder.mouseTradingEnabled);
    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->askForAccount(kLadderAccount));
    }));
    ladder.autocentring = true;
    ladder.series->autocenter(true);
    ladder.updateAll();
    drain();
    ladder.autocentring = false;
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    const std::int64_t at = ladder.series->askInTicks + 8;
    // Stay empty if the row is not shown, and the assertion after the loop stops the test before
    // either is dereferenced. The price point lies halfway between the two columns: with the buy
    // column ending at 100 and the sell column starting at 180, it is 140.
    std::optional<QPointF> sell;
    std::optional<QPointF> price;
    for (const auto& shown : ladder.series->superDomRows) {
        if (shown->priceInTicks == at) {
            sell = shown->sellRect.center();
            // Between the buy and sell columns: the row's price.
            price =
                QPointF((shown->buyRect.right() + shown->sellRect.left()) / 2, shown->sellRect.center().y());
        }
    }
    ASSERT_TRUE(sell && price);
    const auto newOrders = [&] {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(MessageID::newOrder));
        }
        return count;
    };
    const std::size_t before = newOrders();

    // The price column comes first, while the line is still empty. After the click on the sell
    // column the line holds a text, and silence could no longer be checked.
    click(*price);
    EXPECT_TRUE(panel->messageLine->message().empty()) << panel->messageLine->message();
    click(*sell);
    // Expected right after the click, without a wait: the refusal is made on the client and needs
    // no answer from the platform.
    EXPECT_EQ(panel->messageLine->message(), localized("panel.superDOM.click.cannotTrade"));
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel.get()));
    drain();
    EXPECT_EQ(newOrders(), before);
    panel.reset();
}

// The account's risk plan lets it only close intraday positions of the pair:
// the ladder's trade column offers General and Intraday, and a click on the
// ladder trades only under the one that may open, as the chart's does.
TEST_F(LadderSimulatorTest, AClickTradesOnlyUnderAProductTypeThatMayOpen) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kLadderAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
        test::addCloseOnlyIntradayEntries(json, kLadderRoute, kLadderCurrency);
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "ladder-product-type-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kLadderRoute, kLadderCurrency);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kLadderAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kLadderAccount;
    panel->resize(700, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(pair));
    panel->show();
    auto* column = dynamic_cast<ChartTradingController*>(panel->tradingView());
    ASSERT_NE(column, nullptr);
    SuperDOMView& ladder = *panel->superDOMView;
    panel->setMouseTrading(true);
    ASSERT_TRUE(ladder.mouseTradingEnabled);
    ASSERT_TRUE(waitFor([&] {
        const QuoteSnapshot quote = ladder.symbol->quote();
        return quote && std::isfinite(quote->bidForAccount(kLadderAccount));
    }));
    ladder.autocentring = true;
    ladder.series->autocenter(true);
    ladder.updateAll();
    drain();
    ladder.autocentring = false;

    // Hands the fixture's own waitFor to the helper, so that events are delivered while the choice
    // is being made. The default time limit has to be left out this way, since the helper calls it
    // with the condition alone.
    const auto choose = [&](const std::string& key) {
        return test::chooseProductType(
            *column, key, [&](const std::function<bool()>& condition) { return waitFor(condition); });
    };
    // Chosen once before anything is measured, which shows that the column offers a choice of
    // product types at all; otherwise the refusal below could have another cause.
    ASSERT_TRUE(choose("symbolInfo.ProductType.general")) << "the column offers its product types";

    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ladder.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&ladder, &event);
        ladder.grab();
    };
    const auto click = [&](const QPointF& at) {
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    const std::int64_t at = ladder.series->bidInTicks - 8;
    // Looked up again for each click and not stored, so the point still fits the row if changing
    // the product type has laid the ladder out anew.
    const auto buyCell = [&]() -> std::optional<QPointF> {
        for (const auto& shown : ladder.series->superDomRows) {
            if (shown->priceInTicks == at) {
                return shown->buyRect.center();
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(buyCell());
    const auto newOrders = [&] {
        std::size_t count = 0;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            count += received.role == sim::SimRole::tradeNode &&
                     received.message->type() == static_cast<int16_t>(rawValue(MessageID::newOrder));
        }
        return count;
    };
    const std::size_t before = newOrders();

    // Intraday may only close: the click says why and sends nothing.
    ASSERT_TRUE(choose("symbolInfo.ProductType.intraday"));
    // Makes sure that the choice has reached the builder the click trades with. If it had stayed
    // in the control, the refusal would not speak about intraday.
    ASSERT_EQ(column->builder()->productType, ProductType::intraday);
    click(*buyCell());
    EXPECT_EQ(panel->messageLine->message(), localized("panel.superDOM.click.cannotTrade"));
    drain();
    EXPECT_EQ(newOrders(), before) << "a click under intraday sent an order";

    // General may open: the same click sends one order.
    ASSERT_TRUE(choose("symbolInfo.ProductType.general"));
    ASSERT_EQ(column->builder()->productType, ProductType::general);
    click(*buyCell());
    // The count includes the refused click, so exactly one above the starting value means that
    // intraday sent nothing and general sent one order.
    ASSERT_TRUE(waitFor([&] { return newOrders() == before + 1; }))
        << panel->messageLine->message() << "; " << newOrders() - before << " sent";
    panel.reset();
}

} // namespace
} // namespace quantelo
