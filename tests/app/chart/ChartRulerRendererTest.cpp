// The ruler: when a right drag measures, what its rows say, and where its box
// goes.
#include "ChartTestApplication.h"
#include "support/SymbolBuilder.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quantelo {
namespace {

// x points of `msPerPoint` milliseconds; y down from 200 at the top, ten
// points a price unit.
class LinearConverter : public IPointConverter {
public:
    // Cases change this to stretch the time axis; at 1000, x = 100 stands for 100 s.
    double msPerPoint = 1000;
    double timeFromX(double x) const override { return x * msPerPoint; }
    // For example, y = 25 gives 197.5 and y = 50 gives 195.
    double valueFromY(double y) const override { return 200 - y / 10; }
    double xFromTime(double time) const override { return time / msPerPoint; }
    double convertYFromValue(double value) const override { return (200 - value) * 10; }
    double indexFromTime(double time) const override { return time / 60000; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 60; }
    double barCenterXFromTime(double time) const override { return xFromTime(time); }
};

// Minute slots from t = 0; an infinite index when asked.
class MinuteSeries : public ChartCashItemSeries {
public:
    // Makes the index lookup return infinity, for which the ruler shows dashes in the bars and
    // time rows.
    bool infinite = false;
    double indexForTime(double t) const override {
        return infinite ? std::numeric_limits<double>::infinity() : t / 60000;
    }
    double timeForFractionalIndex(double i) const override { return i * 60000; }
};

class ChartRulerRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the QWidget made further down needs a running application object.
        test::chartApplication();
        info_ = std::make_shared<ChartInfoWindowRenderer>();
        window_.rectangle = QRectF(0, 0, 440, 300);
        window_.paddingRight = 40; // client 400 × 300
        window_.pointConverter = converter_;
        info_->setMode(InfoWindowModeType::separate);
        ChartRulerRenderer::ChartLink link;
        // The links capture the fixture and read its members at call time, so a test can change
        // mouseTrading_, mouseIn_ or profit_ after the ruler has been built.
        link.mouseTradeEnabled = [this] { return mouseTrading_; };
        link.mouseIn = [this] { return mouseIn_; };
        link.series = [this] { return series_; };
        link.infoWindow = [this] { return info_; };
        link.regionalFormatting = [] { return false; };
        link.estimatedProfit = [this](const SymbolInfo&, const Account&, double, double) { return profit_; };
        // Only USD has a step; 0.01 is what cuts a profit to two decimals in the rows.
        link.assetMinChange = [](const std::string& name) -> std::optional<double> {
            return name == "USD" ? std::optional<double>(0.01) : std::nullopt;
        };
        ruler_ = std::make_unique<ChartRulerRenderer>(link);
        // With a tick of 0.25, a price move of 2.50 counts as 10 ticks; prices show two decimals.
        params_.symbol = test::SymbolBuilder().tickSize(0.25, 2).shared();
        auto usd = std::make_shared<AssetType>();
        usd->name = "USD";
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = usd;
        auto account = std::make_shared<Account>();
        account->assetAccounts[1] = asset;
        account_ = account;
        params_.account = account_;
        view_ = std::make_unique<QWidget>();
        // A raw pointer: view_ keeps the widget alive for as long as params_ is used.
        params_.chart = view_.get();
    }

    ChartMouseEvent event(QPointF at, Qt::MouseButton button = Qt::RightButton) {
        ChartMouseEvent made;
        made.location = at;
        made.button = button;
        return made;
    }
    // Press at `from`, drag to `to`; whether the drag was handled.
    bool measure(QPointF from, QPointF to) {
        ChartMouseEvent down = event(from);
        // The press is recorded but reported as not handled; only the drag can claim the gesture.
        EXPECT_FALSE(ruler_->processMouseDown(down));
        ChartMouseEvent drag = event(to);
        const bool handled = ruler_->processRightMouseDragged(drag);
        // Checked whatever the drag returns: one too short to measure still asks for a redraw.
        EXPECT_TRUE(drag.needRedraw);
        return handled;
    }
    // Whether a pass paints anything on a white image.
    bool paints() {
        QImage image(440, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // The copy shares its pixels until the painter first writes to image, which then detaches,
        // so blank stays white.
        QImage blank = image;
        QPainter painter(&image);
        ruler_->draw(painter, &window_, container_, &params_);
        // Painting has to be finished before the pixels are compared.
        painter.end();
        return image != blank;
    }
    QStringList values() {
        const auto measured = ruler_->measure(window_, *params_.symbol, *params_.account);
        return measured ? measured->values : QStringList();
    }

    std::unique_ptr<QWidget> view_;
    ChartWindow window_;
    ChartWindowContainerBase container_;
    std::shared_ptr<LinearConverter> converter_ = std::make_shared<LinearConverter>();
    std::shared_ptr<MinuteSeries> series_ = std::make_shared<MinuteSeries>();
    std::shared_ptr<ChartInfoWindowRenderer> info_;
    std::shared_ptr<const Account> account_;
    ChartRendererDrawingAdvancedParams params_;
    std::optional<double> profit_ = 12.5;
    bool mouseTrading_ = false;
    bool mouseIn_ = true;
    // Declared last and so destroyed first, while the members its links reach through the fixture
    // still exist.
    std::unique_ptr<ChartRulerRenderer> ruler_;
};

TEST_F(ChartRulerRendererTest, ADragMeasuresOnlyPastFivePointsOutsideMouseTrading) {
    // Both axes move exactly 5 points, which is not enough. The straight distance is about 7.07,
    // so the limit applies to each axis and not to the diagonal.
    EXPECT_FALSE(measure({100, 100}, {105, 95}));
    EXPECT_FALSE(paints());
    // Six points along x alone are enough.
    EXPECT_TRUE(measure({100, 100}, {106, 100}));
    EXPECT_TRUE(paints());

    // Release clears.
    ChartMouseEvent up = event({106, 100});
    EXPECT_FALSE(ruler_->processMouseUp(up));
    // The null point (0, 0) stands for no press.
    EXPECT_EQ(ruler_->mouseDownPosition, QPointF());
    EXPECT_FALSE(paints());

    // Pointer out of the chart, or out of the client area, hides it.
    EXPECT_TRUE(measure({100, 100}, {160, 150}));
    // No mouse event is sent here: the ruler asks its link on each pass, so the change alone hides
    // it.
    mouseIn_ = false;
    EXPECT_FALSE(paints());
    mouseIn_ = true;
    // x = 410 lies in the 40-point right padding, past the 400-point client width. The drag is
    // still handled, but nothing is painted.
    EXPECT_TRUE(measure({100, 100}, {410, 150}));
    EXPECT_FALSE(paints());

    // A left press ends the drag state.
    EXPECT_TRUE(measure({100, 100}, {160, 150}));
    ChartMouseEvent left = event({160, 150}, Qt::LeftButton);
    ruler_->processMouseDown(left);
    EXPECT_FALSE(paints());

    // Mouse trading on: neither the press nor the drag starts a ruler.
    ruler_->processMouseUp(up);
    // The release above has already cleared the press position, so the null point checked below
    // shows that this press recorded nothing.
    mouseTrading_ = true;
    ChartMouseEvent down = event({100, 100});
    ruler_->processMouseDown(down);
    EXPECT_EQ(ruler_->mouseDownPosition, QPointF());
    ChartMouseEvent drag = event({160, 150});
    EXPECT_FALSE(ruler_->processRightMouseDragged(drag));
    EXPECT_FALSE(ruler_->isDraging);
    EXPECT_FALSE(paints());
}

TEST_F(ChartRulerRendererTest, RowsTellBarsTimePriceTicksAndProfit) {
    struct Case {
        const char* name;
        // Scales x to time, so the same short drag can span seconds or days.
        double msPerPoint;
        QPointF from, to;
        ChartCashItemSeriesDataType dataType;
        // Empty when no estimate can be made; the profit row then shows dashes.
        std::optional<double> profit;
        bool noAssets;
        bool infinite;
        const char* startTag;
        // In row order: bars, time, price difference, ticks, profit.
        QStringList expected;
    };
    using DT = ChartCashItemSeriesDataType;
    // In the two-day case a point is 1,731,000 ms, so 100 points are 173,100,000 ms, or 2885
    // minute bars; hours and seconds of zero are left out of the text. The loss of 3.456 loses its
    // sign and is cut to 3.45, not rounded to 3.46. In the relative case the prices 45.00 and
    // 44.00 differ by 1.00, which is 4 ticks of 0.25.
    const Case cases[] = {
        // 100 s → index 1.67, 190 s → 3.17: 2 bars over 90 s; 197.5 − 195.0.
        {"90 s",
         1000,
         {100, 25},
         {190, 50},
         DT::absolute,
         12.5,
         false,
         false,
         "197.50",
         {"2", "1m 30s ", "2.50", "10", "12.50 USD"}},
        {"2 days 5 min",
         (2 * 86'400'000.0 + 300'000) / 100,
         {100, 25},
         {200, 25},
         DT::absolute,
         12.5,
         false,
         false,
         "197.50",
         {"2885", "2d 5m ", "0.00", "0", "12.50 USD"}},
        {"negative profit shown positive, cut to the step",
         1000,
         {100, 25},
         {190, 50},
         DT::absolute,
         -3.456,
         false,
         false,
         "197.50",
         {"2", "1m 30s ", "2.50", "10", "3.45 USD"}},
        {"no asset accounts: value and a blank",
         1000,
         {100, 25},
         {190, 50},
         DT::absolute,
         7,
         true,
         false,
         "197.50",
         {"2", "1m 30s ", "2.50", "10", "7.00 "}},
        {"no profit",
         1000,
         {100, 25},
         {190, 50},
         DT::absolute,
         std::nullopt,
         false,
         false,
         "197.50",
         {"2", "1m 30s ", "2.50", "10", "---"}},
        {"an infinite index",
         1000,
         {100, 25},
         {190, 50},
         DT::absolute,
         12.5,
         false,
         true,
         "197.50",
         {"---", "---", "2.50", "10", "12.50 USD"}},
        // 12.5 % and 10 % over a basis of 40: 45.00 and 44.00.
        {"relative",
         1000,
         {100, 1875},
         {190, 1900},
         DT::relative,
         12.5,
         false,
         false,
         "12.50%",
         {"2", "1m 30s ", "1.00", "4", "12.50 USD"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The fixture lives through the whole loop, so each case sets every input again and
        // inherits nothing from the one before.
        converter_->msPerPoint = each.msPerPoint;
        series_->infinite = each.infinite;
        series_->settings().dataType = each.dataType;
        // Only relative data uses the basis: 12.5 % over 40 is 40 × 1.125 = 45. The absolute cases
        // show that it leaves plain prices alone.
        series_->settings().relativeDataConverter.basisValue = 40;
        profit_ = each.profit;
        // A copy with its own map, so clearing the asset accounts for one case leaves account_
        // whole for the next.
        auto account = std::make_shared<Account>(*account_);
        if (each.noAssets) {
            account->assetAccounts.clear();
        }
        params_.account = account;
        // The positions are set directly, without press or drag, so y = 1900 can be measured
        // although the pane is only 300 high; the client area limits painting, not measuring.
        ruler_->mouseDownPosition = each.from;
        ruler_->currentMousePosition = each.to;
        const auto measured = ruler_->measure(window_, *params_.symbol, *params_.account);
        // Stops the test here when nothing was measured, since the next lines dereference the
        // result.
        ASSERT_TRUE(measured);
        // The tag is the value at the press point, in percent when the data is relative.
        EXPECT_EQ(measured->startTag, each.startTag);
        EXPECT_EQ(measured->values, each.expected);
    }
}

TEST_F(ChartRulerRendererTest, TheBoxSitsBelowRightAndKeepsItsWidth) {
    // The pixels are never read; only the returned rectangles are checked.
    QImage image(440, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QStringList labels{"Bars:  ", "Time:  "};
    const QStringList values{"2", "1m 30s "};
    const QRectF box = ruler_->drawInfoBox(painter, labels, values, Qt::gray, 100, 100, window_);
    // The box keeps 4 points clear of the pointer on both axes.
    EXPECT_EQ(box.topLeft(), QPointF(104, 104));
    const double width = box.width();
    // To the right of x = 390 the box would cross the client edge at 400, so it flips to the left
    // and ends at 386.
    const QRectF atRight = ruler_->drawInfoBox(painter, labels, values, Qt::gray, 390, 100, window_);
    EXPECT_DOUBLE_EQ(atRight.right(), 390 - 4);
    // Each axis flips by itself: near the bottom the box moves above the pointer, while its left
    // edge stays at 104.
    const QRectF atBottom = ruler_->drawInfoBox(painter, labels, values, Qt::gray, 100, 290, window_);
    EXPECT_DOUBLE_EQ(atBottom.bottom(), 290 - 4);
    EXPECT_DOUBLE_EQ(atBottom.left(), 104);

    // After a wide box the narrow rows keep its width.
    const QRectF wide = ruler_->drawInfoBox(painter, {"Bars:  "}, {"a much wider value than before"},
                                            Qt::gray, 50, 50, window_);
    EXPECT_GT(wide.width(), width);
    const QRectF later = ruler_->drawInfoBox(painter, labels, values, Qt::gray, 100, 100, window_);
    EXPECT_DOUBLE_EQ(later.width(), wide.width());
}

} // namespace
} // namespace quantelo
