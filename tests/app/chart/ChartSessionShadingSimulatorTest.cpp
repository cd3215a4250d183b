// Session shading end to end: a one-minute chart of the demo platform whose
// history node answers bars before, in and after the main session shades
// exactly the bars outside it; switching shading off asks for the history
// again and those bars are gone.
#include "ChartTestApplication.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/view/Chart.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItem.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "properties/model/BoolDynProperty.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quantelo {
namespace {

constexpr std::int32_t kShadingRoute = 1;
constexpr std::int64_t kShadingTradable = 1001;
constexpr std::int64_t kMinuteMs = 60'000;

// Bar i of the listed history: 0-7 before the open, 8-21 in the main session,
// 22-27 after it.
TradeSessionPeriodType periodOfBar(int i) {
    return i < 8    ? TradeSessionPeriodType::preOpenContinuous
           : i < 22 ? TradeSessionPeriodType::mainContinuous1
                    : TradeSessionPeriodType::postContinuous;
}
constexpr int kListedBars = 28;
constexpr int kExtendedBars = 14;

class ChartSessionShadingSimulatorTest : public test::HistorySimulatorFixture {
protected:
    ChartSessionShadingSimulatorTest() : HistorySimulatorFixture("chart-shading") {}

    void SetUp() override {
        HistorySimulatorFixture::SetUp();
        test::chartApplication();
        // The last listed bar ends a few minutes before now.
        const std::int64_t now = millisecondsSince1970(dateNow());
        firstBar_ = (now / kMinuteMs - kListedBars - 5) * kMinuteMs;
        const std::int64_t first = firstBar_;
        startWithHistory(test::scenario("demo.json",
                                        [first](nlohmann::ordered_json& json) {
                                            test::makeDemoTradable(json, 1001);
                                            auto& records = json["history"]["instruments"][0]["records"];
                                            for (int i = 0; i < kListedBars; ++i) {
                                                const double price = 1.3 + i * 0.001;
                                                records.push_back({{"barsType", "bid"},
                                                                   {"period", "minute"},
                                                                   {"fields",
                                                                    {{"timestamp", first + i * kMinuteMs},
                                                                     {"open", price},
                                                                     {"high", price + 0.002},
                                                                     {"low", price - 0.002},
                                                                     {"previousClosePrice", price + 0.001},
                                                                     {"ticks", 10},
                                                                     {"sessionPeriodType",
                                                                      static_cast<int>(periodOfBar(i))}}}});
                                            }
                                        }),
                         "chart-shading-test");
        test::session().queues().tradeQueue().sync([&] {
            const auto cache = test::session().dataCache();
            symbol_ = cache->symbolWithID(SymbolID(kShadingRoute, kShadingTradable));
            account_ = cache->mainUsersAccount();
        });
        ASSERT_TRUE(symbol_);
        ASSERT_TRUE(account_);
        ChartServices services;
        services.sessionReady = [] { return true; };
        services.mainAccountID = [id = account_->accountID] { return std::optional<std::int64_t>(id); };
        services.barSeries = makeCashItemEnvironment(test::session());
        chart_ = std::make_unique<Chart>(services);
        chart_->resize(800, 500);
        chart_->layoutContainers();
        chart_->model->setAccount(account_);
        chart_->model->setSymbol(symbol_);
        chart_->model->setTimeFrameInfo(
            TimeFrameInfo(SymbolID(kShadingRoute, kShadingTradable), 1, QuoteBarType::bid, nullptr));
        // From the first listed bar: the window's own start (the day's
        // beginning) cuts the listed bars off just after midnight.
        chart_->model->historyFrom = dateFromMilliseconds(firstBar_);
    }
    void TearDown() override {
        chart_.reset();
        HistorySimulatorFixture::TearDown();
    }

    bool loaded() {
        return waitFor([&] { return !chart_->loadingNow && chart_->mainCashItemSeries; },
                       std::chrono::seconds(20));
    }
    // The listed bars the chart holds, by their period type.
    int barsOutsideTheMainSession() {
        int count = 0;
        const BaseIntervalHolder bars = chart_->cashItem->bars();
        for (std::int64_t i = 0; i < bars.count(); ++i) {
            const TradeSessionPeriodType type = bars.bar(i).sessionPeriodType;
            count += type == TradeSessionPeriodType::preOpenContinuous ||
                             type == TradeSessionPeriodType::postContinuous
                         ? 1
                         : 0;
        }
        return count;
    }
    // Whether the shading layer is painted at the middle of the bar's slot.
    bool shaded(int bar) {
        const ChartWindow& main = *chart_->mainWindow;
        const double x = main.pointConverter->xFromTime(static_cast<double>(firstBar_ + bar * kMinuteMs)) +
                         main.xScale / 2;
        const QImage& layer = chart_->layer(ChartLayerKind::extendedSession).image;
        return layer.pixelColor(static_cast<int>(x), static_cast<int>(main.clientRectangle().center().y()))
                   .alpha() != 0;
    }

    std::int64_t firstBar_ = 0;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::unique_ptr<Chart> chart_;
};

TEST_F(ChartSessionShadingSimulatorTest, ShadesTheBarsOutsideTheMainSessionAndDropsThemWhenOff) {
    chart_->loadHistory(false);
    ASSERT_TRUE(loaded());
    ASSERT_EQ(barsOutsideTheMainSession(), kExtendedBars);
    chart_->mainWindow->xScale = 10;
    chart_->refresh(true, true);
    chart_->grab();
    for (int i = 0; i < kListedBars; ++i) {
        const TradeSessionPeriodType type = periodOfBar(i);
        EXPECT_EQ(shaded(i), type != TradeSessionPeriodType::mainContinuous1) << i;
    }
    chart_->grab().save(
        QString::fromStdString((test::chartArtefactFolder() / "sessions-shaded.png").string()));

    // Off: a new request, and the bars outside the main session are gone.
    const std::shared_ptr<CashItem> before = chart_->cashItem;
    const DynPropertyList rows = chart_->extendedSessionRenderer->properties();
    auto* show = dynamic_cast<BoolDynProperty*>(rows.at(1).get());
    ASSERT_NE(show, nullptr);
    show->setValue(false);
    EXPECT_NE(chart_->cashItem, before);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(barsOutsideTheMainSession(), 0);
    EXPECT_EQ(chart_->cashItem->bars().count(), before->bars().count() - kExtendedBars);
}

} // namespace
} // namespace quantelo
