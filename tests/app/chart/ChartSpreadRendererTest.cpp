// The current-price marker: its side and colours, the line, the dot of line
// charts, the labels handed to the price scale and the two labels of tick
// charts of quotes.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

// Paints the current-price marker alone onto a white image and checks single pixels and the labels
// it hands over. The fixture builds a chart of 30 bars and a model, and gives the marker a link of
// callbacks that reach both. Each test changes the model, the drawing style or the pane, calls
// paint(), then reads the image and labels(). Expected colours come from the shared theme table,
// so they follow whichever theme is applied; positions come from the pane's own converter.
QColor spreadThemeColour(ColorEntry entry) { return Colors::shared().color(entry); }

// Sets just the bar type, which decides the marker's side when the model's history type is
// default_.
std::shared_ptr<const Instrument> instrumentOf(QuoteBarType type) {
    auto instrument = std::make_shared<Instrument>();
    instrument->chartBarType = type;
    return instrument;
}

// Holds one marker wired to a real chart but drawn apart from the chart's own paint pass, so what
// lands on the image is the marker's alone.
class ChartSpreadRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        // The theme is shared by the whole process, so it is set before the marker is built and
        // put back in TearDown; the last test leaves it dark.
        ColorManager::applyTheme(ColorTheme::light);
        chart_ = std::make_unique<Chart>();
        item_ = test::showBars(*chart_, 30);
        // One full paint before the marker is used, so that yOf() and lastCentre() read a pane
        // that has been through a pass.
        chart_->grab();
        model_.setSymbol(
            test::SymbolBuilder().tickSize(0.01, 2).instrument(instrumentOf(QuoteBarType::trade)).shared());
        model_.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr));
        // The callbacks are asked for the chart's present state, so a test may change the model,
        // series or withPriceRenderer_ without building the marker again.
        ChartSpreadRenderer::ChartLink link;
        link.series = [this] { return chart_->mainCashItemSeries; };
        link.model = [this] { return &model_; };
        link.mainPriceRenderer = [this] {
            return withPriceRenderer_ ? chart_->mainPriceRenderer.get() : nullptr;
        };
        link.mainWindow = [this] { return chart_->mainWindow; };
        marker_ = std::make_unique<ChartSpreadRenderer>(link);
    }
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // One pass on a white image; the labels it handed over.
    QImage paint() {
        // Emptied before the pass, so labels() holds what this pass handed over and nothing from
        // an earlier one.
        chart_->mainWindow->mainDrawPointers.clear();
        // As large as the chart and at one pixel per point, so the pane's coordinates serve
        // directly as pixel positions.
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        marker_->draw(painter, chart_->mainWindow.get(), *chart_->windowContainer, nullptr);
        return image;
    }
    const std::vector<DrawPointer>& labels() const { return chart_->mainWindow->mainDrawPointers; }
    double lastClose() const { return 10.5 + 29; }
    // The row of pixels a price falls in: a y of 123.7 gives row 123.
    int yOf(double value) const {
        return static_cast<int>(std::floor(chart_->mainWindow->pointConverter->yFromValue(value)));
    }
    // Bars are a minute apart, so the 30th starts 29 × 60,000 ms after the first; half a bar's
    // width leads from its left edge to its centre.
    double lastCentre() const {
        return chart_->mainWindow->pointConverter->xFromTime(
                   static_cast<double>(test::kChartBarsStart + 29 * 60'000)) +
               chart_->mainWindow->xScale / 2;
    }
    QRectF client() const { return chart_->mainWindow->clientRectangle(); }

    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<test::GivenBarsCashItem> item_;
    ChartMVCModel model_;
    bool withPriceRenderer_ = true;
    // Declared last and so destroyed first, while the chart, model and flag its link refers to
    // still exist.
    std::unique_ptr<ChartSpreadRenderer> marker_;
};

TEST_F(ChartSpreadRendererTest, SideColoursLineAndLabel) {
    struct Case {
        const char* name;
        ChartHistoryTypeEnum history;
        QuoteBarType instrument;
        ColorEntry colour;
        QColor text;
    };
    // A set history type decides the side by itself: byBid gives the buy colour on an instrument
    // of trades. With default_ the instrument decides, here ask and so the sell colour.
    for (const Case& each : {
             Case{"trades", ChartHistoryTypeEnum::byTrades, QuoteBarType::trade,
                  ColorEntry::chart_lastPrice_LastIndicatorColor, Qt::black},
             Case{"bid", ChartHistoryTypeEnum::byBid, QuoteBarType::trade, ColorEntry::chart_buyColor,
                  Qt::white},
             Case{"default on an ask instrument", ChartHistoryTypeEnum::default_, QuoteBarType::ask,
                  ColorEntry::chart_sellColor, Qt::white},
         }) {
        SCOPED_TRACE(each.name);
        model_.chartHistoryType = each.history;
        model_.setSymbol(
            test::SymbolBuilder().tickSize(0.01, 2).instrument(instrumentOf(each.instrument)).shared());
        chart_->mainPriceRenderer->chartDrawingType = ChartDrawingType::candle;
        const QImage image = paint();
        const QColor colour = spreadThemeColour(each.colour);
        // Candles: from the left edge + 2 across the plot area, no dot.
        const int y = yOf(lastClose());
        EXPECT_EQ(image.pixelColor(static_cast<int>(client().left()) + 3, y), colour);
        EXPECT_EQ(image.pixelColor(static_cast<int>(client().right()) - 2, y), colour);
        // Two rows above the line, where the dot of a line chart would leave ink.
        EXPECT_EQ(image.pixelColor(static_cast<int>(lastCentre()), y - 2), QColor(Qt::white));
        // An assertion that ends the test, since the lines below index the first label.
        ASSERT_EQ(labels().size(), 1u);
        EXPECT_EQ(labels()[0].drawPointerTypeEnum, DrawPointerTypeEnum::bidAsk);
        EXPECT_DOUBLE_EQ(labels()[0].priceValue, lastClose());
        EXPECT_EQ(labels()[0].backgroundBrush, colour);
        EXPECT_EQ(labels()[0].textColor, each.text);
        // The last close is 10.5 + 29 = 39.5, written with the two decimals given to tickSize.
        EXPECT_EQ(labels()[0].formatPriceValue, "39.50");
    }
}

TEST_F(ChartSpreadRendererTest, LineChartsStartAtTheLastBarWithADot) {
    chart_->mainPriceRenderer->chartDrawingType = ChartDrawingType::line;
    // A green unlike the marker's own colour, so that the dot can be told from the line it covers.
    chart_->mainPriceRenderer->barsLineColorPen = Pen::make(QColor(0, 128, 0), 1, DashStyle::solid);
    QImage image = paint();
    const int y = yOf(lastClose());
    const int x0 = static_cast<int>(lastCentre());
    const QColor colour = spreadThemeColour(ColorEntry::chart_lastPrice_LastIndicatorColor);
    EXPECT_EQ(image.pixelColor(x0 - 10, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(x0 + 10, y), colour);
    // Two rings: half-transparent at 3 × the width, solid at 1.5 ×.
    const QColor outer = image.pixelColor(x0, y - 2);
    // Neither the white ground nor the full green: the outer ring is blended with what lies under
    // it.
    EXPECT_NE(outer, QColor(Qt::white));
    EXPECT_NE(outer, QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(x0, y), QColor(0, 128, 0));
    EXPECT_EQ(labels().size(), 1u);

    // The last bar's centre at the right edge: the line from there, no dot.
    chart_->mainWindow->i1 -= 60;
    image = paint();
    // The row is two above the line, so ink here could come from a dot but not from the line.
    EXPECT_EQ(image.pixelColor(static_cast<int>(client().right()) - 2, y - 2), QColor(Qt::white));
    EXPECT_EQ(labels().size(), 1u);

    // Without a main price renderer the style counts as a line, and the pass
    // ends before the dot and the label.
    chart_->mainWindow->i1 += 60;
    withPriceRenderer_ = false;
    image = paint();
    // x0 and y were taken before the pane was shifted; they hold again because i1 is back at its
    // first value.
    EXPECT_EQ(image.pixelColor(x0 + 10, y), colour);
    EXPECT_TRUE(labels().empty());
}

TEST_F(ChartSpreadRendererTest, TickChartsOfQuotesHandOverBidAndAsk) {
    // The 0 in place of SetUp's 1 makes this a tick chart.
    model_.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 0, QuoteBarType::ask, nullptr));
    model_.chartHistoryType = ChartHistoryTypeEnum::byAsk;
    const QImage image = paint();
    ASSERT_EQ(labels().size(), 2u);
    // The bid comes first, at 39, then the ask at the last close, 39.5.
    EXPECT_DOUBLE_EQ(labels()[0].priceValue, 10 + 29);
    EXPECT_EQ(labels()[0].backgroundBrush, marker_->bidBrush);
    EXPECT_DOUBLE_EQ(labels()[1].priceValue, lastClose());
    EXPECT_EQ(labels()[1].backgroundBrush, marker_->askBrush);
    EXPECT_EQ(labels()[1].textColor, QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(static_cast<int>(client().left()) + 3, yOf(lastClose())), QColor(Qt::white));

    // A tick chart of trades draws the line.
    model_.chartHistoryType = ChartHistoryTypeEnum::byTrades;
    // Candles start the line at the left edge, where the pixel below is read; a line chart would
    // start it at the last bar.
    chart_->mainPriceRenderer->chartDrawingType = ChartDrawingType::candle;
    const QImage trades = paint();
    EXPECT_EQ(labels().size(), 1u);
    EXPECT_EQ(trades.pixelColor(static_cast<int>(client().left()) + 3, yOf(lastClose())),
              spreadThemeColour(ColorEntry::chart_lastPrice_LastIndicatorColor));
}

TEST_F(ChartSpreadRendererTest, NoCloseDrawsNothingAndTheThemeRecolours) {
    // The slot just after the 30 bars, whose indices run from 0 to 29.
    const std::int64_t left = test::kChartBarsStart + 30 * 60'000;
    // The new last bar has its other prices but no close, so the marker has no price to stand at.
    item_->append(test::givenBar(left, left + 60'000, 40, 41, 39, std::nan("")));
    // The marker reads the chart's main series through its link, so the series is built again to
    // take in the appended bar.
    chart_->rebuildMainSeries(item_, false);
    chart_->grab();
    chart_->mainPriceRenderer->chartDrawingType = ChartDrawingType::candle;
    const QImage image = paint();
    EXPECT_TRUE(labels().empty());
    for (int x = 0; x < image.width(); x += 7) {
        for (int y = 0; y < image.height(); y += 3) {
            // Stops at the first inked pixel instead of reporting each one.
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
        }
    }

    // A copy, as the brush itself changes with the theme.
    const QColor lightBid = marker_->bidBrush;
    ColorManager::applyTheme(ColorTheme::dark);
    announceColorThemeChange();
    EXPECT_EQ(marker_->bidBrush, spreadThemeColour(ColorEntry::chart_buyColor));
    EXPECT_EQ(marker_->askBrush, spreadThemeColour(ColorEntry::chart_sellColor));
    // Comparing with the theme alone would also pass for a brush left as it was if both themes
    // shared the colour; this shows that it changed.
    EXPECT_NE(marker_->bidBrush, lightBid);
}

} // namespace
} // namespace quantelo
