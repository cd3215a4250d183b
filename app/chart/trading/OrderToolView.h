#pragma once

#include "chart/trading/TradingToolView.h"

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ButtonTradingToolBlock;
class EditTextTradingToolBlock;
class SLToolView;
class STPToolView;
class TPToolView;
struct MarginLeverage;

// The line and label of one working order: a drag handle, the order type
// with the order picture, the quantity, the leverage and, on the selected
// line, a cancel button. Its stop loss, take profit and (for a stop-limit
// order not yet activated) the limit line hang on it as children. A drag of
// the line or of a child ends in `modifiedOperation()`: a copy of the order
// with the dragged prices, which the renderer hands to the chart's trading
// delegate. Made through `make` (the blocks hold the view weakly). Main
// thread.
class OrderToolView : public TradingToolView {
public:
    // Room kept above and below a price in the auto-scale, in points, by
    // price.
    using RoomByPrice = std::map<double, double>;

    static std::shared_ptr<OrderToolView> make(std::shared_ptr<const MarketOperation> operation,
                                               std::weak_ptr<TradingToolsRenderer> renderer);
    OrderToolView(std::shared_ptr<const MarketOperation> operation,
                  std::weak_ptr<TradingToolsRenderer> renderer);
    ~OrderToolView() override;

    std::shared_ptr<SLToolView> slOrder;
    std::shared_ptr<TPToolView> tpOrder;
    std::shared_ptr<STPToolView> stpToolView;
    std::shared_ptr<ButtonTradingToolBlock> titleToolBlock;
    std::shared_ptr<EditTextTradingToolBlock> descriptionToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> leverageToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> closeToolBlock;

    // The pictures of the title block, made at their first use.
    virtual QImage titleImage() const;
    virtual QImage titleModifyImage() const;
    const QImage& titleImg() const;
    const QImage& titleMofifyImg() const;
    // Cancels the order (a position closes) through the chart's trading
    // delegate; nothing without renderer, chart or delegate.
    virtual void closeOperation();
    // The leverages offered for the order; empty without them.
    virtual std::vector<MarginLeverage> leverageValues() const;

    // The order type's short title, of the stop part while a stop-limit
    // order is not activated.
    std::optional<QString> titleText() const override;
    // The leverage the order carries, 0 without one.
    QString leverageText() const;

    bool updateHover(QPointF point) override;
    void resetHover() override;
    void beginMoving() override;
    // The order's price; the stop (second) price of a stop-limit order not
    // yet activated.
    std::optional<double> price() const override;
    OrderType orderType() const override;
    MarketOperationType side() const override;
    bool canDrag() const override;
    bool canClose() const override;
    void modifyingChanged(bool modifying) override;
    // The quantity; "Invalid price" for a price the trading limits refuse.
    QString descriptionText() const override;
    std::shared_ptr<MarketOperation> modifiedOperation() const override;

    // Widens [min, max] by the line and, for the selected line, keeps room
    // for the stop loss and take profit that could be added; false when the
    // window ends left of the label: the line then takes no part.
    virtual bool findMinMax(double& min, double& max, RoomByPrice& roomAbove, RoomByPrice& roomBelow,
                            ChartWindow* window);
    using CommonToolView::findMinMax;

protected:
    // Adds the five blocks; `make` runs it once the view is shared.
    virtual void buildBlocks();
    bool labelFollowsCreationTime() const override { return true; }
    std::vector<std::shared_ptr<CommonToolView>> activeChildrenToDraw() const override;
    std::vector<std::shared_ptr<CommonToolView>> activeChildrenToClick() const override;

    // Whether the operation is a stop-limit kind order not yet activated.
    bool isUnactivatedStopLimit() const;

private:
    mutable std::optional<QImage> titleImg_;
    mutable std::optional<QImage> titleMofifyImg_;
};

} // namespace quantelo
