/*
 * Turns Qt painting calls into a list that a test can inspect. A QPainter opened on the device
 * gets the engine from paintEngine(), reports pen, brush and hint changes through updateState,
 * then calls the draw functions, which append shapes stamped with the state last reported.
 * Painting order is kept, and nothing here clears the list, so a second painter on the same device
 * adds to it. Coordinates are those given to the painter: its transform and clip are not recorded.
 */
#pragma once

// A paint device that keeps what is painted on it as shapes: each polyline,
// line, filled path and rectangle with the pen, brush and anti-aliasing in
// force, so that drawing tests read geometry rather than pixels.
#include <QBrush>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace quantelo::test {

// The kind tells which geometry is filled in: points for a polyline, segment for a line, area for
// a rect, filled for a path. A path that came from a polygon has its points too; the other fields
// stay empty.
struct RecordedShape {
    enum Kind { polyline, line, path, rect };
    Kind kind = polyline;
    QPolygonF points;
    QLineF segment;
    QPainterPath filled;
    QRectF area;
    QPen pen;
    QBrush brush;
    bool antialiased = false;
};

class RecordingPaintEngine : public QPaintEngine {
public:
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<RecordedShape> shapes;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the parts flagged dirty are read; the others keep their last value, which later shapes
    // go on using.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) {
            pen_ = state.pen();
        }
        if (state.state() & DirtyBrush) {
            brush_ = state.brush();
        }
        if (state.state() & DirtyHints) {
            antialiased_ = state.renderHints().testFlag(QPainter::Antialiasing);
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        RecordedShape shape = current(mode == PolylineMode ? RecordedShape::polyline : RecordedShape::path);
        for (int i = 0; i < count; ++i) {
            shape.points << points[i];
        }
        if (shape.kind == RecordedShape::path) {
            // addPolygon leaves the outline open: a triangle given as three points has no recorded
            // edge back to its first point.
            shape.filled.addPolygon(shape.points);
        }
        shapes.push_back(shape);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF converted;
        for (int i = 0; i < count; ++i) {
            converted << QPointF(points[i]);
        }
        drawPolygon(converted.constData(), count, mode);
    }
    // A batch is split up: three lines in one call become three shapes, so counts do not depend on
    // how the lines were grouped.
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            RecordedShape shape = current(RecordedShape::line);
            shape.segment = lines[i];
            shapes.push_back(shape);
        }
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    void drawPath(const QPainterPath& path) override {
        RecordedShape shape = current(RecordedShape::path);
        shape.filled = path;
        shapes.push_back(shape);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            RecordedShape shape = current(RecordedShape::rect);
            shape.area = rects[i];
            shapes.push_back(shape);
        }
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    // Returns copies in painting order, or an empty list when no shape has this kind.
    std::vector<RecordedShape> of(RecordedShape::Kind kind) const {
        std::vector<RecordedShape> found;
        for (const RecordedShape& shape : shapes) {
            if (shape.kind == kind) {
                found.push_back(shape);
            }
        }
        return found;
    }

private:
    RecordedShape current(RecordedShape::Kind kind) const {
        RecordedShape shape;
        shape.kind = kind;
        shape.pen = pen_;
        shape.brush = brush_;
        shape.antialiased = antialiased_;
        return shape;
    }
    QPen pen_;
    QBrush brush_;
    bool antialiased_ = false;
};

class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(int width = 400, int height = 300) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet has to hand out a pointer through which painting
    // changes the engine.
    mutable RecordingPaintEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio multiplied by this scale here, so the bare scale means a ratio of
        // 1, matching the case above.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    int width_;
    int height_;
};

} // namespace quantelo::test
