/*
 * Builds a fixed, easily reckoned chart around position tools, so that a test can place one, drag
 * or paint it and check plain numbers. The constructor wires window, scale, renderer and facts
 * together; place() and box() then send a tool through the renderer and hand back its view. The
 * renderer reaches the fixture through callbacks that read its members when called, so bars or
 * facts changed by a test are seen at the next call. Orders a tool asks for end up in plans, where
 * the test can read them.
 */
#pragma once

// A pane of 800 × 600 over one-hour bars whose visible prices run from 100
// to 120, its tool renderer linked to chart facts the test sets, the
// position tools registered, and the bars of the main series given by the
// test.

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "app/chart/tools/ToolTestSupport.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/ToolChartFacts.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/library/BasePositionDataCacheTool.h"
#include "chart/tools/library/BasePositionToolView.h"
#include "chart/tools/library/PositionTools.h"
#include "history/bars/CashItemLevel.h"
#include "instruments/Route.h"
#include "support/SymbolBuilder.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace quantelo::test {

constexpr double kHour = 3'600'000.0;
// The start is exactly 500,000 hours, so bar 0 opens on a whole hour. A replacement must be a
// multiple of kHour too, or bars and whole hours no longer line up.
constexpr double kPositionT0 = 1'800'000'000'000.0 / kHour * kHour;

// Ten points a one-hour bar from kPositionT0, 30 points a price unit, the
// price 100 at the bottom of the 600-high pane (Qt's y grows downwards).
class HourScale : public IPointConverter {
public:
    double timeFromX(double x) const override { return kPositionT0 + x / 10 * kHour; }
    double valueFromY(double y) const override { return 100 + (600 - y) / 30; }
    double xFromTime(double time) const override { return (time - kPositionT0) / kHour * 10; }
    // Price 100 gives y 600, 110 gives 300 and 120 gives 0; valueFromY is the exact inverse and
    // must change together with this.
    double convertYFromValue(double value) const override { return 600 - (value - 100) * 30; }
    double indexFromTime(double time) const override { return (time - kPositionT0) / kHour; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 10; }
    // Rounds down to the bar that holds the time, then adds half a bar: 2.7 hours after the start
    // gives 25, where xFromTime gives 27.
    double barCenterXFromTime(double time) const override {
        return std::floor((time - kPositionT0) / kHour) * 10 + 5;
    }
};

// A main series of bars the test gives (high, low, close).
class GivenHourBars : public ChartCashItemSeries {
public:
    struct Bar {
        double high = 0;
        double low = 0;
        double close = 0;
    };
    // The position in the list is the number of hours since kPositionT0.
    std::vector<Bar> bars;

    std::int64_t count() const override { return static_cast<std::int64_t>(bars.size()); }
    // Returns a price or a time, depending on the level. An index outside the bars and a level not
    // listed below both give 0, so a test must not take 0 for a real price.
    double timeForIndex(std::int64_t index, CashItemLevel level) const override {
        if (index < 0 || index >= count()) {
            return 0;
        }
        const Bar& bar = bars[static_cast<std::size_t>(index)];
        switch (level) {
        case CashItemLevel::highIndex: return bar.high;
        case CashItemLevel::lowIndex: return bar.low;
        case CashItemLevel::closeIndex: return bar.close;
        case CashItemLevel::timeIndex: return kPositionT0 + static_cast<double>(index) * kHour;
        default: return 0;
        }
    }
};

class PositionPane : public ToolFolders {
protected:
    // The members have their initial values before this body runs, so symbol, account and series
    // can be used here. The callbacks hold this, so the fixture has to outlive the renderer's use
    // of them.
    PositionPane() {
        registerPositionTools();
        window->rectangle = QRectF(0, 0, 800, 600);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->pointConverter = std::make_shared<HourScale>();
        // These limits and xScale repeat what HourScale computes: 600 pixels over 20 price units
        // is 30 a unit, and a bar is 10 wide. Change them together.
        window->fMinFloatY = 100;
        window->fMaxFloatY = 120;
        window->xScale = 10;
        tools = std::make_shared<ChartToolRenderer>();
        tools->instanceWindow = window;
        window->toolRenderer = tools;
        ChartToolRenderer::ChartLink& link = tools->chart;
        link.alive = [] { return true; };
        link.mainSeries = [this] { return series.get(); };
        link.chartId = [] { return std::int64_t{7}; };
        // Hands out a copy of the current facts, so a test may alter the member between two steps.
        link.facts = [this] { return facts; };
        tools->didAdd = [this](ToolView& view, bool isNew) {
            view.onCreated(window.get(), nullptr, series.get(), isNew);
        };
        tools->setSymbol(symbol);
        facts = factsFor(symbol, 60);
    }

public:
    // Pass std::nullopt for a symbol without a lot step. The route offers market, limit and stop
    // orders, each valid for the day only.
    static std::shared_ptr<const SymbolInfo> makeSymbol(std::optional<Decimal> lotStep = Decimal::one()) {
        auto route = std::make_shared<Route>();
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stop}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day};
        }
        return SymbolBuilder()
            .id(SymbolID(1, 100))
            .tickSize(0.01, 2)
            .lotSizeValue(1)
            .route(route)
            .with([lotStep](SymbolInfo::Fields& fields) { fields.lotStep = lotStep; })
            .shared();
    }

    static std::shared_ptr<const Account> makeAccount(double funds, bool allowTrading = true) {
        auto account = std::make_shared<Account>();
        account->accountID = 5;
        account->rules.allowTrading = allowTrading;
        account->rules.allowSLTP = true;
        auto asset = std::make_shared<AssetAccount>();
        asset->availableFunds = funds;
        asset->assetType = std::make_shared<AssetType>("USD");
        account->currentAsset = asset;
        return account;
    }

protected:
    // Takes the account and the series as they are now; after replacing either member, make the
    // facts again. The time frame keeps the symbol ID of makeSymbol() whatever symbol is shown.
    ToolChartFacts factsFor(std::shared_ptr<const SymbolInfo> shown, std::int64_t period,
                            ChartAggregationType aggregation = ChartAggregationType::time) {
        ToolChartFacts made;
        made.hasChart = true;
        made.aggregationType = aggregation;
        made.timeFrame = TimeFrameInfo(SymbolID(1, 100), period, QuoteBarType::bid, nullptr);
        made.symbol = std::move(shown);
        made.account = account;
        made.mainSeries = series.get();
        made.regionalFormatting = false;
        // Records the plan instead of opening an order entry.
        made.openOrderEntry = [this](const PositionOrderPlan& plan) { plans.push_back(plan); };
        return made;
    }

    // Repeats HourScale's formula, so tests can name a price and a bar: price 110 on bar 2 is the
    // point (25, 300).
    static double yOf(double price) { return 600 - (price - 100) * 30; }
    static double xOfBar(double bar) { return bar * 10 + 5; }

    // A tool of the kind placed by one click at the price on the bar, laid
    // out by its view and selected.
    std::shared_ptr<BasePositionToolView> place(DataCacheToolToolType kind, double price, int bar = 2) {
        auto tool = DataCacheTool::makeForType(kind);
        tool->assignedSymbol = symbol;
        tool->chartId = 7;
        // All points start at the clicked price and time; whatever spread they get comes from the
        // view.
        for (int i = 0; i < tool->points.count(); ++i) {
            tool->points.setPoint(
                std::make_shared<Point>(std::vector<double>{kPositionT0 + bar * kHour, price}), i);
        }
        tools->addTool(tool, true);
        // The new view is taken from the end of the list. The kind must be a position tool, as the
        // cast gives null for another view and the next line uses it unchecked.
        auto view = std::dynamic_pointer_cast<BasePositionToolView>(tools->tools.back());
        view->updateScreenPoints(window.get(), series.get(), true);
        return view;
    }
    // A tool with these prices from the bar `from` to the bar `to`.
    std::shared_ptr<BasePositionToolView> box(DataCacheToolToolType kind, double entry, double top,
                                              double bottom, int from = 0, int to = 10) {
        auto view = place(kind, entry, from);
        ScreenPoints& points = view->dataCacheTool->points;
        const double start = kPositionT0 + from * kHour;
        // Point 0 is the entry, 1 the top and 2 the bottom, all at the start; 3 is the entry again
        // at the end time. With entry 110, top 115 and bottom 105 the box spans x 0 to 100 and y
        // 150 to 450.
        points.setPoint(std::make_shared<Point>(std::vector<double>{start, entry}), 0);
        points.setPoint(std::make_shared<Point>(std::vector<double>{start, top}), 1);
        points.setPoint(std::make_shared<Point>(std::vector<double>{start, bottom}), 2);
        points.setPoint(std::make_shared<Point>(std::vector<double>{kPositionT0 + to * kHour, entry}), 3);
        // The screen points are laid out anew before the values, since the prices set above
        // replaced those place() had laid out.
        view->updateScreenPoints(window.get(), series.get(), true);
        view->updateValues(window.get());
        return view;
    }
    static BasePositionDataCacheTool& modelOf(const std::shared_ptr<BasePositionToolView>& view) {
        // Throws std::bad_cast if the view holds a tool of another class.
        return dynamic_cast<BasePositionDataCacheTool&>(*view->dataCacheTool);
    }

    ChartMouseEvent event(double x, double y) {
        ChartMouseEvent e;
        e.location = QPointF(x, y);
        e.button = Qt::LeftButton;
        e.chartWindow = window.get();
        return e;
    }
    // The pane's tools layer drawn into a fresh transparent image.
    QImage paint(QColor ground = Qt::transparent) {
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        // Emptied first, so nothing an earlier paint left there carries over.
        window->toolsDrawPointers.clear();
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        tools->drawTools(painter, window.get(), &params);
        return image;
    }

    std::shared_ptr<const SymbolInfo> symbol = makeSymbol();
    std::shared_ptr<const Account> account = makeAccount(10000);
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<GivenHourBars> series = std::make_shared<GivenHourBars>();
    std::shared_ptr<ChartToolRenderer> tools;
    ToolChartFacts facts;
    std::vector<PositionOrderPlan> plans;
};

} // namespace quantelo::test
