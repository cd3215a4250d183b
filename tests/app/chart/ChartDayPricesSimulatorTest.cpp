// The demo's future end to end: its chart subscribes to its quotes, the
// quote node answers the day-prices subscription with the scenario's prices
// and the chart draws both settlement lines at them.
#include "ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/view/Chart.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/GlobalQueues.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

constexpr std::int32_t kFutureRoute = 1;
constexpr std::int64_t kFuture = 2001;
// The scenario's day prices of the future.
constexpr double kFutureSettlement = 6004.25;
constexpr double kFuturePrevSettlement = 5996.75;
constexpr double kFuturePreviousClose = 5999.5;

class ChartDayPricesSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartDayPricesSimulatorTest() : HistorySimulatorFixture("chart-day-prices") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
        startWithHistory(
            test::scenario("demo.json",
                           [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }),
            "chart-day-prices-test");
        GlobalQueues::shared().tradeQueue().sync([&] {
            const auto cache = SessionShared().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kFutureRoute, kFuture));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
    }
    void TearDown() override {
        chart_.reset();
        HistorySimulatorFixture::TearDown();
    }

    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::unique_ptr<Chart> chart_;
};

TEST_F(ChartDayPricesSimulatorTest, TheFuturesChartDrawsBothSettlementLinesAtTheNodesPrices) {
    ChartServices services;
    services.sessionReady = [] { return true; };
    services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
    services.barSeries = makeCashItemEnvironment(SessionShared());
    chart_ = std::make_unique<Chart>(services);
    chart_->resize(800, 500);
    chart_->layoutContainers();
    ChartMVCModel& model = *chart_->model;
    model.setAccount(account_);
    model.setSymbol(symbol_);
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(kFutureRoute, kFuture), 1, QuoteBarType::trade, nullptr));
    ChartIndicativeLinesRenderer& lines = *chart_->indicativeLinesRenderer;
    const QColor settlementColour(0, 170, 0);
    const QColor prevSettlementColour(170, 0, 170);
    lines.settlementPricePen = Pen::make(settlementColour, 1, DashStyle::solid);
    lines.prevSettlementPricePen = Pen::make(prevSettlementColour, 1, DashStyle::solid);
    lines.fitSettlementPrices = true;
    lines.setUseInAutoScale(true);

    chart_->loadHistory(false);
    ASSERT_TRUE(waitFor([&] { return !chart_->loadingNow; }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitFor(
        [&] {
            const QuoteSnapshot quote = symbol_->quote();
            return quote && quote->settlementPrice == kFutureSettlement &&
                   quote->prevSettlementPrice == kFuturePrevSettlement;
        },
        std::chrono::seconds(20)));
    EXPECT_DOUBLE_EQ(symbol_->quote()->prevCloseTrade, kFuturePreviousClose);

    chart_->refresh(true, true);
    const QImage image = chart_->grab().toImage();
    image.save(
        QString::fromStdString((test::chartArtefactFolder() / "sim-future-settlement-lines.png").string()));
    const QRectF client = chart_->mainWindow->clientRectangle();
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

} // namespace
} // namespace quantelo
