#include "chart/view/ChartLayerPixels.h"

#include "chart/view/ChartLayerComposer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quantelo {

// Memory that layer images lie over: zeroed (a new layer is known
// transparent and its first paint clears nothing; a large block from calloc
// comes straight from the system as zero pages, touched only where something
// is drawn) or, for an image that is always filled whole before it is read,
// left as it comes.
struct ChartPixelBuffer {
    ChartPixelBuffer(std::size_t bytes, bool zeroed)
        : data(static_cast<uchar*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes))),
          size(data != nullptr ? bytes : 0) {}
    ~ChartPixelBuffer() { std::free(data); }
    ChartPixelBuffer(const ChartPixelBuffer&) = delete;
    ChartPixelBuffer& operator=(const ChartPixelBuffer&) = delete;
    uchar* data;
    std::size_t size;
    // The chart's hold and one for each image over the memory; the last one
    // let go frees it.
    std::atomic<int> holds{1};
};

namespace {

void dropHold(ChartPixelBuffer* buffer) {
    if (buffer->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete buffer;
    }
}

void releaseBuffer(void* info) { dropHold(static_cast<ChartPixelBuffer*>(info)); }

constexpr int kBlock = 16;

bool clearBetween(const quint32* row, int from, int to) {
    quint32 any = 0;
    for (int x = from; x < to; ++x) {
        any |= row[x];
    }
    return any == 0;
}

// The first pixel in [from, to) that is not transparent; `to` without one.
int firstSet(const quint32* row, int from, int to) {
    for (int x = from; x < to; x += kBlock) {
        const int end = std::min(to, x + kBlock);
        if (!clearBetween(row, x, end)) {
            while (row[x] == 0) {
                ++x;
            }
            return x;
        }
    }
    return to;
}

// The last pixel in [from, to) that is not transparent; from − 1 without one.
int lastSet(const quint32* row, int from, int to) {
    for (int x = to; x > from; x -= kBlock) {
        const int begin = std::max(from, x - kBlock);
        if (!clearBetween(row, begin, x)) {
            --x;
            while (row[x] == 0) {
                --x;
            }
            return x;
        }
    }
    return from - 1;
}

// A rectangle takes in at most this many pixels beyond the spans it holds:
// one more pays for itself (a composition and a clear per rectangle).
constexpr qint64 kAreaSlack = 4096;

// The lower layers (all but the top one) as the row composer takes them.
std::array<ChartLayerPart, 4> lowerLayerParts(const std::array<ChartLayer, 5>& layers) {
    std::array<ChartLayerPart, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = {&layers[i].image, &layers[i].painted, &layers[i].runs};
    }
    return parts;
}

} // namespace

bool ChartLayerPixels::makeImageOver(QImage& image, std::shared_ptr<ChartPixelBuffer>& buffer, QSize pixels,
                                     QImage::Format format, double scale, bool zeroed) {
    image = QImage();
    if (pixels.isEmpty()) {
        return false;
    }
    const auto line = static_cast<qsizetype>(pixels.width()) * 4;
    const std::size_t bytes = static_cast<std::size_t>(line) * static_cast<std::size_t>(pixels.height());
    bool fresh = false;
    // More holds than the chart's: a copy of the old image still shows it.
    if (!buffer || buffer->holds.load(std::memory_order_acquire) > 1 || buffer->size < bytes) {
        buffer = std::shared_ptr<ChartPixelBuffer>(new ChartPixelBuffer(bytes, zeroed), dropHold);
        if (buffer->data == nullptr) {
            buffer.reset();
            return false;
        }
        fresh = true;
    }
    buffer->holds.fetch_add(1, std::memory_order_relaxed);
    image = QImage(buffer->data, pixels.width(), pixels.height(), line, format, releaseBuffer, buffer.get());
    if (image.isNull()) {
        // No image was made, so none lets go of the memory.
        dropHold(buffer.get());
        return false;
    }
    image.setDevicePixelRatio(scale);
    return fresh;
}

void ChartLayerPixels::clearPixels(QImage& image, const QRect& pixels) {
    const QRect area = pixels & image.rect();
    if (area.isEmpty()) {
        return;
    }
    if (area == image.rect() &&
        image.bytesPerLine() == image.width() * static_cast<qsizetype>(sizeof(quint32))) {
        // One run of memory (the C library's clear streams it out; QImage's
        // fill writes it pixel by pixel).
        std::memset(image.bits(), 0, static_cast<std::size_t>(image.sizeInBytes()));
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * sizeof(quint32);
    // The image's memory found once: each scanLine call would check it is
    // not shared.
    uchar* bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memset(reinterpret_cast<quint32*>(bits + y * line) + area.left(), 0, bytes);
    }
}

void ChartLayerPixels::clearRuns(QImage& image, const std::vector<PixelRun>& runs) {
    if (runs.empty()) {
        return;
    }
    uchar* bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    for (const PixelRun& run : runs) {
        if (run.x < 0 || run.x >= width) {
            continue;
        }
        const int to = std::min(run.to, height);
        uchar* at = bits + std::max(run.from, 0) * line + run.x * static_cast<qsizetype>(sizeof(quint32));
        for (int y = std::max(run.from, 0); y < to; ++y, at += line) {
            *reinterpret_cast<quint32*>(at) = 0;
        }
    }
}

void ChartLayerPixels::rowsCovered(const std::vector<QRect>& parts, int x,
                                   std::vector<std::pair<int, int>>& rows) {
    rows.clear();
    for (const QRect& part : parts) {
        if (part.left() <= x && x <= part.right()) {
            rows.emplace_back(part.top(), part.bottom() + 1);
        }
    }
    std::sort(rows.begin(), rows.end());
}

std::vector<QRect> ChartLayerPixels::runColumns(const std::vector<PixelRun>& runs,
                                                const std::vector<QRect>& parts) {
    std::vector<QRect> columns;
    // The rows of the current column the parts cover.
    std::vector<std::pair<int, int>> covered;
    int coveredX = 0;
    bool coveredKnown = false;
    const auto partBetween = [&covered](int from, int to) {
        return std::any_of(covered.begin(), covered.end(), [&](const std::pair<int, int>& rows) {
            return rows.first < to && rows.second > from;
        });
    };
    for (const PixelRun& run : runs) {
        if (run.from >= run.to) {
            continue;
        }
        if (!coveredKnown || coveredX != run.x) {
            rowsCovered(parts, run.x, covered);
            coveredX = run.x;
            coveredKnown = true;
        }
        if (!columns.empty()) {
            QRect& last = columns.back();
            const int end = last.bottom() + 1;
            if (last.left() == run.x && end <= run.from && !partBetween(end, run.from)) {
                last.setBottom(run.to - 1);
                continue;
            }
        }
        columns.emplace_back(run.x, run.from, 1, run.to - run.from);
    }
    return columns;
}

QRect ChartLayerPixels::paintedPixels(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const auto row = [&image](int y) { return reinterpret_cast<const quint32*>(image.constScanLine(y)); };
    int top = 0;
    while (top < height && clearBetween(row(top), 0, width)) {
        ++top;
    }
    if (top == height) {
        return {};
    }
    int bottom = height - 1;
    while (bottom > top && clearBetween(row(bottom), 0, width)) {
        --bottom;
    }
    // The columns: each row is read only outside the columns already known
    // to hold something.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const quint32* pixels = row(y);
        left = firstSet(pixels, 0, left);
        right = std::max(right, lastSet(pixels, std::max(right + 1, left), width));
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ChartLayerPixels::findPaintedAreas(const QImage& image, std::vector<QRect>& areas) {
    areas.clear();
    const int width = image.width();
    const int height = image.height();
    QRect current;
    qint64 inked = 0; // the pixels of the spans in `current`
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int left = 0;
        int right = 0;
        if (!ChartLayerComposer::inkedSpan(pixels, width, left, right)) {
            if (!current.isNull()) {
                areas.push_back(current);
                current = QRect();
            }
            continue;
        }
        const QRect span(QPoint(left, y), QPoint(right, y));
        if (!current.isNull()) {
            const QRect joined = current | span;
            if (qint64(joined.width()) * joined.height() <= inked + span.width() + kAreaSlack) {
                current = joined;
                inked += span.width();
                continue;
            }
            areas.push_back(current);
        }
        current = span;
        inked = span.width();
    }
    if (!current.isNull()) {
        areas.push_back(current);
    }
}

bool ChartLayerPixels::composeLowerLayersByRows(const std::array<ChartLayer, 5>& layers, const QColor& ground,
                                                QImage& into) {
    if (ground.alpha() != 255 || !ChartLayerComposer::composesInto(into.format())) {
        return false;
    }
    ChartLayerComposer::compose(into, QPoint(0, 0), into.rect(), ground.rgb(), lowerLayerParts(layers));
    return true;
}

bool ChartLayerPixels::writesByRows(QPainter& painter, const QColor& ground, double scale) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
        engine->paintDevice()->devType() != QInternal::Image) {
        return false;
    }
    const auto& target = *static_cast<const QImage*>(engine->paintDevice());
    if (ground.alpha() != 255 || !ChartLayerComposer::composesInto(target.format()) ||
        painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    // One layer pixel a target pixel, at a whole pixel offset.
    const QTransform& transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxScale && scale == std::round(scale) &&
           transform.m11() == scale && transform.m22() == scale &&
           transform.dx() == std::round(transform.dx()) && transform.dy() == std::round(transform.dy());
}

bool ChartLayerPixels::composeLowerLayersByRows(const std::array<ChartLayer, 5>& layers, const QColor& ground,
                                                double scale, QPainter& painter) {
    if (!writesByRows(painter, ground, scale)) {
        return false;
    }
    QPaintEngine* engine = painter.paintEngine();
    auto& target = *static_cast<QImage*>(engine->paintDevice());
    const QTransform& transform = painter.deviceTransform();
    const QPoint origin(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    const std::array<ChartLayerPart, 4> parts = lowerLayerParts(layers);
    const QRect whole = layers[static_cast<std::size_t>(ChartLayerKind::mainChart)].image.rect();
    // The system clip (target pixels) bounds what the painter would touch.
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty()) {
        ChartLayerComposer::compose(target, origin, whole, ground.rgb(), parts);
    } else {
        for (const QRect& area : clip) {
            ChartLayerComposer::compose(target, origin, area.translated(-origin) & whole, ground.rgb(),
                                        parts);
        }
    }
    return true;
}

bool ChartLayerPixels::copyByRows(const QImage& from, const QRegion& region, const QColor& ground,
                                  double scale, QPainter& painter) {
    if (from.format() != QImage::Format_RGB32 || !writesByRows(painter, ground, scale)) {
        return false;
    }
    auto& target = *static_cast<QImage*>(painter.paintEngine()->paintDevice());
    if (!target.isDetached()) {
        // Writing would detach it from the memory the painter paints on.
        return false;
    }
    const QTransform& transform = painter.deviceTransform();
    // Opaque pixels: the same bits in either format the target may have.
    const QPoint origin(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    const int times = static_cast<int>(scale);
    const qsizetype fromLine = from.bytesPerLine();
    const qsizetype targetLine = target.bytesPerLine();
    const uchar* source = from.constBits();
    uchar* bits = target.bits();
    const auto copy = [&](const QRect& pixels) {
        if (pixels.isEmpty()) {
            return;
        }
        const auto bytes = static_cast<std::size_t>(pixels.width()) * sizeof(quint32);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            std::memcpy(bits + (y + origin.y()) * targetLine + (pixels.left() + origin.x()) * 4,
                        source + y * fromLine + pixels.left() * 4, bytes);
        }
    };
    // In pixels of `from`, cut to both images and to the system clip
    // (target pixels), which bounds what the painter would touch: as
    // regions, once, not each part against each of the clip's rectangles.
    QRegion pixels = times == 1 ? region : QTransform::fromScale(times, times).map(region);
    pixels &= from.rect() & target.rect().translated(-origin);
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty()) {
        pixels &= system.translated(-origin);
    }
    for (const QRect& part : pixels) {
        copy(part);
    }
    return true;
}

} // namespace quantelo
