// The demo's future end to end: its chart subscribes to its quotes, the
// quote node answers the day-prices subscription with the scenario's prices
// and the chart draws both settlement lines at them.
#include "ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/view/Chart.h"
#include "foundation/svg/SVGImageHolder.h"
#include "foundation/svg/SVGImageLoader.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

// The first half of every SymbolID built here. Both tests use it, so the chart of tradable 1001
// gets this route as well as the future.
constexpr std::int32_t kFutureRoute = 1;
constexpr std::int64_t kFuture = 2001;
// The scenario's day prices of the future.
constexpr double kFutureSettlement = 6004.25;
// Lies 7.5 below the settlement price, with the previous close between them, so a mix-up of any
// two shows. All three are exact in binary, which lets the test compare with ==.
constexpr double kFuturePrevSettlement = 5996.75;
constexpr double kFuturePreviousClose = 5999.5;

// A test calls start() first, which fills symbol_ and account_, then makeChart() with the same
// tradable, which reads both. Only then does it load history and grab pixels.
class ChartDayPricesSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartDayPricesSimulatorTest() : HistorySimulatorFixture("chart-day-prices") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
    }
    // Starts the demo (adjusted) and finds the instrument's symbol.
    void start(std::int64_t tradable, const std::function<void(nlohmann::ordered_json&)>& adjust = {}) {
        startWithHistory(test::scenario("demo.json",
                                        [&](nlohmann::ordered_json& json) {
                                            test::makeDemoTradable(json, 1001);
                                            // Runs after makeDemoTradable, so a test's own edits
                                            // see that result and have the last word before the
                                            // session starts.
                                            if (adjust) {
                                                adjust(json);
                                            }
                                        }),
                         "chart-day-prices-test");
        // The cache is read on the trade queue. sync() returns once the lambda has run, so both
        // members are set before the assertions read them.
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kFutureRoute, tradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }
    void makeChart(ChartServices services, std::int64_t tradable, QuoteBarType type) {
        services.sessionReady = [] { return true; };
        // Copies the id rather than capturing the fixture, so the callback stays valid whatever
        // happens to account_ later.
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        services.barSeries = makeCashItemEnvironment(test::session());
        chart_ = std::make_unique<Chart>(services);
        chart_->resize(800, 500);
        chart_->layoutContainers();
        ChartMVCModel& model = *chart_->model;
        model.setAccount(account_);
        model.setSymbol(symbol_);
        model.setTimeFrameInfo(TimeFrameInfo(SymbolID(kFutureRoute, tradable), 1, type, nullptr));
    }
    void TearDown() override {
        // Without this reset the chart would live until the fixture's destructor, after the base
        // TearDown, while its bar series environment was built from the session.
        chart_.reset();
        HistorySimulatorFixture::TearDown();
    }

    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::unique_ptr<Chart> chart_;
};

TEST_F(ChartDayPricesSimulatorTest, TheFuturesChartDrawsBothSettlementLinesAtTheNodesPrices) {
    start(kFuture);
    makeChart({}, kFuture, QuoteBarType::trade);
    ChartIndicativeLinesRenderer& lines = *chart_->indicativeLinesRenderer;
    // The two colours differ clearly because rowHas() tells the lines apart by colour alone.
    const QColor settlementColour(0, 170, 0);
    const QColor prevSettlementColour(170, 0, 170);
    lines.settlementPricePen = Pen::make(settlementColour, 1, DashStyle::solid);
    lines.prevSettlementPricePen = Pen::make(prevSettlementColour, 1, DashStyle::solid);
    // The pixel checks need both prices inside the visible range: a line beyond it would have no
    // row to probe.
    lines.fitSettlementPrices = true;
    lines.setUseInAutoScale(true);

    chart_->loadHistory(false);
    ASSERT_TRUE(waitFor([&] { return !chart_->loadingNow; }, std::chrono::seconds(20)));
    // Finished history does not imply that the day prices have arrived, so they get their own
    // wait.
    ASSERT_TRUE(waitFor(
        [&] {
            // One snapshot serves the null check and both comparisons, so they cannot mix two
            // states of the quote.
            const QuoteSnapshot quote = symbol_->quote();
            return quote && quote->settlementPrice == kFutureSettlement &&
                   quote->prevSettlementPrice == kFuturePrevSettlement;
        },
        std::chrono::seconds(20)));
    EXPECT_DOUBLE_EQ(symbol_->quote()->prevCloseTrade, kFuturePreviousClose);

    chart_->refresh(true, true);
    const QImage image = chart_->grab().toImage();
    // Saved before the pixel checks, so the picture is there to look at when they fail.
    image.save(
        QString::fromStdString((test::chartArtefactFolder() / "sim-future-settlement-lines.png").string()));
    const QRectF client = chart_->mainWindow->clientRectangle();
    // Probes a single column, the middle of the client area, for an exact colour match. Window
    // coordinates are scaled to image pixels first: at ratio 2, y = 100.3 becomes 200.6, and rows
    // 199, 200 and 201 are tried. The spare row on either side absorbs rounding of a one-pixel
    // line.
    const auto rowHas = [&](double price, const QColor& colour) {
        const double y = chart_->mainWindow->pointConverter->yFromValue(price) * image.devicePixelRatio();
        for (int row : {static_cast<int>(std::floor(y)) - 1, static_cast<int>(std::floor(y)),
                        static_cast<int>(std::floor(y)) + 1}) {
            if (image.pixelColor(static_cast<int>(client.center().x() * image.devicePixelRatio()), row) ==
                colour) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(rowHas(kFutureSettlement, settlementColour));
    EXPECT_TRUE(rowHas(kFuturePrevSettlement, prevSettlementColour));
}

TEST_F(ChartDayPricesSimulatorTest, LogoModeShowsThePlaceholderThenTheServedLogo) {
    test::LoopbackHttpServer server;
    // This response stays held until release() below, which gives the test time to observe the
    // placeholder.
    server.setResponse("/eurusd.svg", {200, "image/svg+xml",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
                                       R"(<rect width="24" height="24" fill="#00C000"/></svg>)",
                                       std::chrono::milliseconds(0), true, "", false});
    const std::string address = server.url("/eurusd.svg");
    start(1001, [&](nlohmann::ordered_json& json) {
        for (auto& entry : json["transfer"]) {
            // value() with a default lets entries without a type pass by, and the fields are only
            // touched once the type matches.
            if (entry.value("type", "") == "instrument" && entry["fields"].value("instrumentId", 0) == 101) {
                entry["fields"]["instrumentLogoAddress"] = address;
            }
        }
    });
    ASSERT_TRUE(symbol_->instrument());
    // Confirms that the edited address reached the instrument, so a later timeout points at the
    // loading or drawing instead.
    ASSERT_EQ(symbol_->instrument()->instrumentLogoAddress, address);
    ChartServices services;
    services.instrumentLogosVisible = true;
    services.defaultWatermarkMode = WatermarkMode::logo;
    makeChart(services, 1001, QuoteBarType::bid);
    auto watermark = std::dynamic_pointer_cast<ChartWatermarkRenderer>(chart_->mainWindow->watermarkRenderer);
    ASSERT_TRUE(watermark);
    // Set before the first load and refresh, with a new temporary directory, so that the logo has
    // to come from the server.
    watermark->chart.loaderManager =
        LoaderManager::create({test::makeTempDir("chart-logo").string(), std::chrono::seconds(5)});
    // A translucent watermark would blend with the background and could miss the colour limits
    // tested below.
    watermark->fontColor.setAlpha(255);
    chart_->loadHistory(false);
    ASSERT_TRUE(waitFor([&] { return !chart_->loadingNow; }, std::chrono::seconds(20)));

    // The download is held: the placeholder stands in.
    chart_->refresh(true, true);
    QImage image = chart_->grab().toImage();
    EXPECT_TRUE(watermark->logoPlaceholder);
    EXPECT_FALSE(watermark->logoImage);
    // The request must have arrived before the release, which shows that the placeholder stood in
    // for a download under way.
    ASSERT_TRUE(server.waitForRequests("/eurusd.svg", 1));
    image.save(QString::fromStdString((test::chartArtefactFolder() / "sim-logo-placeholder.png").string()));

    // Served: the chart refreshes from the main queue and shows the logo.
    server.release("/eurusd.svg");
    ASSERT_TRUE(
        waitFor([&] { return watermark->svgLogoHolder->image() != nullptr; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor(
        [&] {
            // Each poll paints the chart again, because logoImage is filled in by drawing, after
            // the holder already has its image.
            chart_->grab();
            return watermark->logoImage.has_value();
        },
        std::chrono::seconds(10)));
    image = chart_->grab().toImage();
    // Most of the centred square is the logo's green (the bars lie over it).
    const QRectF client = chart_->mainWindow->clientRectangle();
    // A client area of 700 by 400 gives a side of 240, running from (230, 80). Trimming two pixels
    // per edge keeps blended border pixels out of the count.
    const double side = 0.6 * std::min(client.width(), client.height());
    const QRect square = QRectF(client.center().x() - side / 2, client.center().y() - side / 2, side, side)
                             .toRect()
                             .adjusted(2, 2, -2, -2);
    int green = 0;
    int all = 0;
    for (int y = square.top(); y < square.bottom(); y += 3) {
        for (int x = square.left(); x < square.right(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            // The served fill has green 192 and red 0, so it counts. White has green 255 but fails
            // on red.
            green += (c.green() > 150 && c.red() < 80) ? 1 : 0;
            ++all;
        }
    }
    // A strict majority: 50 of 100 fails, 51 passes, and an empty sample fails too, as 0 is not
    // greater than 0.
    EXPECT_GT(green * 2, all);
    image.save(QString::fromStdString((test::chartArtefactFolder() / "sim-logo.png").string()));
}

} // namespace
} // namespace quantelo
