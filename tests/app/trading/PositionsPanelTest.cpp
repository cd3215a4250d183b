/*
 * Runs the positions table panel against an in-memory data cache and checks which buttons, menu
 * items, dialogs and requests its rows lead to. A test stores positions and orders, opens a panel
 * on them, clicks rows or calls an action, then compares what the recording command object was
 * handed. Questions to the user go to a callback that notes the texts and answers at once from a
 * scripted value, so no modal box ever waits. Data and replaced services have to be in place
 * before the panel is opened, while the flags that the callbacks read may change afterwards.
 * Requests stay unanswered until a test calls the kept handler, which is how the marks on
 * positions already sent are exercised.
 */
#include "TradingGestures.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/RiskPlanSource.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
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
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/RiskPlanEntry.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsPanelFactory.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBrowser>

#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

// Fixed time in milliseconds, so creation dates do not depend on the clock: position() dates id 1
// at kNow - 1000 and id 5 at kNow - 5000.
constexpr std::int64_t kNow = 1'766'000'000'000;

// Handling one event can post another, so a single pass would leave follow-up work undone. The
// fixed count of ten also ends the loop when a widget keeps posting events to itself.
void drainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The id goes into the texts: 10 gives "Account 10" and "trader10", and later tests expect
// "Account 10" inside titles and menu items. The result is not in the cache yet; SetUp or
// addOtherAccount() puts it there.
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
    // One holding object serves both as the dictionary entry and as the current asset, so a change
    // made through one is seen through the other.
    account->assetAccounts[holding->assetID] = holding;
    account->currentAsset = holding;
    return account;
}

// Builds a symbol on route 7 whose key is SymbolID(7, id). The symbols dictionary is keyed by that
// value, so two symbols of one test need different ids. The adjust function may change the
// instrument before the builder receives it.
std::shared_ptr<SymbolInfo> makeSymbol(const std::string& name, std::int32_t id,
                                       const std::function<void(Instrument&)>& adjust = {}) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::forex;
    instrument->tradingEx = "FXCM";
    // Calling an empty std::function throws std::bad_function_call, so the default argument has to
    // be skipped here.
    if (adjust) {
        adjust(*instrument);
    }
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    auto symbol = test::SymbolBuilder()
                      .instrumentID(id)
                      .name(name)
                      .instrument(instrument)
                      .id(SymbolID(7, id))
                      .route(route)
                      .tickSize(0.01, 2)
                      .shared();
    // Both default names are set to the plain name because tests compare whole captions such as
    // "CLX for EURUSD".
    symbol->setDefaultFullSymbolName(name);
    symbol->setDefaultSymbol(name);
    return symbol;
}

// One command the panel handed to the stores.
struct Sent {
    // The single-position calls also record "exercise" and "modify" here.
    std::string what; // "close", "reverse", "cancel"
    // The list requests store these in ascending order, so an expected list must be written
    // ascending too: {1, 4}, not {4, 1}.
    std::vector<std::int64_t> ids;
    KXPanelId panel;
    // Compares the word, the ids and the panel id. Vectors of Sent are compared element by
    // element, so the order of the commands counts as well.
    bool operator==(const Sent&) const = default;
};

// Lets googletest print a readable value when a comparison fails. A close of 1 and 4 comes out as
// "close(1 4 ) panel " followed by the number of the panel id.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    out << sent.what << "(";
    for (const auto id : sent.ids) {
        out << id << " ";
    }
    // A scoped enum has no stream output of its own, hence the cast to int.
    return out << ") panel " << static_cast<int>(sent.panel);
}

// Stands in for the trading commands: it notes what was asked and sends nothing. The calls with
// empty bodies leave no trace, so an action that went through one of them would show up as a
// missing entry in sent.
class RecordingCommands : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    // Records the request and keeps its answer handler uncalled, so the position stays "on its
    // road" until the test answers. Entries of answers line up with entries of sent only while
    // nothing but closes and reverses is recorded, because cancel, exercise and modify add to sent
    // alone.
    void closePositionList(std::vector<Position> positions, KXPanelId panel,
                           TradeAnswersHandler answer) override {
        sent.push_back({"close", idsOf(positions), panel});
        answers.push_back({idsOf(positions), std::move(answer)});
    }
    void reversePositionList(std::vector<Position> positions, KXPanelId panel,
                             TradeAnswersHandler answer) override {
        sent.push_back({"reverse", idsOf(positions), panel});
        answers.push_back({idsOf(positions), std::move(answer)});
    }
    // There is no panel argument here, so the id is read from the position itself. That makes the
    // stamp the panel put on its copy visible to the tests.
    void exercisePosition(const Position& position, TradeAnswerHandler) override {
        sent.push_back({"exercise", {position.positionID}, position.clientPanelID});
    }
    void modifyPosition(const Position& position, TradeAnswerHandler) override {
        sent.push_back({"modify", {position.positionID}, position.clientPanelID});
        modifiedTypes.push_back(position.productType);
    }
    std::vector<ProductType> modifiedTypes;
    // The answer handlers of the close and reverse requests, with the ids
    // each is about.
    struct Pending {
        std::vector<std::int64_t> ids;
        TradeAnswersHandler answer;
    };
    std::vector<Pending> answers;
    // The handler is dropped, so a cancel request is never answered in these tests. The ids are
    // sorted for the same reason as in idsOf.
    void cancelOrderList(std::vector<Order> orders, KXPanelId panel, TradeAnswersHandler) override {
        std::vector<std::int64_t> ids;
        for (const Order& order : orders) {
            ids.push_back(order.orderID);
        }
        std::sort(ids.begin(), ids.end());
        sent.push_back({"cancel", ids, panel});
    }
    // Works for element types with a positionID. Sorting makes the comparison independent of the
    // order in which the panel collected the rows.
    template <typename T>
    static std::vector<std::int64_t> idsOf(const std::vector<T>& positions) {
        std::vector<std::int64_t> ids;
        for (const auto& position : positions) {
            ids.push_back(position.positionID);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<Sent> sent;
};

// How the user answers the confirmation box.
enum class Answer { ok, cancel, tickThenCancel, tickThenOk };

// Holds the cache, the services and the panel under test. The members are public because the case
// lambdas and positionsGestureOutcome() reach them through a PositionsPanelTest reference, which
// protected members would not allow.
class PositionsPanelTest : public ::testing::Test {
public:
    void SetUp() override {
        // Qt widgets need an application object, so this comes before anything that could build
        // one.
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        main = makeAccount(10, usd);
        // Created here but left out of the accounts dictionary. Tests therefore start with one
        // account, and those about several accounts call addOtherAccount().
        other = makeAccount(20, usd);
        cache->accountsDictionary.setValue(main, main->accountID);
        cache->setMainUsersAccount(main);
        eurusd = makeSymbol("EURUSD", 1);
        gbpusd = makeSymbol("GBPUSD", 2);
        spreadBet = makeSymbol("UK100", 3, [](Instrument& i) { i.type = KXInstrumentType::spteadbet; });
        perSide = makeSymbol("ES", 4, [](Instrument& i) {
            i.tradingPositionType = TradingPositionType::multiplePositionPerSide;
        });
        // set() below replaces the dictionary as a whole, so a test that needs one more symbol
        // builds a new dictionary and lists the old symbols again.
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        for (const auto& symbol : {eurusd, gbpusd, spreadBet, perSide}) {
            // The four symbols share one environment object. Giving plans a new risk plan source
            // later in a test therefore changes what applies to all of them at once.
            symbol->editFields().environment = plans;
            symbols->setValue(symbol, symbol->symbolID());
        }
        cache->symbolsDictionary.set(symbols);
        // Captures the shared pointer by value, not the fixture, so this callback keeps the cache
        // alive by itself.
        tables.dataCache = [cache = cache] { return cache; };
        // A rate of one for every currency pair, so that no conversion changes the amounts in the
        // rows.
        tables.crossRate = [](const std::string&, const std::string&) { return 1.0; };
        context.lookups = SessionLookups::over(cache);
        context.orders = commands;
        context.notifications = center;
        // This callback and the next three read the fixture's flags through this at every call. A
        // test can flip unlocked or confirmClosing after open() and the next press already sees
        // the new value.
        services.isTradingUnlocked = [this] { return unlocked; };
        services.confirmPositionClosing = [this] { return confirmClosing; };
        services.confirmPositionReversing = [this] { return confirmReversing; };
        services.warnIfQtyToCloseMoreMaxLot = [this] { return warnAboveMaxLot; };
        // Notes the write as text, for example "general.settings.confirm.PositionClosing=0", and
        // leaves the confirm flags alone. A box ticked with OK is recorded but does not stop the
        // next question.
        services.writeSetting = [this](const std::string& key, bool value) {
            written.push_back(key + "=" + (value ? "1" : "0"));
        };
        // The cache is held as a pointer to const before it is captured, so the environment's
        // callback hands out a read-only view of the same object.
        services.orderEntryEnvironment = [this] {
            OrderEntryEnvironment environment;
            std::shared_ptr<const DataCache> held = cache;
            environment.cache = [held] { return held; };
            return std::optional<OrderEntryEnvironment>(environment);
        };
        // An empty optional allows the change; a text refuses it and is the reason the panel
        // reports.
        services.modifyCheck = [this](const Position&) { return modifyRefusal; };
        services.dragTradingCheck = [this](const Position&) { return dragTrading; };
        services.addErrorEvent = [this](const std::string& text) { errorEvents.push_back(text); };
        // Counts the dialog without showing it. Tests reach it through openDialog() and delete it
        // themselves.
        services.presentDialog = [this](CommonPositionOperationViewController&) { ++dialogsShown; };
        // Answers the question before returning, so the whole path from press to recorded command
        // is over when the panel's action returns. The texts are copied first because the answer
        // ends the alert's use.
        services.presentConfirmation = [this](Alert& alert) {
            // The alert is never shown, so isVisible() would be false in every case. isVisibleTo()
            // tells whether the box would appear if the alert itself were shown.
            askedBox = alert.checkBox->isVisibleTo(&alert);
            ++asked;
            askedTitle = alert.titleLabel->text().toStdString();
            askedMessage = alert.label->toPlainText().toStdString();
            askedError = alert.error->toPlainText().toStdString();
            askedKey = alert.propertykey;
            // The tick has to come before OK or Cancel, since the answer decides what becomes of
            // the tick.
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
    // Destroys the panel while every fixture member still exists. Members declared after panel,
    // such as the flags its callbacks read, would otherwise be destroyed before it.
    void TearDown() override { panel.reset(); }

    // Builds a position of amount one without storing it. Left-out arguments mean EURUSD, the main
    // account and a net profit of 0, which counts as neither winning nor losing. Passing
    // std::nullopt as the profit leaves it absent, which is a case of its own.
    std::shared_ptr<Position> position(std::int64_t id, MarketOperationType side,
                                       std::shared_ptr<SymbolInfo> symbol = nullptr,
                                       std::optional<double> netPnL = 0,
                                       const std::shared_ptr<Account>& account = nullptr) {
        auto made = std::make_shared<Position>();
        made->positionID = id;
        made->account = account ? account : main;
        // Taken from the account chosen on the line before, so the id and the object agree. One
        // gesture case clears the object afterwards and keeps the id.
        made->accountID = made->account->accountID;
        made->setSymbol(symbol ? symbol : eurusd);
        made->operationType = side;
        made->setAmount(Decimal::fromDouble(1));
        made->createdDate = dateFromMilliseconds(kNow - id * 1000);
        made->openPrice = 1.1;
        made->currentPrice = 1.2;
        made->netPnL = netPnL;
        made->grossPnL = 0;
        made->commission = 0;
        made->swap = 0;
        return made;
    }
    // A top-level position belongs in both dictionaries, and tests that take one out remove it
    // from both. With a panel already open, the tests post the matching notification themselves
    // after this call.
    void store(const std::shared_ptr<const Position>& made) {
        cache->positionsDictionary.setValue(made, made->positionID);
        cache->allPositionDictionary.setValue(made, made->positionID);
    }
    // Makes a limit order to buy. The id of the main account, 10, selects main and any other id
    // selects other. With open set to false the order is one that CLX has to leave alone.
    void storeOrder(std::int64_t id, const std::shared_ptr<SymbolInfo>& symbol, std::int64_t accountID,
                    bool open = true) {
        auto made = std::make_shared<Order>();
        made->orderID = id;
        made->accountID = accountID;
        made->account = accountID == main->accountID ? main : other;
        made->setSymbol(symbol);
        made->operationType = MarketOperationType::buy;
        made->orderType = OrderType::limit;
        made->isOpen = open;
        made->setAmount(Decimal::fromDouble(1));
        cache->ordersDictionary.setValue(made, id);
    }
    void addOtherAccount() { cache->accountsDictionary.setValue(other, other->accountID); }

    // Builds a new panel from the present context, tables and services and lets it replace the old
    // one. Pointers into the previous panel, its rows or its buttons are dead afterwards. A new
    // panel also starts without marks on positions, so requests that a former case left unanswered
    // do not block this one.
    PositionsTableViewController& open() {
        panel = std::make_unique<PositionsTableViewController>(context, tables, services);
        // The size is set before the view loads, because the clicks of the tests go to row
        // rectangles that depend on the laid-out table.
        panel->resize(1400, 400);
        panel->loadViewIfNeeded();
        panel->adapter()->loadRows();
        panel->quickTable()->reloadData(true, false, true);
        // Queued work is handled first, then the pending updates are applied and the buttons
        // worked out, so that states() reads settled values.
        drainQueue();
        panel->applyPendingUpdates();
        panel->updateBulkControls();
        return *panel;
    }
    // The row of the position in the table (its place in the rows shown).
    void select(std::vector<std::int64_t> ids, bool right = false) {
        // Clicks the rows by position id. An id that is not among the shown rows is passed over
        // without an error, and an empty list leaves the selection as it was.
        QuickTable& table = *panel->quickTable();
        // The picture is thrown away. The call is here for the painting, which the row rectangles
        // used below rely on.
        table.grab();
        auto& renderer = table.renderer();

        // Row items and rectangles are matched by index, so a test that edits this list has to do
        // so before calling select().
        const auto& shown = panel->adapter()->filteredArrayRowItems;
        bool first = true;
        for (const std::int64_t id : ids) {
            for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
                const auto* row = dynamic_cast<const PositionsRowItem*>(shown[index].get());
                // Rows that carry no position are skipped, as they have no id to compare.
                if (row != nullptr && row->position() != nullptr && row->position()->positionID == id) {
                    // The first click has no modifier and so replaces an earlier selection; the
                    // following ones set the first modifier flag and add to it. For {1, 2}, row 1
                    // is clicked plainly and row 2 is added, which leaves both selected.
                    renderer.processMouseDown(renderer.rowRects[index].rect.center(), 1,
                                              first ? QuickTableClickModifiers{}
                                                    : QuickTableClickModifiers{true, false});
                    renderer.processMouseUp(renderer.rowRects[index].rect.center());
                    first = false;
                }
            }
        }
        // One right click is enough: it lands on the first selected row and the menu then stands
        // for the whole selection, as the "2 selected positions" titles of the menu test show.
        if (right && !ids.empty()) {
            for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
                if (shown[index]->isSelected) {
                    renderer.processRightMouseDown(renderer.rowRects[index].rect.center());
                    break;
                }
            }
        }
    }
    // The twelve buttons in the bar's order, 1 enabled, 0 not.
    std::string states() const {
        std::string out;
        // The order of this list fixes what each digit of an expected string means, so a change
        // here changes the meaning of every string in the button test.
        for (AlternativeButton* button :
             {panel->closeAllButton, panel->closeLongButton, panel->closeShortButton,
              panel->closeNegativeButton, panel->closePositiveButton, panel->closeSelectedButton,
              panel->closeForInstrumentButton, panel->clxAllButton, panel->clxForInstrumentButton,
              panel->reverseAllButton, panel->reverseSelectedButton, panel->reverseForInstrumentButton}) {
            out += button->isEnabled() ? '1' : '0';
        }
        return out;
    }

    // Declared first, so it is constructed before the cache, the centre and the panel, and
    // destroyed after them.
    ScopedQtMainQueue mainQueue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<RecordingCommands> commands = std::make_shared<RecordingCommands>();
    TradingTableContext tables;
    PanelContext context;
    PositionsPanelServices services;
    std::shared_ptr<AssetType> usd;
    std::shared_ptr<Account> main, other;
    std::shared_ptr<SymbolInfo> eurusd, gbpusd, spreadBet, perSide;
    // The risk plans the symbols are traded under.
    const std::shared_ptr<SymbolEnvironment> plans = std::make_shared<SymbolEnvironment>();
    std::unique_ptr<PositionsTableViewController> panel;
    // The defaults describe the simplest run: trading open and no questions asked, so an action
    // sends its request directly unless a test says otherwise.
    bool unlocked = true;
    bool dragTrading = true;
    bool confirmClosing = false;
    bool confirmReversing = false;
    bool warnAboveMaxLot = false;
    // The scripted reply, read at the moment a question is asked. It can be changed between two
    // presses on the same panel.
    Answer answer = Answer::ok;
    // Number of questions since the start of the test or since a case last set it to zero.
    int asked = 0;
    // Texts of the latest question; each new one overwrites them.
    std::string askedTitle, askedMessage, askedError, askedKey;
    std::vector<std::string> written;
    // Empty means that modifying is allowed.
    std::optional<std::string> modifyRefusal;
    std::vector<std::string> errorEvents;
    int dialogsShown = 0;
    bool askedBox = false;
};

using Side = MarketOperationType;

// Buttons in the bar's order: close all, long, short, negative, positive,
// selected, for instrument, CLX all, CLX for instrument, reverse all,
// reverse selected, reverse for instrument.
TEST_F(PositionsPanelTest, ButtonsFollowTheRowsTheSelectionAndTheRules) {
    // arrange runs before the panel is opened and fills the cache or sets flags. act runs on the
    // open panel and may be empty.
    struct Case {
        const char* name;
        std::function<void(PositionsPanelTest&)> arrange;
        std::function<void(PositionsPanelTest&)> act;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a long loser and a short winner",
         [](PositionsPanelTest& t) {
             // The losing buy turns on long and negative, the winning sell short and positive.
             // Nothing is selected, so of the last seven digits only CLX all, the eighth, and
             // reverse all, the tenth, are 1.
             t.store(t.position(1, Side::buy, nullptr, -5));
             t.store(t.position(2, Side::sell, t.gbpusd, 5));
         },
         {},
         "111110010100"},
        {"a filter hiding every row: all off but CLX all",
         [](PositionsPanelTest& t) { t.store(t.position(1, Side::buy, nullptr, -5)); },
         [](PositionsPanelTest& t) {
             // Emptying the list tells the panel nothing, so the buttons are recomputed by hand.
             // CLX all stays on because it also covers positions that are not shown.
             t.panel->adapter()->filteredArrayRowItems.clear();
             t.panel->updateBulkControls();
         },
         "000000010000"},
        {"a corporate action first: nothing scanned",
         [](PositionsPanelTest& t) {
             // Position 2 is an ordinary one, yet all twelve digits are 0: with the corporate
             // action in front, the rows after it no longer count.
             auto corporate = t.position(1, Side::buy, nullptr, -5);
             corporate->productType = ProductType::corporateAction;
             t.store(corporate);
             t.store(t.position(2, Side::sell, nullptr, 5));
         },
         {},
         "000000000000"},
        {"net P/L at the band's edge and absent: neither sign",
         [](PositionsPanelTest& t) {
             // A profit of exactly 0.000000001 either way still counts as zero, and so does an
             // absent one. The negative and positive digits, the fourth and fifth, stay 0 although
             // three rows are shown.
             t.store(t.position(1, Side::buy, nullptr, 0.000000001));
             t.store(t.position(2, Side::buy, nullptr, std::nullopt));
             t.store(t.position(3, Side::buy, nullptr, -0.000000001));
         },
         {},
         "110000010100"},
        {"a spread bet shown: no reverse all",
         [](PositionsPanelTest& t) { t.store(t.position(1, Side::buy, t.spreadBet, 1)); },
         {},
         "110010010000"},
        {"one selected: every selection button",
         [](PositionsPanelTest& t) { t.store(t.position(1, Side::buy, nullptr, 1)); },
         [](PositionsPanelTest& t) { t.select({1}); }, "110011111111"},
        {"two selected: no instrument button",
         [](PositionsPanelTest& t) {
             // The seventh, ninth and twelfth digits are 0, as two selected rows do not name one
             // instrument. Close selected and reverse selected stay on.
             t.store(t.position(1, Side::buy, nullptr, 1));
             t.store(t.position(2, Side::buy, t.gbpusd, 1));
         },
         [](PositionsPanelTest& t) {
             t.select({1, 2});
         },
         "110011010110"},
        {"waiting for exercise: only CLX for instrument of the selection",
         [](PositionsPanelTest& t) {
             // Selecting this row leaves the sixth, seventh, eleventh and twelfth digits at 0. CLX
             // for instrument, the ninth, is the one selection button that is on.
             auto option = t.position(1, Side::buy, nullptr, 1);
             option->optionExerciseStatus = OptionExerciseStatus::pendingExercise;
             t.store(option);
         },
         [](PositionsPanelTest& t) { t.select({1}); }, "110010011100"},
        {"a sub-position selected: no reverse",
         [](PositionsPanelTest& t) { t.store(t.position(1, Side::buy, nullptr, 1)); },
         [](PositionsPanelTest& t) {
             // The sub-position is not a row of the table here, so its row item is made by hand
             // and given straight to updateSelectionControls(). Its superPositionID is what makes
             // it a sub-position.
             auto sub = t.position(5, Side::buy, nullptr, 1);
             sub->superPositionID = 1;
             t.panel->updateSelectionControls(
                 std::vector<RowItemPtr>{std::make_shared<PositionsRowItem>(sub)});
         },
         "110011111100"},
        {"the drag-trading check refuses: no reverse of the selection",
         [](PositionsPanelTest& t) {
             t.dragTrading = false;
             t.store(t.position(1, Side::buy, nullptr, 1));
         },
         [](PositionsPanelTest& t) { t.select({1}); }, "110011111100"},
        {"without a check of its own the library's refuses (no session here)",
         [](PositionsPanelTest& t) {
             // Taking the callback away makes the panel fall back on the library's own check. The
             // loop below puts the callback back after the case.
             t.services.dragTradingCheck = nullptr;
             t.store(t.position(1, Side::buy, nullptr, 1));
         },
         [](PositionsPanelTest& t) { t.select({1}); }, "110011111100"},
        {"the trading lock closed: nothing",
         [](PositionsPanelTest& t) {
             // The lock wins over everything else: the row is selected and winning, and still no
             // button is on, CLX all included.
             t.unlocked = false;
             t.store(t.position(1, Side::buy, nullptr, 1));
         },
         [](PositionsPanelTest& t) { t.select({1}); }, "000000000000"},
        {"no position but a working order: CLX all stays",
         [](PositionsPanelTest& t) { t.storeOrder(50, t.eurusd, 10); },
         {},
         "000000010000"},
    };
    // All cases share one fixture, so the cache and the flags are put back before each one. A case
    // must not rely on what an earlier one stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->positionsDictionary.removeAll();
        cache->allPositionDictionary.removeAll();
        cache->ordersDictionary.removeAll();
        unlocked = true;
        dragTrading = true;
        // Saved before arrange runs, because one case sets this service to null.
        const auto savedDragCheck = services.dragTradingCheck;
        c.arrange(*this);
        open();
        if (c.act) {
            c.act(*this);
        }
        // An EXPECT rather than an ASSERT, so one wrong case does not keep the others from being
        // checked.
        EXPECT_EQ(states(), c.expected);
        services.dragTradingCheck = savedDragCheck;
    }
}

TEST_F(PositionsPanelTest, InstrumentButtonsCarryTheSymbolForOneRowOnly) {
    store(position(1, Side::buy));
    store(position(2, Side::sell, gbpusd));
    open();
    select({1});
    EXPECT_EQ(panel->clxForInstrumentButton->text().toStdString(), "CLX for EURUSD");
    EXPECT_EQ(panel->closeForInstrumentButton->text().toStdString(), "Close for EURUSD");
    EXPECT_EQ(panel->reverseForInstrumentButton->text().toStdString(), "Reverse for EURUSD");
    // With a second row selected the caption loses its symbol and falls back to the bare "Close
    // for".
    select({1, 2});
    EXPECT_EQ(panel->closeForInstrumentButton->text().toStdString(), "Close for");
}

TEST_F(PositionsPanelTest, BackOfficeAdministratorsGetFourButtons) {
    // The set of buttons is fixed when a panel is made, so the rule is changed before open() and
    // the panel is opened again to see the full bar.
    main->rules.functionBOAdmin = true;
    open();
    // Stops the test on a different count, since the indexes 0 and 3 below need four entries.
    ASSERT_EQ(panel->toolBar()->allButtons().size(), 4U);
    EXPECT_EQ(panel->toolBar()->allButtons()[0], panel->closeSelectedButton);
    EXPECT_EQ(panel->toolBar()->allButtons()[3], panel->reverseForInstrumentButton);
    main->rules.functionBOAdmin = false;
    open();
    EXPECT_EQ(panel->toolBar()->allButtons().size(), 12U);
}

TEST_F(PositionsPanelTest, GroupByLeavesOutForbiddenColumns) {
    // Reads the column identifier that each menu item carries as its data. panel is looked up at
    // each call, so the lambda also works on the panel of the second open().
    const auto keys = [this] {
        std::vector<std::string> out;
        for (QAction* item : panel->groupByMenu->actions()) {
            out.push_back(item->data().toString().toStdString());
        }
        return out;
    };
    open();
    EXPECT_EQ(keys().size(), 8U);
    // Two forbidden columns take the list from eight items to six. The setting is made before
    // open(), which builds the menu anew.
    tables.forbiddenPositionColumns = {PositionInfoData::asset, PositionInfoData::leverage};
    open();
    const auto shown = keys();
    EXPECT_EQ(shown.size(), 6U);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "panel.positions.Asset"), 0);
}

TEST_F(PositionsPanelTest, ActionsHandOverThePositionsTheyName) {
    using Panel = PositionsTableViewController;
    // Requests from the bar carry this id and those from the context menu the next one, so each
    // expected entry also proves which route was taken. The menu's close all and CLX all use
    // server ids of their own.
    constexpr auto hot = KXPanelId::desktop_Positions_HotBtn;
    constexpr auto menu = KXPanelId::desktop_Positions_DC;
    struct Case {
        const char* name;
        // Pointer to member function, called on whichever panel the last open() made.
        void (Panel::*action)();
        std::vector<std::int64_t> select; // left-clicked rows
        bool right = false;               // also right-clicked
        // Values for the two confirmation settings. They are kept apart so a case can show which
        // of them an action obeys.
        bool closing = false, reversing = false;
        Answer answer = Answer::ok;
        bool expectAsked = false;
        // In sending order. CLX cancels orders before it closes positions, so the same two entries
        // the other way round would fail.
        std::vector<Sent> expected;
    };
    // Positions: 1 EURUSD long loser, 2 EURUSD short winner, 3 GBPUSD short
    // loser (hidden by the filter), 4 EURUSD long of the other account;
    // orders 60 EURUSD, 61 GBPUSD, 62 EURUSD of the other account, 63 closed.
    const std::vector<Case> cases = {
        {"close short, not asked",
         &Panel::closeShortBtnAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"close", {2}, hot}}},
        {"close long, asked, OK",
         &Panel::closeLongBtnAction,
         {},
         false,
         true,
         false,
         Answer::ok,
         true,
         {{"close", {1, 4}, hot}}},
        {"close negative: the shown ones",
         &Panel::closeNegativeBtnAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"close", {1}, hot}}},
        {"close positive",
         &Panel::closePositiveBtnAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"close", {2}, hot}}},
        {"close all: shown only",
         &Panel::closeAllBtnAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"close", {1, 2, 4}, hot}}},
        {"close all cancelled sends nothing",
         &Panel::closeAllBtnAction,
         {},
         false,
         true,
         false,
         Answer::cancel,
         true,
         {}},
        {"CLX all: every account, hidden rows, open orders first",
         &Panel::clxAllBtnAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"cancel", {60, 61, 62}, hot}, {"close", {1, 2, 3, 4}, hot}}},
        {"CLX all asks under the closing setting alone",
         &Panel::clxAllBtnAction,
         {},
         false,
         true,
         false,
         Answer::cancel,
         true,
         {}},
        {"reverse for instrument: every account",
         &Panel::reverseForInstrumentBtnAction,
         {1},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"reverse", {1, 2, 4}, hot}}},
        {"reverse for instrument and account (menu)",
         &Panel::reverseSymbolForAccountMenuAction,
         {1},
         true,
         false,
         true,
         Answer::ok,
         true,
         {{"reverse", {1, 2}, menu}}},
        {"CLX for instrument and account",
         &Panel::clxForInstrumentBtnAction,
         {1},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"cancel", {60}, hot}, {"close", {1, 2}, hot}}},
        {"close selected",
         &Panel::closeSelectedAction,
         {1, 2},
         false,
         true,
         false,
         Answer::ok,
         true,
         {{"close", {1, 2}, hot}}},
        {"close all from the menu",
         &Panel::closeAllAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"close", {1, 2, 4}, KXPanelId::server_CloseAllPositions}}},
        {"CLX all from the menu",
         &Panel::clxAllAction,
         {},
         false,
         false,
         false,
         Answer::ok,
         false,
         {{"cancel", {60, 61, 62}, KXPanelId::server_CancelAllOrders},
          {"close", {1, 2, 3, 4}, KXPanelId::server_CloseAllPositions}}},
        {"close short from the menu, asked",
         &Panel::closeShortAction,
         {},
         false,
         true,
         false,
         Answer::ok,
         true,
         {{"close", {2}, menu}}},
    };
    // Filled once for all cases, as the recorded commands change nothing in the cache. Position 4
    // and order 62 belong to account 20: close long takes {1, 4} across accounts, whereas CLX for
    // the instrument of row 1 takes order 60 and positions {1, 2} of account 10 alone.
    addOtherAccount();
    store(position(1, Side::buy, nullptr, -5));
    store(position(2, Side::sell, nullptr, 5));
    store(position(3, Side::sell, gbpusd, -5));
    store(position(4, Side::buy, nullptr, 0, other));
    storeOrder(60, eurusd, 10);
    storeOrder(61, gbpusd, 10);
    storeOrder(62, eurusd, 20);
    storeOrder(63, eurusd, 10, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The filter hides position 3.
        auto& shown = panel->adapter()->filteredArrayRowItems;
        // The row leaves the shown list while the position stays in the cache. That tells the two
        // kinds of action apart: close all sends {1, 2, 4} and CLX all sends {1, 2, 3, 4}.
        erase_if(shown, [](const RowItemPtr& row) {
            const auto* positions = dynamic_cast<const PositionsRowItem*>(row.get());
            return positions != nullptr && positions->position() != nullptr &&
                   positions->position()->positionID == 3;
        });
        select(c.select, c.right);
        // Cleared after the rows have been selected, so the comparison sees nothing but the effect
        // of the action. The answer handlers need no clearing because this test never calls them.
        commands->sent.clear();
        asked = 0;
        confirmClosing = c.closing;
        confirmReversing = c.reversing;
        answer = c.answer;
        ((*panel).*(c.action))();
        // Checks whether there was a question at all; the double-click test below counts them.
        EXPECT_EQ(asked > 0, c.expectAsked);
        EXPECT_EQ(commands->sent, c.expected);
    }
}

// A double click on any button of the bar is one press: one question, the
// requests of one click. The buttons that need no selection are the ones a
// second press would reach again.
TEST_F(PositionsPanelTest, ADoubleClickOnEachButtonOfTheBarIsOnePress) {
    using Panel = PositionsTableViewController;
    // Pointers to data members rather than to buttons, since each press works on a newly opened
    // panel with buttons of its own.
    const std::pair<const char*, AlternativeButton * Panel::*> buttons[] = {
        {"close all", &Panel::closeAllButton},
        {"close long", &Panel::closeLongButton},
        {"close short", &Panel::closeShortButton},
        {"close negative", &Panel::closeNegativeButton},
        {"close positive", &Panel::closePositiveButton},
        {"close selected", &Panel::closeSelectedButton},
        {"close for instrument", &Panel::closeForInstrumentButton},
        {"CLX all", &Panel::clxAllButton},
        {"CLX for instrument", &Panel::clxForInstrumentButton},
        {"reverse all", &Panel::reverseAllButton},
        {"reverse selected", &Panel::reverseSelectedButton},
        {"reverse for instrument", &Panel::reverseForInstrumentButton},
    };
    // A losing long and a winning short of the same instrument, plus an order, give each of the
    // twelve buttons something to act on once row 1 is selected.
    store(position(1, Side::buy, nullptr, -5));
    store(position(2, Side::sell, nullptr, 5));
    storeOrder(60, eurusd, 10);
    // Both settings are on, so every button asks and the number of questions shows how many
    // presses got through.
    confirmClosing = true;
    confirmReversing = true;
    for (const auto& [name, member] : buttons) {
        SCOPED_TRACE(name);
        // Opens a panel, selects row 1, presses once or twice and returns the questions and the
        // requests. The new panel matters: a position marked by the former press would change the
        // result of this one. The init-capture gives the lambda a plain copy of the structured
        // binding.
        const auto press = [&, member = member](bool twice) {
            open();
            select({1});
            AlternativeButton* button = (*panel).*member;
            EXPECT_TRUE(button->isEnabled());
            commands->sent.clear();
            asked = 0;
            if (twice) {
                test::doubleClick(*button);
            } else {
                button->click();
            }
            drainQueue();
            return std::make_pair(asked, commands->sent);
        };
        // The single click is the yardstick. It must ask exactly once and send something,
        // otherwise equality with the double click would prove little.
        const auto once = press(false);
        EXPECT_EQ(once.first, 1);
        EXPECT_FALSE(once.second.empty());
        // Compares questions as well as requests. The marks on positions already sent can keep a
        // second press from sending again, but a second question would still show in the count.
        EXPECT_EQ(press(true), once);
    }
}

TEST_F(PositionsPanelTest, TheCheckBoxTakesEffectOnOkOnly) {
    store(position(1, Side::buy));
    open();
    confirmClosing = true;
    // Tick and cancel: neither the setting nor a request may come out of it.
    answer = Answer::tickThenCancel;
    panel->closeAllBtnAction();
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(commands->sent.empty());
    EXPECT_EQ(askedKey, "general.settings.confirm.PositionClosing");
    EXPECT_EQ(askedTitle, "Close all positions");
    EXPECT_EQ(askedMessage, "Close all positions?");

    // OK without the tick: sent, and the confirmation stays on.
    answer = Answer::ok;
    panel->closeAllBtnAction();
    EXPECT_TRUE(written.empty());
    ASSERT_EQ(commands->sent.size(), 1U);
    // Accepting the request lifts the mark on position 1. Without this answer the next press would
    // find it still on its road and the second request expected below would not be sent.
    commands->answers.back().answer(1, TradeAnswer::accepted());
    drainQueue();

    answer = Answer::tickThenOk;
    panel->closeAllBtnAction();
    // The tick turns the confirmation off, hence the 0. The recorded write does not touch
    // confirmClosing, so the setting is still on for the press that follows.
    EXPECT_EQ(written, std::vector<std::string>{"general.settings.confirm.PositionClosing=0"});
    EXPECT_EQ(commands->sent.size(), 2U);

    // CLX writes the reversing setting.
    written.clear();
    confirmReversing = true;
    // Both confirmations are on now, and still exactly one key is written.
    panel->clxAllBtnAction();
    EXPECT_EQ(written, std::vector<std::string>{"general.settings.confirm.PositionReversing=0"});
}

TEST_F(PositionsPanelTest, TextsNameTheAccountWithTwoAccountsAndCountWhatClxAllTouches) {
    store(position(1, Side::buy));
    storeOrder(60, eurusd, 10);
    open();
    confirmClosing = true;
    // Cancelling sends nothing, so position 1 stays unmarked and the test can ask about it several
    // times.
    answer = Answer::cancel;
    select({1});
    panel->closeForInstrumentBtnAction();
    EXPECT_EQ(askedTitle, "Close positions for EURUSD?");
    // The panel is not opened again. The next title already names the account, which shows that
    // the accounts are counted when the question is asked.
    addOtherAccount();
    store(position(4, Side::buy, gbpusd, 0, other));
    panel->closeForInstrumentBtnAction();
    EXPECT_EQ(askedTitle, "Close positions for EURUSD of Account 10?");
    panel->clxAllBtnAction();
    // Order 60, positions 1 and 4, accounts 10 and 20. Position 4 was stored after the panel
    // opened and without a notification, so the counts come from the cache and not from the shown
    // rows.
    EXPECT_EQ(askedMessage, "1 orders, 2 positions, 2 accounts");
}

// An error text is shown whatever the setting is. A mere warning appears only when warnAboveMaxLot
// is on: {false, false} gives an empty text, {false, true} gives "too small".
TEST_F(PositionsPanelTest, TheClosingQuantityCheckShowsErrorsAndWarningsWhenAsked) {
    store(position(1, Side::buy));
    open();
    confirmClosing = true;
    answer = Answer::cancel;
    struct Case {
        bool isError;
        bool warn;
        std::string expected;
    };
    for (const Case& c :
         {Case{true, false, "too small"}, Case{false, false, ""}, Case{false, true, "too small"}}) {
        // The case is captured by copy, and the panel is opened again below so that it works with
        // the replaced check.
        services.closeQuantityCheck = [c](const Position&) {
            return PositionsPanelServices::QuantityCheck{"too small", c.isError};
        };
        warnAboveMaxLot = c.warn;
        open();
        select({1});
        panel->closeSelectedAction();
        EXPECT_EQ(askedError, c.expected) << c.isError << c.warn;
    }
}

// Each position's mark lasts until its own request is answered or times out:
// no other position's answer, order or position event lifts it.
TEST_F(PositionsPanelTest, APositionOnItsRoadIsNotSentAgainUntilItsOwnAnswer) {
    // Kept in variables because they are handed to the panel directly and posted as notifications
    // later on.
    auto first = position(1, Side::buy);
    auto second = position(2, Side::sell, gbpusd);
    store(first);
    store(second);
    open();
    select({1});
    panel->closeSelectedAction();
    select({1});
    panel->closeSelectedAction();
    // The second press found position 1 already on its road, so one request stands for both.
    EXPECT_EQ(commands->sent.size(), 1U);
    // A double click on the same row while the close is out sends nothing.
    panel->closePositionWithConfirmation(*first);
    EXPECT_EQ(commands->sent.size(), 1U);
    select({2});
    panel->closeSelectedAction();
    ASSERT_EQ(commands->sent.size(), 2U);
    // Guards the indexes into answers. Nothing but closes is sent in this test, so answers[n]
    // belongs to sent[n].
    ASSERT_EQ(commands->answers.size(), 2U);

    // The other position's answer, a position message, an order event: still marked.
    commands->answers[1].answer(2, TradeAnswer::accepted());
    // The payload is converted to a pointer to const Position, the type the cache stores as well.
    center->post(Notification(StoreNotification::positionChange(), std::shared_ptr<const Position>(first)));
    center->post(StoreNotification::userNotification());
    center->post(StoreNotification::orderChange());
    drainQueue();
    // Position 1 is tried again after every event that is not its own answer; the count of
    // requests has to stay at two.
    panel->closePositionWithConfirmation(*first);
    EXPECT_EQ(commands->sent.size(), 2U) << "the close of position 1 has not been answered";

    // Its own refusal lifts the mark and says why.
    commands->answers[0].answer(1, TradeAnswer::refused("Market closed"));
    drainQueue();
    EXPECT_EQ(panel->messageLine()->message(), "Market closed");
    // The refusal freed the position, so this third request goes out and its handler is
    // answers[2].
    panel->closePositionWithConfirmation(*first);
    ASSERT_EQ(commands->sent.size(), 3U);

    // Accepted but never filled: the mark goes with the answer, not the fill.
    commands->answers[2].answer(1, TradeAnswer::accepted());
    drainQueue();
    // Nothing in the cache changed after the answer and position 1 is still there, yet it can be
    // closed again.
    panel->closePositionWithConfirmation(*first);
    ASSERT_EQ(commands->sent.size(), 4U);

    // No answer: the road times out with a message.
    panel->roads().setTimeout(std::chrono::milliseconds(20));
    // Position 2 is free since its own answer came earlier. The shorter timeout is set before this
    // send, so it applies to this request.
    panel->closePositionWithConfirmation(*second);
    ASSERT_EQ(commands->sent.size(), 5U);
    // The timeout runs in real time, so the test polls for it and does not count on one pass of
    // the event queue.
    ASSERT_TRUE(test::waitUntil([&] { return !panel->roads().isOnRoad(2); }));
    EXPECT_EQ(panel->messageLine()->message(), localized("alert.trading.noAnswer"));
}

TEST_F(PositionsPanelTest, NotificationsUpdateRowsInPlaceAndAddOrDropOne) {
    auto first = position(1, Side::buy);
    store(first);
    open();
    // Kept to compare the pointer later. The same object means the row was refreshed in place; an
    // equal but new row would fail the check.
    const RowItemPtr before = panel->adapter()->rowFor(1);
    // The profit goes from 0 to 7, which is what turns close positive on after the notification.
    auto changed = position(1, Side::buy, nullptr, 7);
    store(changed);
    center->post(Notification(StoreNotification::positionChange(), std::shared_ptr<const Position>(changed)));
    drainQueue();
    EXPECT_EQ(panel->adapter()->rowFor(1), before);
    EXPECT_EQ(panel->closePositiveButton->isEnabled(), true);

    auto added = position(2, Side::sell, gbpusd);
    // The cache is changed before the notification is posted, here and for the removal, so the
    // panel finds the new state when it handles the message.
    store(added);
    center->post(Notification(StoreNotification::positionAdd(), std::shared_ptr<const Position>(added)));
    drainQueue();
    EXPECT_EQ(panel->adapter()->filteredArrayRowItems.size(), 2U);
    EXPECT_TRUE(panel->closeShortButton->isEnabled());

    cache->positionsDictionary.removeValue(2);
    cache->allPositionDictionary.removeValue(2);
    center->post(Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(added)));
    drainQueue();
    EXPECT_EQ(panel->adapter()->filteredArrayRowItems.size(), 1U);
    EXPECT_FALSE(panel->closeShortButton->isEnabled());
    // Adding and dropping position 2 has left the row of position 1 the same object.
    EXPECT_EQ(panel->adapter()->rowFor(1), before);
}

// A selected position stays selected while the platform updates it, whether
// its row is refreshed in place or remade; when it leaves, the selection's
// buttons go off with it. An update used to drop the selection and leave
// "Close selected" on, doing nothing.
TEST_F(PositionsPanelTest, ASelectionFollowsItsPositionThroughUpdatesAndItsButtonsFollowTheSelection) {
    struct Case {
        const char* name;
        // The update of position 1 the platform sends.
        std::function<std::shared_ptr<Position>(PositionsPanelTest&)> updated;
    };
    const std::vector<Case> cases = {
        {"refreshed in place", [](PositionsPanelTest& t) { return t.position(1, Side::buy, nullptr, 7); }},
        {"remade (its account object is new)",
         [](PositionsPanelTest& t) {
             // A copy with the same contents but another address. That is what makes the panel
             // build a new row where it would otherwise refresh the old one.
             auto account = std::make_shared<Account>(*t.main);
             return t.position(1, Side::buy, nullptr, 7, account);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture, and the size check after the click expects one request from
        // this case alone.
        commands->sent.clear();
        cache->positionsDictionary.removeAll();
        cache->allPositionDictionary.removeAll();
        store(position(1, Side::buy));
        // Kept because the removal notification at the end of the case needs the object after the
        // cache has dropped it.
        auto second = position(2, Side::sell, gbpusd);
        store(second);
        open();
        select({1});
        ASSERT_TRUE(panel->closeSelectedButton->isEnabled());

        // Position 1 changes, then another arrives (the rows are counted anew).
        auto changed = c.updated(*this);
        store(changed);
        center->post(
            Notification(StoreNotification::positionChange(), std::shared_ptr<const Position>(changed)));
        drainQueue();
        // A further row makes the table count its rows again, so a selection remembered by place
        // instead of by position could end up on the wrong row.
        auto added = position(3, Side::buy, gbpusd);
        store(added);
        center->post(Notification(StoreNotification::positionAdd(), std::shared_ptr<const Position>(added)));
        drainQueue();

        // Looked up again by id, since in the second case the former row object has been replaced.
        const RowItemPtr row = panel->adapter()->rowFor(1);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isSelected) << "the row shows its selection";
        ASSERT_EQ(panel->selectedPositions().size(), 1U);
        EXPECT_EQ(panel->selectedPositions().front().netPnL, 7) << "the selection reads the position now";
        EXPECT_TRUE(panel->closeSelectedButton->isEnabled());
        // Goes through the button itself, so the test covers an enabled button that really sends
        // and not the enabled state alone.
        panel->closeSelectedButton->click();
        ASSERT_EQ(commands->sent.size(), 1U);
        EXPECT_EQ(commands->sent.front().ids, std::vector<std::int64_t>{1});

        // The selected position leaves: nothing is selected, the buttons go off.
        select({2});
        // Position 2 is selected when it leaves, so the buttons that depend on a selection must go
        // off even though other rows remain.
        cache->positionsDictionary.removeValue(2);
        cache->allPositionDictionary.removeValue(2);
        center->post(
            Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(second)));
        drainQueue();
        EXPECT_TRUE(panel->selectedPositions().empty());
        EXPECT_FALSE(panel->closeSelectedButton->isEnabled());
        EXPECT_FALSE(panel->reverseSelectedButton->isEnabled());
        EXPECT_FALSE(panel->closeForInstrumentButton->isEnabled());
    }
}

TEST_F(PositionsPanelTest, EmptyLabelHeaderMenuFilterImageAndTheMenuThatFollowsItsPosition) {
    store(position(1, Side::buy));
    auto leaving = position(2, Side::sell, gbpusd);
    store(leaving);
    open();
    // The label is found by its object name, so renaming that object breaks this lookup.
    const auto* label = panel->quickTable()->emptyContentView()->findChild<QLabel*>("PositionsEmptyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("No positions"));
    EXPECT_TRUE(panel->quickTable()->headerMenu()->actions().contains(panel->settingsMenuItem()));
    // A View-menu panel keeps "Show totals" out of the top of its menu.
    EXPECT_FALSE(panel->tableViewMenu->actions().contains(panel->showTotalsItem));

    // Filtered: the six bulk buttons that act on the shown rows carry the image.
    static_cast<TableViewController&>(*panel).quickTableDidFilterRows(*panel->quickTable(), {});
    // The filter has just been reported with an empty list. These six act on the shown rows and
    // carry the filter image; close selected, checked below, has none.
    for (AlternativeButton* button :
         {panel->closeAllButton, panel->closePositiveButton, panel->closeNegativeButton,
          panel->closeLongButton, panel->closeShortButton, panel->reverseAllButton}) {
        EXPECT_FALSE(button->image().isNull()) << button->text().toStdString();
    }
    EXPECT_TRUE(panel->closeSelectedButton->image().isNull());
    // Reporting a filter switches CLX all off. The earlier case that merely empties the shown
    // rows, with no filter reported, expects it on.
    EXPECT_FALSE(panel->clxAllButton->isEnabled());
    static_cast<TableViewController&>(*panel).quickTableDidClearFilter(*panel->quickTable());
    EXPECT_TRUE(panel->closeAllButton->image().isNull());

    // The menu opened for position 2 closes once 2 leaves the table; one for
    // position 1 stays open when 2 leaves.
    select({1}, true);
    // popup() returns at once, unlike exec(), so the test can remove a position while the menu is
    // open.
    panel->tableViewMenu->popup(QPoint(0, 0));
    cache->positionsDictionary.removeValue(2);
    cache->allPositionDictionary.removeValue(2);
    center->post(Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(leaving)));
    drainQueue();
    EXPECT_TRUE(panel->tableViewMenu->isVisible());
    panel->tableViewMenu->close();
    // Position 2 is put back so that the menu can be opened on it this time and lose its own
    // position.
    store(leaving);
    center->post(Notification(StoreNotification::positionAdd(), std::shared_ptr<const Position>(leaving)));
    drainQueue();
    select({2}, true);
    panel->tableViewMenu->popup(QPoint(0, 0));
    cache->positionsDictionary.removeValue(2);
    cache->allPositionDictionary.removeValue(2);
    center->post(Notification(StoreNotification::positionRemove(), std::shared_ptr<const Position>(leaving)));
    drainQueue();
    EXPECT_FALSE(panel->tableViewMenu->isVisible());
}

// Risk-plan entries of the given product types for every account and symbol.
class ProductTypePlans final : public RiskPlanSource {
public:
    explicit ProductTypePlans(std::vector<ProductType> types) : types_(std::move(types)) {}
    // Depends on how many types were given, not on which: two types give 42 and one gives 41.
    std::int64_t riskPlanUpdate() const override { return 40 + static_cast<std::int64_t>(types_.size()); }
    // Ignores the symbol and the account. Entries are keyed by the number of the product type, so
    // a type listed twice makes one entry.
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        RiskPlanEntries entries;
        for (const ProductType type : types_) {
            entries[static_cast<std::int64_t>(type)] = std::make_shared<RiskPlanEntry>();
        }
        return entries;
    }

private:
    std::vector<ProductType> types_;
};

// The panel's own items of the context menu as the user sees them, in menu
// order: title, "-" when disabled, "!" when it carries a tool tip; a
// submenu's shown items in braces.
std::string menuState(const PositionsTableViewController& panel) {
    // The table adds items of its own to this menu; those are left out by this list. The order of
    // the result comes from the menu, not from here.
    const std::vector<const QAction*> own = {panel.modifyItem,  panel.closeItem,
                                             panel.clxItem,     panel.clxAllItem,
                                             panel.reverseItem, panel.modifyProductTypeItem,
                                             panel.exerciseItem};
    // A disabled item with a reason reads "Close position 1-!", an enabled one without a reason
    // just "Close position 1".
    const auto label = [](const QAction* item) {
        std::string out = item->text().trimmed().toStdString();
        if (!item->isEnabled()) {
            out += "-";
        }
        // Without one of its own an action's tool tip is its title.
        if (!item->toolTip().isEmpty() && item->toolTip() != item->text()) {
            out += "!";
        }
        return out;
    };
    std::string out;
    for (const QAction* item : panel.tableViewMenu->actions()) {
        // An invisible item is dropped altogether, whereas a disabled one stays in the text with
        // its dash.
        if (std::find(own.begin(), own.end(), item) == own.end() || !item->isVisible()) {
            continue;
        }
        out += (out.empty() ? "" : " | ") + label(item);
        if (item->menu() != nullptr) {
            std::string inner;
            // Inside a submenu every visible entry counts, whether or not it is in the list above,
            // so an unexpected entry changes the text.
            for (const QAction* entry : item->menu()->actions()) {
                if (!entry->isSeparator() && entry->isVisible()) {
                    inner += (inner.empty() ? "" : "; ") + label(entry);
                }
            }
            out += " {" + inner + "}";
        }
    }
    return out;
}

TEST_F(PositionsPanelTest, TheContextMenuFollowsTheRightClickedRows) {
    auto american = makeSymbol("ES C5900", 5, [](Instrument& i) {
        i.type = KXInstrumentType::options;
        i.exerciseStyle = ExerciseStyle::american;
    });
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    // set() replaces the dictionary, so the symbols from SetUp are listed again next to the new
    // option.
    for (const auto& symbol : {eurusd, gbpusd, spreadBet, perSide, american}) {
        symbols->setValue(symbol, symbol->symbolID());
    }
    cache->symbolsDictionary.set(symbols);
    std::optional<std::string> closeRefusal;
    std::optional<std::string> reverseRefusal;
    // Captures the two refusals by reference, so a case can set them after the service has been
    // installed. An empty optional lets the operation through.
    services.positionCheck = [&](const Position&, PositionsPanelServices::PositionCheck check) {
        switch (check) {
        case PositionsPanelServices::PositionCheck::close: return closeRefusal;
        case PositionsPanelServices::PositionCheck::reverse: return reverseRefusal;
        // Spelled out as the optional type because every return of the lambda must have the same
        // deduced type; std::nullopt would not compile here.
        case PositionsPanelServices::PositionCheck::orderEntry: return std::optional<std::string>();
        }
        return std::optional<std::string>();
    };
    struct Case {
        const char* name;
        std::function<void(PositionsPanelTest&)> arrange;
        std::vector<std::int64_t> clicked;
        std::string expected;
    };
    // The middle of the close submenu when all stored positions are losing longs: nothing is short
    // or profitable, so those two entries carry a dash.
    const std::string bulk =
        "Close all long; Close all short-; Close all losing; Close all profitable-; Close all";
    const std::vector<Case> cases = {
        {"one position, one account: the CLX item with its submenu",
         [](PositionsPanelTest& t) {
             t.store(t.position(1, Side::buy, nullptr, -5));
             t.store(t.position(2, Side::buy, t.gbpusd, -5));
         },
         {1},
         "Modify | Close {Close position 1; Close positions for EURUSD; " + bulk +
             "} | CLX {CLX for EURUSD; CLX all} | Reverse {Reverse position 1; Reverse positions for EURUSD; "
             "Reverse all}"},
        {"two accounts: the symbol items name the account",
         [](PositionsPanelTest& t) {
             // Both stored positions belong to account 10. Having a second account in the cache is
             // enough for the symbol items to name theirs.
             t.addOtherAccount();
             t.store(t.position(1, Side::buy, nullptr, -5));
             t.store(t.position(2, Side::buy, t.gbpusd, -5));
         },
         {1},
         "Modify | Close {Close position 1; Close positions for EURUSD of Account 10; " + bulk +
             "} | CLX {CLX for EURUSD of Account 10; CLX all} | Reverse {Reverse position 1; Reverse "
             "positions "
             "for EURUSD of Account 10; Reverse all}"},
        {"two rows: counts, no symbol items, CLX all in the CLX item's place",
         [](PositionsPanelTest& t) {
             // With two rows there is no single symbol, so CLX all stands directly in the menu
             // without a submenu. Modify is absent for the same selection.
             t.store(t.position(1, Side::buy, nullptr, -5));
             t.store(t.position(2, Side::buy, t.gbpusd, -5));
         },
         {1, 2},
         "Close {Close 2 selected positions; " + bulk +
             "} | CLX all | Reverse {Reverse 2 selected positions; Reverse all}"},
        {"the validator refuses the close and the reverse: disabled with the reason",
         [&](PositionsPanelTest& t) {
             // The refusal marks the entries for the clicked position and its symbol. The bulk
             // entries and the CLX entries keep their state.
             closeRefusal = "closed market";
             reverseRefusal = "no reverse";
             t.store(t.position(1, Side::buy, nullptr, -5));
             t.store(t.position(2, Side::buy, t.gbpusd, -5));
         },
         {1},
         "Modify | Close {Close position 1-!; Close positions for EURUSD-!; " + bulk +
             "} | CLX {CLX for EURUSD; CLX all} | Reverse {Reverse position 1-!; Reverse positions for "
             "EURUSD-!; Reverse all}"},
        {"corporate actions right-clicked: the three submenus are off",
         [](PositionsPanelTest& t) {
             // The submenus themselves are off, while entries inside keep states of their own:
             // "Close all" has no dash although its parent has one.
             for (const std::int64_t id : {1, 2}) {
                 auto corporate = t.position(id, Side::buy, id == 1 ? nullptr : t.gbpusd, -5);
                 corporate->productType = ProductType::corporateAction;
                 t.store(corporate);
             }
         },
         {1, 2},
         "Close- {Close 2 selected positions; Close all long-; Close all short-; Close all losing-; Close "
         "all "
         "profitable-; Close all} | CLX all- | Reverse- {Reverse 2 selected positions; Reverse all-}"},
        {"an american option waiting for exercise: the cancel item",
         [american](PositionsPanelTest& t) {
             // The pending status turns the last item's title from "Exercise" into "Cancel
             // exercise" and leaves it enabled.
             auto option = t.position(1, Side::buy, american, -5);
             option->optionExerciseStatus = OptionExerciseStatus::pendingExercise;
             t.store(option);
         },
         {1},
         "Modify | Close {Close position 1; Close positions for ES C5900; Close all long; Close all short-; "
         "Close all losing; Close all profitable-; Close all} | CLX {CLX for ES C5900; CLX all} | Reverse "
         "{Reverse position 1; Reverse positions for ES C5900; Reverse all} | Cancel exercise"},
        {"two american options: exercise shown off with its reason",
         [american](PositionsPanelTest& t) {
             // The item stays visible with a reason in its tool tip, since exercising works on one
             // position at a time.
             t.store(t.position(1, Side::buy, american, -5));
             t.store(t.position(2, Side::buy, american, -5));
         },
         {1, 2},
         "Close {Close 2 selected positions; Close all long; Close all short-; Close all losing; Close all "
         "profitable-; Close all} | CLX all | Reverse {Reverse 2 selected positions; Reverse all} | "
         "Exercise-!"},
        // The CLX item and CLX for the symbol take their visibility at each
        // opening again; the bulk items stay hidden.
        {"the back office administrator: no bulk items",
         [](PositionsPanelTest& t) {
             t.main->rules.functionBOAdmin = true;
             t.store(t.position(1, Side::buy, nullptr, -5));
         },
         {1},
         "Modify | Close {Close position 1; Close positions for EURUSD} | CLX {CLX for EURUSD} | Reverse "
         "{Reverse position 1; Reverse positions for EURUSD}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->positionsDictionary.removeAll();
        cache->allPositionDictionary.removeAll();
        // The case with two accounts adds this one. Left in the cache, it would put "of Account
        // 10" into the titles of all later cases.
        cache->accountsDictionary.removeValue(other->accountID);
        main->rules.functionBOAdmin = false;
        // The refusals outlive a case because they belong to the test, so they are cleared before
        // the next arrange.
        closeRefusal.reset();
        reverseRefusal.reset();
        c.arrange(*this);
        open();
        select(c.clicked, true);
        EXPECT_EQ(menuState(*panel), c.expected);
        // Closed before the next round, where open() destroys the panel that owns the menu.
        panel->tableViewMenu->close();
    }

    // Pictures: the menu of one refused position with its close submenu.
    cache->positionsDictionary.removeAll();
    cache->allPositionDictionary.removeAll();
    main->rules.functionBOAdmin = false;
    // Set before the menu is opened, as the check is asked while the menu is being prepared.
    closeRefusal = "Closing is not allowed now";
    store(position(1, Side::buy, nullptr, -5));
    open();
    select({1}, true);
    const std::filesystem::path folder = test::artefactFolder("trading");
    const QImage menu = panel->tableViewMenu->grab().toImage();
    ASSERT_FALSE(menu.isNull());
    menu.save(QString::fromStdString((folder / "positions-context-menu.png").string()));
    panel->tableViewMenu->close();
    QMenu* closeMenu = panel->closeItem->menu();
    ASSERT_NE(closeMenu, nullptr);
    // A menu lays its entries out when it pops up.
    closeMenu->popup(QPoint(0, 0));
    drainQueue();
    closeMenu->grab().toImage().save(
        QString::fromStdString((folder / "positions-context-menu-close.png").string()));
    closeMenu->close();
}

// A sub-position alone: modify and reverse off although allowed, no number in
// the titles, and the product type change offered when the plan allows two.
TEST_F(PositionsPanelTest, ASubPositionsMenuOffersTheProductTypeChangeOnly) {
    // Reaches all four symbols, as they share this environment. Two types are the least that
    // leaves a type to change to.
    plans->setRiskPlans(std::make_shared<ProductTypePlans>(
        std::vector<ProductType>{ProductType::general, ProductType::intraday}));
    auto sub = position(5, Side::buy, nullptr, -5);
    sub->superPositionID = 1;
    auto top = position(1, Side::buy, nullptr, -5);
    // The sub-position hangs on its stored parent and is not stored as a row of its own.
    top->subPositions[5] = sub;
    store(top);
    open();
    // Prepares the menu for a row made by hand, which takes the place of a right click on the
    // sub-position.
    panel->prepareContextMenu({std::make_shared<PositionsRowItem>(sub)});
    EXPECT_FALSE(panel->modifyItem->isEnabled());
    EXPECT_FALSE(panel->reverseItem->isEnabled());
    EXPECT_EQ(panel->closeSelectedPositionItem->text().trimmed().toStdString(), "Close position");
    EXPECT_EQ(panel->reverseForSelectedPositionItem->text().trimmed().toStdString(), "Reverse position");
    EXPECT_TRUE(panel->modifyProductTypeItem->isVisible());
    EXPECT_TRUE(panel->modifyProductTypeItem->isEnabled());

    // One row again after several: the close-for-symbol item comes back.
    store(position(2, Side::buy, gbpusd, -5));
    open();
    select({1, 2}, true);
    panel->tableViewMenu->close();
    // Two rows were clicked, so no single symbol applies and the entry is hidden. The check after
    // the next click on one row proves that the hiding is undone.
    EXPECT_FALSE(panel->closeSymbolForAccountItem->isVisible());
    // An opening over no row leaves the CLX arrangement as it was.
    panel->prepareContextMenu({});
    // This is the arrangement of the two-row menu: CLX all directly in the menu and the CLX item
    // out of it. Preparing for no rows must not switch it back.
    EXPECT_TRUE(panel->tableViewMenu->actions().contains(panel->clxAllItem));
    EXPECT_FALSE(panel->tableViewMenu->actions().contains(panel->clxItem));
    select({1}, true);
    panel->tableViewMenu->close();
    EXPECT_TRUE(panel->closeSymbolForAccountItem->isVisible());
}

TEST_F(PositionsPanelTest, PicturesOfThePanel) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    store(position(1, Side::buy, nullptr, -5));
    store(position(2, Side::sell, gbpusd, 5));
    for (const bool dark : {false, true}) {
        // The theme is applied before the panel is built, so the new panel is drawn in its
        // colours.
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        open();
        select({1});
        const QImage picture = panel->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (folder / (dark ? "positions-panel-dark.png" : "positions-panel-light.png")).string()));
    }
    // The theme is global and outlives the test, so the light one is put back for whatever runs
    // next.
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(PositionsPanelTest, TheDialogsOpenForTheirPositionStampedWithTheMenuId) {
    auto first = position(1, Side::buy);
    auto pending = position(2, Side::sell, gbpusd);
    pending->optionExerciseStatus = OptionExerciseStatus::pendingExercise;
    store(first);
    store(pending);
    open();

    // Modify from the bar: the selected position, stamped with the menu's id.
    select({1});
    panel->modifyBtnAction();
    // openDialog() returns the common dialog type, and the cast proves that the modify dialog was
    // opened.
    auto* modify = dynamic_cast<ModifyPositionViewController*>(panel->openDialog());
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->position()->positionID, 1);
    EXPECT_EQ(modify->position()->clientPanelID, KXPanelId::desktop_Positions_DC);
    EXPECT_EQ(modify->builder()->currentSelection, std::nullopt);
    // Row 1 was selected a moment ago; opening the dialog has switched the button off.
    EXPECT_FALSE(panel->closeSelectedButton->isEnabled());
    // The fixture's callback only counts dialogs, so the test disposes of this one. openDialog()
    // must then stop returning it, which the null check after the refusal below relies on.
    delete modify;

    // The stop-loss cell focuses its row; a refusal goes to the event log.
    panel->openModifyPositionDialog(*first, PropertyType::slPrice);
    ASSERT_NE(panel->openDialog(), nullptr);
    EXPECT_EQ(panel->openDialog()->builder()->currentSelection, PropertyType::slPrice);
    delete panel->openDialog();
    modifyRefusal = "Modification is not allowed";
    panel->openModifyPositionDialog(*first, std::nullopt);
    EXPECT_EQ(panel->openDialog(), nullptr);
    EXPECT_EQ(errorEvents, std::vector<std::string>{"Modification is not allowed"});
    // The modify button and the stop-loss call each reached the callback; the refused one did not.
    EXPECT_EQ(dialogsShown, 2);

    // Exercise: the dialog for a plain position; the question, without a
    // check box and whatever the settings, for one waiting for exercise.
    select({1}, true);
    panel->exerciseAction();
    ASSERT_NE(dynamic_cast<ExercisePositionViewController*>(panel->openDialog()), nullptr);
    delete panel->openDialog();
    // A position that is not waiting gets the dialog and no question.
    EXPECT_EQ(asked, 0);
    select({2}, true);
    panel->exerciseAction();
    // Both confirmation flags are false here, so this question does not depend on them. Without a
    // setting behind it there is nothing for a check box to turn off.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(askedBox);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(commands->sent, (std::vector<Sent>{{"exercise", {2}, KXPanelId::desktop_Positions_DC}}));
    answer = Answer::cancel;
    select({2}, true);
    panel->exerciseAction();
    // The count still covers the first exercise; the cancelled question added nothing.
    EXPECT_EQ(commands->sent.size(), 1U);
}

// "Lowest" goes by the value of the type, not by its place in the list: from general with
// {general, delivery, intraday} the target is intraday, although delivery is listed first. With no
// other type allowed the current one comes back, and null never counts as a target.
TEST_F(PositionsPanelTest, TheProductTypeGoesToTheLowestOtherAllowedType) {
    using P = ProductType;
    struct Case {
        P current;
        std::vector<P> allowed;
        P expected;
    };
    for (const Case& c : std::vector<Case>{{P::general, {P::general, P::intraday}, P::intraday},
                                           {P::intraday, {P::general, P::intraday}, P::general},
                                           {P::delivery, {P::general, P::intraday, P::delivery}, P::general},
                                           {P::general, {P::general, P::delivery, P::intraday}, P::intraday},
                                           {P::general, {P::general}, P::general},
                                           {P::general, {P::null, P::general}, P::general}}) {
        EXPECT_EQ(PositionsTableViewController::productTypeTarget(c.current, c.allowed), c.expected)
            << static_cast<int>(c.current);
    }
}

TEST_F(PositionsPanelTest, PicturesOfTheConfirmations) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    auto first = position(1, Side::buy, nullptr, -5);
    auto pending = position(2, Side::sell, gbpusd, 5);
    pending->optionExerciseStatus = OptionExerciseStatus::pendingExercise;
    store(first);
    store(pending);
    storeOrder(11, eurusd, main->accountID);
    confirmClosing = true;
    confirmReversing = true;
    std::string name;
    // Replaces the fixture's callback before open(). It saves a picture under the current name and
    // cancels, so nothing is sent and no position gets marked between two pictures.
    services.presentConfirmation = [&](Alert& alert) {
        // The alert is never shown, so it is sized by hand before it is drawn.
        alert.adjustSize();
        const QImage picture = alert.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((folder / ("confirm-" + name + ".png")).string()));
        alert.cancelAction();
    };
    // Opened once for all pictures; cancelling leaves the panel usable for the next action.
    open();
    const std::vector<std::pair<std::string, std::function<void()>>> actions = {
        {"close-all", [&] { panel->closeAllBtnAction(); }},
        {"close-selected",
         [&] {
             select({1});
             panel->closeSelectedAction();
         }},
        {"reverse-selected",
         [&] {
             select({1});
             panel->reverseSelectedAction();
         }},
        {"clx-for-instrument",
         [&] {
             select({1});
             panel->clxForInstrumentBtnAction();
         }},
        {"clx-all", [&] { panel->clxAllBtnAction(); }},
        {"cancel-exercise",
         [&] {
             select({2}, true);
             panel->exerciseAction();
         }},
    };
    for (const auto& [picture, act] : actions) {
        // The callback holds name by reference, so it has to be set before the action asks its
        // question.
        name = picture;
        act();
    }
    EXPECT_TRUE(commands->sent.empty());
}

TEST_F(PositionsPanelTest, TheRegisteredKindReadsItsServicesFromTheContext) {
    PanelRegistry registry;
    ASSERT_TRUE(registerPositionsPanel(registry));
    const PanelFactory* factory = registry.factory(PositionsTableViewController::kRegistryName);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<BaseViewController> made = factory->makeNew(context);
    EXPECT_NE(dynamic_cast<PositionsTableViewController*>(made.get()), nullptr);
    // The panel is destroyed before the context it was made from gets its settings and connection
    // below.
    made.reset();

    auto settings = Settings::makeForTesting();
    // The two settings differ on purpose: services that mixed them up would fail one of the checks
    // that follow.
    settings->confirmPositionClosing = false;
    settings->confirmPositionReversing = true;
    settings->confirmOrderPlacement = true;
    context.settings = settings;
    bool locked = true;
    // Captured by reference, so the same services object must answer false first and true once
    // locked changes. A value read once at creation would fail.
    context.connection.isTradingUnlocked = [&locked] { return !locked; };
    PositionsPanelServices over = positionsPanelServices(context);
    EXPECT_FALSE(over.confirmPositionClosing());
    EXPECT_TRUE(over.confirmPositionReversing());
    EXPECT_FALSE(over.isTradingUnlocked());
    locked = false;
    EXPECT_TRUE(over.isTradingUnlocked());
    // The check boxes write their own settings, nothing else.
    over.writeSetting("general.settings.confirm.PositionReversing", false);
    over.dialogs.writeSetting("general.settings.confirm.OrderModifications", true);
    // This key belongs to neither check box. The setting was made true above and must still be
    // true afterwards.
    over.writeSetting("general.settings.confirm.OrderPlacement", false);
    EXPECT_FALSE(settings->confirmPositionReversing);
    EXPECT_TRUE(settings->confirmModifications);
    EXPECT_TRUE(settings->confirmOrderPlacement);
    EXPECT_TRUE(over.dialogs.confirmModifications());
    // The dialogs' builders read the context's data cache.
    const auto environment = over.orderEntryEnvironment();
    ASSERT_TRUE(environment);
    // Compares pointers: the dialogs work on the very cache of the context and not on a copy.
    EXPECT_EQ(environment->dataCache(), cache);
}

// ---- Gestures on one row

// Sends a press and a release at the point of the table, as the window
// system delivers a click.
void clickTableAt(QuickTable& table, QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The held buttons differ between the two events: the left button is down during the press
        // and none is down at the release, as Qt reports it for a real click.
        QMouseEvent event(type, at, table.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once, so the effect of the click is complete when the function
        // returns.
        QCoreApplication::sendEvent(&table, &event);
    }
}

// Any id but these two reads "other", which includes a position that nobody has stamped for this
// panel.
std::string panelIdName(KXPanelId panel) {
    switch (panel) {
    case KXPanelId::desktop_Positions_DC: return "DC";
    case KXPanelId::desktop_Positions_HotBtn: return "HotBtn";
    default: return "other";
    }
}

// What a gesture on a row led to, in words: the questions asked, what was
// sent, the error box, the popover, the dialog opened and the error events.
std::string positionsGestureOutcome(PositionsPanelTest& t, const std::vector<KXPanelId>& checkedStamps) {
    // The parts are joined in a fixed order, so expected texts have to follow it: questions,
    // requests, error box, popover, dialog, events, stamps. Collecting them also cleans up, as the
    // error box is closed and the dialog deleted, so a second call would report less.
    std::vector<std::string> parts;
    if (t.asked > 0) {
        parts.push_back("asked " + std::to_string(t.asked));
    }
    for (const Sent& sent : t.commands->sent) {
        std::string ids;
        for (const auto id : sent.ids) {
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        }
        // A close of position 1 with the menu's id reads "close 1 DC".
        parts.push_back(sent.what + " " + ids + " " + panelIdName(sent.panel));
    }
    if (t.panel->errorAlert->isVisible()) {
        parts.push_back("error box: " + t.panel->errorAlert->label->toPlainText().toStdString());
        t.panel->errorAlert->close();
    }
    // There may be no popover at all, so the pointer is tested before its visibility.
    if (const auto* popover = t.panel->closeRefusalPopover(); popover != nullptr && popover->isVisible()) {
        parts.push_back("popover: " + popover->text().toStdString());
    }
    if (auto* dialog = t.panel->openDialog()) {
        const auto& position = *dialog->position();
        const auto selection = dialog->builder()->currentSelection;
        // Built completely before the dialog is deleted, because position refers to an object the
        // dialog holds. A focused stop-loss row reads "dialog 1 DC field" with the number of the
        // property, then "SL" and the price.
        std::string text = "dialog " + std::to_string(position.positionID) + " " +
                           panelIdName(position.clientPanelID) + " field " +
                           (selection ? std::to_string(static_cast<int>(*selection)) : std::string("none"));
        if (position.stopLossPrice) {
            text += " SL " + position.stopLossPrice->description();
        }
        if (position.takeProfitPrice) {
            text += " TP " + position.takeProfitPrice->description();
        }
        parts.push_back(text);
        delete dialog;
    }
    for (const std::string& event : t.errorEvents) {
        parts.push_back("event: " + event);
    }
    if (!checkedStamps.empty()) {
        std::string stamps;
        for (const KXPanelId stamp : checkedStamps) {
            stamps += (stamps.empty() ? "" : ",") + panelIdName(stamp);
        }
        parts.push_back("checked as " + stamps);
    }
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : "; ") + part;
    }
    // An empty result gets a word of its own, so a case that expects no effect says so in its
    // text.
    return out.empty() ? "nothing" : out;
}

// The row's cell of the column (its identifier).
CellItem& positionsCell(PositionsTableViewController& panel, std::int64_t id, const char* column) {
    // The cell is returned by reference and the local row pointer ends with this function, so the
    // reference is good as long as the adapter keeps the row.
    const RowItemPtr row = panel.adapter()->rowFor(id);
    const auto item = panel.adapter()->columnsDictionary.column(column);
    EXPECT_TRUE(row && item) << column;
    return *row->cellItem(*item);
}

TEST_F(PositionsPanelTest, RowGesturesCloseOrEditTheirPosition) {
    // The symbol gets a bid and an ask because the stop cells offer default levels, which the
    // cases compare with computed prices.
    Quote quote;
    quote.setRealBid(1.2000);
    quote.setRealAsk(1.2002);
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::forex;
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    auto quoted = test::SymbolBuilder()
                      .instrumentID(9)
                      .name("AUDUSD")
                      .instrument(instrument)
                      .id(SymbolID(7, 9))
                      .route(route)
                      .tickSize(0.0001, 4)
                      .quote(quote)
                      .shared();
    quoted->setDefaultFullSymbolName("AUDUSD");
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    for (const auto& symbol : {eurusd, gbpusd, quoted}) {
        symbols->setValue(symbol, symbol->symbolID());
    }
    cache->symbolsDictionary.set(symbols);
    main->rules.allowSLTP = true;
    std::optional<std::string> refusal;
    // Gives the same reply whichever operation is checked. A case sets refusal before the panel
    // opens.
    services.positionCheck = [&](const Position&, PositionsPanelServices::PositionCheck) { return refusal; };
    std::vector<KXPanelId> checkedStamps;
    // Notes the panel id on the position at the time of the check, then answers like the fixture's
    // own callback. The stamp at the check can differ from the one on the dialog's position.
    services.modifyCheck = [&](const Position& position) {
        checkedStamps.push_back(position.clientPanelID);
        return modifyRefusal;
    };
    const auto doubleClick = [](PositionsPanelTest& t, std::int64_t id) {
        QuickTable& table = *t.panel->quickTable();
        table.grab();
        auto& renderer = table.renderer();
        for (const auto& record : renderer.rowRects) {
            if (t.panel->adapter()->rowFor(id) == record.row) {
                // The first press of the gesture, then its second.
                renderer.processMouseDown(record.rect.center(), 1, {});
                renderer.processMouseUp(record.rect.center());
                // The second press carries the click count 2, which makes it a double click.
                // Nothing after it is needed, so no release follows.
                renderer.processMouseDown(record.rect.center(), 2, {});
                // Leaves at once, since handling the click may lay the rows out again while the
                // loop is still walking their rectangles.
                return;
            }
        }
    };
    // The close column's image of the row, pressed and released.
    const auto pressClose = [](PositionsPanelTest& t, std::int64_t id) {
        QuickTable& table = *t.panel->quickTable();
        table.grab();
        // Painting records where the images are, so the press lands on the close button as drawn
        // and not on a guessed point.
        for (const auto& record : table.buttonRenderer().cellImgRects) {
            if (record.column && record.column->identifier == "panel.positions.close" &&
                record.row == t.panel->adapter()->rowFor(id)) {
                clickTableAt(table, record.rect.center());
                return;
            }
        }
        // Without this a missing button would look like a press that had no effect.
        ADD_FAILURE() << "no close button on row " << id;
    };
    // A top-level row's stop cell pressed and released by the pointer.
    const auto pressStopCell = [](const char* column) {
        // Returns a function that fits the act member of a case. The captured pointer is to a
        // string literal, which lives as long as the program.
        return [column](PositionsPanelTest& t) {
            QuickTable& table = *t.panel->quickTable();
            table.grab();
            for (const auto& record : table.buttonRenderer().cellRects) {
                if (record.row == t.panel->adapter()->rowFor(1) && record.column &&
                    record.column->identifier == column) {
                    clickTableAt(table, record.rect.center());
                    return;
                }
            }
            ADD_FAILURE() << "no " << column << " cell on row 1";
        };
    };
    // Calls the table's cell callback directly, without a pointer event. In this route the check
    // sees a position stamped "other", while a press on the drawn cell is checked as "HotBtn".
    const auto clickCell = [](const char* column, std::int64_t id = 1) {
        return [column, id](PositionsPanelTest& t) {
            static_cast<TableViewController&>(*t.panel).quickTableComboBoxCellClicked(
                *t.panel->quickTable(), positionsCell(*t.panel, id, column), QRectF());
        };
    };
    // The expected levels are computed with the same quote and tick size as the rows use, so the
    // case texts hold no fixed prices.
    const std::string defaultSl =
        MarketOperationUtils::defaultSlPrice(*position(1, Side::buy, quoted), Decimal::one(), true, *quoted)
            .description();
    const std::string defaultTp =
        MarketOperationUtils::defaultTpPrice(*position(1, Side::buy, quoted), Decimal::one(), true, *quoted)
            .description();
    // A level of 0 would let the stop cases pass without showing that a real default was filled
    // in.
    ASSERT_NE(defaultSl, "0");
    struct Case {
        const char* name;
        std::function<void(PositionsPanelTest&)> arrange;
        std::function<void(PositionsPanelTest&)> act;
        std::string expected;
    };
    // The trading lock stops a double click and the SL cell callback, but not the close button,
    // where the position check decides. A dialog's position reads "DC" whichever way it was
    // opened.
    const std::vector<Case> cases = {
        {"double click, trading locked: nothing", [](PositionsPanelTest& t) { t.unlocked = false; },
         [&](PositionsPanelTest& t) { doubleClick(t, 1); }, "nothing"},
        {"double click refused: the error box, nothing sent",
         [&](PositionsPanelTest&) { refusal = "The position is waiting for exercise"; },
         [&](PositionsPanelTest& t) { doubleClick(t, 1); },
         "error box: The position is waiting for exercise"},
        {"double click: asked, one close from the menu's id; a second before the answer sends none",
         [](PositionsPanelTest& t) { t.confirmClosing = true; },
         [&](PositionsPanelTest& t) {
             // The second double click comes before any answer: the question is asked again, but
             // the mark on position 1 keeps a second close from being sent.
             doubleClick(t, 1);
             doubleClick(t, 1);
         },
         "asked 2; close 1 DC"},
        {"close button while trading is locked: the check decides",
         [](PositionsPanelTest& t) { t.unlocked = false; }, [&](PositionsPanelTest& t) { pressClose(t, 1); },
         "close 1 DC"},
        {"close button refused: the reason in a popover",
         [&](PositionsPanelTest&) { refusal = "Closed market"; },
         [&](PositionsPanelTest& t) { pressClose(t, 1); }, "popover: Closed market"},
        {"SL cell pressed: the dialog with its field and default level, stamped as the row's button",
         {},
         pressStopCell("panel.positions.SL"),
         "dialog 1 DC field " + std::to_string(static_cast<int>(PropertyType::slPrice)) + " SL " + defaultSl +
             "; checked as HotBtn"},
        {"TP cell pressed: the dialog with its field",
         {},
         pressStopCell("panel.positions.TP"),
         "dialog 1 DC field " + std::to_string(static_cast<int>(PropertyType::tpPrice)) + " TP " + defaultTp +
             "; checked as HotBtn"},
        {"TP cell pressed, stop levels closed to the account: the row's button, no field",
         [](PositionsPanelTest& t) { t.main->rules.allowSLTP = false; }, pressStopCell("panel.positions.TP"),
         "dialog 1 DC field none; checked as HotBtn"},
        {"row button refused: an error event, no dialog",
         [](PositionsPanelTest& t) { t.modifyRefusal = "Modification is not allowed"; },
         pressStopCell("panel.positions.SL"), "event: Modification is not allowed; checked as HotBtn"},
        {"SL cell with a stop-loss order: the position's own level",
         {},
         clickCell("panel.positions.SL", 2),
         "dialog 2 DC field " + std::to_string(static_cast<int>(PropertyType::slPrice)) +
             " SL 1.1; checked as other"},
        {"SL cell without: the default level on the copy",
         {},
         clickCell("panel.positions.SL"),
         "dialog 1 DC field " + std::to_string(static_cast<int>(PropertyType::slPrice)) + " SL " + defaultSl +
             "; checked as other"},
        {"TP cell without: the default level on the copy",
         {},
         clickCell("panel.positions.TP"),
         "dialog 1 DC field " + std::to_string(static_cast<int>(PropertyType::tpPrice)) + " TP " + defaultTp +
             "; checked as other"},
        {"another cell: nothing", {}, clickCell("panel.positions.Symbol"), "nothing"},
        {"SL cell while trading is locked: nothing", [](PositionsPanelTest& t) { t.unlocked = false; },
         clickCell("panel.positions.SL"), "nothing"},
        {"SL cell of an account without stop losses: nothing",
         [](PositionsPanelTest& t) { t.main->rules.allowSLTP = false; }, clickCell("panel.positions.SL"),
         "nothing"},
        {"SL cell of a position without its account: nothing",
         {},
         clickCell("panel.positions.SL", 3),
         "nothing"},
    };
    // Flags, refusals and recorded lists are put back before arrange runs, so a case states only
    // how it departs from the defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->positionsDictionary.removeAll();
        cache->allPositionDictionary.removeAll();
        unlocked = true;
        confirmClosing = false;
        main->rules.allowSLTP = true;
        refusal.reset();
        modifyRefusal.reset();
        errorEvents.clear();
        checkedStamps.clear();
        // Three rows cover the cell cases: 1 has no stop levels, 2 has a stop-loss order at 1.1,
        // and 3 has lost its account object.
        auto plain = position(1, Side::buy, quoted);
        store(plain);
        auto stopped = position(2, Side::buy, quoted);
        Order stop = stopped->makeSlTpOrder(OrderType::stop, Decimal::fromString("1.1"), std::nullopt,
                                            SLTPTriggerType::noValue);
        stopped->setStopLossOrder(stop);
        store(stopped);
        auto orphan = position(3, Side::buy, quoted);
        // Cleared after position() has filled in the account id, so the row has an id but no
        // account whose rules could be read.
        orphan->account = nullptr;
        store(orphan);
        if (c.arrange) {
            c.arrange(*this);
        }
        open();
        // The outcome asks isVisible() of the error box and the popover, and Qt answers false for
        // a child whose window is not shown.
        panel->show();
        commands->sent.clear();
        asked = 0;
        c.act(*this);
        EXPECT_EQ(positionsGestureOutcome(*this, checkedStamps), c.expected);
        // The table's positions keep their own levels.
        EXPECT_FALSE((*cache->positionsDictionary.valueForKey(1))->stopLossPrice.has_value());
        // The default level belongs to the dialog's copy. A price here would mean that merely
        // opening the dialog had changed the cached position.
        EXPECT_FALSE((*cache->positionsDictionary.valueForKey(1))->takeProfitPrice.has_value());
    }
}

// Rows waiting for exercise take the exercise background: the position
// itself, or a sub-position of an american option whose super position waits.
TEST_F(PositionsPanelTest, RowsWaitingForExerciseTakeTheExerciseColour) {
    // Returns an adjust function for makeSymbol(), so the two options differ in nothing but their
    // exercise style, name and id.
    const auto option = [](ExerciseStyle style) {
        return [style](Instrument& i) {
            i.type = KXInstrumentType::options;
            i.exerciseStyle = style;
        };
    };
    auto american = makeSymbol("ES C5900", 5, option(ExerciseStyle::american));
    auto european = makeSymbol("ES P5800", 6, option(ExerciseStyle::european));
    struct Case {
        const char* name;
        std::shared_ptr<SymbolInfo> symbol;
        bool topPending;
        bool subPending;
        bool superStored;
        bool topColoured;
        bool subColoured;
    };
    // The flags after the symbol are: top waits, sub waits, parent stored, top coloured, sub
    // coloured. In the last case the sub-position names parent 1, which is not in the cache, so it
    // gets no colour; the top row is coloured by its own status.
    const std::vector<Case> cases = {
        {"a waiting american position, its sub-position after it", american, true, false, true, true, true},
        {"a waiting european position: its sub-position is not", european, true, false, true, true, false},
        {"nothing waits", american, false, false, true, false, false},
        {"a waiting sub-position itself", european, false, true, true, false, true},
        {"the super position is not in the cache", american, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->positionsDictionary.removeAll();
        cache->allPositionDictionary.removeAll();
        auto top = position(1, Side::buy, c.symbol);
        auto sub = position(5, Side::buy, c.symbol);
        sub->superPositionID = 1;
        top->optionExerciseStatus =
            c.topPending ? OptionExerciseStatus::pendingExercise : OptionExerciseStatus::empty;
        sub->optionExerciseStatus =
            c.subPending ? OptionExerciseStatus::pendingExercise : OptionExerciseStatus::empty;
        top->subPositions[5] = sub;
        if (c.superStored) {
            store(top);
        }
        open();
        const auto colour = [&](const std::shared_ptr<Position>& shown) {
            // The row is made by hand, so a position can be asked for its colours whether or not
            // the table shows it.
            PositionsRowItem row(shown);
            ColumnItem& column = *panel->adapter()->columnsDictionary.column("panel.positions.Symbol");
            const auto colours = static_cast<TableViewController&>(*panel).quickTableCellColors(
                *panel->quickTable(), column, row);
            // The pair holds the text colour first and the background second. Waiting for exercise
            // changes the background alone.
            EXPECT_FALSE(colours.first.has_value()) << "the text keeps its colour";
            return colours.second;
        };
        const std::optional<QColor> exercise = Colors::shared().pendingExerciseColor();
        // Expected and actual are both optionals: an uncoloured row must give no background at
        // all, which leaves the table's own in place.
        EXPECT_EQ(colour(top), c.topColoured ? exercise : std::nullopt);
        EXPECT_EQ(colour(sub), c.subColoured ? exercise : std::nullopt);
    }
    // Rows over anything else take none: the totals row.
    store(position(2, Side::buy));
    open();
    PositionsRowItem total(position(2, Side::buy), true);
    ColumnItem& column = *panel->adapter()->columnsDictionary.column("panel.positions.Symbol");
    EXPECT_FALSE(static_cast<TableViewController&>(*panel)
                     .quickTableCellColors(*panel->quickTable(), column, total)
                     .second.has_value());
}

// The modify dialog a stop-loss cell opens: the default level filled in and
// its row focused, in both themes.
TEST_F(PositionsPanelTest, PicturesOfTheStopLossCellsDialog) {
    const std::filesystem::path folder = test::artefactFolder("trading");
    Quote quote;
    quote.setRealBid(1.2000);
    quote.setRealAsk(1.2002);
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::forex;
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    // The dialog is really shown in this test, so the route gets validities for the order types.
    for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stop}) {
        route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
    }
    auto quoted = test::SymbolBuilder()
                      .instrumentID(9)
                      .name("AUDUSD")
                      .instrument(instrument)
                      .id(SymbolID(7, 9))
                      .route(route)
                      .tickSize(0.0001, 4)
                      .quote(quote)
                      .shared();
    quoted->setDefaultFullSymbolName("AUDUSD");
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    symbols->setValue(quoted, quoted->symbolID());
    cache->symbolsDictionary.set(symbols);
    main->rules.allowSLTP = true;
    auto shown = position(1, Side::buy, quoted);
    shown->setPrice(Decimal::fromString("1.1950"));
    store(shown);
    // Installed before the cell is clicked, because the dialog is built and drawn during that
    // call.
    installTradingPropertyEditors();
    // The dialogs have a check of their own, separate from services.modifyCheck, which lets the
    // panel open them. Both have to agree here.
    services.dialogs.modifyCheck = [](const Position&) { return std::optional<std::string>(); };
    services.dialogs.operationAllowed = [](const SymbolInfo&, const Account&,
                                           TradeSessionAllowedOperationType) { return true; };
    services.orderEntryEnvironment = [this] {
        OrderEntryEnvironment environment;
        std::shared_ptr<const DataCache> held = cache;
        environment.cache = [held] { return held; };
        environment.settings = Settings::makeForTesting();
        return std::optional<OrderEntryEnvironment>(environment);
    };
    std::string name;
    // Unlike the fixture's callback this one shows the dialog, lets the queue run so the layout
    // settles, and saves the picture under the current name.
    services.presentDialog = [&](CommonPositionOperationViewController& dialog) {
        dialog.resize(460, 380);
        dialog.show();
        drainQueue();
        const QImage picture = dialog.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((folder / name).string()));
    };
    for (const bool dark : {false, true}) {
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        name = dark ? "positions-sl-cell-dialog-dark.png" : "positions-sl-cell-dialog-light.png";
        open();
        static_cast<TableViewController&>(*panel).quickTableComboBoxCellClicked(
            *panel->quickTable(), positionsCell(*panel, 1, "panel.positions.SL"), QRectF());
        // Ends the test when no dialog was opened, since no picture would have been saved either.
        ASSERT_NE(panel->openDialog(), nullptr);
        // Deleted before the next round, where open() replaces the panel that the dialog belongs
        // to.
        delete panel->openDialog();
    }
    // Puts the global theme back for the tests that follow.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
