#pragma once

#include "chart/core/KeptBarPosition.h"
#include "chart/tools/DataCacheToolRayType.h"
#include "chart/tools/DataCacheToolToolType.h"
#include "chart/tools/Point.h"

#include <QColor>
#include <QCursor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFont;
class QPainter;
class QPen;

namespace quantelo {

class ChartCashItemSeries;
class ChartCashItemSeriesSettings;
class ChartWindow;
class ChartWindowContainerBase;
class DataCacheTool;
struct ChartRendererDrawingAdvancedParams;
struct Pen;
struct ToolChartFacts;

// How far a tool is picked: a raw value of 2 or more counts as selected.
enum class SelectionState { none, hovered, selected };

// The selection of one view, driven by the tool renderer.
struct Selection {
    SelectionState currentState = SelectionState::none;
    // The handle under the mouse while selected; -1 for none.
    int selectedPointNo = -1;

    bool isSelected() const {
        return static_cast<int>(currentState) >= static_cast<int>(SelectionState::selected);
    }
};

// The moving state of one view, from the press on it to the release.
// What the hover reads and writes for every drawing comes first.
struct Movement {
    bool wholeTool = false;
    bool creationState = false;
    // The handle being moved; -1 for none.
    int movingPointNo = -1;
    bool isMovingRightNow = false;
    QPointF currentMousePosition;
    QPointF lastMousePosition;
    // Where a whole-tool move started, and the screen points then.
    double prevX = 0;
    double prevY = 0;
    std::optional<ScreenPoints> prevScreenPoints;
};

// Which coordinates of a moved point follow the mouse: with onlyY the time
// stays and only the price follows.
enum class MovingType { all, onlyX, onlyY };

// The clickable blocks a tool view draws (the position tool's order button).
enum class EToolBlock { orderEntry };

// A clickable block of a tool view; its members belong to the views that
// make blocks.
class ToolBlock {
public:
    virtual ~ToolBlock() = default;
};

// A box of screen points, edges included, outside which a view's hit test
// answers no: what the tool renderer's hover keeps of each drawing between
// passes. `anywhere` when the view cannot bound its hits; empty (a minimum
// above its maximum) when nothing hits it.
struct HitBounds {
    double minX = 0;
    double minY = 0;
    double maxX = -1;
    double maxY = -1;
    bool anywhere = false;

    static HitBounds unbounded() {
        HitBounds out;
        out.anywhere = true;
        return out;
    }
    bool mayHold(double x, double y) const {
        return anywhere || (minX <= x && x <= maxX && minY <= y && y <= maxY);
    }
};

// A cursor that applies inside a rectangle.
struct CursorRect {
    QRectF rect;
    QCursor cursor;
};

// The on-screen side of one drawing tool in one pane: the screen points of
// the model's points, drawing, hit tests, and mouse moves turned back into
// model points. Coordinates are the chart view's (Qt's: y grows downwards, a
// higher price lies higher on the screen). The base draws only the
// selection (halo and handles); the tool views draw the tool and then apply
// the same rule. Main thread only.
class ToolView {
public:
    explicit ToolView(std::shared_ptr<DataCacheTool> tool);
    virtual ~ToolView();
    ToolView(const ToolView&) = delete;
    ToolView& operator=(const ToolView&) = delete;

    // Half the side of the open square in which a handle is grabbed.
    static constexpr double POINT_DX = 9.0;

    // The hover reads these and the flat screen points below for every
    // drawing at each pointer move: they come first, side by side.
    std::shared_ptr<DataCacheTool> dataCacheTool;
    // Both in one block of memory (see the constructor).
    std::shared_ptr<Selection> currentSelection;
    std::shared_ptr<Movement> currentMovement;

protected:
    // (x, y) of each screen point, side by side in the view: the hit tests
    // run over every drawing at each pointer move, and reading them through
    // the shared points cost a chain of dependent loads per drawing. Written
    // with screenPoints by updateScreenPoints and screenPointsChanged.
    QVarLengthArray<QPointF, 4> flatScreenPoints;

public:
    // One (x, y) per model point at construction.
    ScreenPoints screenPoints;
    MovingType movingType = MovingType::all;
    std::map<EToolBlock, std::shared_ptr<ToolBlock>> eToolBlocks;
    int priority = 0;
    // The facts of the chart the view is drawn on, as its tool renderer
    // took them at its last pass; none outside a renderer.
    std::weak_ptr<const ToolChartFacts> chartFacts;

    // The view class of the model's kind; the base view for kinds whose view
    // is not built yet.
    static std::shared_ptr<ToolView> makeForTool(const std::shared_ptr<DataCacheTool>& tool);
    using Maker = std::shared_ptr<ToolView> (*)(const std::shared_ptr<DataCacheTool>&);
    // Adds (or replaces) the view class of a kind; the tool library registers
    // its rows at start-up, main thread.
    static void registerView(DataCacheToolToolType type, Maker maker);

    // ---- Virtual operations
    // Model to screen; nothing without a series or a point converter. The
    // count of screen points never changes here.
    virtual void updateScreenPoints(ChartWindow* window, ChartCashItemSeries* series, bool flag);
    virtual void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params);
    // The closed outline of a filled tool: a point inside it hits the tool.
    // A class that overrides it sets hasShape.
    virtual std::optional<QPainterPath> shapePath() const { return std::nullopt; }
    // Whether the point lies on a segment between consecutive points (with
    // the tool's rays) or inside its shape; `rect` is the client rectangle.
    virtual bool hitTest(const QPointF& point, const QRectF& rect) const;
    // Where hitTest can answer yes for the client rectangle `rect`, from the
    // screen points as they stand: the base's segments (with their rays)
    // widened by the hit size; unbounded for a shape. A class that overrides
    // hitTest overrides this too (unbounded when it cannot tell).
    virtual HitBounds hitBounds(const QRectF& rect) const;
    virtual bool hitTestSegment(double x1, double y1, double x2, double y2, const QRectF& rect,
                                const QPointF& point, DataCacheToolRayType rayType) const;
    // Which screen point shows model point i.
    virtual int screenPointIndex(int pointIndex) const { return pointIndex; }
    // The handle under the point while selected; -1 for none.
    virtual int hitTestPoint(const QPointF& point) const;
    virtual bool processClick(const QPointF& /*point*/) { return false; }
    virtual bool startMoving(const QPointF& point, const QRectF& rect);
    virtual void moveTo(const QPointF& point, ChartWindow* window, ChartCashItemSeries* series);
    // Screen to model for one point; the screen points follow at the next
    // updateScreenPoints.
    virtual void movePoint(const QPointF& point, ChartWindow* window, int pointIndex,
                           ChartCashItemSeries* series, bool updateAdditional);
    // Recomputes the points a tool derives from others after point
    // `pointIndex` changed (-1: all).
    virtual void updateAdditionalPoints(ChartWindow* /*window*/, int /*pointIndex*/,
                                        ChartCashItemSeries* /*series*/) {}
    virtual ScreenPoints copyScreenPoints() const { return screenPoints.copy(); }
    // Once, right after the view was made for a tool put on a pane.
    virtual void onCreated(ChartWindow* /*window*/, ChartWindowContainerBase* /*container*/,
                           ChartCashItemSeries* /*series*/, bool /*isNew*/) {}
    virtual void drawSelection(QPainter& painter, ChartWindow* window);
    virtual void drawSelectionMarkers(QPainter& painter, ChartWindow* window);
    virtual void drawHalo(QPainter& painter, ChartWindow* window);
    virtual void drawHaloSegment(QPainter& painter, ChartWindow* window, double x1, double y1, double x2,
                                 double y2);

    // A price as the pane shows it (what its converter takes): relative or
    // logarithmic in a main pane by the series settings, else the price; the
    // same numbers updateScreenPoints gives the points.
    static double shownValue(const ChartWindow& window, const ChartCashItemSeriesSettings& settings,
                             double price);

    // Code that writes screenPoints itself (not through updateScreenPoints)
    // calls this afterwards: the hit tests read the view's flat copy of them.
    void screenPointsChanged();
    // Counts the changes of any view's flat screen points, on the main
    // thread: a hover that kept the drawings' bounds looks at them again
    // once it moved.
    static std::uint64_t screenPointChanges() { return screenPointChanges_; }

private:
    static inline std::uint64_t screenPointChanges_ = 0;
    // Writes point `index` of the flat copy, counting a change.
    void setFlatScreenPoint(int index, double x, double y) {
        QPointF& at = flatScreenPoints[index];
        if (at.x() != x || at.y() != y) {
            at = QPointF(x, y);
            ++screenPointChanges_;
        }
    }

    // updateScreenPoints of the model's first `count` points, any count.
    void updateScreenPointsOfModel(ChartWindow* window, ChartCashItemSeries* series, int count);

    // The bar positions of a two-point tool's times as the last update found
    // them: the next update takes them while the times and the series' time
    // line stay (the converter checks both), instead of searching the series
    // at every repaint.
    std::array<KeptBarPosition, 2> keptPositions_{};
    // The same for the points of other tools (by point, grown on use).
    std::vector<KeptBarPosition> keptMorePositions_;
    // The Qt pens drawSegment last made of its line and ray pens, with the
    // pens they were made of: a repaint with the same pens makes none.
    struct KeptQPens;
    const QPen& keptQPen(const Pen& pen, int slot) const;
    mutable std::unique_ptr<KeptQPens> keptQPens_;

public:
    // A restored tool joined a pane.
    void didAddToChart(ChartWindow* window, ChartWindowContainerBase* container,
                       ChartCashItemSeries* series) {
        onCreated(window, container, series, false);
    }

    // ---- Shared drawing of the views
    // One tool line with its rays (rayPen, else pen) and, when asked, its
    // halo; antialiased, the painter's hint left as it was (as for the halo
    // line).
    void drawSegment(QPainter& painter, ChartWindow* window, DataCacheToolRayType rayType, const Pen& pen,
                     const Pen* rayPen, bool showHalo, const Pen* haloPen, double x1, double y1, double x2,
                     double y2) const;
    // One halo stroke along the line extended by the ray type.
    void drawHaloLine(QPainter& painter, ChartWindow* window, DataCacheToolRayType rayType,
                      const QColor& color, const std::vector<double>& pattern, double x1, double y1,
                      double x2, double y2, double width) const;
    // One selection handle: a white disc 11 across ringed in the tool's colour.
    void drawSelectionMarker(QPainter& painter, double x, double y) const;

    // The part of the line through p1 and p2 that a ray of the type (not
    // doubleRay) covers inside `rect`; (p1, p2) when the line crosses the
    // rectangle's edges other than exactly twice. A vertical `ray` runs from
    // the second point on, away from the first.
    static std::pair<QPointF, QPointF> rayPoints(DataCacheToolRayType rayType, const QRectF& rect, double x1,
                                                 double y1, double x2, double y2);
    // The segment a hit test measures and a halo strokes: the two points
    // extended inside `rect` by the ray type; the bare segment when the line
    // misses the rectangle.
    static std::pair<QPointF, QPointF> extendedSegment(DataCacheToolRayType rayType, const QRectF& rect,
                                                       double x1, double y1, double x2, double y2);

    // Text on a plate above-left of the point: the plate's right edge 4 left
    // of it, its bottom 4 above it.
    static void drawTextWithPlate(QPainter& painter, const QString& text, const QFont& font,
                                  const QColor& textColor, const QColor& plateColor, const QPointF& point);
    // The plate of a text of `textSize` at the point, and its corner radius
    // (3 when wider and higher than 6, else square).
    static QRectF plateRect(const QSizeF& textSize, const QPointF& point);
    static double plateCornerRadius(const QSizeF& plateSize);
    // The path through the points: filled in the pen's colour, or closed and
    // stroked. Without a pen the painter's own brush or pen.
    static void drawFilledShape(QPainter& painter, const Pen* pen, const std::vector<QPointF>& points,
                                bool fill);
    // A shaft and a filled head at `to` (none when the ends coincide).
    static void drawArrow(QPainter& painter, const Pen* pen, const QPointF& from, const QPointF& to,
                          double headLength, double headAngle);
    // The arrow's head corners; none when the ends coincide.
    static std::optional<std::pair<QPointF, QPointF>> arrowHead(const QPointF& from, const QPointF& to,
                                                                double headLength, double headAngle);
    static void strokeLine(QPainter& painter, const QPointF& from, const QPointF& to);
    // Colour, width and the pen's dash lengths at phase 0.
    static void applyPen(QPainter& painter, const Pen& pen);

protected:
    // A price as the pane shows it (its percent or logarithm in a main pane
    // shown so), and back: what the base view converts with. Without a
    // series, the price itself.
    static double shownValue(const ChartWindow& window, const ChartCashItemSeries* series, double price);
    static double priceOfShown(const ChartWindow& window, const ChartCashItemSeries* series, double value);

    // The base hit test's inside of the shape.
    bool shapeHit(const QPointF& point, const QRectF& rect) const;
    // Set by a view class that overrides shapePath: the base hit test asks
    // for the shape only then (it runs for every drawing at each pointer
    // move, and the others have none).
    bool hasShape = false;
    // Point `index` of the flat copy; (0, 0) outside it.
    QPointF flatScreenPoint(int index) const {
        return index >= 0 && index < flatScreenPoints.size() ? flatScreenPoints[index] : QPointF();
    }
};

} // namespace quantelo
