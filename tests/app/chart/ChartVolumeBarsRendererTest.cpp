// Volume columns under the bars: which charts show them, their heights,
// widths, colours and labels, and the newest volume on the price scale.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/numbers/FormattingSettings.h"
#include "history/TFAggregationModeRenko.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

// Volumes in units, without the region's format.
class UnitsFormatting final : public FormattingSettings {
public:
    // Together with the quantity not being in lots, this makes a volume of 30 read "30" whatever
    // the machine's locale, which the label check relies on.
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return false; }
};

QColor volumeThemeColour(ColorEntry entry) { return Colors::shared().color(entry); }

// The colour as it shows filled over white.
QColor overWhite(const QColor& colour) {
    // Has the format of the images from paint(), so the blend is rounded in the same way. Black at
    // alpha 128, for example, comes out as a grey of about 127.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the pixel is read.
    QPainter(&pixel).fillRect(QRect(0, 0, 1, 1), colour);
    return pixel.pixelColor(0, 0);
}

class ChartVolumeBarsRendererTest : public ::testing::Test {
protected:
    // The theme is applied before the chart is built and before a test looks up a colour. The
    // volumes are 1 to 30 from the oldest bar to the newest, so the newest column is the tallest.
    void SetUp() override {
        test::chartApplication();
        ColorManager::applyTheme(ColorTheme::light);
        chart_ = std::make_unique<Chart>();
        item_ = test::showBars(*chart_, 30);
        setVolumes([](int i) { return i + 1.0; });
        // The renderer reads this separate model and not the chart's own, so a test can change the
        // drawing type or the time frame without rebuilding the chart.
        model_.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr));
        settings_->showVolume = true;
        settings_->volumeMode = VolumeMode::totalVolume;
        // The links are functions that capture the fixture and look things up when called. The
        // series is rebuilt by setVolumes() and frameHeight_ is changed in mid-test, and the
        // renderer sees both without being made again. The settings object is shared with the
        // tests for the same reason.
        ChartVolumeBarsRenderer::ChartLink link;
        link.series = [this] { return chart_->mainCashItemSeries; };
        link.model = [this] { return &model_; };
        link.frameHeight = [this] { return frameHeight_; };
        link.refresh = [this] { ++refreshes_; };
        volume_ = std::make_unique<ChartVolumeBarsRenderer>(link, settings_);
        params_.chart = chart_.get();
        params_.symbol = test::SymbolBuilder().tickSize(0.01, 2).shared();
    }

    // Bar i (of `count`) gets the volume v(i); the chart shows them again.
    template <typename Volume>
    void setVolumes(Volume v, int count = 30) {
        // The bars are filled in before they are handed to the item, and the series is rebuilt
        // from the item after that. The final grab paints the chart with the new series before a
        // test measures it. Keep the count at 30 where newestX() is used, since that assumes 30
        // bars.
        auto bars = test::risingMinuteBars(count);
        for (int i = 0; i < count; ++i) {
            bars[static_cast<std::size_t>(i)]->volume = v(i);
        }
        item_->set(bars);
        chart_->rebuildMainSeries(item_, false);
        chart_->refresh(true, true);
        chart_->grab();
    }
    QImage paint(double xScale = 4) {
        chart_->mainWindow->xScale = xScale;
        // Emptied so that the list afterwards shows what this one pass added: one label, or none.
        chart_->mainWindow->mainDrawPointers.clear();
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        // White is the "nothing painted" colour that blank() and columnHeight() look for.
        image.fill(Qt::white);
        QPainter painter(&image);
        volume_->draw(painter, chart_->mainWindow.get(), *chart_->windowContainer, &params_);
        return image;
    }
    QRectF client() const { return chart_->mainWindow->clientRectangle(); }
    // The last of 30 one-minute bars starts 29 * 60,000 = 1,740,000 ms after the first. The
    // position comes from the window's converter, so ask for it after paint() has set the x scale.
    double newestX() const {
        return chart_->mainWindow->pointConverter->xFromTime(static_cast<double>(test::kChartBarsStart) +
                                                             29 * 60'000.0);
    }
    // The painted rows of the column at x, counted up from the client's bottom.
    int columnHeight(const QImage& image, double x) const {
        int height = 0;
        // The first row looked at is the last one that the client touches: a bottom of 400 gives
        // row 399, a bottom of 400.5 gives row 400. The count ends at the first white pixel, so a
        // column that does not reach the bottom counts as 0.
        for (int y = static_cast<int>(std::ceil(client().bottom())) - 1; y >= 0; --y) {
            if (image.pixelColor(static_cast<int>(x), y) == QColor(Qt::white)) {
                break;
            }
            ++height;
        }
        return height;
    }
    bool blank(const QImage& image) const {
        // Takes the image's own size and format, because the comparison is of whole images and a
        // mismatch there would make them unequal even when both are white.
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        return image == white;
    }

    test::ScopedManualMainQueue mainQueue_;
    ScopedInstall<FormattingSettings> formatting_{std::make_shared<UnitsFormatting>()};
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<test::GivenBarsCashItem> item_;
    ChartMVCModel model_;
    std::shared_ptr<ChartCashItemSeriesSettings> settings_ = std::make_shared<ChartCashItemSeriesSettings>();
    ChartRendererDrawingAdvancedParams params_;
    double frameHeight_ = 600;
    int refreshes_ = 0;
    // Declared last and so destroyed first: its links refer to the chart, the model and the
    // counters above, which must outlive it.
    std::unique_ptr<ChartVolumeBarsRenderer> volume_;
};

TEST_F(ChartVolumeBarsRendererTest, OnlyChartsOfTradedVolumeShowIt) {
    const auto renko = std::make_shared<const TFAggregationModeRenko>();
    struct Case {
        const char* name;
        bool show;
        ChartDrawingType style;
        TimeFrameInfo frame;
        bool drawn;
    };
    // The first six rows vary the "candles" row in one respect each: the setting, the style or the
    // aggregation. The two tick rows differ only in the quote type, so it is trade against bid
    // that decides there.
    const Case cases[] = {
        {"setting off", false, ChartDrawingType::candle,
         TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr), false},
        {"candles", true, ChartDrawingType::candle,
         TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr), true},
        {"line break", true, ChartDrawingType::linesBreak,
         TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr), false},
        {"tic-tac", true, ChartDrawingType::ticTac,
         TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr), false},
        {"kagi", true, ChartDrawingType::kagi, TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, nullptr),
         false},
        {"Renko", true, ChartDrawingType::candle,
         TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::trade, renko), false},
        {"bid ticks", true, ChartDrawingType::line,
         TimeFrameInfo(SymbolID(1, 7), 0, QuoteBarType::bid, nullptr), false},
        {"trade ticks", true, ChartDrawingType::line,
         TimeFrameInfo(SymbolID(1, 7), 0, QuoteBarType::trade, nullptr), true},
    };
    // Each pass sets the setting, the style and the frame, so nothing carries over from the case
    // before.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        settings_->showVolume = each.show;
        model_.chartDrawingType = each.style;
        model_.setTimeFrameInfo(each.frame);
        EXPECT_EQ(!blank(paint()), each.drawn);
        // The price scale label goes with the columns: a chart that draws no volume must not leave
        // a label behind either.
        EXPECT_EQ(chart_->mainWindow->mainDrawPointers.size(), each.drawn ? 1u : 0u);
    }
}

TEST_F(ChartVolumeBarsRendererTest, HeightsWidthsAndLabels) {
    // The tallest is 30 % of the client, half its volume half as tall.
    QImage image = paint();
    // With a client 400 high this is 120, and the column of volume 15 is 60. The checks allow 1
    // for rounding to whole pixels.
    const double tallest = client().height() * 0.3;
    EXPECT_NEAR(columnHeight(image, newestX()), tallest, 1);
    // At an x scale of 4, 15 bars back is 60 to the left. That is bar 14, whose volume is 14 + 1 =
    // 15.
    EXPECT_NEAR(columnHeight(image, newestX() - 4 * 15), tallest / 2, 1); // volume 15 of 30
    EXPECT_EQ(image.pixelColor(static_cast<int>(newestX()), static_cast<int>(client().bottom()) - 2),
              volumeThemeColour(ColorEntry::chart_volumeFixedColor));

    // Columns keep 2 points apart, 1 at small zoom.
    for (const auto& [xScale, width] :
         {std::pair{2.0, 1.0}, {3.0, 1.0}, {4.0, 2.0}, {2.5, 1.0}, {20.0, 18.0}}) {
        // 4 - 2 = 2 and 20 - 2 = 18. At 3 the result is 1, and at 2.5 and 2, where the same gap
        // would leave 0.5 and 0, the width stays at 1.
        EXPECT_DOUBLE_EQ(ChartVolumeBarsRenderer::columnWidth(xScale), width) << xScale;
    }
    image = paint(4);
    const int y = static_cast<int>(client().bottom()) - 2;
    // The column starts at the newest bar's x and is 2 wide at this scale, so left and left + 1
    // are painted and left + 2 is already background.
    const int left = static_cast<int>(newestX());
    EXPECT_NE(image.pixelColor(left + 1, y), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(left + 2, y), QColor(Qt::white));

    // Labels only in columns wider than 15 points.
    const auto labelPixels = [&](const QImage& painted, double xScale) {
        const QColor fill = volumeThemeColour(ColorEntry::chart_volumeFixedColor);
        const QRectF column(newestX(), client().bottom() - tallest,
                            ChartVolumeBarsRenderer::columnWidth(xScale), tallest);
        int count = 0;
        for (int x = static_cast<int>(column.left()) + 1; x < static_cast<int>(column.right()) - 1; ++x) {
            for (int row = static_cast<int>(column.top()) + 1; row < static_cast<int>(column.bottom()) - 1;
                 ++row) {
                const QColor pixel = painted.pixelColor(x, row);
                count += pixel != fill && pixel != QColor(Qt::white) ? 1 : 0;
            }
        }
        return count;
    };
    // (The theme's label colour is the column's: a visible one for the count.)
    volume_->volumeBarFontBrush = QColor(Qt::red);
    // A scale of 16 gives a column 14 wide, which is too narrow for a label; a scale of 30 gives
    // 28, which is wide enough.
    EXPECT_EQ(labelPixels(paint(16), 16), 0);
    EXPECT_GT(labelPixels(paint(30), 30), 0);

    // The newest volume on the price scale at the column's top, never within 6
    // of the view's bottom.
    paint();
    ASSERT_EQ(chart_->mainWindow->mainDrawPointers.size(), 1u);
    const DrawPointer& label = chart_->mainWindow->mainDrawPointers.front();
    EXPECT_EQ(label.drawPointerTypeEnum, DrawPointerTypeEnum::indicator);
    EXPECT_EQ(label.formatPriceValue, "30");
    EXPECT_DOUBLE_EQ(*label.yLocation, client().bottom() - tallest);
    EXPECT_DOUBLE_EQ(label.priceValue, -1);
    // Puts the column's top 2 above the frame's bottom, inside the margin of 6. With a client
    // bottom of 400 and a tallest column of 120 the top is 280 and the frame height 282, so the
    // label moves up from 280 to 276.
    frameHeight_ = client().bottom() - tallest + 2;
    paint();
    EXPECT_DOUBLE_EQ(*chart_->mainWindow->mainDrawPointers.front().yLocation, frameHeight_ - 6);

    // All volumes 0: nothing, no label.
    setVolumes([](int) { return 0.0; });
    EXPECT_TRUE(blank(paint()));
    EXPECT_TRUE(chart_->mainWindow->mainDrawPointers.empty());
}

TEST_F(ChartVolumeBarsRendererTest, ColoursByDeltaAndByDifference) {
    const QColor up = volumeThemeColour(ColorEntry::chart_BarsUpColor);
    const QColor down = volumeThemeColour(ColorEntry::chart_volumeDownColor);
    const QColor fixed = volumeThemeColour(ColorEntry::chart_volumeFixedColor);
    // Fixed colouring of delta volumes: up above 0, down for 0 and below.
    settings_->volumeMode = VolumeMode::delta;
    // Only the last argument changes over these three calls, so the sign of that value alone picks
    // the colour; 0 counts as down.
    EXPECT_EQ(volume_->volumeColor(1, 2, 0, 5), up);
    EXPECT_EQ(volume_->volumeColor(1, 2, 0, 0), down);
    EXPECT_EQ(volume_->volumeColor(1, 2, 0, -5), down);
    // The other volumes are 1 to 29, so -30 is the largest by size only. The full height expected
    // below shows that columns are scaled by the absolute value and still rise from the bottom.
    setVolumes([](int i) { return i == 29 ? -30.0 : i + 1.0; });
    const QImage image = paint();
    EXPECT_NEAR(columnHeight(image, newestX()), client().height() * 0.3, 1);
    // The pixel holds the colour after blending with the white background, so a translucent theme
    // colour would not equal its raw value.
    EXPECT_EQ(image.pixelColor(static_cast<int>(newestX()), static_cast<int>(client().bottom()) - 2),
              overWhite(down));

    // By difference: rising volumes go up, the oldest on screen is neutral.
    settings_->volumeMode = VolumeMode::totalVolume;
    volume_->volumeColoringMode = VolumeColoringMode::byDifference;
    setVolumes([](int i) { return i + 1.0; });
    const QImage rising = paint();
    // The lowest row is sampled because the oldest column is short: with volume 1 of 30 and a
    // tallest column of 120 it is only 4 high.
    const int y = static_cast<int>(client().bottom()) - 1;
    EXPECT_EQ(rising.pixelColor(static_cast<int>(newestX()), y), up);
    // 29 bars to the left at a scale of 4 is the first bar, which has no earlier volume on screen
    // to be compared with.
    EXPECT_EQ(rising.pixelColor(static_cast<int>(newestX() - 29 * 4), y), fixed);
    // No series settings: brown.
    ChartVolumeBarsRenderer bare({}, nullptr);
    EXPECT_EQ(bare.volumeColor(1, 2, 0, 5), QColor::fromRgbF(0.6, 0.4, 0.2));
}

TEST_F(ChartVolumeBarsRendererTest, TheSettingSwitchesAndRefreshes) {
    // Off before the row is made, so that setting it to true further down is a real change.
    settings_->showVolume = false;
    const DynPropertyList rows = volume_->properties();
    ASSERT_EQ(rows.size(), 1u);
    auto* row = dynamic_cast<BoolDynProperty*>(rows[0].get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, "property.showVolumeBars");
    EXPECT_EQ(row->priority, 1997);
    // Building the list of properties must not refresh the chart; only the change of value below
    // may do so, and just once.
    EXPECT_EQ(refreshes_, 0);
    row->setValue(true);
    // The row writes through to the settings object shared with the renderer, not to a copy.
    EXPECT_TRUE(settings_->showVolume);
    EXPECT_EQ(refreshes_, 1);
}

} // namespace
} // namespace quantelo
