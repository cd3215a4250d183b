#pragma once

#include "chart/trading/TradingToolView.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace quantelo {

class ButtonTradingToolBlock;
class EditTextTradingToolBlock;

// The base of the stop-loss and take-profit lines of an order or a
// position: a label with the profit at the line's price, the distance to
// the parent in ticks or points, a trailing switch (stop losses) and a
// remove button, joined to the parent's label by a connector. A line has one
// of three forms: the protective price an order carries (no operation of its
// own), the protective order of a position (its operation is that order),
// or a placeholder while the parent has none, drawn as a badge beside the
// parent to drag a new one out. Actions go to the chart's trading delegate.
// Made through `make` (the blocks hold the view weakly). Main thread.
class ClosingOrderToolView : public TradingToolView {
public:
    template <typename View>
    static std::shared_ptr<View> make(std::weak_ptr<TradingToolsRenderer> renderer,
                                      std::weak_ptr<TradingToolView> parent,
                                      std::shared_ptr<const MarketOperation> operation) {
        auto view = std::make_shared<View>(std::move(renderer), std::move(parent), std::move(operation));
        view->buildBlocks();
        return view;
    }
    ClosingOrderToolView(std::weak_ptr<TradingToolsRenderer> renderer, std::weak_ptr<TradingToolView> parent,
                         std::shared_ptr<const MarketOperation> operation);
    ~ClosingOrderToolView() override;

    std::shared_ptr<ButtonTradingToolBlock> titleToolBlock;
    std::shared_ptr<EditTextTradingToolBlock> descriptionToolBlock;
    std::shared_ptr<EditTextTradingToolBlock> ticksToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> trailingToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> closeToolBlock;

    // "hook" in the buy, sell and modifying text colours, made at first use.
    const QImage& buyTrailingImg() const;
    const QImage& sellTrailingImg() const;
    const QImage& trailingMofifyImg() const;

    // Switches a stop loss between fixed and trailing; nothing here.
    virtual void toggleTrailing() {}
    // Cancels the protective order, or sends the parent order without this
    // protection; a position's placeholder has nothing to remove.
    virtual void removeClosingOrder();
    // Neither an order of its own nor a price on the parent order (a
    // position's line without an order always is one).
    virtual bool isPlaceholder() const;
    // The parent's result at this line's price, in its account's asset.
    virtual std::optional<QString> profitText() const;
    // The distance to the parent in whole ticks ("12t") or points ("3p").
    virtual std::optional<QString> offsetText() const;
    // The parent's rounded price (-1 without), 0 without a parent; for a
    // position, its closing price on the market.
    virtual double referencePrice() const;
    // As referencePrice(), except that a position's closing price is used
    // only for a trailing stop; otherwise the parent's rounded price.
    virtual double trailingReferencePrice() const;

    // The protective order's own price (the stop of a stop-limit order not
    // yet activated), else the protective price the parent order carries.
    std::optional<double> price() const override;
    // The side that closes the parent's.
    MarketOperationType side() const override;
    // The profit, or "Invalid price" for a price on the wrong side of the
    // reference or outside the trading limits.
    QString descriptionText() const override;
    // The side pen; a placeholder's and a modifying line's in the neutral
    // colour.
    Pen pen() const override;
    // 20 points right of the parent's label; 35 without a parent.
    double startRectX() const override;
    void updateStartRectX() override {}
    // A protective line is always selected.
    bool isActive() const override { return true; }
    void setActive(bool /*value*/) override {}
    bool isPriceInvalid() const override;
    bool canDrag() const override;
    bool canClose() const override;
    // Also marks a working order (not a position) as being modified.
    void modifyingChanged(bool modifying) override;
    // A placeholder: a badge beside the parent's label, while it may be
    // dragged out; else the label, its line and a connector to the parent.
    void draw(QPainter& painter, ChartWindow* window) override;

protected:
    virtual void buildBlocks();
    // The parent order's protective price, as a price; a take profit's here.
    virtual std::optional<double> parentProtectivePrice() const;
    // Whether the parent order carries a protective price of this kind.
    virtual bool parentCarriesPrice() const;
    virtual bool isStopLoss() const { return false; }
    // Whether this is a stop-limit stop loss not yet triggered (no profit,
    // no distance).
    bool isUntriggeredStopLimit() const;
    // The parent's operation while the parent lives.
    std::shared_ptr<const MarketOperation> parentOperation() const;
    // Stop losses are stop-limit orders.
    bool stopLimitFlag() const;

private:
    mutable std::optional<QImage> buyTrailingImg_;
    mutable std::optional<QImage> sellTrailingImg_;
    mutable std::optional<QImage> trailingMofifyImg_;
};

} // namespace quantelo
