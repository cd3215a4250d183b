#pragma once

// A trading line for the overlay's tests: a TradingToolView whose price,
// order type, side, selection and children the test sets, and the label
// blocks a line is built of (title, description, close button, handle).

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/DragTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "trading/MarketOperation.h"

#include <QPainter>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo::test {

class TradingLineTestView : public TradingToolView {
public:
    explicit TradingLineTestView(std::weak_ptr<TradingToolsRenderer> owner,
                                 std::shared_ptr<const MarketOperation> operation = nullptr)
        : TradingToolView(std::move(operation), std::move(owner)) {}

    std::optional<double> linePrice;
    OrderType type = OrderType::limit;
    MarketOperationType lineSide = MarketOperationType::buy;
    bool followsCreation = false;
    // A protective child is always selected, and ignores writes.
    bool alwaysActive = false;
    std::vector<std::shared_ptr<CommonToolView>> children;
    std::optional<QString> title;
    // Drawn collapsed, tied to this anchor (x, price of the parent).
    std::optional<std::pair<double, double>> badgeAnchor;

    std::optional<double> price() const override { return linePrice; }
    OrderType orderType() const override { return type; }
    MarketOperationType side() const override { return lineSide; }
    std::optional<QString> titleText() const override { return title; }
    bool isActive() const override { return alwaysActive || TradingToolView::isActive(); }
    void setActive(bool value) override {
        if (!alwaysActive) {
            TradingToolView::setActive(value);
        }
    }
    void draw(QPainter& painter, ChartWindow* window) override {
        if (!badgeAnchor) {
            TradingToolView::draw(painter, window);
            return;
        }
        const std::optional<double> shown = tempPrice ? tempPrice : price();
        if (!shown || window == nullptr || !window->pointConverter) {
            fullRect = QRectF();
            return;
        }
        const IPointConverter& converter = *window->pointConverter;
        drawBadge(painter, badgeAnchor->first, converter.yFromValue(badgeAnchor->second),
                  converter.yFromValue(*shown));
    }

    // What the base's protected side answers, for the tests.
    QString markerText(double value) const { return priceMarkerText(value); }

protected:
    bool labelFollowsCreationTime() const override { return followsCreation; }
    std::vector<std::shared_ptr<CommonToolView>> activeChildrenToDraw() const override { return children; }
    std::vector<std::shared_ptr<CommonToolView>> activeChildrenToClick() const override { return children; }
};

// The closures of a block of the line: its background by the line's state,
// its content in the line's text colour, the label's height.
inline CommonTradingToolBlock::Content
tradingLineBlockContent(const std::shared_ptr<TradingLineTestView>& line, std::optional<QString> text) {
    const std::weak_ptr<TradingLineTestView> weak = line;
    CommonTradingToolBlock::Content content;
    content.text = [text] { return text; };
    content.background = [weak](bool) {
        const auto view = weak.lock();
        return view ? view->backgroundColor() : QColor(Qt::white);
    };
    content.contentColor = [weak] {
        const auto view = weak.lock();
        return view ? view->mainTextColor() : QColor(Qt::white);
    };
    content.height = [] { return TradingToolMetrics::labelHeight; };
    content.isVisible = [weak] { return !weak.expired(); };
    return content;
}

// Title, description, close button and handle, left to right.
inline void addTradingLineBlocks(const std::shared_ptr<TradingLineTestView>& line, const QString& title,
                                 const QString& description) {
    line->toolBlocks.push_back(
        std::make_shared<ButtonTradingToolBlock>(line, tradingLineBlockContent(line, title), 30, nullptr));
    line->toolBlocks.push_back(std::make_shared<EditTextTradingToolBlock>(
        line, tradingLineBlockContent(line, description), nullptr, [] { return false; }));
    line->toolBlocks.push_back(std::make_shared<ButtonTradingToolBlock>(
        line, tradingLineBlockContent(line, std::nullopt), 22,
        []() -> std::optional<QImage> { return TradingToolView::closeSellImg(); }));
    line->toolBlocks.push_back(std::make_shared<DragTradingToolBlock>(
        line, tradingLineBlockContent(line, std::nullopt), 10, nullptr));
}

} // namespace quantelo::test
