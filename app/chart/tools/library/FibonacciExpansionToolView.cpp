/*
 * Draws a Fibonacci expansion and answers hits on it. drawLevels takes the prices of A, B and C
 * from the model, computes one price per level and maps it to a height in the pane, while the
 * horizontal extent of the lines comes from the anchors' screen positions. The highlighted pass
 * draws the same lines without labels.
 */
#include "chart/tools/library/FibonacciExpansionToolView.h"

#include "chart/tools/library/FibonacciExpansionDataCacheTool.h"
#include "instruments/SymbolInfo.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

std::shared_ptr<ToolView> FibonacciExpansionToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<FibonacciExpansionToolView>(tool);
}

void FibonacciExpansionToolView::drawLevels(QPainter& painter, ChartWindow* window, bool highlighted) {
    const std::optional<LevelPane> pane = levelPane(window);
    const auto* tool = dynamic_cast<const FibonacciExpansionDataCacheTool*>(dataCacheTool.get());
    if (!pane || tool == nullptr) {
        return;
    }
    const BaseFibonacciDataCacheTool::Levels levels = tool->levelsOptions;
    const ScreenPoints points = tool->copyPoints();
    const QRectF& rect = pane->rect;
    const double priceA = points.value(0, 1);
    const double priceB = points.value(1, 1);
    const double priceC = points.value(2, 1);
    std::vector<double> prices;
    prices.reserve(levels.size());
    for (const auto& level : levels) {
        // Level 0 is taken apart so that it is exactly C whatever B - A gives. With A 100, B 110
        // and C 105, level 161.8 gives 105 + 1.618 * 10 = 121.18; with B below A the levels fall
        // below C.
        prices.push_back(level->level == 0 ? priceC : priceC + level->level / 100 * (priceB - priceA));
    }
    const QPointF a0 = anchor(0);
    const QPointF a1 = anchor(1);
    const QPointF a2 = anchor(2);
    drawConstruction(painter, window, DataCacheToolRayType::noRay, a0, a1);
    drawConstruction(painter, window, DataCacheToolRayType::noRay, a1, a2);
    const double xStart = std::min(a0.x(), a1.x());
    // Five times the width from B to C, cut at the pane's right edge: with A, B and C at x 100,
    // 160 and 200 the lines run from 100 to 300, or to 250 in a pane that ends there.
    const double xEnd = std::min(xStart + 5 * std::fabs(a2.x() - a1.x()), rect.right());
    // The symbol is tested here because the label text below dereferences it to format the price.
    const bool labelled = !highlighted && tool->assignedSymbol && a0.y() != a1.y() &&
                          labelTestX(rect, xStart, xEnd) < rect.right();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        FibonacciLevelOptions& level = *levels[i];
        const double y = levelY(*pane, prices[i]);
        const FibonacciLevelStyle style = tool->levelStyle(highlighted, level);
        drawHorizontalLevel(painter, window, rect, level, style.pen, highlighted, y, xStart, xEnd);
        if (!labelled) {
            continue;
        }
        // The percent, then at once the level's own price: the format does
        // not apply here.
        const std::optional<QString> percent = levelText(FibonacciDataFormat::percent, level.level, points);
        if (!percent) {
            continue;
        }
        const QString text =
            *percent + QString::fromStdString(tool->assignedSymbol->formatPrice(
                           prices[i], true, true, labelLocale(), true, CurrencySymbolFormat::full));
        drawLevelLabel(painter, window, text, std::nullopt, style.font, style.textColor, xStart, xEnd, y);
    }
}

bool FibonacciExpansionToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    if (dynamic_cast<const FibonacciExpansionDataCacheTool*>(dataCacheTool.get()) == nullptr) {
        return false;
    }
    return hitTestHorizontalLevels(point, rect) || ToolView::hitTest(point, rect);
}

} // namespace quantelo
