// The chart panel over a fake data cache: the time frame of each kind of
// aggregation, the stored state of both layouts, the connection's pause
// and reload, the account selector, the menus, the shared aggregations list
// and the period texts.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"
#include "../FakeIndicator.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/library/LineTools.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartSeriesDataConverter.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/Point.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "controls/buttons/QLButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "controls/datasource/DataSourceQuoteStore.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/SettablePopupButton.h"
#include "controls/views/ImageUtils.h"
#include "history/TFAggregationModeRenko.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectAccountView.h"
#include "platform/JsonFileStore.h"
#include "platform/NamedImage.h"
#include "platform/NotificationCenter.h"
#include "platform/mvc/MVCModelItemBase.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/Pen.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/FundingRateMarkupPlan.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Builds a Renko aggregation whose extension and inversion, 40 and 30, differ from the 100 and 100
// that most rows of the time frame table expect, so a test can tell whether a frame took them over
// or replaced them. The value multiplies the base it builds from: renko(2, 60) stands for bricks
// built from 120 minutes, and a base of 0 means ticks.
std::shared_ptr<ChartAggregation> renko(std::int64_t value, std::int64_t buildsFrom,
                                        RenkoStyle style = RenkoStyle::classic, std::int64_t brick = 10) {
    auto aggregation = ChartAggregation::make(ChartAggregationType::renko, value, 1);
    aggregation->setBuildsFrom(buildsFrom);
    aggregation->setStyle(style);
    aggregation->setBrickSize(brick);
    aggregation->setRExtension(40);
    aggregation->setInversion(30);
    return aggregation;
}

// A chart that notes its loads and stops instead of asking a session.
class CountingChart : public Chart {
public:
    using Chart::Chart;
    // The base class is not called, so no history is requested; the override only notes the force
    // flag and copies the current frame into the inherited refreshTimeFrameInfo. Bars therefore
    // never arrive by themselves: a test that needs them puts them in by hand and then calls
    // processLoadedHistory.
    void loadHistory(bool force) override {
        loads.push_back(force);
        refreshTimeFrameInfo = timeFrameInfo();
    }
    void cancelHistoryLoading() override { ++cancels; }
    // One entry for each load, holding its force flag. Comparing the whole vector with {false}
    // checks two things at once: that exactly one load ran and that it was not forced.
    std::vector<bool> loads;
    int cancels = 0;
    std::vector<int> keys;

protected:
    // The key is noted before the base class handles it, so the list holds what reached the chart
    // whether or not the chart did anything with it, and the normal handling still runs
    // afterwards.
    void keyPressEvent(QKeyEvent* event) override {
        keys.push_back(event->key());
        Chart::keyPressEvent(event);
    }
};

// Holds one small session: account 7, EUR/USD as (1, 1001), a cache that knows both, and a
// notification centre. Tests shape a case by changing context_, the cache or the branding before
// they build a panel, and by posting session notices through notifications_ afterwards.
class ChartPanelTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;

    void SetUp() override {
        // Runs before anything else in the fixture, because Qt cannot create widgets such as the
        // panel without an application object. The plain tests further down that need it call it
        // themselves, as they have no SetUp.
        test::chartApplication();
        account_ = std::make_shared<Account>();
        account_->accountID = kAccount;
        account_->spreadPlanID = 3;
        symbolID_ = SymbolID(1, 1001);
        symbol_ = test::SymbolBuilder().id(symbolID_).name("EUR/USD").tickSize(0.0001, 4).shared();
        cache_ = std::make_shared<DataCache>();
        // The dictionaries take the value first and the key second, here and in the symbol
        // dictionary below.
        cache_->accountsDictionary.setValue(account_, kAccount);
        cache_->setMainUsersAccount(account_);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        notifications_ = std::make_shared<NotificationCenter>();
        // The lambda keeps its own shared pointer to this cache. Later changes to the contents of
        // the cache, such as an added account or a replaced symbol dictionary, are seen through
        // it; pointing cache_ at another object would not be.
        context_.lookups = SessionLookups([cache = cache_] { return cache; });
        context_.notifications = notifications_;
    }

    // The order of the three aggregations fixes the indexes the tests choose by. The time selector
    // puts its title at 0, so one tick is 1, one minute is 2 and five minutes is 3; a new entry in
    // front would shift these and change what aggregationItemSelected(2) means.
    ChartPanelServices services() {
        ChartPanelServices services;
        services.aggregations = [] {
            return ChartAggregationList{ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                                        ChartAggregation::make(ChartAggregationType::time, 1, 1),
                                        ChartAggregation::make(ChartAggregationType::time, 5, 1)};
        };
        // Supplies the counting chart in place of the ordinary one. The cast in counting() depends
        // on it, so a test that swaps this factory for another can no longer use that helper.
        services.makeChart = [](ChartServices chartServices, QWidget* parent) -> std::unique_ptr<Chart> {
            return std::make_unique<CountingChart>(std::move(chartServices), parent);
        };
        return services;
    }

    // A panel of EUR/USD and the account, loaded.
    std::unique_ptr<ChartPanelViewController> makePanel(const nlohmann::json* state = nullptr) {
        // The steps are ordered. The stored state is read first, so that the instrument and
        // account set afterwards win over whatever it holds, and the view is loaded last, because
        // loading is when the chart gets its first frame and starts its first load. A panel loaded
        // without an instrument has no frame at all.
        auto panel = std::make_unique<ChartPanelViewController>(context_, services());
        if (state != nullptr) {
            panel->initFromDecoder(*state);
        }
        panel->setSelectedSymbolID(symbolID_);
        panel->selectedAccountID = kAccount;
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        return panel;
    }

    // Call it only once the view is loaded, since it dereferences the panel's chart. The cast is
    // to a reference, so a chart of another class throws std::bad_cast instead of giving null.
    static CountingChart& counting(ChartPanelViewController& panel) {
        return dynamic_cast<CountingChart&>(*panel.chart);
    }

    nlohmann::json storedPanelWithRecords(const std::vector<std::shared_ptr<BaseInterval>>& bars);

    // The smallest state the panel accepts: removing one of these three keys makes initFromDecoder
    // throw. Keys such as "period" are absent on purpose, so a test sees their defaults unless it
    // sets them. The text round trip turns the ordered form into the plain json type the decoder
    // takes.
    static nlohmann::json templateState() {
        nlohmann::ordered_json state;
        state["chartId"] = 0;
        state["currentAggregation"] =
            encodedAggregation(*ChartAggregation::make(ChartAggregationType::time, 5, 1));
        state["snapToCandle"] = true;
        return nlohmann::json::parse(state.dump());
    }

    // The panel's posted retitling runs on this thread.
    test::ScopedManualMainQueue main_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<DataCache> cache_;
    // The same centre the panel gets through context_, so a notice posted here reaches the panel
    // as one from the session would.
    std::shared_ptr<NotificationCenter> notifications_;
    PanelContext context_;
};

// timeFrameFor is static, so the mapping from aggregation to frame is checked without a panel, a
// cache or the fixture.
TEST(ChartPanelTimeFrameTest, EachAggregationGivesItsPeriodModeAndSession) {
    struct Case {
        const char* name;
        std::shared_ptr<ChartAggregation> aggregation;
        std::int64_t period;
        bool renko;
        double extension;
        double inversion;
    };
    // The period carries the unit in its sign. Minutes are positive and multiply, as 4 x 60 gives
    // 240 and Renko 2 x 60 gives 120; ticks are negative, as 10 ticks give -10; a single tick
    // gives 0. Although each Renko row is built with 40 and 30, only the last one, advancedClassic
    // with value 2, is expected to keep them, and the others come out as 100 and 100.
    const std::vector<Case> cases = {
        {"tick 1", ChartAggregation::make(ChartAggregationType::tick, 1, 0), 0, false, 0, 0},
        {"tick 10", ChartAggregation::make(ChartAggregationType::tick, 10, 0), -10, false, 0, 0},
        {"time 1 x 5", ChartAggregation::make(ChartAggregationType::time, 5, 1), 5, false, 0, 0},
        {"time 60 x 4", ChartAggregation::make(ChartAggregationType::time, 4, 60), 240, false, 0, 0},
        {"renko ticks x 1", renko(1, 0), 0, true, 100, 100},
        {"renko ticks x 2", renko(2, 0), -2, true, 100, 100},
        {"renko 60 x 2", renko(2, 60), 120, true, 100, 100},
        {"advanced, brick 1, value 1", renko(1, 1, RenkoStyle::advancedHighLow, 1), 1, true, 100, 100},
        {"advanced, brick 1, value 2", renko(2, 1, RenkoStyle::advancedClassic, 1), 2, true, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeFrameInfo frame =
            ChartPanelViewController::timeFrameFor(*c.aggregation, SymbolID(1, 1001), QuoteBarType::bid, 3);
        EXPECT_EQ(frame.period, c.period);
        EXPECT_EQ(frame.spreadPlanID, std::optional<std::int64_t>(3));
        // Renko frames are limited to the main session and the tick and time frames are not, so
        // the one flag of the row answers both this check and the data type below.
        EXPECT_EQ(frame.onlyMainSession, c.renko);
        EXPECT_EQ(frame.chartDataType() == ChartDataType::renko, c.renko);
        if (c.renko) {
            // The mode is rebuilt from the frame's additional key, so this also checks that
            // extension, inversion and brick size survive being written into that key and read out
            // of it. Tick and time rows skip it.
            const TFAggregationModeRenko mode(frame.aggregationMode->additionalKey());
            EXPECT_EQ(mode.rExtension, c.extension);
            EXPECT_EQ(mode.rInversion, c.inversion);
            EXPECT_EQ(mode.size, static_cast<double>(c.aggregation->brickSize()));
        }
    }
}

// The chart reads alerts, profit and asset steps of the session and the
// watermark, logos and aggregation kinds of the branding through the panel.
TEST_F(ChartPanelTest, TheChartsServicesComeFromTheContextAndTheBranding) {
    // The branding is one object shared by the whole process, so the values changed here are
    // remembered first and put back at the end; otherwise later tests would see only two
    // aggregation kinds.
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const auto allowedBefore = branding.allowedChartAggregations;
    const WatermarkMode watermarkBefore = branding.defaultWatermarkMode;
    // Renko is left out and time stands before tick, so the comparisons below would notice both a
    // list that ignores the branding and one that was sorted again.
    branding.allowedChartAggregations = {ChartAggregationType::time, ChartAggregationType::tick};
    branding.defaultWatermarkMode = WatermarkMode::none;
    auto asset = std::make_shared<AssetType>("USD");
    asset->minChange = 0.05;
    cache_->assetTypeByNameDictionary.setValue(asset, "USD");
    std::optional<MarketOperationType> side;
    double quantity = 0;
    context_.profitForClose = [&](const SymbolInfo&, const Account&, MarketOperationType s, double q,
                                  double open, double close) -> std::optional<double> {
        side = s;
        quantity = q;
        return open - close;
    };

    bool plainNumbers = true;
    // Captured by reference, so that changing the variable once the panel exists shows whether the
    // overlay asks for the setting each time or remembers its first answer.
    context_.trading.disableRegionalFormattingNumbers = [&plainNumbers] { return plainNumbers; };

    auto panel = makePanel();
    const ChartServices& chart = panel->chart->services();
    // The trading overlay reads the session's cache, the centre and the
    // number setting of the context.
    const TradingToolsRenderer& overlay = *panel->chart->tradingToolsRenderer;
    // Each service is checked for being set before it is called, since calling an empty
    // std::function throws and would hide which service is missing.
    ASSERT_TRUE(overlay.services.dataCache);
    EXPECT_EQ(overlay.services.dataCache(), cache_);
    EXPECT_EQ(overlay.services.notifications, notifications_);
    // The setting is worded as a negative: true disables regional formatting, so the overlay
    // answers false here and true once plainNumbers is cleared.
    EXPECT_FALSE(overlay.regionalFormatting());
    plainNumbers = false;
    EXPECT_TRUE(overlay.regionalFormatting());
    EXPECT_EQ(overlay.symbol(), symbol_);
    EXPECT_EQ(overlay.mainWindow(), panel->chart->mainWindow.get());
    ASSERT_TRUE(chart.allowAlerts);
    EXPECT_FALSE(chart.allowAlerts());
    // The rule is changed on the account after the panel was built, and the service gives the new
    // answer at once: it looks the rule up when called and keeps no copy from loading.
    account_->rules.allowAlorts = true;
    EXPECT_TRUE(chart.allowAlerts());
    ASSERT_TRUE(chart.estimatedProfit);
    EXPECT_EQ(chart.estimatedProfit(*symbol_, *account_, 1.5, 1.25), std::optional<double>(0.25));
    EXPECT_EQ(side, MarketOperationType::sell);
    EXPECT_EQ(quantity, 1.0);
    ASSERT_TRUE(chart.assetMinChange);
    EXPECT_EQ(chart.assetMinChange("USD"), std::optional<double>(0.05));
    // No asset type named EUR is in the cache, and the answer is then empty, not zero, so that a
    // caller can tell an unknown asset from one without a smallest step.
    EXPECT_EQ(chart.assetMinChange("EUR"), std::nullopt);
    EXPECT_EQ(chart.defaultWatermarkMode, WatermarkMode::none);
    const std::vector<ChartAggregationType> allowed = {ChartAggregationType::time,
                                                       ChartAggregationType::tick};
    EXPECT_EQ(chart.allowedChartAggregations, allowed);
    // The panel's aggregation, stored or new, offers the branding's kinds.
    EXPECT_EQ(panel->currentAggregation->allowedTypes(), allowed);
    const nlohmann::json state = templateState();
    // This panel never loads its view. The allowed kinds must therefore be put on the aggregation
    // while the state is decoded, not when the chart is created.
    ChartPanelViewController restored(context_, services());
    restored.initFromDecoder(state);
    EXPECT_EQ(restored.currentAggregation->allowedTypes(), allowed);

    // A branding that names no kinds offers all three.
    branding.allowedChartAggregations.clear();
    EXPECT_EQ(ChartPanelViewController::allowedAggregationTypes(), ChartAggregation::allTypes());
    branding.allowedChartAggregations = allowedBefore;
    branding.defaultWatermarkMode = watermarkBefore;
}

// A test build publishes the chart's snapshot under the branding's test mode only.
TEST_F(ChartPanelTest, TheChartPublishesItsSnapshotInTestModeOnly) {
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const bool before = branding.testMode;
    // Each mode gets a panel of its own, built after the switch is set, so the check does not
    // depend on a chart noticing a change of mode later on.
    for (bool testMode : {true, false}) {
        branding.testMode = testMode;
        auto panel = makePanel();
        EXPECT_EQ(panel->chart->services().testMode, testMode);
        panel->chart->resize(400, 300);
        panel->chart->frameChanged();
        // Grabbing paints the chart although the panel is never shown. The accessible texts are
        // looked at after this painting, with a size and a frame set beforehand, so that there is
        // something to publish.
        panel->chart->grab();
        EXPECT_EQ(panel->chart->accessibleName() == QStringLiteral("ChartAccessibilityID"), testMode);
        EXPECT_EQ(panel->chart->accessibleDescription().isEmpty(), !testMode);
    }
    branding.testMode = before;
}

// The add-indicator button opens the lookup over the panel's chart, with the
// run's properties and without the branding's forbidden indicators.
TEST_F(ChartPanelTest, TheAddIndicatorButtonOpensTheLookupOverTheChart) {
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const auto forbiddenBefore = branding.forbiddenIndicators;
    branding.forbiddenIndicators = {"RSI"};
    // The fixture leaves the properties empty; this test fills them so that it can compare the
    // manager handed to the lookup with the one the context holds.
    context_.properties = std::make_shared<PropertyManager>();
    struct Call {
        Chart* chart;
        PropertyManager* manager;
        std::vector<std::string> forbidden;
        QWidget* parent;
    };
    std::vector<Call> calls;
    ChartPanelServices withLookup = services();
    // Replaces the opening of the lookup with a note of its arguments, so no window appears and
    // the test can check who was passed. The pointers are kept only for comparison while the panel
    // is alive.
    withLookup.openIndicatorLookup = [&](Chart& chart, PropertyManager* manager,
                                         const std::vector<std::string>& forbidden, QWidget* parent) {
        calls.push_back({&chart, manager, forbidden, parent});
    };
    ChartPanelViewController panel(context_, std::move(withLookup));
    panel.setSelectedSymbolID(symbolID_);
    panel.loadViewIfNeeded();
    ASSERT_TRUE(panel.addIndicatorButton);
    // click() emits its signal before it returns, and the single recorded call can be checked on
    // the next line without running an event loop.
    panel.addIndicatorButton->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].chart, panel.chart.get());
    EXPECT_EQ(calls[0].manager, context_.properties.get());
    EXPECT_EQ(calls[0].forbidden, std::vector<std::string>{"RSI"});
    EXPECT_EQ(calls[0].parent, &panel);
    branding.forbiddenIndicators = forbiddenBefore;
}

// The panel is built by hand because makePanel would set an instrument. With none, the chart
// exists but has no frame, and choosing an aggregation neither creates a frame nor starts a load.
TEST_F(ChartPanelTest, WithoutAnInstrumentNoTimeFrameCommandRuns) {
    auto panel = std::make_unique<ChartPanelViewController>(context_, services());
    panel->loadViewIfNeeded();
    ASSERT_TRUE(panel->chart);
    EXPECT_FALSE(panel->chart->timeFrameInfo());
    panel->aggregationChosen(*ChartAggregation::make(ChartAggregationType::time, 1, 1));
    EXPECT_FALSE(panel->chart->timeFrameInfo());
    EXPECT_TRUE(counting(*panel).loads.empty());
}

TEST_F(ChartPanelTest, LoadingGivesTheChartTheAggregationsFrameAndATimeSelectorEntry) {
    auto panel = makePanel();
    ASSERT_TRUE(panel->chart->timeFrameInfo());
    // No state was given, so the five minutes are the panel's own default aggregation.
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 5);
    EXPECT_EQ(panel->chart->timeFrameInfo()->symbolId, symbolID_);
    EXPECT_EQ(panel->chart->model->account(), account_);
    // Loading the panel must cause exactly one load, not one for the instrument, one for the
    // account and one for the frame.
    EXPECT_EQ(counting(*panel).loads, std::vector<bool>{false});
    EXPECT_EQ(panel->name(), QStringLiteral("Chart ") + QString::fromStdString(symbol_->fullSymbolName()));
    // The title, the three shared aggregations, a separator, the editor.
    ASSERT_EQ(panel->timeSelector->count(), 6);
    EXPECT_EQ(panel->timeSelector->currentIndex(), 0);
    EXPECT_EQ(panel->timeSelector->currentText().toStdString(), panel->currentAggregation->displayName());

    // The title chooses nothing; "1 minute" from the time selector, then one
    // tick.
    panel->aggregationItemSelected(0);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 5);
    // Index 2 is the second shared aggregation, since the title takes index 0. After the choice
    // the selector goes back to index 0, where the title now names the chosen aggregation, so
    // currentIndex never tells which one is active.
    panel->aggregationItemSelected(2);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 1);
    EXPECT_EQ(panel->timeSelector->currentIndex(), 0);
    panel->aggregationItemSelected(1);
    EXPECT_EQ(panel->chart->timeFrameInfo()->period, 0);
    EXPECT_EQ(panel->currentAggregation->type(), ChartAggregationType::tick);
    // Three loads in total: one from loading the panel, one for the minute and one for the tick.
    // Choosing the title added none.
    EXPECT_EQ(counting(*panel).loads.size(), 3u);
    EXPECT_TRUE(panel->periodTypeButton->isHidden());

    // Renko from the pop-up's seam: the period pop-up shows; back to time
    // hides it.
    panel->aggregationChosen(*renko(10, 1));
    // An aggregation can come from outside the selector's list. The entry count stays at 6 and
    // just the title changes, so the shared list is not altered by what one panel shows.
    EXPECT_EQ(panel->chart->timeFrameInfo()->chartDataType(), ChartDataType::renko);
    EXPECT_FALSE(panel->periodTypeButton->isHidden());
    // An aggregation the list lacks shows as the title only.
    EXPECT_EQ(panel->timeSelector->count(), 6);
    EXPECT_EQ(panel->timeSelector->currentText().toStdString(), panel->currentAggregation->displayName());
    panel->aggregationChosen(*ChartAggregation::make(ChartAggregationType::time, 5, 1));
    EXPECT_TRUE(panel->periodTypeButton->isHidden());
}

TEST_F(ChartPanelTest, StoredStateReadsAndFailsAsTheKeysSay) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        bool fails;
    };
    // Rows that fail are the required keys missing or of the wrong type. Rows that pass must all
    // end in the same values as the untouched template, which is why one set of checks after the
    // loop's decode serves every one of them.
    const std::vector<Case> cases = {
        {"template", [](nlohmann::json&) {}, false},
        {"no chartId", [](nlohmann::json& s) { s.erase("chartId"); }, true},
        {"no currentAggregation", [](nlohmann::json& s) { s.erase("currentAggregation"); }, true},
        {"no snapToCandle", [](nlohmann::json& s) { s.erase("snapToCandle"); }, true},
        {"chartId text", [](nlohmann::json& s) { s["chartId"] = "1"; }, true},
        // Numbers no 64-bit integer holds, or with a fraction, read as the
        // key's default.
        {"period 1e300", [](nlohmann::json& s) { s["period"] = 1e300; }, false},
        {"chartId -1e300", [](nlohmann::json& s) { s["chartId"] = -1e300; }, false},
        {"period 2.5", [](nlohmann::json& s) { s["period"] = 2.5; }, false},
        {"infoWindowDocked 1e19", [](nlohmann::json& s) { s["infoWindowDocked"] = 1e19; }, false},
        {"aggregation value 1e300", [](nlohmann::json& s) { s["currentAggregation"]["value"] = 1e300; },
         false},
        {"period 5.0", [](nlohmann::json& s) { s["period"] = 5.0; }, false},
        {"nulls",
         [](nlohmann::json& s) {
             for (const char* key : {"period", "toolBarRenderer", "lastBounds", "infoWindowDocked",
                                     "periodDesc", "hideDataSourceWidget"}) {
                 s[key] = nullptr;
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new template for each row, because the edit changes it in place and would otherwise
        // carry over to the next row.
        nlohmann::json state = templateState();
        c.edit(state);
        ChartPanelViewController panel(context_, services());
        if (c.fails) {
            // The library's common exception type is expected, so the row passes both for a
            // missing key and for a key of the wrong type.
            EXPECT_THROW(panel.initFromDecoder(state), nlohmann::json::exception);
            continue;
        }
        EXPECT_NO_THROW(panel.initFromDecoder(state));
        // The template has no "period", so 5 is the default. A stored 2.5 has to end up here as
        // well: it is refused as a whole and not cut down to 2. The stored 5.0 has no fraction and
        // gives 5 either way.
        EXPECT_EQ(panel.period, 5);
        EXPECT_EQ(panel.oldChartId, 0);
        EXPECT_TRUE(panel.hideDataSourceWidget);
        // The row with 1e19 lies beyond the largest signed 64-bit number, about 9.22e18, and must
        // read as not docked even though it is not zero.
        EXPECT_FALSE(panel.infoWindowDocked);
        EXPECT_TRUE(sameAggregation(*panel.currentAggregation,
                                    *ChartAggregation::make(ChartAggregationType::time, 5, 1)));
    }

    // "periodDesc" counts for Renko only; "hideDataSourceWidget" false is kept.
    nlohmann::json state = templateState();
    state["periodDesc"] = {{"period", 10080}, {"koef", 2}};
    state["hideDataSourceWidget"] = false;
    // The stored period is 15 while the aggregation says 5 minutes. The panel keeps the stored
    // number as it reads it and does not derive it from the aggregation.
    state["period"] = 15;
    ChartPanelViewController timePanel(context_, services());
    timePanel.initFromDecoder(state);
    EXPECT_EQ(timePanel.periodDescription, PeriodDesc{});
    EXPECT_FALSE(timePanel.hideDataSourceWidget);
    EXPECT_EQ(timePanel.period, 15);
    // Only the aggregation is swapped; the rest of the state, "periodDesc" included, is the one
    // the time panel has just ignored. The difference in result is thus due to the aggregation's
    // type alone.
    state["currentAggregation"] = nlohmann::json::parse(encodedAggregation(*renko(2, 1)).dump());
    ChartPanelViewController renkoPanel(context_, services());
    renkoPanel.initFromDecoder(state);
    EXPECT_EQ(renkoPanel.periodDescription, (PeriodDesc{10080, 2}));
    EXPECT_TRUE(sameAggregation(*renkoPanel.currentAggregation, *renko(2, 1)));
}

TEST_F(ChartPanelTest, SavesRoundTripInBothLayoutsAndANeverShownPanelKeepsItsFields) {
    auto panel = makePanel();
    panel->aggregationItemSelected(2);
    // Saving twice in a row must give the same windows, since writing a panel may not change it or
    // add its records a second time.
    const nlohmann::ordered_json first = panel->encoded();
    const nlohmann::ordered_json second = panel->encoded();
    EXPECT_EQ(first.at("windowEncoders"), second.at("windowEncoders"));
    EXPECT_EQ(first.at("windowEncoders").size(), 1u);
    EXPECT_EQ(first.at("chartId"), panel->chart->chartId);
    EXPECT_EQ(first.at("period"), 1);
    // A loaded panel writes its panes under "windowEncoders" and leaves out the keys of the older
    // layout, so that a file never holds the same drawings and indicators in two places.
    EXPECT_FALSE(first.contains("indicators"));
    EXPECT_FALSE(first.contains("drawingsInSubWindows"));

    // Read back: the stored id is the old one; the new chart draws another.
    const nlohmann::json stored = nlohmann::json::parse(first.dump());
    auto restored = makePanel(&stored);
    // The new chart gets an id of its own, and the stored id is kept as oldChartId. It is needed
    // to recognise the drawings that belonged to the stored chart and bind them to the new one.
    EXPECT_EQ(restored->oldChartId, panel->chart->chartId);
    EXPECT_TRUE(sameAggregation(*restored->currentAggregation,
                                *ChartAggregation::make(ChartAggregationType::time, 1, 1)));
    EXPECT_EQ(restored->chart->timeFrameInfo()->period, 1);

    // Never shown: its own fields are written and read again.
    ChartPanelViewController hidden(context_, services());
    nlohmann::json older = stored;
    // Two indicator records, one without a "type". Nothing can be made from a record that names no
    // type, so it is dropped and the list ends with one entry, without failing the whole panel.
    older["indicators"] = nlohmann::json::array({{{"type", "SMA"}}, {{"name", "no type"}}});
    older["scaleInSubWindows"] = {{"0", false}};
    hidden.initFromDecoder(older);
    EXPECT_EQ(hidden.indicatorList.size(), 1u);
    ASSERT_TRUE(hidden.scaleInSubWindows);
    // The view was never loaded, so there is no chart to ask and the panel writes from its own
    // fields. The second read is compared with the first panel, which shows that a workspace saved
    // before a panel was ever opened does not lose its contents.
    const nlohmann::json again = nlohmann::json::parse(hidden.encoded().dump());
    ChartPanelViewController reread(context_, services());
    ASSERT_NO_THROW(reread.initFromDecoder(again));
    EXPECT_EQ(reread.oldChartId, hidden.oldChartId);
    EXPECT_TRUE(sameAggregation(*reread.currentAggregation, *hidden.currentAggregation));
    EXPECT_EQ(reread.period, hidden.period);
    EXPECT_EQ(reread.windowEncoders.size(), hidden.windowEncoders.size());
}

// A panel file with an unreadable indicator and an unreadable drawing among
// good drawings: the panel comes back with the good ones, the file as it was
// is kept beside it, and the user is told which records were left out.
TEST_F(ChartPanelTest, AFileWithBadRecordsRestoresTheRestAndNamesWhatItLeftOut) {
    // The line tool is registered before one is made by type and before the file is read back, as
    // the reader has to find its class by name.
    registerLineTools();
    ToolViewEncoder line;
    line.tool = DataCacheTool::makeForType(DataCacheToolToolType::line);
    const nlohmann::json good = nlohmann::json::parse(line.toJson().dump());
    nlohmann::json state = templateState();
    // Plain numbers take the place of records: 3 as the only indicator, and 5 between two good
    // drawings. The good one after the bad one matters, because it shows that reading goes on past
    // the failure.
    state["windowEncoders"] =
        nlohmann::json::array({{{"indicators", nlohmann::json::array({3})},
                                {"toolViews", nlohmann::json::array({good, 5, good})}}});
    // The process id in the folder name keeps test runs going on at the same time from deleting
    // each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chart-salvage-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WindowObject node;
    node.contentClassName = ChartPanelViewController::kRegistryName;
    node.id = 3;
    const std::filesystem::path file = folder / (node.panelFileName() + ".json");
    ASSERT_TRUE(writeJsonFile(state.dump(), folder.string(), node.panelFileName()));

    // The registry is the way a workspace brings a panel back: the node's class name picks the
    // factory that registerChartPanel entered, and the context is set for the panels it makes. The
    // test goes this way and not through initFromDecoder, because the report of left-out records
    // and the kept copy come from makeController.
    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    registerChartPanel(registry, services());
    std::string keptAside;
    std::vector<std::string> leftOut;
    std::unique_ptr<BaseViewController> made =
        makeController(registry, node, folder.string(), &keptAside, &leftOut);
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr) << "the panel is its file's, not the template's";
    ASSERT_EQ(panel->windowEncoders.size(), 1U);
    EXPECT_EQ(panel->windowEncoders[0].tools.size(), 2U);
    // Panes and records are counted from one for the user, and separately for each kind: the 5 at
    // index 1 of the drawings becomes "drawing 2".
    EXPECT_EQ(leftOut, (std::vector<std::string>{"pane 1: indicator 1", "pane 1: drawing 2"}));
    EXPECT_EQ(keptAside, file.string() + ".bad");
    // The copy must match the original text byte for byte, including the bad records, since the
    // next save of the panel writes only what could be read. The original file stays where it was.
    EXPECT_EQ(readFileData(file.string() + ".bad"), state.dump());
    EXPECT_TRUE(std::filesystem::exists(file));
    const QString told =
        OpenPanels::unreadablePanelsMessage({}, {QStringLiteral("Chart (pane 1: drawing 2)")});
    EXPECT_NE(told.indexOf(QStringLiteral("pane 1: drawing 2")), -1) << told.toStdString();
    std::filesystem::remove_all(folder);
}

// A panel file as the terminal writes it: a chart of EUR/USD with a trend
// line, a horizontal line, a rectangle, a Fibonacci retracement and a long
// position over the last 120 of the given bars, a moving average and
// Bollinger bands over the price and a MACD in a pane of its own.
nlohmann::json
ChartPanelTest::storedPanelWithRecords(const std::vector<std::shared_ptr<BaseInterval>>& bars) {
    Chart::registerToolLibrary();
    auto panel = makePanel();
    // The bars must number at least 120, as this is an unsigned subtraction. With 120 bars the
    // drawings start at bar 0; with 400 they start at bar 280, so they sit at the recent end of
    // the history in both cases.
    const std::size_t first = bars.size() - 120;
    // Turns a bar number and a height into a chart point: the bar's time in milliseconds and its
    // close plus the height. For the line's first end over 400 bars, bar 20 is bar 300 of the
    // history, 12 above its close.
    const auto at = [&bars, first](int bar, double above) {
        const BaseInterval& interval = *bars[first + static_cast<std::size_t>(bar)];
        return std::make_shared<Point>(
            std::vector<double>{static_cast<double>(interval.leftTimeTicks), interval.close + above});
    };
    struct Drawn {
        DataCacheToolToolType type;
        std::vector<std::pair<int, double>> points; // bar, height above its close
    };
    const std::vector<Drawn> drawn = {
        {DataCacheToolToolType::line, {{20, 12}, {80, 12}}},
        {DataCacheToolToolType::horizontalLine, {{50, -25}}},
        {DataCacheToolToolType::rectangle, {{30, -8}, {45, -16}}},
        {DataCacheToolToolType::fibonacciRetracement, {{60, 0}, {90, 20}}},
        {DataCacheToolToolType::longPosition, {{95, 0}, {105, 6}, {105, -4}}},
    };
    std::map<int, std::vector<std::shared_ptr<DataCacheTool>>> drawings;
    for (const Drawn& d : drawn) {
        auto tool = DataCacheTool::makeForType(d.type);
        tool->assignedSymbol = symbol_;
        tool->chartId = panel->chart->chartId;
        // Stops at the shorter of the tool's own points and the listed ones, so a tool with more
        // points than the table gives keeps its initial values for the rest.
        for (int i = 0; i < tool->points.count() && i < static_cast<int>(d.points.size()); ++i) {
            tool->points.setPoint(
                at(d.points[static_cast<std::size_t>(i)].first, d.points[static_cast<std::size_t>(i)].second),
                i);
        }
        // Key 0 is the price pane. The order of the table is kept, so in the stored file the line
        // is drawing 0 and the rectangle drawing 2; the picture test below edits them by these
        // positions.
        drawings[0].push_back(tool);
    }
    panel->chart->restoreTools(drawings);
    for (const char* key : {"indicators.name.SMA", "indicators.name.BB", "indicators.name.MACD"}) {
        // EXPECT and not ASSERT, because googletest's ASSERT macros return from the function
        // without a value and cannot be used in one that returns json.
        EXPECT_TRUE(panel->chart->addIndicator(IndicatorsBox::createIndicator(key))) << key;
    }
    return nlohmann::json::parse(panel->encoded().dump());
}

// The place of every integer of a stored panel, one for each key of each
// kind of record (a drawing's or an indicator's class, the panel): the
// drawing or indicator it sits in, if any.
struct IntegerPlace {
    // Points at one integer inside the stored file, so a test can replace just that value in a
    // copy of the file.
    nlohmann::json::json_pointer path;
    std::string kind;
    // Empty for integers outside a drawing. The test uses it to decide whether a drawing that came
    // back unread is the one whose number was changed.
    std::optional<std::pair<std::size_t, std::size_t>> drawing;   // pane, place
    std::optional<std::pair<std::size_t, std::size_t>> indicator; // pane, place
};

// Walks the file from the root and carries along which record it is in. The place is passed by
// value, so what is set on entering one drawing does not leak into its neighbours; the map is the
// only thing shared by the whole walk.
void collectIntegerPlaces(const nlohmann::json& value, const nlohmann::json::json_pointer& path,
                          IntegerPlace place, std::map<std::string, IntegerPlace>& out) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            collectIntegerPlaces(member, path / key, place, out);
        }
        return;
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Decides whether this array is a pane's list of records. For
            // /windowEncoders/0/toolViews the last step is "toolViews", the pointer above it is
            // /windowEncoders/0, and the one above that is /windowEncoders, so the pane is 0.
            // Other arrays, also those inside a drawing, pass the place on unchanged.
            IntegerPlace inner = place;
            // The root pointer has no last step, and asking for it throws, hence the test for an
            // empty path.
            const std::string parent = path.empty() ? std::string() : path.back();
            const nlohmann::json::json_pointer grand = path.empty() ? path : path.parent_pointer();
            const bool inPane = !grand.empty() && grand.parent_pointer().to_string() == "/windowEncoders";
            const std::size_t pane = inPane ? std::stoul(grand.back()) : 0;
            if (inPane && parent == "toolViews") {
                inner.drawing = std::pair{pane, i};
                inner.kind = "drawing " + value[i].value("type", std::string());
            } else if (inPane && parent == "indicators") {
                inner.indicator = std::pair{pane, i};
                inner.kind = "indicator " + value[i].value("type", std::string());
            }
            collectIntegerPlaces(value[i], path / i, inner, out);
        }
        return;
    }
    // Takes signed and unsigned integers. Fractions, texts and truth values are passed over, as
    // the test is about keys that hold whole numbers.
    if (value.is_number_integer()) {
        // Keyed by the record's kind and the integer's last two steps, so
        // each key of each kind is tried once.
        std::string tail = path.back();
        // Adds the step above the key, which tells apart keys of the same name in different
        // objects. /windowEncoders/0/toolViews/0/tool/rayType gives "tool/rayType", while /period
        // stays "period". An array index becomes N, so the elements of one array share a key and
        // are tried once, not once per element.
        if (const auto parent = path.parent_pointer(); !parent.empty()) {
            const std::string step = parent.back();
            tail = (std::all_of(step.begin(), step.end(), ::isdigit) ? std::string("N") : step) + "/" + tail;
        }
        place.path = path;
        // emplace keeps the first entry for a key and ignores later ones. The second drawing of a
        // kind is therefore not tried again, which keeps the number of restores in the test
        // bounded.
        out.emplace(place.kind + ": " + tail, place);
    }
}

// A number that no integer of its key holds (1e300, -1e300, a fraction,
// beyond 64 bits) anywhere in the file costs no more than the record that
// holds it: the panel is the file's, and every other drawing and indicator
// comes back; the record itself reads with the key's default, or is left
// out and named (an indicator), or kept as it stands (a drawing whose
// instrument is unreadable).
TEST_F(ChartPanelTest, ANumberNoIntegerHoldsCostsAtMostTheRecordThatHoldsIt) {
    // With 120 bars the drawings begin at the first bar. The bars only supply times and prices for
    // the points; they are not stored in the file.
    const nlohmann::json file = storedPanelWithRecords(test::risingMinuteBars(120));
    std::map<std::string, IntegerPlace> places;
    collectIntegerPlaces(file, nlohmann::json::json_pointer(),
                         IntegerPlace{nlohmann::json::json_pointer(), "panel", std::nullopt, std::nullopt},
                         places);
    // Guards against a walk that finds too little: with an empty map the loop below would run no
    // check and still pass. Each place is restored four times, so there are more than 160 rounds.
    ASSERT_GT(places.size(), 40u);
    // Every kind of record is tried, with its own keys.
    for (const char* key :
         {"panel: chartId", "panel: period", "panel: infoWindowDocked", "panel: instrumentLink",
          "panel: accountID", "panel: currentAggregation/value", "panel: symbolId/routeID",
          "panel: toolBarRenderer/toolBarDirection", "drawing LineDataCacheTool: tool/rayType",
          "drawing LongPositionDataCacheTool: tool/calculateType",
          "indicator SMAIndicator: indicator/precision", "indicator BBIndicator: N/dataSourceLowerIndex"}) {
        EXPECT_TRUE(places.contains(key)) << key;
    }

    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    registerChartPanel(registry, services());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chart-numbers-" + std::to_string(QCoreApplication::applicationPid()));
    WindowObject node;
    node.contentClassName = ChartPanelViewController::kRegistryName;
    node.id = 3;
    const std::filesystem::path path = folder / (node.panelFileName() + ".json");
    // Writes the given state as the panel's file and restores it as a workspace would. The folder
    // is emptied each time, so a file or kept copy from the round before cannot influence this
    // one. The result is null if something other than a chart panel came back, and the callers
    // assert on that.
    const auto restore = [&](const nlohmann::json& stored, std::vector<std::string>& leftOut) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(writeJsonFile(stored.dump(), folder.string(), node.panelFileName()));
        std::string keptAside;
        leftOut.clear();
        std::unique_ptr<BaseViewController> made =
            makeController(registry, node, folder.string(), &keptAside, &leftOut);
        EXPECT_TRUE(std::filesystem::exists(path)) << "the file is not refused";
        return std::unique_ptr<ChartPanelViewController>(
            dynamic_cast<ChartPanelViewController*>(made.release()));
    };
    std::vector<std::string> leftOut;
    // The unedited file is restored once through the same steps and serves as the measure: each
    // edited restore is compared with this panel and not with the JSON.
    const std::unique_ptr<ChartPanelViewController> whole = restore(file, leftOut);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->windowEncoders.size(), 2u) << "the price pane and the MACD's";
    ASSERT_EQ(whole->windowEncoders[0].tools.size(), 5u);
    ASSERT_EQ(whole->windowEncoders[0].indicators.size() + whole->windowEncoders[1].indicators.size(), 3u);
    EXPECT_TRUE(leftOut.empty());

    // Two numbers far outside every integer range, one with a fraction, and 1e19, just above the
    // signed 64-bit limit of about 9.22e18. They are stored as floating-point values, so a reader
    // that converts without checking the range would produce arbitrary integers from them.
    const std::vector<nlohmann::json> hostile = {1e300, -1e300, 2.5, 1e19};
    for (const auto& [name, place] : places) {
        for (const nlohmann::json& number : hostile) {
            SCOPED_TRACE(name + " = " + number.dump());
            nlohmann::json edited = file;
            // The JSON pointer addresses exactly one value, and everything else in the copy is the
            // good file.
            edited[place.path] = number;
            const std::unique_ptr<ChartPanelViewController> panel = restore(edited, leftOut);
            ASSERT_TRUE(panel) << "the panel is its file's, not the template's";
            ASSERT_EQ(panel->windowEncoders.size(), 2u);
            std::vector<std::string> expectedLeftOut;
            for (std::size_t pane = 0; pane < 2; ++pane) {
                const ChartWindowEncoder& read = panel->windowEncoders[pane];
                const ChartWindowEncoder& before = whole->windowEncoders[pane];
                // Drawings are never dropped here: one that cannot be read keeps its place as an
                // entry without a tool. The lists therefore have equal length and index i means
                // the same drawing in both.
                ASSERT_EQ(read.tools.size(), before.tools.size());
                for (std::size_t i = 0; i < read.tools.size(); ++i) {
                    if (read.tools[i].tool) {
                        EXPECT_EQ(read.tools[i].tool->id, before.tools[i].tool->id);
                        continue;
                    }
                    // Only its own record may be kept unread, and as it stands.
                    EXPECT_EQ(place.drawing, std::optional(std::pair{pane, i}));
                    // The unread drawing must hold its record exactly as it stood in the file, the
                    // odd number included, so nothing of it is lost through the restore.
                    ASSERT_TRUE(read.tools[i].unknown);
                    EXPECT_EQ(nlohmann::json(*read.tools[i].unknown),
                              edited["windowEncoders"][pane]["toolViews"][i]);
                }
                // Indicators, unlike drawings, do disappear from the list. Should there ever be
                // more than before, the unsigned difference would wrap to a huge number and fail
                // the comparison with 1 below.
                const std::size_t missing = before.indicators.size() - read.indicators.size();
                if (missing > 0) {
                    EXPECT_EQ(missing, 1u);
                    ASSERT_TRUE(place.indicator && place.indicator->first == pane);
                    // Builds the expected name counted from one: the third indicator of the first
                    // pane, stored as pane 0 and place 2, is "pane 1: indicator 3".
                    expectedLeftOut.push_back("pane " + std::to_string(pane + 1) + ": indicator " +
                                              std::to_string(place.indicator->second + 1));
                }
                for (const IndicatorEncoder& indicator : read.indicators) {
                    EXPECT_TRUE(indicator.indicator);
                }
            }
            // Compared in full, so a round that edits a panel key or a drawing must report
            // nothing, and a round that loses an indicator must name that one and no other.
            EXPECT_EQ(leftOut, expectedLeftOut);
        }
    }
    std::filesystem::remove_all(folder);
}

// A big chart file read and written again through the workspace's road (the
// registry's read of the panel file, the save of the panel never shown and
// once shown) is not written larger than it was read: a file of many drawings
// of several kinds, and one of a polygon of many points, each held in full
// and written compactly. The drawings, a changed setting and the points come
// back from the file written.
TEST_F(ChartPanelTest, ARestoredAndSavedBigChartFileIsNoLargerThanTheFileRead) {
    Chart::registerToolLibrary();
    using Kind = DataCacheToolToolType;
    // Makes a drawing with predictable points. For drawing 2 and point 1 the time is 1.7e12 + 7 x
    // 60000 and the price 1.08 + 3 x 0.0001 = 1.0803. The remainder by 97 keeps prices within a
    // narrow band while the times go on rising.
    const auto drawing = [](Kind kind, int i) {
        auto tool = DataCacheTool::makeForType(kind);
        tool->chartId = 4711;
        for (int p = 0; p < tool->points.count(); ++p) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{
                                      1.7e12 + 60000.0 * (i + 5 * p), 1.08 + 0.0001 * ((i + p) % 97)}),
                                  p);
        }
        return tool;
    };
    std::vector<std::shared_ptr<DataCacheTool>> many;
    const Kind kinds[] = {Kind::horizontalLine, Kind::verticalLine, Kind::line, Kind::rectangle,
                          Kind::fibonacciRetracement};
    // The kinds take turns, 200 drawings of each. Index 2 is thus a line and index 3 a rectangle,
    // and the check of the changed pen at the end relies on those two positions.
    for (int i = 0; i < 1000; ++i) {
        many.push_back(drawing(kinds[i % 5], i));
    }
    // A setting the user changed, which the file must bring back.
    many[2]->lineProperty->setPen(Pen::make(many[2]->pen.color, 3.0, DashStyle::solid));
    auto polygon = drawing(Kind::polygon, 0);
    constexpr int kPoints = 20000;
    // Grows the polygon until it has the wanted number of points. The loop after it then gives
    // each point a known value, so the last one has the price 1.0 + 19999 = 20000.
    while (polygon->points.count() < kPoints) {
        polygon->addPoint(1);
    }
    for (int p = 0; p < kPoints; ++p) {
        polygon->points.setPoint(std::make_shared<Point>(std::vector<double>{1.7e12 + 60000.0 * p, 1.0 + p}),
                                 p);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chart-big-file-" + std::to_string(QCoreApplication::applicationPid()));
    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    registerChartPanel(registry, services());
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<DataCacheTool>> tools;
    };
    const Case cases[] = {{"1,000 drawings of five kinds", many}, {"a polygon of 20,000 points", {polygon}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        nlohmann::json records = nlohmann::json::array();
        for (const auto& tool : c.tools) {
            ToolViewEncoder record;
            record.tool = tool;
            // The records are written by the encoder itself, so the size measured for the file
            // read is already that of the compact form, and the later saves are held against a
            // fair figure.
            records.push_back(nlohmann::json::parse(record.toJson().dump()));
        }
        nlohmann::json state = templateState();
        state["windowEncoders"] = nlohmann::json::array({{{"toolViews", records}}});
        WindowObject node;
        node.contentClassName = ChartPanelViewController::kRegistryName;
        node.id = 1;
        ASSERT_TRUE(writeJsonFile(state.dump(), folder.string(), node.panelFileName()));
        const auto sizeOf = [&](const WindowObject& file) {
            return std::filesystem::file_size(folder / (file.panelFileName() + ".json"));
        };
        // Measured once, before any save. Both later sizes are compared with this figure and not
        // with each other, so growth cannot hide by adding up over two saves.
        const auto read = sizeOf(node);

        WorkspaceManager manager;
        // A saved panel takes its file name from an id the manager gives out. Starting at 10 keeps
        // the new files apart from the one of node 1; the failed-save test below does the opposite
        // and sets the node's own id to hit the same file.
        manager.maxID = 10;
        std::unique_ptr<BaseViewController> hidden = makeController(registry, node, folder.string());
        ASSERT_NE(dynamic_cast<ChartPanelViewController*>(hidden.get()), nullptr);
        WindowObject hiddenSaved;
        ASSERT_TRUE(saveController(hiddenSaved, *hidden, manager, folder.string()));
        // Up to a fifth more is accepted: a file read at 1,000,000 bytes may be written with
        // 1,200,000 at most. That leaves room for the keys a full panel adds to the short
        // template, but not for drawings written in a longer form.
        EXPECT_LE(static_cast<double>(sizeOf(hiddenSaved)), 1.2 * static_cast<double>(read))
            << "read " << read << " bytes";

        // Shown, the chart's panes write its drawings.
        std::unique_ptr<BaseViewController> shown = makeController(registry, hiddenSaved, folder.string());
        auto* panel = dynamic_cast<ChartPanelViewController*>(shown.get());
        ASSERT_NE(panel, nullptr);
        // From here on the chart holds the drawings. The same save call now takes them from the
        // chart's panes and not from the decoded records, which is the second way of writing this
        // test has to cover.
        panel->loadViewIfNeeded();
        WindowObject shownSaved;
        ASSERT_TRUE(saveController(shownSaved, *shown, manager, folder.string()));
        EXPECT_LE(static_cast<double>(sizeOf(shownSaved)), 1.2 * static_cast<double>(read))
            << "read " << read << " bytes";

        // Reads the file of the second save, so the comparisons below cover a chain of three reads
        // and two writes.
        std::unique_ptr<BaseViewController> again = makeController(registry, shownSaved, folder.string());
        auto* last = dynamic_cast<ChartPanelViewController*>(again.get());
        ASSERT_NE(last, nullptr);
        ASSERT_EQ(last->windowEncoders.size(), 1U);
        const std::vector<ToolViewEncoder>& tools = last->windowEncoders[0].tools;
        ASSERT_EQ(tools.size(), c.tools.size());
        for (std::size_t i = 0; i < tools.size(); ++i) {
            ASSERT_NE(tools[i].tool, nullptr) << i;
            EXPECT_EQ(tools[i].tool->typeName(), c.tools[i]->typeName()) << i;
            ASSERT_EQ(tools[i].tool->points.count(), c.tools[i]->points.count()) << i;
            // The last point is compared, because a list that was cut short or shifted shows there
            // first. The values must be exactly equal, as the JSON text keeps enough digits to
            // give back the same double.
            const int end = tools[i].tool->points.count() - 1;
            EXPECT_EQ(tools[i].tool->points.value(end, 0), c.tools[i]->points.value(end, 0)) << i;
            EXPECT_EQ(tools[i].tool->points.value(end, 1), c.tools[i]->points.value(end, 1)) << i;
        }
        // Only the case with many drawings has an index 2 and 3. The widened pen must be back at
        // 3.0, and its neighbour must still be 1.0, which shows that the setting stayed with its
        // own drawing.
        if (c.tools.size() > 2) {
            EXPECT_EQ(tools[2].tool->pen.lineWidth, 3.0);
            EXPECT_EQ(tools[3].tool->pen.lineWidth, 1.0);
        }
    }
    std::filesystem::remove_all(folder);
}

// A chart's file is written to the disk as its drawings are made: a save
// that fails past the first pieces (a drawing near the end whose name is not
// UTF-8) reports the failure and leaves the file it would replace as it was,
// with no part-written file beside it; the same panel saves whole once the
// drawing is mended.
TEST_F(ChartPanelTest, ASaveThatFailsPartWayLeavesTheOldChartFileWhole) {
    Chart::registerToolLibrary();
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < 3000; ++i) {
        auto tool = DataCacheTool::makeForType(DataCacheToolToolType::line);
        // Numbered ids let the end of the test recognise single drawings in the file, such as the
        // very last one.
        tool->id = "DataCacheTool_" + std::to_string(i);
        ToolViewEncoder record;
        record.tool = tool;
        records.push_back(nlohmann::json::parse(record.toJson().dump()));
    }
    nlohmann::json state = templateState();
    state["windowEncoders"] = nlohmann::json::array({{{"toolViews", records}}});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chart-failed-save-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WindowObject node;
    node.contentClassName = ChartPanelViewController::kRegistryName;
    node.id = 1;
    // The exact text is kept, because the check after the failed save compares bytes and not
    // parsed contents.
    const std::string before = state.dump();
    ASSERT_TRUE(writeJsonFile(before, folder.string(), node.panelFileName()));
    // More than one piece goes to the disk before the bad drawing.
    ASSERT_GT(before.size(), 600U * 1024U);

    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    registerChartPanel(registry, services());
    std::unique_ptr<BaseViewController> read = makeController(registry, node, folder.string());
    auto* panel = dynamic_cast<ChartPanelViewController*>(read.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->windowEncoders.size(), 1U);
    ASSERT_EQ(panel->windowEncoders[0].tools.size(), 3000U);
    // The pointer shares the tool with the panel's record, so changing the id here changes what
    // the panel will save. Place 2990 of 3000 is late enough that most of the file has been
    // produced by the time the failure comes.
    const std::shared_ptr<DataCacheTool> late = panel->windowEncoders[0].tools[2990].tool;
    ASSERT_NE(late, nullptr);
    // The byte 0xff never occurs in valid UTF-8, and the JSON library throws when it has to write
    // such a string. The space after it also ends the hex escape, which would otherwise swallow a
    // following letter from a to f.
    late->id = "bad \xff name";

    // Lists names and not contents: it is there to notice a file that a broken-off save left
    // behind beside the panel's own.
    const auto filesIn = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    const std::vector<std::string> filesBefore = filesIn();
    WorkspaceManager manager;
    // With the node's own id the save aims at the file that already exists, which the comparison
    // of file names confirms. Without it the save would go to a new name and the old file would
    // survive for the wrong reason.
    manager.maxID = node.id;
    WindowObject saved;
    // The failure is reported through the result and does not come out as an exception.
    EXPECT_FALSE(saveController(saved, *read, manager, folder.string()));
    EXPECT_EQ(saved.panelFileName(), node.panelFileName());
    // The read gives an optional, so a file that was deleted and one with other contents both fail
    // this comparison.
    EXPECT_EQ(readFileData(jsonFilePath(folder.string(), node.panelFileName())), std::optional(before));
    EXPECT_EQ(filesIn(), filesBefore);

    late->id = "mended";
    // Set again so that the second attempt goes for the same file as the first.
    manager.maxID = node.id;
    ASSERT_TRUE(saveController(saved, *read, manager, folder.string()));
    const std::optional<std::string> written =
        readFileData(jsonFilePath(folder.string(), node.panelFileName()));
    ASSERT_TRUE(written);
    const nlohmann::json back = nlohmann::json::parse(*written);
    ASSERT_EQ(back["windowEncoders"][0]["toolViews"].size(), 3000U);
    // The mended drawing and the last one are both looked up: together with the count they show
    // that the file was written past the place where the first attempt stopped.
    EXPECT_EQ(back["windowEncoders"][0]["toolViews"][2990]["tool"]["id"], "mended");
    EXPECT_EQ(back["windowEncoders"][0]["toolViews"][2999]["tool"]["id"], "DataCacheTool_2999");
    EXPECT_EQ(filesIn(), filesBefore);
    std::filesystem::remove_all(folder);
}

// Numbers that no integer holds in keys of each kind of record (the panel's
// period, chart id and info window, the trend line's ray kind, the
// rectangle's selection, the moving average's precision and line count, the
// MACD's period bound): the chart still shows every drawing and indicator
// over its bars, as the baseline picture shows them.
TEST_F(ChartPanelTest, AChartWhoseNumbersNoIntegerHoldsStillShowsItsDrawings) {
    // More bars than the pane shows: no older history is asked for.
    constexpr int kBars = 400;
    const auto bars = test::risingMinuteBars(kBars);
    // The drawings are placed over the last 120 of these 400 bars, so they lie in the part of the
    // history that a chart shows at first.
    nlohmann::json file = storedPanelWithRecords(bars);
    file["period"] = 1e300;
    // Parsed from text because no C++ integer literal can hold thirty digits. The JSON library
    // reads a number too long for 64 bits as a floating-point value, as it would when reading it
    // from a file.
    file["chartId"] = nlohmann::json::parse("123456789012345678901234567890");
    file["infoWindowDocked"] = -1e300;
    // A reference into the file, so the edits below change it directly. Drawing 0 is the trend
    // line, drawing 2 the rectangle and indicator 0 the moving average, in the order in which
    // storedPanelWithRecords added them.
    nlohmann::json& price = file["windowEncoders"][0];
    price["toolViews"][0]["tool"]["rayType"] = 2.5;
    price["toolViews"][2]["tool"]["selectionMode"] = 1e19;
    price["indicators"][0]["indicator"]["precision"] = 1e19;
    price["indicators"][0]["indicator"]["linesCount"] = -1e300;
    // The second pane holds just the MACD.
    file["windowEncoders"][1]["indicators"][0]["indicator"]["periodMaxValue"] = 2.5;

    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    registerChartPanel(registry, services());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("chart-numbers-picture-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WindowObject node;
    node.contentClassName = ChartPanelViewController::kRegistryName;
    node.id = 4;
    ASSERT_TRUE(writeJsonFile(file.dump(), folder.string(), node.panelFileName()));
    std::string keptAside;
    std::vector<std::string> leftOut;
    std::unique_ptr<BaseViewController> made =
        makeController(registry, node, folder.string(), &keptAside, &leftOut);
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    // A copy is kept aside only when a record was left out. Here each number falls back to its
    // default and its record survives, so there must be neither a copy nor a report.
    EXPECT_TRUE(keptAside.empty()) << "nothing was left out: " << keptAside;
    EXPECT_TRUE(leftOut.empty());
    EXPECT_EQ(panel->period, 5);
    EXPECT_EQ(panel->oldChartId, 0);
    // The file came through the registry and not through makePanel, so the same steps follow by
    // hand and in the same order: instrument, account, size, then loading.
    panel->setSelectedSymbolID(symbolID_);
    panel->selectedAccountID = kAccount;
    panel->resize(800, 500);
    panel->loadViewIfNeeded();
    panel->show();
    Chart& chart = *panel->chart;
    // The counting chart never fetches history, so the bars are put in directly and
    // processLoadedHistory plays the part of the load's answer.
    test::showBars(chart, kBars);
    chart.processLoadedHistory(false);
    // Work the panel posted to the main queue runs only when the test drains it. Draining before
    // the picture makes sure that the chart is painted in its final state.
    main_->drain();
    ASSERT_FALSE(chart.loadingNow);
    auto* tools = dynamic_cast<ChartToolRenderer*>(chart.mainWindow->toolRenderer.get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->tools.size(), 5u) << "every drawing is on the chart";
    EXPECT_TRUE(test::keepChartPicture(chart.grab().toImage(), "restored-numbers-beyond-integers.png"));
    std::filesystem::remove_all(folder);
}

// A trend line of the panel's file is drawn as soon as the chart has its
// bars: the panel is restored before the session knows its instrument, the
// transfer brings the instrument, then the history arrives.
TEST_F(ChartPanelTest, AStoredLineIsDrawnOnceTheLateHistoryArrives) {
    registerLineTools();
    constexpr int kBars = 120;
    const auto bars = test::risingMinuteBars(kBars);
    auto line = DataCacheTool::makeForType(DataCacheToolToolType::line);
    line->assignedSymbol = symbol_;
    // The same id as the state's "chartId" below, which marks the drawing as belonging to the
    // stored chart, so it is taken over by the new one.
    line->chartId = 4242;
    // From the 30th bar to the 90th, above the bars.
    for (const int at : {0, 1}) {
        // Point 0 lies at bar 30 and point 1 at bar 90, each 15 above the bar's close, so that the
        // candles do not cover the line where its colour is sampled.
        const auto& bar = bars[at == 0 ? 30 : 90];
        line->points.setPoint(std::make_shared<Point>(std::vector<double>{
                                  static_cast<double>(bar->leftTimeTicks), bar->close + 15}),
                              at);
    }
    ToolViewEncoder record;
    record.tool = line;
    nlohmann::json state = templateState();
    state["chartId"] = 4242;
    state["windowEncoders"] = nlohmann::json::array(
        {{{"indicators", nlohmann::json::array()},
          {"toolViews", nlohmann::json::array({nlohmann::json::parse(record.toJson().dump())})},
          {"isMain", true},
          {"autoScale", true},
          {"heightCoeff", 100.0},
          {"collapsed", false}}});
    // Holds on to the filled dictionary while an empty one takes its place in the cache. The panel
    // is then given an instrument id that the session cannot resolve yet.
    const auto known = cache_->symbolsDictionary.get();
    cache_->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    auto panel = makePanel(&state);
    panel->show();
    Chart& chart = *panel->chart;
    chart.grab(); // painted once without an instrument or bars

    cache_->symbolsDictionary.set(known);
    // The dictionary alone tells nobody that it changed; this notice is what makes the panel look
    // the instrument up again.
    notifications_->post(SessionNotification::didFinishTransfer());
    chart.grab();
    // The history comes in late, as its load's answer.
    auto item = test::GivenBarsCashItem::make(1);
    item->set(bars);
    chart.cashItem = item;
    // A fixed range is set so that the chart covers the given bars whatever the current date is:
    // it runs 1000 minutes from the first bar and the 120 one-minute bars fit well inside it.
    chart.model->rangeMode = ChartHistoryRangeMode::custom;
    chart.model->historyFrom = dateFromMilliseconds(test::kChartBarsStart);
    chart.model->storedHistoryTo = dateFromMilliseconds(test::kChartBarsStart + std::int64_t{1000} * 60'000);
    chart.processLoadedHistory(false);
    const QImage image = chart.grab().toImage();
    image.save(QString::fromStdString((test::chartArtefactFolder() / "late-history-drawing.png").string()));

    // The line's own colour along its middle third.
    auto* tools = dynamic_cast<ChartToolRenderer*>(chart.mainWindow->toolRenderer.get());
    ASSERT_TRUE(tools != nullptr && tools->tools.size() == 1U);
    const ToolView& view = *tools->tools.front();
    const QColor colour = view.dataCacheTool->pen.color.toRgb();
    const QPointF from(view.screenPoints.value(0, 0), view.screenPoints.value(0, 1));
    const QPointF to(view.screenPoints.value(1, 0), view.screenPoints.value(1, 1));
    // Both ends must lie inside the picture, otherwise the samples between them could fall outside
    // it and say nothing about the line.
    ASSERT_TRUE(image.rect().contains(from.toPoint()) && image.rect().contains(to.toPoint()));
    int onLine = 0;
    for (int step = 1; step < 10; ++step) {
        // Nine samples at 1/3 + step/30 of the way, from about 0.37 for step 1 to about 0.63 for
        // step 9. This stays clear of the ends, where other marks might be drawn.
        const QPointF at = from + (to - from) * (1.0 / 3 + step / 30.0);
        bool found = false;
        // Looks up to three pixels above and below the computed place, since rounding and the
        // width of the line can shift its pixels, and stops at the first match.
        for (int dy = -3; dy <= 3 && !found; ++dy) {
            // Qt gives a hue of -1 for greys, which have none, so those pixels are excluded first.
            // The saturation limit then rejects pixels that are nearly grey, whose hue would be
            // accidental.
            const QColor seen = image.pixelColor(at.toPoint() + QPoint(0, dy));
            // The thin line blends into the background: its hue is what shows.
            found = seen.hue() >= 0 && std::abs(seen.hue() - colour.hue()) < 20 && seen.saturation() > 60;
        }
        onLine += found ? 1 : 0;
    }
    // Each of the nine samples must match; a line that is drawn only in part fails.
    EXPECT_EQ(onLine, 9);
}

TEST_F(ChartPanelTest, DrawingsOfTheStoredChartIdJoinTheNewChart) {
    // Must stay alive for the whole test, since the panel below is restored with the fake classes
    // in place. The line class registered next takes over from the one set up here.
    const test::FakeClasses fakes;
    // This drawing class reads its chart id from its form.
    ToolViewEncoder::registerClass("LineDataCacheTool",
                                   [](const nlohmann::ordered_json& form,
                                      const DataCacheTool::Environment&) -> std::shared_ptr<DataCacheTool> {
                                       auto made =
                                           std::make_shared<test::FakeDrawing>(form.at("mark").get<int>());
                                       if (form.contains("chartId")) {
                                           made->chartId = form.at("chartId").get<std::int64_t>();
                                       }
                                       return made;
                                   });
    nlohmann::json state = templateState();
    state["chartId"] = 4242;
    // The first drawing carries the stored chart's id, 4242, and the second the id of some other
    // chart, 17. That difference decides below which one is bound to the new chart.
    state["windowEncoders"] =
        nlohmann::json::array({{{"indicators", nlohmann::json::array()},
                                {"toolViews",
                                 {{{"type", "LineDataCacheTool"}, {"tool", {{"mark", 1}, {"chartId", 4242}}}},
                                  {{"type", "LineDataCacheTool"}, {"tool", {{"mark", 2}, {"chartId", 17}}}}}},
                                {"isMain", true},
                                {"autoScale", true},
                                {"heightCoeff", 100.0},
                                {"collapsed", false}}});
    // The older layout's drawings join after the windows' and are bound too;
    // a record of an unknown class is dropped.
    state["drawingsInSubWindows"] = {
        {"0",
         {{{"type", "LineDataCacheTool"}, {"tool", {{"mark", 3}, {"chartId", 4242}}}},
          {{"type", "NoSuchTool"}, {"tool", nlohmann::json::object()}}}}};
    auto panel = makePanel(&state);
    auto* tools = dynamic_cast<ChartToolRenderer*>(panel->chart->mainWindow->toolRenderer.get());
    ASSERT_NE(tools, nullptr);
    const auto stored = tools->storedTools();
    // Three and not four, as the record with the unknown class is gone. The drawing with 17 keeps
    // its id, because only those that carried the stored chart's id are moved over.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]->chartId, std::optional<std::int64_t>(panel->chart->chartId));
    EXPECT_EQ(stored[1]->chartId, std::optional<std::int64_t>(17));
    EXPECT_EQ(stored[2]->chartId, std::optional<std::int64_t>(panel->chart->chartId));
}

TEST_F(ChartPanelTest, ALostConnectionPausesTheChartUntilTheTransferReloadsIt) {
    auto panel = makePanel();
    CountingChart& chart = counting(*panel);
    // Drops the load from opening the panel, so that the list shows just what happens after the
    // connection is lost.
    chart.loads.clear();
    notifications_->post(SessionNotification::connectionStop());
    EXPECT_TRUE(chart.chartController->suspendRefreshChart);
    EXPECT_EQ(chart.cancels, 1);
    // Model changes meanwhile load nothing.
    panel->aggregationItemSelected(2);
    // The choice of another aggregation is taken in but not loaded while the chart is suspended.
    EXPECT_TRUE(chart.loads.empty());
    notifications_->post(SessionNotification::didFinishTransfer());
    EXPECT_FALSE(chart.chartController->suspendRefreshChart);
    // One reload, not forced, covers everything that changed during the pause.
    EXPECT_EQ(chart.loads, std::vector<bool>{false});
}

// While a panel is being docked the chart leaves the pointer alone: the
// docking state is read at load and followed from its notification.
TEST_F(ChartPanelTest, DockingPausesTheChartsPointerHandling) {
    auto settings = std::make_shared<Settings>();
    // Set before the panel is made, to check the reading at load. The two changes after it check
    // the way through the notification, and in both directions.
    settings->dockingActive = true;
    context_.settings = settings;
    auto panel = makePanel();
    EXPECT_TRUE(panel->chart->blockChartEvents);
    settings->dockingActive = false;
    // Changing the field alone tells nobody; the panel reads the setting again when this notice
    // arrives. The test must therefore change the value first and post afterwards.
    notifications_->post(Settings::dockingStateChangedNotification());
    EXPECT_FALSE(panel->chart->blockChartEvents);
    settings->dockingActive = true;
    notifications_->post(Settings::dockingStateChangedNotification());
    EXPECT_TRUE(panel->chart->blockChartEvents);
}

// What the panel hands on to its chart after load: a key pressed over the
// toolbar, the attached state whenever it changes, the data-source widget's
// renewal when the quantity display setting changes.
TEST_F(ChartPanelTest, TheChartFollowsTheToolbarsKeysTheAttachedStateAndTheLotsSetting) {
    // Counts how often the data-source side asks for the cache. The renewal of the widget leaves
    // no other trace that this test could look at.
    int cacheReads = 0;
    context_.dataSource.dataCache = [&cacheReads, cache = cache_] {
        ++cacheReads;
        return cache;
    };
    auto panel = makePanel();
    CountingChart& chart = counting(*panel);
    ASSERT_NE(panel->drawingToolbarButton, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key to the button before it returns. The chart has it in its list
    // only because the panel passes it on.
    QApplication::sendEvent(panel->drawingToolbarButton, &press);
    EXPECT_EQ(chart.keys, std::vector<int>{Qt::Key_Escape});
    // A key the chart took reaches it once.
    QKeyEvent own(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&chart, &own);
    EXPECT_EQ(chart.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Right}));

    for (const bool attached : {false, true, false}) {
        panel->setIsAttached(attached);
        EXPECT_EQ(chart.isAttached, attached);
    }

    // Loading the panel has read the cache already, so the count starts again before the notice.
    // Only more than zero is asked for, as the number of reads in one renewal is not fixed by this
    // test.
    cacheReads = 0;
    notifications_->post(Settings::showQuantityDidChangedNotification());
    EXPECT_GT(cacheReads, 0);
}

// The data-source quote store's calls, in order: subscribe or not, kind and
// the pair.
class RecordingSourceStore final : public DataSourceQuoteStore {
public:
    // The defaulted comparison lets whole lists of calls be compared at once, which checks the
    // order, the kind and both ids together.
    struct Call {
        bool subscribe = true;
        KXSubscriptionType kind = KXSubscriptionType::none;
        SymbolID symbol;
        SymbolID source;
        bool operator==(const Call&) const = default;
    };
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                   const std::shared_ptr<IQuoteListener>&) override {
        calls.push_back({true, kind, symbolID, dataSourceID});
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                     const std::shared_ptr<IQuoteListener>&) override {
        calls.push_back({false, kind, symbolID, dataSourceID});
    }
    std::int64_t quoteDelay(const SymbolID&, const std::vector<KXSubscriptionType>&) const override {
        return 0;
    }
    std::vector<Call> calls;
};

// The data-source widget's subscription follows the panel's instrument: an
// open widget holds the instrument's set, the same instrument chosen again
// runs the model command again without giving the set up, and a hidden
// widget holds nothing (giving up what it held at the next renewal).
TEST_F(ChartPanelTest, TheDataSourceWidgetsSubscriptionFollowsTheInstrumentAndTheWidget) {
    using Call = RecordingSourceStore::Call;
    auto store = std::make_shared<RecordingSourceStore>();
    // Makes a tradable instrument on route 1 whose data comes from route 2 and adds it to the
    // cache. For 2001 and 5001 the expected pair is (1, 2001) with source (2, 5001).
    const auto withSource = [&](std::int64_t tradable, std::int64_t source) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = static_cast<std::int32_t>(tradable);
        instrument->dataSourceRouteId = 2;
        instrument->dataSourceTrInstrId = source;
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->quoteRouteID = 1;
        const SymbolID id(1, tradable);
        auto symbol =
            test::SymbolBuilder().id(id).instrument(instrument).route(route).tickSize(0.01, 2).shared();
        cache_->symbolsDictionary.get()->setValue(symbol, id);
        return symbol;
    };
    const auto a = withSource(2001, 5001);
    const auto b = withSource(2002, 5002);
    const SymbolID sourceA(2, 5001);
    const SymbolID sourceB(2, 5002);
    // One set means two calls, level 1 and then level 3, with the same ids. The comparison
    // includes this order.
    const auto pair = [](bool subscribe, const SymbolID& symbol, const SymbolID& source) {
        return std::vector<Call>{{subscribe, KXSubscriptionType::quoteLevel1, symbol, source},
                                 {subscribe, KXSubscriptionType::quoteLevel3, symbol, source}};
    };
    context_.dataSource.dataCache = [cache = cache_] { return cache; };
    context_.dataSource.isDataSource = [](const Instrument&) { return true; };
    context_.dataSource.quotes = store;
    // Does the same as makePanel but starts with instrument a, and can decide through the state
    // whether the widget is hidden.
    const auto open = [&](bool hidden) {
        nlohmann::json state = templateState();
        state["hideDataSourceWidget"] = hidden;
        auto panel = std::make_unique<ChartPanelViewController>(context_, services());
        panel->initFromDecoder(state);
        panel->setSelectedSymbolID(a->symbolID());
        panel->selectedAccountID = kAccount;
        panel->loadViewIfNeeded();
        return panel;
    };

    {
        SCOPED_TRACE("open widget");
        auto panel = open(false);
        auto* widget = qobject_cast<DataSourceParentView*>(panel->chart->dswView.data());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(store->calls, pair(true, a->symbolID(), sourceA));
        store->calls.clear();
        panel->instrumentSelected(b);
        // On a change of instrument the old set is given up completely before the new one is
        // taken: four calls, two for a and then two for b.
        std::vector<Call> moved = pair(false, a->symbolID(), sourceA);
        const std::vector<Call> added = pair(true, b->symbolID(), sourceB);
        moved.insert(moved.end(), added.begin(), added.end());
        EXPECT_EQ(store->calls, moved);
        ASSERT_EQ(panel->chart->model->prevSymbol(), a);

        // The same instrument again: the command runs (the model saw B set
        // over B), the widget keeps its set.
        store->calls.clear();
        panel->instrumentSelected(b);
        // The model's previous symbol was a and is now b. That is the trace of the command having
        // run once more, although the store saw no call.
        EXPECT_EQ(panel->chart->model->prevSymbol(), b);
        EXPECT_EQ(panel->chart->model->symbol(), b);
        EXPECT_TRUE(store->calls.empty());

        // Closed, the widget gives its set up at the next renewal.
        widget->setDisplayWidget(false);
        panel->updateAfterReconnect();
        EXPECT_EQ(store->calls, pair(false, b->symbolID(), sourceB));
        // The widget forgets its instrument when it gives the set up, so a later renewal has
        // nothing to give up a second time.
        EXPECT_FALSE(widget->lastSymbolID());
    }
    {
        SCOPED_TRACE("hidden widget");
        // Cleared after the first panel has gone out of scope, so whatever its end may have caused
        // is not counted here.
        store->calls.clear();
        auto panel = open(true);
        panel->instrumentSelected(b);
        panel->updateAfterReconnect();
        EXPECT_TRUE(store->calls.empty());
        EXPECT_FALSE(qobject_cast<DataSourceParentView*>(panel->chart->dswView.data())->lastSymbolID());
    }
}

// The mode buttons' images by theme: the plain one while off in the light
// theme, the active one in the dark theme whether on or off.
TEST_F(ChartPanelTest, ModeButtonsShowTheirImagesByTheTheme) {
    // Three steps are needed: the reader answers which theme is on, the manager switches the
    // colours, and the announcement makes widgets that exist already, such as this panel's
    // buttons, renew their images.
    const auto useTheme = [this](ColorTheme theme) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        announceColorThemeChange();
    };
    auto panel = makePanel();
    const std::vector<std::pair<QLButton*, QString>> buttons{
        {panel->drawingToolbarButton, QStringLiteral("drawingsModeIcon")},
        {panel->addIndicatorButton, QStringLiteral("indicatorsModeIcon")},
        {qobject_cast<QLButton*>(panel->mouseTradingButton()), QStringLiteral("mouseTradingIcon")},
        {panel->oeTradingButton, QStringLiteral("oeModeIcon")},
    };
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        for (const auto& [button, name] : buttons) {
            SCOPED_TRACE(name.toStdString() + (theme == ColorTheme::dark ? " dark" : " light"));
            ASSERT_NE(button, nullptr);
            const QImage plain = namedImage(name);
            const QImage active = namedImage(name + QStringLiteral("Active"));
            ASSERT_FALSE(plain.isNull());
            ASSERT_FALSE(active.isNull());
            // If both pictures were the same, the comparisons below would pass whichever of them a
            // button showed, so the test first makes sure that they differ.
            EXPECT_NE(plain, active);
            // The active glyph in the theme's colour of an active toolbar
            // button (the pressed look has a glyph of its own, on the
            // selection's colour: AModeSwitchThatIsOnStandsOutFromOffAndFromTheBar).
            const QImage shownActive =
                tintedImage(active, Colors::shared().color(ColorEntry::toolbarButtonTextColorActive));
            EXPECT_EQ(button->image(), theme == ColorTheme::dark ? shownActive : plain);
            EXPECT_EQ(button->alternateImage(), shownActive);
            EXPECT_EQ(button->backgroundColor, Colors::shared().buttonBackground());
        }
    }
    // The theme is shared by the process, so the light one is put back for the tests that follow.
    useTheme(ColorTheme::light);
}

TEST_F(ChartPanelTest, TheAccountSelectorShowsWithTwoAccountsAndFollowsTheLinkedRule) {
    {
        // With the single account there is nothing to choose, so the selector is hidden but stays
        // enabled. The braces end this panel before the session changes.
        auto panel = makePanel();
        EXPECT_TRUE(panel->selectAccountView->isHidden());
        EXPECT_FALSE(panel->linkControl()->styleMask.contains(LinkStyleMask::accountLink));
        EXPECT_TRUE(panel->linkControl()->styleMask.contains(LinkStyleMask::fullScreen));
        EXPECT_TRUE(panel->selectAccountView->isEnabled());
    }
    auto second = std::make_shared<Account>();
    second->accountID = 8;
    cache_->accountsDictionary.setValue(second, 8);
    // Set before the second panel is built, as the link mask and the selector's state are looked
    // at straight after loading.
    account_->rules.allowAccountLinkedWorkspace = true;
    auto panel = makePanel();
    EXPECT_FALSE(panel->selectAccountView->isHidden());
    EXPECT_TRUE(panel->linkControl()->styleMask.contains(LinkStyleMask::accountLink));
    // The selector is visible but locked, because the account now follows the link. The call below
    // goes to the panel directly, so it still changes both the chart's account and the stored id.
    EXPECT_FALSE(panel->selectAccountView->isEnabled());
    panel->accountSelected(second, false);
    EXPECT_EQ(panel->chart->model->account(), second);
    EXPECT_EQ(panel->selectedAccountID, 8);
}

TEST_F(ChartPanelTest, StyleMenuFollowsTheModelAndRebuildsOnlyOnADifference) {
    auto panel = makePanel();
    ChartMVCModel& model = *panel->chart->model;
    ASSERT_FALSE(model.currentAllowedStyles.empty());
    EXPECT_EQ(panel->drawingTypeButton->count(), static_cast<int>(model.currentAllowedStyles.size()));
    EXPECT_EQ(panel->drawingTypeButton->currentData().toLongLong(),
              static_cast<qlonglong>(model.chartDrawingType));

    model.currentAllowedStyles = {ChartDrawingType::line};
    panel->rebuildDrawingTypeMenu();
    // A menu with a single style offers no choice, so the button is disabled; with two it is
    // enabled again.
    EXPECT_FALSE(panel->drawingTypeButton->isEnabled());
    model.currentAllowedStyles = {ChartDrawingType::line, ChartDrawingType::candle};
    panel->rebuildDrawingTypeMenu();
    EXPECT_TRUE(panel->drawingTypeButton->isEnabled());

    // A style notice equal to the selection keeps the menu as it is.
    panel->drawingTypeButton->addItem(QStringLiteral("marker"));
    // Sets the model to the style that is selected in the menu already. The notice that follows
    // then finds no difference, and the extra entry "marker" has to survive: two styles and the
    // marker make three.
    model.chartDrawingType =
        static_cast<ChartDrawingType>(panel->drawingTypeButton->currentData().toLongLong());
    panel->chartModelItemChanged(MVCModelItemBase<ModelDataType>(ModelDataType::style));
    EXPECT_EQ(panel->drawingTypeButton->count(), 3);
    // Another style rebuilds it.
    panel->applyDrawingType(ChartDrawingType::line);
    EXPECT_EQ(model.chartDrawingType, ChartDrawingType::line);
    // The marker is gone and the count is back at two, which shows that the menu was built anew
    // and not merely given another selection.
    EXPECT_EQ(panel->drawingTypeButton->count(), static_cast<int>(model.currentAllowedStyles.size()));
    EXPECT_EQ(panel->drawingTypeButton->currentText(), QStringLiteral("Line"));
}

// With an item maker, the style menu's entries are its items: their titles
// and icons, and choosing an entry triggers its item.
TEST_F(ChartPanelTest, StyleEntriesAreTheMadeItemsAndChoosingOneTriggersIt) {
    std::vector<ChartDrawingType> made;
    int triggered = 0;
    ChartPanelServices withItems = services();
    // Stands in for the maker of menu items. It notes the style asked for, gives the entry a title
    // and an icon that can be recognised, and makes the item a child of the given parent, which is
    // how the number of living items is counted below.
    withItems.makeDrawingTypeItem = [&made, &triggered](ChartDrawingType style, QObject* parent,
                                                        std::function<void()> action) {
        made.push_back(style);
        QPixmap dot(8, 8);
        dot.fill(Qt::red);
        auto* item = new QAction(QIcon(dot), QStringLiteral("style %1").arg(static_cast<int>(style)), parent);
        // The action is captured by value, because the item outlives this call; the counter is a
        // reference to the test's own variable.
        QObject::connect(item, &QAction::triggered, item, [action, &triggered] {
            ++triggered;
            action();
        });
        return item;
    };
    ChartPanelViewController panel(context_, std::move(withItems));
    panel.setSelectedSymbolID(symbolID_);
    panel.selectedAccountID = kAccount;
    panel.loadViewIfNeeded();
    ChartMVCModel& model = *panel.chart->model;
    model.currentAllowedStyles = {ChartDrawingType::line, ChartDrawingType::candle};
    model.chartDrawingType = ChartDrawingType::candle;
    // Loading the panel has made items already. They are dropped from the list, so that it shows
    // only the rebuild with the two styles set here.
    made.clear();
    panel.rebuildDrawingTypeMenu();
    ASSERT_EQ(made, (std::vector<ChartDrawingType>{ChartDrawingType::line, ChartDrawingType::candle}));
    ASSERT_EQ(panel.drawingTypeButton->count(), 2);
    EXPECT_EQ(panel.drawingTypeButton->itemText(0),
              QStringLiteral("style %1").arg(static_cast<int>(ChartDrawingType::line)));
    EXPECT_FALSE(panel.drawingTypeButton->itemIcon(0).isNull());
    // A rebuild replaces the items rather than piling them up.
    panel.rebuildDrawingTypeMenu();
    // Two and not four: the items of the first rebuild are no longer children of the button.
    EXPECT_EQ(panel.drawingTypeButton->findChildren<QAction*>(Qt::FindDirectChildrenOnly).size(), 2);

    // Qt sends this signal only when a user picks an entry and not when the index is set by code,
    // so the test emits it itself.
    Q_EMIT panel.drawingTypeButton->activated(0);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(model.chartDrawingType, ChartDrawingType::line);
}

// The info window's funding row reads the rate with the account's markup
// from the session's cache, through the services the panel hands its chart.
TEST_F(ChartPanelTest, TheInfoWindowsFundingIsTheRateWithTheAccountsMarkup) {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 42;
    const auto perpetual = test::SymbolBuilder().id(SymbolID(1, 1042)).instrument(instrument).shared();
    // The quote refers to its instrument weakly, so the instrument, which in turn holds its live
    // quote, is not kept alive by it.
    auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(perpetual));
    quote->fundingRate = 0.0001;
    perpetual->liveQuote()->publish(quote);
    account_->fundingRateMarkupPlanID = 5;

    auto panel = makePanel();
    const auto& fundingText = panel->chart->infoWindowRenderer->chart.fundingText;
    ASSERT_TRUE(fundingText);
    // The account names plan 5, but the cache does not hold it yet. The text is then empty and the
    // bare rate is not shown in its place.
    EXPECT_EQ(fundingText(*perpetual, *account_), std::nullopt) << "no plan in the cache yet";
    auto plan = std::make_shared<FundingRateMarkupPlan>();
    FundingRateMarkupEntry entry;
    entry.markupType = EFundingRateMarkupType::fixedPercent;
    // The markup is already in percent while the rate is a fraction: 0.0001 is 0.01 %, and 0.01 +
    // 0.5 gives the 0.51 % expected below.
    entry.markupValue = 0.5;
    plan->instrumentIdByMarkupDictionary[42] = entry;
    // The plan is added after the panel was built, and the text finds it at the next call, so the
    // service reads the cache each time.
    cache_->fundingRateMarkupPlanDictionary.set({{5, plan}});
    EXPECT_EQ(fundingText(*perpetual, *account_), std::optional<QString>(QStringLiteral("0.51 %")));
    EXPECT_EQ(fundingText(*symbol_, *account_), std::nullopt) << "an instrument without a rate";
}

// The form the panel's state and the list file have always held: written
// byte for byte as before, and read back with the same fields.
TEST(ChartPanelAggregationTest, TheStoredFormStaysAsTheFilesHoldIt) {
    test::chartApplication();
    const std::string stored = R"({"key":"","groupID":0,"type":2,"value":2,"period":1,"brickSize":10,)"
                               R"("rExtension":40,"inversion":30,"buildsFrom":1,"showWicks":false,)"
                               R"("buildCurrent":true,"style":3,"newBoxOnBreak":false})";
    const auto read = decodedAggregation(nlohmann::json::parse(stored));
    ASSERT_TRUE(read);
    // This comparison ties the stored numbers to their meaning: type 2 is Renko and style 3 is
    // advancedHighLow.
    EXPECT_TRUE(sameAggregation(*read, *renko(2, 1, RenkoStyle::advancedHighLow)));
    // Works byte for byte because the encoder returns ordered JSON, which keeps keys in the order
    // they were written. Moving a key in the encoder would break this check even though the
    // contents stay the same.
    EXPECT_EQ(encodedAggregation(*read).dump(), stored);

    // Optional keys fall back, and a missing required key throws naming it.
    nlohmann::json object = nlohmann::json::parse(stored);
    for (const char* key : {"brickSize", "buildCurrent", "inversion", "rExtension", "style"}) {
        object.erase(key);
    }
    // A type that is none of the known kinds reads as tick and is not an error.
    object["type"] = 7;
    const auto fallback = decodedAggregation(object);
    EXPECT_EQ(fallback->type(), ChartAggregationType::tick);
    EXPECT_EQ(fallback->brickSize(), 10);
    EXPECT_TRUE(fallback->buildCurrent());
    // The fallback is 50 and not the 30 of the stored text, so it is the default that was read and
    // no remainder of the earlier object.
    EXPECT_EQ(fallback->inversion(), 50);
    EXPECT_EQ(fallback->style(), RenkoStyle::classic);
    object.erase("showWicks");
    try {
        // Throwing is not enough here: the message has to name the key, so that a broken file can
        // be traced to its cause. EXPECT_THROW would not look at the text.
        decodedAggregation(object);
        ADD_FAILURE() << "a missing required key decoded";
    } catch (const nlohmann::json::exception& error) {
        EXPECT_NE(std::string(error.what()).find("showWicks"), std::string::npos);
    }
}

TEST(PeriodDescTest, TitlesTakeTheCountInTheirPlaceholder) {
    test::chartApplication();
    // A period of 1440 minutes is one day and the count fills the placeholder, with singular and
    // plural chosen by it. A period that has no title, such as 120, gives a fixed text and not an
    // empty one.
    EXPECT_EQ((PeriodDesc{1440, 3}).title(), "3 days");
    EXPECT_EQ((PeriodDesc{1440, 1}).title(), "1 day");
    EXPECT_EQ((PeriodDesc{120, 1}).title(), "NOT AVAILABLE");
}

TEST(ChartSeriesDataConverterTest, PercentAndLogAgainstTheirBasis) {
    ChartSeriesRelativeDataConverter percent;
    ChartSeriesLogDataConverter log;
    const ChartSeriesDataConverter plain;
    EXPECT_EQ(plain.convert(12.5), 12.5);
    EXPECT_EQ(plain.convertBack(12.5), 12.5);
    // No basis: 0 both ways.
    EXPECT_EQ(percent.convert(210), 0);
    EXPECT_EQ(percent.convertBack(5), 0);
    EXPECT_EQ(log.convert(210), 0);
    EXPECT_EQ(log.convertBack(5), 0);
    percent.basisValue = 200;
    // The percent form is (value - basis) / basis x 100: 210 against 200 gives 5 and 190 gives -5.
    // Back again, 200 x (1 + 5 / 100) gives 210.
    EXPECT_DOUBLE_EQ(percent.convert(210), 5);
    EXPECT_DOUBLE_EQ(percent.convert(190), -5);
    EXPECT_DOUBLE_EQ(percent.convertBack(5), 210);
    percent.basisValue = 0;
    // A basis of zero is not the same as none. Dividing by it is avoided: each side has a fixed
    // result, 100 for the value and 0 for the way back.
    EXPECT_EQ(percent.convert(210), 100);
    EXPECT_EQ(percent.convertBack(5), 0);
    log.basisValue = 100;
    EXPECT_DOUBLE_EQ(log.convert(100), 0);
    EXPECT_DOUBLE_EQ(log.convertBack(0), 100);
    // A value of zero has no logarithm, so 1e-7 takes its place and the result is ln(1e-9), about
    // -20.7, instead of minus infinity. A negative value is not replaced and gives NaN.
    EXPECT_DOUBLE_EQ(log.convert(0), std::log(1e-7 / 100));
    EXPECT_TRUE(std::isnan(log.convert(-1)));
}

} // namespace
} // namespace quantelo
