/*
 * Exercises the trading tools renderer and the keys that file its tools, without a live chart: the
 * renderers are built from empty link and service arguments. Expected colours and pens come from
 * the shared palette or from a plain red pen, so each derived value can be worked out by hand. Pen
 * setters are called through tables of member pointers, and drawing order is read back from views
 * placed directly in the renderer's tool map. The last test leaves the renderer and sends a tool
 * model through encode and decode.
 */
#include "../ChartTestApplication.h"

#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "chart/trading/CommonToolView.h"
#include "chart/trading/TradingToolBaseDataCacheTool.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace quantelo {
namespace {

class TradingToolsRendererTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

// Takes the colour by value, so the palette's copy keeps its alpha. The alpha is replaced, not
// multiplied: a colour already at 0.5 faded to 0.7 ends at 0.7.
QColor fadedTo(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

TEST_F(TradingToolsRendererTest, KeysTellIdSpacesApart) {
    // The number 7 sits in a different field for each object, and the spare ids 3 and 9 differ
    // from it, so a key built from the wrong field fails the comparisons below.
    Order order;
    order.orderID = 7;
    order.positionID = 3;
    Position position;
    position.orderID = 9;
    position.positionID = 7;
    AlortModel alort;
    alort.alortID = 7;

    const TradingToolKey orderKey = TradingToolKey::of(order);
    const TradingToolKey positionKey = TradingToolKey::of(position);
    const TradingToolKey alortKey = TradingToolKey::of(alort);
    EXPECT_EQ(orderKey, (TradingToolKey{7, TradingToolType::order}));
    EXPECT_EQ(positionKey, (TradingToolKey{7, TradingToolType::position}));
    EXPECT_EQ(alortKey, (TradingToolKey{7, TradingToolType::alort}));
    // A position seen as an operation still files under its position id.
    EXPECT_EQ(TradingToolKey::of(static_cast<const MarketOperation&>(position)), positionKey);

    // The same number in three id spaces: three tools.
    std::unordered_map<TradingToolKey, int> tools;
    // Four writes leave three entries: the last key is built afresh but equals orderKey, so it
    // overwrites 1 with 4. This needs hashing and equality to work on the id and the type
    // together.
    tools[orderKey] = 1;
    tools[positionKey] = 2;
    tools[alortKey] = 3;
    tools[TradingToolKey{7, TradingToolType::order}] = 4;
    EXPECT_EQ(tools.size(), 3U);
    EXPECT_EQ(tools[orderKey], 4);

    // An unknown number gives a result that tests false instead of some default type, so callers
    // have to check it before use.
    EXPECT_EQ(tradingToolTypeFromRawValue(1), TradingToolType::position);
    EXPECT_EQ(tradingToolTypeFromRawValue(2), TradingToolType::alort);
    EXPECT_FALSE(tradingToolTypeFromRawValue(3));
    EXPECT_FALSE(tradingToolTypeFromRawValue(-1));
}

TEST_F(TradingToolsRendererTest, ANewRendererTakesThePaletteAndStaysOutOfAutoScale) {
    const Colors& colors = Colors::shared();
    const TradingToolsRenderer renderer({}, {});
    EXPECT_FALSE(renderer.useInAutoScale());
    EXPECT_DOUBLE_EQ(renderer.minDistanceIfDrag, 4.0);
    EXPECT_TRUE(renderer.showOrders && renderer.showPositions && renderer.showAlerts);
    EXPECT_TRUE(renderer.showVisualTradingOnLeftSide);
    EXPECT_TRUE(renderer.commonTools.empty());
    // The three show flags are on, yet with no tools in the map there is nothing to draw.
    EXPECT_FALSE(renderer.drawsAnything());

    const QColor buy = colors.chart_TradingBuyBackgroundColor();
    const QColor sell = colors.chart_TradingSellBackgroundColor();
    // Stops the test here, since the pen comparisons below would prove little with invalid
    // colours.
    ASSERT_TRUE(buy.isValid() && sell.isValid());
    EXPECT_EQ(renderer.positionBuyPen, Pen::make(buy, 1, DashStyle::solid));
    EXPECT_EQ(renderer.notHoveredPositionSellPen, Pen::make(fadedTo(sell, 0.7), 1, DashStyle::solid));
    EXPECT_EQ(renderer.orderBuyPen, Pen::make(buy, 1, DashStyle::shaped));
    EXPECT_EQ(renderer.notHoveredOrderSellPen, Pen::make(fadedTo(sell, 0.7), 1, DashStyle::shaped));
    EXPECT_EQ(renderer.noHoveredOrderBuyBkg, fadedTo(buy, 0.7));
    // The first dividers are the palette's, not derived from the pens.
    EXPECT_EQ(renderer.dividerOrderBuyColor, colors.chart_TradingBuyDividerColor());
    EXPECT_EQ(renderer.dividerPositionSellColor, colors.chart_TradingSellDividerColor());
}

TEST_F(TradingToolsRendererTest, AReplacedPenDerivesItsKindsColours) {
    // One row per kind of tool: a setter and the five fields it has to update. The text in what
    // names the failing row.
    struct Kind {
        const char* what;
        void (TradingToolsRenderer::*set)(const Pen&);
        Pen TradingToolsRenderer::*pen;
        Pen TradingToolsRenderer::*notHoveredPen;
        QColor TradingToolsRenderer::*hovered;
        QColor TradingToolsRenderer::*notHovered;
        QColor TradingToolsRenderer::*divider;
    };
    using R = TradingToolsRenderer;
    const Kind kinds[] = {
        {"sell order", &R::setOrderSellPen, &R::orderSellPen, &R::notHoveredOrderSellPen,
         &R::hoveredOrderSellBkg, &R::noHoveredOrderSellBkg, &R::dividerOrderSellColor},
        {"buy order", &R::setOrderBuyPen, &R::orderBuyPen, &R::notHoveredOrderBuyPen, &R::hoveredOrderBuyBkg,
         &R::noHoveredOrderBuyBkg, &R::dividerOrderBuyColor},
        {"sell position", &R::setPositionSellPen, &R::positionSellPen, &R::notHoveredPositionSellPen,
         &R::hoveredPositionSellBkg, &R::noHoveredPositionSellBkg, &R::dividerPositionSellColor},
        {"buy position", &R::setPositionBuyPen, &R::positionBuyPen, &R::notHoveredPositionBuyPen,
         &R::hoveredPositionBuyBkg, &R::noHoveredPositionBuyBkg, &R::dividerPositionBuyColor},
    };
    for (const Kind& kind : kinds) {
        // A fresh renderer per row keeps one setter's effects out of the next check, while the
        // untouched one supplies the defaults expected for the other kinds.
        TradingToolsRenderer renderer({}, {});
        const TradingToolsRenderer untouched({}, {});
        // A red pen of width 2 with the shaped dashes, its lengths at width 1
        // as a settings row might hand it in.
        Pen red = Pen::make(QColor(255, 0, 0), 1, DashStyle::shaped);
        // Assigning the width directly leaves the pattern that make built for width 1. The main
        // pen must be stored with it unchanged, while the faded pen must get a pattern recomputed
        // for width 2.
        red.lineWidth = 2;
        (renderer.*kind.set)(red);
        EXPECT_EQ(renderer.*kind.pen, red) << kind.what;
        const Pen& faded = renderer.*kind.notHoveredPen;
        EXPECT_EQ(faded.color, QColor::fromRgbF(1, 0, 0, 0.7F)) << kind.what;
        EXPECT_DOUBLE_EQ(faded.lineWidth, 2) << kind.what;
        EXPECT_EQ(faded.dashStyle, DashStyle::shaped) << kind.what;
        EXPECT_EQ(faded.linePattern, dashPattern(DashStyle::shaped, 2)) << kind.what;
        // Shows that the two widths give different patterns; if they were equal, the check above
        // would also pass with a stale one.
        EXPECT_NE(faded.linePattern, dashPattern(DashStyle::shaped, 1)) << kind.what;
        EXPECT_EQ(renderer.*kind.hovered, QColor(255, 0, 0)) << kind.what;
        EXPECT_EQ(renderer.*kind.notHovered, QColor::fromRgbF(1, 0, 0, 0.7F)) << kind.what;
        // Red goes from 1.0 to about 0.6 while alpha stays 1, so the divider is a darker opaque
        // colour, unlike the faded backgrounds. The tolerances absorb colour rounding.
        const QColor divider = (renderer.*kind.divider).toRgb();
        EXPECT_NEAR(divider.redF(), 0.6, 1e-3) << kind.what;
        EXPECT_NEAR(divider.greenF(), 0, 1e-6) << kind.what;
        EXPECT_NEAR(divider.alphaF(), 1, 1e-6) << kind.what;

        // The other kinds keep theirs.
        for (const Kind& other : kinds) {
            // Rows are told apart by address, so only the row whose setter ran is skipped.
            if (&other != &kind) {
                EXPECT_EQ(renderer.*other.hovered, untouched.*other.hovered)
                    << kind.what << " / " << other.what;
                EXPECT_EQ(renderer.*other.divider, untouched.*other.divider)
                    << kind.what << " / " << other.what;
            }
        }

        // A colour that cannot be had leaves the backgrounds and the divider.
        (renderer.*kind.set)(Pen::make(QColor(), 3, DashStyle::dot));
        // These values remain from the red pen set earlier on the same renderer, so the order of
        // the two setter calls matters. Width and dashes are still taken from the new pen, as the
        // pattern check for width 3 shows.
        EXPECT_EQ(renderer.*kind.hovered, QColor(255, 0, 0)) << kind.what;
        EXPECT_EQ(renderer.*kind.notHovered, QColor::fromRgbF(1, 0, 0, 0.7F)) << kind.what;
        EXPECT_NEAR((renderer.*kind.divider).toRgb().redF(), 0.6, 1e-3) << kind.what;
        EXPECT_EQ((renderer.*kind.notHoveredPen).linePattern, dashPattern(DashStyle::dot, 3)) << kind.what;
    }
}

TEST_F(TradingToolsRendererTest, FitSwitchesJoinAutoScaleAndRebuild) {
    // Overrides the virtual rebuild to count calls, which shows that the setters reach it.
    class Rebuilding : public TradingToolsRenderer {
    public:
        Rebuilding() : TradingToolsRenderer({}, {}) {}
        int rebuilds = 0;
        void rebuildTools() override { ++rebuilds; }
    } renderer;
    renderer.setFitAlerts(true);
    EXPECT_TRUE(renderer.useInAutoScale());
    renderer.setFitOrdersPositions(true);
    // Orders and positions still fit, so auto scale stays on; it goes off only when both switches
    // are off. Four setter calls, each changing its switch, give four rebuilds.
    renderer.setFitAlerts(false);
    EXPECT_TRUE(renderer.useInAutoScale());
    renderer.setFitOrdersPositions(false);
    EXPECT_FALSE(renderer.useInAutoScale());
    EXPECT_EQ(renderer.rebuilds, 4);
}

TEST_F(TradingToolsRendererTest, InactiveToolsDrawByPriorityAndActiveOnesLast) {
    auto renderer = std::make_shared<TradingToolsRenderer>(TradingToolsRenderer::ChartLink{},
                                                           TradingToolsRenderer::Services{});
    struct Tool {
        std::int64_t id;
        int priority;
        bool active;
    };
    // Inactive priorities 5, 1 and -2 sort ascending into ids 4, 3, 1. Active id 2 has priority 0,
    // below two inactive tools, and must still come after them.
    const Tool tools[] = {{1, 5, false}, {2, 0, true}, {3, 1, false}, {4, -2, false}, {5, 9, true}};
    for (const Tool& tool : tools) {
        auto view = std::make_shared<CommonToolView>(renderer);
        view->id = tool.id;
        view->priority = tool.priority;
        view->setActive(tool.active);
        renderer->commonTools[TradingToolKey{tool.id, TradingToolType::order}] = view;
    }
    EXPECT_TRUE(renderer->drawsAnything());
    std::vector<std::int64_t> order;
    for (const auto& view : renderer->toolsInDrawingOrder()) {
        order.push_back(view->id);
    }
    // The iterator range and the indexes below need all five entries, so a shorter list ends the
    // test here.
    ASSERT_EQ(order.size(), 5U);
    EXPECT_EQ(std::vector<std::int64_t>(order.begin(), order.begin() + 3),
              (std::vector<std::int64_t>{4, 3, 1}));
    // Either order of the two active tools is accepted; code should not rely on one.
    EXPECT_TRUE((order[3] == 2 && order[4] == 5) || (order[3] == 5 && order[4] == 2));
}

TEST_F(TradingToolsRendererTest, TheTradingToolModelHasNoSettingsAndReadsAsItsBase) {
    const std::shared_ptr<DataCacheTool> line = HorizontalLineDataCacheTool::make({});
    const auto stored = line->encode();
    const std::shared_ptr<TradingToolBaseDataCacheTool> tool =
        DataCacheTool::decodeAs<TradingToolBaseDataCacheTool>(stored);
    EXPECT_TRUE(tool->properties().empty());
    // The base's keys read and written back; no settings stored.
    auto written = tool->encode();
    EXPECT_TRUE(written["properties"]["keyValueProperties"].empty());
    // Settings are cut from both sides because the line may store some while the decoded tool
    // writes none; everything else must match exactly.
    auto base = stored;
    written.erase("properties");
    base.erase("properties");
    EXPECT_EQ(written, base);
    EXPECT_EQ(tool->typeName(), "TradingToolBaseDataCacheTool");
}

} // namespace
} // namespace quantelo
