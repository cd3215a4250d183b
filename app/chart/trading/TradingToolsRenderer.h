#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/trading/TradingToolKey.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/Decimal.h"
#include "platform/NotificationCenter.h"
#include "properties/model/EPropertyGroupID.h"
#include "protocol/OrderEnums.h"
#include "theme/Pen.h"

#include <QColor>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quantelo {

struct Account;
struct AlortModel;
class AlortToolView;
class ChartTradingDelegate;
class ChartWindow;
class CommonToolView;
class MarketOperation;
struct MarginLeverage;
class DataCache;
struct Notification;
class Order;
class OrderToolView;
class Position;
class PositionToolView;
class Settings;
class SymbolInfo;

// The positions, working orders and alerts drawn on a chart: its root tool
// views by key (each parent view holds its children), kept in step with the
// session's trading notifications, the state of the pointer over them, the
// overlay's switches and the colours and pens every tool view reads. A drag
// ends in one change handed to the chart's trading delegate; the new state
// comes back through the notifications. Main thread only.
class TradingToolsRenderer : public ChartBaseRenderer,
                             public std::enable_shared_from_this<TradingToolsRenderer> {
public:
    // What the renderer reads of its chart; each part may be empty.
    struct ChartLink {
        // The chart's main pane.
        std::function<ChartWindow*()> mainWindow;
        // The instrument of the chart's model.
        std::function<std::shared_ptr<const SymbolInfo>()> symbol;
        // The chart's trading delegate; none while no trade panel trades
        // for the chart.
        std::function<ChartTradingDelegate*()> tradingDelegate;
        // The account of the chart's model.
        std::function<std::shared_ptr<const Account>()> account;
        // The instrument's price at a point of the main pane, by the series'
        // data type; none without one. Empty: the pane's scale value.
        std::function<std::optional<double>(QPointF)> priceAt;
        // Repaints the chart; the flags as `Chart::refresh` takes them.
        std::function<void(bool forcePriceScale, bool forceTools)> refresh;
        // Repaints the layer the tools are drawn on, and nothing else.
        std::function<void()> refreshToolsLayer;
    };
    // What the overlay reads of the session and the application, filled by
    // the chart panel from its context (in tests, by fakes). An empty member
    // answers as if there were nothing: no orders, positions or alerts, the
    // settings' defaults, no notifications, regional number formatting on.
    struct Services {
        // The session's orders, positions and alerts.
        std::function<std::shared_ptr<const DataCache>()> dataCache;
        std::shared_ptr<Settings> settings;
        // The centre the session's trading notifications are posted on.
        std::shared_ptr<NotificationCenter> notifications;
        // The setting that formats numbers without the user's region.
        std::function<bool()> disableRegionalFormattingNumbers;
        // The leverages offered for an order or a position (a builder made
        // from it); empty without them.
        std::function<std::vector<MarginLeverage>(const MarketOperation&)> leverageValues;
        // Whether the stop loss and take profit of such an order are offsets.
        std::function<bool(const MarketOperation&, OrderType)> isSlTpInOffset;
        // The profit of closing a quantity opened at one price at another,
        // in the account's asset; none when it cannot be computed.
        std::function<std::optional<double>(const SymbolInfo&, const Account&, MarketOperationType side,
                                            double quantity, double openPrice, double closePrice)>
            profit;
        // Stop losses are stop-limit orders (the setting, when the broker
        // offers it).
        std::function<bool()> useStopLimitInsteadStop;
        // The distance of a stop-limit stop loss's limit from its stop.
        std::function<Decimal()> limitOffsetTicks;
        // Protective prices are entered as offsets.
        std::function<bool()> priceInOffset;
        // Distances are shown in ticks or in points.
        std::function<OffsetType()> offsetType;
        // Quantities are shown in lots.
        std::function<bool()> showQuantityInLots;
    };

    // The pens and colours from the palette now applied; both fit switches
    // off, so the renderer starts outside the pane's auto-scale. Observes the
    // services' notification centre until it goes.
    TradingToolsRenderer(ChartLink chart, Services services);
    ~TradingToolsRenderer() override;

    // ---- The pointer over the tools
    QPointF lastMouseDownLocation;
    // The distance in points a press moves before it drags.
    double minDistanceIfDrag = 4.0;
    std::shared_ptr<CommonToolView> hoveredTool;
    std::shared_ptr<CommonToolView> modifyingTool;
    // The grab offset of the dragged tool.
    double toolYOffset = 0;
    // The root tools; their children are reached through them.
    std::unordered_map<TradingToolKey, std::shared_ptr<CommonToolView>> commonTools;
    ChartLink chart;
    Services services;

    // ---- Switches
    // Orders and positions, respectively price alerts, join the main pane's
    // auto-scaled range while set. Change them through the setters.
    bool fitOrdersPositions = false;
    bool fitAlerts = false;
    bool showOrders = true;
    bool showPositions = true;
    bool showAlerts = true;
    // Labels start at the pane's left edge rather than at the bar of the
    // order's creation.
    bool showVisualTradingOnLeftSide = true;

    // ---- Colours and pens by kind and side. The four pens (positionBuyPen,
    // positionSellPen, orderBuyPen, orderSellPen) are replaced through their
    // setters, which derive the kind's other four values from them.
    QColor dividerPositionBuyColor;
    QColor hoveredPositionBuyBkg;
    QColor noHoveredPositionBuyBkg;
    Pen notHoveredPositionBuyPen;
    Pen positionBuyPen;
    QColor dividerPositionSellColor;
    QColor hoveredPositionSellBkg;
    QColor noHoveredPositionSellBkg;
    Pen notHoveredPositionSellPen;
    Pen positionSellPen;
    QColor dividerOrderBuyColor;
    QColor hoveredOrderBuyBkg;
    QColor noHoveredOrderBuyBkg;
    Pen notHoveredOrderBuyPen;
    Pen orderBuyPen;
    QColor dividerOrderSellColor;
    Pen notHoveredOrderSellPen;
    QColor hoveredOrderSellBkg;
    QColor noHoveredOrderSellBkg;
    Pen orderSellPen;

    bool tapStarted = false;
    bool isDragging = false;

    void setPositionBuyPen(const Pen& pen);
    void setPositionSellPen(const Pen& pen);
    void setOrderBuyPen(const Pen& pen);
    void setOrderSellPen(const Pen& pen);

    // What a kind derives from its pen, in this order: the not-hovered pen
    // (the pen's width and style, its colour at alpha 0.7, the style's dash
    // lengths at that width), the hovered background (the pen's colour), the
    // not-hovered background (the not-hovered pen's colour) and the divider
    // (the hovered background 0.4 darker in each of red, green and blue). A
    // colour that cannot be had (an invalid one) leaves its value as it was.
    static void deriveFromPen(const Pen& pen, Pen& notHoveredPen, QColor& hoveredBackground,
                              QColor& notHoveredBackground, QColor& dividerColor);

    // Makes the tool set anew from the data cache: the working orders (with
    // orders hidden, only the closing orders that feed their positions), the
    // positions and the alerts of the chart's account and instrument. Views
    // under keys still produced are kept (with their hover, selection and
    // priority); a dropped dragged view ends the drag. Refreshes the chart.
    virtual void rebuildTools();
    // Whether a pass may draw anything (the layer under it is then kept).
    virtual bool drawsAnything() const { return !commonTools.empty(); }

    // ---- Membership and the tools of one object
    // The order or position is of the chart's account and tradable.
    bool belongsToChart(const MarketOperation& operation) const;
    // The alert is of the chart's account and instrument.
    bool belongsToChart(const AlortModel& alort) const;
    // Makes or updates the tool of one object and answers it (filed under
    // its key), or none when the object has no tool on this chart. The tool
    // leaves its modifying state.
    std::shared_ptr<PositionToolView> updatePositionTools(const std::shared_ptr<const Position>& position);
    std::shared_ptr<OrderToolView> updateOrderTools(const std::shared_ptr<const Order>& order);
    std::shared_ptr<AlortToolView> updateAlortTools(const std::shared_ptr<const AlortModel>& alort);
    // Drops the tool of the object; a closing order empties its position's
    // protective child instead.
    void removePositionTool(const MarketOperation& position);
    void removeOrderTool(const Order& order);
    void removeAlortTool(const AlortModel& alort);

    // ---- The session's notifications
    void orderChanged(const Notification& notification);
    void orderRemoved(const Notification& notification);
    void positionChanged(const Notification& notification);
    // A valuation pass: the position tools take the records it published.
    void profitsUpdated();
    // Whether the session counts the positions' balances in the server
    // currency.
    bool plInServerCurrency() const;
    void alortChanged(const Notification& notification);
    void orderActionInnerRefuse(const Notification& notification);
    void positionActionInnerRefuse(const Notification& notification);
    void alortActionInnerRefuse(const Notification& notification);
    void processBusinessReject(const Notification& notification);
    void finishTransfer();

    // ---- The renderer's contract
    void rebuild() override { rebuildTools(); }
    // The prices of the enabled kinds (alerts with fitAlerts, the others with
    // fitOrdersPositions); min and max start at ±the greatest double. True.
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;
    DynPropertyList properties() override;

    // ---- The pointer
    bool processMouseDown(ChartMouseEvent& event) override;
    // Hover: the topmost tool under the pointer alone shows it.
    bool processMouseMove(ChartMouseEvent& event) override;
    // Within minDistanceIfDrag of the press nothing moves (consumed); the
    // first event past it picks the topmost draggable tool, the next move it.
    bool processMouseDragged(ChartMouseEvent& event) override;
    // A press without a drag is a click; a drag's release drops the tool.
    bool processMouseUp(ChartMouseEvent& event) override;
    std::optional<QString> getTooltip(ChartMouseEvent& event) override;
    // Whether any tool's hover changed; hoveredTool is the topmost hovered.
    bool updateHoveredTool(QPointF location);
    // Picks (the first call of a drag) or moves the dragged tool.
    bool dragTool(QPointF location);

    // The root tools in drawing order: the inactive ones by ascending
    // priority, then the active ones.
    std::vector<std::shared_ptr<CommonToolView>> toolsInDrawingOrder() const;
    // Draws every root tool in drawing order; each draws its children.
    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;

    // A fit switch set: the renderer takes part in auto-scale while either
    // is on, and its tools are rebuilt.
    void setFitOrdersPositions(bool value) {
        fitOrdersPositions = value;
        fitChanged();
    }
    void setFitAlerts(bool value) {
        fitAlerts = value;
        fitChanged();
    }

    // ---- What the tool views read through the renderer
    ChartWindow* mainWindow() const { return chart.mainWindow ? chart.mainWindow() : nullptr; }
    std::shared_ptr<const SymbolInfo> symbol() const { return chart.symbol ? chart.symbol() : nullptr; }
    std::shared_ptr<const Account> account() const { return chart.account ? chart.account() : nullptr; }
    ChartTradingDelegate* tradingDelegate() const {
        return chart.tradingDelegate ? chart.tradingDelegate() : nullptr;
    }
    // The settings' reads; their defaults while a service is empty.
    bool useStopLimitInsteadStop() const {
        return services.useStopLimitInsteadStop && services.useStopLimitInsteadStop();
    }
    Decimal limitOffsetTicks() const;
    bool priceInOffset() const { return services.priceInOffset && services.priceInOffset(); }
    OffsetType offsetType() const;
    bool showQuantityInLots() const { return !services.showQuantityInLots || services.showQuantityInLots(); }
    // Whether prices are formatted by the user's region.
    bool regionalFormatting() const {
        return !services.disableRegionalFormattingNumbers || !services.disableRegionalFormattingNumbers();
    }

private:
    // The topmost tool under the location that may be dragged, prepared
    // to move; none.
    std::shared_ptr<CommonToolView> pickTool(QPointF location);
    void moveTool(QPointF location);
    bool dropTool();
    // The dragged tool back at its stored price.
    void revertModifying(const std::shared_ptr<CommonToolView>& tool);
    // Drops the root tool under the key; the drag and the hover end with it.
    void eraseTool(const TradingToolKey& key);
    // Whether the tool is in the set, as a root or a child.
    bool holdsTool(const CommonToolView* tool) const;
    std::shared_ptr<const DataCache> dataCache() const;
    // The main users account allows price alerts.
    bool alertsAllowed() const;
    void refreshChart(bool flags) const;
    void markToolsLayer() const;
    // A bool setting's row.
    std::shared_ptr<DynProperty> switchRow(const char* key, bool value, EPropertyGroupID group,
                                           bool TradingToolsRenderer::*field, bool rebuilds);
    std::shared_ptr<DynProperty> penRow(const char* key, const char* captionKey, const Pen& pen,
                                        void (TradingToolsRenderer::*setter)(const Pen&));

    std::vector<ObserverRegistration> observers_;

    void fitChanged() {
        setUseInAutoScale(fitOrdersPositions || fitAlerts);
        rebuildTools();
    }
};

} // namespace quantelo
