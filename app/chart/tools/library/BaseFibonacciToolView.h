#pragma once

#include "chart/tools/ToolView.h"
#include "chart/tools/library/FibonacciDataFormat.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <string>

class QColor;

namespace quantelo {

class BaseFibonacciDataCacheTool;
class ChartCashItemSeriesSettings;
class FibonacciLevelOptions;
class IPointConverter;
struct Pen;

// What the five Fibonacci views share: the levels drawn first (the tool's
// own drawing, highlighted and without labels for the selection), then the
// base view's handles; the label text of a level and its plate. Geometry
// and label placement are worked out with y measured up from the pane's
// bottom (price_up_frame) and flipped once to be drawn; what a level keeps
// for the hit test is in the view's own coordinates. Main thread only.
class BaseFibonacciToolView : public ToolView {
public:
    using ToolView::ToolView;

    void draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params) override;
    void drawSelection(QPainter& painter, ChartWindow* window) override;

    // The tool's own drawing of its construction lines, levels and labels;
    // the base draws nothing.
    virtual void drawLevels(QPainter& painter, ChartWindow* window, bool highlighted);
    // The label of level `level` for the anchors `points` (time, price) in
    // the format (none: the tool's own): none for another model, a tool
    // without an instrument or the format none.
    virtual std::optional<QString> levelText(std::optional<FibonacciDataFormat> format, double level,
                                             const ScreenPoints& points) const;
    // The text on its plate beside (x, y): horizontal, or turned by `angle`
    // (radians, counter-clockwise with y up) about the anchor.
    virtual void drawLevelLabel(QPainter& painter, ChartWindow* window, const QString& text,
                                std::optional<double> angle, const QFont& font, const QColor& textColor,
                                double x, double secondX, double y);

    // Where a horizontal label of `size` is put for the anchor (x, y) and
    // the line's other end `secondX` in the pane `rect`, in the view's
    // coordinates: the text's rectangle.
    static QRectF horizontalLabelRect(const QRectF& rect, const QSizeF& size, double x, double secondX,
                                      double y, DataCacheToolRayType rayType);
    // The plate of a text rectangle, 4 wider on each side.
    static QRectF labelPlate(const QRectF& textRect) { return textRect.adjusted(-4, 0, 4, 0); }

    // The price of a level between the first two anchors (time, price): 0 at
    // anchor 1, 100 at anchor 0.
    static double retracementPrice(const ScreenPoints& points, double level);
    // A percentage as a label writes it: two decimals in the locale.
    static QString percentText(double level, const std::optional<std::string>& locale);

    // The locale numbers are written in: none when the chart turns regional
    // formats off, else the user's.
    std::optional<std::string> labelLocale() const;

protected:
    // What a drawing pass of the levels needs of its pane; none when a part
    // of it is missing.
    struct LevelPane {
        QRectF rect;
        const ChartWindow* window = nullptr;
        const ChartCashItemSeriesSettings* settings = nullptr;
        const IPointConverter* converter = nullptr;
    };
    std::optional<LevelPane> levelPane(ChartWindow* window);
    // The screen y of a price, as the anchors are converted.
    static double levelY(const LevelPane& pane, double price);
    const BaseFibonacciDataCacheTool* fibonacciTool() const;
    // The screen point `index` (0 when missing).
    QPointF anchor(int index) const { return {screenPoints.value(index, 0), screenPoints.value(index, 1)}; }
    // Whether the ray type runs to the left.
    static bool raysLeft(DataCacheToolRayType rayType) {
        return rayType == DataCacheToolRayType::doubleRay || rayType == DataCacheToolRayType::leftRay;
    }
    // A construction line: penGeneratix with the ray type, no halo.
    void drawConstruction(QPainter& painter, ChartWindow* window, DataCacheToolRayType rayType, QPointF from,
                          QPointF to) const;

    // A horizontal level at y from xStart to xEnd, with the tool's rays:
    // drawn and kept ([xStart, y, xEnd]) only strictly inside the pane, else
    // its kept geometry is cleared.
    void drawHorizontalLevel(QPainter& painter, ChartWindow* window, const QRectF& rect,
                             FibonacciLevelOptions& level, const Pen& pen, bool highlighted, double y,
                             double xStart, double xEnd) const;
    // The x a horizontal label is tested against the pane's right edge with.
    static double labelTestX(const QRectF& rect, double xStart, double xEnd);
    // Whether the point lies on a kept horizontal level (with the rays).
    bool hitTestHorizontalLevels(const QPointF& point, const QRectF& rect) const;
    // Clears the kept geometry of every level.
    void clearLevelGeometry() const;

private:
    // The size of a label's text in the font (its advance and the font's
    // height), measured once: a level's text mostly stays from one paint to
    // the next. Another font measures afresh.
    QSizeF labelSize(const QString& text, const QFont& font);

    // Whether the chart of the pass drawn last turns regional formats off.
    bool regionalOff_ = false;
    // The widths of the texts measured in measuredFont_, and its height.
    QFont measuredFont_;
    double measuredHeight_ = -1;
    QHash<QString, double> measuredWidths_;
};

} // namespace quantelo
