/*
 * Drives a real working orders panel over an in-memory cache and a private notification center,
 * and checks what it shows, asks and sends. The fixture puts accounts, symbols and orders in the
 * cache, open() builds the panel over them, and mouse clicks or direct calls act on it. Requests
 * end in a recorder that keeps their answer handlers, so a test decides when and how the platform
 * replies. The services given to the panel read the fixture's flags at the moment of the call, so
 * a test may change a flag while the panel is open. Updates arrive as posted notifications and
 * need the queue drained before the result is read.
 */
#include "TradingGestures.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/views/InfoPopoverViewController.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "properties/model/PropertyType.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/orders/WorkingOrdersPanelFactory.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace workingorderstest {
namespace {
// Base of the creation dates in milliseconds. A fixed value keeps the date order of the rows the
// same on every run.
constexpr std::int64_t kNow = 1'766'000'000'000;

// Handling one event may post another, so a single pass could stop halfway through a chain such as
// notification, coalesced update, repaint. Ten passes bound the work instead of looping until
// idle. It does not wait for timers that are not yet due; a test that depends on a delay runs its
// own event loop.
void drainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Builds an account that may trade in USD, with one holding. The account is not entered in any
// cache: the caller does that, which is how the second account can exist while the panel still
// sees one.
std::shared_ptr<Account> makeAccount(std::int64_t id, const std::shared_ptr<const AssetType>& asset) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "Account " + std::to_string(id);
    account->userLogin = "trader" + std::to_string(id);
    account->rules.serverCurrency = "USD";
    account->rules.allowTrading = true;
    auto holding = std::make_shared<AssetAccount>();
    holding->assetID = asset->assetID;
    holding->assetType = asset;
    account->assetAccounts[holding->assetID] = holding;
    // The same object as the entry in assetAccounts, so the current asset and the holding under
    // its id cannot drift apart.
    account->currentAsset = holding;
    return account;
}

// Builds a symbol from an instrument that the optional callback may alter first. The adjustment
// runs before the instrument goes to the builder, so the symbol is made from the finished
// instrument.
std::shared_ptr<SymbolInfo> makeSymbol(const std::string& name, std::int32_t id,
                                       const std::function<void(Instrument&)>& adjust = {}) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::forex;
    instrument->tradingEx = "FXCM";
    if (adjust) {
        adjust(*instrument);
    }
    auto route = std::make_shared<Route>();
    // This number must agree with the first part of the SymbolID below. Both symbols of the
    // fixture share the route and differ by instrument id: EURUSD is (7, 1) and GBPUSD is (7, 2).
    route->routeID = 7;
    auto symbol = test::SymbolBuilder()
                      .instrumentID(id)
                      .name(name)
                      .instrument(instrument)
                      .id(SymbolID(7, id))
                      .route(route)
                      .tickSize(0.01, 2)
                      .shared();
    symbol->setDefaultFullSymbolName(name);
    symbol->setDefaultSymbol(name);
    return symbol;
}

// One cancel request the panel handed to the stores.
struct Sent {
    std::int64_t id;
    KXPanelId panel;
    // Memberwise equality lets whole vectors of Sent be compared, so a right order sent under the
    // wrong panel id fails as well.
    bool operator==(const Sent&) const = default;
};

// Picked up by the test framework when a comparison of Sent values fails; without it the failure
// would print raw bytes. The panel id is written as its number.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << sent.id << " panel " << static_cast<int>(sent.panel);
}

// Takes the place of the commands that would send orders out. Cancel lists and changes to market
// are recorded together with their answer handlers, and no handler is called here, so a request
// stays unanswered until the test answers it. The other commands do nothing and leave no trace in
// the records.
class RecordingCommands : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    // Id and handler are pushed together, so marketAnswers[i] is the answer to replaced[i].
    void executeAtMarket(const Order& order, TradeAnswerHandler answer) override {
        replaced.push_back(order.orderID);
        marketAnswers.push_back(std::move(answer));
    }
    std::vector<std::int64_t> replaced;
    std::vector<TradeAnswerHandler> marketAnswers;
    // One call is one request, however many orders it carries: a list of two adds two entries to
    // sent but one handler to cancelAnswers. That handler is called with an order id and an
    // answer, so the orders of one list can be answered separately.
    void cancelOrderList(std::vector<Order> orders, KXPanelId panel, TradeAnswersHandler answer) override {
        ++requests;
        for (const Order& order : orders) {
            // Checked for each order of every recorded cancel: the panel has to stamp its id on
            // the order itself as well as pass it beside the list.
            EXPECT_EQ(order.clientPanelID, panel);
            sent.push_back({order.orderID, panel});
        }
        cancelAnswers.push_back(std::move(answer));
    }
    // Indexed by request, not by order. After cancels of {1, 2} and then {3}, index 1 answers the
    // request for order 3.
    std::vector<TradeAnswersHandler> cancelAnswers;
    int requests = 0;
    std::vector<Sent> sent;
};

// The simulated user's reply to a confirmation. The two values with a tick click the check box
// before they press the button.
enum class Answer { ok, cancel, tickThenCancel, tickThenOk };

// Shared ground of the tests: the cache, the recorder, the services and the panel under test.
// Several tests run a table of cases inside one test body and call SetUp() again for each case, so
// what SetUp() renews and what it leaves alone matters to them.
class WorkingOrdersPanelTest : public ::testing::Test {
public:
    // Renews the flags, the accounts, the symbols and the default services. It fills whichever
    // cache the member points to and does not clear the recorder, so a test that calls it again
    // puts in a new cache first, or the former case's orders would still be there, and clears
    // commands itself where old requests would count.
    void SetUp() override {
        test::testApplication();
        unlocked = true;
        confirm = false;
        confirmModify = false;
        answer = Answer::ok;
        asked = 0;
        refusedOrder = -1;
        written.clear();
        errorEvents.clear();
        // Titles and questions are compared word for word in the tests, so the language resources
        // are in place before a panel is built.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        usd = std::make_shared<AssetType>("USD");
        // Set before the accounts are made: makeAccount() copies this id into the holding and uses
        // it as the key of assetAccounts.
        usd->assetID = 1;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        main = makeAccount(10, usd);
        // Built but left out of the cache. Tests start with one account, and addOtherAccount()
        // brings this one in where titles and questions must tell accounts apart.
        other = makeAccount(20, usd);
        cache->accountsDictionary.setValue(main, main->accountID);
        cache->setMainUsersAccount(main);
        eurusd = makeSymbol("EURUSD", 1);
        gbpusd = makeSymbol("GBPUSD", 2);
        // The dictionary is filled completely and then set in one step, with each symbol under its
        // own SymbolID.
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (const auto& symbol : {eurusd, gbpusd}) {
            symbols->setValue(symbol, symbol->symbolID());
        }
        cache->symbolsDictionary.set(symbols);
        // The session's cache of the moment: a reconnect puts in a fresh one.
        tables.dataCache = [this] { return cache; };
        // A rate of one for any pair keeps currency conversion out of the results.
        tables.crossRate = [](const std::string&, const std::string&) { return 1.0; };
        // The lambda captures the fixture, not the cache, so assigning a new cache to the member
        // reaches a panel that is already open.
        context.lookups = SessionLookups([this] { return cache; });
        context.orders = commands;
        context.notifications = center;
        // Read through the fixture at each call, but the panel may go on using the permission it
        // read earlier. After changing the flag, tests post tradingLockStatusChanged or call
        // refreshTradingPermission().
        services.isTradingUnlocked = [this] { return unlocked; };
        services.confirmOrderCancelation = [this] { return confirm; };
        // Keeps each written setting as one string, such as
        // "general.settings.confirm.OrderCancelation=0", so key and value are checked together.
        services.writeSetting = [this](const std::string& key, bool value) {
            written.push_back(key + "=" + (value ? "1" : "0"));
        };
        // An empty optional lets the cancel pass; a text refuses it and is the reason the user
        // gets to see. The default of -1 matches none of the ids the tests use, so nothing is
        // refused until a test sets refusedOrder.
        services.cancelCheck = [this](const Order& order) -> std::optional<std::string> {
            if (refusedOrder == order.orderID) {
                return "refused";
            }
            return std::nullopt;
        };
        // This check and the next one allow everything. Tests that need a refusal assign their own
        // check before they open the panel.
        services.modifyCheck = [](const Order&) { return std::optional<std::string>(); };
        services.executeAtMarketCheck = [](const Order&) { return std::optional<std::string>(); };
        services.confirmOrderModifications = [this] { return confirmModify; };
        services.addErrorEvent = [this](const std::string& text) { errorEvents.push_back(text); };
        // Plays the user in place of a visible dialog. The texts are copied out first, then the
        // reply is given within the same call, so the cancel or change the panel was asked for has
        // been sent or dropped when its method returns.
        services.presentConfirmation = [this](Alert& alert) {
            ++asked;
            askedTitle = alert.titleLabel->text().toStdString();
            askedMessage = alert.label->toPlainText().toStdString();
            askedKey = alert.propertykey;
            // The tick comes before the button because the button ends the question, and what
            // happens to the ticked setting depends on which button that is.
            if (answer == Answer::tickThenCancel || answer == Answer::tickThenOk) {
                alert.checkBox->click();
            }
            if (answer == Answer::ok || answer == Answer::tickThenOk) {
                alert.okAction();
            } else {
                alert.cancelAction();
            }
        };
    }
    // The panel's callbacks read fixture members, some of which are declared after the panel and
    // would be destroyed before it. Releasing it here lets it go while they all still exist.
    void TearDown() override { panel.reset(); }

    // Puts an order straight into the cache without telling anyone. Stored before open(), it is
    // loaded with the rows; stored later, the test has to post the notification itself. The
    // returned pointer is the cached order, so tests can still set fields such as isOpen or
    // boundToOrderID on it. Storing an id again replaces the former order.
    std::shared_ptr<Order> storeOrder(std::int64_t id, MarketOperationType side, OrderType type,
                                      OrderValidity validity, const std::shared_ptr<SymbolInfo>& symbol,
                                      const std::shared_ptr<Account>& account = nullptr) {
        auto made = std::make_shared<Order>();
        made->orderID = id;
        // No account means the main one. The id on the next line is read back from the chosen
        // account, so pointer and id agree.
        made->account = account ? account : main;
        made->accountID = made->account->accountID;
        made->setSymbol(symbol);
        made->operationType = side;
        made->orderType = type;
        made->validity = validity;
        made->setPrice(Decimal::fromDouble(1.1));
        made->setAmount(Decimal::fromDouble(1));
        // A higher id gets an earlier date: order 1 is placed one second before kNow, order 3
        // three seconds before it. With the latest order first, the rows therefore run 1, 2, 3
        // unless a test sets other dates.
        made->createdDate = dateFromMilliseconds(kNow - id * 1000);
        cache->ordersDictionary.setValue(made, id);
        return made;
    }
    // The order must be in the cache, since a missing id would dereference an empty result. The
    // reference belongs to the cached object, so a test that wants to change an order and report
    // it makes a copy first.
    const Order& stored(std::int64_t id) const { return **cache->ordersDictionary.valueForKey(id); }
    void addOtherAccount() { cache->accountsDictionary.setValue(other, other->accountID); }

    // Replaces any panel that is open with a new one and brings it to rest: rows loaded, table
    // laid out, posted events handled, pending updates applied, buttons set. Assertions can follow
    // at once. The new panel is built before the old one is destroyed, so a test that must not
    // have both alive resets the panel beforehand.
    WorkingOrdersTableViewController& open() {
        panel = std::make_unique<WorkingOrdersTableViewController>(context, tables, services);
        panel->resize(1400, 400);
        panel->loadViewIfNeeded();
        panel->adapter()->loadRows();
        panel->quickTable()->reloadData(true, false, true);
        drainQueue();
        panel->applyPendingUpdates();
        panel->updateButtons();
        return *panel;
    }
    // Selects rows the way a user does, with mouse presses at the places where they were painted.
    // The first click is plain and replaces the selection, the later ones extend it. An id without
    // a shown row is passed over, and an empty list clicks nothing and leaves the selection as it
    // is.
    void select(std::vector<std::int64_t> ids, bool right = false) {
        QuickTable& table = *panel->quickTable();
        // Painting fills the renderer's row rectangles. Without this a click would use the
        // positions of the previous layout, or find none at all.
        table.grab();
        auto& renderer = table.renderer();
        const auto& shown = panel->adapter()->filteredArrayRowItems;
        bool first = true;
        for (const std::int64_t id : ids) {
            // Shown rows and painted rectangles are matched by index. Both sizes bound the loop
            // because rows outside the visible part of the table may have no rectangle.
            for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
                const auto* row = dynamic_cast<const WorkingOrdersRowItem*>(shown[index].get());
                if (row != nullptr && row->order() != nullptr && row->order()->orderID == id) {
                    renderer.processMouseDown(renderer.rowRects[index].rect.center(), 1,
                                              first ? QuickTableClickModifiers{}
                                                    : QuickTableClickModifiers{true, false});
                    renderer.processMouseUp(renderer.rowRects[index].rect.center());
                    // Cleared after a hit rather than after the first id, so if the first id is
                    // not shown, the next one still gets the plain click that starts a new
                    // selection.
                    first = false;
                }
            }
        }
        // The right click goes to a row that is already selected, so a selection of several rows
        // survives it and the menu is prepared for all of them. One click is enough, hence the
        // break.
        if (right && !ids.empty()) {
            for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
                if (shown[index]->isSelected) {
                    renderer.processRightMouseDown(renderer.rowRects[index].rect.center());
                    break;
                }
            }
        }
    }
    // Keeps only the rows whose order passes (as a table filter would).
    void filterTo(const std::function<bool(const Order&)>& keep) {
        auto& shown = panel->adapter()->filteredArrayRowItems;
        // Removes rows from the shown list alone; the cache keeps the orders, which lets tests
        // tell actions on shown rows from actions on all orders. Rows that hold no order stay. The
        // panel is not told, so the caller runs updateButtons() where the buttons matter.
        erase_if(shown, [&](const RowItemPtr& row) {
            const auto* orders = dynamic_cast<const WorkingOrdersRowItem*>(row.get());
            return orders != nullptr && orders->order() != nullptr && !keep(*orders->order());
        });
    }
    // cancel all, buy, sell, day, GTC, limits, stops, selected, instrument,
    // to market, modify: 1 enabled, 0 not.
    std::string states() const {
        // The position in the string names the button. Characters 0 to 6 are the bulk cancels and
        // 7 to 10 follow the selection, which is why tests take substr(0, 7) or substr(7). One day
        // limit buy with nothing selected gives "11010100000": all, buy, day and limits.
        std::string out;
        for (AlternativeButton* button :
             {panel->cancelAllButton, panel->cancelBuyButton, panel->cancelSellButton,
              panel->cancelDaysButton, panel->cancelGTCButton, panel->cancelLimitsButton,
              panel->cancelStopsButton, panel->cancelSelectedButton, panel->cancelSymbolButton,
              panel->changeToMarketButton, panel->modifyOrderButton}) {
            out += button->isEnabled() ? '1' : '0';
        }
        return out;
    }
    std::vector<std::int64_t> sentIDs() const {
        std::vector<std::int64_t> ids;
        for (const Sent& sent : commands->sent) {
            ids.push_back(sent.id);
        }
        // Sorted, so tests compare which orders were sent and not in what sequence. Repeats are
        // kept: an order sent twice shows up twice.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    ScopedQtMainQueue mainQueue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    // A center of the fixture's own rather than the default one, so what a test posts stays with
    // this fixture's panel.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<RecordingCommands> commands = std::make_shared<RecordingCommands>();
    TradingTableContext tables;
    PanelContext context;
    WorkingOrdersPanelServices services;
    std::shared_ptr<AssetType> usd;
    std::shared_ptr<Account> main, other;
    std::shared_ptr<SymbolInfo> eurusd, gbpusd;
    std::unique_ptr<WorkingOrdersTableViewController> panel;
    bool unlocked = true;
    bool confirm = false;
    bool confirmModify = false;
    std::int64_t refusedOrder = -1;
    Answer answer = Answer::ok;
    int asked = 0;
    // Hold the texts of the latest question alone; each further question overwrites them.
    std::string askedTitle, askedMessage, askedKey;
    std::vector<std::string> written;
    std::vector<std::string> errorEvents;
};

using Side = MarketOperationType;
using Validity = OrderValidity;

// Each case sets up orders and rules, opens a new panel, selects rows and compares all eleven
// buttons at once, so a button that is wrongly on fails as surely as one that is wrongly off.
TEST_F(WorkingOrdersPanelTest, ButtonsFollowTheOrdersTheSelectionAndTheRules) {
    struct Case {
        const char* name;
        std::function<void(WorkingOrdersPanelTest&)> arrange;
        std::vector<std::int64_t> selection;
        const char* expected;
    };
    const auto limitDayBuy = [](WorkingOrdersPanelTest& t) {
        t.storeOrder(1, Side::buy, OrderType::limit, Validity::day, t.eurusd);
    };
    const Case cases[] = {
        {"no orders: all off", [](WorkingOrdersPanelTest&) {}, {}, "00000000000"},
        {"a day limit buy", limitDayBuy, {}, "11010100000"},
        {"no main account",
         [&](WorkingOrdersPanelTest& t) {
             limitDayBuy(t);
             // Without a main account there are no rules to allow trading, so every button is off
             // although the order is still in the cache.
             t.cache->setMainUsersAccount(nullptr);
         },
         {},
         "00000000000"},
        {"trading not allowed by the rules",
         [&](WorkingOrdersPanelTest& t) {
             limitDayBuy(t);
             // Works because the cache holds this same account object. SetUp() makes a new one for
             // the next case, so the change does not carry over.
             t.main->rules.allowTrading = false;
         },
         {},
         "00000000000"},
        {"trading lock",
         [&](WorkingOrdersPanelTest& t) {
             limitDayBuy(t);
             t.unlocked = false;
         },
         {},
         "00000000000"},
        {"IOC sell stop: neither day nor GTC",
         [](WorkingOrdersPanelTest& t) {
             // An IOC order belongs to neither validity family, so only all, sell and stops come
             // on: "10100010000".
             t.storeOrder(1, Side::sell, OrderType::stop, Validity::ioc, t.eurusd);
         },
         {},
         "10100010000"},
        {"stop-limit GTC: neither limits nor stops",
         [](WorkingOrdersPanelTest& t) {
             // A stop-limit counts as neither a limit nor a stop. Of the bulk buttons, all, buy
             // and GTC remain: "11001000000".
             t.storeOrder(1, Side::buy, OrderType::stopLimit, Validity::gtc, t.eurusd);
         },
         {},
         "11001000000"},
        {"one selected: selected and instrument on", limitDayBuy, {1}, "11010101111"},
        {"two selected: instrument off",
         [&](WorkingOrdersPanelTest& t) {
             limitDayBuy(t);
             // With both orders selected the last four characters are "1010": cancel selected and
             // change to market take several orders, while cancel by instrument and modify need
             // exactly one.
             t.storeOrder(2, Side::buy, OrderType::limit, Validity::day, t.gbpusd);
         },
         {1, 2},
         "11010101010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The former panel goes first, while the cache it was built on is still in place; then
        // SetUp() fills the new one.
        panel.reset();
        cache = std::make_shared<DataCache>();
        SetUp();
        c.arrange(*this);
        open();
        select(c.selection);
        panel->updateButtons();
        EXPECT_EQ(states(), c.expected);
    }
}

// A reconnect publishes a fresh cache: the open panel drops the former
// session's rows and shows the new session's once, in the table's order.
TEST_F(WorkingOrdersPanelTest, AReconnectsFreshCacheReplacesEveryRow) {
    // Placed in another order than their numbers'.
    const auto placedAt = [](const std::shared_ptr<Order>& order, std::int64_t seconds) {
        // Overrides the date given by storeOrder(), so a test can choose the row order apart from
        // the ids.
        order->createdDate = dateFromMilliseconds(kNow + seconds * 1000);
        return order;
    };
    placedAt(storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd), 10);
    placedAt(storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd), 20);
    const auto shownIDs = [this] {
        std::vector<std::int64_t> ids;
        for (const Order& order : panel->displayedOrders()) {
            ids.push_back(order.orderID);
        }
        return ids;
    };
    // Delivers what was posted, then applies at once the updates the panel had gathered from it.
    const auto pass = [this] {
        drainQueue();
        panel->applyPendingUpdates();
    };
    open();
    // Filters on the account's id as text. The account of the new session is another object with
    // the same id, so the filter has to go on matching after the reconnect.
    panel->adapter()->filterAccount = std::to_string(main->accountID);
    panel->adapter()->applyFilter();
    panel->quickTable()->reloadData(true, false, true);
    // The latest first.
    ASSERT_EQ(shownIDs(), (std::vector<std::int64_t>{2, 1}));

    // The reconnect's transfer fills a fresh cache, published at its end:
    // order 1 went while the connection was away, order 3 came, order 2 is
    // the platform's again, each told as it arrives.
    const std::shared_ptr<DataCache> former = cache;
    auto fresh = std::make_shared<DataCache>();
    fresh->assetTypeByNameDictionary.setValue(usd, "USD");
    // A copy stands for the account as the new session delivers it: same id, different object.
    // Rows that held on to the former object would still point at the old session.
    auto account = std::make_shared<Account>(*main);
    fresh->accountsDictionary.setValue(account, account->accountID);
    fresh->setMainUsersAccount(account);
    fresh->symbolsDictionary.set(former->symbolsDictionary.get());
    // Swapped in for a moment because storeOrder() writes to whatever cache the member names. The
    // former cache is put back before the notifications are posted, so the panel hears of orders 3
    // and 2 while it can still look up only the old session's data.
    cache = fresh;
    const auto three =
        placedAt(storeOrder(3, Side::buy, OrderType::limit, Validity::gtc, eurusd, account), 30);
    const auto two = placedAt(storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd, account), 20);
    cache = former;
    for (const auto& order : {three, two}) {
        center->post(Notification(StoreNotification::orderAdd(), std::shared_ptr<const Order>(order)));
    }
    pass();
    // Publishes the new cache, then reports the end of the transfer. The rows must now be 3
    // (placed at +30 s) and 2 (+20 s): order 1 is gone, and order 2 is shown once although both
    // sessions had it.
    cache = fresh;
    center->post(SessionNotification::didFinishTransfer());
    pass();
    EXPECT_EQ(shownIDs(), (std::vector<std::int64_t>{3, 2}));
    // The next change of the new session's order shows in its row, in place.
    auto moved = std::make_shared<Order>(stored(3));
    // The change is made on a copy that then replaces the cached order, so the order the row held
    // before the notification is not altered behind its back.
    moved->setPrice(Decimal::fromDouble(1.2));
    cache->ordersDictionary.setValue(moved, 3);
    center->post(Notification(StoreNotification::orderChange(), std::shared_ptr<const Order>(moved)));
    pass();
    EXPECT_EQ(shownIDs(), (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(panel->displayedOrders().front().price(), Decimal::fromDouble(1.2));
}

// Two ways for every button to be off while an order exists: a trading lock, and a filter that
// leaves no row. The order stays in the cache throughout.
TEST_F(WorkingOrdersPanelTest, FullyFilteredTableAndLiftedLock) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    unlocked = false;
    open();
    EXPECT_EQ(states(), "00000000000");
    // Lifting the lock enables again, once the coalesced pass runs.
    unlocked = true;
    center->post(Notification(SessionNotification::tradingLockStatusChanged()));
    drainQueue();
    EXPECT_EQ(states(), "11010100000");
    // The bulk buttons count shown rows, so with every row filtered out there is nothing for them
    // to act on. The explicit update after it is needed because filterTo() changes the list
    // silently.
    filterTo([](const Order&) { return false; });
    panel->updateButtons();
    EXPECT_EQ(states(), "00000000000");
}

// The administrator flag has to be set before the panel is opened. isVisibleTo() asks whether a
// button would show within the panel, so the answer does not depend on the state of windows
// outside it.
TEST_F(WorkingOrdersPanelTest, BackOfficeAdministratorsGetFourButtons) {
    main->rules.functionBOAdmin = true;
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    panel->show();
    EXPECT_FALSE(panel->cancelAllButton->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->cancelStopsButton->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->cancelSelectedButton->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->cancelSymbolButton->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->modifyOrderButton->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->changeToMarketButton->isVisibleTo(panel.get()));
}

// A road is one way of asking for a cancel: bar button, menu item, row cell. Each case runs one
// road over the same five orders in two accounts and checks the number of questions, the orders
// sent and the panel id they carry. A case that sends nothing makes no statement about the panel
// id.
TEST_F(WorkingOrdersPanelTest, CancelRoadsSendTheOrdersTheyName) {
    // 1 EURUSD day limit buy, 2 GBPUSD GTC stop sell, 3 EURUSD stop-limit buy,
    // 4 EURUSD IOC limit sell, 5 EURUSD day limit buy of the other account.
    struct Case {
        const char* name;
        bool confirmOn;
        bool hideBuys;
        std::function<void(WorkingOrdersPanelTest&)> act;
        // Number of confirmations the road must raise, which is not always one: two separate
        // requests for the same order ask twice.
        int asked;
        std::vector<std::int64_t> sent;
        KXPanelId panel;
    };
    using P = WorkingOrdersTableViewController;
    // The three ids the roads report: the bar's buttons, the menu's bulk items, and actions tied
    // to particular rows (the cancel cell or the right-clicked orders).
    const auto bar = KXPanelId::desktop_Orders_HotBtn;
    const auto menu = KXPanelId::server_CancelAllOrders;
    const auto dc = KXPanelId::desktop_Orders_DC;
    const Case cases[] = {
        {"cancel all, bar, no confirmation",
         false,
         false,
         [](auto& t) { t.panel->cancelAllBtnAction(); },
         0,
         {1, 2, 3, 4, 5},
         bar},
        {"cancel all, bar, confirmation on asks",
         true,
         false,
         [](auto& t) { t.panel->cancelAllBtnAction(); },
         1,
         {1, 2, 3, 4, 5},
         bar},
        {"cancel all, menu",
         true,
         false,
         [](auto& t) { t.panel->cancelAllAction(); },
         1,
         {1, 2, 3, 4, 5},
         menu},
        {"filter hides buys: cancel buys cancels nothing",
         false,
         true,
         [](auto& t) { t.panel->cancelBuyBtnAction(); },
         0,
         {},
         bar},
        {"filter hides buys: cancel sells",
         false,
         true,
         [](auto& t) { t.panel->cancelAllSellAction(); },
         0,
         {2, 4},
         menu},
        {"limits: the stop-limit survives",
         false,
         false,
         [](auto& t) { t.panel->cancelLimitsBtnAction(); },
         0,
         {1, 4, 5},
         bar},
        {"stops: the stop-limit survives",
         false,
         false,
         [](auto& t) { t.panel->cancelStopsBtnAction(); },
         0,
         {2},
         bar},
        {"day: the IOC survives",
         false,
         false,
         [](auto& t) { t.panel->cancelDaysBtnAction(); },
         0,
         {1, 3, 5},
         bar},
        {"GTC: the IOC survives", false, false, [](auto& t) { t.panel->cancelAllGTCAction(); }, 0, {2}, menu},
        {"by instrument (bar): every account and hidden rows",
         true,
         true,
         [](auto& t) {
             // With the buys hidden the table shows orders 2 and 4. Selecting 4 names EURUSD, and
             // the cancel still takes 1, 3 and 5 as well: this road goes by the instrument over
             // all orders, where the family buttons go by the shown rows.
             t.select({4});
             t.panel->cancelSymbolBtnAction();
         },
         1,
         {1, 3, 4, 5},
         bar},
        {"by instrument and account (menu): one account",
         true,
         false,
         [](auto& t) {
             // Order 1 belongs to the main account, so its EURUSD orders 1, 3 and 4 go, while
             // order 5, of the same instrument but the other account, stays.
             t.select({1}, true);
             t.panel->cancelBySymbolAndAccountMenuAction();
         },
         1,
         {1, 3, 4},
         dc},
        {"two right-clicked: one request each",
         true,
         false,
         [](auto& t) {
             t.select({1, 2}, true);
             t.panel->cancelSelectedMenuAction();
         },
         1,
         {1, 2},
         dc},
        {"selected (bar)",
         false,
         false,
         [](auto& t) {
             t.select({2, 4});
             t.panel->cancelSelectedBtnAction();
         },
         0,
         {2, 4},
         bar},
        {"double click sends one cancel",
         true,
         false,
         [](auto& t) {
             // Both calls ask, but the recorder has not answered the first cancel, so the second
             // sends nothing. That gives two questions and one entry in sent.
             t.panel->cancelOrderWithConfirmation(t.stored(2));
             t.panel->cancelOrderWithConfirmation(t.stored(2));
         },
         2,
         {2},
         dc},
        {"cancel column",
         false,
         false,
         [](auto& t) {
             // The cancel cell of order 3 sends it at once. A click on the price cell of order 4
             // must send no cancel, which shows that the column decides.
             t.panel->cellClicked(t.stored(3), P::kCancelColumn);
             t.panel->cellClicked(t.stored(4), "panel.orders.price");
         },
         0,
         {3},
         dc},
        {"a refused order: error event, the others sent",
         false,
         false,
         [](auto& t) {
             // A refusal drops the refused order from the list instead of stopping the whole
             // request: the reason is logged once and the other four go out.
             t.refusedOrder = 2;
             t.panel->cancelAllBtnAction();
             EXPECT_EQ(t.errorEvents, std::vector<std::string>{"refused"});
         },
         0,
         {1, 3, 4, 5},
         bar},
        {"confirmation declined sends nothing",
         true,
         false,
         [](auto& t) {
             t.answer = Answer::cancel;
             t.panel->cancelAllAction();
         },
         1,
         {},
         menu},
        {"cancel column while locked does nothing",
         false,
         false,
         [](auto& t) {
             t.unlocked = false;
             // Makes the open panel read the lock again; changing the flag alone does not tell it.
             t.panel->refreshTradingPermission();
             t.panel->cellClicked(t.stored(3), P::kCancelColumn);
         },
         0,
         {},
         dc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.reset();
        cache = std::make_shared<DataCache>();
        // The recorder outlives SetUp(), so requests of the former case have to be removed here.
        commands->sent.clear();
        commands->requests = 0;
        asked = 0;
        SetUp();
        addOtherAccount();
        storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
        storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd);
        storeOrder(3, Side::buy, OrderType::stopLimit, Validity::day, eurusd);
        storeOrder(4, Side::sell, OrderType::limit, Validity::ioc, eurusd);
        storeOrder(5, Side::buy, OrderType::limit, Validity::day, eurusd, other);
        confirm = c.confirmOn;
        open();
        // Filtered after open(), because opening loads the rows from the cache and would bring the
        // hidden ones back.
        if (c.hideBuys) {
            filterTo([](const Order& order) { return order.operationType != Side::buy; });
        }
        c.act(*this);
        EXPECT_EQ(asked, c.asked);
        // On failure the first error event is printed too, which shows whether an order is missing
        // because a check refused it.
        EXPECT_EQ(sentIDs(), c.sent) << (errorEvents.empty() ? "" : errorEvents.front());
        for (const Sent& sent : commands->sent) {
            EXPECT_EQ(sent.panel, c.panel);
        }
    }
}

// Walks through the questions in turn with one open panel. The reply is changed between steps,
// which works because presentConfirmation reads it at each call.
TEST_F(WorkingOrdersPanelTest, ConfirmationTextsAndCheckBox) {
    addOtherAccount();
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::buy, OrderType::limit, Validity::day, eurusd, other);
    confirm = true;
    open();
    // Cancel leaves everything as it was; a tick without OK writes nothing.
    answer = Answer::tickThenCancel;
    panel->cancelAllBtnAction();
    EXPECT_TRUE(commands->sent.empty());
    EXPECT_TRUE(written.empty());
    // The question carries the key of the setting its check box stands for. The same key is
    // written with value 0 at the end, when the box is ticked and the question accepted.
    EXPECT_EQ(askedKey, "general.settings.confirm.OrderCancelation");
    // By instrument: the number of orders and of accounts.
    answer = Answer::cancel;
    select({1});
    panel->cancelSymbolBtnAction();
    // Orders 1 and 2 are the same instrument in different accounts, so one selected row leads to a
    // question about two orders of two accounts.
    EXPECT_EQ(askedMessage, "Cancel 2 orders of 2 accounts?");
    // By instrument and account with two accounts: the account's name.
    select({1}, true);
    panel->cancelBySymbolAndAccountMenuAction();
    EXPECT_NE(askedMessage.find("\nfor Account 10?"), std::string::npos) << askedMessage;
    // Its title is the question's, not one order's.
    EXPECT_EQ(askedTitle.find("#"), std::string::npos) << askedTitle;
    // rfind() with position 0 tests the start of the text: it looks for the phrase at index 0 and
    // nowhere further on.
    EXPECT_EQ(askedTitle.rfind("Cancel orders for ", 0), 0u) << askedTitle;
    EXPECT_NE(askedTitle.find("Account 10"), std::string::npos) << askedTitle;
    // Tick + OK: sent, and the setting turned off.
    answer = Answer::tickThenOk;
    panel->cancelAllAction();
    EXPECT_EQ(sentIDs(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(written, (std::vector<std::string>{"general.settings.confirm.OrderCancelation=0"}));
}

// The second account is not in the cache here, so the question has no need to name one. The search
// covers the whole message, so "for" must not appear in it anywhere.
TEST_F(WorkingOrdersPanelTest, OneAccountMessageHasNoAccountPart) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    confirm = true;
    answer = Answer::cancel;
    open();
    select({1}, true);
    panel->cancelBySymbolAndAccountMenuAction();
    EXPECT_EQ(askedMessage.find("for"), std::string::npos) << askedMessage;
    EXPECT_EQ(askedMessage.back(), '?');
}

// The selection is still there right after the cancel and goes a little later.
TEST_F(WorkingOrdersPanelTest, RightClickedCancelClearsTheSelectionLater) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::sell, OrderType::limit, Validity::day, eurusd);
    open();
    select({1, 2}, true);
    panel->cancelSelectedMenuAction();
    EXPECT_EQ(commands->sent.size(), 2U);
    EXPECT_FALSE(panel->quickTable()->renderer().selectedRowItems().empty());
    // The clearing runs on a delay that drainQueue() does not wait for. This loop runs for 150 ms
    // so that the delay can pass and its work be done.
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(panel->quickTable()->renderer().selectedRowItems().empty());
}

// Follows one panel through an added, a changed, an unusable and a filled order. For each, the
// cache is changed before the notification is posted, so the panel finds the new state when it
// looks.
TEST_F(WorkingOrdersPanelTest, NotificationsKeepTheRowsCurrent) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    ASSERT_EQ(panel->adapter()->filteredArrayRowItems.size(), 1U);
    // Kept to compare identity later: after a change in place rowFor(1) must return this very
    // object and not an equal new one.
    const RowItemPtr first = panel->adapter()->rowFor(1);
    // Added.
    std::shared_ptr<const Order> added = storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, eurusd);
    center->post(Notification(StoreNotification::orderAdd(), added));
    drainQueue();
    EXPECT_EQ(panel->adapter()->filteredArrayRowItems.size(), 2U);
    // Order 2 is a GTC sell stop, so it adds the sell, GTC and stops buttons to the day limit
    // buy's four and all seven bulk buttons are on.
    EXPECT_EQ(states().substr(0, 7), "1111111");
    // Changed in place: the row keeps its item.
    auto changed = std::make_shared<Order>(stored(1));
    changed->setPrice(Decimal::fromDouble(1.25));
    cache->ordersDictionary.setValue(changed, 1);
    center->post(Notification(StoreNotification::orderChange(), std::shared_ptr<const Order>(changed)));
    drainQueue();
    EXPECT_EQ(panel->adapter()->rowFor(1), first);
    // Not an order: nothing changes.
    center->post(Notification(StoreNotification::orderRemoved(), 42));
    drainQueue();
    EXPECT_EQ(panel->adapter()->filteredArrayRowItems.size(), 2U);
    // Filled and removed.
    cache->ordersDictionary.removeValue(2);
    // The order is already out of the cache; the shared pointer kept from its addition is what the
    // notification carries.
    center->post(Notification(StoreNotification::orderFilled(), added));
    drainQueue();
    EXPECT_EQ(panel->adapter()->filteredArrayRowItems.size(), 1U);
    // Back to what order 1 alone allows: all, buy, day and limits.
    EXPECT_EQ(states().substr(0, 7), "1101010");
}

// A selected order stays selected while it is modified, whether its row is
// refreshed in place or remade, and when another order arrives; the
// selection's buttons act on it. When it fills, they go off.
TEST_F(WorkingOrdersPanelTest, ASelectionFollowsItsOrderThroughUpdatesAndItsButtonsFollowTheSelection) {
    struct Case {
        const char* name;
        std::function<void(Order&, WorkingOrdersPanelTest&)> modify;
    };
    const std::vector<Case> cases = {
        {"refreshed in place",
         [](Order& order, WorkingOrdersPanelTest&) { order.setPrice(Decimal::fromDouble(1.25)); }},
        {"remade (its account object is new)",
         [](Order& order, WorkingOrdersPanelTest& t) {
             order.setPrice(Decimal::fromDouble(1.25));
             // An equal account in a new object. According to the case's name, this is what makes
             // the panel build a new row instead of refreshing the old one, and the selection must
             // survive that too.
             order.account = std::make_shared<Account>(*t.main);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands->sent.clear();
        // SetUp() is not run again here, so the orders and the record of the former case are
        // cleared by hand. open() then supplies a new panel.
        cache->ordersDictionary.removeAll();
        storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
        storeOrder(2, Side::sell, OrderType::limit, Validity::day, gbpusd);
        open();
        select({1});
        ASSERT_TRUE(panel->cancelSelectedButton->isEnabled());

        auto changed = std::make_shared<Order>(stored(1));
        c.modify(*changed, *this);
        cache->ordersDictionary.setValue(changed, 1);
        center->post(Notification(StoreNotification::orderChange(), std::shared_ptr<const Order>(changed)));
        drainQueue();
        std::shared_ptr<const Order> added = storeOrder(3, Side::buy, OrderType::stop, Validity::gtc, gbpusd);
        center->post(Notification(StoreNotification::orderAdd(), added));
        drainQueue();

        ASSERT_TRUE(panel->adapter()->rowFor(1));
        EXPECT_TRUE(panel->adapter()->rowFor(1)->isSelected) << "the row shows its selection";
        ASSERT_EQ(panel->selectedOrders().size(), 1U);
        EXPECT_EQ(panel->selectedOrders().front().price().doubleValue(), 1.25);
        EXPECT_TRUE(panel->modifyOrderButton->isEnabled());
        // Pressed after both updates: the button must act on order 1 as it now stands, without the
        // row being selected again.
        panel->cancelSelectedButton->click();
        EXPECT_EQ(sentIDs(), std::vector<std::int64_t>{1});

        // The selected order fills: nothing is selected, the buttons go off.
        select({2});
        ASSERT_TRUE(panel->cancelSelectedButton->isEnabled());
        // Taken before the removal so that the order lives on for the notification.
        const std::shared_ptr<const Order> filled = *cache->ordersDictionary.valueForKey(2);
        cache->ordersDictionary.removeValue(2);
        center->post(Notification(StoreNotification::orderFilled(), filled));
        drainQueue();
        EXPECT_TRUE(panel->selectedOrders().empty());
        EXPECT_EQ(states().substr(7), "0000");
    }
}

// Clicks cells of orders of different kinds and records which dialog opens and on which field. All
// cases share one panel; the offset mode and the lock are switched between them.
TEST_F(WorkingOrdersPanelTest, CellClicksOpenTheDialogOnTheirField) {
    // What opened: "order:<field>", "position:<field>" or nothing.
    std::vector<std::string> opened;
    services.openModifyOrder = [&](std::shared_ptr<const Order> order, std::optional<PropertyType> focus) {
        // Besides the field, the record notes a stop-loss price if the order handed to the dialog
        // has one. Order 1 is stored without any, so an " sl=" in the result was put in by the
        // panel.
        opened.push_back(
            "order:" + std::to_string(static_cast<int>(focus.value_or(PropertyType::withoutType))) +
            (order->stopLossPrice ? " sl=" + order->stopLossPrice->stringValue() : ""));
        EXPECT_EQ(order->clientPanelID, KXPanelId::desktop_Orders_DC);
    };
    services.openModifyPosition = [&](QWidget&, std::shared_ptr<const Position> position,
                                      std::optional<PropertyType> focus) {
        opened.push_back("position" + std::to_string(position->positionID) + ":" +
                         std::to_string(static_cast<int>(focus.value_or(PropertyType::withoutType))));
    };
    services.modifyCheck = [](const Order&) { return std::optional<std::string>(); };
    bool offsetMode = false;
    // Reads the local flag at each call, so every case can choose between the offset columns and
    // the price columns without a new panel.
    services.slTpInOffset = [&](const Order&) { return offsetMode; };
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::buy, OrderType::stop, Validity::day, eurusd);
    storeOrder(3, Side::buy, OrderType::stopLimit, Validity::day, eurusd);
    storeOrder(4, Side::buy, OrderType::trailingStop, Validity::day, eurusd);
    auto closing = storeOrder(5, Side::sell, OrderType::limit, Validity::day, eurusd);
    // Changed on the cached order before open(). Order 5 closes position 77, so a click on its
    // price leads to that position's dialog rather than to an order dialog, and its other cells
    // open nothing.
    closing->isOpen = false;
    closing->positionID = 77;
    auto position = std::make_shared<Position>();
    position->positionID = 77;
    cache->positionsDictionary.setValue(position, 77);
    // A closing order whose position has left the cache opens nothing.
    auto orphan = storeOrder(6, Side::sell, OrderType::limit, Validity::day, eurusd);
    orphan->isOpen = false;
    orphan->positionID = 78;
    open();
    const auto code = [](PropertyType type) { return std::to_string(static_cast<int>(type)); };
    struct Case {
        const char* name;
        std::int64_t order;
        const char* column;
        bool offset;
        bool locked;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"SL without stop loss, offset mode",
         1,
         "panel.orders.SLOffset",
         true,
         false,
         {"order:" + code(PropertyType::slPrice) + " sl=1"}},
        {"SL column in offset mode: nothing", 1, "panel.orders.SL", true, false, {}},
        {"SL offset column in price mode: nothing", 1, "panel.orders.SLOffset", false, false, {}},
        {"SL in price mode", 1, "panel.orders.SL", false, false, {}},
        {"price of a limit", 1, "panel.orders.price", false, false, {"order:" + code(PropertyType::price)}},
        {"quantity", 1, "panel.orders.quantity", false, false, {"order:" + code(PropertyType::quantity)}},
        {"TIF", 1, "panel.orders.TIF", false, false, {"order:" + code(PropertyType::withoutType)}},
        {"price cell of a stop: nothing", 2, "panel.orders.price", false, false, {}},
        {"stop price of a stop",
         2,
         "panel.orders.StopPrice",
         false,
         false,
         {"order:" + code(PropertyType::price)}},
        {"stop price of a trailing stop",
         4,
         "panel.orders.StopPrice",
         false,
         false,
         {"order:" + code(PropertyType::price)}},
        {"stop price of a stop-limit",
         3,
         "panel.orders.StopPrice",
         false,
         false,
         {"order:" + code(PropertyType::price2)}},
        {"stop price of a limit: nothing", 1, "panel.orders.StopPrice", false, false, {}},
        {"closing order's SL: nothing", 5, "panel.orders.SL", false, false, {}},
        {"closing order's TP: nothing", 5, "panel.orders.TP", false, false, {}},
        {"closing order's quantity: nothing", 5, "panel.orders.quantity", false, false, {}},
        {"closing order's TIF: nothing", 5, "panel.orders.TIF", false, false, {}},
        {"closing order's price: the position's dialog",
         5,
         "panel.orders.price",
         false,
         false,
         {"position77:" + code(PropertyType::price)}},
        {"closing order without its position: nothing", 6, "panel.orders.price", false, false, {}},
        {"trading not allowed: nothing", 1, "panel.orders.price", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        offsetMode = c.offset;
        unlocked = !c.locked;
        // The lock is read again for each case, both to apply it and to lift it after a locked
        // one.
        panel->refreshTradingPermission();
        panel->cellClicked(stored(c.order), c.column);
        // This case's expected list is not compared. The default stop-loss price is computed by
        // the panel, so the test checks the beginning of the entry instead, and that the default
        // went into a copy and not into the stored order.
        if (std::string(c.name) == "SL in price mode") {
            // The default stop-loss price: some price, and the stored order untouched.
            ASSERT_EQ(opened.size(), 1U);
            EXPECT_EQ(opened.front().rfind("order:" + code(PropertyType::slPrice), 0), 0U) << opened.front();
            EXPECT_FALSE(stored(1).stopLossPrice.has_value());
            continue;
        }
        EXPECT_EQ(opened, c.expected) << (errorEvents.empty() ? "" : errorEvents.back());
    }
}

// A refused order switches the button off, and calling the action directly still opens nothing:
// the check runs again inside the action and its reason goes to the error events.
TEST_F(WorkingOrdersPanelTest, RefusedModifyWritesAnErrorEvent) {
    int opened = 0;
    services.openModifyOrder = [&](std::shared_ptr<const Order>, std::optional<PropertyType>) { ++opened; };
    services.modifyCheck = [](const Order&) { return std::optional<std::string>("no modify"); };
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    select({1});
    panel->updateButtons();
    EXPECT_FALSE(panel->modifyOrderButton->isEnabled());
    panel->modifyOrderBtnAction();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(errorEvents, std::vector<std::string>{"no modify"});
}

// Saves a picture of the panel in each theme for a person to look at. What the test itself checks
// is that there is a picture at all.
TEST_F(WorkingOrdersPanelTest, PicturesOfThePanel) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd);
    storeOrder(3, Side::buy, OrderType::stopLimit, Validity::day, eurusd);
    storeOrder(4, Side::sell, OrderType::limit, Validity::ioc, eurusd);
    for (const bool dark : {false, true}) {
        // Applied before open(), so the panel is built with the theme's colours.
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        open();
        select({1});
        const QImage picture = panel->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (folder / (dark ? "working-orders-panel-dark.png" : "working-orders-panel-light.png")).string()));
    }
    // The theme is shared by the whole process, so the light one is put back for the tests that
    // follow.
    ColorManager::applyTheme(ColorTheme::light);
}

// Covers change to market for the selection, which asks when the modification setting is on, and
// for all orders, which asks regardless of it.
TEST_F(WorkingOrdersPanelTest, ChangeToMarketSendsOneReplaceEach) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    auto bound = storeOrder(2, Side::sell, OrderType::stop, Validity::day, eurusd);
    bound->boundToOrderID = 3;
    storeOrder(3, Side::sell, OrderType::limit, Validity::day, gbpusd, other);
    addOtherAccount();
    open();
    // A bound order in the selection keeps the button off.
    select({1, 2});
    EXPECT_FALSE(panel->changeToMarketButton->isEnabled());
    select({1});
    EXPECT_TRUE(panel->changeToMarketButton->isEnabled());
    panel->changeToMarketBtnAction();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(commands->replaced, std::vector<std::int64_t>{1});
    // With the modification confirmation on it asks; declining sends nothing.
    confirmModify = true;
    answer = Answer::cancel;
    panel->changeToMarketBtnAction();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(commands->replaced.size(), 1U);
    // Change all always asks, naming orders and accounts; a refused order writes an event.
    confirmModify = false;
    answer = Answer::ok;
    services.executeAtMarketCheck = [](const Order& order) {
        return order.orderID == 2 ? std::optional<std::string>("bound") : std::nullopt;
    };
    // The new panel gets the new check and starts with nothing outstanding. Order 1 was already
    // sent once and not answered, so the former panel would have held it back; here it goes again,
    // hence {1, 1, 3}.
    panel.reset();
    open();
    panel->changeToMarketAllAction();
    EXPECT_EQ(asked, 2);
    // The question counts all three orders. Order 2 is refused after the answer, so it is in the
    // number but not among the requests.
    EXPECT_EQ(askedMessage, "Change 3 orders of 2 accounts to market?");
    EXPECT_EQ(commands->replaced, (std::vector<std::int64_t>{1, 1, 3}));
    EXPECT_EQ(errorEvents, std::vector<std::string>{"bound"});
    EXPECT_EQ(panel->messageLine()->message(), "bound") << "the refusal shows where it was asked";
}

// One press, one request per order: a second change to market or cancel of
// an order on its road sends nothing until that order's own answer, which
// shows when it is a refusal.
TEST_F(WorkingOrdersPanelTest, AnOrderOnItsRoadIsNotSentAgainUntilItsAnswer) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    select({1});
    test::doubleClick(*panel->changeToMarketButton);
    EXPECT_EQ(commands->replaced, std::vector<std::int64_t>{1});
    select({1});
    // Cancel and change share one wait: order 1's change has no answer yet, so its cancel is held
    // back even though it is a different request.
    panel->cancelSelectedBtnAction();
    EXPECT_TRUE(commands->sent.empty()) << "order 1 waits for its change's answer";
    select({2});
    test::doubleClick(*panel->cancelSelectedButton);
    EXPECT_EQ(sentIDs(), std::vector<std::int64_t>{2});

    ASSERT_EQ(commands->marketAnswers.size(), 1U);
    commands->marketAnswers.front()(TradeAnswer::refused("Market closed"));
    ASSERT_EQ(commands->cancelAnswers.size(), 1U);
    // The cancel handler takes the order's id as well, because one request may cover several
    // orders; the market handler above belongs to a single order and does not need it.
    commands->cancelAnswers.front()(2, TradeAnswer::accepted());
    drainQueue();
    EXPECT_EQ(panel->messageLine()->message(), "Market closed");
    select({1, 2});
    panel->cancelSelectedBtnAction();
    // Order 2 appears twice, from its first cancel and from this one. Order 1 appears once, since
    // its earlier cancel was held back. A refusal ends the wait just as an acceptance does.
    EXPECT_EQ(sentIDs(), (std::vector<std::int64_t>{1, 2, 2})) << "both answered: both may go again";
}

// A double click on a row's cancel cell, the first cancel answered and its
// row gone before the second press (a fast server): the order that moved
// under the pointer is not cancelled.
TEST_F(WorkingOrdersPanelTest, ADoubleClickOnARowsCancelCellCancelsOneOrder) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    panel->show();
    QuickTable& table = *panel->quickTable();
    (void)table.grab();
    // The first row's cancel button.
    std::optional<QPointF> at;
    double top = 0;
    // The rectangles come from the painting just above and cover the buttons of more than one
    // column and row. The loop keeps the topmost one of the cancel column.
    for (const auto& record : table.buttonRenderer().cellImgRects) {
        if (record.column && record.column->identifier == WorkingOrdersTableViewController::kCancelColumn &&
            (!at || record.rect.top() < top)) {
            at = record.rect.center();
            top = record.rect.top();
        }
    }
    ASSERT_TRUE(at.has_value());
    const auto send = [&](QEvent::Type type) {
        // On a release the button is no longer among those held, as in the events Qt delivers for
        // a real mouse.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, *at, table.mapToGlobal(*at), Qt::LeftButton, held, Qt::NoModifier);
        // Delivered directly and not through the queue, so the cancel is already recorded when the
        // release returns.
        QCoreApplication::sendEvent(&table, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    ASSERT_EQ(commands->sent.size(), 1U);
    // Read from the record instead of assuming which order is in the top row.
    const std::int64_t first = commands->sent.front().id;
    const std::int64_t other = first == 1 ? 2 : 1;
    // Answered and gone: the other order's row takes the place.
    commands->cancelAnswers.front()(first, TradeAnswer::accepted());
    // Taken out before the removal, so the notification can still carry the order.
    const std::shared_ptr<const Order> left = cache->ordersDictionary.valueForKey(first).value_or(nullptr);
    cache->ordersDictionary.removeValue(first);
    center->post(Notification(StoreNotification::orderRemoved(), left));
    drainQueue();
    panel->applyPendingUpdates();
    (void)table.grab();
    ASSERT_EQ(panel->adapter()->filteredArrayRowItems.size(), 1U);
    // Qt reports the second press of a double click as this event type. It is sent to the same
    // point, where the remaining order's cancel button now lies.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(sentIDs(), std::vector<std::int64_t>{first}) << "order " << other << " stays";
}

// One menu item as "title|shown|enabled|tool tip".
std::string itemState(QAction* item) {
    // Without a tool tip of its own an action answers its title.
    const QString tip = item->toolTip() == item->text() ? QString() : item->toolTip();
    return item->text().toStdString() + "|" + (item->isVisible() ? "shown" : "hidden") + "|" +
           (item->isEnabled() ? "on" : "off") + "|" + tip.toStdString();
}

// Right-clicks one or two rows and compares four menu items, each with title, visibility, state
// and tool tip in one string. An item that is off has to give its reason wherever the case expects
// one.
TEST_F(WorkingOrdersPanelTest, ContextMenuIsPreparedForTheRightClickedOrders) {
    // 1 EURUSD day limit buy, 2 GBPUSD GTC stop sell bound to 3, 3 EURUSD limit sell.
    std::int64_t refusedModify = -1;
    std::int64_t refusedMarket = -1;
    struct Case {
        const char* name;
        std::vector<std::int64_t> rows;
        bool twoAccounts;
        // The order each check refuses; -1 refuses none.
        std::int64_t modifyRefused, cancelRefused, marketRefused;
        bool locked;
        // modify, cancel (order or selection), by instrument, to market (order or selection).
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"one order, one account",
         {1},
         false,
         -1,
         -1,
         -1,
         false,
         {"Modify|shown|on|", "Cancel order #1|shown|on|", "Cancel orders for EURUSD|shown|on|",
          "Change order #1 to market|shown|on|"}},
        {"one order, two accounts: the account in the instrument's title",
         {1},
         true,
         -1,
         -1,
         -1,
         false,
         {"Modify|shown|on|", "Cancel order #1|shown|on|", "Cancel orders for EURUSD of Account 10|shown|on|",
          "Change order #1 to market|shown|on|"}},
        {"refusals become disabled items with their reasons",
         {1},
         false,
         1,
         1,
         1,
         false,
         {"Modify|shown|off|no modify", "Cancel order #1|shown|off|refused",
          "Cancel orders for EURUSD|shown|off|refused", "Change order #1 to market|shown|off|no market"}},
        {"a bound order alone may still go to market",
         {2},
         false,
         -1,
         -1,
         -1,
         false,
         {"Modify|shown|on|", "Cancel order #2|shown|on|", "Cancel orders for GBPUSD|shown|on|",
          "Change order #2 to market|shown|on|"}},
        {"locked: modify says so, to market off",
         {1},
         false,
         -1,
         -1,
         -1,
         true,
         {"Modify|shown|off|Trading is not allowed", "Cancel order #1|shown|on|",
          "Cancel orders for EURUSD|shown|on|", "Change order #1 to market|shown|on|"}},
        {"two orders: counts, modify and instrument hidden, a bound one keeps market off",
         {1, 2},
         false,
         -1,
         -1,
         -1,
         false,
         {"Modify|hidden|off|", "Cancel 2 selected orders|shown|on|", "|hidden|off|",
          "Change 2 selected orders to market|shown|off|"}},
        {"two orders, one refused: cancel off with its reason",
         {1, 3},
         false,
         -1,
         3,
         -1,
         false,
         {"Modify|hidden|off|", "Cancel 2 selected orders|shown|off|refused", "|hidden|off|",
          "Change 2 selected orders to market|shown|on|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.reset();
        cache = std::make_shared<DataCache>();
        SetUp();
        // Assigned after SetUp(), which would put the permissive defaults back. The captured ids
        // are read when the check is called, so it is enough to set them before the panel opens.
        services.modifyCheck = [&](const Order& order) -> std::optional<std::string> {
            if (order.orderID == refusedModify) {
                return "no modify";
            }
            return std::nullopt;
        };
        services.executeAtMarketCheck = [&](const Order& order) -> std::optional<std::string> {
            if (order.orderID == refusedMarket) {
                return "no market";
            }
            return std::nullopt;
        };
        storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
        // Bound in every case, selected or not. That is why the item that changes all orders to
        // market must be off each time.
        storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd)->boundToOrderID = 3;
        storeOrder(3, Side::sell, OrderType::limit, Validity::day, eurusd);
        if (c.twoAccounts) {
            addOtherAccount();
        }
        refusedModify = c.modifyRefused;
        refusedOrder = c.cancelRefused;
        refusedMarket = c.marketRefused;
        unlocked = !c.locked;
        open();
        select(c.rows, true);
        ASSERT_TRUE(panel->tableViewMenu->isVisible());
        std::vector<std::string> got;
        for (QAction* item :
             {static_cast<QAction*>(panel->modifyItem), static_cast<QAction*>(panel->cancelForOrderIDItem),
              static_cast<QAction*>(panel->cancelBySymbolForAccountItem),
              static_cast<QAction*>(panel->changeToMarketIDItem)}) {
            std::string state = itemState(item);
            // A hidden item keeps whatever title it had last: only its state counts.
            if (!item->isVisible() && item != panel->modifyItem) {
                // Drops the title and keeps the rest, so a hidden item reads "|hidden|off|". The
                // modify item is left whole because its title is the same in every case.
                state = state.substr(state.find('|'));
            }
            got.push_back(state);
        }
        EXPECT_EQ(got, c.expected);
        // A bound order is shown: change all to market stays off.
        EXPECT_FALSE(panel->changeMarketAllItem->isEnabled());
        EXPECT_EQ(panel->symbolInfoItem->isEnabled(), c.rows.size() == 1);
        // A popup left open would still be there when the next case opens its own panel.
        panel->tableViewMenu->close();
    }
}

// Checks the order of the menu first, then which family items are on, the filter image, the lock,
// and finally that triggered items send what they name.
TEST_F(WorkingOrdersPanelTest, ContextMenuLayoutFamiliesAndActions) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(4, Side::sell, OrderType::limit, Validity::ioc, eurusd);
    open();
    // From the top: modify, Cancel, Change, a separator, then the base's items.
    const QList<QAction*> top = panel->tableViewMenu->actions();
    ASSERT_GE(top.size(), 4);
    EXPECT_EQ(top[0], panel->modifyItem);
    EXPECT_EQ(top[1], panel->cancelMenuItem);
    EXPECT_EQ(top[2], panel->changeMenuItem);
    EXPECT_TRUE(top[3]->isSeparator());
    std::vector<std::string> cancelTitles;
    for (QAction* item : panel->cancelMenuItem->menu()->actions()) {
        cancelTitles.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    }
    // The two empty titles belong to items named after the right-clicked orders, and nothing has
    // been right-clicked yet.
    EXPECT_EQ(cancelTitles, (std::vector<std::string>{"", "-", "", "-", "Cancel all buy orders",
                                                      "Cancel all sell orders", "Cancel all limit orders",
                                                      "Cancel all stop orders", "Cancel all day orders",
                                                      "Cancel all GTC orders", "Cancel all orders"}));
    // The family items follow the shown orders: buys, sells, days and limits, no stops, no GTC.
    const auto on = [](TooltipMenuItem* item) { return item->isEnabled() ? '1' : '0'; };
    const auto families = [&] {
        // The order here is buys, sells, limits, stops, days, GTC, all, which differs from that of
        // states(). A day limit buy and an IOC limit sell give "1110101".
        return std::string{on(panel->cancelAllBuysItem),   on(panel->cancelAllSellsItem),
                           on(panel->cancelAllLimitsItem), on(panel->cancelAllStopsItem),
                           on(panel->cancelAllDaysItem),   on(panel->cancelAllIGTCsItem),
                           on(panel->cancelAllItem)};
    };
    EXPECT_EQ(families(), "1110101");
    // The header's menu offers the panel's settings too.
    EXPECT_TRUE(panel->quickTable()->headerMenu()->actions().contains(panel->settingsMenuItem()));
    // Filtered: the seven family items carry the filter image, cleared with the filter.
    static_cast<TableViewController&>(*panel).quickTableDidFilterRows(*panel->quickTable(), {});
    EXPECT_FALSE(panel->cancelAllStopsItem->icon().isNull());
    EXPECT_FALSE(panel->cancelAllItem->icon().isNull());
    // The image marks actions limited to the filtered rows. Changing all to market and cancelling
    // the selection are not among the seven, so they stay without it.
    EXPECT_TRUE(panel->changeMarketAllItem->icon().isNull());
    EXPECT_FALSE(panel->cancelStopsButton->image().isNull());
    EXPECT_TRUE(panel->cancelSelectedButton->image().isNull());
    static_cast<TableViewController&>(*panel).quickTableDidClearFilter(*panel->quickTable());
    EXPECT_TRUE(panel->cancelAllItem->icon().isNull());
    EXPECT_TRUE(panel->cancelStopsButton->image().isNull());
    // A lock turns them off through the coalesced pass.
    unlocked = false;
    center->post(Notification(SessionNotification::tradingLockStatusChanged()));
    drainQueue();
    EXPECT_EQ(families(), "0000000");
    // Unlocked again, and the pass run, because the items triggered below would otherwise be off.
    unlocked = true;
    center->post(Notification(SessionNotification::tradingLockStatusChanged()));
    drainQueue();
    // The items run their roads: the right-clicked order's cancel, the menu's buys.
    select({1}, true);
    panel->cancelForOrderIDItem->trigger();
    EXPECT_EQ(commands->sent, (std::vector<Sent>{{1, KXPanelId::desktop_Orders_DC}}));
    panel->tableViewMenu->close();
    // Cleared so the next comparison sees the sells item's request alone. That item reports
    // another panel id than the right-clicked order's item does.
    commands->sent.clear();
    panel->cancelAllSellsItem->trigger();
    EXPECT_EQ(commands->sent, (std::vector<Sent>{{4, KXPanelId::server_CancelAllOrders}}));
}

// Administrators lose the bulk items but keep those for the right-clicked order. The second half
// removes that order while its menu is open.
TEST_F(WorkingOrdersPanelTest, ContextMenuOfBackOfficeAdministratorsAndALeavingOrder) {
    main->rules.functionBOAdmin = true;
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::buy, OrderType::limit, Validity::day, gbpusd);
    open();
    for (TooltipMenuItem* item :
         {panel->cancelAllItem, panel->cancelAllBuysItem, panel->cancelAllSellsItem, panel->cancelAllDaysItem,
          panel->cancelAllIGTCsItem, panel->cancelAllLimitsItem, panel->cancelAllStopsItem,
          panel->changeMarketAllItem}) {
        EXPECT_FALSE(item->isVisible()) << item->text().toStdString();
    }
    EXPECT_TRUE(panel->cancelForOrderIDItem->isVisible());
    // The right-clicked order leaves the table: its open menu closes.
    select({1}, true);
    ASSERT_TRUE(panel->tableViewMenu->isVisible());
    // Copies the pointer out of the cache, so the order outlives its removal and can be posted.
    const auto removed = *cache->ordersDictionary.valueForKey(1);
    cache->ordersDictionary.removeValue(1);
    center->post(Notification(StoreNotification::orderRemoved(), removed));
    drainQueue();
    EXPECT_FALSE(panel->tableViewMenu->isVisible());
}

// When the click's position is known, a refusal is shown in a popover at that place and is not
// written as an error event. Compare the bulk cancel, where refusals go to the events.
TEST_F(WorkingOrdersPanelTest, RefusedCancelColumnClickShowsItsReasonBesideTheClick) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    refusedOrder = 1;
    open();
    panel->show();
    panel->cellClicked(stored(1), WorkingOrdersTableViewController::kCancelColumn, QPoint(40, 30));
    ASSERT_NE(panel->cancelRefusalPopover(), nullptr);
    EXPECT_TRUE(panel->cancelRefusalPopover()->isVisible());
    EXPECT_EQ(panel->cancelRefusalPopover()->text(), QStringLiteral("refused"));
    EXPECT_TRUE(commands->sent.empty());
    EXPECT_TRUE(errorEvents.empty());
    // A second refusal replaces the first popover.
    panel->cellClicked(stored(1), WorkingOrdersTableViewController::kCancelColumn, QPoint(60, 30));
    EXPECT_EQ(panel->cancelRefusalPopover()->text(), QStringLiteral("refused"));
    // Read at the next check, so the same open panel now lets the cancel through.
    refusedOrder = -1;
    panel->cellClicked(stored(1), WorkingOrdersTableViewController::kCancelColumn, QPoint(60, 30));
    EXPECT_EQ(commands->sent, (std::vector<Sent>{{1, KXPanelId::desktop_Orders_DC}}));
    // The empty table says so.
    panel.reset();
    cache->ordersDictionary.removeValue(1);
    open();
    // Found by its object name, which is therefore part of what this test fixes.
    const auto* label =
        panel->quickTable()->emptyContentView()->findChild<QLabel*>("WorkingOrdersEmptyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("No working orders"));
    EXPECT_EQ(panel->quickTable()->accessibleName(),
              QStringLiteral("WorkingOrdersTableViewController_tableID"));
}

// A platform's refusal of a cancel asked from a row's button is told beside
// that button, once; a new session's roads start without the old places, so
// a refusal of the same order asked elsewhere is told on the line only.
TEST_F(WorkingOrdersPanelTest, APlatformsRefusedCancelIsToldBesideItsButtonAndNowhereElse) {
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    open();
    panel->show();
    // Answers the given request with a refusal. It must be the latest one, so the index also
    // counts the cancels sent so far: refuse(1) fails if the bar's click sent nothing or sent
    // twice.
    const auto refuse = [&](std::size_t request) {
        ASSERT_EQ(commands->cancelAnswers.size(), request + 1);
        commands->cancelAnswers[request](1, TradeAnswer::refused("Unknown order"));
        drainQueue();
    };

    panel->cellClicked(stored(1), WorkingOrdersTableViewController::kCancelColumn, QPoint(40, 30));
    ASSERT_NO_FATAL_FAILURE(refuse(0));
    ASSERT_NE(panel->cancelRefusalPopover(), nullptr) << "asked from the row's button";
    EXPECT_EQ(panel->cancelRefusalPopover()->text(), QStringLiteral("Unknown order"));
    // Removed so that the null check after the bar's cancel speaks of that refusal and not of this
    // popover.
    delete panel->cancelRefusalPopover();

    // Asked from the bar: told on the line, no popover.
    select({1});
    panel->cancelSelectedBtnAction();
    ASSERT_NO_FATAL_FAILURE(refuse(1));
    EXPECT_EQ(panel->cancelRefusalPopover(), nullptr);
    EXPECT_EQ(panel->messageLine()->message(), "Unknown order");

    // Asked from the button, the session renewed before the answer: the
    // old road's answer is not told, and the same order's next refusal,
    // asked from the bar, stays on the line.
    panel->cellClicked(stored(1), WorkingOrdersTableViewController::kCancelColumn, QPoint(40, 30));
    // Begins the subscriptions anew, as a new session does. The request just sent stays
    // unanswered, yet order 1 may be cancelled again and the position of the click is forgotten.
    panel->updateSubscriptions();
    // The line still holds the same text from the refusal before, which would satisfy the last
    // check by itself.
    panel->messageLine()->clearMessage();
    select({1});
    panel->cancelSelectedBtnAction();
    // The fourth cancel: 0 from the button, 1 from the bar, 2 from the button and left unanswered,
    // 3 from the bar.
    ASSERT_NO_FATAL_FAILURE(refuse(3));
    EXPECT_EQ(panel->cancelRefusalPopover(), nullptr) << "told at the place of the last session's click";
    EXPECT_EQ(panel->messageLine()->message(), "Unknown order");
}

namespace {

// The menu and its two submenus side by side, as they open.
QImage menuPicture(WorkingOrdersTableViewController& panel) {
    std::vector<QImage> parts;
    for (QMenu* menu : {panel.tableViewMenu, panel.cancelMenuItem->menu(), panel.changeMenuItem->menu()}) {
        // Opened before it is grabbed, so the picture shows the menu as laid out for display, and
        // closed before the next one opens.
        menu->popup(QPoint(0, 0));
        parts.push_back(menu->grab().toImage());
        menu->close();
    }
    int width = 0;
    int height = 0;
    for (const QImage& part : parts) {
        // Each part is followed by a gap of 8 pixels, the last one included. Parts 200, 180 and
        // 160 wide give a picture of 564, as tall as the tallest part.
        width += part.width() + 8;
        height = std::max(height, part.height());
    }
    QImage picture(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the gaps and the area below shorter parts need the
    // fill.
    picture.fill(Qt::gray);
    QPainter painter(&picture);
    int x = 0;
    for (const QImage& part : parts) {
        painter.drawImage(x, 0, part);
        x += part.width() + 8;
    }
    return picture;
}

} // namespace

// Saves pictures of the menu, the filtered panel and each question. Apart from the pictures it
// checks that every action asks exactly once and that declining sends nothing.
TEST_F(WorkingOrdersPanelTest, PicturesOfTheMenusTheFilterImageAndTheQuestions) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    ColorManager::applyTheme(ColorTheme::light);
    const auto save = [&](const QImage& picture, const std::string& name) {
        EXPECT_FALSE(picture.isNull()) << name;
        picture.save(QString::fromStdString((folder / name).string()));
    };
    // Refusing order 1 makes the first menu picture show a disabled modify item.
    services.modifyCheck = [](const Order& order) -> std::optional<std::string> {
        if (order.orderID == 1) {
            return "The order is being executed";
        }
        return std::nullopt;
    };
    storeOrder(1, Side::buy, OrderType::limit, Validity::day, eurusd);
    storeOrder(2, Side::sell, OrderType::stop, Validity::gtc, gbpusd);
    storeOrder(3, Side::sell, OrderType::limit, Validity::day, gbpusd, other);
    addOtherAccount();
    open();
    select({1}, true);
    // The right click has prepared the items for its rows; the menu is closed here because
    // menuPicture() opens it again itself.
    panel->tableViewMenu->close();
    save(menuPicture(*panel), "working-orders-menu-one.png");
    select({2, 3}, true);
    panel->tableViewMenu->close();
    save(menuPicture(*panel), "working-orders-menu-two.png");
    // Filtered: the seven bulk buttons carry the filter image.
    filterTo([](const Order& order) { return order.operationType == Side::sell; });
    static_cast<TableViewController&>(*panel).quickTableDidFilterRows(*panel->quickTable(), {});
    panel->updateButtons();
    EXPECT_FALSE(panel->cancelAllButton->image().isNull());
    panel->quickTable()->update();
    save(panel->grab().toImage(), "working-orders-filtered.png");
    static_cast<TableViewController&>(*panel).quickTableDidClearFilter(*panel->quickTable());

    // Each question, as the panel asks it.
    confirm = true;
    answer = Answer::cancel;
    std::string next;
    // Replaces the fixture's reply with one that saves the question and then declines it. The name
    // is captured by reference, so it is the one set just before each question.
    services.presentConfirmation = [&](Alert& alert) {
        // The alert is not shown on screen, so it is given its natural size before it is drawn.
        alert.adjustSize();
        save(alert.grab().toImage(), "working-orders-confirm-" + next + ".png");
        alert.cancelAction();
    };
    open();
    const std::pair<std::string, std::function<void()>> questions[] = {
        {"cancel-all", [&] { panel->cancelAllBtnAction(); }},
        {"cancel-order", [&] { panel->cancelOrderWithConfirmation(stored(1)); }},
        {"cancel-selected",
         [&] {
             select({1, 2});
             panel->cancelSelectedBtnAction();
         }},
        {"cancel-by-instrument",
         [&] {
             select({1});
             panel->cancelSymbolBtnAction();
         }},
        {"cancel-by-instrument-and-account",
         [&] {
             select({3}, true);
             panel->cancelBySymbolAndAccountMenuAction();
             panel->tableViewMenu->close();
         }},
        {"change-to-market",
         [&] {
             // Change to market for a selection asks only with this setting on; the question for
             // all orders that follows does not depend on it.
             confirmModify = true;
             select({1});
             panel->changeToMarketBtnAction();
         }},
        {"change-all-to-market", [&] { panel->changeToMarketAllAction(); }},
    };
    int shown = 0;
    // Wraps the handler above with a counter. The capture copies that handler before the
    // assignment replaces it, so present() calls the former one and not itself.
    services.presentConfirmation = [&, present = services.presentConfirmation](Alert& alert) {
        ++shown;
        present(alert);
    };
    open();
    for (const auto& [name, ask] : questions) {
        SCOPED_TRACE(name);
        // Set before the action, since the file name is built while the question is being
        // answered.
        next = name;
        const int before = shown;
        ask();
        EXPECT_EQ(shown, before + 1);
    }
    EXPECT_TRUE(commands->sent.empty());
    EXPECT_TRUE(commands->replaced.empty());
}

// The panel is made through the registry by its registered name and from a context alone, without
// the services the other tests supply. The cast confirms that the name leads to this kind of
// panel.
TEST_F(WorkingOrdersPanelTest, RegistryMakesThePanel) {
    PanelRegistry registry;
    ASSERT_TRUE(registerWorkingOrdersPanel(registry));
    const PanelFactory* factory = registry.factory(WorkingOrdersTableViewController::kRegistryName);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<BaseViewController> made = factory->makeNew(context);
    EXPECT_NE(dynamic_cast<WorkingOrdersTableViewController*>(made.get()), nullptr);
}

} // namespace
} // namespace workingorderstest
} // namespace quantelo
