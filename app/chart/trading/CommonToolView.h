#pragma once

#include "chart/trading/TradingToolBlock.h"
#include "chart/trading/TradingToolText.h"
#include "theme/Pen.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quantelo {

class ChartWindow;
class TradingToolView;
class TradingToolsRenderer;

// The picture of one trading object on a chart (a working order, a position,
// a protective order or a price alert) and the base of every such view: a
// row of label blocks at the object's price, a line from the label to the
// price scale, a price label on the scale, and the hover, selection and drag
// state. A child (a protective order) hangs on its parent through
// `linkedTool`; the renderer owns the root views and a parent its children.
// The renderer and the parent are held weakly. Views are made shared (their
// blocks hold them weakly). Main thread only.
//
// Coordinates are the chart view's: y grows downwards.
class CommonToolView : public std::enable_shared_from_this<CommonToolView> {
public:
    explicit CommonToolView(std::weak_ptr<TradingToolsRenderer> renderer);
    virtual ~CommonToolView();
    CommonToolView(const CommonToolView&) = delete;
    CommonToolView& operator=(const CommonToolView&) = delete;

    // The colours while the tool is being modified, from the palette when the
    // view is made.
    const QColor hoveredIndefinedBkg;
    const QColor hoveredIndefinedSelectedBkg;
    const QColor noHoveredIndefinedBkg;

    bool isHovered = false;
    // The renderer's note that the tool or one of its blocks may be hovered:
    // set when a pointer move changed its hover or left it hovered, cleared
    // when the renderer resets it. A tool without it holds no hover state,
    // so a move need not reset it.
    bool hoverToReset = false;
    std::weak_ptr<TradingToolView> linkedTool;
    QImage leftImage;
    // Drawing order among the inactive tools.
    int priority = 0;
    std::weak_ptr<TradingToolsRenderer> renderer;
    std::optional<double> startMovingPrice;
    // Left at 0: the renderer knows its tools by their keys.
    std::int64_t id = 0;
    // The rectangle of the laid-out blocks, written by every draw; zero when
    // the tool has no place on the chart.
    QRectF fullRect;
    std::vector<std::shared_ptr<TradingToolBlock>> toolBlocks;
    // The last price a market-type tool's label was shown at.
    std::optional<double> lastDisplayedPrice;
    // The price while the tool is dragged.
    std::optional<double> tempPrice;
    // A drag to modify is under way or its request awaits the answer.
    bool isModifying = false;
    // The collapsed badge's title, made at its first draw.
    std::shared_ptr<const TradingToolText> fakeAttributedString;

    // ---- The views' interface
    // Hovered while fullRect holds the point; every block is told. True when
    // the tool's or any block's hover changed.
    virtual bool updateHover(QPointF point);
    virtual void resetHover();
    virtual std::optional<QString> titleText() const { return std::nullopt; }
    virtual QString descriptionText() const { return {}; }
    // White, width 1, solid.
    virtual Pen pen() const;
    // The drag starts from the dragged price, else the object's.
    virtual void beginMoving();
    // The pane's left edge plus the label margin; the margin alone without
    // renderer, chart or pane.
    virtual double startRectX() const;
    // The selection: an active order shows and hit-tests its children.
    virtual bool isActive() const { return isActive_; }
    virtual void setActive(bool value) { isActive_ = value; }
    // The dragged price, else the object's.
    virtual std::optional<double> displayPrice();
    // The dragged price, else the object's, below 0; false without either.
    virtual bool isPriceInvalid() const;
    // The object's own price.
    virtual std::optional<double> price() const { return std::nullopt; }
    virtual QColor textColor() const;
    virtual bool canDrag() const { return false; }
    virtual bool canClose() const { return false; }
    // Called after isModifying was set; false clears the dragged price.
    virtual void modifyingChanged(bool modifying);
    virtual void updateStartRectX() {}
    virtual QColor dividerColor() const;
    virtual QColor backgroundColor() const { return QColor(Qt::white); }
    virtual QColor blockBackground(bool /*isBlockHovered*/, bool /*isPressed*/) const {
        return QColor(Qt::white);
    }
    // Lays the blocks out at the display price, draws the label and, while
    // active or hovered, the line at the real price to the price scale and
    // the scale's price label; an active order draws its children. `window`
    // is the pane painted.
    virtual void draw(QPainter& painter, ChartWindow* window);
    // Widens [min, max] by the display price (else the dragged one, else the
    // object's); always true.
    virtual bool findMinMax(double& min, double& max);
    // A click: an active order's children first; inside fullRect the blocks'
    // tap actions; else the root's selection is toggled. True when handled.
    virtual bool processClick(QPointF point);

    // The collapsed badge of a child, a rounded square at y with its title,
    // tied to its anchor by a connector.
    void drawBadge(QPainter& painter, double anchorX, double anchorY, double y);
    // A dashed connector from 11 points off the anchor to y, then to the
    // label's start; nothing within 11 points of the anchor or for a y that
    // is no number.
    void drawConnector(QPainter& painter, const QColor& color, double lineWidth, double y, double anchorX,
                       double anchorY) const;
    // Puts the price's label on the pane's price scale.
    void addPriceMarker(ChartWindow* window, const QColor& color, double price) const;

    // The dragged price, else the object's, rounded to the instrument's tick
    // at that price; none without renderer, instrument or price.
    std::optional<double> roundedPrice() const;

protected:
    // The children an active tool draws, in their order (an order's stop
    // loss, that stop loss's limit, its take profit, the stop of a stop-limit
    // order); none here.
    virtual std::vector<std::shared_ptr<CommonToolView>> activeChildrenToDraw() const { return {}; }
    // The children offered a click before an active tool (the stop loss's
    // limit, the stop loss, the take profit, the stop); none here.
    virtual std::vector<std::shared_ptr<CommonToolView>> activeChildrenToClick() const { return {}; }
    // The scale label's text: the instrument's price text, in the user's
    // region unless numbers are formatted without it; empty without
    // renderer or instrument.
    virtual QString priceMarkerText(double price) const;
    // The price with the decimals of the instrument's default tick group, as
    // a position's scale label shows it; empty without renderer or
    // instrument.
    QString defaultPrecisionPriceText(double price) const;

    // The drag handle a draggable line's label starts with: the divider's
    // colour over `background`, shown while the tool can be dragged.
    std::shared_ptr<TradingToolBlock> makeDragBlock(std::function<QColor(bool hovered)> background);

    // The renderer while it lives, and its chart's main pane.
    std::shared_ptr<TradingToolsRenderer> lockedRenderer() const { return renderer.lock(); }
    ChartWindow* mainWindow() const;

private:
    bool isActive_ = false;
};

} // namespace quantelo
