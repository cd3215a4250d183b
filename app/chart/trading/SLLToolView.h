#pragma once

#include "chart/trading/TradingToolView.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace quantelo {

class ButtonTradingToolBlock;
class EditTextTradingToolBlock;
class Order;

// The limit line of a stop-loss limit, hanging on its stop-loss line: the
// limit price, the profit there and its distance from the order or position
// line; a badge beside the stop loss while it has no price. It follows its
// stop-loss line: side, drag permission, and a limit `limitOffsetTicks` off
// the stop when none is stored. Always selected. Made through `make`. Main
// thread.
class SLLToolView : public TradingToolView {
public:
    static std::shared_ptr<SLLToolView> make(std::weak_ptr<TradingToolsRenderer> renderer,
                                             const std::shared_ptr<TradingToolView>& stopLoss);
    SLLToolView(std::weak_ptr<TradingToolsRenderer> renderer,
                const std::shared_ptr<TradingToolView>& stopLoss);
    ~SLLToolView() override;

    std::shared_ptr<ButtonTradingToolBlock> titleToolBlock;
    std::shared_ptr<EditTextTradingToolBlock> descriptionToolBlock;
    std::shared_ptr<EditTextTradingToolBlock> ticksToolBlock;

    // Both "chart-trading-order-blue", made at first use.
    const QImage& titleImg() const;
    const QImage& titleMofifyImg() const;
    // The profit at the limit price, in the account's asset.
    virtual std::optional<QString> profitText() const;
    // The distance from the order or position line ("12t", "3p").
    virtual std::optional<QString> offsetText() const;
    // The limit an order's stop-loss fields carry, as a price (an offset
    // counted from the stop-loss line's price).
    std::optional<double> limitPrice(const Order& order) const;

    bool isActive() const override { return true; }
    void setActive(bool /*value*/) override {}
    // "SL Lmt".
    std::optional<QString> titleText() const override;
    QString descriptionText() const override;
    double startRectX() const override;
    void updateStartRectX() override {}
    std::optional<double> price() const override;
    bool canDrag() const override;
    OrderType orderType() const override { return OrderType::stopLimit; }
    MarketOperationType side() const override;
    void draw(QPainter& painter, ChartWindow* window) override;

private:
    void buildBlocks();
    std::shared_ptr<TradingToolView> grandparent() const;

    mutable std::optional<QImage> titleImg_;
    mutable std::optional<QImage> titleMofifyImg_;
};

} // namespace quantelo
