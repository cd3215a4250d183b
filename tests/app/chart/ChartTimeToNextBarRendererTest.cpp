// The countdown to the next bar: its words by bar kind and clock, where it
// goes, and its settings.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "history/series/CashItemEnvironment.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/ThemedColor.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace quantelo {
namespace {

// Times are in milliseconds: the bar spans 60,000 of them, which is one period for the tests that
// pass a period of 1. The expected words below are worked out from that length.
constexpr std::int64_t kBarLeft = test::kChartBarsStart;
constexpr std::int64_t kBarRight = kBarLeft + 60'000;

// Every test drives one renderer through the callbacks of its link, so no test hands it a series
// directly. showBar() replaces series_, paint() draws whatever the renderer then makes of it, and
// the two counters record which callback a setting triggered.
class ChartTimeToNextBarRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        test::showBars(*chart_, 30);
        // Rendering the chart once gives it a full paint pass before a test reads the pane's
        // client rectangle or draws over it.
        chart_->grab();
        ChartTimeToNextBarRenderer::ChartLink link;
        // The series is looked up at each call, so a later showBar() or series_.reset() takes
        // effect without making a new renderer.
        link.series = [this] { return series_; };
        link.backgroundColor = [] { return std::optional<QColor>(Qt::white); };
        link.refresh = [this] { ++refreshes_; };
        link.redisplay = [this] { ++redisplays_; };
        countdown_ = std::make_unique<ChartTimeToNextBarRenderer>(link);
        // A borrowed pointer: params_ doesn't own the price renderer, so it is good only while
        // chart_ lives.
        params_.mainPriceRenderer = chart_->mainPriceRenderer.get();
    }

    // A series of one bar of [kBarLeft, kBarRight) with `ticks` quotes, its
    // clock at `now`.
    void showBar(std::int64_t period, std::int64_t now, std::int64_t ticks = 0) {
        auto environment = std::make_shared<CashItemEnvironment>();
        // The clock is captured by value and stands still, so the time left can't change between
        // two paints of the same bar.
        environment->now = [now] { return now; };
        item_ = test::GivenBarsCashItem::make(period, false, QuoteBarType::trade, environment);
        auto bar = test::givenBar(kBarLeft, kBarRight, 1, 2, 0.5, 1.5);
        bar->quoteCounter = ticks;
        item_->set({bar});
        series_ =
            std::make_shared<ChartCashItemSeries>(item_, 0, std::numeric_limits<std::int64_t>::max(),
                                                  std::make_shared<ChartCashItemSeriesSettings>(), nullptr);
    }
    QImage paint() {
        // Same size, format and white fill as the reference image in the tests, so a pass that
        // draws nothing compares equal to it.
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        countdown_->draw(painter, chart_->mainWindow.get(), *chart_->windowContainer, &params_);
        return image;
    }

    // Members are destroyed in reverse order: the countdown goes first, while the series and
    // counters its callbacks reach still exist, and the queue goes last, after the chart.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<test::GivenBarsCashItem> item_;
    std::shared_ptr<ChartCashItemSeries> series_;
    ChartRendererDrawingAdvancedParams params_;
    int refreshes_ = 0;
    int redisplays_ = 0;
    std::unique_ptr<ChartTimeToNextBarRenderer> countdown_;
};

TEST_F(ChartTimeToNextBarRendererTest, WordsFollowTheBarAndTheClock) {
    struct Case {
        const char* name;
        std::int64_t period;
        std::int64_t now;
        std::int64_t ticks;
        const char* expected;
    };
    // A positive period counts time and a negative one counts quotes. With 61,000 ms left the
    // words are 1 minute and 1 second, without zero padding. Ten seconds after the close, -10,000
    // + 60,000 leaves 50 s. The tick bar ignores the clock: 100 - 37 = 63.
    const Case cases[] = {
        {"59 s left", 1, kBarRight - 59'000, 0, "59s"},
        {"61 s left", 1, kBarRight - 61'000, 0, "1:1"},
        {"none left", 1, kBarRight, 0, ""},
        {"closed 10 s ago: one period added", 1, kBarRight + 10'000, 0, "50s"},
        {"100-tick bar holding 37", -100, kBarRight, 37, "63t"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        showBar(each.period, each.now, each.ticks);
        EXPECT_EQ(countdown_->text(), each.expected);
    }
    // The link now returns a null series, which must give empty words.
    series_.reset();
    EXPECT_EQ(countdown_->text(), "");
}

TEST_F(ChartTimeToNextBarRendererTest, TheLabelSitsAboveTheBottomRightAndIsClipped) {
    const QRectF client = chart_->mainWindow->clientRectangle();
    // The label is anchored by its right and bottom edges. For a client area ending at (400, 300)
    // they would lie at 398 and 280.
    const QRectF label = ChartTimeToNextBarRenderer::labelRectangle(client, QSizeF(30, 12));
    EXPECT_DOUBLE_EQ(label.right(), client.right() - 2);
    EXPECT_DOUBLE_EQ(label.bottom(), client.bottom() - 20);

    // Nothing to say: nothing drawn.
    showBar(1, kBarRight);
    QImage white(chart_->size(), QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(paint(), white);

    // A label wider than the pane stays inside the client area.
    showBar(1, kBarRight - 59'000);
    // At 400 points the label outgrows the pane, and being anchored at the lower right it would
    // spill past the left and top edges if it weren't clipped. The blue background makes the
    // painted pixels differ from the white image.
    countdown_->timeToNextBarFont = QFont(QStringLiteral("Sans"), 400);
    countdown_->timeToNextBarBackColor = KXColor(QColor(Qt::blue));
    const QImage image = paint();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel is judged by its centre because QRectF::contains() accepts points on the
            // edge. With a right edge at 400, pixel 400 would count as inside by its corner, but
            // its centre at 400.5 is outside.
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                (client.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside) += 1;
            }
        }
    }
    // Without this check a pass that painted nothing would also satisfy the next one.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    // Hidden: nothing.
    countdown_->setVisible(false);
    EXPECT_EQ(paint(), white);
}

// One renderer through changes of text and font paints what a fresh one
// paints in each state: the label's measure follows both.
TEST_F(ChartTimeToNextBarRendererTest, TheLabelFollowsItsTextAndFontBetweenPasses) {
    struct State {
        const char* name;
        std::int64_t left;
        int pointSize;
    };
    // After the repeat, each state changes either the text or the font, never both, so a measure
    // kept from the state before shows up whichever of the two it failed to follow.
    const State states[] = {
        {"59 s, 9 pt", 59'000, 9}, {"same again", 59'000, 9},  {"8 s", 8'000, 9},
        {"8 s, 20 pt", 8'000, 20}, {"1:1, 20 pt", 61'000, 20}, {"1:1, 9 pt", 61'000, 9},
    };
    countdown_->timeToNextBarBackColor = KXColor(QColor(Qt::blue));
    for (const State& each : states) {
        SCOPED_TRACE(each.name);
        showBar(1, kBarRight - each.left);
        countdown_->timeToNextBarFont = QFont(QStringLiteral("Sans"), each.pointSize);
        const QImage kept = paint();
        // The fresh renderer shares the link, and so the series, but has measured nothing yet. Its
        // font and colours are copied so that only remembered state can make the images differ.
        auto fresh = std::make_unique<ChartTimeToNextBarRenderer>(countdown_->chart);
        fresh->timeToNextBarFont = countdown_->timeToNextBarFont;
        fresh->timeToNextBarBackColor = countdown_->timeToNextBarBackColor;
        fresh->timeToNextBarFontColor = countdown_->timeToNextBarFontColor;
        // paint() draws through countdown_, so the fresh renderer takes its place for one pass.
        // The second swap puts the long-lived one back, with what it remembers, for the next
        // state.
        std::swap(fresh, countdown_);
        const QImage first = paint();
        std::swap(fresh, countdown_);
        EXPECT_TRUE(kept == first);
    }
}

TEST_F(ChartTimeToNextBarRendererTest, SettingsSwitchAndRecolour) {
    // A new renderer: each theme's countdown colour on its window background.
    EXPECT_EQ(countdown_->timeToNextBarFontColor.light, themedColor(ColorEntry::chart_TimeToNextBar).light);
    EXPECT_EQ(countdown_->timeToNextBarFontColor.dark, themedColor(ColorEntry::chart_TimeToNextBar).dark);
    // If both themes had the same colour, the two checks above couldn't tell a mixed-up pair.
    EXPECT_NE(countdown_->timeToNextBarFontColor.light, countdown_->timeToNextBarFontColor.dark);
    EXPECT_EQ(countdown_->timeToNextBarBackColor.dark, themedColor(ColorEntry::windowsBackground).dark);
    const DynPropertyList rows = countdown_->properties();
    // The rows are read by position below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 3u);
    auto* show = dynamic_cast<BoolDynProperty*>(rows[1].get());
    auto* colours = dynamic_cast<ColorDoubleDynProperty*>(rows[2].get());
    ASSERT_NE(show, nullptr);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(show->key, "property.showTimeToNextBar");
    EXPECT_EQ(colours->key, "property.Color");
    show->setValue(false);
    EXPECT_FALSE(countdown_->visible());
    // Visibility goes through refresh, while each colour change goes through redisplay, which
    // makes two by the end.
    EXPECT_EQ(refreshes_, 1);
    colours->setValue1(KXColor(QColor(Qt::red)));
    EXPECT_EQ(countdown_->timeToNextBarFontColor.light, QColor(Qt::red));
    colours->setValue2(KXColor(QColor(Qt::green)));
    EXPECT_EQ(countdown_->timeToNextBarBackColor.light, QColor(Qt::green));
    EXPECT_EQ(redisplays_, 2);
}

} // namespace
} // namespace quantelo
