#include "chart/renderers/VerticalLineRuns.h"

#include "chart/renderers/PenPixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quantelo {

namespace {

// The narrow image a line is stroked into: the line in its middle column,
// two columns either side for whatever the stroker puts beside it.
constexpr int kWide = 5;
constexpr int kLineColumn = 2;
// Columns kept per pen before they are all dropped.
constexpr std::size_t kMostColumns = 64;

// The straight image (penpixels::straightImage) whose system clip, when it
// has one, is one rectangle (image pixels).
struct StraightImage {
    QImage* image = nullptr;
    QPoint origin;
    std::optional<QRect> systemClip;
};

std::optional<StraightImage> straightImage(QPainter& painter, const QPen& pen) {
    const auto straight = penpixels::straightImage(painter, pen);
    if (!straight) {
        return std::nullopt;
    }
    StraightImage target{straight->image, straight->origin, std::nullopt};
    if (!straight->systemClip.isEmpty()) {
        // Pixels only inside one rectangle can be told apart cheaply.
        if (straight->systemClip.rectCount() != 1) {
            return std::nullopt;
        }
        target.systemClip = straight->systemClip.boundingRect();
    }
    return target;
}

// A line moved to the image's pixels.
QLineF onImage(const QLineF& line, QPoint origin) {
    return QLineF(line.x1() + origin.x(), line.y1() + origin.y(), line.x2() + origin.x(),
                  line.y2() + origin.y());
}

// x·a/255 on each channel, rounded as the raster engine's solid fill does.
QRgb byteMul(QRgb x, unsigned a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    std::uint32_t u = ((x >> 8) & 0xff00ffu) * a;
    u = u + ((u >> 8) & 0xff00ffu) + 0x800080u;
    u &= 0xff00ff00u;
    return u | t;
}

// The clip's pixels: wholly inside [inLeft, inRight) × [inTop, inBottom),
// wholly outside left of left / right of right / above outTop / below
// outBottom; the pixels between are cut by its edges.
struct ClipPixels {
    double left = 0;
    double right = 0;
    int inLeft = 0;
    int inRight = 0;
    int inTop = 0;
    int inBottom = 0;
    int outTop = 0;
    int outBottom = 0;

    // None for a clip too far out to be worth the sums.
    static std::optional<ClipPixels> of(const QRectF& bounds) {
        const double most = 1 << 24;
        if (!(bounds.left() > -most && bounds.top() > -most && bounds.right() < most &&
              bounds.bottom() < most)) {
            return std::nullopt;
        }
        return ClipPixels{bounds.left(),
                          bounds.right(),
                          static_cast<int>(std::ceil(bounds.left())),
                          static_cast<int>(std::floor(bounds.right())),
                          static_cast<int>(std::ceil(bounds.top())),
                          static_cast<int>(std::floor(bounds.bottom())),
                          static_cast<int>(std::floor(bounds.top())),
                          static_cast<int>(std::ceil(bounds.bottom()))};
    }
    bool columnOutside(int at) const { return at + 1 <= left || at >= right; }
    // Whether the clip's edge cuts the column or the rows [from, to).
    bool cuts(int at, int from, int to) const {
        return at < inLeft || at + 1 > inRight || (from < inTop && to > outTop) ||
               (to > inBottom && from < outBottom);
    }
};

// The image's pixels, written straight.
struct Pixels {
    uchar* bits = nullptr;
    qsizetype stride = 0;

    // The rows [from, to) of column `at` set to `colour` over what is there,
    // as the raster engine's solid source-over fill does; rows outside the
    // clip kept.
    void setRun(int at, int from, int to, QRgb colour, const ClipPixels& clip) const {
        const unsigned rest = 255 - qAlpha(colour);
        const int first = std::max(from, clip.inTop);
        const int last = std::min(to, clip.inBottom);
        uchar* row = bits + first * stride + at * static_cast<qsizetype>(sizeof(QRgb));
        for (int y = first; y < last; ++y, row += stride) {
            QRgb& pixel = *reinterpret_cast<QRgb*>(row);
            pixel = rest == 0 ? colour : colour + byteMul(pixel, rest);
        }
    }
};

// Whether the stroker draws each of `lines` as it would draw it alone. One
// stroke of many lines carries two things from a line to the next: a line
// going the other way up or down than the one before gets a cap at its start
// (a pixel longer), and a line starting on the pixel the one before ended on
// leaves that pixel out. So: all lines the same way, and no two in one column
// within a few pixels of each other.
bool independent(const QList<QLineF>& lines) {
    if (lines.isEmpty()) {
        return true;
    }
    const bool down = lines.front().y2() > lines.front().y1();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QLineF& line = lines[i];
        if ((line.y2() > line.y1()) != down || line.y2() == line.y1()) {
            return false;
        }
        const double upper = std::min(line.y1(), line.y2());
        const double lower = std::max(line.y1(), line.y2());
        for (qsizetype j = 0; j < i; ++j) {
            const QLineF& other = lines[j];
            if (std::fabs(other.x1() - line.x1()) < 2 && std::min(other.y1(), other.y2()) < lower + 2 &&
                std::max(other.y1(), other.y2()) > upper - 2) {
                return false;
            }
        }
    }
    return true;
}

// The pixels of the image a draw may set: none when the painter clips
// without the caller saying where. Pixels wholly inside the clip are drawn,
// wholly outside are not; a pixel the clip's edge cuts is left to the stroker.
std::optional<ClipPixels> clipPixels(const QPainter& painter, const std::optional<StraightImage>& target,
                                     std::optional<QRectF> clip) {
    if (!target || (painter.hasClipping() && !clip)) {
        return std::nullopt;
    }
    QRectF bounds(0, 0, target->image->width(), target->image->height());
    if (clip) {
        bounds = bounds.intersected(clip->translated(target->origin));
    }
    if (target->systemClip) {
        bounds = bounds.intersected(QRectF(*target->systemClip));
    }
    return ClipPixels::of(bounds);
}

} // namespace

const VerticalLineRuns::Column& VerticalLineRuns::column(double top, double bottom, int deviceHeight,
                                                         int within) {
    for (const Column& kept : columns_) {
        if (kept.top == top && kept.bottom == bottom && kept.deviceHeight == deviceHeight &&
            kept.within == within) {
            return kept;
        }
    }
    if (columns_.size() >= kMostColumns) {
        columns_.clear();
    }
    Column made{top, bottom, deviceHeight, within, {}, 0, 0, true};
    QImage image(kWide, deviceHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        made.plain = false;
        columns_.push_back(std::move(made));
        return columns_.back();
    }
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(pen_);
    const double x = kLineColumn + within / 64.0;
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.end();
    int lit = -1;
    for (int y = 0; y < deviceHeight && made.plain; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int at = 0; at < kWide; ++at) {
            const QRgb pixel = line[at];
            if (pixel == 0) {
                continue;
            }
            if (lit < 0) {
                lit = at;
                made.colour = pixel;
            }
            if (at != lit || pixel != made.colour) {
                made.plain = false;
                break;
            }
            if (!made.runs.empty() && made.runs.back().second == y) {
                made.runs.back().second = y + 1;
            } else {
                made.runs.emplace_back(y, y + 1);
            }
        }
    }
    made.offset = lit < 0 ? 0 : lit - kLineColumn;
    if (!made.plain) {
        made.runs.clear();
    }
    columns_.push_back(std::move(made));
    return columns_.back();
}

void VerticalLineRuns::draw(QPainter& painter, const QPen& pen, const QList<QLineF>& lines,
                            std::optional<QRectF> clip, std::vector<PixelRun>* setPixels) {
    setLastDraw_ = 0;
    strokedLastDraw_.clear();
    painter.setPen(pen);
    const std::optional<StraightImage> straight = straightImage(painter, pen);
    const std::optional<ClipPixels> pixels = clipPixels(painter, straight, clip);
    if (!pixels || !independent(lines)) {
        painter.drawLines(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            strokedLastDraw_.push_back(i);
        }
        return;
    }
    if (pen != pen_) {
        columns_.clear();
        pen_ = pen;
    }
    const double most = 1 << 24;
    QImage* image = straight->image;
    const QPoint origin = straight->origin;
    const Pixels target{image->bits(), image->bytesPerLine()};
    // Lines one after another of one pattern (a grid's columns) are written
    // a row across them all at a time: down a column each pixel lies a row's
    // stride from the last, a page apart, and a column after a column walks
    // every page again. The lines are independent (no pixel lit by two), so
    // the order leaves the pixels as they were.
    const auto writePending = [&] {
        for (std::size_t begin = 0; begin < pending_.size();) {
            const std::size_t pattern = pending_[begin].second;
            std::size_t end = begin + 1;
            while (end < pending_.size() && pending_[end].second == pattern) {
                ++end;
            }
            const Column& kept = columns_[pattern];
            for (const auto& [from, to] : kept.runs) {
                // The rows setRun writes: the run cut to the clip.
                for (int row = std::max(from, pixels->inTop), last = std::min(to, pixels->inBottom);
                     row < last; ++row) {
                    for (std::size_t k = begin; k < end; ++k) {
                        target.setRun(pending_[k].first, row, row + 1, kept.colour, *pixels);
                    }
                }
            }
            begin = end;
        }
        pending_.clear();
    };
    QList<QLineF> stroked;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const auto stroke = [&] {
            stroked.append(lines[index]);
            strokedLastDraw_.push_back(index);
        };
        const QLineF line = onImage(lines[index], origin);
        const double x = line.x1();
        const double grid = x * 64;
        const std::int64_t cell = grid >= 0 && grid < most * 64 ? static_cast<std::int64_t>(grid) >> 6 : -1;
        if (line.x2() != x || grid != std::floor(grid) || cell < kLineColumn ||
            cell + (kWide - kLineColumn) > image->width() || !std::isfinite(line.y1()) ||
            !std::isfinite(line.y2())) {
            stroke();
            continue;
        }
        const int within = static_cast<int>(penpixels::grid(x) & 63);
        if (columns_.size() >= kMostColumns) {
            // A new pattern would clear the kept ones the lines placed so
            // far point at.
            writePending();
        }
        const Column& kept = column(line.y1(), line.y2(), image->height(), within);
        if (!kept.plain) {
            stroke();
            continue;
        }
        const int at = static_cast<int>(cell) + kept.offset;
        if (kept.runs.empty() || pixels->columnOutside(at)) {
            ++setLastDraw_; // nothing lit, or all of it clipped away
            continue;
        }
        // The rows from the first run's to the last's: a few unlit rows cut
        // by the clip's edge send the line to the stroker needlessly.
        if (pixels->cuts(at, kept.runs.front().first, kept.runs.back().second)) {
            stroke();
            continue;
        }
        // Written once every line is placed (below).
        pending_.emplace_back(at, static_cast<std::size_t>(&kept - columns_.data()));
        if (setPixels != nullptr) {
            for (const auto& [from, to] : kept.runs) {
                // The rows setRun writes: the run cut to the clip.
                const int first = std::max(from, pixels->inTop);
                const int last = std::min(to, pixels->inBottom);
                if (first < last) {
                    setPixels->push_back(
                        {at - origin.x(), first - origin.y(), last - origin.y(), kept.colour});
                }
            }
        }
        ++setLastDraw_;
    }
    writePending();
    if (!stroked.isEmpty()) {
        painter.drawLines(stroked);
    }
}

void VerticalLineRuns::drawEach(QPainter& painter, const QPen& pen, const QList<QLineF>& lines,
                                std::optional<QRectF> clip) {
    setLastDraw_ = 0;
    painter.setPen(pen);
    const std::optional<StraightImage> straight =
        pen.style() == Qt::SolidLine && pen.capStyle() == Qt::FlatCap ? straightImage(painter, pen)
                                                                      : std::nullopt;
    const std::optional<ClipPixels> pixels = clipPixels(painter, straight, clip);
    if (!pixels) {
        for (const QLineF& line : lines) {
            painter.drawLine(line);
        }
        return;
    }
    if (!solidColour_ || pen != solidPen_) {
        // The pen's pixel as the stroker puts it down.
        QImage probe(3, 3, QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        QPainter p(&probe);
        p.setPen(pen);
        p.drawLine(QPointF(1.5, 0), QPointF(1.5, 3));
        p.end();
        solidColour_ = reinterpret_cast<const QRgb*>(probe.constScanLine(1))[1];
        solidPen_ = pen;
    }
    const double width = straight->image->width();
    const double height = straight->image->height();
    const Pixels target{straight->image->bits(), straight->image->bytesPerLine()};
    for (const QLineF& given : lines) {
        const QLineF line = onImage(given, straight->origin);
        const double x = line.x1();
        const double upper = std::min(line.y1(), line.y2());
        const double lower = std::max(line.y1(), line.y2());
        // A line of no length is a point; lines near or past the image's
        // edges are cut by the stroker first.
        if (line.x2() != x || !(x >= 0 && x < width && upper >= 0 && lower <= height && upper < lower)) {
            painter.drawLine(given);
            continue;
        }
        const int at = static_cast<int>(penpixels::pixel(x));
        const int from = static_cast<int>(penpixels::flatEdge(upper));
        const int to = static_cast<int>(penpixels::flatEdge(lower));
        if (from >= to || pixels->columnOutside(at)) {
            ++setLastDraw_;
            continue;
        }
        if (pixels->cuts(at, from, to)) {
            painter.drawLine(given);
            continue;
        }
        target.setRun(at, from, to, *solidColour_, *pixels);
        ++setLastDraw_;
    }
}

} // namespace quantelo
