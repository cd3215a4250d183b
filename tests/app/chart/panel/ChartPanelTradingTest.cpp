// The chart panel's trading modes: the order entry column beside the chart,
// mouse trading by the button and by held Meta, the floating widget and the
// notice, the order following the panel's instrument and account, and the
// quantity of the open positions. Nothing here sends an order.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"
#include "../FakeIndicator.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/PositionOrderPlan.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/tradepanel/MouseTradingWidget.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/views/ColoredStackView.h"
#include "controls/views/TradeColumnHolder.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "properties/model/BoolDynProperty.h"
#include "settings/Settings.h"
#include "support/ConnectedTradingContext.h"
#include "support/ManualMainQueue.h"
#include "support/PaintedColours.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/INotificationViewFactory.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A chart that never asks a session for history.
class QuietChart : public Chart {
public:
    using Chart::Chart;
    // The two overrides are empty, so bars come from the test itself: the picture test puts 150 of
    // them in with test::showBars.
    void loadHistory(bool) override {}
    void cancelHistoryLoading() override {}
};

// Notices as the notifications subsystem gives them: none once the user has
// asked not to see them again.
class FakeNotices : public INotificationViewFactory {
public:
    // Tests set this through notices_ after the panel context already holds the same object, so a
    // change applies to the next notice asked for.
    bool suppressed = false;
    std::vector<QString> keys;
    std::unique_ptr<QWidget> makeNotificationView(const QString& key, const QString& text,
                                                  QObject*) override {
        // The key is noted before the suppressed check, so a test can tell that the panel asked
        // even when it got null back: with suppressed set, keys still gains one entry.
        keys.push_back(key);
        if (suppressed) {
            return nullptr;
        }
        auto notice = std::make_unique<QLabel>(text);
        // The tests find the label by this object name with findChild, so the name here and the
        // one in their lookups must stay the same.
        notice->setObjectName(QStringLiteral("notice"));
        return notice;
    }
};

// The position store's answer, and what it was asked.
class FakeOrders : public PanelOrderCommands {
public:
    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    // Counts the order and drops the answer handler without calling it. The tests compare placed
    // with zero to show that filling or resetting an order sends none.
    void placeOrder(const Order&, TradeAnswerHandler) override { ++placed; }
    std::optional<Decimal> openPositionsQuantity(std::int64_t accountID, const SymbolInfo&,
                                                 bool net) const override {
        // Notes the account and the net flag, not the instrument. The method is const, which is
        // why asked is mutable.
        asked.push_back({accountID, net});
        return quantity;
    }
    // Empty stands for no open positions, which is a different answer from a quantity that is not
    // a number; the open positions test covers both.
    std::optional<Decimal> quantity;
    mutable std::vector<std::pair<std::int64_t, bool>> asked;
    int placed = 0;
};

// Stands for the drawing being made: notes that the mode change ended it.
class RecordingStrategy : public INewToolStrategy {
public:
    // Whatever kind of tool is asked for, a fake drawing is given, so a test can start a tool
    // without real drawing code.
    std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType) override {
        return std::make_shared<test::FakeDrawing>();
    }
    bool finishTool() override {
        // Counts every call, with or without a tool in hand, so a count of zero proves that
        // finishTool was not called at all.
        ++finished;
        // Whether a tool was there has to be read before the reset, since the reset would make the
        // answer false each time.
        const bool had = currentTool != nullptr;
        currentTool.reset();
        return had;
    }
    int finished = 0;
};

// Builds one cache with two accounts and one instrument, and a panel context over it and the two
// fakes. Tests change the fakes, the cache or the accounts first, then call makePanel; the panel
// and the test share these objects, so what the panel asked can be read back from the fakes.
class ChartPanelTradingTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;
    static constexpr std::int64_t kOther = 8;

    void SetUp() override {
        // Comes first because Qt widgets can only be made once the application object exists.
        test::chartApplication();
        installTradingPropertyEditors();
        route_ = std::make_shared<Route>();
        route_->routeID = 1;
        for (const OrderType type : {OrderType::market, OrderType::limit}) {
            route_->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        cache_ = std::make_shared<DataCache>();
        // The order of this list fixes the indices the tests use: accounts_[0] is kAccount (7,
        // "first") and accounts_[1] is kOther (8, "second").
        for (const std::int64_t id : {kAccount, kOther}) {
            auto account = std::make_shared<Account>();
            account->accountID = id;
            account->name = id == kAccount ? "first" : "second";
            cache_->accountsDictionary.setValue(account, id);
            accounts_.push_back(account);
        }
        cache_->setMainUsersAccount(accounts_[0]);
        symbolID_ = SymbolID(100, 1, false, 1000);
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route_)
                      .tickSize(0.01, 2)
                      .lotSize(Decimal::one())
                      .shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        // The lambda holds its own shared pointer to the cache, so lookups keep it alive and see a
        // symbols dictionary that is swapped in later.
        context_.lookups = SessionLookups([cache = cache_] { return cache; });
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.settings = Settings::makeForTesting();
        // The context gets the same objects as notices_ and orders_, which keep their concrete
        // types so that tests can set answers and read what was recorded.
        context_.notificationViews = notices_;
        context_.orders = orders_;
    }

    // The instrument may be traded on its route by the first account, in the
    // session of `trading` (none: in no session).
    void makeTradable(std::shared_ptr<const TradingContext> trading = nullptr) {
        // Tests run this before makePanel: it replaces symbol_ and the symbols dictionary with new
        // objects under the same id, and whoever still holds the earlier symbol does not get the
        // instrument.
        route_->tradeMode = Route::kTradingFlag;
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        // The instrument names the route by its id, so this has to match the route_ that the
        // symbol is built with.
        instrument->tradeRouteIDs = {route_->routeID};
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route_)
                      .instrument(instrument)
                      .environment(trading ? test::environmentTradingIn(std::move(trading)) : nullptr)
                      .tickSize(0.01, 2)
                      .lotSize(Decimal::one())
                      .shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        // The account is changed in place, and the cache holds the same object, so no new
        // dictionary entry is needed. The second account keeps its defaults.
        Account& account = *accounts_[0];
        account.tradingStatus = AccountTradingStatus::active;
        account.rules.allowTrading = true;
        account.rules.allowTradingOutOfSession = true;
        account.rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        // The list of routes holds 32-bit ids, hence the cast of the same "all" value that the
        // instrument groups take as it is.
        account.rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
    }

    // The instrument and the account are chosen before the view is loaded, so the tests find them
    // in the panel's order from the start. The panel is really shown because Qt reports a child as
    // visible only when its ancestors are, and many checks here read isVisible.
    std::unique_ptr<ChartPanelViewController> makePanel() {
        ChartPanelServices services;
        // Swaps the quiet chart in through the panel's own factory hook; the services and the
        // parent pass through unchanged.
        services.makeChart = [](ChartServices chartServices, QWidget* parent) -> std::unique_ptr<Chart> {
            return std::make_unique<QuietChart>(std::move(chartServices), parent);
        };
        auto panel = std::make_unique<ChartPanelViewController>(context_, std::move(services));
        panel->setSelectedSymbolID(symbolID_);
        panel->selectedAccountID = kAccount;
        panel->resize(900, 500);
        panel->loadViewIfNeeded();
        panel->show();
        return panel;
    }

    // Declared first, so it is made before the other members and destroyed after them. Work left
    // on the main queue waits until a test calls drain.
    test::ScopedManualMainQueue queue_;
    PanelContext context_;
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<Route> route_;
    std::vector<std::shared_ptr<Account>> accounts_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<FakeNotices> notices_ = std::make_shared<FakeNotices>();
    std::shared_ptr<FakeOrders> orders_ = std::make_shared<FakeOrders>();
};

TEST_F(ChartPanelTradingTest, TheOrderEntryColumnIsMadeOnceForThePanelsOrderAndOnlyShownOrHidden) {
    const auto panel = makePanel();
    // Kept as a plain pointer to compare identities after each click: a column that was deleted
    // and made again would show up as a different address.
    ChartTradingController* column = panel->tradingController;
    ASSERT_NE(column, nullptr);
    // Beside the chart, in the content stack (in the holder that scrolls it
    // where the window is lower than the column); its order is the panel's.
    ASSERT_NE(panel->tradeColumnHolder, nullptr);
    EXPECT_EQ(panel->tradeColumnHolder->widget(), column);
    EXPECT_EQ(panel->tradeColumnHolder->parentWidget(), panel->contentStackView.data());
    const MarketOperationsBuilder& order = *panel->tradingBuilder();
    EXPECT_EQ(order.orderType, OrderType::limit);
    EXPECT_EQ(order.symbolID, symbolID_);
    EXPECT_EQ(order.accountID, kAccount);
    EXPECT_EQ(column->outPanelID, KXPanelId::desktop_ChartVisual);
    EXPECT_EQ(column->innerPanelID, KXPanelId::desktop_Chart_OE);
    // The chart's lines and quick trading trade through the column.
    ASSERT_NE(panel->chart, nullptr);
    EXPECT_EQ(panel->chart->tradingDelegate(), static_cast<ChartTradingDelegate*>(column));
    // The button starts off: the column is hidden until it is pressed.
    EXPECT_FALSE(column->isVisible());
    // The second opening matters: it is where a column rebuilt after being hidden, rather than
    // shown again, would be caught.
    for (const bool on : {true, false, true}) {
        panel->oeTradingButton->click();
        EXPECT_EQ(panel->oeTradingButton->isChecked(), on);
        EXPECT_EQ(column->isVisible(), on);
        EXPECT_EQ(panel->tradingController.data(), column);
    }
    EXPECT_EQ(orders_->placed, 0);

    // The column's rows join the panel's settings in the order entry group,
    // after the panel's own, and act on the column.
    const DynPropertyList list = panel->getProperties();
    // The row found by its key serves as an anchor: the row before it must be the quick trading
    // one, and the row after it must be the switch for the market buttons. Inserting or moving
    // rows around it changes what the next checks read.
    const auto at = std::find_if(list.begin(), list.end(), [](const auto& row) {
        return row->key == std::string("property.showCloseOrders");
    });
    ASSERT_NE(at, list.end());
    EXPECT_EQ((*at)->groupID, EPropertyGroupID::chartOrderEntry);
    EXPECT_EQ((*(at - 1))->label(), localized("property.quickTrading"));
    // The cast gives null for another kind of row, and the assertion stops the test before
    // setValue is called on it.
    const auto market = std::dynamic_pointer_cast<BoolDynProperty>(*(at + 1));
    ASSERT_TRUE(market);
    market->setValue(false);
    // isHidden reads the button's own state. isVisible would be false here for another reason too,
    // if the column around the button were hidden.
    EXPECT_TRUE(column->buyMarketButton->isHidden());
    EXPECT_TRUE(column->sellMarketButton->isHidden());
}

TEST_F(ChartPanelTradingTest, ButtonAndHeldMetaSwitchMouseTradingAndControlOnlySelectsTools) {
    // The steps run in order on one panel, and each starts from the state the last one left.
    // Trading is expected while the button is on or Meta is held: after "button on, Meta down",
    // letting Meta go leaves it on because the button still holds it, whereas with the button off
    // the same release ends it.
    const auto panel = makePanel();
    Chart& chart = *panel->chart;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct Step {
        const char* what;
        // When set, the step is one click and this is the checked state expected after it. When
        // empty, the button is left alone and the step goes to the keys or the loss of focus.
        std::optional<bool> button; // pressed (true/false) before the keys
        Qt::KeyboardModifiers keys;
        bool focusLost;
        bool trading;
        bool ctrl;
    } steps[] = {
        {"Meta down, button off", std::nullopt, Qt::MetaModifier, false, true, false},
        {"Meta up, button off", std::nullopt, none, false, false, false},
        {"button on", true, none, false, true, false},
        {"button on, Meta down", std::nullopt, Qt::MetaModifier, false, true, false},
        {"button on, Meta up", std::nullopt, none, false, true, false},
        {"button off", false, none, false, false, false},
        {"Control down", std::nullopt, Qt::ControlModifier, false, false, true},
        {"Control up", std::nullopt, none, false, false, false},
        {"Meta held", std::nullopt, Qt::MetaModifier, false, true, false},
        {"Meta held, focus lost", std::nullopt, Qt::MetaModifier, true, false, false},
    };
    for (const Step& step : steps) {
        // A click turns the button over rather than setting a value, so the table has to alternate
        // true and false; the assertion stops the test if the two fall out of step.
        if (step.button) {
            panel->mouseTradingButton_->click();
            ASSERT_EQ(panel->mouseTradingButton_->isChecked(), *step.button) << step.what;
        } else if (step.focusLost) {
            // No key release is sent here: Meta still counts as held, and trading has to end all
            // the same.
            panel->endHeldKeyTrading();
        } else {
            // The argument is the whole set of modifiers now held, not the one that changed, so a
            // release is sent as no modifiers.
            panel->flagsChanged(step.keys);
        }
        EXPECT_EQ(chart.mouseTradeEnabled(), step.trading) << step.what;
        EXPECT_EQ(chart.ctrlPressed, step.ctrl) << step.what;
    }
    // The hot key turns it over.
    panel->mouseTradingSwitch();
    // The table left the button off and trading ended, so the first turn must switch both on and
    // the second must switch both off.
    EXPECT_TRUE(chart.mouseTradeEnabled());
    EXPECT_TRUE(panel->mouseTradingButton_->isChecked());
    panel->mouseTradingSwitch();
    EXPECT_FALSE(chart.mouseTradeEnabled());
    EXPECT_FALSE(panel->mouseTradingButton_->isChecked());
}

TEST_F(ChartPanelTradingTest, AModeChangeEndsTheDrawingBeingMade) {
    const auto panel = makePanel();
    auto strategy = std::make_shared<RecordingStrategy>();
    // The chart gets the recording strategy in place of its own, and the test keeps a shared
    // pointer to read the count.
    panel->chart->newToolStrategy = strategy;
    panel->flagsChanged(Qt::MetaModifier);
    EXPECT_EQ(strategy->finished, 0); // nothing being made
    // Has to be repeated before the second mode change, because finishTool drops the current tool
    // and the chart does not call it when nothing is being made.
    strategy->startTool(DataCacheToolToolType::line);
    panel->flagsChanged(Qt::NoModifier);
    EXPECT_EQ(strategy->finished, 1);
    strategy->startTool(DataCacheToolToolType::line);
    // The first ending came from a key release that switched trading off; this one comes from the
    // switch being turned on.
    panel->setMouseTrading(true);
    EXPECT_EQ(strategy->finished, 2);
}

TEST_F(ChartPanelTradingTest, MouseTradingShowsOneWidgetOverThePanelsOrderAndTheNoticeUnlessSuppressed) {
    for (const bool suppressed : {false, true}) {
        notices_->suppressed = suppressed;
        // The fake outlives both passes while the panel is made anew, so the keys of the first
        // pass would otherwise be counted in the second.
        notices_->keys.clear();
        const auto panel = makePanel();
        panel->setMouseTrading(true);
        ASSERT_EQ(panel->mouseTradingWidgets().size(), 1U) << suppressed;
        MouseTradingWidget& widget = *panel->mouseTradingWidgets().front();
        EXPECT_EQ(widget.parentWidget(), panel->chart.get());
        // The widget edits the very order object the panel and its column use, not a copy, so a
        // quantity set in one place holds in the other.
        EXPECT_EQ(widget.dpBuilder->marketOperationsBuilder(), panel->tradingBuilder());
        // Quantity and validity (no leverage offered): 158 a row and 28.
        EXPECT_EQ(widget.rowCount(), 2);
        // In the chart's coordinates, since the chart is the parent. The width is 2 * 158 + 28 =
        // 344, and the height of 24 is also what is taken off the toolbar's height to get the top.
        EXPECT_EQ(widget.geometry(), QRect(48, panel->toolbarStack->height() - 24, 2 * 158 + 28, 24));
        // Expected in both passes: the panel asks every time and leaves it to the factory to
        // refuse.
        EXPECT_EQ(notices_->keys, (std::vector<QString>{QStringLiteral("ChartPanelViewController")}));
        auto* notice = panel->chart->findChild<QLabel*>(QStringLiteral("notice"));
        EXPECT_EQ(notice != nullptr, !suppressed);
        if (notice != nullptr && panel->tradeColumnHolder && panel->tradeColumnHolder->isVisible()) {
            // Goes through global coordinates because the holder sits in the content stack and is
            // not a child of the chart, so its position means nothing to the chart as it stands.
            const QPoint column =
                panel->chart->mapFromGlobal(panel->tradeColumnHolder->mapToGlobal(QPoint(0, 0)));
            if (column.x() > 0 && column.x() < panel->chart->width()) {
                EXPECT_LE(notice->geometry().right(), column.x()) << "the notice clear of the trade column";
            }
        }
        // Off, the notice goes with the switch; on again, it is back, one.
        const auto shownNotices = [&panel] {
            // Counts labels that are visible, not those that exist, so a notice that was hidden
            // instead of deleted counts as gone, and a second one shown by mistake counts as two.
            std::size_t shown = 0;
            for (QLabel* label : panel->chart->findChildren<QLabel*>(QStringLiteral("notice"))) {
                shown += label->isVisible() ? 1 : 0;
            }
            return shown;
        };
        panel->setMouseTrading(false);
        EXPECT_EQ(shownNotices(), 0U) << "the notice goes with the switch";
        panel->setMouseTrading(true);
        EXPECT_EQ(shownNotices(), suppressed ? 0U : 1U);

        panel->setMouseTrading(false);
        EXPECT_TRUE(panel->mouseTradingWidgets().empty());
        EXPECT_FALSE(panel->chart->mouseTradeEnabled());
        EXPECT_EQ(shownNotices(), 0U) << "the notice goes with the switch";
    }
    // A third row adds 158: 3 * 158 + 28 = 502.
    EXPECT_EQ(MouseTradingWidget::widthFor(3), 502);
}

// The mouse-trading notice shown before the trade column opens moves clear
// of the column whenever it opens (the chart gives it its width), at the
// window's width and at a narrower one, and back to the chart's edge when
// it closes: whole in the chart, its close button with it.
TEST_F(ChartPanelTradingTest, TheMouseTradingNoticeMovesClearOfTheTradeColumnWheneverItOpens) {
    const auto panel = makePanel();
    panel->setMouseTrading(true);
    auto* notice = panel->chart->findChild<QLabel*>(QStringLiteral("notice"));
    ASSERT_NE(notice, nullptr);
    // Delivers the waiting layout requests at once, to every receiver. Without it the geometry
    // read after a click or a resize could still be the old one.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
    // The trailing edge is the first pixel past the notice. QRect::right() is the last pixel
    // inside, hence the + 1: a notice starting at 700 and 200 wide has right() 899 and ends
    // against 900.
    const auto expectWholeAt = [&](int trailing, const std::string& what) {
        EXPECT_TRUE(notice->isVisible()) << what;
        EXPECT_TRUE(panel->chart->rect().contains(notice->geometry())) << what << ": whole in the chart";
        EXPECT_EQ(notice->geometry().right() + 1, trailing) << what << ": against the edge";
    };
    settle();
    expectWholeAt(panel->chart->width(), "the column closed");
    // The first width is the one makePanel gave, and the second is set on the same panel and the
    // same notice once the column has closed again, so the notice must follow a resize as well as
    // the column.
    for (const int width : {900, 640}) {
        const std::string at = std::to_string(width) + " wide";
        panel->resize(width, 500);
        settle();
        // Qt ignores a click on a disabled button, so this is settled first; otherwise the failure
        // would show up later as a column that never opened.
        ASSERT_TRUE(panel->oeTradingButton->isVisible() && panel->oeTradingButton->isEnabled());
        panel->oeTradingButton->click();
        settle();
        ASSERT_TRUE(panel->tradeColumnHolder->isVisible()) << at;
        const int column =
            panel->chart->mapFromGlobal(panel->tradeColumnHolder->mapToGlobal(QPoint(0, 0))).x();
        // If the column starts inside the chart, its left edge is the limit; if the chart has
        // already been narrowed to make room, the chart's own width is. With the column at 600 the
        // limit is 600 for a chart 900 wide, and 590 for a chart 590 wide.
        expectWholeAt(std::min(column, panel->chart->width()), at + ", the column open");
        // The picture is for looking at; whether it could be saved does not affect the result.
        panel->grab().save(
            QString::fromStdString((test::artefactFolder("chart") /
                                    ("mouse-trading-notice-column-" + std::to_string(width) + ".png"))
                                       .string()));
        panel->oeTradingButton->click();
        settle();
        expectWholeAt(panel->chart->width(), at + ", the column closed again");
    }
}

TEST_F(ChartPanelTradingTest, AnotherAccountKeepsTheInstrumentAndStartsTheOrderAgain) {
    const auto panel = makePanel();
    panel->setMouseTrading(true);
    MouseTradingWidget& widget = *panel->mouseTradingWidgets().front();
    const int width = widget.width();
    // Taken before the account changes, to show afterwards that the widget was given a new set of
    // rows.
    const auto rowsBefore = widget.dpBuilder;
    // The reference is taken before the change and read after it, so the test relies on the panel
    // resetting this same order object and not putting another in its place.
    MarketOperationsBuilder& order = *panel->tradingBuilder();
    // Each field gets a value that a fresh order would not have, so whatever survives the change
    // of account can be seen.
    order.price = Decimal::fromDouble(50.5);
    order.amount = Decimal(std::int64_t{3});
    order.slPrice = Decimal::fromDouble(49);
    order.slControlEnabled = true;
    order.tpPrice = Decimal::fromDouble(52);

    panel->accountSelected(accounts_[1], false);
    EXPECT_EQ(order.accountID, kOther);
    EXPECT_EQ(order.symbolID, symbolID_);
    // The price follows the market again (the rows fill it in).
    EXPECT_NE(order.price, std::optional<Decimal>(Decimal::fromDouble(50.5)));
    // Stops and targets belonged to the order for the first account, so both prices and the stop's
    // switch must be cleared rather than carried over to the second.
    EXPECT_FALSE(order.slPrice);
    EXPECT_FALSE(order.tpPrice);
    EXPECT_FALSE(order.slControlEnabled);
    // The rows start from the instrument's default quantity again.
    EXPECT_NE(order.amount, std::optional<Decimal>(Decimal(std::int64_t{3})));
    // The widget's rows are made again over the same order, at its width.
    EXPECT_NE(widget.dpBuilder, rowsBefore);
    EXPECT_EQ(widget.dpBuilder->marketOperationsBuilder(), panel->tradingBuilder());
    EXPECT_EQ(widget.width(), width);
    EXPECT_EQ(orders_->placed, 0);
}

TEST_F(ChartPanelTradingTest, TheQuantityOfOpenPositionsBecomesTheOrdersQuantity) {
    const struct {
        const char* what;
        TradingPositionType type;
        bool withInstrument;
        // What the position store will say: a signed quantity, nothing when there are no
        // positions, or not a number when it cannot tell.
        std::optional<Decimal> answer;
        // Whether the store is to be asked at all. Without an instrument the panel must stop
        // before that, so the 5 waiting there is never used.
        bool asked;
        // The flag expected in the question: true where an instrument allows several positions a
        // side, false where it allows one. It is not compared when no question is expected.
        bool net;
        // The order's quantity afterwards. It has no sign, since the side is kept apart: a net of
        // -2 becomes 2.
        std::optional<Decimal> amount;
    } cases[] = {
        {"several a side: the net", TradingPositionType::multiplePositionPerSide, true,
         Decimal(std::int64_t{4}), true, true, Decimal(std::int64_t{4})},
        {"a net short: its size", TradingPositionType::multiplePositionPerSide, true,
         Decimal(std::int64_t{-2}), true, true, Decimal(std::int64_t{2})},
        {"one a side: the positions", TradingPositionType::onePosition, true, Decimal(std::int64_t{5}), true,
         false, Decimal(std::int64_t{5})},
        {"no positions: unchanged", TradingPositionType::onePosition, true, std::nullopt, true, false,
         Decimal(std::int64_t{9})},
        {"unknown quantity: unchanged", TradingPositionType::onePosition, true, Decimal::notANumber(), true,
         false, Decimal(std::int64_t{9})},
        {"no instrument: unchanged", TradingPositionType::onePosition, false, Decimal(std::int64_t{5}), false,
         false, Decimal(std::int64_t{9})},
    };
    for (const auto& c : cases) {
        auto instrument = std::make_shared<Instrument>();
        instrument->tradingPositionType = c.type;
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route_)
                      .instrument(c.withInstrument ? instrument : nullptr)
                      .shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        // Made after the dictionary is swapped, so that the panel meets this case's instrument and
        // not the last one's.
        const auto panel = makePanel();
        // 9 matches none of the store's answers (4, -2 and 5), so finding it afterwards means the
        // quantity was left alone.
        panel->tradingBuilder()->amount = Decimal(std::int64_t{9});
        orders_->quantity = c.answer;
        // Cleared after the panel is made, so questions asked while it was being built do not
        // count towards this call.
        orders_->asked.clear();
        panel->setQtyToOpenedPositions();
        // An assertion and not an expectation, because the next check reads the first entry.
        ASSERT_EQ(orders_->asked.size(), c.asked ? 1U : 0U) << c.what;
        if (c.asked) {
            EXPECT_EQ(orders_->asked[0], std::make_pair(kAccount, c.net)) << c.what;
        }
        EXPECT_EQ(panel->tradingBuilder()->amount, c.amount) << c.what;
    }
}

TEST_F(ChartPanelTradingTest, APositionToolsPlanOpensOneOrderEntryFilledWithItAndSendsNothing) {
    makeTradable();
    struct Case {
        const char* name;
        bool stopsAndTargets;
        std::optional<double> quantity;
    };
    for (const Case& c :
         {Case{"stop and target", true, 3.0}, Case{"no stops, no quantity", false, std::nullopt}}) {
        // The account is shared with the cache, so the rule is changed before the panel that will
        // read it is made.
        accounts_[0]->rules.allowSLTP = c.stopsAndTargets;
        const auto panel = makePanel();
        std::vector<BaseViewController*> posted;
        // Declared after posted, which its callback captures by reference, so it is destroyed
        // before the list it writes to.
        const ObserverRegistration opening =
            observe(context_.notifications, RootWindowController::shouldOpenTabInWindowNotification,
                    [&](const Notification& note) {
                        // The result is null when the notification carries some other kind of
                        // object, and such a notification is passed over.
                        if (const auto* object = note.objectAs<BaseViewController*>()) {
                            posted.push_back(*object);
                        }
                    });
        // A sell, so the stop lies above the entry and the target below it. With the symbol's tick
        // of 0.01 the offsets agree with the prices: (105 - 100) / 0.01 = 500 and (100 - 90) /
        // 0.01 = 1000.
        PositionOrderPlan plan;
        plan.symbol = symbol_;
        plan.account = accounts_[0];
        plan.side = MarketOperationType::sell;
        plan.quantity = c.quantity;
        plan.entryPrice = 100;
        plan.stopPrice = 105;
        plan.targetPrice = 90;
        plan.stopOffsetTicks = 500;
        plan.targetOffsetTicks = 1000;
        ASSERT_TRUE(panel->chart->services().openOrderEntry) << c.name;
        panel->chart->services().openOrderEntry(plan);
        // Runs what the panel left on the main queue; the list of posted controllers is read only
        // after this.
        queue_->drain();
        ASSERT_EQ(posted.size(), 1U) << c.name;
        // The notification carried a plain pointer and no window is there to adopt the controller,
        // so the test takes ownership and deletes it at the end of the pass. The cast below only
        // borrows it.
        std::unique_ptr<BaseViewController> opened(posted.front());
        auto* entry = dynamic_cast<OrderEntryViewController*>(opened.get());
        ASSERT_NE(entry, nullptr) << c.name;
        const MarketOperationsBuilder& order = *entry->builder();
        EXPECT_EQ(order.orderType, OrderType::limit) << c.name;
        EXPECT_EQ(order.side, MarketOperationType::sell) << c.name;
        EXPECT_EQ(order.symbolID, symbolID_) << c.name;
        EXPECT_EQ(order.accountID, kAccount) << c.name;
        EXPECT_EQ(order.price, Decimal::fromSigned(100)) << c.name;
        EXPECT_EQ(order.price2, Decimal::fromSigned(100)) << c.name;
        if (c.quantity) {
            EXPECT_EQ(order.amount, Decimal::fromSigned(3)) << c.name;
        } else {
            // With no quantity in the plan the test does not fix a number; it rules out an order
            // filled in with zero.
            EXPECT_NE(order.amount, std::optional<Decimal>(Decimal::zero())) << c.name;
        }
        // Both cases pass the same stop and target in the plan. The account's allowSLTP alone
        // decides, so in the second case 105 and 90 must not switch the controls on.
        EXPECT_EQ(order.slControlEnabled, c.stopsAndTargets) << c.name;
        EXPECT_EQ(order.tpControlEnabled, c.stopsAndTargets) << c.name;
        if (c.stopsAndTargets) {
            EXPECT_EQ(order.slPrice, Decimal::fromSigned(105));
            EXPECT_EQ(order.slLimitPrice, Decimal::fromSigned(105));
            EXPECT_EQ(order.tpPrice, Decimal::fromSigned(90));
            EXPECT_EQ(order.slOffset, Decimal::fromSigned(500));
            EXPECT_EQ(order.tpOffset, Decimal::fromSigned(1000));
            // The stop's limit price equals the stop price, 105, so the distance between the two
            // is zero.
            EXPECT_EQ(order.slLimitOffset, Decimal::zero());
        }
        EXPECT_EQ(orders_->placed, 0) << c.name;
    }
}

TEST_F(ChartPanelTradingTest, PicturesOfTheOrderEntryAndMouseTradingLightAndDark) {
    // Keeps the notice from covering part of the chart in the pictures.
    notices_->suppressed = true;
    makeTradable(std::make_shared<test::ConnectedTradingContext>());
    for (const auto& [theme, name] : {std::pair{ColorTheme::light, "chart-panel-trading-light.png"},
                                      std::pair{ColorTheme::dark, "chart-panel-trading-dark.png"}}) {
        // Applied before the panel is made, so its views take their colours from this theme as
        // they are built.
        ColorManager::applyTheme(theme);
        const auto panel = makePanel();
        panel->resize(1000, 520);
        panel->oeTradingButton->click();
        panel->mouseTradingButton_->click();
        test::showBars(*panel->chart, 150);
        // Pending layout and paint events run first, so that layoutContainers works from the
        // chart's final size.
        QApplication::processEvents();
        panel->chart->layoutContainers();
        // The widget sits above the bottom strips, where the panel put it.
        const QImage picture = panel->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString((test::chartArtefactFolder() / name).string())));
        EXPECT_EQ(panel->mouseTradingWidgets().size(), 1U);
        EXPECT_TRUE(panel->tradingController->isVisible());
    }
    // The theme is shared by the whole process, so it is put back for the tests that run after
    // this one.
    ColorManager::applyTheme(ColorTheme::light);
}

// The toolbar's mode buttons are switches: on, each fills so that its face
// stands 3:1 or more from its off face and from the bar, and its glyph
// reads on it (3:1), in both themes and after a switch of theme either way.
TEST_F(ChartPanelTradingTest, AModeSwitchThatIsOnStandsOutFromOffAndFromTheBar) {
    const std::filesystem::path shipped = test::sourceRoot() / "app" / "resources";
    // The buttons' glyphs are needed as real pictures here, since their pixels are read below, so
    // the resources come from the source tree while this object lives.
    const ScopedBundleResourceFolder bundle(shipped);
    notices_->suppressed = true;
    makeTradable(std::make_shared<test::ConnectedTradingContext>());
    ColorTheme current = ColorTheme::light;
    // The reader refers to a local variable, so it has to be replaced before the test returns, as
    // the last lines do. The loops use EXPECT and not ASSERT, so a failed check does not leave the
    // test before that happens.
    installColorThemeReader([&current] { return current; });
    const auto apply = [&current](ColorTheme theme) {
        current = theme;
        ColorManager::applyTheme(theme);
    };
    // Four rounds: each theme with the panel built in it, and each theme with the panel built in
    // the other one and then switched. The second kind finds colours that were fixed when the
    // panel was built.
    for (const bool switched : {false, true}) {
        for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
            const ColorTheme other = theme == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
            apply(switched ? other : theme);
            const auto panel = makePanel();
            if (switched) {
                apply(theme);
                panel->applyColorTheme();
            }
            QApplication::processEvents();
            const std::string phase = std::string(theme == ColorTheme::dark ? "dark" : "light") +
                                      (switched ? " after a switch" : "");
            for (const auto& [button, what] : {std::pair{panel->drawingToolbarButton.data(), "drawings"},
                                               std::pair{panel->mouseTradingButton_.data(), "mouse trading"},
                                               std::pair{panel->oeTradingButton.data(), "trade column"}}) {
                if (button == nullptr || !button->isVisible()) {
                    continue;
                }
                SCOPED_TRACE(phase + ", " + what);
                const bool was = button->isChecked();
                // Qt's setChecked does nothing on a button that is not checkable, and the on and
                // off pictures would then be the same.
                button->setCheckable(true);
                // The face: the colour most shown where the glyph's picture
                // (centred on the button) leaves it bare; and the glyph on it.
                QRgb face = 0;
                // Gives two results: the painted colours as the return value and the bare face
                // through the captured face. The second call overwrites face, so it is copied
                // after each one.
                const auto faceWhen = [&](bool on) {
                    button->setChecked(on);
                    button->repaint();
                    // The whole panel is pictured, not the button alone, so whatever shows through
                    // the button from the bar behind it is in the colours measured.
                    const QImage picture = panel->grab().toImage();
                    const QImage glyph = button->alternateImage().convertToFormat(QImage::Format_ARGB32);
                    const QPoint origin = button->mapTo(panel.get(), QPoint());
                    // The offset of the centred glyph inside the button. For a button 30 wide and
                    // a glyph 18 wide it is 6, so column 6 of the button is column 0 of the glyph.
                    const QPoint inset((button->width() - glyph.width()) / 2,
                                       (button->height() - glyph.height()) / 2);
                    std::map<QRgb, int> bare;
                    // Two pixels are left out along each edge, to keep borders and rounded corners
                    // from counting as the face.
                    for (int y = 2; y < button->height() - 2; ++y) {
                        for (int x = 2; x < button->width() - 2; ++x) {
                            const QPoint at = QPoint(x, y) - inset;
                            // A point is bare when it falls outside the glyph's picture or on a
                            // fully transparent pixel of it. The bounds test has to come first, as
                            // a pixel cannot be read outside an image.
                            if (!glyph.rect().contains(at) || qAlpha(glyph.pixel(at)) == 0) {
                                ++bare[picture.pixel(origin + QPoint(x, y))];
                            }
                        }
                    }
                    // Compares the counts and not the colours: the face is the colour found on the
                    // most bare pixels, so a few blended ones do not sway it.
                    face = std::max_element(bare.begin(), bare.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                           })->first;
                    return test::paintedColours(picture, test::areaInWindow(*button, *panel, 3));
                };
                const QImage bar = panel->toolbarStack->grab().toImage();
                const QRgb ground = bar.pixel(bar.width() / 2, 1);
                const test::PaintedColours off = faceWhen(false);
                const QRgb offFace = face;
                const test::PaintedColours on = faceWhen(true);
                const QRgb onFace = face;
                EXPECT_GE(test::contrastRatio(onFace, offFace), 3.0)
                    << QColor(onFace).name().toStdString() << " on, " << QColor(offFace).name().toStdString()
                    << " off";
                // Only the on face is held to this; off, the button may blend into the bar.
                EXPECT_GE(test::contrastRatio(onFace, ground), 3.0)
                    << QColor(onFace).name().toStdString() << " on the bar's "
                    << QColor(ground).name().toStdString();
                EXPECT_GE(on.ratio(), 3.0) << "the glyph " << QColor(on.text).name().toStdString() << " on "
                                           << QColor(on.background).name().toStdString();
                EXPECT_GE(off.ratio(), 3.0) << "off, the glyph " << QColor(off.text).name().toStdString()
                                            << " on " << QColor(off.background).name().toStdString();
                // Puts the button back as it was before the next one is measured on the same
                // panel.
                button->setChecked(was);
            }
        }
    }
    // The program's light theme again, as the chart tests start in it.
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
