#pragma once

#include "chart/tools/PositionOrderPlan.h"
#include "chart/tools/ToolView.h"
#include "controls/views/CircularButtonBlock.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

class BasePositionDataCacheTool;
struct ToolChartFacts;

// The order button of a position tool, kept under EToolBlock::orderEntry:
// the round button and the paint of the tool renderer it was last drawn in.
class PositionOrderButtonBlock : public ToolBlock {
public:
    explicit PositionOrderButtonBlock(CircularButtonBlock block) : button(std::move(block)) {}

    CircularButtonBlock button;
    // 0: never drawn.
    std::uint64_t drawnInPaint = 0;
};

// The view of the long and short position tools: a box of two zones from
// the entry line (base point to right point) up to the top level and down
// to the bottom level, the simulated trade of the chart's bars inside it,
// and, while hovered, selected or moved, three labels (target, result,
// stop), three price marks on the scale and a button that opens the order
// entry filled with the planned order. Points sit at the centres of their
// bars; prices are rounded to the instrument's tick. The subclasses decide
// which level is the profit and which the stop, the zone colours and the
// side. Coordinates are Qt's: a higher price has a smaller y. Main thread
// only.
class BasePositionToolView : public ToolView, public std::enable_shared_from_this<BasePositionToolView> {
public:
    explicit BasePositionToolView(std::shared_ptr<DataCacheTool> tool);

    // What one label drawing found: the texts and the numbers behind them.
    struct Labels {
        QString profit;
        QString middle;
        QString stop;
        // Result at the exit, in the display asset's money.
        double pl = 0;
        QString entryText;
        QString profitText;
        QString stopText;
    };

    static constexpr double topBottomPlateOffset = 23;
    static constexpr double orderButtonSize = 32;
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    const int indexBase = 0;
    const int indexTop = 1;
    const int indexBottom = 2;
    const int indexRight = 3;
    // The entry rounded to the tick, and the quantity and tick distances of
    // the last label drawing (what the order button plans).
    double basePrice = nan;
    double qty = nan;
    double tpOffset = nan;
    double slOffset = nan;
    double baseTime = nan;
    double rightTime = nan;
    int baseIndex = -1;
    int rightIndex = -1;
    // Handles are hit in this order: top, bottom, right, base.
    std::vector<int> priorityArr{1, 2, 3, 0};
    // Entry minus each level (tick-rounded), fixed when a whole-box move starts.
    double topDifPrice = 0;
    double bottomDifPrice = 0;

    // ---- What the subclasses decide
    virtual QColor upperZoneColor() const { return QColor(Qt::transparent); }
    virtual QColor lowerZoneColor() const { return QColor(Qt::transparent); }
    virtual MarketOperationType side() const { return MarketOperationType::null; }
    virtual double stopPrice() const { return nan; }
    virtual double profitPrice() const { return nan; }
    virtual double stopScreenY() const { return 0; }
    virtual double profitScreenY() const { return 0; }

    // ---- Values, trade and labels
    // The entry, the times and their bar indexes from the model (at the
    // start of every drawing).
    void updateValues(ChartWindow* window);
    // The trade the bars would have made: from the centre of the bar that
    // first reaches the entry to the centre of the bar that reaches a level
    // (the stop first when both lie in one bar), else to the last close
    // inside the levels; none without an entry or a move.
    std::optional<QLineF> tradeResult(ChartWindow* window) const;
    // The texts of the labels, with the quantity and distances stored for
    // the order button; none when the chart, its series, symbol, account or
    // current asset is missing. `endY`: the end of the trade.
    std::optional<Labels> labelValues(ChartWindow* window, std::optional<double> endY);
    // The labels, the button and the price marks.
    void drawLabels(QPainter& painter, ChartWindow* window, std::optional<double> endY);
    // How far the middle label moves up (points; negative: down) off the
    // entry line: none when it fits across the box, else 30 into the taller
    // zone when a zone is 50 high or more.
    double middleLabelOffset(double labelWidth) const;
    // A plate of the text (12 wider, 2 higher) centred on the point.
    void drawPlate(QPainter& painter, const QPointF& centre, const QString& text, const QColor& fill) const;
    void drawPlaceOrderButton(QPainter& painter, const QPointF& centre, const QImage& icon,
                              const QColor& colour);
    // Points 1 to 3 all at point 0: a tool between its click and its layout.
    bool isCollapsed() const;
    // The order the button opens; none without the chart's symbol and
    // account or the model.
    std::optional<PositionOrderPlan> makeOrderPlan() const;
    // The button's action: opens the order entry filled with the plan.
    // Always true (the click is taken).
    bool placeOrder();
    // The button stands drawn in the last paint of a selected tool, and the
    // account may still trade it here.
    bool orderButtonActive() const;

    // The price rounded to the chart's tick (as it is without a symbol).
    double roundToTick(double price) const;

    // ---- ToolView
    void updateScreenPoints(ChartWindow* window, ChartCashItemSeries* series, bool flag) override;
    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    std::optional<QPainterPath> shapePath() const override;
    int screenPointIndex(int pointIndex) const override;
    bool processClick(const QPointF& point) override;
    bool startMoving(const QPointF& point, const QRectF& rect) override;
    void movePoint(const QPointF& point, ChartWindow* window, int pointIndex, ChartCashItemSeries* series,
                   bool updateAdditional) override;
    void onCreated(ChartWindow* window, ChartWindowContainerBase* container, ChartCashItemSeries* series,
                   bool isNew) override;
    void drawSelection(QPainter& painter, ChartWindow* window) override;
    void drawSelectionMarkers(QPainter& painter, ChartWindow* window) override;

protected:
    const BasePositionDataCacheTool* model() const;
    BasePositionDataCacheTool* model();
    // The facts of the last pass of the view's renderer; none without a chart.
    std::shared_ptr<const ToolChartFacts> facts() const;
    // Screen y of a point's price; 0 for a missing point.
    double screenY(int index) const { return screenPoints.value(index, 1); }
    // The model's price of a point (NaN without the position model).
    double modelPrice(int index) const;

private:
    void drawHandles(QPainter& painter);
    // The size of a label's text in the model's font: a selected tool draws
    // the same few texts at every paint, so the last ones measured are kept.
    QSizeF labelSize(const QString& text, const QFont& font) const;
    // The button's picture tinted in the colour, kept for the last colour.
    const QImage& orderButtonIcon(const QColor& colour) const;

    struct MeasuredLabel {
        QString text;
        QFont font;
        QSizeF size;
    };
    mutable std::vector<MeasuredLabel> measuredLabels_;
    mutable std::optional<std::pair<QColor, QImage>> orderButtonIcon_;
};

} // namespace quantelo
