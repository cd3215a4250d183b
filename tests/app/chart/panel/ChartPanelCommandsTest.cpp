// The chart panel's commands over a fake data cache: the fixed periods of
// the hot keys, the time selector's positions, the style cycle, the data
// type, the info window, clearing drawings, the modifier keys' trading
// modes, the context menu and the restore bracket.
#include "../ChartTestApplication.h"
#include "../FakeIndicator.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/panel/ChartPanelCommands.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/SettablePopupButton.h"
#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "settings/HotKeyManager.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A chart that notes its loads instead of asking a session.
class CommandsChart : public Chart {
public:
    using Chart::Chart;
    void loadHistory(bool force) override {
        loads.push_back(force);
        refreshTimeFrameInfo = timeFrameInfo();
    }
    void cancelHistoryLoading() override {}
    std::vector<bool> loads;
};

// A drawing strategy that notes how often the drawing being made is ended.
class EndingStrategy : public INewToolStrategy {
public:
    std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType) override {
        return std::make_shared<test::FakeDrawing>();
    }
    bool finishTool() override {
        ++finished;
        currentTool.reset();
        return true;
    }
    int finished = 0;
};

QAction* entryTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

QString titleOf(const char* key) { return QString::fromStdString(localized(key)); }

class ChartPanelCommandsTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;

    void SetUp() override {
        test::chartApplication();
        account_ = std::make_shared<Account>();
        account_->accountID = kAccount;
        symbolID_ = SymbolID(1, 1001);
        symbol_ = test::SymbolBuilder().id(symbolID_).name("EUR/USD").tickSize(0.0001, 4).shared();
        cache_ = std::make_shared<DataCache>();
        cache_->accountsDictionary.setValue(account_, kAccount);
        cache_->setMainUsersAccount(account_);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        context_.lookups = SessionLookups([cache = cache_] { return cache; });
        context_.notifications = std::make_shared<NotificationCenter>();
    }

    ChartPanelServices services() {
        ChartPanelServices services;
        services.aggregations = [] {
            return ChartAggregationList{ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                                        ChartAggregation::make(ChartAggregationType::time, 1, 1),
                                        ChartAggregation::make(ChartAggregationType::time, 5, 1)};
        };
        services.makeChart = [](ChartServices chartServices, QWidget* parent) -> std::unique_ptr<Chart> {
            return std::make_unique<CommandsChart>(std::move(chartServices), parent);
        };
        services.openAggregationsEditor = [this](ChartPanelViewController&) { ++editorsOpened_; };
        return services;
    }

    std::unique_ptr<ChartPanelViewController> makePanel() { return makePanel(services()); }
    std::unique_ptr<ChartPanelViewController> makePanel(ChartPanelServices given) {
        auto panel = std::make_unique<ChartPanelViewController>(context_, std::move(given));
        panel->setSelectedSymbolID(symbolID_);
        panel->selectedAccountID = kAccount;
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        return panel;
    }

    static CommandsChart& chartOf(ChartPanelViewController& panel) {
        return dynamic_cast<CommandsChart&>(*panel.chart);
    }

    test::ScopedManualMainQueue main_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<DataCache> cache_;
    PanelContext context_;
    int editorsOpened_ = 0;
};

// Each fixed period's hot key makes a fresh aggregation with its period and
// value, and the chart's frame follows (and reloads).
TEST_F(ChartPanelCommandsTest, EachPeriodHotKeyGivesItsAggregationAndFrame) {
    struct Case {
        HotKeyAction action;
        ChartAggregationType type;
        std::int64_t period;
        std::int64_t value;
        std::int64_t framePeriod;
    };
    const std::vector<Case> cases = {
        {HotKeyAction::setTickPeriod, ChartAggregationType::tick, 1, 1, 0},
        {HotKeyAction::set1mPeriod, ChartAggregationType::time, 1, 1, 1},
        {HotKeyAction::set5mPeriod, ChartAggregationType::time, 1, 5, 5},
        {HotKeyAction::set15mPeriod, ChartAggregationType::time, 1, 15, 15},
        {HotKeyAction::set30mPeriod, ChartAggregationType::time, 1, 30, 30},
        {HotKeyAction::setT1hPeriod, ChartAggregationType::time, 60, 1, 60},
        {HotKeyAction::set4hPeriod, ChartAggregationType::time, 60, 4, 240},
        {HotKeyAction::set1DayPeriod, ChartAggregationType::time, 1440, 1, 1440},
        {HotKeyAction::set1WeekPeriod, ChartAggregationType::time, 10080, 1, 10080},
        {HotKeyAction::set1MonthPeriod, ChartAggregationType::time, 43200, 1, 43200},
        {HotKeyAction::set1YearPeriod, ChartAggregationType::time, 525960, 1, 525960},
    };
    auto panel = makePanel();
    // A Renko aggregation first: every field a shortcut does not name comes
    // back to its default.
    auto renko = ChartAggregation::make(ChartAggregationType::renko, 2, 1);
    renko->setBrickSize(30);
    renko->setShowWicks(true);
    panel->aggregationChosen(*renko);
    const auto defaults = ChartAggregation::make(ChartAggregationType::time, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(hotKeyActionName(c.action)));
        const std::size_t loads = chartOf(*panel).loads.size();
        ASSERT_TRUE(panel->performHotKeyAction(c.action, -1));
        EXPECT_EQ(panel->currentAggregation->type(), c.type);
        EXPECT_EQ(panel->currentAggregation->period(), c.period);
        EXPECT_EQ(panel->currentAggregation->value(), c.value);
        EXPECT_EQ(panel->currentAggregation->brickSize(), defaults->brickSize());
        EXPECT_EQ(panel->currentAggregation->showWicks(), defaults->showWicks());
        EXPECT_EQ(panel->chart->timeFrameInfo()->period, c.framePeriod);
        EXPECT_EQ(panel->timeSelector->currentText().toStdString(), panel->currentAggregation->displayName());
        if (c.action != HotKeyAction::set1mPeriod) {
            // 1 minute after 1 tick, … : each one a new frame.
            EXPECT_GT(chartOf(*panel).loads.size(), loads);
        }
    }
}

// Every chart action of the hot keys is answered by the panel; an action of
// another panel is not.
TEST_F(ChartPanelCommandsTest, ThePanelAnswersTheChartsHotKeysOnly) {
    ChartPanelServices withLookup = services();
    int lookups = 0;
    withLookup.openIndicatorLookup = [&](Chart&, PropertyManager*, const std::vector<std::string>&,
                                         QWidget*) { ++lookups; };
    auto panel = std::make_unique<ChartPanelViewController>(context_, std::move(withLookup));
    panel->setSelectedSymbolID(symbolID_);
    panel->loadViewIfNeeded();
    int quantities = 0;
    panel->commands->setQtyToOpenedPositions = [&] { ++quantities; };
    for (const HotKeyAction action :
         {HotKeyAction::mouseTradingSwitch, HotKeyAction::showDrawingToolBar,
          HotKeyAction::showIndicatorsLookup, HotKeyAction::autoManualScallingSwitch,
          HotKeyAction::changeChartStyle, HotKeyAction::infoWindowSwitch, HotKeyAction::clearChart,
          HotKeyAction::displayVolumeSwitch, HotKeyAction::crossHairSwitch, HotKeyAction::zoomIn,
          HotKeyAction::zoomOut, HotKeyAction::setQtyToOpenedPositions}) {
        EXPECT_TRUE(panel->performHotKeyAction(action, -1)) << hotKeyActionName(action);
    }
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(quantities, 1);
    EXPECT_FALSE(panel->performHotKeyAction(HotKeyAction::buyBid, -1));
    EXPECT_FALSE(panel->performHotKeyAction(HotKeyAction::modifyOrderBtnAction, -1));
}

// What the broker forbids ("forbidden_chartAggregations": Tick) is neither
// offered by the time selector, whose shipped list starts with Tick, nor
// applied by any road: the list, the Tick-period key (Alt+1), the settings
// pop-up, the list's editor, a saved chart. A broker that allows it gets Tick
// on every road.
TEST_F(ChartPanelCommandsTest, AKindTheBrokerForbidsIsNeitherOfferedNorApplied) {
    const std::optional<std::string> shipped =
        readFileData(bundleResourcePath("PropertiesChartAggregationsManager", "json"));
    ASSERT_TRUE(shipped);
    const ChartAggregationList shippedList = ChartAggregationsManager::decodeList(*shipped);
    ASSERT_FALSE(shippedList.empty());
    ASSERT_EQ(shippedList.front()->type(), ChartAggregationType::tick);
    const ChartAggregationType kinds[] = {ChartAggregationType::tick, ChartAggregationType::time,
                                          ChartAggregationType::renko};
    const auto savedChart = [] {
        nlohmann::ordered_json state;
        state["chartId"] = 0;
        state["currentAggregation"] =
            encodedAggregation(*ChartAggregation::make(ChartAggregationType::tick, 1, 1));
        state["snapToCandle"] = true;
        return nlohmann::json::parse(state.dump());
    }();
    using Road = std::function<void(ChartPanelViewController&)>;
    const std::shared_ptr<HotKeyManager> keys = std::make_shared<HotKeyManager>();
    const std::vector<std::pair<const char*, Road>> roads = {
        {"the time selector's first entry",
         [](ChartPanelViewController& panel) {
             // What the list offers: its first entry is what a click on it takes.
             panel.aggregationItemSelected(1);
         }},
        {"Alt+1",
         [&keys](ChartPanelViewController& panel) {
             const QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier, QStringLiteral("1"));
             EXPECT_TRUE(keys->handleKeyDown(KeyPress::fromEvent(press), &panel));
         }},
        {"the settings pop-up",
         [](ChartPanelViewController& panel) {
             panel.aggregationChosen(*ChartAggregation::make(ChartAggregationType::tick, 10, 1));
         }},
        {"the list's editor",
         [](ChartPanelViewController& panel) {
             const auto tick = ChartAggregation::make(ChartAggregationType::tick, 1, 1);
             panel.aggregationsEditorClosed(tick.get());
         }},
    };
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const auto allowedBefore = branding.allowedChartAggregations;
    for (const bool forbidden : {true, false}) {
        // As a branding file's "forbidden_chartAggregations" of "tick" leaves it.
        branding.allowedChartAggregations =
            forbidden
                ? std::vector<ChartAggregationType>{ChartAggregationType::time, ChartAggregationType::renko}
                : std::vector<ChartAggregationType>{ChartAggregationType::tick, ChartAggregationType::time,
                                                    ChartAggregationType::renko};
        SCOPED_TRACE(forbidden ? "Tick forbidden" : "Tick allowed");
        const bool tickAllowed = !forbidden;
        for (const auto& [road, take] : roads) {
            SCOPED_TRACE(road);
            ChartPanelServices listed = services();
            listed.aggregations = [&shippedList] { return shippedList; };
            auto panel = makePanel(std::move(listed));
            panel->show();
            keys->setLastResponder(panel.get());
            // The selector lists no entry of a forbidden kind.
            const QString tickName = QString::fromStdString(shippedList.front()->displayName());
            bool tickListed = false;
            for (int at = 1; at < panel->timeSelectorEditPosition() - 1; ++at) {
                tickListed = tickListed || panel->timeSelector->itemText(at) == tickName;
            }
            EXPECT_EQ(tickListed, tickAllowed) << tickName.toStdString();
            for (const auto& aggregation : panel->listedAggregations) {
                EXPECT_TRUE(aggregation->type() != ChartAggregationType::tick || tickAllowed);
            }
            take(*panel);
            EXPECT_EQ(panel->currentAggregation->type() == ChartAggregationType::tick, tickAllowed);
            // The chart's frame: a tick chart's is of no minutes (ticks count
            // below 0); the list's first allowed entry is a time one.
            EXPECT_EQ(panel->chart->timeFrameInfo()->period <= 0, tickAllowed);
            EXPECT_EQ(panel->timeSelector->currentText().toStdString(),
                      panel->currentAggregation->displayName());
            keys->setLastResponder(nullptr);
        }
        // A chart saved (or a template made) as Tick.
        auto restored = std::make_unique<ChartPanelViewController>(context_, services());
        restored->initFromDecoder(savedChart);
        restored->setSelectedSymbolID(symbolID_);
        restored->selectedAccountID = kAccount;
        restored->loadViewIfNeeded();
        EXPECT_EQ(restored->currentAggregation->type(),
                  tickAllowed ? ChartAggregationType::tick : ChartAggregationType::time);
        EXPECT_EQ(restored->chart->timeFrameInfo()->period, tickAllowed ? 0 : 5);
        // The kinds the settings pop-up offers.
        for (const ChartAggregationType kind : kinds) {
            const auto& offered = restored->currentAggregation->allowedTypes();
            EXPECT_EQ(std::find(offered.begin(), offered.end(), kind) != offered.end(),
                      kind != ChartAggregationType::tick || tickAllowed);
        }
    }
    branding.allowedChartAggregations = allowedBefore;
}

// Position 0 (the title) chooses nothing, 1 the first shared aggregation,
// the separator nothing, the last entry the list's editor.
TEST_F(ChartPanelCommandsTest, TimeSelectorPositionsChooseAsListed) {
    auto panel = makePanel();
    const int edit = panel->timeSelectorEditPosition();
    ASSERT_EQ(edit, panel->timeSelector->count() - 1);
    panel->aggregationItemSelected(0);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 5);
    panel->aggregationItemSelected(edit - 1);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 5);
    EXPECT_EQ(editorsOpened_, 0);
    panel->aggregationItemSelected(1);
    EXPECT_EQ(panel->currentAggregation->type(), ChartAggregationType::tick);
    panel->aggregationItemSelected(edit);
    EXPECT_EQ(editorsOpened_, 1);
    EXPECT_EQ(panel->timeSelector->currentIndex(), 0);
    // The editor closes with a choice: it is applied; without one the
    // current aggregation is applied again.
    const auto hour = ChartAggregation::make(ChartAggregationType::time, 1, 60);
    panel->aggregationsEditorClosed(hour.get());
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 60);
    panel->aggregationsEditorClosed(nullptr);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 60);
}

TEST_F(ChartPanelCommandsTest, StyleCycleAndDataTypeTakeOnlyValidChoices) {
    auto panel = makePanel();
    ChartMVCModel& model = *panel->chart->model;
    struct Case {
        const char* name;
        std::vector<ChartDrawingType> allowed;
        ChartDrawingType current;
        ChartDrawingType expected;
    };
    const std::vector<Case> cases = {
        {"candle to line",
         {ChartDrawingType::line, ChartDrawingType::bar, ChartDrawingType::candle},
         ChartDrawingType::candle,
         ChartDrawingType::line},
        {"line to bar",
         {ChartDrawingType::line, ChartDrawingType::bar, ChartDrawingType::candle},
         ChartDrawingType::line,
         ChartDrawingType::bar},
        {"kagi, not allowed, to line",
         {ChartDrawingType::line, ChartDrawingType::bar, ChartDrawingType::candle},
         ChartDrawingType::kagi,
         ChartDrawingType::line},
        {"empty list: nothing", {}, ChartDrawingType::dot, ChartDrawingType::dot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.currentAllowedStyles = c.allowed;
        model.chartDrawingType = c.current;
        panel->commands->changeChartStyle();
        EXPECT_EQ(model.chartDrawingType, c.expected);
    }
    model.chartDrawingType = ChartDrawingType::line;
    panel->commands->style(12);
    panel->commands->style(-1);
    EXPECT_EQ(model.chartDrawingType, ChartDrawingType::line);
    panel->commands->style(static_cast<std::int64_t>(ChartDrawingType::candle));
    EXPECT_EQ(model.chartDrawingType, ChartDrawingType::candle);

    // Data types 0 to 3 reload under the new type; 4 is ignored.
    const std::size_t loads = chartOf(*panel).loads.size();
    panel->commands->dataType(4);
    EXPECT_EQ(model.chartHistoryType, ChartHistoryTypeEnum::default_);
    EXPECT_EQ(chartOf(*panel).loads.size(), loads);
    panel->commands->dataType(3);
    EXPECT_EQ(model.chartHistoryType, ChartHistoryTypeEnum::byAsk);
    EXPECT_EQ(panel->chart->timeFrameInfo()->historyType, QuoteBarType::ask);
    EXPECT_GT(chartOf(*panel).loads.size(), loads);
}

TEST_F(ChartPanelCommandsTest, InfoWindowModesFollowTheMenuAndTheSwitch) {
    auto panel = makePanel();
    ChartInfoWindowRenderer& info = *panel->chart->infoWindowRenderer;
    ChartPanelCommands& commands = *panel->commands;
    struct Case {
        const char* name;
        InfoWindowModeType from;
        std::function<void()> command;
        InfoWindowModeType to;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"attached from the menu", InfoWindowModeType::separate, [&] { commands.attachedInfoWindow(false); },
         InfoWindowModeType::attached, true},
        {"hidden from the menu", InfoWindowModeType::attached, [&] { commands.hideInfoWindow(false); },
         InfoWindowModeType::hidden, false},
        {"separate from the menu", InfoWindowModeType::hidden, [&] { commands.separateInfoWindow(false); },
         InfoWindowModeType::separate, true},
        {"an entry already on changes nothing", InfoWindowModeType::attached,
         [&] { commands.separateInfoWindow(true); }, InfoWindowModeType::attached, true},
        {"switch: attached to hidden", InfoWindowModeType::attached, [&] { commands.infoWindowSwitch(); },
         InfoWindowModeType::hidden, false},
        {"switch: hidden to separate", InfoWindowModeType::hidden, [&] { commands.infoWindowSwitch(); },
         InfoWindowModeType::separate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info.setMode(c.from);
        c.command();
        EXPECT_EQ(info.mode, c.to);
        EXPECT_EQ(info.visible(), c.visible);
    }
}

// Clearing removes the drawings of every pane, those still waiting for a
// symbol too, and keeps the indicators.
TEST_F(ChartPanelCommandsTest, ClearChartEmptiesEveryPanesDrawingsAndKeepsIndicators) {
    auto panel = makePanel();
    Chart& chart = *panel->chart;
    chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("MAIN")));
    chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("OWN"), true));
    ASSERT_EQ(chart.windowContainer->windows.size(), 2u);
    const auto toolsOf = [](const ChartWindow& window) {
        return dynamic_cast<ChartToolRenderer*>(window.toolRenderer.get());
    };
    for (const auto& window : chart.windowContainer->windows) {
        ASSERT_NE(toolsOf(*window), nullptr);
        chart.addTools({std::make_shared<test::FakeDrawing>(1), std::make_shared<test::FakeDrawing>(2)},
                       toolsOf(*window));
        ASSERT_EQ(toolsOf(*window)->storedTools().size(), 2u);
    }
    panel->commands->clearChart();
    for (const auto& window : chart.windowContainer->windows) {
        EXPECT_TRUE(toolsOf(*window)->storedTools().empty());
        EXPECT_TRUE(toolsOf(*window)->tools.empty());
    }
    EXPECT_EQ(chart.indicatorRenderers().size(), 2u);
    // Removing the indicators empties the chart of them; again is harmless.
    panel->commands->removeIndicatorsMenuItem();
    EXPECT_TRUE(chart.indicatorRenderers().empty());
    panel->commands->removeIndicatorsMenuItem();
}

// The trading modes by the sequence of events: the button is sticky, Meta
// trades only while held with the button off, Control marks the drawing
// multi-selection only, and focus loss lets Meta go.
TEST_F(ChartPanelCommandsTest, ModifierKeysAndTheButtonSwitchMouseTrading) {
    auto panel = makePanel();
    Chart& chart = *panel->chart;
    ChartPanelCommands& commands = *panel->commands;
    const auto press = [&](int key, Qt::KeyboardModifiers before, bool down) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, before);
        QCoreApplication::sendEvent(panel->chart.get(), &event);
    };
    struct Case {
        const char* name;
        bool button;
        std::function<void()> events;
        bool trading;
        bool control;
    };
    const std::vector<Case> cases = {
        {"Meta down, button off", false, [&] { press(Qt::Key_Meta, Qt::NoModifier, true); }, true, false},
        {"Meta down and up, button off", false,
         [&] {
             press(Qt::Key_Meta, Qt::NoModifier, true);
             press(Qt::Key_Meta, Qt::MetaModifier, false);
         },
         false, false},
        {"button on, Meta down and up", true,
         [&] {
             press(Qt::Key_Meta, Qt::NoModifier, true);
             press(Qt::Key_Meta, Qt::MetaModifier, false);
         },
         true, false},
        {"Control: the drawing multi-selection only", false,
         [&] { press(Qt::Key_Control, Qt::NoModifier, true); }, false, true},
        {"Meta held, the application goes inactive", false,
         [&] {
             press(Qt::Key_Meta, Qt::NoModifier, true);
             QEvent inactive(QEvent::ApplicationDeactivate);
             QCoreApplication::sendEvent(qApp, &inactive);
         },
         false, false},
        {"Meta held, the chart loses the focus", false,
         [&] {
             press(Qt::Key_Meta, Qt::NoModifier, true);
             QFocusEvent lost(QEvent::FocusOut);
             QCoreApplication::sendEvent(panel->chart.get(), &lost);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.setMouseTrading(c.button);
        c.events();
        EXPECT_EQ(chart.mouseTradeEnabled(), c.trading);
        EXPECT_EQ(chart.ctrlPressed, c.control);
        // Every key let go before the next row.
        commands.flagsChanged(Qt::NoModifier);
        commands.setMouseTrading(false);
        EXPECT_FALSE(chart.mouseTradeEnabled());
    }
    // The button and the hot key follow each other.
    ASSERT_TRUE(panel->mouseTradingButton());
    panel->mouseTradingButton()->click();
    EXPECT_TRUE(chart.mouseTradeEnabled());
    EXPECT_TRUE(chart.mouseTradingButtonPressed);
    panel->performHotKeyAction(HotKeyAction::mouseTradingSwitch, -1);
    EXPECT_FALSE(chart.mouseTradeEnabled());
    EXPECT_FALSE(panel->mouseTradingButton()->isChecked());
}

// While another panel of the same window is the one the user works in, the
// keys are that panel's; once this panel is, they are its own.
TEST_F(ChartPanelCommandsTest, ModifierKeysBelongToThePanelTheUserWorksIn) {
    context_.hotKeys = std::make_shared<HotKeyManager>();
    auto panel = makePanel();
    QWidget other(panel.get());
    context_.hotKeys->setLastResponder(&other);
    panel->commands->flagsChanged(Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_FALSE(panel->chart->mouseTradeEnabled());
    EXPECT_FALSE(panel->chart->ctrlPressed);
    context_.hotKeys->setLastResponder(panel.get());
    panel->commands->flagsChanged(Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_TRUE(panel->chart->mouseTradeEnabled());
    EXPECT_TRUE(panel->chart->ctrlPressed);
    context_.hotKeys->setLastResponder(nullptr);
}

// A mode change ends the drawing being made (the strategy keeps or drops
// it by its points); without one nothing is ended.
TEST_F(ChartPanelCommandsTest, AModeChangeEndsTheDrawingBeingMade) {
    auto panel = makePanel();
    auto strategy = std::make_shared<EndingStrategy>();
    panel->chart->newToolStrategy = strategy;
    panel->commands->flagsChanged(Qt::MetaModifier);
    EXPECT_EQ(strategy->finished, 0);
    strategy->startTool(DataCacheToolToolType::line);
    panel->commands->flagsChanged(Qt::NoModifier);
    EXPECT_EQ(strategy->finished, 1);
    strategy->startTool(DataCacheToolToolType::line);
    panel->commands->setMouseTrading(true);
    EXPECT_EQ(strategy->finished, 2);
    EXPECT_FALSE(strategy->currentTool);
}

TEST_F(ChartPanelCommandsTest, ContextMenuFollowsTheChartsState) {
    // No chart: an empty menu.
    ChartPanelViewController unloaded(context_, services());
    EXPECT_TRUE(unloaded.chartContextMenu()->actions().isEmpty());

    auto panel = makePanel();
    Chart& chart = *panel->chart;
    chart.infoWindowRenderer->setMode(InfoWindowModeType::attached);
    std::unique_ptr<QMenu> menu = panel->chartContextMenu();
    ASSERT_TRUE(menu);

    // Info window: the attached entry alone is checked.
    QAction* info = entryTitled(*menu, titleOf("chart.infoWindow"));
    ASSERT_TRUE(info && info->menu());
    std::vector<bool> checks;
    for (QAction* entry : info->menu()->actions()) {
        checks.push_back(entry->isChecked());
    }
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));

    // Data types: four on a chart of minutes, three on a tick chart.
    QAction* dataTypes = entryTitled(*menu, titleOf("chart.dataType"));
    ASSERT_TRUE(dataTypes && dataTypes->menu());
    EXPECT_EQ(dataTypes->menu()->actions().size(), 4);
    // Choosing byAsk (tag 3) changes the model's type.
    dataTypes->menu()->actions().at(3)->trigger();
    EXPECT_EQ(chart.model->chartHistoryType, ChartHistoryTypeEnum::byAsk);

    // The tools: no separator or move entry but the one after
    // stay-in-drawing-mode.
    QAction* tools = entryTitled(*menu, titleOf("chart.tools.menu.title"));
    ASSERT_TRUE(tools && tools->menu());
    int separators = 0;
    bool lastWasStay = false;
    for (QAction* entry : tools->menu()->actions()) {
        if (entry->isSeparator()) {
            ++separators;
            EXPECT_TRUE(lastWasStay);
        }
        auto* item = dynamic_cast<ChartContextMenuItem*>(entry);
        lastWasStay =
            item && item->chartAction && item->chartAction->type() == ChartActionEnum::setStayInDrawingMode;
        if (item && item->chartAction) {
            EXPECT_NE(item->chartAction->type(), ChartActionEnum::move);
        }
    }
    EXPECT_EQ(separators, 1);

    // Block entries follow a change made while the menu was closed.
    QAction* view = entryTitled(*menu, titleOf("chart.view"));
    ASSERT_TRUE(view && view->menu());
    auto* nextBar =
        dynamic_cast<ChartContextMenuItem*>(entryTitled(*view->menu(), titleOf("chart.timeToNextBar")));
    ASSERT_NE(nextBar, nullptr);
    const bool before = chart.timeToNextBarRenderer->visible();
    nextBar->trigger();
    nextBar->trigger();
    EXPECT_EQ(chart.timeToNextBarRenderer->visible(), before);
    chart.timeToNextBarRenderer->setVisible(!before);
    Q_EMIT view->menu()->aboutToShow();
    EXPECT_EQ(nextBar->isChecked(), !before);
    // The chart order entry's entry shows and hides the column beside the
    // chart, and the toolbar button follows.
    auto* orderEntry = dynamic_cast<ChartContextMenuItem*>(
        entryTitled(*view->menu(), titleOf("property.group.chartTrading")));
    ASSERT_NE(orderEntry, nullptr);
    ASSERT_TRUE(panel->tradingController);
    EXPECT_TRUE(orderEntry->isEnabled());
    const bool columnHidden = panel->tradingController->isHidden();
    orderEntry->trigger();
    EXPECT_EQ(panel->tradingController->isHidden(), !columnHidden);
    ASSERT_NE(panel->oeTradingButton, nullptr);
    EXPECT_EQ(panel->oeTradingButton->isChecked(), columnHidden);
    orderEntry->trigger();
    EXPECT_EQ(panel->tradingController->isHidden(), columnHidden);

    // On a tick chart of a tick aggregation the styles are disabled and
    // three data types are offered.
    panel->performHotKeyAction(HotKeyAction::setTickPeriod, -1);
    std::unique_ptr<QMenu> tickMenu = panel->chartContextMenu();
    QAction* style = entryTitled(*tickMenu, titleOf("chart.style"));
    ASSERT_NE(style, nullptr);
    EXPECT_FALSE(style->isEnabled());
    QAction* tickTypes = entryTitled(*tickMenu, titleOf("chart.dataType"));
    ASSERT_TRUE(tickTypes && tickTypes->menu());
    EXPECT_EQ(tickTypes->menu()->actions().size(), 3);
}

// Settings restored in one batch: the chart loads once at the end, however
// many values change; without a chart the bracket does nothing.
TEST_F(ChartPanelCommandsTest, RestoringSettingsReloadsOnceAtTheEnd) {
    ChartPanelViewController unloaded(context_, services());
    unloaded.propertiesWillLoad();
    unloaded.propertiesDidLoad();
    EXPECT_FALSE(unloaded.chart);

    auto panel = makePanel();
    CommandsChart& chart = chartOf(*panel);
    chart.loads.clear();
    panel->propertiesWillLoad();
    for (int at = 0; at < 20; ++at) {
        // Twenty values that each would load the chart.
        if (at % 2 == 0) {
            panel->commands->dataType(at % 4 == 0 ? 1 : 2);
        } else {
            panel->performHotKeyAction(at % 4 == 1 ? HotKeyAction::set15mPeriod : HotKeyAction::set30mPeriod,
                                       -1);
        }
    }
    EXPECT_TRUE(chart.loads.empty());
    panel->propertiesDidLoad();
    EXPECT_EQ(chart.loads.size(), 1u);
    EXPECT_EQ(chart.refreshTimeFrameInfo->period, 30);
}

} // namespace
} // namespace quantelo
