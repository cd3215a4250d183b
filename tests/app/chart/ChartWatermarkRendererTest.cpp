// The watermark: only in the main pane, its modes and their texts, the fitted
// lines and their cache, the logo and its placeholder, and its settings.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/svg/SVGImageHolder.h"
#include "foundation/svg/SVGImageLoader.h"
#include "instruments/Instrument.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "theme/branding/WatermarkMode.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace quantelo {
namespace {

// One rectangle fills the whole view box, so a drawn logo is a solid square. Its green of 192
// passes the colour test of the logo case (above 150, with red and blue below 60), while the red
// text colour of the fixture does not.
const char* kWatermarkLogo = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
                             R"(<rect width="24" height="24" fill="#00C000"/></svg>)";

class ChartWatermarkRendererTest : public ::testing::Test {
protected:
    // The visibility of logos is set in the services before the chart is constructed from them.
    // The symbol starts without a logo address, so nothing is fetched until a test gives one.
    void SetUp() override {
        test::chartApplication();
        ChartServices services;
        services.instrumentLogosVisible = true;
        chart_ = std::make_unique<Chart>(services);
        test::showBars(*chart_, 40);
        setSymbol(SymbolID(7, 1001), "ACME", std::nullopt);
        watermark_ = std::dynamic_pointer_cast<ChartWatermarkRenderer>(chart_->mainWindow->watermarkRenderer);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_TRUE(watermark_);
        watermark_->fontColor = QColor(200, 0, 0, 255);
        // Replaced before the first grab, so that a logo asked for in a test goes through this
        // loader with its own temporary directory.
        watermark_->chart.loaderManager =
            LoaderManager::create({test::makeTempDir("watermark").string(), std::chrono::seconds(5)});
        chart_->grab();
    }

    // Each call makes a new instrument and a new symbol, so a change goes through the model as it
    // would when the user picks another symbol. The name also becomes the full name, which is the
    // text the line tests compare with. std::nullopt stands for an instrument without a logo.
    void setSymbol(const SymbolID& id, const std::string& name, std::optional<std::string> logo) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentLogoAddress = std::move(logo);
        chart_->model->setSymbol(test::SymbolBuilder()
                                     .id(id)
                                     .name(name)
                                     .tickSize(0.01)
                                     .instrument(instrument)
                                     .with([&](SymbolInfo::Fields& f) { f.defaultFullSymbolName = name; })
                                     .shared());
    }
    // Calls the watermark alone on a transparent image, without bars or grid, so a pixel with any
    // alpha is the watermark's ink. The pane is passed on as given and may be null.
    QImage paint(ChartWindow* pane) {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        auto params = chart_->makeDrawingParams();
        watermark_->drawWatermark(painter, pane, params.get());
        return image;
    }
    // Looks at every second pixel both ways, a quarter of them: 250 * 200 samples for an image of
    // 500 by 400. The result is a number of samples, not an area, and the tests only compare it
    // with 0. A single stray pixel can be missed.
    static int colouredPixels(const QImage& image, const std::function<bool(const QColor&)>& match) {
        int count = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                count += match(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    static bool anyInk(const QImage& image) {
        return colouredPixels(image, [](const QColor& c) { return c.alpha() != 0; }) > 0;
    }

    // Constructed before the chart and destroyed after it, because the work posted to the main
    // queue needs the queue.
    test::ScopedManualMainQueue mainQueue_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<ChartWatermarkRenderer> watermark_;
};

TEST_F(ChartWatermarkRendererTest, OnlyTheMainPaneAndModeNoneDrawNothing) {
    EXPECT_TRUE(anyInk(paint(chart_->mainWindow.get())));
    auto indicator = std::make_shared<ChartWindow>();
    // The second pane is put into the container and laid out before the paint, so that an empty
    // picture comes from its not being the main pane and not from its lacking a place.
    chart_->windowContainer->windows.push_back(indicator);
    chart_->layoutContainers();
    EXPECT_FALSE(anyInk(paint(indicator.get())));
    EXPECT_FALSE(anyInk(paint(nullptr)));

    // None: nothing, and the colour entry is disabled; another mode enables it.
    auto list = watermark_->properties();
    // An ASSERT, because the entries are then taken by index: the mode at 1 and the colour at 2.
    ASSERT_EQ(list.size(), 3u);
    auto mode = std::dynamic_pointer_cast<IntPopUpDynProperty>(list[1]);
    auto colour = std::dynamic_pointer_cast<ColorDynProperty>(list[2]);
    ASSERT_TRUE(mode && colour);
    EXPECT_EQ(mode->items.size(), 5u);
    EXPECT_EQ(mode->items.back().second, "chart.watermark.mode.logo");
    EXPECT_TRUE(colour->enable());
    // The entries stay live: the colour entry fetched above follows the mode without the list
    // being asked for again.
    mode->setValue(0);
    EXPECT_EQ(watermark_->watermarkMode, WatermarkMode::none);
    EXPECT_FALSE(colour->enable());
    EXPECT_FALSE(anyInk(paint(chart_->mainWindow.get())));
    mode->setValue(3);
    EXPECT_TRUE(colour->enable());
    EXPECT_TRUE(anyInk(paint(chart_->mainWindow.get())));
    // Value 3 has to be a mode with a second line, because the paint above must have built the
    // bottom text.
    ASSERT_TRUE(watermark_->bottomAttributedString);

    // Without logos from the branding: four modes, and a stored logo mode
    // becomes symbol.
    watermark_->watermarkMode = WatermarkMode::logo;
    // The permission is a function, so it can be withdrawn after the renderer was made. Both ways
    // of noticing it are checked: properties() corrects the mode itself, and after the mode is set
    // to logo once more, paint() does the same.
    watermark_->chart.logosAllowed = [] { return false; };
    list = watermark_->properties();
    EXPECT_EQ(std::dynamic_pointer_cast<IntPopUpDynProperty>(list[1])->items.size(), 4u);
    EXPECT_EQ(watermark_->watermarkMode, WatermarkMode::symbol);
    watermark_->watermarkMode = WatermarkMode::logo;
    paint(chart_->mainWindow.get());
    EXPECT_EQ(watermark_->watermarkMode, WatermarkMode::symbol);
}

TEST_F(ChartWatermarkRendererTest, LinesAreFittedAndRebuiltOnlyOnAChange) {
    // A long text in a narrow pane: the least size and an ellipsis.
    const QString longText(200, QLatin1Char('W'));
    // 200 wide letters cannot fit a width of 200 even at size 20, so the size stops at that lower
    // limit and the text is cut, with U+2026 at its end.
    const auto narrow = watermark_->makeTitleAttributedString(longText, 200, 400, 144, 20, Qt::red);
    EXPECT_EQ(narrow.font.pointSizeF(), 20);
    EXPECT_TRUE(narrow.text.endsWith(QChar(0x2026)));
    // A short text in a large pane: a third of the height.
    const auto large =
        watermark_->makeTitleAttributedString(QStringLiteral("AB"), 4000, 300, 144, 20, Qt::red);
    // A third of 300 is 100, so the line must be between 92 and 102 high. The width of 4000 does
    // not limit two letters.
    EXPECT_LT(large.size.height(), 300.0 / 3 + 2);
    EXPECT_GT(large.size.height(), 300.0 / 3 - 8);
    EXPECT_GT(large.font.pointSizeF(), 20);

    ChartWatermarkRenderer::Line title;
    title.font.setPointSizeF(60);
    // The second line has two fifths of the title's size: 60 gives 24. For a title of 30 that
    // would be 12, below the least size of 15 passed in, so 15 is used.
    EXPECT_EQ(watermark_->makeSubtitleAttributedString("x", title, Qt::red, 15).font.pointSizeF(), 24);
    title.font.setPointSizeF(30);
    EXPECT_EQ(watermark_->makeSubtitleAttributedString("x", title, Qt::red, 15).font.pointSizeF(), 15);

    // The cache: the same pane, texts and colour keep the lines; a resize or
    // another colour rebuilds them.
    paint(chart_->mainWindow.get());
    ASSERT_TRUE(watermark_->topAttributedString);
    const double before = watermark_->topAttributedString->font.pointSizeF();
    // A marker written into the cached line. Building the line again would put the symbol's name
    // back, so the marker surviving the next paint shows that the cache was used.
    watermark_->topAttributedString->text = QStringLiteral("kept");
    paint(chart_->mainWindow.get());
    EXPECT_EQ(watermark_->topAttributedString->text, "kept");
    chart_->resize(400, 300);
    chart_->layoutContainers();
    paint(chart_->mainWindow.get());
    EXPECT_EQ(watermark_->topAttributedString->text.toStdString(), chart_->model->symbol()->fullSymbolName());
    EXPECT_NE(watermark_->topAttributedString->font.pointSizeF(), before);
    // The rebuild after the resize removed the marker, so it is set again. From here only the
    // colour changes, and that alone must discard the lines.
    watermark_->topAttributedString->text = QStringLiteral("kept");
    watermark_->fontColor = QColor(0, 0, 200, 255);
    paint(chart_->mainWindow.get());
    EXPECT_EQ(watermark_->topAttributedString->text.toStdString(), chart_->model->symbol()->fullSymbolName());
}

TEST_F(ChartWatermarkRendererTest, LogoModeShowsThePlaceholderThenTheLogoAndFetchesOnlyWebAddresses) {
    test::LoopbackHttpServer server;
    // Held until the placeholder has been painted: an answer before the
    // first paint would leave no placeholder to see.
    server.setResponse("/acme.svg",
                       {200, "image/svg+xml", kWatermarkLogo, std::chrono::milliseconds(0), true, "", false});
    int refreshes = 0;
    watermark_->chart.refresh = [&] { ++refreshes; };
    watermark_->watermarkMode = WatermarkMode::logo;
    const auto green = [](const QColor& c) { return c.green() > 150 && c.red() < 60 && c.blue() < 60; };

    // The test snapshot's text: the placeholder's description, then the
    // logo's address.
    std::optional<std::string> shown;
    // The optional starts empty, so a paint that reports nothing would not be mistaken for one
    // that reports an empty text.
    watermark_->chart.watermarkShown = [&](std::string text) { shown = std::move(text); };

    setSymbol(SymbolID(7, 1001), "ACME", server.url("/acme.svg"));
    QImage image = paint(chart_->mainWindow.get());
    EXPECT_TRUE(watermark_->logoPlaceholder);
    EXPECT_EQ(colouredPixels(image, green), 0);
    // The placeholder for ACME is described by its first letter.
    EXPECT_EQ(shown, "A");
    // The request arrives on the server's side independently of this thread, so the test waits for
    // it before it claims that no refresh has come. The answer is still held at this point, which
    // makes the 0 below certain and not a matter of timing.
    ASSERT_TRUE(server.waitForRequests("/acme.svg", 1));
    EXPECT_EQ(refreshes, 0);
    server.release("/acme.svg");
    // The completion posts a refresh to the main queue.
    EXPECT_TRUE(mainQueue_.queue().drainUntil([&] { return refreshes > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(refreshes, 1);
    image = paint(chart_->mainWindow.get());
    ASSERT_TRUE(watermark_->logoImage);
    const QRectF client = chart_->mainWindow->clientRectangle();
    // The logo is a square of 0.6 times the shorter side of the client, rounded down: a client of
    // 500 by 300 gives 180.
    const int side = static_cast<int>(std::floor(0.6 * std::min(client.width(), client.height())));
    EXPECT_EQ(watermark_->logoImage->size(), QSize(side, side));
    EXPECT_GT(colouredPixels(image, green), 0);
    EXPECT_EQ(shown, server.url("/acme.svg"));
    EXPECT_TRUE(test::keepChartPicture(image, "watermark-logo.png"));

    // A resize renders the logo at the new size.
    chart_->resize(500, 400);
    chart_->layoutContainers();
    // The queue is not drained between the resize and the check, so this paint itself has to
    // produce the logo at the new size.
    paint(chart_->mainWindow.get());
    EXPECT_NE(watermark_->logoImage->size(), QSize(side, side));

    // A second instrument: its placeholder until its logo arrives.
    server.setResponse("/other.svg",
                       {200, "image/svg+xml", kWatermarkLogo, std::chrono::milliseconds(0), true, "", false});
    setSymbol(SymbolID(7, 1002), "OTHER", server.url("/other.svg"));
    image = paint(chart_->mainWindow.get());
    // The first logo must be gone at once. Otherwise the new symbol would show another
    // instrument's picture until its own arrives.
    EXPECT_FALSE(watermark_->logoImage);
    EXPECT_TRUE(watermark_->logoPlaceholder);
    EXPECT_EQ(colouredPixels(image, green), 0);
    EXPECT_TRUE(test::keepChartPicture(image, "watermark-placeholder.png"));
    server.release("/other.svg");

    // Other schemes fetch nothing and keep the placeholder.
    watermark_->svgLogoHolder = SVGImageHolder::create();
    // The first three have schemes other than the web's; the last has a web scheme but names no
    // host. All four must be refused before the holder is given an address.
    for (const char* address :
         {"file:///etc/hostname", "javascript:alert(1)", "ftp://127.0.0.1/x.svg", "http:"}) {
        setSymbol(SymbolID(7, 1003), address, std::string(address));
        paint(chart_->mainWindow.get());
        EXPECT_FALSE(watermark_->svgLogoHolder->loaderURL()) << address;
        EXPECT_TRUE(watermark_->logoPlaceholder) << address;
        // The four addresses share one symbol ID. Going through another symbol without a logo in
        // between makes each of them count as a change of instrument.
        setSymbol(SymbolID(7, 1004), "reset", std::nullopt);
        paint(chart_->mainWindow.get());
    }
}

TEST_F(ChartWatermarkRendererTest, InTestModeAPassNamesTheLinesItDrew) {
    // Tells two outcomes apart: mode none on the main pane reports an empty text, while a pass
    // over another pane reports nothing and leaves the optional empty.
    std::optional<std::string> shown;
    watermark_->chart.watermarkShown = [&](std::string text) { shown = std::move(text); };
    // The model hands out its symbol as const. The cast edits that same object in place, so the
    // description is there for the next paint without setting the symbol again.
    auto symbol = std::const_pointer_cast<SymbolInfo>(chart_->model->symbol());
    symbol->setDefaultOverview("Acme Corporation");
    struct Case {
        WatermarkMode mode;
        const char* text;
    };
    for (const Case& each :
         {Case{WatermarkMode::symbol, "ACME"}, Case{WatermarkMode::description, "Acme Corporation"},
          Case{WatermarkMode::symbol_description, "ACME\nAcme Corporation"}, Case{WatermarkMode::none, ""}}) {
        // Without the reset the text of the case before could pass for this one's.
        shown.reset();
        watermark_->watermarkMode = each.mode;
        paint(chart_->mainWindow.get());
        EXPECT_EQ(shown, each.text) << static_cast<int>(each.mode);
    }
    // Nothing drawn off the main pane: the text is left alone.
    shown.reset();
    auto indicator = std::make_shared<ChartWindow>();
    paint(indicator.get());
    EXPECT_FALSE(shown);
}

// Each mode's picture, saved for a look, and its watermark alone read back:
// none draws nothing; the texts sit centred in the main pane's client area,
// and the symbol with its description takes two lines where the symbol
// alone takes one.
TEST_F(ChartWatermarkRendererTest, Pictures) {
    // Works on a copy and sets it on the model, so the description arrives as a change of symbol
    // and the object the model held before is not altered.
    auto symbol = std::make_shared<SymbolInfo>(*chart_->model->symbol());
    symbol->setDefaultOverview("Acme Corporation");
    chart_->model->setSymbol(symbol);
    watermark_->updatePens(true);
    // The smallest whole-pixel rectangle around the client, so ink on a partly covered edge pixel
    // still counts as inside.
    const QRect client = chart_->mainWindow->clientRectangle().toAlignedRect();
    std::map<WatermarkMode, QRect> inked;
    for (WatermarkMode mode : allWatermarkModes()) {
        // The loop measures lines of text; the logo and its placeholder are painted in the logo
        // test with a server behind them.
        if (mode == WatermarkMode::logo) {
            continue;
        }
        SCOPED_TRACE(caseName(mode));
        watermark_->watermarkMode = mode;
        chart_->refresh(true, true);
        const QImage image = chart_->grab().toImage();
        EXPECT_TRUE(test::keepChartPicture(image, "watermark-" + std::string(caseName(mode)) + ".png"));

        // The grabbed picture also holds the bars, so the ink is measured on a separate image with
        // nothing but the watermark.
        const QImage alone = paint(chart_->mainWindow.get());
        QRect ink;
        // Every pixel is visited here, unlike in colouredPixels(), because the exact bounds
        // matter. Uniting a null rectangle with a pixel gives that pixel, so the result grows from
        // the first ink found and stays null when there is none.
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                if (alone.pixelColor(x, y).alpha() != 0) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        if (mode == WatermarkMode::none) {
            EXPECT_TRUE(ink.isNull()) << "mode none draws nothing";
            continue;
        }
        ASSERT_FALSE(ink.isNull());
        EXPECT_TRUE(client.contains(ink)) << "inside the client area";
        // For a client of 800 by 500 the centre may be off by 40 across and by 75 down. The looser
        // limit down the pane leaves room for the uneven heights of letters and for a second,
        // smaller line.
        EXPECT_NEAR(ink.center().x(), client.center().x(), client.width() * 0.05) << "centred across";
        EXPECT_NEAR(ink.center().y(), client.center().y(), client.height() * 0.15) << "about the middle";
        inked[mode] = ink;
    }
    // Checked before the lookups below, because operator[] on a map would insert a null rectangle
    // for a missing mode.
    ASSERT_TRUE(inked.count(WatermarkMode::symbol) && inked.count(WatermarkMode::symbol_description));
    // If the symbol alone is 100 high, the two lines together must be more than 120, which a small
    // shift in the size of a single line would not reach.
    EXPECT_GT(inked[WatermarkMode::symbol_description].height(), inked[WatermarkMode::symbol].height() * 1.2)
        << "two lines";
}

} // namespace
} // namespace quantelo
