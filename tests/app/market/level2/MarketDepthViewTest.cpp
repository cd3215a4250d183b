#include "market/level2/MarketDepthView.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/level2/MarketDepthScrollRenderer.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QProxyStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// The style of a desktop whose scroll bars float over the content.
class OverlayScrollerStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ScrollBar_Transient) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The style of a desktop with scroll bars beside the content.
class LegacyScrollerStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ScrollBar_Transient) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

std::vector<std::string> identifiersOf(const std::vector<std::shared_ptr<CustomColumnItem>>& list) {
    std::vector<std::string> identifiers;
    for (const auto& column : list) {
        identifiers.push_back(column->identifier);
    }
    return identifiers;
}

std::shared_ptr<SymbolInfo> level2Symbol(const std::string& currency) {
    auto instrument = std::make_shared<Instrument>();
    instrument->exp2 = currency;
    return test::SymbolBuilder().id(SymbolID(7, 1001)).name("EURUSD").instrument(instrument).shared();
}

TEST(MarketDepthViewTest, AllowFlagsMirrorAndBrandingDecideTheColumns) {
    test::marketApplication();
    const std::string time = "panel.Level2.Time";
    const std::string price = "panel.Level2.Price";
    const std::string size = "panel.Level2.Size";
    const std::string source = "panel.Level2.Source";
    const std::string mpid = "panel.Level2.MPID";
    struct Case {
        const char* name;
        std::function<void(MarketDepthView&)> set;
        std::vector<std::string> bid;
        std::vector<std::string> ask;
    };
    const Case cases[] = {
        {"nothing allowed", [](MarketDepthView&) {}, {}, {}},
        {"mirrored",
         [](MarketDepthView& v) { v.allowTimeColumn = v.allowPriceColumn = v.allowSizeColumn = true; },
         {size, price, time},
         {time, price, size}},
        {"not mirrored",
         [](MarketDepthView& v) {
             v.allowTimeColumn = v.allowPriceColumn = v.allowSizeColumn = true;
             v.mirrorView = false;
         },
         {time, price, size},
         {time, price, size}},
        {"source with aggregated sizes",
         [](MarketDepthView& v) {
             v._allowSourceColumn = true;
             v.aggregatedSize = true;
         },
         {},
         {}},
        {"source without aggregation",
         [](MarketDepthView& v) { v._allowSourceColumn = true; },
         {source},
         {source}},
        {"forbidden MPID still drawn when allowed",
         [](MarketDepthView& v) { v.allowMpidColumn = true; },
         {mpid},
         {mpid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketDepthView view({MarketDepthInfoData::mpid});
        c.set(view);
        view.createColumns();
        EXPECT_EQ(identifiersOf(view.columnsBid), c.bid);
        EXPECT_EQ(identifiersOf(view.columnsAsk), c.ask);
        // The broker's forbidden kind is never offered.
        EXPECT_EQ(view.columnsAll.size(), 9u);
        for (const auto& column : view.columnsAll) {
            EXPECT_NE(column->identifier, mpid);
        }
    }
}

TEST(MarketDepthViewTest, ALaterBuildRenewsOnlyTheCurrencyCaptionsOnOffer) {
    test::marketApplication();
    MarketDepthView view(std::vector<MarketDepthInfoData>{});
    view.symbol = level2Symbol("USD");
    view.createColumns();
    const auto offered = view.columnsAll;
    const auto captionOf = [&view](const std::string& identifier) {
        for (const auto& column : view.columnsAll) {
            if (column->identifier == identifier) {
                return column->title;
            }
        }
        return std::string();
    };
    EXPECT_EQ(captionOf("panel.Level2.Contr. CCY value"), "Value USD");
    const std::string orders = captionOf("panel.Level2.NumberOfOrders");
    view.symbol = level2Symbol("JPY");
    view.bidColumn(MarketDepthInfoData::numberOfOrders)->title = "changed";
    view.createColumns();
    EXPECT_EQ(view.columnsAll, offered) << "the offered columns stay those of the first build";
    EXPECT_EQ(captionOf("panel.Level2.Contr. CCY value"), "Value JPY");
    EXPECT_EQ(captionOf("panel.Level2.Contr. CCY Total value"), "Total value JPY");
    EXPECT_EQ(captionOf("panel.Level2.NumberOfOrders"), orders);
    EXPECT_EQ(view.askColumn(MarketDepthInfoData::counterValue)->title, "Value JPY");
}

TEST(MarketDepthViewTest, LayoutSharesTheWidthLeftOfTheScrollBar) {
    test::marketApplication();
    LegacyScrollerStyle legacy;
    MarketDepthView view(std::vector<MarketDepthInfoData>{});
    view.setStyle(&legacy);
    view.allowTimeColumn = view.allowPriceColumn = view.allowSizeColumn = true;
    view.createColumns();
    view.resize(813, 300);
    for (const auto& [index, width] : {std::pair{0, 30.0}, std::pair{1, 30.0}, std::pair{2, 60.0}}) {
        view.columnsBid[index]->width = width;
    }
    view.calculateLayout();
    EXPECT_EQ(view.scrollRenderer->rectangle, QRectF(800, view.headerHeight, 13, 300 - view.headerHeight));
    EXPECT_EQ(view.scrollRenderer->paddingRect, view.scrollRenderer->rectangle.adjusted(3, 3, -3, -3));
    EXPECT_EQ(view.headerRendererBid->rectangle, QRectF(0, 0, 400, view.headerHeight));
    EXPECT_EQ(view.headerRendererAsk->rectangle, QRectF(400, 0, 400, view.headerHeight));
    EXPECT_EQ(view.marketDepthTableRenderer->rectangle,
              QRectF(0, view.headerHeight, 800, 300 - view.headerHeight));
    const std::vector<std::pair<double, double>> bid = {{0, 100}, {100, 100}, {200, 200}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(view.columnsBid[i]->rect.left(), bid[i].first) << i;
        EXPECT_DOUBLE_EQ(view.columnsBid[i]->rect.width(), bid[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(view.columnsAsk.front()->rect.left(), 400);
    EXPECT_DOUBLE_EQ(view.columnsAsk.back()->rect.right(), 800);
    // The captions lie at the bottom of the header band.
    EXPECT_DOUBLE_EQ(view.columnsAsk.front()->rect.bottom(), view.headerHeight);

    OverlayScrollerStyle overlay;
    view.setStyle(&overlay);
    view.calculateLayout();
    EXPECT_EQ(view.scrollRenderer->rectangle.width(), 0);
    EXPECT_EQ(view.headerRendererAsk->rectangle.right(), 813);
    view.setStyle(nullptr);
}

// A rows source that answers as a test tells it.
class AnsweringDepthSeries : public MarketDepthSeries {
public:
    using MarketDepthSeries::MarketDepthSeries;
    bool rebuilt = false;
    int builds = 0;
    bool buildRows() override {
        ++builds;
        return rebuilt;
    }
};

TEST(MarketDepthViewTest, ARedrawRepaintsTheRowLayerAndTheMainOneOnlyAfterARebuild) {
    test::marketApplication();
    struct Case {
        bool withData;
        bool rebuilt;
        bool main;
        bool rows;
    };
    const Case cases[] = {{true, false, false, true}, {true, true, true, true}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "data " << c.withData << " rebuilt " << c.rebuilt);
        MarketDepthView view(std::vector<MarketDepthInfoData>{});
        view.resize(400, 200);
        auto series = std::make_shared<AnsweringDepthSeries>(&view);
        series->rebuilt = c.rebuilt;
        view.series = series;
        if (c.withData) {
            view.symbol = level2Symbol("USD");
            view.account = std::make_shared<Account>();
        }
        // Paint both layers so that neither is marked.
        (void)view.grab();
        ASSERT_FALSE(view.layerNeedsDisplay(DepthView::Layer::main));
        ASSERT_FALSE(view.layerNeedsDisplay(DepthView::Layer::l2));
        series->builds = 0;
        view.redraw();
        EXPECT_EQ(series->builds, c.withData ? 1 : 0);
        EXPECT_EQ(view.layerNeedsDisplay(DepthView::Layer::main), c.main);
        EXPECT_EQ(view.layerNeedsDisplay(DepthView::Layer::l2), c.rows);
    }
}

TEST(MarketDepthViewTest, MouseEventsGoToHeadersThenScrollBarThenRows) {
    test::marketApplication();
    MarketDepthView view(std::vector<MarketDepthInfoData>{});
    const std::vector<DepthBaseRenderer*> expected = {view.headerRendererBid.get(),
                                                      view.headerRendererAsk.get(), view.scrollRenderer.get(),
                                                      view.marketDepthTableRenderer.get()};
    const std::span<DepthBaseRenderer* const> renderers = view.interactiveRenderers();
    EXPECT_EQ(std::vector(renderers.begin(), renderers.end()), expected);
    EXPECT_EQ(view.headerRendererBid->columnType, DepthColumnType::bid);
    EXPECT_EQ(view.headerRendererAsk->columnType, DepthColumnType::ask);
}

} // namespace
} // namespace quantelo
