// Shading of the bars outside the main session, and its two settings.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// Paints the extended-session shading by itself into a white image and checks the pixels, so
// nothing else the chart draws can cover them. The fixture gives twenty one-minute bars their
// session types, rebuilds the chart's series from them and links a renderer to that series through
// callbacks that count reloads and refreshes. The tests call paint(), turn bar numbers into pixel
// columns with slotLeft() and compare colours with shaded(); one test swaps in an empty series
// through series_.
class ChartExtendedSessionRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        item_ = test::showBars(*chart_, 20);
        // 0-4 before the open, 5-9 in the main session, 10-11 unknown, 12-19 after it.
        auto bars = test::risingMinuteBars(20);
        for (int i = 0; i < 20; ++i) {
            bars[static_cast<std::size_t>(i)]->sessionPeriodType =
                i < 5    ? TradeSessionPeriodType::preOpenContinuous
                : i < 10 ? TradeSessionPeriodType::mainContinuous1
                : i < 12 ? TradeSessionPeriodType::null
                         : TradeSessionPeriodType::postOpenAuction;
        }
        item_->set(bars);
        // The series is rebuilt after the bars have their session types and before the refresh and
        // the grab, so the converter that slotLeft() reads belongs to these bars.
        chart_->rebuildMainSeries(item_, false);
        chart_->refresh(true, true);
        chart_->grab();
        ChartExtendedSessionRenderer::ChartLink link;
        // Looks at series_ on each call, so a test can swap the series after the renderer is
        // built; while series_ is null the chart's own main series is used.
        link.series = [this] { return series_ ? series_ : chart_->mainCashItemSeries; };
        link.reloadHistory = [this] { ++reloads_; };
        link.refresh = [this] { ++refreshes_; };
        shading_ = std::make_unique<ChartExtendedSessionRenderer>(link);
        shading_->highlightExtendedSessions = KXColor(QColor(200, 220, 255));
    }

    QImage paint() {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        shading_->draw(painter, chart_->mainWindow.get(), *chart_->windowContainer, nullptr);
        return image;
    }
    // Places a slot by time, not by index: bar 2 starts 120,000 ms after the first. Slots behind
    // the last bar, such as 20 to 24, can therefore be asked for too.
    double slotLeft(int bar) const {
        return chart_->mainWindow->pointConverter->xFromTime(static_cast<double>(test::kChartBarsStart) +
                                                             bar * 60'000.0);
    }
    // Whether every pixel column of the bars [from, to) at mid height is shaded.
    bool shaded(const QImage& image, int from, int to, bool expected) const {
        const int y = static_cast<int>(chart_->mainWindow->clientRectangle().center().y());
        // The result tells whether the expectation held, not whether there is shading: with
        // expected false, true means that no column in the half-open range has the exact colour.
        // The scan stops at the first mismatch and reports its column.
        for (int x = static_cast<int>(slotLeft(from)); x < static_cast<int>(slotLeft(to)); ++x) {
            if ((image.pixelColor(x, y) == QColor(200, 220, 255)) != expected) {
                ADD_FAILURE() << "column " << x;
                return false;
            }
        }
        return true;
    }

    // Members are destroyed in reverse order, so the renderer goes before the chart its callbacks
    // read, and the main queue goes last.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<test::GivenBarsCashItem> item_;
    std::shared_ptr<ChartCashItemSeries> series_;
    int reloads_ = 0;
    int refreshes_ = 0;
    std::unique_ptr<ChartExtendedSessionRenderer> shading_;
};

TEST_F(ChartExtendedSessionRendererTest, OnlyBarsKnownOutsideTheMainSessionAreShadedInOneBand) {
    const QImage image = paint();
    // The pass tells that it shaded (the chart reads the layer back only then).
    EXPECT_TRUE(shading_->shadedLastPass);
    EXPECT_TRUE(shaded(image, 0, 5, true));   // one band, no seam between slots
    EXPECT_TRUE(shaded(image, 5, 12, false)); // main session, unknown
    EXPECT_TRUE(shaded(image, 12, 20, true));
    // The margin's empty slots are holes.
    EXPECT_TRUE(shaded(image, 20, 24, false));
    // The band spans the whole client height and stops at it.
    const QRectF client = chart_->mainWindow->clientRectangle();
    const int x = static_cast<int>(slotLeft(2));
    EXPECT_EQ(image.pixelColor(x, static_cast<int>(client.top())), QColor(200, 220, 255));
    EXPECT_EQ(image.pixelColor(x, static_cast<int>(client.bottom()) - 1), QColor(200, 220, 255));
    EXPECT_EQ(image.pixelColor(x, static_cast<int>(client.bottom()) + 1), QColor(Qt::white));

    shading_->showExtendedSession = false;
    const QImage off = paint();
    EXPECT_TRUE(shaded(off, 0, 5, false));
    // A pass that shades nothing has to clear the flag the first pass set.
    EXPECT_FALSE(shading_->shadedLastPass);
}

TEST_F(ChartExtendedSessionRendererTest, TheSwitchReloadsAndTheColourRepaints) {
    const DynPropertyList rows = shading_->properties();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->priority, 1201);
    EXPECT_EQ(rows[0]->groupID, EPropertyGroupID::timeScale);
    auto* show = dynamic_cast<BoolDynProperty*>(rows[1].get());
    auto* colour = dynamic_cast<ColorDynProperty*>(rows[2].get());
    ASSERT_NE(show, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(show->key, "property.showExtendedSession");
    EXPECT_EQ(colour->key, "property.highlightExtendedSessions");

    show->setValue(true); // the value it has
    EXPECT_EQ(reloads_, 0);
    show->setValue(false);
    EXPECT_FALSE(shading_->showExtendedSession);
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(refreshes_, 0);

    // Writing the field directly bypasses the row, so shading is on again for the paints below
    // while the reload count stays at 1.
    shading_->showExtendedSession = true;
    colour->setValue(KXColor(QColor(255, 200, 200)));
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(refreshes_, 1);
    // Holds because the old blue is gone, not because the shading is; the next line looks for the
    // new colour.
    EXPECT_TRUE(shaded(paint(), 0, 5, false));
    EXPECT_EQ(paint().pixelColor(static_cast<int>(slotLeft(2)), 100), QColor(255, 200, 200));

    // Rows of a renderer that is gone do nothing.
    shading_.reset();
    // The pointer is still valid here: the list in rows owns the property and outlives the
    // renderer.
    show->setValue(true);
    EXPECT_EQ(reloads_, 1);
}

TEST_F(ChartExtendedSessionRendererTest, AnEmptySeriesLeavesThePainterAsFound) {
    series_ = std::make_shared<ChartCashItemSeries>();
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Antialiasing and a red brush differ from a new painter's defaults, so a draw that reset the
    // state instead of restoring it would show.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::red);
    shading_->draw(painter, chart_->mainWindow.get(), *chart_->windowContainer, nullptr);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.brush().color(), QColor(Qt::red));
    painter.end();
    QImage white(100, 100, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

} // namespace
} // namespace quantelo
