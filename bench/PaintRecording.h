/*
 * A QPainter opened on RecordingDevice sends its state changes and primitives to the device's
 * engine. The engine keeps the latest state and copies it into a PaintOp together with each
 * primitive's own data. drawByHand later walks the list in order on an image and compares each op
 * with the one before it. List order is thus paint order, and since an op carries its own copy of
 * the state, that comparison needs nothing beyond two neighbours.
 */
#pragma once

// The primitives a painting pass hands its paint engine, recorded once, and a
// hand-written pass that draws them again with a plain switch, setting the
// pen, brush, hints and transform only where the recorded pass changed them:
// the anchor the drawing benchmarks measure a layer's pass against.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <vector>

namespace quantelo::bench {

// One struct serves all kinds: `kind` tells which of the data fields were filled, and the rest
// stay at their defaults. A pixmap op, for example, uses target, source and pixmapPicture.
struct PaintOp {
    enum Kind { rects, lines, path, polygon, text, image, pixmap } kind = rects;
    QPen pen;
    QBrush brush;
    // For a text op this is the text item's own font; for other kinds it is the font state at the
    // time of the call.
    QFont font;
    QPainter::RenderHints hints;
    QTransform transform;
    std::vector<QRectF> rectList;
    std::vector<QLineF> lineList;
    QPainterPath shape;
    QPolygonF points;
    QPaintEngine::PolygonDrawMode polygonMode = QPaintEngine::OddEvenMode;
    QPointF at;
    QString string;
    QRectF target;
    QRectF source;
    QImage picture;
    QPixmap pixmapPicture;
};

class RecordingEngine final : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass primitives on as they are, with the transform as
    // state, instead of emulating what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the values flagged dirty are taken over; the others keep what an earlier call left in
    // the members.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen) {
            pen_ = state.pen();
        }
        if (flags & DirtyBrush) {
            brush_ = state.brush();
        }
        if (flags & DirtyFont) {
            font_ = state.font();
        }
        if (flags & DirtyHints) {
            hints_ = state.renderHints();
        }
        if (flags & DirtyTransform) {
            transform_ = state.transform();
        }
    }
    // The list belongs to the caller and is valid only during the call, so it is copied. Integer
    // rects land here too, through the base class's converting overload.
    void drawRects(const QRectF* list, int count) override {
        PaintOp& op = add(PaintOp::rects);
        op.rectList.assign(list, list + count);
    }
    void drawLines(const QLineF* list, int count) override {
        PaintOp& op = add(PaintOp::lines);
        op.lineList.assign(list, list + count);
    }
    void drawPath(const QPainterPath& shape) override { add(PaintOp::path).shape = shape; }
    void drawPolygon(const QPointF* list, int count, PolygonDrawMode mode) override {
        PaintOp& op = add(PaintOp::polygon);
        op.points = QPolygonF(QList<QPointF>(list, list + count));
        op.polygonMode = mode;
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        PaintOp& op = add(PaintOp::text);
        op.at = at;
        op.string = item.text();
        // Replaces the state font that add() has just stored.
        op.font = item.font();
    }
    void drawImage(const QRectF& target, const QImage& picture, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        PaintOp& op = add(PaintOp::image);
        op.target = target;
        op.source = source;
        op.picture = picture;
    }
    void drawPixmap(const QRectF& target, const QPixmap& picture, const QRectF& source) override {
        PaintOp& op = add(PaintOp::pixmap);
        op.target = target;
        op.source = source;
        op.pixmapPicture = picture;
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintOp> ops;

private:
    // Starts an op with a snapshot of the current state. The reference holds only until the next
    // add(), because emplace_back may move the vector's elements, so callers fill it at once.
    PaintOp& add(PaintOp::Kind kind) {
        PaintOp& op = ops.emplace_back();
        op.kind = kind;
        op.pen = pen_;
        op.brush = brush_;
        op.font = font_;
        op.hints = hints_;
        op.transform = transform_;
        return op;
    }
    QPen pen_;
    QBrush brush_;
    QFont font_;
    QPainter::RenderHints hints_;
    QTransform transform_;
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const in Qt's interface yet must return a non-const
    // pointer.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio multiplied by its fixed-point scale here, so the bare scale means a
        // ratio of 1.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0;
        default: return 0;
        }
    }

private:
    QSize size_;
};

// The hand-written pass: the recorded primitives, state set only on change.
// The image is cleared first unless `clear` is false.
inline void drawByHand(QImage& image, const std::vector<PaintOp>& ops, bool clear = true) {
    if (clear) {
        image.fill(Qt::transparent);
    }
    QPainter painter(&image);
    const PaintOp* last = nullptr;
    for (const PaintOp& op : ops) {
        // With no previous op everything is set, so the painter's own defaults never reach the
        // first primitive.
        if (!last || last->pen != op.pen) {
            painter.setPen(op.pen);
        }
        if (!last || last->brush != op.brush) {
            painter.setBrush(op.brush);
        }
        if (!last || last->hints != op.hints) {
            painter.setRenderHints(op.hints, true);
            // The call above can only switch hints on. Going from antialiasing plus smooth pixmaps
            // to antialiasing alone, it would leave smooth pixmaps on; this one clears whatever
            // the op lacks.
            painter.setRenderHints(~op.hints, false);
        }
        if (!last || last->transform != op.transform) {
            painter.setTransform(op.transform);
        }
        switch (op.kind) {
        case PaintOp::rects:
            painter.drawRects(op.rectList.data(), static_cast<int>(op.rectList.size()));
            break;
        case PaintOp::lines:
            painter.drawLines(op.lineList.data(), static_cast<int>(op.lineList.size()));
            break;
        case PaintOp::path: painter.drawPath(op.shape); break;
        case PaintOp::polygon:
            painter.drawPolygon(op.points, op.polygonMode == QPaintEngine::WindingMode ? Qt::WindingFill
                                                                                       : Qt::OddEvenFill);
            break;
        case PaintOp::text:
            // The painter gets a font only for text ops. After a rects op, last->font is a
            // recorded state the painter was never given, so an equal font there proves nothing
            // and the font is set again.
            if (!last || last->kind != PaintOp::text || last->font != op.font) {
                painter.setFont(op.font);
            }
            painter.drawText(op.at, op.string);
            break;
        case PaintOp::image: painter.drawImage(op.target, op.picture, op.source); break;
        case PaintOp::pixmap: painter.drawPixmap(op.target, op.pixmapPicture, op.source); break;
        }
        last = &op;
    }
}

} // namespace quantelo::bench
