#include "chart/trading/TradingToolsRenderer.h"

#include "chart/trading/CommonToolView.h"
#include "theme/ColorShades.h"
#include "theme/Colors.h"

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

constexpr double kNotHoveredAlpha = 0.7;
// The divider is the hovered background made this many percent darker.
constexpr double kDividerShade = 40;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

TradingToolsRenderer::TradingToolsRenderer(ChartLink chart, Services services)
    : chart(std::move(chart)), services(std::move(services)) {
    const Colors& colors = Colors::shared();
    const QColor& buy = colors.chart_TradingBuyBackgroundColor();
    const QColor& sell = colors.chart_TradingSellBackgroundColor();
    const QColor buyFaded = withAlpha(buy, kNotHoveredAlpha);
    const QColor sellFaded = withAlpha(sell, kNotHoveredAlpha);

    dividerPositionBuyColor = colors.chart_TradingBuyDividerColor();
    hoveredPositionBuyBkg = buy;
    noHoveredPositionBuyBkg = buyFaded;
    notHoveredPositionBuyPen = Pen::make(buyFaded, 1, DashStyle::solid);
    positionBuyPen = Pen::make(buy, 1, DashStyle::solid);

    dividerPositionSellColor = colors.chart_TradingSellDividerColor();
    hoveredPositionSellBkg = sell;
    noHoveredPositionSellBkg = sellFaded;
    notHoveredPositionSellPen = Pen::make(sellFaded, 1, DashStyle::solid);
    positionSellPen = Pen::make(sell, 1, DashStyle::solid);

    dividerOrderBuyColor = colors.chart_TradingBuyDividerColor();
    hoveredOrderBuyBkg = buy;
    noHoveredOrderBuyBkg = buyFaded;
    notHoveredOrderBuyPen = Pen::make(buyFaded, 1, DashStyle::shaped);
    orderBuyPen = Pen::make(buy, 1, DashStyle::shaped);

    dividerOrderSellColor = colors.chart_TradingSellDividerColor();
    notHoveredOrderSellPen = Pen::make(sellFaded, 1, DashStyle::shaped);
    hoveredOrderSellBkg = sell;
    noHoveredOrderSellBkg = sellFaded;
    orderSellPen = Pen::make(sell, 1, DashStyle::shaped);

    setUseInAutoScale(fitOrdersPositions || fitAlerts);
}

TradingToolsRenderer::~TradingToolsRenderer() = default;

void TradingToolsRenderer::deriveFromPen(const Pen& pen, Pen& notHoveredPen, QColor& hoveredBackground,
                                         QColor& notHoveredBackground, QColor& dividerColor) {
    const QColor faded = pen.color.isValid() ? withAlpha(pen.color, kNotHoveredAlpha) : pen.color;
    notHoveredPen = Pen::make(faded, pen.lineWidth, pen.dashStyle);
    if (pen.color.isValid()) {
        hoveredBackground = pen.color;
    }
    if (notHoveredPen.color.isValid()) {
        notHoveredBackground = notHoveredPen.color;
    }
    if (hoveredBackground.isValid()) {
        dividerColor = lighter(hoveredBackground, -kDividerShade);
    }
}

void TradingToolsRenderer::setPositionBuyPen(const Pen& pen) {
    positionBuyPen = pen;
    deriveFromPen(pen, notHoveredPositionBuyPen, hoveredPositionBuyBkg, noHoveredPositionBuyBkg,
                  dividerPositionBuyColor);
}

void TradingToolsRenderer::setPositionSellPen(const Pen& pen) {
    positionSellPen = pen;
    deriveFromPen(pen, notHoveredPositionSellPen, hoveredPositionSellBkg, noHoveredPositionSellBkg,
                  dividerPositionSellColor);
}

void TradingToolsRenderer::setOrderBuyPen(const Pen& pen) {
    orderBuyPen = pen;
    deriveFromPen(pen, notHoveredOrderBuyPen, hoveredOrderBuyBkg, noHoveredOrderBuyBkg, dividerOrderBuyColor);
}

void TradingToolsRenderer::setOrderSellPen(const Pen& pen) {
    orderSellPen = pen;
    deriveFromPen(pen, notHoveredOrderSellPen, hoveredOrderSellBkg, noHoveredOrderSellBkg,
                  dividerOrderSellColor);
}

std::vector<std::shared_ptr<CommonToolView>> TradingToolsRenderer::toolsInDrawingOrder() const {
    std::vector<std::shared_ptr<CommonToolView>> tools;
    tools.reserve(commonTools.size());
    for (const auto& [key, tool] : commonTools) {
        if (tool) {
            tools.push_back(tool);
        }
    }
    std::stable_sort(tools.begin(), tools.end(), [](const auto& a, const auto& b) {
        if (a->isActive() != b->isActive()) {
            return !a->isActive();
        }
        return !a->isActive() && a->priority < b->priority;
    });
    return tools;
}

void TradingToolsRenderer::draw(QPainter& painter, ChartWindow* window,
                                ChartWindowContainerBase& /*container*/,
                                ChartRendererDrawingAdvancedParams* /*params*/) {
    if (!visible()) {
        return;
    }
    for (const std::shared_ptr<CommonToolView>& tool : toolsInDrawingOrder()) {
        tool->draw(painter, window);
    }
}

} // namespace quantelo
