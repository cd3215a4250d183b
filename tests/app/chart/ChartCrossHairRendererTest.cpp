// The crosshair: when it is drawn, its lines across the panes, its two labels
// and their texts, and the cached horizontal line.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartServices.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "history/TimeFrameInfo.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

const QColor kCrossHairLine(200, 0, 0);

class ChartCrossHairRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        ChartServices services;
        services.regionalFormatting = [this] { return regionalFormatting_; };
        chart_ = std::make_unique<Chart>(services);
        test::showBars(*chart_, 60);
        chart_->model->setSymbol(
            test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01).shared());
        setPeriod(1);
        // Three panes: the main one and two indicator panes.
        for (int i = 0; i < 2; ++i) {
            auto pane = std::make_shared<ChartWindow>();
            auto scale = std::make_shared<ChartPriceScaleRenderer>(
                chart_->timeScaleRendererSettings, ChartPriceScaleRendererWindowType::indicator);
            scale->window = pane;
            pane->priceScaleRenderer = scale;
            pane->heightCoeff = 25;
            pane->pointConverter = chart_->mainWindow->pointConverter;
            chart_->windowContainer->windows.push_back(pane);
        }
        chart_->layoutContainers();
        chart_->grab();
        chart_->mouseIn = true;
        crossHair_ = chart_->crossHairRenderer.get();
        crossHair_->trackPen = Pen::make(kCrossHairLine, 1, DashStyle::solid);
    }

    void setPeriod(std::int64_t period) {
        chart_->model->setTimeFrameInfo(
            TimeFrameInfo(SymbolID(7, 1001), period, QuoteBarType::trade, nullptr));
    }
    ChartWindow& pane(int i) { return *chart_->windowContainer->windows.at(i); }

    // The pointer over a pane at a point, the bar time under it and a price.
    std::shared_ptr<ChartRendererDrawingAdvancedParams> pointer(ChartWindow& over, QPointF at,
                                                                double price = 12.5) {
        auto params = chart_->makeDrawingParams();
        params->cursorPosition = at;
        params->hoverWindowXValue = over.pointConverter->timeFromX(at.x());
        params->hoverWindowYValue = price;
        return params;
    }
    QImage paint(ChartWindow* over, ChartRendererDrawingAdvancedParams* params) {
        QImage image(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        crossHair_->draw(painter, over, *chart_->windowContainer, params);
        return image;
    }
    static bool lineColoured(const QImage& image, int x0, int x1, int y) {
        for (int x = x0; x <= x1; ++x) {
            if (image.pixelColor(x, y) != kCrossHairLine) {
                return false;
            }
        }
        return true;
    }
    static bool empty(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() != 0) {
                    return false;
                }
            }
        }
        return true;
    }
    QPointF middleOf(ChartWindow& p) { return p.clientRectangle().center(); }

    test::ScopedManualMainQueue mainQueue_;
    // The user's "regional formatting" setting, which the chart reads.
    bool regionalFormatting_ = true;
    std::unique_ptr<Chart> chart_;
    ChartCrossHairRenderer* crossHair_ = nullptr;
};

TEST_F(ChartCrossHairRendererTest, NothingIsDrawnWhileThePointerIsAwayOrTheChartIsBusy) {
    ASSERT_FALSE(empty(paint(&pane(0), pointer(pane(0), middleOf(pane(0))).get())));

    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
    };
    auto* scroller = chart_->windowContainer->scrollerRenderer.get();
    bool busyLine = false;
    const std::vector<Case> cases = {
        {"loading", [&] { chart_->loadingNow = true; }, [&] { chart_->loadingNow = false; }},
        {"pointer outside", [&] { chart_->mouseIn = false; }, [&] { chart_->mouseIn = true; }},
        {"scroller dragged", [&] { scroller->isScrolling = true; }, [&] { scroller->isScrolling = false; }},
        {"scaling by rectangle", [&] { chart_->chartScalingByRectangleRenderer->active = true; },
         [&] { chart_->chartScalingByRectangleRenderer->active = false; }},
        {"order line hovered or dragged",
         [&] {
             busyLine = true;
             crossHair_->chart.tradingLineBusy = [&] { return busyLine; };
         },
         [&] { busyLine = false; }},
        {"hidden", [&] { crossHair_->setVisible(false); }, [&] { crossHair_->setVisible(true); }},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_TRUE(empty(paint(&pane(0), pointer(pane(0), middleOf(pane(0))).get()))) << c.what;
        c.reset();
        EXPECT_FALSE(empty(paint(&pane(0), pointer(pane(0), middleOf(pane(0))).get()))) << c.what;
    }
    // The pointer left the view: (0, 0); no pane; no parameters.
    auto left = pointer(pane(0), middleOf(pane(0)));
    left->cursorPosition = QPointF(0, 0);
    EXPECT_TRUE(empty(paint(&pane(0), left.get())));
    EXPECT_TRUE(empty(paint(nullptr, pointer(pane(0), middleOf(pane(0))).get())));
    EXPECT_TRUE(empty(paint(&pane(0), nullptr)));
}

TEST_F(ChartCrossHairRendererTest, OverAnIndicatorPaneTheHorizontalLineStaysInItAndTheVerticalCrossesAll) {
    // The main pane shows relative values; the indicator pane's label keeps
    // the instrument's price format.
    chart_->mainCashItemSeries->settings().dataType = ChartCashItemSeriesDataType::relative;
    ChartWindow& indicator = pane(1);
    const QPointF at = middleOf(indicator);
    const QImage image = paint(&indicator, pointer(indicator, at).get());
    const int x = static_cast<int>(at.x());
    const int y = static_cast<int>(at.y());
    const QRectF client = indicator.clientRectangle();
    EXPECT_TRUE(
        lineColoured(image, static_cast<int>(client.left()) + 1, static_cast<int>(client.right()) - 1, y));
    for (int i = 0; i < 3; ++i) {
        const QRectF other = pane(i).clientRectangle();
        EXPECT_EQ(image.pixelColor(x, static_cast<int>(other.center().y()) + 3), kCrossHairLine)
            << "vertical in pane " << i;
        if (i != 1) {
            EXPECT_NE(image.pixelColor(x - 20, static_cast<int>(other.center().y())), kCrossHairLine)
                << "pane " << i;
        }
    }
    // The price label sits on the indicator pane's price scale.
    EXPECT_EQ(image.pixelColor(static_cast<int>(client.right()) + 2, y - 6), kCrossHairLine);
    EXPECT_EQ(crossHair_->crosshairPriceText(12.5, indicator, *chart_->model->symbol(),
                                             chart_->mainCashItemSeries.get()),
              "12.50");
    EXPECT_EQ(crossHair_->crosshairPriceText(12.3456, *chart_->mainWindow, *chart_->model->symbol(),
                                             chart_->mainCashItemSeries.get()),
              "12.35%");
    chart_->mainCashItemSeries->settings().dataType = ChartCashItemSeriesDataType::log;
    chart_->mainCashItemSeries->settings().logDataConverter.basisValue = 10.0;
    EXPECT_EQ(crossHair_->crosshairPriceText(1, *chart_->mainWindow, *chart_->model->symbol(),
                                             chart_->mainCashItemSeries.get()),
              "27.18");

    // A label reaching into the auto-scale band at the top is left out; the
    // lines are kept.
    const QRectF mainClient = chart_->mainWindow->clientRectangle();
    const QPointF high(mainClient.center().x(), mainClient.top() + 30);
    const QImage top = paint(chart_->mainWindow.get(), pointer(*chart_->mainWindow, high).get());
    EXPECT_NE(top.pixelColor(static_cast<int>(mainClient.right()) + 4, static_cast<int>(high.y()) - 6),
              kCrossHairLine);
    EXPECT_EQ(top.pixelColor(static_cast<int>(mainClient.center().x()) + 10, static_cast<int>(high.y())),
              kCrossHairLine);
}

// Under a number locale whose decimal mark is a comma, with regional
// formatting on, every price label takes the comma: the percent of a
// relative series, the price of a logarithmic one, the instrument's own
// price and an indicator pane's value; with regional formatting off they keep the point. The label drawn
// follows its text.
TEST_F(ChartCrossHairRendererTest, TheLabelsFollowACommaLocaleWhileRegionalFormattingIsOn) {
    const std::string before = FormatType::currentLocale();
    const SymbolInfo& symbol = *chart_->model->symbol();
    ChartCashItemSeriesSettings& settings = chart_->mainCashItemSeries->settings();
    ChartWindow& main = *chart_->mainWindow;
    const auto texts = [&] {
        settings.dataType = ChartCashItemSeriesDataType::relative;
        const QString relative =
            crossHair_->crosshairPriceText(12.3456, main, symbol, chart_->mainCashItemSeries.get());
        settings.dataType = ChartCashItemSeriesDataType::log;
        settings.logDataConverter.basisValue = 10.0;
        const QString log = crossHair_->crosshairPriceText(1, main, symbol, chart_->mainCashItemSeries.get());
        settings.dataType = ChartCashItemSeriesDataType::absolute;
        const QString absolute =
            crossHair_->crosshairPriceText(12.5, main, symbol, chart_->mainCashItemSeries.get());
        // An indicator's pane below the main one.
        ChartWindow indicatorPane;
        const QString indicator =
            crossHair_->crosshairPriceText(-3.25, indicatorPane, symbol, chart_->mainCashItemSeries.get());
        return std::vector<std::string>{relative.toStdString(), log.toStdString(), absolute.toStdString(),
                                        indicator.toStdString()};
    };
    const auto relativeLabel = [&] {
        settings.dataType = ChartCashItemSeriesDataType::relative;
        const QPointF at = middleOf(main);
        return paint(&main, pointer(main, at, 12.3456).get());
    };
    FormatType::setCurrentLocale("de_DE");
    EXPECT_EQ(texts(), (std::vector<std::string>{"12,35%", "27,18", "12,50", "-3,25"}));
    const QImage comma = relativeLabel();
    regionalFormatting_ = false;
    EXPECT_EQ(texts(), (std::vector<std::string>{"12.35%", "27.18", "12.50", "-3.25"}));
    const QImage point = relativeLabel();
    EXPECT_NE(comma, point) << "the label drawn shows its text";
    // A point locale with regional formatting on draws what the formatting
    // off did.
    regionalFormatting_ = true;
    FormatType::setCurrentLocale("en_US");
    EXPECT_EQ(texts(), (std::vector<std::string>{"12.35%", "27.18", "12.50", "-3.25"}));
    EXPECT_EQ(relativeLabel(), point);
    FormatType::setCurrentLocale(before);
}

// The vertical line is copied from kept pictures of the pen's own pixels;
// at every place within a pixel (the stroker's 1/64 steps and between
// them), pane edges at fractions, lines cut by the image's bottom and every
// dash style, it is what the pen draws through every pane.
TEST_F(ChartCrossHairRendererTest, TheTimeLineIsThePixelsThePenDraws) {
    const std::vector<std::pair<double, double>> panes = {
        {10.25, 120.7}, {121.0, 250.49}, {250.515625, 1000.0}};
    for (std::size_t i = 0; i < 3; ++i) {
        pane(static_cast<int>(i)).rectangle =
            QRectF(pane(static_cast<int>(i)).rectangle.x(), panes[i].first,
                   pane(static_cast<int>(i)).rectangle.width(), panes[i].second - panes[i].first);
        pane(static_cast<int>(i)).paddingTop = 0;
        pane(static_cast<int>(i)).paddingBottom = 0;
        pane(static_cast<int>(i)).rendPaddingTop = 0;
        pane(static_cast<int>(i)).rendPaddingBottom = 0;
    }
    const QSize size(300, 400);
    const QRectF bounds(0, 0, 299, 400);
    int checked = 0;
    for (const DashStyle style :
         {DashStyle::solid, DashStyle::shaped, DashStyle::dot, DashStyle::shapedDoubleDot}) {
        crossHair_->trackPen = Pen::make(kCrossHairLine, 1, style);
        QPen pen = crossHair_->trackPen.qPen();
        pen.setDashOffset(0);
        for (const int column : {2, 3, 57, 296}) {
            for (int step = 0; step < 64; ++step) {
                for (const double nudge : {0.0, 1.0 / 128, 1.0 / 64 - 1e-9}) {
                    const double x = column + step / 64.0 + nudge;
                    QImage fast(size, QImage::Format_ARGB32_Premultiplied);
                    fast.fill(Qt::transparent);
                    QPainter painter(&fast);
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    // An image shared with a copy is not written into
                    // directly (the picture is drawn instead).
                    const QImage copy = nudge > 0 ? fast : QImage();
                    crossHair_->drawTrackTimeLine(painter, *chart_->windowContainer, bounds, x);
                    painter.end();
                    QImage pens(size, QImage::Format_ARGB32_Premultiplied);
                    pens.fill(Qt::transparent);
                    QPainter reference(&pens);
                    reference.setPen(pen);
                    for (const auto& window : chart_->windowContainer->windows) {
                        const QRectF client = window->clientRectangle();
                        if (client.height() > 0) {
                            reference.drawLine(QPointF(x, client.top()), QPointF(x, client.bottom()));
                        }
                    }
                    reference.end();
                    ASSERT_EQ(fast, pens) << "x " << x << " style " << static_cast<int>(style);
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 4 * 4 * 64 * 3);
    EXPECT_FALSE(crossHair_->timeLinePictures.empty());
}

TEST_F(ChartCrossHairRendererTest, TimeLabelSlidesIntoThePaneAndShowsTheBarTimeByPeriod) {
    const QRectF bounds(100, 0, 500, 400);
    const QRectF timeScale(0, 420, 800, 20);
    // 20.5 + 5 = 25.5 rounds away from zero to 26.
    EXPECT_EQ(ChartCrossHairRenderer::timeLabelRect(20.5, timeScale, bounds, 300), QRectF(287, 422, 26, 16));
    EXPECT_EQ(ChartCrossHairRenderer::timeLabelRect(20.5, timeScale, bounds, 101).left(), 100);
    EXPECT_EQ(ChartCrossHairRenderer::timeLabelRect(20.5, timeScale, bounds, 599).right(), 600);

    // The text is the bar's time, not the pointer's.
    const std::int64_t barTime = test::kChartBarsStart + 10 * 60'000;
    const Date date = dateFromMilliseconds(barTime);
    const std::string zone = FormatType::globalTimeZone();
    const std::string locale = FormatType::currentLocale();
    const std::string shortDate = FormatType::stringFromDateCurrentLocale(zone, date);
    const auto templ = [&](FormatType::DateFormat f) {
        return FormatType::stringFromDate(date, f, std::nullopt, FormatType::Style::none,
                                          FormatType::Style::none, locale, zone);
    };
    const auto styled = [&](FormatType::Style s) {
        return FormatType::stringFromDate(date, std::nullopt, std::nullopt, s, FormatType::Style::short_,
                                          locale, zone);
    };
    struct Case {
        std::int64_t period;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, shortDate + " " + templ(FormatType::DateFormat::HHmmssSSS)},
        {10093, styled(FormatType::Style::medium)},
        {60, styled(FormatType::Style::short_)},
        {1440, shortDate},
        {10080, shortDate},
        {43200, templ(FormatType::DateFormat::yyyyMMM)},
        {525960, templ(FormatType::DateFormat::yyyy)},
    };
    EXPECT_NE(cases[0].text.find(templ(FormatType::DateFormat::HHmmssSSS)), std::string::npos);
    for (const Case& c : cases) {
        setPeriod(c.period);
        EXPECT_EQ(crossHair_->timeLabelText(*chart_->mainWindow, barTime + 30'000).toStdString(), c.text)
            << c.period;
    }
    // The text follows the time zone and the locale (a kept text of the
    // same bar must not stay).
    setPeriod(60);
    const std::string oldZone = FormatType::globalTimeZone();
    const std::string oldLocale = FormatType::currentLocale();
    for (const auto& [newZone, newLocale] :
         {std::pair<std::string, std::string>("Asia/Tokyo", oldLocale), {"Asia/Tokyo", "de_DE"}}) {
        ASSERT_TRUE(FormatType::setGlobalTimeZone(newZone));
        FormatType::setCurrentLocale(newLocale);
        const std::string expected =
            FormatType::stringFromDate(date, std::nullopt, std::nullopt, FormatType::Style::short_,
                                       FormatType::Style::short_, newLocale, newZone);
        EXPECT_EQ(crossHair_->timeLabelText(*chart_->mainWindow, barTime + 30'000).toStdString(), expected)
            << newZone << " " << newLocale;
    }
    ASSERT_TRUE(FormatType::setGlobalTimeZone(oldZone));
    FormatType::setCurrentLocale(oldLocale);
    EXPECT_EQ(crossHair_->timeLabelText(*chart_->mainWindow, barTime + 30'000).toStdString(),
              styled(FormatType::Style::short_));
    chart_->model->setTimeFrameInfo(std::nullopt);
    EXPECT_EQ(crossHair_->timeLabelText(*chart_->mainWindow, 0), "-");
}

TEST_F(ChartCrossHairRendererTest, TheHorizontalLineImageIsRebuiltOnlyForANewWidthOrPen) {
    ChartWindow& main = *chart_->mainWindow;
    const QPointF at = middleOf(main);
    paint(&main, pointer(main, at).get());
    ASSERT_TRUE(crossHair_->hLineImage);
    EXPECT_EQ(crossHair_->hLineImage->format(), QImage::Format_ARGB32_Premultiplied);
    const qint64 first = crossHair_->hLineImage->cacheKey();

    // Another point, price or pane of the same width: the same image.
    paint(&main, pointer(main, at + QPointF(40, 30), 99).get());
    paint(&pane(1), pointer(pane(1), middleOf(pane(1))).get());
    EXPECT_EQ(crossHair_->hLineImage->cacheKey(), first);

    // A pane of another width.
    pane(2).paddingRight += 30;
    paint(&pane(2), pointer(pane(2), middleOf(pane(2))).get());
    const qint64 narrower = crossHair_->hLineImage->cacheKey();
    EXPECT_NE(narrower, first);
    pane(2).paddingRight -= 30;

    // Each of colour, width and dash style.
    qint64 last = crossHair_->hLineImage->cacheKey();
    for (const Pen& pen : {Pen::make(Qt::blue, 1, DashStyle::solid), Pen::make(Qt::blue, 2, DashStyle::solid),
                           Pen::make(Qt::blue, 2, DashStyle::dot)}) {
        crossHair_->trackPen = pen;
        paint(&main, pointer(main, at).get());
        ASSERT_TRUE(crossHair_->hLineImage);
        EXPECT_NE(crossHair_->hLineImage->cacheKey(), last);
        last = crossHair_->hLineImage->cacheKey();
    }

    // A pen below one point: no horizontal line, the vertical one stays.
    crossHair_->trackPen = Pen::make(kCrossHairLine, 0.5, DashStyle::solid);
    const QImage image = paint(&main, pointer(main, at).get());
    EXPECT_FALSE(crossHair_->hLineImage);
    EXPECT_NE(image.pixelColor(static_cast<int>(at.x()) - 30, static_cast<int>(at.y())), kCrossHairLine);
    EXPECT_FALSE(ChartCrossHairRenderer::makeHorizontalLineImage(300, crossHair_->trackPen));
}

TEST_F(ChartCrossHairRendererTest, SettingsSwitchAndRestyle) {
    auto list = crossHair_->properties();
    ASSERT_EQ(list.size(), 3u);
    auto activate = std::dynamic_pointer_cast<BoolDynProperty>(list[1]);
    auto style = std::dynamic_pointer_cast<LineStyleDynProperty>(list[2]);
    ASSERT_TRUE(activate && style);
    EXPECT_EQ(activate->key, "chart.activateCrosshair");
    EXPECT_EQ(style->key, "chart.crosshairStyle");
    activate->tap(false);
    EXPECT_FALSE(crossHair_->visible());
    style->setPen(Pen::make(Qt::green, 2, DashStyle::dot));
    EXPECT_EQ(crossHair_->trackPen.lineWidth, 2);
}

// Pictures: the crosshair over the middle one of three panes, and at the
// right edge of the main pane.
TEST_F(ChartCrossHairRendererTest, Pictures) {
    crossHair_->updatePens(true);
    const auto picture = [&](ChartWindow& over, QPointF at, double price, const char* name) {
        chart_->hoverWindow = chart_->windowContainer->windows.at(&over == chart_->mainWindow.get() ? 0 : 1);
        chart_->cursorPosition = at;
        chart_->hoverWindowXValue = over.pointConverter->timeFromX(at.x());
        chart_->hoverWindowYValue = price;
        chart_->setNeedsDisplay(ChartLayerKind::top);
        const QImage image = chart_->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(test::keepChartPicture(image, name));
    };
    picture(pane(1), QPointF(600, middleOf(pane(1)).y()), 0.42, "crosshair-indicator-pane.png");
    const QRectF main = chart_->mainWindow->clientRectangle();
    picture(*chart_->mainWindow, QPointF(main.right() - 4, main.center().y()), 38.5,
            "crosshair-right-edge.png");
}

// Collects the regions of the chart's paint events.
class CrossHairPaintRegions : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Moves the pointer over the shown chart and lets Qt repaint it: the region
// repainted. The window then shows a whole repaint's picture.
QRegion moveAndRepaint(Chart& chart, QPointF at) {
    CrossHairPaintRegions regions;
    chart.installEventFilter(&regions);
    QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(&chart, QEvent::UpdateRequest);
    chart.removeEventFilter(&regions);
    const QImage shown =
        chart.screen()->grabWindow(chart.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == whole);
    return regions.painted;
}

// A pointer move repaints only the strips the last crosshair covered and
// those the new one covers; what the window then shows is what a whole
// repaint draws.
TEST_F(ChartCrossHairRendererTest, APointerMoveRepaintsOnlyTheOldAndNewStrips) {
    crossHair_->updatePens(true);
    chart_->show();
    const auto flush = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(chart_.get(), QEvent::UpdateRequest);
    };
    const auto move = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart_.get(), &event);
        flush();
    };
    flush();
    const QRectF main = chart_->mainWindow->clientRectangle();
    const QPointF a(main.left() + main.width() * 0.3, main.top() + main.height() * 0.4);
    const QPointF b(main.left() + main.width() * 0.6, main.top() + main.height() * 0.7);
    move(a);
    CrossHairPaintRegions regions;
    chart_->installEventFilter(&regions);
    move(b);
    chart_->removeEventFilter(&regions);
    ASSERT_GE(regions.paints, 1);
    const QRegion& painted = regions.painted;
    for (const QPointF& at : {a, b}) {
        // Both lines through the point, its price label.
        EXPECT_TRUE(painted.contains(QPoint(static_cast<int>(at.x()), static_cast<int>(main.top()) + 3)));
        EXPECT_TRUE(painted.contains(QPoint(static_cast<int>(main.left()) + 3, static_cast<int>(at.y()))));
        EXPECT_TRUE(painted.contains(QPoint(static_cast<int>(main.right()) + 4, static_cast<int>(at.y()))));
    }
    // Away from both crosshairs nothing is repainted: a small part of the view.
    EXPECT_FALSE(painted.contains(QPoint(static_cast<int>(a.x() + b.x()) / 2, static_cast<int>(a.y()) + 30)));
    double area = 0;
    for (const QRect& part : painted) {
        area += static_cast<double>(part.width()) * part.height();
    }
    EXPECT_LT(area, 0.2 * chart_->width() * chart_->height());

    // What the window shows after the strips' repaints is a whole repaint's picture.
    const QImage shown =
        chart_->screen()->grabWindow(chart_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = chart_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_TRUE(shown == whole);

    // A layer below due (a new range, a resize) repaints the whole view.
    chart_->installEventFilter(&regions);
    regions.painted = QRegion();
    chart_->setNeedsDisplay(ChartLayerKind::mainChart);
    flush();
    chart_->removeEventFilter(&regions);
    EXPECT_TRUE((QRegion(chart_->rect()) - regions.painted).isEmpty());
}

// A see-through widget over the chart paints its ink over what the chart
// paints under it.
class Tint final : public QWidget {
public:
    explicit Tint(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(200, 40, 40, 90)); }
};

// A move restores the chart's layers only under the last crosshair, where it
// still shows them elsewhere; under widgets that paint over the chart (a child
// of it, a widget stacked above it) it restores them too, as those paint
// again: after each move the window shows a whole repaint's picture.
TEST_F(ChartCrossHairRendererTest, SeeThroughWidgetsOverTheChartShowAWholeRepaintsPictureAfterMoves) {
    crossHair_->updatePens(true);
    QWidget window;
    window.resize(chart_->size());
    chart_->setParent(&window);
    chart_->move(0, 0);
    const QRectF main = chart_->mainWindow->clientRectangle();
    Tint child(chart_.get());
    child.setGeometry(QRectF(main.left() + main.width() * 0.4, main.top(), main.width() * 0.2, main.height())
                          .toAlignedRect());
    Tint above(&window);
    above.setGeometry(QRectF(main.left(), main.top() + main.height() * 0.6, main.width(), main.height() * 0.1)
                          .toAlignedRect());
    window.show();
    const auto flush = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    };
    flush();
    const struct {
        double x, y;
    } moves[] = {{0.3, 0.3}, {0.45, 0.35}, {0.5, 0.65}, {0.52, 0.66}, {0.8, 0.62}, {0.2, 0.2}};
    for (const auto& step : moves) {
        const QPointF at(main.left() + main.width() * step.x, main.top() + main.height() * step.y);
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart_.get(), &event);
        flush();
        const QImage shown =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << "after the move to " << step.x << ", " << step.y;
    }
    window.hide();
    chart_->setParent(nullptr);
}

// The strips a move repaints are the lines' own pixels with one to spare:
// with each pen the window shows a whole repaint's picture after moves to
// points inside and between pixels, in the main pane and a lower one.
TEST_F(ChartCrossHairRendererTest, TheStripsHoldEveryPixelOfTheLinesWithEachPen) {
    chart_->show();
    const auto flush = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(chart_.get(), QEvent::UpdateRequest);
    };
    const QRectF main = chart_->mainWindow->clientRectangle();
    const QRectF lower = pane(2).clientRectangle();
    const std::vector<QPointF> path{
        {main.left() + 100.5, main.top() + 60.5},   {main.left() + 101.25, main.top() + 61.75},
        {main.left() + 240.75, main.top() + 150.0}, {main.left() + 241.0, main.top() + 149.5},
        {lower.left() + 90.5, lower.center().y()},  {main.left() + 300.125, main.top() + 90.875},
    };
    const struct {
        const char* what;
        Pen pen;
    } pens[] = {
        {"the theme's dashes", Pen::make(kCrossHairLine, 1, DashStyle::shaped)},
        {"solid, 1.5", Pen::make(kCrossHairLine, 1.5, DashStyle::solid)},
        {"solid, 2", Pen::make(kCrossHairLine, 2, DashStyle::solid)},
        {"dots, 3", Pen::make(kCrossHairLine, 3, DashStyle::dot)},
    };
    for (const auto& each : pens) {
        SCOPED_TRACE(each.what);
        crossHair_->trackPen = each.pen;
        chart_->update();
        flush();
        for (const QPointF& at : path) {
            SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart_.get(), &event);
            flush();
            const QImage shown =
                chart_->screen()->grabWindow(chart_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = chart_->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), whole.size());
            EXPECT_TRUE(shown == whole);
        }
    }
}

// A renderer that tells its drawing's state stays out of a move's repaint
// while that state and its ink stay: the scroller's strip, crossed by no
// line, is not repainted; once its knob changes colour it is, and the window
// shows a whole repaint's picture both times.
TEST_F(ChartCrossHairRendererTest, AMoveRepaintsTheScrollerOnlyWhenItsDrawingChanges) {
    crossHair_->updatePens(true);
    ChartScrollerRenderer& scroller = *chart_->windowContainer->scrollerRenderer;
    scroller.chart.overlayStyle = [] { return false; };
    chart_->show();
    const auto flush = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(chart_.get(), QEvent::UpdateRequest);
    };
    flush();
    const QRectF main = chart_->mainWindow->clientRectangle();
    const QRectF strip = scroller.rectangle;
    ASSERT_FALSE(strip.isEmpty());
    // Away from both vertical lines.
    const QPoint onTheStrip(static_cast<int>(main.left() + main.width() * 0.8),
                            static_cast<int>(strip.center().y()));
    const auto move = [&](QPointF at) { return moveAndRepaint(*chart_, at); };
    move(QPointF(main.left() + main.width() * 0.3, main.center().y()));
    EXPECT_FALSE(
        move(QPointF(main.left() + main.width() * 0.4, main.center().y() + 20)).contains(onTheStrip));

    scroller.mouseIn = !scroller.mouseIn;
    EXPECT_TRUE(move(QPointF(main.left() + main.width() * 0.3, main.center().y())).contains(onTheStrip));
    EXPECT_FALSE(
        move(QPointF(main.left() + main.width() * 0.4, main.center().y() + 20)).contains(onTheStrip));
}

// The zoom buttons too: a move that leaves their look as it was does not
// repaint them; hovering one and leaving it does, and the window shows a
// whole repaint's picture each time.
TEST_F(ChartCrossHairRendererTest, AMoveRepaintsTheZoomButtonsOnlyWhenTheirLookChanges) {
    crossHair_->updatePens(true);
    ASSERT_TRUE(chart_->windowContainer->zoomRenderer);
    ChartZoomRenderer& zoom = *chart_->windowContainer->zoomRenderer;
    chart_->show();
    const auto flush = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(chart_.get(), QEvent::UpdateRequest);
    };
    flush();
    ASSERT_TRUE(zoom.visible());
    ASSERT_FALSE(zoom.zoomInRect.isEmpty());
    const QPoint onZoomOut = zoom.zoomOutRect.center().toPoint();
    const auto move = [&](QPointF at) { return moveAndRepaint(*chart_, at); };
    const QRectF main = chart_->mainWindow->clientRectangle();
    const QPointF away(main.left() + main.width() * 0.3, main.center().y());
    const QPointF awayToo(main.left() + main.width() * 0.4, main.center().y() + 20);
    move(away);
    EXPECT_FALSE(move(awayToo).contains(onZoomOut));
    move(zoom.zoomInRect.center());
    EXPECT_EQ(zoom.currentHoverButton, ChartZoomRendererButtonType::zoomIn);
    EXPECT_TRUE(move(away).contains(onZoomOut));
    EXPECT_EQ(zoom.currentHoverButton, ChartZoomRendererButtonType::none);
    EXPECT_FALSE(move(awayToo).contains(onZoomOut));
}

} // namespace
} // namespace quantelo
