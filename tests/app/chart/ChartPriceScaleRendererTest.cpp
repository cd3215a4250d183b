// A pane's price scale: its step and label values, label texts, the width it
// asks for, what a pass paints, and the band's toggle, range drags and menu.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "IndicatorTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/dates/FormatType.h"
#include "properties/model/BoolDynProperty.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

const QColor kAxis(255, 0, 0);
const QColor kGrid(0, 0, 255);
const QColor kBack(255, 255, 255);

// A 300 × 220 pane with a 60-point right scale over a value range.
struct Pane {
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartPriceScaleRenderer> scale = std::make_shared<ChartPriceScaleRenderer>();
    ChartRendererDrawingAdvancedParams params;
    int refreshes = 0;

    Pane(double minimum, double maximum) {
        window->rectangle = QRectF(0, 0, 300, 220);
        window->paddingRight = 60;
        window->pointConverter = std::make_shared<PanePointConverter>(window);
        window->priceScaleRenderer = scale;
        window->setPriceRange(maximum, minimum);
        scale->window = window;
        scale->rectangle = window->priceScaleRectangle();
        // Weak, as the chart's own link: the window holds the scale.
        scale->chart.mainWindow = [w = std::weak_ptr<ChartWindow>(window)] { return w.lock(); };
        scale->chart.refresh = [this](bool, bool) { ++refreshes; };
        ChartTimeScaleRendererSettings& settings = *scale->settings;
        settings.scaleAxisPen = Pen::make(kAxis, 1, DashStyle::solid);
        settings.scaleGridPen = Pen::make(kGrid, 1, DashStyle::solid);
        settings.scaleBackColor = kBack;
        settings.scaleTextColor = KXColor(QColor(Qt::black));
    }

    QImage paint() {
        QImage image(300, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(Qt::white));
        QPainter painter(&image);
        scale->drawScale(painter, window.get(), &params);
        return image;
    }

    ChartMouseEvent at(double x, double y, Qt::MouseButton button = Qt::LeftButton) const {
        ChartMouseEvent event;
        event.location = QPointF(x, y);
        event.button = button;
        return event;
    }
};

// Pixels of the row y from x0 to x1 (exclusive) that are neither white nor
// the given colours.
int inkPixels(const QImage& image, int y, int x0, int x1, std::initializer_list<QColor> besides = {}) {
    int count = 0;
    for (int x = x0; x < x1; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        bool other = pixel != kBack;
        for (const QColor& colour : besides) {
            other = other && pixel != colour;
        }
        count += other;
    }
    return count;
}

class ZeroStepScale : public ChartPriceScaleRenderer {
public:
    double adjustStep(const SymbolInfo*, ChartCashItemSeriesDataType, double, double) const override {
        return 0;
    }
};

TEST(ChartPriceScaleRendererTest, StepsAreWholeTicksOrCustomMarkings) {
    test::chartApplication();
    const auto symbol = [](double tick) { return test::SymbolBuilder().tickSize(tick).shared(); };
    struct Case {
        const char* name;
        std::shared_ptr<SymbolInfo> symbol;
        bool custom;
        double base;
        double expected;
    };
    for (const Case& each : {
             Case{"tick above the step", symbol(0.01), false, 0.005, 0.01},
             Case{"nearest multiple of the tick", symbol(0.03), false, 0.5, 0.51},
             Case{"custom 25 ticks, two units fit", symbol(0.01), true, 0.5, 0.5},
             Case{"custom 25 ticks, under two units", symbol(0.01), true, 0.2, 0.25},
             Case{"no symbol", nullptr, false, 0.2, 0.2},
             Case{"no symbol, custom marking of no tick", nullptr, true, 0.2, 0.2},
         }) {
        SCOPED_TRACE(each.name);
        ChartPriceScaleRenderer scale;
        scale.settings->useCustomYMarkings = each.custom;
        scale.settings->customYMarkingValue = 25;
        const double tick = each.symbol ? each.symbol->defaultTickGroup()->tickSize() : 0;
        EXPECT_NEAR(
            scale.adjustStep(each.symbol.get(), ChartCashItemSeriesDataType::absolute, each.base, tick),
            each.expected, 1e-12);
    }
    // A relative pane keeps the base step.
    ChartPriceScaleRenderer scale;
    EXPECT_EQ(scale.adjustStep(symbol(0.03).get(), ChartCashItemSeriesDataType::relative, 0.5, 0.03), 0.5);

    // The first value is never below the minimum; three steps past the end.
    for (const double minimum : {10.3, 10.2}) {
        const std::vector<double> values = ChartPriceScaleRenderer::labelValues(minimum, 11, 0.5);
        ASSERT_FALSE(values.empty());
        EXPECT_DOUBLE_EQ(values.front(), 10.5);
        EXPECT_DOUBLE_EQ(values.back(), 12.0);
    }
    EXPECT_EQ(ChartPriceScaleRenderer::labelValues(0, 1e6, 1).size(), 1001u);
    EXPECT_TRUE(ChartPriceScaleRenderer::labelValues(0, 10, 0).empty());
    EXPECT_TRUE(ChartPriceScaleRenderer::labelValues(0, 10, std::nan("")).empty());
}

TEST(ChartPriceScaleRendererTest, LabelTextsByPaneAndValueMode) {
    test::chartApplication();
    const auto symbol = test::SymbolBuilder().tickSize(0.01, 2).shared();
    ChartRendererDrawingAdvancedParams none;
    ChartRendererDrawingAdvancedParams withSymbol;
    withSymbol.symbol = symbol;

    ChartPriceScaleRenderer main;
    EXPECT_EQ(main.labelText(1.5, &none, ChartCashItemSeriesDataType::absolute), "1.5");
    EXPECT_EQ(main.labelText(100, &none, ChartCashItemSeriesDataType::absolute), "100.0");
    EXPECT_EQ(main.labelText(12.3456, &withSymbol, ChartCashItemSeriesDataType::absolute),
              QString::fromStdString(
                  symbol->formatPrice(12.3456, false, true, std::nullopt, true, CurrencySymbolFormat::full)));
    EXPECT_EQ(main.labelText(12.3456, &none, ChartCashItemSeriesDataType::relative), "12.35%");

    // Log values through the series' basis: e^1 × 10.
    auto settings = std::make_shared<ChartCashItemSeriesSettings>();
    settings->dataType = ChartCashItemSeriesDataType::log;
    settings->logDataConverter.basisValue = 10;
    auto series = std::make_shared<ChartCashItemSeries>(nullptr, 0, 0, settings, nullptr);
    ChartMainPriceRenderer priceRenderer;
    main.chart.series = [series] { return series; };
    EXPECT_EQ(main.labelText(1, &withSymbol, ChartCashItemSeriesDataType::log), "");
    withSymbol.mainPriceRenderer = &priceRenderer;
    EXPECT_EQ(main.labelText(1, &withSymbol, ChartCashItemSeriesDataType::log), "27.18");

    // Indicator panes: forced digits, else the price text, else nothing.
    ChartPriceScaleRenderer indicator(nullptr, ChartPriceScaleRendererWindowType::indicator);
    EXPECT_EQ(indicator.labelText(1.23456, &none, ChartCashItemSeriesDataType::relative), "");
    EXPECT_EQ(indicator.labelText(1.23456, &withSymbol, ChartCashItemSeriesDataType::relative), "1.23");
    indicator.digitsBasedOnIndicator = 3;
    EXPECT_EQ(indicator.labelText(1.23456, &none, ChartCashItemSeriesDataType::relative), "1.235");

    // In a locale with a decimal comma every label of the scale has the
    // prices' comma.
    FormatType::setCurrentLocale("de_DE");
    EXPECT_EQ(main.labelText(12.3456, &none, ChartCashItemSeriesDataType::relative), "12,35%");
    EXPECT_EQ(main.labelText(1, &withSymbol, ChartCashItemSeriesDataType::log), "27,18");
    EXPECT_EQ(indicator.labelText(1.23456, &none, ChartCashItemSeriesDataType::relative), "1,235");
}

TEST(ChartPriceScaleRendererTest, WidthHoldsSmallShrinksAndEveryRightScaleGetsTheWidest) {
    test::chartApplication();
    ChartPriceScaleRenderer scale;
    EXPECT_EQ(scale.keepWidth(60), 60);
    EXPECT_EQ(scale.keepWidth(58), 60);
    EXPECT_EQ(scale.keepWidth(56), 56);
    EXPECT_EQ(scale.keepWidth(70), 70);

    // Empty end texts and a tiny font: the floor.
    ChartPriceScaleRenderer tiny;
    tiny.settings->scaleFont.setPixelSize(1);
    EXPECT_EQ(tiny.preferredWidth(nullptr, nullptr), 46);

    // A wide price on the main pane widens the indicator pane's scale too.
    test::ScopedManualMainQueue mainQueue;
    Chart chart;
    test::showBars(chart, 30);
    chart.model->setSymbol(
        test::SymbolBuilder().tickSize(0.0001, 4).instrumentType(KXInstrumentType{}).shared());
    auto indicator = std::make_shared<ChartWindow>();
    auto indicatorScale = std::make_shared<ChartPriceScaleRenderer>(
        chart.timeScaleRendererSettings, ChartPriceScaleRendererWindowType::indicator);
    indicatorScale->window = indicator;
    indicator->priceScaleRenderer = indicatorScale;
    indicator->heightCoeff = 30;
    chart.windowContainer->windows.push_back(indicator);
    chart.layoutContainers();
    chart.mainWindow->setPriceRange(123456.5, 100000);
    chart.grab();
    EXPECT_GT(chart.mainWindow->paddingRight, 46);
    EXPECT_EQ(indicator->paddingRight, chart.mainWindow->paddingRight);
    EXPECT_EQ(indicatorScale->rectangle.width(), chart.mainWindow->priceScaleRenderer->rectangle.width());
}

TEST(ChartPriceScaleRendererTest, APassPaintsFrameLabelsGridAndBand) {
    test::chartApplication();
    // Unset range: background, both edges and the band separator only.
    {
        Pane pane(0, 0);
        pane.window->fMinFloatY = std::numeric_limits<double>::max();
        pane.window->fMaxFloatY = -std::numeric_limits<double>::max();
        const QImage image = pane.paint();
        const QRect r = pane.scale->rectangle.toRect();
        EXPECT_EQ(image.pixelColor(r.left(), 100), kAxis);
        EXPECT_EQ(image.pixelColor(r.left() + 10, 35), kAxis);
        for (int y = 36; y < r.bottom(); ++y) {
            EXPECT_EQ(inkPixels(image, y, r.left() + 1, r.right() - 1), 0) << y;
        }
        EXPECT_FALSE(pane.scale->knobPath);
        // The band's rows above the separator hold no toggle either.
        EXPECT_EQ(inkPixels(image, 20, r.left() + 1, r.right() - 1), 0);
    }
    // Values 0 … 22 on 220 points: a label every 2 at y = 220 − 10 v. The
    // label at 20 (y 20) reaches into the band: its grid line is drawn, its
    // text and nail are not; the label at 10 (y 120) has all three.
    Pane pane(0, 22);
    const QImage image = pane.paint();
    const int left = static_cast<int>(pane.scale->rectangle.left());
    EXPECT_EQ(image.pixelColor(100, 120), kGrid);
    EXPECT_EQ(image.pixelColor(left + 1, 120), kAxis);
    EXPECT_GT(inkPixels(image, 120, left + 4, left + 40, {kAxis, kGrid}), 0);
    EXPECT_EQ(image.pixelColor(100, 20), kGrid);
    EXPECT_NE(image.pixelColor(left + 1, 20), kAxis);
    EXPECT_TRUE(pane.scale->knobPath);
    EXPECT_EQ(pane.scale->toggleRect.width(), 30);

    // A step of 0: frame and band, and the pass ends.
    Pane flat(0, 22);
    flat.scale = std::make_shared<ZeroStepScale>();
    flat.scale->window = flat.window;
    flat.scale->rectangle = pane.scale->rectangle;
    const QImage flatImage = flat.paint();
    EXPECT_EQ(flatImage.pixelColor(100, 120), kBack);
    EXPECT_TRUE(flat.scale->knobPath);
}

// The strip ends at the chart's right edge: the band's text, in either mode,
// keeps clear of the last columns instead of running into the border.
TEST(ChartPriceScaleRendererTest, TheBandsTextStaysInsideTheStrip) {
    test::chartApplication();
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "auto" : "manual");
        Pane pane(0, 22);
        pane.window->autoScale = automatic;
        const QImage image = pane.paint();
        const QRect r = pane.scale->rectangle.toAlignedRect();
        ASSERT_EQ(r.right() + 1, image.width());
        int ink = 0;
        int atTheEdge = 0;
        for (int y = r.top() + 2; y < static_cast<int>(pane.scale->toggleRect.top()); ++y) {
            ink += inkPixels(image, y, r.left() + 1, image.width() - 3, {kAxis});
            atTheEdge += inkPixels(image, y, image.width() - 3, image.width(), {kAxis});
        }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(atTheEdge, 0);
    }
}

// The toggle kept from the last pass is the toggle drawn afresh: over the
// same and over other pixels, in each of its states, on a layer image and on
// an opaque target (the view's backing store, or a render's image).
TEST(ChartPriceScaleRendererTest, TheKeptToggleIsTheToggleDrawnAfresh) {
    test::chartApplication();
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        const auto paintOver = [format](Pane& pane, const QColor& background) {
            QImage image(300, 220, format);
            image.fill(background);
            QPainter painter(&image);
            pane.scale->drawScale(painter, pane.window.get(), &pane.params);
            return image;
        };
        Pane kept(0, 22);
        // From one step to the next one thing changes: the knob's side, the
        // pixels under the toggle (the strip's colour), the hover.
        struct Step {
            bool automatic;
            bool hovered;
            QColor background;
        };
        const QColor half(10, 20, 30, 128);
        const Step steps[] = {
            {true, false, Qt::white},
            {false, false, Qt::white},
            {false, false, half},
            {false, true, half},
            {true, true, half},
            {true, true, Qt::transparent},
            {true, false, Qt::transparent},
            {true, false, Qt::white},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.automatic << step.hovered
                                            << step.background.name(QColor::HexArgb).toStdString());
            Pane fresh(0, 22);
            paintOver(fresh, step.background); // lays the toggle out
            const QRectF track = fresh.scale->toggleRect;
            const QPointF knob(step.automatic ? track.left() + track.height() / 2
                                              : track.right() - track.height() / 2,
                               track.center().y());
            for (Pane* pane : {&kept, &fresh}) {
                // The strip's own colour lies under the toggle.
                pane->scale->settings->scaleBackColor = step.background;
                pane->window->autoScale = step.automatic;
                pane->scale->lastMousePosition = step.hovered ? knob : QPointF(-100, -100);
            }
            const QImage first = paintOver(kept, step.background);
            const QImage again = paintOver(kept, step.background);
            const QImage afresh = paintOver(fresh, step.background);
            EXPECT_TRUE(first == afresh);
            EXPECT_TRUE(again == afresh);
        }
    }
}

TEST(ChartPriceScaleRendererTest, ToggleDragsAndDoubleClick) {
    test::chartApplication();
    // Press and release on the knob without moving: no change.
    {
        Pane pane(100, 110);
        pane.paint();
        const QPointF knob = pane.scale->knobPath->boundingRect().center();
        auto down = pane.at(knob.x(), knob.y());
        EXPECT_TRUE(pane.scale->processMouseDown(down));
        auto up = pane.at(knob.x(), knob.y());
        pane.scale->processMouseUp(up);
        EXPECT_TRUE(pane.window->autoScale);
    }
    // A click on the track beside the knob flips the mode.
    {
        Pane pane(100, 110);
        pane.paint();
        const QRectF track = pane.scale->toggleRect;
        auto down = pane.at(track.right() - 1, track.center().y());
        pane.scale->processMouseDown(down);
        auto up = pane.at(track.right() - 1, track.center().y());
        pane.scale->processMouseUp(up);
        EXPECT_FALSE(pane.window->autoScale);
    }
    // The knob dragged past the middle: manual during the drag, snapped to the
    // right end after the release.
    {
        Pane pane(100, 110);
        pane.paint();
        const QRectF track = pane.scale->toggleRect;
        const QPointF knob = pane.scale->knobPath->boundingRect().center();
        auto down = pane.at(knob.x(), knob.y());
        pane.scale->processMouseDown(down);
        auto drag = pane.at(track.center().x() + 6, knob.y());
        pane.scale->processMouseDragged(drag);
        EXPECT_FALSE(pane.window->autoScale);
        EXPECT_EQ(pane.refreshes, 1);
        pane.paint();
        EXPECT_DOUBLE_EQ(pane.scale->positionOfKnob, 6 + track.center().x() - knob.x());
        auto up = pane.at(track.center().x() + 6, knob.y());
        pane.scale->processMouseUp(up);
        EXPECT_FALSE(pane.window->autoScale);
        pane.paint();
        EXPECT_DOUBLE_EQ(pane.scale->positionOfKnob, 20);
    }
    // Range drags on the strip (220 high): 1 % changes nothing, 10 % down on
    // 100…110 gives 99.5…110.5 in manual mode with the resize cursor; steps
    // compound on the range as it stands.
    {
        Pane pane(100, 110);
        pane.paint();
        const double x = pane.scale->rectangle.center().x();
        auto down = pane.at(x, 100);
        EXPECT_TRUE(pane.scale->processMouseDown(down));
        auto small = pane.at(x, 102);
        pane.scale->processMouseDragged(small);
        EXPECT_FALSE(small.needRedraw);
        EXPECT_TRUE(pane.window->autoScale);
        auto tenth = pane.at(x, 122);
        pane.scale->processMouseDragged(tenth);
        EXPECT_TRUE(tenth.needRedraw && tenth.forceRedrawPriceScale);
        EXPECT_DOUBLE_EQ(pane.window->fMinFloatY, 99.5);
        EXPECT_DOUBLE_EQ(pane.window->fMaxFloatY, 110.5);
        EXPECT_FALSE(pane.window->autoScale);
        EXPECT_TRUE(pane.scale->getCursor(tenth));
        auto again = pane.at(x, 122);
        pane.scale->processMouseDragged(again);
        EXPECT_DOUBLE_EQ(pane.window->fMinFloatY, 100 - 0.55);
        EXPECT_DOUBLE_EQ(pane.window->fMaxFloatY, 110 + 0.55);
        auto up = pane.at(x, 122);
        pane.scale->processMouseUp(up);
        EXPECT_FALSE(pane.scale->getCursor(up));
    }
    // A double click fits once and keeps the mode; the right button takes nothing.
    {
        Pane pane(100, 110);
        pane.window->autoScale = false;
        auto twice = pane.at(pane.scale->rectangle.center().x(), 150);
        EXPECT_TRUE(pane.scale->processDoubleClick(twice));
        EXPECT_TRUE(pane.window->needRecalcAutoScale);
        EXPECT_FALSE(pane.window->autoScale);
        auto right = pane.at(pane.scale->rectangle.center().x(), 150, Qt::RightButton);
        EXPECT_FALSE(pane.scale->processMouseDown(right));
        auto outside = pane.at(10, 150);
        EXPECT_FALSE(pane.scale->processDoubleClick(outside));
    }
}

TEST(ChartPriceScaleRendererTest, MenuSwitchesTheMainPaneAndOffersAlertsWithTheRight) {
    test::chartApplication();
    Pane pane(100, 110);
    auto outside = pane.at(10, 100);
    EXPECT_FALSE(pane.scale->fillContextMenu(outside));
    const auto titles = [](QMenu& menu) {
        QStringList out;
        for (QAction* action : menu.actions()) {
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return out;
    };
    auto event = pane.at(pane.scale->rectangle.center().x(), 100);
    std::unique_ptr<QMenu> menu = pane.scale->fillContextMenu(event);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu),
              (QStringList{"Auto", "Manual", "-", "Fit orders and positions", "Fit day high and low"}));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(pane.window->autoScale);
    EXPECT_EQ(pane.refreshes, 1);
    QMetaObject::invokeMethod(menu.get(), "aboutToShow");
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // No renderer owns the fit flags yet: unchecked, a refresh only.
    menu->actions()[3]->trigger();
    EXPECT_FALSE(menu->actions()[3]->isChecked());
    EXPECT_EQ(pane.refreshes, 2);

    pane.scale->chart.allowAlerts = [] { return true; };
    menu = pane.scale->fillContextMenu(event);
    EXPECT_EQ(titles(*menu).back(), "Fit alerts");
}

class ScaleCountingTradingTools : public TradingToolsRenderer {
public:
    ScaleCountingTradingTools() : TradingToolsRenderer({}, {}) {}
    int rebuilds = 0;
    void rebuildTools() override { ++rebuilds; }
};

// On a chart the fit items of the price-scale menu and the time scale's fit
// rows set the switches of the renderers that own them: the trading tools'
// (which then take part in auto-scale while either is on, and rebuild) and
// the indicative lines' day high and low.
TEST(ChartPriceScaleRendererTest, FitItemsAndRowsSetTheSwitchesOfTheChartsRenderers) {
    test::chartApplication();
    test::ScopedManualMainQueue mainQueue;
    ChartServices services;
    services.allowAlerts = [] { return true; };
    Chart chart(services);
    test::showBars(chart, 30);
    // A chart's trading tools start outside the auto-scale.
    EXPECT_FALSE(chart.tradingToolsRenderer->useInAutoScale());
    auto tools = std::make_shared<ScaleCountingTradingTools>();
    chart.tradingToolsRenderer = tools;
    ASSERT_FALSE(tools->useInAutoScale());

    auto& scale = dynamic_cast<ChartPriceScaleRenderer&>(*chart.mainWindow->priceScaleRenderer);
    scale.rectangle = QRectF(740, 0, 60, 500);
    auto event = ChartMouseEvent();
    event.location = QPointF(770, 200);
    std::unique_ptr<QMenu> menu = scale.fillContextMenu(event);
    ASSERT_TRUE(menu);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 6);
    QAction* orders = items[3];
    QAction* dayHighLow = items[4];
    QAction* alerts = items[5];
    ASSERT_EQ(alerts->text(), QStringLiteral("Fit alerts"));
    const auto checks = [&] {
        QMetaObject::invokeMethod(menu.get(), "aboutToShow");
        return std::vector<bool>{orders->isChecked(), dayHighLow->isChecked(), alerts->isChecked()};
    };
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));

    struct Step {
        QAction* item;
        bool orders, alerts, inAutoScale;
    };
    // Either switch keeps the tools in the auto-scale; both off take them out.
    for (const Step& step : {Step{orders, true, false, true}, Step{alerts, true, true, true},
                             Step{orders, false, true, true}, Step{alerts, false, false, false}}) {
        SCOPED_TRACE(step.item->text().toStdString());
        const int rebuilds = tools->rebuilds;
        step.item->trigger();
        EXPECT_EQ(tools->fitOrdersPositions, step.orders);
        EXPECT_EQ(tools->fitAlerts, step.alerts);
        EXPECT_EQ(tools->useInAutoScale(), step.inAutoScale);
        EXPECT_EQ(tools->rebuilds, rebuilds + 1);
        EXPECT_EQ(checks(), (std::vector<bool>{step.orders, false, step.alerts}));
    }
    dayHighLow->trigger();
    EXPECT_TRUE(chart.indicativeLinesRenderer->fitDayHighLow);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    // The owners' switches changed elsewhere show at the next opening.
    chart.indicativeLinesRenderer->fitDayHighLow = false;
    tools->setFitOrdersPositions(true);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));

    // The time scale's rows read and set the same switches.
    const DynPropertyList rows = chart.windowContainer->timeScaleRenderer->properties();
    auto ordersRow =
        std::dynamic_pointer_cast<BoolDynProperty>(test::findProperty(rows, "property.fitOrdersPositions"));
    auto alertsRow =
        std::dynamic_pointer_cast<BoolDynProperty>(test::findProperty(rows, "property.fit_alorts"));
    ASSERT_TRUE(ordersRow && alertsRow);
    EXPECT_TRUE(ordersRow->value());
    EXPECT_FALSE(alertsRow->value());
    alertsRow->setValue(true);
    ordersRow->setValue(false);
    EXPECT_FALSE(tools->fitOrdersPositions);
    EXPECT_TRUE(tools->fitAlerts);
    EXPECT_TRUE(tools->useInAutoScale());

    // Without a trading-tools renderer: the item is unchecked and only
    // refreshes, and the time scale offers no rows.
    chart.tradingToolsRenderer.reset();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    orders->trigger();
    EXPECT_FALSE(orders->isChecked());
    EXPECT_TRUE(chart.windowContainer->timeScaleRenderer->properties().empty());
}

} // namespace
} // namespace quantelo
