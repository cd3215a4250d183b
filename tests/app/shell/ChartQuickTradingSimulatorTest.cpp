// Quick trading with the mouse on a chart of the demo platform's history,
// its trade column over the live session: a left drag pans the chart and
// places nothing; the pointer becomes the marker with the left button's
// order on its left and the right button's on its right, on the palette's
// plate; a click while the chart reloads its history places nothing, nor
// does a click through the hint laid over the chart; each is then shown to
// trade once the load or the hint is gone. A click trades only under a
// product type of the column's that the account's risk plan lets open.
#include "ShellTestSupport.h"
#include "app/chart/FakeIndicator.h"

#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartServices.h"
#include "chart/view/ChartWindowContainer.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/loader/ChartHistoryLoader.h"
#include "history/series/CashItemEnvironment.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "messages/notifications/NotificationView.h"
#include "platform/BundleResources.h"
#include "platform/NamedImage.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace quantelo {
namespace {

constexpr std::int64_t kQuickAccount = 1001;
constexpr std::int32_t kQuickRoute = 1;
constexpr std::int64_t kQuickEurUsd = 1001;

class ChartQuickTradingSimulatorTest : public test::SimulatorFixture {
protected:
    // The platform a test of its own trades on.
    virtual void editScenario(nlohmann::ordered_json& json) const { (void)json; }

    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        folder_ = test::makeTempDir("chart-quick-trading");
        startSimulator(test::scenario("demo.json", [this](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kQuickAccount);
            // The walk starts the quote where the history's last bar ends
            // and sends it every 100 ms, but never moves it: the price a
            // point of the chart reads is the one its click places (a step
            // between the two would rescale the price axis).
            json["quotes"]["randomWalkMilliseconds"] = 100;
            for (auto& instrument : json["quotes"]["instruments"]) {
                instrument["step"] = 0;
            }
            editScenario(json);
        }));
        auto history =
            std::make_shared<HistoryLoaderEnvironment>(*makeHistoryLoaderEnvironment(test::session()));
        history->savingMaster = std::make_shared<HistoryFilesSavingMaster>(folder_);
        SessionParts parts;
        parts.historyLoader = ChartHistoryLoader::factory(history);
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        logOn("demo", "chart-quick-trading-test");
        test::session().setIsTradingUnlocked(true);

        settings_ = Settings::makeForTesting();
        settings_->confirmOrderPlacement = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.notifications = NotificationCenter::defaultCenter();
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
        const SymbolID eurUsd(kQuickRoute, kQuickEurUsd);
        // The instrument has its live bid and ask.
        ASSERT_TRUE(waitFor([&] {
            const auto cache = test::session().dataCache();
            const auto symbol = cache->symbolWithID(eurUsd);
            return cache->accountsDictionary.valueForKey(kQuickAccount).has_value() && symbol &&
                   std::isfinite(symbol->quote()->bidForAccount(kQuickAccount)) &&
                   std::isfinite(symbol->quote()->askForAccount(kQuickAccount));
        }));
        const auto cache = test::session().dataCache();
        symbol_ = cache->symbolWithID(eurUsd);
        account_ = *cache->accountsDictionary.valueForKey(kQuickAccount);

        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        builder->accountID = kQuickAccount;
        builder->symbolID = eurUsd;
        builder->orderType = OrderType::limit;
        builder->validity = OrderValidity::gtc;
        builder->side = MarketOperationType::buy;
        builder->amount = Decimal(1);
        column_ = ChartTradingController::makeController(context_, builder, KXPanelId::desktop_ChartVisual,
                                                         KXPanelId::desktop_Chart_OE);
        column_->runConfirmation = [](Alert& alert) { alert.okAction(); };
        column_->showInformation = [this](Alert& alert) {
            information_.push_back(alert.message ? alert.message->toStdString() : std::string());
        };
    }

    void TearDown() override {
        chart_.reset();
        column_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
    }

    bool pump(const std::function<bool()>& condition) {
        return waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(20));
    }

    // A minute chart of the instrument over the last day of the history
    // node's bars, shown, with the column as its trade panel and mouse
    // trading on.
    Chart& loadedChart() {
        ChartServices services;
        services.sessionReady = [] { return true; };
        services.mainAccountID = [] { return std::optional<std::int64_t>(kQuickAccount); };
        services.barSeries = std::make_shared<CashItemEnvironment>(*makeCashItemEnvironment(test::session()));
        services.tradingTools.dataCache = [] {
            return std::shared_ptr<const DataCache>(test::session().dataCache());
        };
        services.tradingTools.notifications = NotificationCenter::defaultCenter();
        chart_ = std::make_unique<Chart>(services);
        Chart& chart = *chart_;
        chart.resize(800, 500);
        chart.layoutContainers();
        ChartMVCModel& model = *chart.model;
        model.setAccount(account_);
        model.setSymbol(symbol_);
        model.setTimeFrameInfo(TimeFrameInfo(symbol_->symbolID(), 1, QuoteBarType::bid, nullptr));
        model.historyFrom = dateFromMilliseconds(millisecondsSince1970(dateNow()) - 24 * 3'600'000);
        chart.setTradingDelegate(column_.get());
        chart.show();
        chart.loadHistory(false);
        // The bars, and the instrument's quote the labels' sides are told
        // by (on a busy machine it may come after the bars).
        EXPECT_TRUE(pump([&] {
            const QuoteSnapshot quote = symbol_->quote();
            return !chart.loadingNow && showsBars(chart) && quote &&
                   std::isfinite(quote->bidForAccount(kQuickAccount)) &&
                   std::isfinite(quote->askForAccount(kQuickAccount));
        }));
        // The quote at the price area's middle, on the tick: the history's
        // last price may stand at the bottom of the day's range, and a
        // point below the bid then lies under the area.
        const QRectF area = chart.mainWindow->clientRectangle();
        const std::optional<double> middle = chart.chartTradingRenderer->chart.priceAt(area.center());
        EXPECT_TRUE(middle.has_value());
        if (middle) {
            const double bid = std::round(*middle * 1e5) / 1e5;
            sim_->setQuote(kQuickRoute, kQuickEurUsd, bid, bid + 0.0002);
            EXPECT_TRUE(pump([&] {
                const QuoteSnapshot quote = symbol_->quote();
                return quote && std::abs(quote->bidForAccount(kQuickAccount) - bid) < 1e-9;
            }));
            chart.update();
            QCoreApplication::processEvents();
        }
        chart.setMouseTradeEnabled(true);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), chart.mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(&chart, &enter);
        return chart;
    }

    static void mouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButtons held = Qt::NoButton,
                      Qt::MouseButton button = Qt::NoButton) {
        QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    static void click(QWidget& target, QPointF at) {
        mouse(target, QEvent::MouseMove, at);
        mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
    }

    // A point of the price area well below the bid (set at its middle): a
    // left click there is a buy limit, a right click a sell stop.
    QPointF belowTheBid(Chart& chart, double x) const {
        const QRectF area = chart.mainWindow->clientRectangle();
        const QPointF at(x, std::round(area.bottom() - 40));
        const std::optional<double> price = chart.chartTradingRenderer->chart.priceAt(at);
        EXPECT_TRUE(price && *price < OperationTicks::bidForAccount(*symbol_, kQuickAccount))
            << "the point lies below the bid";
        return at;
    }

    static bool showsBars(const Chart& chart) {
        return chart.mainCashItemSeries && !chart.mainCashItemSeries->indexList().empty();
    }

    std::size_t newOrders() const { return receivedCount(MessageID::newOrder); }

    // The open order of the account at the price, when one came back.
    std::shared_ptr<const Order> workingOrderAt(double price) const {
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            (void)id;
            if (order && order->isOpen && order->accountID == kQuickAccount &&
                std::abs(order->price().doubleValue() - price) < 1e-9) {
                return order;
            }
        }
        return nullptr;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::filesystem::path folder_;
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
    std::unique_ptr<ChartTradingController> column_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::vector<std::string> information_;
};

TEST_F(ChartQuickTradingSimulatorTest, ALeftDragPansTheChartAndPlacesNothing) {
    Chart& chart = loadedChart();
    ChartWindow& main = *chart.mainWindow;
    const double before = main.i1;
    ASSERT_GT(main.xScale, 0);
    const QPointF from(300, 250);
    mouse(chart, QEvent::MouseMove, from);
    mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(chart, QEvent::MouseMove, from + QPointF(100, 0), Qt::LeftButton);
    mouse(chart, QEvent::MouseMove, from + QPointF(200, 0), Qt::LeftButton);
    mouse(chart, QEvent::MouseButtonRelease, from + QPointF(200, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(main.i1, before - 200 / main.xScale, 1) << "the view moves back 200 points' worth of bars";

    // A click after it trades: the drag had placed nothing.
    const QPointF at = belowTheBid(chart, 400);
    const auto order = chart.chartTradingRenderer->quickOrderAt(at, MarketOperationType::buy);
    ASSERT_TRUE(order);
    click(chart, at);
    ASSERT_TRUE(pump([&] { return workingOrderAt(order->price) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(newOrders(), 1u);
}

TEST_F(ChartQuickTradingSimulatorTest, TheMarkerAndBothLabelsStandAtThePointer) {
    Chart& chart = loadedChart();
    const QPointF at = belowTheBid(chart, 400);
    mouse(chart, QEvent::MouseMove, at);
    ASSERT_EQ(chart.cursor().shape(), Qt::BlankCursor) << "the marker stands in for the pointer";

    const std::vector<ChartTradingRenderer::Label> labels = chart.chartTradingRenderer->labels();
    ASSERT_EQ(labels.size(), 2u);
    // The left button's buy on the left, its right edge 10 points off; the
    // right button's sell on the right, 10 points off; both at the pointer's
    // height.
    // Each label says what a click of its button places there: below the
    // bid a buy limit and a sell stop; within the spread (few, flat bars on a
    // slow run) a sell limit too.
    const auto placed = [&](MarketOperationType side) {
        const auto order = chart.chartTradingRenderer->quickOrderAt(at, side);
        const bool stop = order && order->type == OrderType::stop;
        return QString::fromLatin1(side == MarketOperationType::buy ? "Buy " : "Sell ") +
               QString::fromLatin1(stop ? "Stop" : "Limit");
    };
    EXPECT_TRUE(labels[0].buy);
    EXPECT_EQ(labels[0].text, QStringLiteral("Buy Limit"));
    EXPECT_EQ(labels[0].text, placed(MarketOperationType::buy));
    EXPECT_NEAR(labels[0].rect.right(), at.x() - 10, 1);
    EXPECT_FALSE(labels[1].buy);
    EXPECT_EQ(labels[1].text, placed(MarketOperationType::sell));
    EXPECT_DOUBLE_EQ(labels[1].rect.left(), at.x() + 10);
    for (const auto& label : labels) {
        EXPECT_DOUBLE_EQ(label.rect.top(), at.y());
    }

    // The labels follow the market (a buy limit under the pointer turns into
    // a stop once the price falls past it): a picture is read against the
    // labels it was drawn with, the same before and after its grab.
    using Labels = std::vector<ChartTradingRenderer::Label>;
    const auto sameLabels = [](const Labels& a, const Labels& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.rect == y.rect && x.text == y.text && x.buy == y.buy;
        });
    };
    const auto steadyGrab = [&](Labels& drawnWith) {
        QImage picture;
        EXPECT_TRUE(pump([&] {
            drawnWith = chart.chartTradingRenderer->labels();
            picture = chart.grab().toImage();
            return sameLabels(drawnWith, chart.chartTradingRenderer->labels());
        }));
        return picture;
    };
    Labels drawnWith;
    const QImage shot = steadyGrab(drawnWith);
    shot.save(
        QString::fromStdString((test::artefactFolder("shell") / "chart-quick-trading-marker.png").string()));
    // Each opaque pixel of the marker stands where the marker is centred.
    const QImage marker = namedImage(QStringLiteral("chartTradingMouse"));
    ASSERT_FALSE(marker.isNull());
    const QPoint corner(static_cast<int>(at.x() - marker.width() / 2.0),
                        static_cast<int>(at.y() - marker.height() / 2.0));
    int opaque = 0;
    for (int y = 0; y < marker.height(); ++y) {
        for (int x = 0; x < marker.width(); ++x) {
            const QColor expected = marker.pixelColor(x, y);
            if (expected.alpha() != 255) {
                continue;
            }
            ++opaque;
            ASSERT_EQ(shot.pixelColor(corner + QPoint(x, y)).rgb(), expected.rgb()) << x << "," << y;
        }
    }
    EXPECT_GT(opaque, 20);

    // Each label: its plate in the palette's plate colour, its text in the
    // palette's text colour, in the theme the chart opened in and after a
    // live switch to the other.
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const auto labelsDrawnInThePalette = [&](const QImage& drawn, const Labels& drawnLabels,
                                             const char* theme) {
        SCOPED_TRACE(theme);
        const QColor plate = Colors::shared().color(ColorEntry::chart_TradingCursorPlateColor);
        const QColor text = Colors::shared().color(ColorEntry::chart_TradingCursorTextColor);
        // The text's pixels, its edges smoothed into the plate, lie nearer
        // the text colour than the plate's.
        const auto near = [&](QColor pixel, QColor ink) {
            return distance(pixel, ink) < distance(pixel, plate);
        };
        for (const auto& label : drawnLabels) {
            SCOPED_TRACE(label.text.toStdString());
            const QRect inside = label.rect.toAlignedRect();
            EXPECT_EQ(drawn.pixelColor(inside.left() + 1, inside.center().y()).rgb(), plate.rgb());
            EXPECT_EQ(drawn.pixelColor(inside.right() - 1, inside.center().y()).rgb(), plate.rgb());
            int inked = 0;
            for (int y = inside.top() + 2; y < inside.bottom() - 1; ++y) {
                for (int x = inside.left() + 2; x < inside.right() - 1; ++x) {
                    inked += near(drawn.pixelColor(x, y), text);
                }
            }
            EXPECT_GT(inked, 20);
        }
    };
    labelsDrawnInThePalette(shot, drawnWith, "light");

    installColorThemeReader([] { return ColorTheme::dark; });
    ColorManager::applyTheme(ColorTheme::dark);
    const QColor darkPlate = Colors::shared().color(ColorEntry::chart_TradingCursorPlateColor);
    QImage switched;
    ASSERT_TRUE(pump([&] {
        mouse(chart, QEvent::MouseMove, at);
        const Labels now = chart.chartTradingRenderer->labels();
        switched = chart.grab().toImage();
        return !now.empty() && sameLabels(now, chart.chartTradingRenderer->labels()) &&
               switched.pixelColor(now[0].rect.toAlignedRect().topLeft() + QPoint(1, 3)).rgb() ==
                   darkPlate.rgb();
    })) << "the plates kept the light theme's colour";
    switched = steadyGrab(drawnWith);
    switched.save(QString::fromStdString(
        (test::artefactFolder("shell") / "chart-quick-trading-marker-dark.png").string()));
    labelsDrawnInThePalette(switched, drawnWith, "dark, after a switch");
}

TEST_F(ChartQuickTradingSimulatorTest, NoOrderWhileTheChartReloadsItsHistory) {
    Chart& chart = loadedChart();
    const QPointF at = belowTheBid(chart, 400);
    const double price = chart.chartTradingRenderer->quickOrderAt(at, MarketOperationType::buy).value().price;
    // The reload's answer waits for the main queue: the old bars stay on
    // show and the chart loads until the test drains it.
    chart.loadHistory(false);
    ASSERT_TRUE(chart.loadingNow);
    ASSERT_TRUE(chart.mainCashItemSeries && !chart.mainCashItemSeries->indexList().empty());
    mouse(chart, QEvent::MouseMove, at);
    EXPECT_TRUE(chart.chartTradingRenderer->labels().empty());
    click(chart, at);

    ASSERT_TRUE(pump([&] { return !chart.loadingNow && showsBars(chart); }));
    const double after = chart.chartTradingRenderer->quickOrderAt(at, MarketOperationType::buy).value().price;
    click(chart, at);
    ASSERT_TRUE(pump([&] { return workingOrderAt(after) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(newOrders(), 1u) << "the click during the load at " << price << " placed an order";
}

TEST_F(ChartQuickTradingSimulatorTest, AClickThroughTheHintPlacesNoOrder) {
    Chart& chart = loadedChart();
    UserDefaults defaults((folder_ / "defaults.json").string());
    NotificationViewFactory factory(defaults);
    QObject target;
    NotificationView* hint =
        factory.makeView(QStringLiteral("ChartPanelViewController"), QStringLiteral("Hint"), &target)
            .release();
    ASSERT_NE(hint, nullptr);
    hint->setParent(&chart);
    const QRectF area = chart.mainWindow->clientRectangle();
    hint->move(static_cast<int>(area.left()) + 100, static_cast<int>(area.bottom()) - 120);
    hint->show();
    ASSERT_EQ(hint->chart, &chart);
    auto* words = hint->findChild<QLabel*>();
    ASSERT_NE(words, nullptr);
    const QPointF onWords(5, 5);
    const QPointF onChart = words->mapTo(&chart, onWords);
    ASSERT_TRUE(area.contains(onChart));

    // The pointer goes from the chart onto the hint: no labels, and a click
    // on the hint's words (which the hint passes on to the chart) trades
    // nothing.
    mouse(chart, QEvent::MouseMove, onChart + QPointF(0, -60));
    ASSERT_FALSE(chart.chartTradingRenderer->labels().empty());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), hint->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(hint, &enter);
    EXPECT_FALSE(chart.allowMouseTrading);
    mouse(chart, QEvent::MouseMove, onChart);
    EXPECT_TRUE(chart.chartTradingRenderer->labels().empty());
    click(*words, onWords);

    // Off the hint again, the same click trades once.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(hint, &leave);
    ASSERT_TRUE(chart.allowMouseTrading);
    const double price =
        chart.chartTradingRenderer->quickOrderAt(onChart, MarketOperationType::buy).value().price;
    click(*words, onWords);
    ASSERT_TRUE(pump([&] { return workingOrderAt(price) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(newOrders(), 1u);
    hint->closeAction();
}

// Only the price pane trades: a click on its price scale or in an
// indicator's pane places nothing, nor does a click while trading is locked,
// nor one whose button was pressed before the lock and released after it.
// Unlocked again, a click in the price pane trades once.
TEST_F(ChartQuickTradingSimulatorTest, NoOrderFromTheScaleAPaneOrWhileTradingIsLocked) {
    Chart& chart = loadedChart();
    ASSERT_TRUE(chart.addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("PANE"), true)));
    chart.layoutContainers();
    ChartWindow* pane = nullptr;
    for (const auto& window : chart.windowContainer->windows) {
        if (window.get() != chart.mainWindow.get()) {
            pane = window.get();
        }
    }
    ASSERT_NE(pane, nullptr) << "the indicator's own pane";
    const QPointF at = belowTheBid(chart, 400);
    const QRectF area = chart.mainWindow->clientRectangle();
    ASSERT_TRUE(area.contains(at));
    const QPointF onScale(area.right() + 10, at.y());
    const QPointF inPane = pane->clientRectangle().center();
    ASSERT_LT(onScale.x(), chart.width());
    ASSERT_FALSE(area.contains(inPane));
    ASSERT_TRUE(QRectF(chart.rect()).contains(inPane));

    for (const auto& [what, where] : {std::pair{"the price scale", onScale}, std::pair{"the pane", inPane}}) {
        SCOPED_TRACE(what);
        mouse(chart, QEvent::MouseMove, where);
        EXPECT_TRUE(chart.chartTradingRenderer->labels().empty());
        click(chart, where);
    }

    test::session().setIsTradingUnlocked(false);
    mouse(chart, QEvent::MouseMove, at);
    EXPECT_TRUE(chart.chartTradingRenderer->labels().empty()) << "locked";
    click(chart, at);
    test::session().setIsTradingUnlocked(true);
    mouse(chart, QEvent::MouseMove, at);
    ASSERT_FALSE(chart.chartTradingRenderer->labels().empty()) << "unlocked";
    mouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    test::session().setIsTradingUnlocked(false);
    mouse(chart, QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
    test::session().setIsTradingUnlocked(true);

    const double price = chart.chartTradingRenderer->quickOrderAt(at, MarketOperationType::buy).value().price;
    click(chart, at);
    ASSERT_TRUE(pump([&] { return workingOrderAt(price) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(newOrders(), 1u) << "a click on the scale, the pane, or while locked placed an order";
}

// The account's risk plan lets it only close intraday positions of the
// instrument: the column offers General and Intraday, and quick trading
// follows the column's choice while it shows.
class ChartQuickTradingCloseOnlyTest : public ChartQuickTradingSimulatorTest {
protected:
    void editScenario(nlohmann::ordered_json& json) const override {
        test::addCloseOnlyIntradayEntries(json, kQuickRoute, kQuickEurUsd);
    }

    bool choose(const std::string& key) {
        return test::chooseProductType(
            *column_, key, [this](const std::function<bool()>& condition) { return pump(condition); });
    }
};

TEST_F(ChartQuickTradingCloseOnlyTest, AClickTradesOnlyUnderAProductTypeThatMayOpen) {
    column_->resize(220, 600);
    column_->show();
    ASSERT_TRUE(choose("symbolInfo.ProductType.general")) << "the column offers its product types";
    Chart& chart = loadedChart();
    const QPointF at = belowTheBid(chart, 400);

    // Intraday may only close: no marker labels, and a click places nothing.
    ASSERT_TRUE(choose("symbolInfo.ProductType.intraday"));
    ASSERT_EQ(column_->builder()->productType, ProductType::intraday);
    mouse(chart, QEvent::MouseMove, at);
    EXPECT_TRUE(chart.chartTradingRenderer->labels().empty()) << "intraday may not open";
    click(chart, at);

    // General may open: the labels, and the click's order.
    ASSERT_TRUE(choose("symbolInfo.ProductType.general"));
    ASSERT_EQ(column_->builder()->productType, ProductType::general);
    mouse(chart, QEvent::MouseMove, at);
    EXPECT_FALSE(chart.chartTradingRenderer->labels().empty()) << "general may open";
    const double price = chart.chartTradingRenderer->quickOrderAt(at, MarketOperationType::buy).value().price;
    click(chart, at);
    ASSERT_TRUE(pump([&] { return workingOrderAt(price) != nullptr; }))
        << (information_.empty() ? std::string() : information_.front());
    EXPECT_EQ(newOrders(), 1u) << "the intraday click placed an order";
    EXPECT_EQ(workingOrderAt(price)->productType, ProductType::general);
}

} // namespace
} // namespace quantelo
