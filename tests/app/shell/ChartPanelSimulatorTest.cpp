// End to end over the demo platform: a chart panel made from its template
// through the application root's registry shows EUR/USD in five-minute bars
// from the history node, follows the time selector to one-minute and tick
// bars and to Renko, moves its last bar with the quote node's bid, and comes
// back with its instrument and aggregation from its saved state. Leaves the
// panel's pictures.
#include "ShellTestSupport.h"
#include "support/HistorySimulatorFixture.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "chart/AggregationSelectorPopUpViewController.h"
#include "chart/DrawingTypeMenuItem.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/SettablePopupButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "support/PaintedColours.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace quantelo {
namespace {

constexpr std::int32_t kChartPanelRoute = 1;
constexpr std::int64_t kChartPanelEurUsd = 1001;

class ChartPanelSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartPanelSimulatorTest() : HistorySimulatorFixture("chart-panel-sim") {}

    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        useTheme(ColorTheme::light);
        HistorySimulatorFixture::SetUp();
    }
    void TearDown() override {
        HistorySimulatorFixture::TearDown();
        useTheme(ColorTheme::light);
    }

    static void useTheme(ColorTheme theme) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // The panel's loaded series, once its load for the period ended.
    static bool loaded(ChartPanelViewController& panel, std::int64_t period) {
        Chart& chart = *panel.chart;
        return !chart.loadingNow && chart.refreshTimeFrameInfo &&
               chart.refreshTimeFrameInfo->period == period && chart.mainCashItemSeries && chart.cashItem &&
               chart.cashItem->bars().count() > 2;
    }

    static std::int64_t lastSpacing(const Chart& chart) {
        const BaseIntervalHolder bars = chart.cashItem->bars();
        return bars.bar(bars.count() - 1).leftTimeTicks - bars.bar(bars.count() - 2).leftTimeTicks;
    }

    static int selectorIndex(const ChartPanelViewController& panel,
                             const std::shared_ptr<ChartAggregation>& aggregation) {
        for (std::size_t at = 0; at < panel.listedAggregations.size(); ++at) {
            if (sameAggregation(*panel.listedAggregations[at], *aggregation)) {
                // Position 0 is the selector's title.
                return static_cast<int>(at) + 1;
            }
        }
        return -1;
    }

    test::ShellSandbox sandbox_;

    static void save(QWidget& widget, const char* name) {
        const std::filesystem::path folder = test::artefactFolder("chart");
        std::filesystem::create_directories(folder);
        widget.layout()->activate();
        widget.grab().save(QString::fromStdString((folder / name).string()));
    }

    // The panel with a pop-up window drawn where it opened over it.
    static void saveWithPopUp(QWidget& widget, QWidget& popUp, const char* name) {
        const std::filesystem::path folder = test::artefactFolder("chart");
        std::filesystem::create_directories(folder);
        widget.layout()->activate();
        QPixmap picture = widget.grab();
        QPainter painter(&picture);
        painter.drawPixmap(widget.mapFromGlobal(popUp.mapToGlobal(QPoint(0, 0))), popUp.grab());
        painter.end();
        picture.save(QString::fromStdString((folder / name).string()));
    }
};

// The demo as scripts/run-demo plays it (prices walking): a one-day chart of
// each of its instruments opens from the time selector in under two seconds
// with a year of daily bars (it took over 30 s and showed 3 bars). The times
// go to the test's log.
TEST_F(ChartPanelSimulatorTest, AOneDayChartOpensWithAYearOfBarsInUnderTwoSeconds) {
    startWithHistory(test::scenario("demo.json"), "chart-day-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 520);
    panel->show();
    panel->loadViewIfNeeded();
    const auto day = ChartAggregation::make(ChartAggregationType::time, 1, 1440);
    ASSERT_GT(selectorIndex(*panel, day), 0);

    for (const SymbolID id :
         {SymbolID(1, 1001), SymbolID(1, 1002), SymbolID(1, 2001), SymbolID(1, 4001), SymbolID(2, 4002)}) {
        SCOPED_TRACE("tradable " + std::to_string(id.tradableID()));
        ASSERT_TRUE(pump([&] { return root.panelContext().lookups.symbol(id) != nullptr; }));
        const auto symbol = root.panelContext().lookups.symbol(id);
        panel->instrumentSelected(symbol);
        ASSERT_TRUE(
            pump([&] { return panel->chart->model->symbol() == symbol && !panel->chart->loadingNow; }));
        const auto started = std::chrono::steady_clock::now();
        panel->aggregationItemSelected(selectorIndex(*panel, day));
        ASSERT_TRUE(pump([&] { return loaded(*panel, 1440) && panel->chart->model->symbol() == symbol; }));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        const BaseIntervalHolder bars = panel->chart->cashItem->bars();
        std::printf("one-day chart of %s: %zu bars in %lld ms\n", symbol->fullSymbolName().c_str(),
                    static_cast<std::size_t>(bars.count()), static_cast<long long>(took.count()));
        EXPECT_LT(took, test::patience(std::chrono::seconds(2)));
        // The chart asks for half a year at first; the node serves more on a scroll back.
        EXPECT_GE(bars.count(), 120);
        EXPECT_EQ(lastSpacing(*panel->chart) % 86'400'000, 0);
        // The last bar is at the live price (once the instrument's first bid
        // has come: the quote subscription starts with the pick).
        const double close = bars.bar(bars.count() - 1).close;
        ASSERT_TRUE(pump([&] {
            const auto live = symbol->quote();
            return live && !std::isnan(live->realBid());
        }));
        const auto quote = symbol->quote();
        ASSERT_TRUE(quote);
        EXPECT_NEAR(close / quote->realBid(), 1.0, 0.01);
        // Back to five minutes for the next instrument.
        panel->aggregationItemSelected(
            selectorIndex(*panel, ChartAggregation::make(ChartAggregationType::time, 5, 1)));
        ASSERT_TRUE(pump([&] { return loaded(*panel, 5); }));
    }
    save(*panel, "chart-panel-1d-demo.png");
}

TEST_F(ChartPanelSimulatorTest, OpensPicksEurUsdFollowsTheTimeSelectorAndTheQuotesAndComesBack) {
    startWithHistory(
        test::scenario("demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }),
        "chart-panel-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    // The root reads the theme from its settings (dark by default): the
    // pictures' theme is the one whose colours are in force.
    useTheme(ColorTheme::light);
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());

    // From the template, as the tab's panel chooser makes it.
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 520);
    panel->show();
    panel->loadViewIfNeeded();
    ASSERT_TRUE(panel->chart);
    // The shipped list: 1 tick; 1, 5, 15, 30 minutes; 1 hour; 1 day.
    ASSERT_EQ(panel->listedAggregations.size(), 7u);
    EXPECT_EQ(panel->timeSelector->currentIndex(), 0);
    EXPECT_EQ(panel->timeSelector->currentText().toStdString(), panel->currentAggregation->displayName());

    const std::shared_ptr<const SymbolInfo> eurUsd =
        root.panelContext().lookups.symbol(SymbolID(kChartPanelRoute, kChartPanelEurUsd));
    ASSERT_TRUE(eurUsd);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, 5); })) << panel->chart->loadingNow;
    EXPECT_EQ(lastSpacing(*panel->chart), 5 * 60'000);
    EXPECT_EQ(panel->chart->model->symbol(), eurUsd);
    save(*panel, "chart-panel-5m-light.png");
    // The style menu holds the shared style items, with their icons.
    const QList<DrawingTypeMenuItem*> styles = panel->drawingTypeButton->findChildren<DrawingTypeMenuItem*>();
    ASSERT_GT(styles.size(), 1);
    ASSERT_EQ(styles.size(), panel->drawingTypeButton->count());
    bool anyIcon = false;
    for (int at = 0; at < panel->drawingTypeButton->count(); ++at) {
        EXPECT_EQ(panel->drawingTypeButton->itemText(at), styles[at]->text());
        anyIcon = anyIcon || !panel->drawingTypeButton->itemIcon(at).isNull();
    }
    EXPECT_TRUE(anyIcon);
    useTheme(ColorTheme::dark);
    announceColorThemeChange();
    save(*panel, "chart-panel-5m-dark.png");
    useTheme(ColorTheme::light);
    announceColorThemeChange();

    // One minute from the time selector.
    const std::shared_ptr<CashItem> fiveMinutes = panel->chart->cashItem;
    panel->aggregationItemSelected(
        selectorIndex(*panel, ChartAggregation::make(ChartAggregationType::time, 1, 1)));
    ASSERT_TRUE(pump([&] { return loaded(*panel, 1) && panel->chart->cashItem != fiveMinutes; }));
    EXPECT_EQ(lastSpacing(*panel->chart), 60'000);

    // One tick: a bar per tick.
    panel->aggregationItemSelected(
        selectorIndex(*panel, ChartAggregation::make(ChartAggregationType::tick, 1, 0)));
    ASSERT_TRUE(pump([&] { return loaded(*panel, 0); }));
    EXPECT_EQ(panel->currentAggregation->type(), ChartAggregationType::tick);
    EXPECT_TRUE(std::isnan(panel->chart->cashItem->bars().bar(0).high));

    // Back to minutes: the bid moves the last bar, no new bar in the minute.
    panel->aggregationItemSelected(
        selectorIndex(*panel, ChartAggregation::make(ChartAggregationType::time, 1, 1)));
    ASSERT_TRUE(pump([&] { return loaded(*panel, 1); }));
    ASSERT_TRUE(
        pump([&] { return !sim_->quoteSubscribers(kChartPanelRoute, kChartPanelEurUsd, 1).empty(); }));
    const std::int64_t before = panel->chart->cashItem->bars().count();
    const double bid = panel->chart->cashItem->bars().bar(before - 1).close + 0.0007;
    sim_->setQuote(kChartPanelRoute, kChartPanelEurUsd, bid, bid + 0.0002);
    ASSERT_TRUE(pump([&] {
        const BaseIntervalHolder bars = panel->chart->cashItem->bars();
        return std::abs(bars.bar(bars.count() - 1).close - bid) < 1e-9;
    }));
    const BaseIntervalHolder bars = panel->chart->cashItem->bars();
    EXPECT_GE(bars.bar(bars.count() - 1).high, bid);
    // A minute may have turned over meanwhile (one bar at most).
    EXPECT_LE(bars.count() - before, 1);
    save(*panel, "chart-panel-1m-live.png");

    // Renko 10 from one minute, edited in the time selector's pop-up. The
    // panel's aggregation stays as it was until Apply.
    panel->timeSelector->settingsButton()->click();
    QPointer<AggregationSelectorPopUpViewController> popUp =
        panel->timeSelector->findChild<AggregationSelectorPopUpViewController*>();
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_EQ(popUp->baseChartAggregation(), panel->currentAggregation);
    saveWithPopUp(*panel, *popUp, "chart-panel-aggregation-popup.png");
    auto edited = std::dynamic_pointer_cast<ChartAggregation>(popUp->newChartAggregation());
    ASSERT_TRUE(edited);
    edited->setType(ChartAggregationType::renko);
    edited->setValue(1);
    edited->setBuildsFrom(1);
    edited->setBrickSize(10);
    EXPECT_EQ(panel->currentAggregation->type(), ChartAggregationType::time);
    popUp->apply();
    EXPECT_EQ(panel->currentAggregation->type(), ChartAggregationType::renko);
    EXPECT_EQ(panel->currentAggregation->brickSize(), 10);
    ASSERT_TRUE(pump([&] { return popUp.isNull(); }));
    ASSERT_TRUE(panel->chart->timeFrameInfo());
    EXPECT_EQ(panel->chart->timeFrameInfo()->chartDataType(), ChartDataType::renko);
    EXPECT_FALSE(panel->periodTypeButton->isHidden());
    EXPECT_GT(panel->periodTypeButton->count(), 0);
    save(*panel, "chart-panel-renko.png");

    // Saved and made again: instrument and aggregation come back.
    panel->aggregationItemSelected(
        selectorIndex(*panel, ChartAggregation::make(ChartAggregationType::time, 15, 1)));
    const nlohmann::json state = nlohmann::json::parse(panel->encoded().dump());
    made.reset();
    const PanelFactory* factory = root.registry().factory("ChartPanelViewController");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<BaseViewController> again = factory->decode(root.panelContext(), state);
    auto* restored = dynamic_cast<ChartPanelViewController*>(again.get());
    ASSERT_NE(restored, nullptr);
    restored->resize(900, 520);
    restored->loadViewIfNeeded();
    EXPECT_TRUE(sameAggregation(*restored->currentAggregation,
                                *ChartAggregation::make(ChartAggregationType::time, 15, 1)));
    EXPECT_EQ(restored->selectedSymbolID(),
              std::optional<SymbolID>(SymbolID(kChartPanelRoute, kChartPanelEurUsd)));
    ASSERT_TRUE(pump([&] { return loaded(*restored, 15); }));
    EXPECT_EQ(lastSpacing(*restored->chart), 15 * 60'000);

    // A dropped trade connection: the chart pauses, and the transfer after
    // the reconnection reloads it once.
    std::vector<const CashItem*> series{restored->chart->cashItem.get()};
    int transfers = 0;
    const auto transfer =
        observe(NotificationCenter::defaultCenter(), SessionNotification::didFinishTransfer(),
                [&](const Notification&) { ++transfers; });
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    const auto noteSeries = [&] {
        if (restored->chart->cashItem.get() != series.back()) {
            series.push_back(restored->chart->cashItem.get());
        }
    };
    ASSERT_TRUE(pump(
        [&] {
            noteSeries();
            return transfers > 0 && loaded(*restored, 15);
        },
        std::chrono::seconds(30)));
    pump(
        [&] {
            noteSeries();
            return false;
        },
        std::chrono::milliseconds(500));
    EXPECT_EQ(series.size(), 2u) << "one reload after the transfer";
    EXPECT_FALSE(restored->chart->chartController->suspendRefreshChart);
}

// A chart opened under one theme and switched live to the other shows its
// countdown box and its drawing toolbar as a chart opened under that theme
// does: the box on the theme's window colour with its text readable there
// (it stayed dark in the light theme, its text clear), the toolbar's icons
// the theme's own.
TEST_F(ChartPanelSimulatorTest, TheCountdownAndTheDrawingToolbarFollowALiveSwitchOfTheTheme) {
    startWithHistory(test::scenario("demo.json"), "chart-live-theme-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    const auto open = [&] {
        std::unique_ptr<BaseViewController> made =
            makePanelController(root.registry(), "ChartPanelViewController");
        auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr) {
            panel->resize(900, 520);
            panel->show();
            panel->loadViewIfNeeded();
            panel->setDrawingToolbarVisible(true);
        }
        return made;
    };
    const auto chartOf = [](BaseViewController& made) -> Chart& {
        return *dynamic_cast<ChartPanelViewController&>(made).chart;
    };
    const auto ready = [&](BaseViewController& made) {
        Chart& chart = chartOf(made);
        return pump([&] {
            chart.grab();
            return loaded(dynamic_cast<ChartPanelViewController&>(made), 5) && chart.timeToNextBarRenderer &&
                   !chart.timeToNextBarRenderer->text().isEmpty() &&
                   !chart.timeToNextBarRenderer->inkArea.isEmpty();
        });
    };
    // The countdown's box in the chart's picture, and its colours there.
    const auto countdown = [&](Chart& chart, const QImage& picture) {
        const ChartTimeToNextBarRenderer& renderer = *chart.timeToNextBarRenderer;
        const QString words = renderer.text();
        const QSizeF size = QFontMetricsF(renderer.timeToNextBarFont.value_or(QFont()))
                                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, words)
                                .size();
        const QRect box =
            ChartTimeToNextBarRenderer::labelRectangle(chart.mainWindow->clientRectangle(), size).toRect();
        return test::paintedColours(picture, box);
    };
    const auto toolbarStrip = [&](Chart& chart) {
        const QRect strip = chart.windowContainer->toolBarRenderer->rectangle.toRect();
        return chart.grab().toImage().copy(strip);
    };

    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const ColorTheme other = theme == ColorTheme::dark ? ColorTheme::light : ColorTheme::dark;
        const char* name = theme == ColorTheme::dark ? "dark" : "light";
        SCOPED_TRACE(name);
        // Opened under the other theme, then switched as the settings do.
        useTheme(other);
        std::unique_ptr<BaseViewController> switched = open();
        ASSERT_TRUE(switched);
        ASSERT_TRUE(ready(*switched));
        useTheme(theme);
        announceColorThemeChange();
        ASSERT_TRUE(ready(*switched));
        // And one opened under the theme.
        std::unique_ptr<BaseViewController> fresh = open();
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(ready(*fresh));

        Chart& chart = chartOf(*switched);
        const QImage picture = chart.grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("chart") / (std::string("chart-live-switch-") + name + ".png")).string()));
        const test::PaintedColours box = countdown(chart, picture);
        const QColor window = Colors::shared().color(ColorEntry::windowsBackground);
        EXPECT_EQ(QColor(box.background).name().toStdString(), window.name().toStdString())
            << "the box on the theme's window colour";
        EXPECT_GE(box.ratio(), 4.5) << QColor(box.text).name().toStdString() << " on "
                                    << QColor(box.background).name().toStdString();
        const test::PaintedColours freshBox = countdown(chartOf(*fresh), chartOf(*fresh).grab().toImage());
        EXPECT_EQ(box.background, freshBox.background);

        const QImage icons = toolbarStrip(chart);
        const QImage expected = toolbarStrip(chartOf(*fresh));
        ASSERT_FALSE(icons.isNull());
        EXPECT_TRUE(icons == expected) << "the drawing toolbar as one opened under the theme";
        if (icons != expected) {
            icons.save(QString::fromStdString(
                (test::artefactFolder("chart") / (std::string("toolbar-live-") + name + ".png")).string()));
            expected.save(QString::fromStdString(
                (test::artefactFolder("chart") / (std::string("toolbar-fresh-") + name + ".png")).string()));
        }
    }
}

} // namespace
} // namespace quantelo
