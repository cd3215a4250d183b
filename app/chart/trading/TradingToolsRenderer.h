#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/trading/TradingToolKey.h"
#include "theme/Pen.h"

#include <QColor>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quantelo {

class ChartWindow;
class CommonToolView;
class DataCache;
class NotificationCenter;
class Settings;
class SymbolInfo;

// The positions, working orders and alerts drawn on a chart: its root tool
// views by key (each parent view holds its children), the state of the
// pointer over them, the overlay's switches and the colours and pens every
// tool view reads. `rebuildTools` does nothing until the overlay fills
// `commonTools` from the session. Main thread only.
class TradingToolsRenderer : public ChartBaseRenderer {
public:
    // What the renderer reads of its chart; each part may be empty.
    struct ChartLink {
        // The chart's main pane.
        std::function<ChartWindow*()> mainWindow;
        // The instrument of the chart's model.
        std::function<std::shared_ptr<const SymbolInfo>()> symbol;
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
    };

    // The pens and colours from the palette now applied; both fit switches
    // off, so the renderer starts outside the pane's auto-scale.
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

    // Rebuilds the drawn positions, orders and alerts after a switch changed.
    virtual void rebuildTools() {}
    // Whether a pass may draw anything (the layer under it is then kept).
    virtual bool drawsAnything() const { return !commonTools.empty(); }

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
    // Whether prices are formatted by the user's region.
    bool regionalFormatting() const {
        return !services.disableRegionalFormattingNumbers || !services.disableRegionalFormattingNumbers();
    }

private:
    void fitChanged() {
        setUseInAutoScale(fitOrdersPositions || fitAlerts);
        rebuildTools();
    }
};

} // namespace quantelo
