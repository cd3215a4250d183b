// The bell tab at the chart's right edge: where it shows, when it does not,
// and the alert a click on it hands the chart's trading delegate.
#include "OrderLinesFixture.h"

#include "cache/DataCache.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/view/ChartServices.h"
#include "foundation/dates/DateUtils.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "services/AlortUtils.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QMouseEvent>

namespace quantelo {
namespace {

// A real chart is driven here: pointer moves go through Qt to the chart, and the grab() after each
// of them paints it and brings the tab's rectangle up to date. Clicks skip Qt and go to the
// renderer as a press and a release. An alert that results ends up in BellDelegate's list, where
// the tests count and inspect it. A test therefore points first, then reads btnRect or clicks. The
// account, the session flag and the alert settings can be changed between those steps without
// building the chart again.
ChartMouseEvent bellMouseEvent(QPointF location) {
    ChartMouseEvent event;
    event.location = location;
    return event;
}

// Keeps a copy of each alert passed to createAlort, so its fields can be checked after the click.
// The other trading calls do nothing.
class BellDelegate final : public ChartTradingDelegate {
public:
    void placeOrderAtPrice(const Order&) override {}
    void modifyOrders(std::vector<Order>) override {}
    void modifyPosition(const Position&) override {}
    void closePositions(std::vector<Position>) override {}
    void cancelOrders(std::vector<Order>) override {}
    void removeAlort(const AlortModel&) override {}
    void editAlort(const AlortModel&) override {}
    void createAlort(const AlortModel& alort) override { created.push_back(alort); }
    void modifyAlort(const AlortModel&) override {}
    std::vector<AlortModel> created;
};

// The base SetUp runs first and provides the symbol and account. The chart is then replaced by one
// built with its own services, since the bell needs the data cache and the session state.
class ChartCreateAlertRendererTest : public test::OrderLinesFixture {
protected:
    void SetUp() override {
        OrderLinesFixture::SetUp();
        // The value 1 counts as an own account here; a test below sets 2 and the tab goes away.
        account_->accountVisibilityFlag = 1;
        account_->rules.allowAlorts = true;
        cache_->setMainUsersAccount(account_);
        ChartServices services;
        // The closure holds its own shared_ptr, so the cache lives at least as long as the
        // closure.
        services.tradingTools.dataCache = [cache = cache_]() -> std::shared_ptr<const DataCache> {
            return cache;
        };
        // Read at each call, so a test can drop the session by changing ready_ while the chart is
        // up.
        services.sessionReady = [this] { return ready_; };
        chart_ = std::make_unique<Chart>(services);
        chart_->model->setSymbol(symbol_);
        chart_->model->setAccount(account_);
        chart_->model->chartHistoryType = ChartHistoryTypeEnum::byTrades;
        test::showBars(*chart_, 60);
        // Fetched again because it has to point into the new chart, not the one it replaced.
        window_ = chart_->mainWindow.get();
        bell_ = chart_->alertCreateRenderer;
        bell_->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &bellDelegate_; };
        // Laid out, with its price scale.
        (void)chart_->grab();
    }

    // The pointer there, and a paint.
    void pointAt(QPointF at) {
        // Both the delivery and the paint happen before this method returns, so a test can read
        // the tab's state at once, with no event loop running.
        QMouseEvent moved(QEvent::MouseMove, at, chart_->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(chart_.get(), &moved);
        (void)chart_->grab();
    }
    // The middle of the tab across, at the height of the price. It is computed from the layout and
    // not from btnRect, so it also works where no tab is shown.
    QPointF onTab(double price) const {
        return QPointF(window_->clientRectangle().right() - bell_->offset - bell_->alertBtnWidth / 2,
                       y(price));
    }
    // No repaint happens here: what the tab displays stays as the last pointAt() left it, while
    // the handlers see the current account and session.
    void click(QPointF at) {
        ChartMouseEvent down = bellMouseEvent(at);
        ChartMouseEvent up = bellMouseEvent(at);
        bell_->processMouseDown(down);
        bell_->processMouseUp(up);
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    bool ready_ = true;
    std::shared_ptr<ChartCreateAlertRenderer> bell_;
    BellDelegate bellDelegate_;
};

TEST_F(ChartCreateAlertRendererTest, TheTabFollowsThePointerOverTheStripUpToThreePointsFromTheEnd) {
    const QRectF client = window_->clientRectangle();
    // The window's right edge, beyond the price scale; the client rectangle ends where the scale
    // begins.
    const double end = window_->rectangle.right();
    struct Case {
        const char* name;
        double x;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"on the tab", client.right() - 10, true},
        {"over the price scale", (client.right() + end) / 2, true},
        {"in the last three points", end - 2, false},
        {"left of the strip", client.right() - 40, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        pointAt(QPointF(each.x, y(45)));
        EXPECT_EQ(!bell_->btnRect.isEmpty(), each.shown);
        if (each.shown) {
            // Only the height follows the pointer. Across, the tab keeps its place, even with the
            // pointer over the price scale.
            EXPECT_EQ(bell_->btnRect.right(), client.right() - bell_->offset);
            EXPECT_EQ(bell_->btnRect.center().y(), y(45));
        }
    }
}

TEST_F(ChartCreateAlertRendererTest, NoTabWithoutAnOwnAccountShownAlertsOrTheRight) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // Whether the bell still lists its settings while the tab is gone. Only the missing alert
        // right takes them away as well.
        bool settings;
    };
    const std::vector<Case> cases = {
        {"not an own account", [this] { account_->accountVisibilityFlag = 2; }, true},
        {"alerts hidden", [this] { chart_->tradingToolsRenderer->showAlerts = false; }, true},
        {"rules forbid", [this] { account_->rules.allowAlorts = false; }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        pointAt(onTab(45));
        EXPECT_TRUE(bell_->btnRect.isEmpty());
        EXPECT_EQ(bell_->properties().empty(), !each.settings);
        click(onTab(45));
        EXPECT_TRUE(bellDelegate_.created.empty());
        // All three are restored after each case, so that the next one fails for its own reason
        // only.
        account_->accountVisibilityFlag = 1;
        account_->rules.allowAlorts = true;
        chart_->tradingToolsRenderer->showAlerts = true;
    }
}

TEST_F(ChartCreateAlertRendererTest, AClickAboveTheLastPriceCreatesOneLastAlertFromTheSettings) {
    // High importance from its pop-up: the tab in the high colour.
    for (const auto& row : bell_->properties()) {
        // The rows have different types, so both the cast and the key must match. The loop passes
        // silently when no row does, which is why the importance is checked after it.
        if (auto* importance = dynamic_cast<IntPopUpDynProperty*>(row.get());
            importance != nullptr && row->key == "settings.alort.importance") {
            ASSERT_TRUE(importance->setValue(1));
        }
    }
    EXPECT_EQ(bell_->alImportance, AlortImportance::high);
    bell_->alAfterEx = AlortAfterEx::stop;
    pointAt(onTab(45));
    const QImage shown = chart_->grab().toImage();
    // One point inside the corner, to hit the tab's background. The image is in device pixels,
    // hence the scaling: at a ratio of 2 the point (300, 120) is the pixel (600, 240).
    const QPointF corner = bell_->btnRect.topRight() + QPointF(-1, 1);
    EXPECT_EQ(shown.pixelColor((corner * shown.devicePixelRatio()).toPoint()).rgb(),
              Colors::shared().chart_AlortImportanceHighBkg().rgb());
    EXPECT_FALSE(bell_->alertError);
    ChartMouseEvent hover = bellMouseEvent(onTab(45));
    EXPECT_EQ(bell_->getTooltip(hover), QString::fromStdString(localized("alort.newalert.tooltip")));

    // Down on the tab, up outside: nothing.
    ChartMouseEvent down = bellMouseEvent(onTab(45));
    ChartMouseEvent away = bellMouseEvent(onTab(45) + QPointF(-40, 0));
    bell_->processMouseDown(down);
    bell_->processMouseUp(away);
    EXPECT_TRUE(bellDelegate_.created.empty());

    click(onTab(45));
    ASSERT_EQ(bellDelegate_.created.size(), 1U);
    const AlortModel& made = bellDelegate_.created[0];
    EXPECT_EQ(made.type, AlortType::last);
    EXPECT_EQ(made.condition, AlortCondition::equalOrMore) << "above the last price of 40";
    // The price comes from a pixel position and is then rounded, so one tick of difference is
    // allowed.
    EXPECT_NEAR(made.value.doubleValue(), 45, 0.25);
    EXPECT_EQ(made.importance, AlortImportance::high);
    EXPECT_EQ(made.afterEx, AlortAfterEx::stop);
    EXPECT_EQ(made.notifyTypes, AlortNotifyType(3));
    EXPECT_EQ(made.accountID, test::kOrderLinesAccount);
    EXPECT_EQ(made.alortID, -1);
    EXPECT_EQ(made.clientPanelID, KXPanelId::desktop_ChartVisual);
    EXPECT_EQ(made.date, millisecondsSince1970(AlortUtils::expirationDate(30)));
    EXPECT_FALSE(made.message.empty());

    // The session dropped since the last paint: checked at the click, nothing.
    ready_ = false;
    click(onTab(45));
    // Still the one alert from the earlier click.
    EXPECT_EQ(bellDelegate_.created.size(), 1U);
    pointAt(onTab(45));
    EXPECT_TRUE(bell_->alertError) << "and the tab says why";
}

// The price under the click, rounded to the tick (0.25), must be above 0:
// a manual scale around 0 puts both sides of the bound under the tab.
TEST_F(ChartCreateAlertRendererTest, NoAlertWithoutAPriceAboveZeroAtTheClick) {
    // Switched off before the range is set, so that the scale stays at -2 to 2 and is not fitted
    // to the bars. The upper bound is passed first.
    window_->autoScale = false;
    window_->setPriceRange(2, -2);
    (void)chart_->grab();
    // With the tick of 0.25, 0.1 is 0.4 ticks and rounds to 0, which is refused; 0.2 is 0.8 ticks
    // and rounds to one tick, 0.25, which is accepted. The check thus has to follow the rounding.
    const struct {
        const char* name;
        double pointed;
        std::optional<double> value;
    } cases[] = {
        {"below zero", -1, std::nullopt},
        {"just below zero", -0.1, std::nullopt},
        {"rounded to zero", 0.1, std::nullopt},
        {"rounded up to the first tick", 0.2, 0.25},
        {"above zero", 1, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bellDelegate_.created.clear();
        pointAt(onTab(each.pointed));
        // The tab must be there even for a refused price, which shows that the click does the
        // refusing.
        ASSERT_FALSE(bell_->btnRect.isEmpty()) << "the tab shows at the pointer";
        click(onTab(each.pointed));
        if (!each.value) {
            EXPECT_TRUE(bellDelegate_.created.empty());
            continue;
        }
        ASSERT_EQ(bellDelegate_.created.size(), 1U);
        // An exact comparison works because the rounding removes the small error of the pixel
        // position.
        EXPECT_DOUBLE_EQ(bellDelegate_.created[0].value.doubleValue(), *each.value);
    }
}

} // namespace
} // namespace quantelo
