#pragma once

#include "chart/trading/CommonToolView.h"
#include "trading/AlortModel.h"

#include <QImage>

#include <memory>
#include <optional>

namespace quantelo {

class ButtonTradingToolBlock;

// The line of one active price alert: a short label at the alert's price in
// its importance colour, with a drag handle, a bell whose tooltip is the
// message, and (while selected or hovered) an edit and a remove button.
// Edit and remove go to the chart's trading delegate; a drag ends in
// `modifiedAlort()`, the copy at the new price to send. Made through `make`.
// Main thread.
class AlortToolView : public CommonToolView {
public:
    static std::shared_ptr<AlortToolView> make(std::optional<AlortModel> alort,
                                               std::weak_ptr<TradingToolsRenderer> renderer);
    AlortToolView(std::optional<AlortModel> alort, std::weak_ptr<TradingToolsRenderer> renderer);
    ~AlortToolView() override;

    std::shared_ptr<ButtonTradingToolBlock> bellToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> editToolBlock;
    std::shared_ptr<ButtonTradingToolBlock> closeToolBlock;
    const QColor mainTextColor;
    std::optional<AlortModel> alortModel;

    // "al_icBell", "al_icPen" and "close-trading" in the text colour, made at
    // first use.
    const QImage& bellImg() const;
    const QImage& editImg() const;
    const QImage& closeImg() const;

    // The importance's colour; black without an alert.
    QColor importanceColor() const;
    // The neutral colours while modifying, else the importance colour (at
    // 0.7 alpha while not hovered).
    QColor lineBackground() const;
    // The copy to send after a drag: the rounded price, the condition by
    // the side of the market it now stands on, and the proposed message;
    // none without alert, instrument or account.
    std::optional<AlortModel> modifiedAlort() const;
    void edit();
    void remove();

    Pen pen() const override;
    bool isPriceInvalid() const override { return false; }
    std::optional<double> price() const override;
    // White on the high importance, black otherwise.
    QColor textColor() const override;
    bool canDrag() const override { return true; }
    QColor dividerColor() const override;
    QColor blockBackground(bool isBlockHovered, bool isPressed) const override;

private:
    void buildBlocks();

    mutable std::optional<QImage> bellImg_;
    mutable std::optional<QImage> editImg_;
    mutable std::optional<QImage> closeImg_;
};

} // namespace quantelo
