/*
 * Keeps a drawing tool's points in screen coordinates, and hit-tests, drags and draws the tool
 * from them. An update takes each model point (time, price) through the pane's value mode and the
 * window's point converter into `screenPoints` and a flat copy of it. Hit tests read the flat copy
 * and drawing reads `screenPoints`, so both are written together. A drag runs the other way:
 * `startMoving` notes in `currentMovement` what was grabbed, and `moveTo` writes new times and
 * prices into the model. The screen points follow a drag at the next `updateScreenPoints`, which
 * therefore has to run before the tool is drawn or tested at its new place.
 */
#include "chart/tools/ToolView.h"

#include "chart/core/ChartMath.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolChartFacts.h"
#include "theme/Pen.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace quantelo {

namespace {

// A tool's Qt pen: its dashes start at each segment's first point.
QPen toolQPen(const Pen& pen) {
    QPen qPen = pen.qPen();
    qPen.setDashOffset(0);
    return qPen;
}

using ViewValueMode = ChartCashItemSeriesDataType;

// Passes when no application object exists. The shared list of view makers has no lock and relies
// on this one-thread rule.
void assertViewMainThread() {
    Q_ASSERT(QCoreApplication::instance() == nullptr ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

// Strictly between the largest finite double and its negative.
bool isDrawableCoordinate(double value) {
    // Both comparisons are false for NaN, and one of them fails for either infinity, so such a
    // coordinate counts as not drawable.
    return value < std::numeric_limits<double>::max() && value > -std::numeric_limits<double>::max();
}

ViewValueMode toolValueMode(const ChartWindow& window, const ChartCashItemSeries& series) {
    // The relative and log modes apply to the main window alone; other panes show their values
    // unchanged.
    return window.isMainWindow ? series.settings().dataType : ViewValueMode::absolute;
}

// Prices as the pane shows them, the mode and the basis read once: the
// series converters' own formulas (the same numbers to the bit), 0 without
// a basis.
class ToolValueScale {
public:
    // The basis comes from the converter that matches the mode, as log and relative each keep
    // their own. In absolute mode the relative basis is read too, but `shown` does not use it.
    ToolValueScale(ViewValueMode mode, const ChartCashItemSeriesSettings& settings) : mode_(mode) {
        const std::optional<double>& basis = mode == ViewValueMode::log
                                                 ? settings.logDataConverter.basisValue
                                                 : settings.relativeDataConverter.basisValue;
        hasBasis_ = basis.has_value();
        basis_ = basis.value_or(0.0);
    }

    // With a basis of 50, a price of 60 shows as (60 - 50) / 50 * 100 = 20 in relative mode, as
    // ln(60 / 50), about 0.182, in log mode, and as 60 in absolute mode.
    double shown(double price) const {
        switch (mode_) {
        case ViewValueMode::relative:
            if (!hasBasis_) {
                return 0;
            }
            // A basis of 0 would divide by zero below, so the answer is a fixed 100 whatever the
            // price.
            if (basis_ == 0) {
                return 100;
            }
            return (price - basis_) / basis_ * 100;
        case ViewValueMode::log:
            if (!hasBasis_) {
                return 0;
            }
            // The logarithm of 0 is minus infinity; a price of 0 is replaced by a tiny one to keep
            // the result finite.
            return std::log((price == 0 ? 1e-7 : price) / basis_);
        case ViewValueMode::absolute: break;
        }
        return price;
    }

private:
    ViewValueMode mode_;
    bool hasBasis_ = false;
    double basis_ = 0;
};

// 0 without a basis, as the converters answer.
double toolPriceOfShown(ViewValueMode mode, const ChartCashItemSeriesSettings& settings, double value) {
    // The way back from `ToolValueScale::shown`, used when a dragged point's pane value has to
    // become a price again.
    return settings.priceOfScaleValue(value, mode).value_or(0.0);
}

// The crossings of the infinite line through p1 and p2 with the edges of
// `rect`, each kept only strictly inside its edge, in the order left, right,
// top (minY), bottom (maxY). Lines parallel to an edge give infinite or
// undefined values there, never kept.
int rayEdgeCrossings(const QRectF& rect, double x1, double y1, double x2, double y2,
                     std::array<QPointF, 4>& found) {
    // For a rectangle 0..100 by 0..50 and the points (10, 10) and (20, 15), the left edge is
    // crossed at y = 5 and the bottom edge at x = 90. The right edge would need y = 55 and the top
    // edge x = -10, so the result is 2 with (0, 5) and (90, 50).
    int count = 0;
    const double minX = rect.left();
    const double maxX = rect.right();
    const double minY = rect.top();
    const double maxY = rect.bottom();
    for (const double x : {minX, maxX}) {
        const double y = (y2 - y1) * (x - x1) / (x2 - x1) + y1;
        if (minY < y && y < maxY) {
            // Each loop adds at most two points, so the four places of `found` are enough.
            found[static_cast<std::size_t>(count++)] = QPointF(x, y);
        }
    }
    for (const double y : {minY, maxY}) {
        const double x = (x2 - x1) * (y - y1) / (y2 - y1) + x1;
        if (minX < x && x < maxX) {
            found[static_cast<std::size_t>(count++)] = QPointF(x, y);
        }
    }
    return count;
}

// The squared distance a hit test rejects without measuring: well beyond a
// squared hit size, so that the rounding of the full measure can never
// make a rejected point a hit.
double clearReach(double hitTestSize) { return 4 * hitTestSize + 4; }

// Whether the point lies clearly beyond reach of the box around the
// segment, and so of the segment itself. Undefined numbers never reject.
bool clearlyBeyondBox(double x1, double y1, double x2, double y2, const QPointF& point, double hitTestSize) {
    const double px = point.x();
    const double py = point.y();
    const double minX = x1 < x2 ? x1 : x2;
    const double maxX = x1 < x2 ? x2 : x1;
    const double minY = y1 < y2 ? y1 : y2;
    const double maxY = y1 < y2 ? y2 : y1;
    // The gap is 0 within the box's span, else the distance to the nearer side. For a box 0..10 by
    // 0..5 and the point (15, 3), dx is 5 and dy is 0; with a hit size of 5 the limit is 4 * 5 + 4
    // = 24, and 25 > 24 rejects.
    const double dx = px < minX ? minX - px : (px > maxX ? px - maxX : 0.0);
    const double dy = py < minY ? minY - py : (py > maxY ? py - maxY : 0.0);
    return dx * dx + dy * dy > clearReach(hitTestSize);
}

// Whether the point lies clearly beyond reach of the whole line through
// two distinct points, and so of any part of it.
bool clearlyOffLine(double x1, double y1, double x2, double y2, const QPointF& point, double hitTestSize) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The cross product is the distance to the line times the length between the two points. For
    // (0, 0), (10, 0) and the point (5, 6) it is -60; with a hit size of 4 the test reads 3600 >
    // 20 * 100 and rejects.
    const double c = dy * (point.x() - x1) - (point.y() - y1) * dx;
    // Both sides carry the squared length, which saves a division and a root.
    return c * c > clearReach(hitTestSize) * (dx * dx + dy * dy);
}

// The two points mean something only when `twice` is set; they then keep the edge order of
// `rayEdgeCrossings`, which the vertical case of `rayPoints` relies on.
struct RayCrossing {
    bool twice = false;
    QPointF i0;
    QPointF i1;
};

RayCrossing rayCrossingOf(const QRectF& rect, double x1, double y1, double x2, double y2) {
    std::array<QPointF, 4> found;
    const int count = rayEdgeCrossings(rect, x1, y1, x2, y2, found);
    // A line that misses the rectangle has no ends to extend to. The empty rectangle used when
    // there is no window also lands here, because nothing lies strictly inside its edges.
    if (count != 2) {
        return {};
    }
    return {true, found[0], found[1]};
}

QPointF rayLeftEnd(const RayCrossing& c) { return c.i0.x() < c.i1.x() ? c.i0 : c.i1; }
QPointF rayRightEnd(const RayCrossing& c) { return c.i1.x() < c.i0.x() ? c.i0 : c.i1; }

// `registerView` keeps one row for each type, so the order of the rows does not matter to a
// lookup.
struct ToolViewRow {
    DataCacheToolToolType type;
    ToolView::Maker maker;
};
// The views of the kinds whose view classes are built: rows the tool library
// registers at start-up.
std::vector<ToolViewRow>& toolViews() {
    // Built at the first call, so a registration that runs during static initialisation already
    // finds a usable list.
    static std::vector<ToolViewRow> rows;
    return rows;
}

} // namespace

// The tool must not be null: the other methods use `dataCacheTool` without asking. The constructor
// only makes room for as many screen points as the tool has now; real positions need a window and
// a series and come with `updateScreenPoints`.
ToolView::ToolView(std::shared_ptr<DataCacheTool> tool) : dataCacheTool(std::move(tool)) {
    assertViewMainThread();
    // The hover reads and writes both for every drawing at each pointer
    // move: one allocation keeps them side by side.
    struct SelectionAndMovement {
        Selection selection;
        Movement movement;
    };
    auto state = std::make_shared<SelectionAndMovement>();
    // Both pointers share the ownership of the one allocated struct, so whoever holds either of
    // them keeps both the selection and the movement alive.
    currentSelection = std::shared_ptr<Selection>(state, &state->selection);
    currentMovement = std::shared_ptr<Movement>(state, &state->movement);
    Q_ASSERT(dataCacheTool);
    screenPoints = ScreenPoints(Point({0, 0}), dataCacheTool ? dataCacheTool->points.count() : 0);
    // Has to follow the assignment above, as it sizes and fills the flat copy from `screenPoints`.
    screenPointsChanged();
}

ToolView::~ToolView() = default;

// A type without a registered maker gets the plain `ToolView`, which draws selection marks but no
// lines of its own.
std::shared_ptr<ToolView> ToolView::makeForTool(const std::shared_ptr<DataCacheTool>& tool) {
    for (const ToolViewRow& row : toolViews()) {
        if (tool && row.type == tool->toolType) {
            return row.maker(tool);
        }
    }
    return std::make_shared<ToolView>(tool);
}

void ToolView::registerView(DataCacheToolToolType type, Maker maker) {
    assertViewMainThread();
    for (ToolViewRow& row : toolViews()) {
        if (row.type == type) {
            // A second registration of a type replaces the first, so the last one wins and the
            // list holds no duplicates.
            row.maker = maker;
            return;
        }
    }
    toolViews().push_back({type, maker});
}

// ---- Model and screen

void ToolView::screenPointsChanged() {
    // Rebuilds the flat copy from `screenPoints`. Code that replaces the screen points or changes
    // their number needs this call, or hit tests go on with the old positions.
    const int n = screenPoints.count();
    if (flatScreenPoints.size() != n) {
        flatScreenPoints.resize(n);
        ++screenPointChanges_;
    }
    for (int i = 0; i < n; ++i) {
        setFlatScreenPoint(i, screenPoints.value(i, 0), screenPoints.value(i, 1));
    }
}

double ToolView::shownValue(const ChartWindow& window, const ChartCashItemSeriesSettings& settings,
                            double price) {
    return ToolValueScale(window.isMainWindow ? settings.dataType : ViewValueMode::absolute, settings)
        .shown(price);
}

// Without a series, a window or a converter the screen points stay as they were.
void ToolView::updateScreenPoints(ChartWindow* window, ChartCashItemSeries* series, bool /*flag*/) {
    if (series == nullptr || window == nullptr || !window->pointConverter) {
        return;
    }
    const ScreenPoints& model = dataCacheTool->points;
    const int shown = screenPoints.count();
    // The writes below go by index into the flat copy, so its size must match the screen points
    // first.
    if (flatScreenPoints.size() != shown) {
        screenPointsChanged();
    }
    // The two lists may differ in length: model points beyond the screen points are not converted,
    // and screen points beyond the model keep their last position.
    const int count = std::min(model.count(), shown);
    if (count == 2) {
        // Two points with two numbers each (lines, rays, rectangles…),
        // straight through: the same numbers as the general way below.
        const Point* a = model.points[0].get();
        const Point* b = model.points[1].get();
        std::vector<double>& outA = screenPoints.points[0]->point;
        std::vector<double>& outB = screenPoints.points[1]->point;
        // A missing point or one with fewer than two numbers falls through to the general way,
        // which checks each number by itself.
        if (a != nullptr && b != nullptr && a->point.size() >= 2 && b->point.size() >= 2 &&
            outA.size() >= 2 && outB.size() >= 2) {
            const ChartCashItemSeriesSettings& settings = series->settings();
            const ToolValueScale scale(window->isMainWindow ? settings.dataType : ViewValueMode::absolute,
                                       settings);
            const std::array<double, 2> times{a->point[0], b->point[0]};
            const std::array<double, 2> values{scale.shown(a->point[1]), scale.shown(b->point[1])};
            std::array<double, 2> xs;
            std::array<double, 2> ys;
            // `keptPositions_` belongs to the view and outlives the call, so the converter is
            // handed the same storage at the next update.
            window->pointConverter->screenPointsKeepingPositions(times.data(), values.data(), 2, xs.data(),
                                                                 ys.data(), keptPositions_.data());
            outA[0] = xs[0];
            outA[1] = ys[0];
            outB[0] = xs[1];
            outB[1] = ys[1];
            // Drawing takes its positions from the vectors above and hit tests take theirs from
            // the flat copy; writing one without the other would let the tool be grabbed where it
            // is not drawn.
            setFlatScreenPoint(0, xs[0], ys[0]);
            setFlatScreenPoint(1, xs[1], ys[1]);
            return;
        }
    }
    updateScreenPointsOfModel(window, series, count);
}

// Expects what `updateScreenPoints` has checked: window, series and converter are present, `count`
// exceeds neither list, and the flat copy has its full size.
void ToolView::updateScreenPointsOfModel(ChartWindow* window, ChartCashItemSeries* series, int count) {
    const ScreenPoints& model = dataCacheTool->points;
    // First every model number and every destination, so that their loads
    // (each behind a shared point) overlap, then one conversion of them all:
    // the pane's scales are taken once, not twice a point. The numbers lie
    // on the stack for the usual few points.
    constexpr int kInline = 4;
    // Points straight into a screen point's own vector, so no such vector may be resized between
    // the collecting loop and the writing loop.
    struct Destination {
        double* out;
        std::size_t elements;
    };
    std::array<double, 4 * kInline> inlineNumbers;
    std::array<Destination, kInline> inlineDestinations;
    std::vector<double> moreNumbers;
    std::vector<Destination> moreDestinations;
    double* times = inlineNumbers.data();
    Destination* destinations = inlineDestinations.data();
    // Above four points the buffers come from the heap. They hold four numbers a point: time,
    // value, x and y.
    if (count > kInline) {
        moreNumbers.resize(4 * static_cast<std::size_t>(count));
        moreDestinations.resize(static_cast<std::size_t>(count));
        times = moreNumbers.data();
        destinations = moreDestinations.data();
    }
    // One buffer serves as four arrays laid end to end. With 3 points the times take places 0 to
    // 2, the values 3 to 5, the x 6 to 8 and the y 9 to 11.
    double* values = times + count;
    double* xs = values + count;
    double* ys = xs + count;
    for (int i = 0; i < count; ++i) {
        const Point* m = model.points[static_cast<std::size_t>(i)].get();
        std::vector<double>& out = screenPoints.points[static_cast<std::size_t>(i)]->point;
        // A missing model point is converted as time 0 and price 0, which keeps the indexes of the
        // points after it in step.
        times[i] = m != nullptr ? m->at(0) : 0.0;
        values[i] = m != nullptr ? m->at(1) : 0.0;
        destinations[i] = {out.data(), out.size()};
    }
    const ChartCashItemSeriesSettings& settings = series->settings();
    const ToolValueScale scale(window->isMainWindow ? settings.dataType : ViewValueMode::absolute, settings);
    for (int i = 0; i < count; ++i) {
        // Replaces the prices in place by the values the pane shows, which is what the converter
        // expects for y.
        values[i] = scale.shown(values[i]);
    }
    // The storage grows but never shrinks, and growing keeps the entries already there for the
    // lower indexes.
    if (keptMorePositions_.size() < static_cast<std::size_t>(count)) {
        keptMorePositions_.resize(static_cast<std::size_t>(count));
    }
    window->pointConverter->screenPointsKeepingPositions(times, values, static_cast<std::size_t>(count), xs,
                                                         ys, keptMorePositions_.data());
    // Written in place: the screen points are the view's own (copies are
    // deep); the flat copy with them. A screen point without a number keeps
    // it missing and reads 0 in the flat copy.
    for (int i = 0; i < count; ++i) {
        const Destination& to = destinations[i];
        const double x = to.elements >= 1 ? xs[i] : 0.0;
        const double y = to.elements >= 2 ? ys[i] : 0.0;
        if (to.elements >= 1) {
            to.out[0] = x;
        }
        if (to.elements >= 2) {
            to.out[1] = y;
        }
        setFlatScreenPoint(i, x, y);
    }
}

// Writes a screen position back into the model and leaves the view's own screen points to the next
// update. An index outside the model, or a missing window, series or converter, changes nothing.
void ToolView::movePoint(const QPointF& point, ChartWindow* window, int pointIndex,
                         ChartCashItemSeries* series, bool updateAdditional) {
    ScreenPoints& model = dataCacheTool->points;
    if (pointIndex < 0 || pointIndex >= model.count() || series == nullptr || window == nullptr ||
        !window->pointConverter) {
        return;
    }
    const IPointConverter& converter = *window->pointConverter;
    const ViewValueMode mode = toolValueMode(*window, *series);
    const Point* current = model.at(pointIndex);
    // The new numbers go into a copy that `setPoint` then puts in place, so the model's list takes
    // a new point instead of having its old one altered unseen. A missing point starts from an
    // empty one.
    auto moved = current != nullptr ? current->copy() : std::make_shared<Point>();
    if (movingType == MovingType::all || movingType == MovingType::onlyX) {
        moved->set(0, converter.timeFromX(point.x()));
    }
    // Undoes the two steps of an update in reverse order: y becomes a pane value, and the value
    // mode turns that into a price.
    moved->set(1, toolPriceOfShown(mode, series->settings(), converter.valueFromY(point.y())));
    model.setPoint(std::move(moved), pointIndex);
    // Asked for when a single point is dragged. When the whole tool moves, `moveTo` shifts each
    // point itself and passes false.
    if (updateAdditional) {
        updateAdditionalPoints(window, pointIndex, series);
    }
}

// Without a series there is neither a mode nor a basis, so the price is returned unchanged;
// `priceOfShown` does the same, and the two stay a matching pair.
double ToolView::shownValue(const ChartWindow& window, const ChartCashItemSeries* series, double price) {
    if (series == nullptr) {
        return price;
    }
    const ChartCashItemSeriesSettings& settings = series->settings();
    return ToolValueScale(toolValueMode(window, *series), settings).shown(price);
}

double ToolView::priceOfShown(const ChartWindow& window, const ChartCashItemSeries* series, double value) {
    if (series == nullptr) {
        return value;
    }
    return toolPriceOfShown(toolValueMode(window, *series), series->settings(), value);
}

// ---- Hit tests

bool ToolView::hitTest(const QPointF& point, const QRectF& rect) const {
    const int n = dataCacheTool->points.count();
    // A tool with fewer than two points has no segment, and its shape is not asked either.
    if (n < 2) {
        return false;
    }
    // From the flat copy, each point once; a segment starts where the last
    // ended. Points the view does not show read (0, 0).
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    const int shown = std::min(n, static_cast<int>(flatScreenPoints.size()));
    const QPointF* flat = flatScreenPoints.constData();
    double x1 = shown > 0 ? flat[0].x() : 0.0;
    double y1 = shown > 0 ? flat[0].y() : 0.0;
    // The points form an open chain: three points give the segments 0-1 and 1-2, with none from
    // the last back to the first.
    for (int i = 1; i < n; ++i) {
        const double x2 = i < shown ? flat[i].x() : 0.0;
        const double y2 = i < shown ? flat[i].y() : 0.0;
        if (hitTestSegment(x1, y1, x2, y2, rect, point, rayType)) {
            return true;
        }
        x1 = x2;
        y1 = y2;
    }
    // The shape comes last because its path has to be built, which a hit on a segment makes
    // unnecessary.
    return hasShape && shapeHit(point, rect);
}

// Gives a box around the points that `hitTest` can accept, so a pointer outside it needs no full
// test. The two belong together: a new way to hit the tool in `hitTest` must widen this box as
// well.
HitBounds ToolView::hitBounds(const QRectF& rect) const {
    // A shape's extent is not measured here, so a tool with one gets no limit.
    if (hasShape) {
        return HitBounds::unbounded();
    }
    HitBounds out;
    const int n = dataCacheTool->points.count();
    if (n < 2) {
        return out;
    }
    // The segments hitTest measures, each point read as it reads them.
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    const int shown = std::min(n, static_cast<int>(flatScreenPoints.size()));
    const auto at = [&](int i) { return i < shown ? flatScreenPoints[i] : QPointF(); };
    // Starting from reversed infinities lets the first segment set all four sides.
    out.minX = out.minY = std::numeric_limits<double>::infinity();
    out.maxX = out.maxY = -std::numeric_limits<double>::infinity();
    for (int i = 1; i < n; ++i) {
        const QPointF p1 = at(i - 1);
        const QPointF p2 = at(i);
        // Uses the extended segment, as the hit test does, so that the rays lie inside the box
        // too.
        const auto [a, b] = extendedSegment(rayType, rect, p1.x(), p1.y(), p2.x(), p2.y());
        out.minX = std::min({out.minX, a.x(), b.x()});
        out.maxX = std::max({out.maxX, a.x(), b.x()});
        out.minY = std::min({out.minY, a.y(), b.y()});
        out.maxY = std::max({out.maxY, a.y(), b.y()});
    }
    // A hit lies within the square root of the hit size of a segment; one
    // point more keeps rounding on the safe side. A size that hits nothing
    // (negative, not a number) leaves the box empty.
    const double size = dataCacheTool->hitTestSize;
    if (!(size >= 0)) {
        return HitBounds{};
    }
    // `hitTestSize` is a squared distance: a size of 25 means hits up to 5 away, and the box grows
    // by 6 on each side.
    const double reach = std::sqrt(size) + 1.0;
    out.minX -= reach;
    out.minY -= reach;
    out.maxX += reach;
    out.maxY += reach;
    // An undefined side would make comparisons with the box meaningless, so the caller is told to
    // test everything.
    if (std::isnan(out.minX) || std::isnan(out.minY) || std::isnan(out.maxX) || std::isnan(out.maxY)) {
        return HitBounds::unbounded();
    }
    return out;
}

// Out of line: the shape's path costs a frame the segments do not need.
Q_NEVER_INLINE bool ToolView::shapeHit(const QPointF& point, const QRectF& rect) const {
    if (const std::optional<QPainterPath> shape = shapePath()) {
        QPainterPath path = *shape;
        // With the winding rule, parts where an outline overlaps itself in the same direction
        // count as inside; the default odd-even rule would leave holes there.
        path.setFillRule(Qt::WindingFill);
        // The inside of a shape can be hit only within the visible rectangle.
        if (rect.contains(point) && path.contains(point)) {
            return true;
        }
    }
    return false;
}

bool ToolView::hitTestSegment(double x1, double y1, double x2, double y2, const QRectF& rect,
                              const QPointF& point, DataCacheToolRayType rayType) const {
    const double size = dataCacheTool->hitTestSize;
    // The cheap tests reject most far points before any ray is worked out. The box test suits a
    // bare segment; a ray leaves that box but never its line, so rays use the line test.
    if (rayType == DataCacheToolRayType::noRay || (x1 == x2 && y1 == y2)) {
        // The segment (a point lies on no line; its rays are none).
        if (clearlyBeyondBox(x1, y1, x2, y2, point, size)) {
            return false;
        }
    } else if (clearlyOffLine(x1, y1, x2, y2, point, size)) {
        // Rays only extend the segment along its line.
        return false;
    }
    const auto [a, b] = extendedSegment(rayType, rect, x1, y1, x2, y2);
    const double d =
        ChartMath::squaredDistanceToSegment({a.x(), a.y()}, {b.x(), b.y()}, {point.x(), point.y()});
    // Both sides are squared distances, so no root is taken. With a size of 25, a point 5 away
    // hits and one 6 away (36) does not; the early tests reject only beyond 4 * 25 + 4 = 104 and
    // leave the close cases to this line.
    return d <= size;
}

// Finds the grabbed marker, and only on a selected tool. The result is the screen point index that
// `screenPointIndex` gives, or -1; where markers overlap, the first in model order wins.
int ToolView::hitTestPoint(const QPointF& point) const {
    if (!currentSelection->isSelected()) {
        return -1;
    }
    const int n = dataCacheTool->points.count();
    for (int i = 0; i < n; ++i) {
        const int k = screenPointIndex(i);
        const QPointF at = flatScreenPoint(k);
        const double dx = at.x() - point.x();
        const double dy = at.y() - point.y();
        // The reach is a square around the point, not a circle, with its border excluded. An
        // undefined coordinate fails the comparisons and is never grabbed.
        if (-POINT_DX < dx && dx < POINT_DX && -POINT_DX < dy && dy < POINT_DX) {
            return k;
        }
    }
    return -1;
}

// Gives just the part beyond the segment, from one of its points to the rectangle's edge, so
// `drawSegment` can stroke it with another pen. For (10, 10) and (20, 15) in a rectangle 0..100 by
// 0..50, a right ray is (20, 15) to (90, 50) and a left ray (10, 10) to (0, 5).
std::pair<QPointF, QPointF> ToolView::rayPoints(DataCacheToolRayType rayType, const QRectF& rect, double x1,
                                                double y1, double x2, double y2) {
    const QPointF p1(x1, y1);
    const QPointF p2(x2, y2);
    const RayCrossing c = rayCrossingOf(rect, x1, y1, x2, y2);
    if (!c.twice || rayType == DataCacheToolRayType::noRay) {
        return {p1, p2};
    }
    const QPointF smaller = x1 < x2 ? p1 : p2;
    const QPointF larger = x2 < x1 ? p1 : p2;
    switch (rayType) {
    case DataCacheToolRayType::leftRay: return {smaller, rayLeftEnd(c)};
    case DataCacheToolRayType::rightRay: return {larger, rayRightEnd(c)};
    // The direction of this type follows the order of the points, from the first through the
    // second, while the left and right rays go by x alone.
    case DataCacheToolRayType::ray:
        if (x1 < x2) {
            return {larger, rayRightEnd(c)};
        }
        if (x2 < x1) {
            return {p2, rayLeftEnd(c)};
        }
        // Vertical: on past the second point, away from the first. The
        // crossings are found top (i0) then bottom (i1).
        return {p2, y2 > y1 ? c.i1 : c.i0};
    case DataCacheToolRayType::noRay:
    // Two rays do not fit into one pair of points; `drawSegment` asks for the left and the right
    // one separately.
    case DataCacheToolRayType::doubleRay: break;
    }
    return {p1, p2};
}

// Gives the segment and its rays as one line. The hit test, the hit bounds and the halo share it,
// so what lights up is what can be grabbed. For (10, 10) and (20, 15) in a rectangle 0..100 by
// 0..50, a double ray runs from (0, 5) to (90, 50) and a right ray from (10, 10) to (90, 50).
std::pair<QPointF, QPointF> ToolView::extendedSegment(DataCacheToolRayType rayType, const QRectF& rect,
                                                      double x1, double y1, double x2, double y2) {
    const QPointF p1(x1, y1);
    const QPointF p2(x2, y2);
    if (rayType == DataCacheToolRayType::noRay) {
        return {p1, p2};
    }
    const RayCrossing c = rayCrossingOf(rect, x1, y1, x2, y2);
    // A line that does not cross the rectangle at two edges keeps its plain segment.
    if (!c.twice) {
        return {p1, p2};
    }
    // The ends of the left and right rays, and the segment's points by x.
    const QPointF smaller = x1 < x2 ? p1 : p2;
    const QPointF larger = x2 < x1 ? p1 : p2;
    switch (rayType) {
    case DataCacheToolRayType::doubleRay: return {rayLeftEnd(c), rayRightEnd(c)};
    case DataCacheToolRayType::leftRay: return {rayLeftEnd(c), larger};
    case DataCacheToolRayType::rightRay: return {smaller, rayRightEnd(c)};
    case DataCacheToolRayType::ray:
        return {p1, rayPoints(DataCacheToolRayType::ray, rect, x1, y1, x2, y2).second};
    case DataCacheToolRayType::noRay: break;
    }
    return {p1, p2};
}

// ---- Moves

bool ToolView::startMoving(const QPointF& point, const QRectF& rect) {
    // Points are tried before the whole tool: a marker sits on the tool's own line, so the other
    // order would drag the tool whenever a point is grabbed.
    const int k = hitTestPoint(point);
    if (k >= 0) {
        currentMovement->movingPointNo = k;
        return true;
    }
    if (hitTest(point, rect)) {
        // The pointer's start position stays fixed through the drag; `moveTo` measures the whole
        // offset from it.
        currentMovement->prevX = point.x();
        currentMovement->prevY = point.y();
        currentMovement->wholeTool = true;
        return true;
    }
    return false;
}

// Continues what `startMoving` began and does nothing if neither a point nor the whole tool was
// grabbed. A grabbed point takes precedence.
void ToolView::moveTo(const QPointF& point, ChartWindow* window, ChartCashItemSeries* series) {
    if (window == nullptr) {
        return;
    }
    Movement& movement = *currentMovement;
    if (movement.movingPointNo >= 0) {
        movePoint(point, window, movement.movingPointNo, series, true);
        return;
    }
    if (!movement.wholeTool) {
        return;
    }
    // Taken at the first step, before any point has moved, and reused by the later steps.
    if (!movement.prevScreenPoints) {
        movement.prevScreenPoints = copyScreenPoints();
    }
    // Every step starts from the points at the start of the drag plus the
    // whole offset, so conversion errors never add up.
    const double dx = point.x() - movement.prevX;
    const double dy = point.y() - movement.prevY;
    const ScreenPoints& start = *movement.prevScreenPoints;
    for (int j = 0; j < start.count(); ++j) {
        // If the drag began at (100, 100) and the pointer is now at (130, 90), a point that
        // started at (50, 50) goes to (80, 40), whatever steps lay between.
        movePoint(QPointF(start.value(j, 0) + dx, start.value(j, 1) + dy), window, j, series, false);
    }
}

// ---- Drawing

void ToolView::draw(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* /*params*/) {
    // The facts are not owned by the view. If they are gone or have no chart, the tool is asked
    // with a null pointer instead.
    const std::shared_ptr<const ToolChartFacts> facts = chartFacts.lock();
    if (!dataCacheTool->isAvailable(facts && facts->hasChart ? facts.get() : nullptr)) {
        return;
    }
    // A first point with an infinite or undefined coordinate means the tool has no place on this
    // pane, so nothing is drawn.
    if (!isDrawableCoordinate(screenPoints.value(0, 0)) || !isDrawableCoordinate(screenPoints.value(0, 1))) {
        return;
    }
    // With a single point selected the markers appear without the halo, which stands for the
    // selection of the whole tool.
    if (currentSelection->selectedPointNo >= 0) {
        drawSelectionMarkers(painter, window);
    } else if (currentSelection->isSelected()) {
        drawSelection(painter, window);
    }
}

void ToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    // The halo goes first so that the markers lie on top of it.
    drawHalo(painter, window);
    drawSelectionMarkers(painter, window);
}

void ToolView::drawHalo(QPainter& painter, ChartWindow* window) {
    const int n = dataCacheTool->points.count();
    for (int i = 0; i < n; ++i) {
        // The halo closes the ring, unlike the hit test's open chain: three points give 0-1, 1-2
        // and 2-0.
        const int j = i + 1 < n ? i + 1 : 0;
        drawHaloSegment(painter, window, screenPoints.value(i, 0), screenPoints.value(i, 1),
                        screenPoints.value(j, 0), screenPoints.value(j, 1));
    }
}

void ToolView::drawHaloSegment(QPainter& painter, ChartWindow* window, double x1, double y1, double x2,
                               double y2) {
    const Pen& halo = dataCacheTool->penHalo;
    drawHaloLine(painter, window, dataCacheTool->rayType, halo.color, halo.linePattern, x1, y1, x2, y2,
                 halo.lineWidth);
}

void ToolView::drawSelectionMarkers(QPainter& painter, ChartWindow* /*window*/) {
    // Runs from the last point to the first, so the first point's marker ends up on top where
    // markers overlap.
    for (int i = dataCacheTool->points.count() - 1; i >= 0; --i) {
        const int k = screenPointIndex(i);
        drawSelectionMarker(painter, screenPoints.value(k, 0), screenPoints.value(k, 1));
    }
}

void ToolView::drawSelectionMarker(QPainter& painter, double x, double y) const {
    // `draw` has checked the first point alone, so each marker checks its own.
    if (!isDrawableCoordinate(x) || !isDrawableCoordinate(y)) {
        return;
    }
    painter.save();
    QPainterPath circle;
    circle.setFillRule(Qt::WindingFill);
    // The circle is 11 wide around the point. Half of the ring's 2-wide stroke falls outside it,
    // so the marker covers 13 in all.
    circle.addEllipse(QRectF(x - 5.5, y - 5.5, 11, 11));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(circle, QColor(Qt::white));
    QPen ring(dataCacheTool->pen.color, 2);
    painter.strokePath(circle, ring);
    painter.restore();
}

void ToolView::drawHaloLine(QPainter& painter, ChartWindow* window, DataCacheToolRayType rayType,
                            const QColor& color, const std::vector<double>& pattern, double x1, double y1,
                            double x2, double y2, double width) const {
    // Without a window the rectangle is empty, no crossing is found, and the halo covers the bare
    // segment.
    const QRectF rect = window != nullptr ? window->clientRectangle() : QRectF();
    const auto [start, end] = extendedSegment(rayType, rect, x1, y1, x2, y2);
    // Antialiased, and afterwards as it was (see drawSegment).
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (!antialiased) {
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    applyPen(painter, Pen{color, width, DashStyle::solid, pattern});
    strokeLine(painter, start, end);
    if (!antialiased) {
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

// Slot 0 holds the segment's pen and slot 1 the ray's. Sharing one slot would rebuild both pens at
// every draw whenever they differ.
struct ToolView::KeptQPens {
    struct Kept {
        Pen of;
        QPen made;
        bool valid = false;
    };
    std::array<Kept, 2> pens;
};

// The reference points into the slot and its contents change when that slot is asked for a
// different pen, so callers use it at once. `slot` must be 0 or 1.
const QPen& ToolView::keptQPen(const Pen& pen, int slot) const {
    if (!keptQPens_) {
        keptQPens_ = std::make_unique<KeptQPens>();
    }
    KeptQPens::Kept& kept = keptQPens_->pens[static_cast<std::size_t>(slot)];
    // Compares the pens by value, so an edited colour or width is noticed without any call to
    // reset. `valid` covers the first use, when an empty slot could equal the pen asked for.
    if (!kept.valid || !(kept.of == pen)) {
        kept.made = toolQPen(pen);
        kept.of = pen;
        kept.valid = true;
    }
    return kept.made;
}

// Strokes the segment, then its rays, then the halo over both. The rays are separate lines so that
// they can have their own pen.
void ToolView::drawSegment(QPainter& painter, ChartWindow* window, DataCacheToolRayType rayType,
                           const Pen& pen, const Pen* rayPen, bool showHalo, const Pen* haloPen, double x1,
                           double y1, double x2, double y2) const {
    // Antialiased, and afterwards as it was: a painter that antialiases
    // already (the tools layer's) changes no hint here, where each change
    // makes the paint engine replay its clip.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (!antialiased) {
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.setPen(keptQPen(pen, 0));
    strokeLine(painter, QPointF(x1, y1), QPointF(x2, y2));
    if (rayType != DataCacheToolRayType::noRay) {
        const QRectF rect = window != nullptr ? window->clientRectangle() : QRectF();
        painter.setPen(keptQPen(rayPen != nullptr ? *rayPen : pen, 1));
        auto strokeRay = [&](DataCacheToolRayType type) {
            // Without two crossings `rayPoints` returns the segment itself, which would then be
            // stroked a second time with the ray's pen.
            if (rayCrossingOf(rect, x1, y1, x2, y2).twice) {
                const auto [start, end] = rayPoints(type, rect, x1, y1, x2, y2);
                strokeLine(painter, start, end);
            }
        };
        if (rayType == DataCacheToolRayType::doubleRay) {
            strokeRay(DataCacheToolRayType::leftRay);
            strokeRay(DataCacheToolRayType::rightRay);
        } else {
            strokeRay(rayType);
        }
    }
    if (showHalo && haloPen != nullptr) {
        drawHaloLine(painter, window, rayType, haloPen->color, haloPen->linePattern, x1, y1, x2, y2,
                     haloPen->lineWidth);
    }
    if (!antialiased) {
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

// For a text of 40 by 12 at the point (100, 50), the text takes x 52 to 92 and y 34 to 46, and the
// plate adds 4 on the left and right: x 48 to 96.
QRectF ToolView::plateRect(const QSizeF& textSize, const QPointF& point) {
    const double w = textSize.width();
    const double h = textSize.height();
    // The text's bottom 4 above the point, its right edge 8 left of it.
    const QRectF text(point.x() - w - 8, point.y() - 4 - h, w, h);
    return QRectF(text.left() - 4, text.top(), w + 8, h);
}

double ToolView::plateCornerRadius(const QSizeF& plateSize) {
    // Corners of radius 3 need 6 of width and height; a smaller plate stays square.
    return plateSize.width() > 6 && plateSize.height() > 6 ? 3.0 : 0.0;
}

// Leaves the painter with antialiasing on and with this font and text colour set; a caller that
// needs the earlier state has to save it.
void ToolView::drawTextWithPlate(QPainter& painter, const QString& text, const QFont& font,
                                 const QColor& textColor, const QColor& plateColor, const QPointF& point) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QRectF plate = plateRect(size, point);
    // Takes the plate's side margin of 4 off again, so the text starts where `plateRect` placed
    // it.
    const QRectF textRect(plate.left() + 4, plate.top(), size.width(), size.height());
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double radius = plateCornerRadius(plate.size());
    path.addRoundedRect(plate, radius, radius);
    painter.fillPath(path, plateColor);
    painter.setFont(font);
    painter.setPen(textColor);
    // Without clipping, a glyph that reaches slightly past the measured width is not cut off.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
}

// Either fills the shape or strokes its closed outline, not both. Without a pen it uses the brush
// or pen already set on the painter; an empty list draws nothing.
void ToolView::drawFilledShape(QPainter& painter, const Pen* pen, const std::vector<QPointF>& points,
                               bool fill) {
    if (points.empty()) {
        return;
    }
    QPainterPath path(points.front());
    path.setFillRule(Qt::WindingFill);
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    if (pen != nullptr) {
        applyPen(painter, *pen);
    }
    if (fill) {
        painter.fillPath(path, pen != nullptr ? QBrush(pen->color) : painter.brush());
    } else {
        path.closeSubpath();
        painter.strokePath(path, painter.pen());
    }
}

std::optional<std::pair<QPointF, QPointF>> ToolView::arrowHead(const QPointF& from, const QPointF& to,
                                                               double headLength, double headAngle) {
    const double dx = to.x() - from.x();
    // The arc tangent covers only directions to the right, so half a turn is added for a line that
    // runs left. A vertical line divides by zero to an infinity, which gives a proper quarter
    // turn.
    double alpha = std::atan((to.y() - from.y()) / dx);
    if (dx < 0) {
        alpha += std::numbers::pi;
    }
    // Happens when both points coincide (0 / 0): such an arrow has no direction and so no head.
    if (std::isnan(alpha)) {
        return std::nullopt;
    }
    // Turns the direction around, so that the head's corners lie behind the tip. From (0, 0) to
    // (10, 0) with length 5 and an angle of 30 degrees, the corners are about (5.67, 2.5) and
    // (5.67, -2.5).
    const double a = std::numbers::pi - alpha;
    const QPointF h1(to.x() + std::cos(a + headAngle) * headLength,
                     to.y() - std::sin(a + headAngle) * headLength);
    const QPointF h2(to.x() + std::cos(a - headAngle) * headLength,
                     to.y() - std::sin(a - headAngle) * headLength);
    return std::make_pair(h1, h2);
}

void ToolView::drawArrow(QPainter& painter, const Pen* pen, const QPointF& from, const QPointF& to,
                         double headLength, double headAngle) {
    if (pen != nullptr) {
        applyPen(painter, *pen);
    }
    // The line runs to the very tip and the filled head is painted over its end.
    strokeLine(painter, from, to);
    const auto head = arrowHead(from, to, headLength, headAngle);
    if (!head) {
        return;
    }
    QPainterPath triangle(to);
    triangle.setFillRule(Qt::WindingFill);
    triangle.lineTo(head->first);
    triangle.lineTo(head->second);
    triangle.closeSubpath();
    // Without a pen the head is white, while the line above keeps the painter's current pen.
    painter.fillPath(triangle, pen != nullptr ? pen->color : QColor(Qt::white));
}

void ToolView::strokeLine(QPainter& painter, const QPointF& from, const QPointF& to) {
    // A line, not a path: the paint engine strokes lines without building
    // and filling an outline.
    painter.drawLine(QLineF(from, to));
}

// Builds a new Qt pen at each call, unlike `keptQPen`, which needs a view to keep it in.
void ToolView::applyPen(QPainter& painter, const Pen& pen) { painter.setPen(toolQPen(pen)); }

} // namespace quantelo
