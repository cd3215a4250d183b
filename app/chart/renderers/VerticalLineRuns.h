#pragma once

#include "chart/renderers/PixelRun.h"

#include <QLineF>
#include <QList>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace quantelo {

// Vertical lines of a thin pen (a dotted grid column, say) set as the runs of
// pixels the painter's stroker lights, instead of having the stroker walk the
// dash pattern pixel by pixel each time. The runs of a line are found once,
// by stroking the line into a narrow image with the same pen at the same
// height and the same place within its pixel, and are kept: the stroker
// works on a 1/64 grid and starts the pattern afresh at each line, so a line
// a whole number of pixels away lights the same rows that many pixels away.
// A solid line drawn on its own lights a plain run, found without a picture.
//
// Only where that gives the stroker's own pixels: a straight raster painter
// (no antialiasing, no transform but a move by whole pixels) onto an ARGB32
// premultiplied or RGB32 image (its own, or the one a widget's paint goes to, inside
// a system clip of one rectangle), opacity 1, source-over, a solid pen no
// wider than a pixel, x on the 1/64 grid and the line's pixels clear of the
// clip's edges and of the image's sides. Every other line is handed to the
// stroker.
class VerticalLineRuns {
public:
    // Draws `lines` (each with p1.x() == p2.x()) with `pen`. `clip`: the
    // painter's clip when it has one, in the painter's pixels; with a clip
    // the caller cannot name, pass none (every line then goes to the
    // stroker). `setPixels`, when given, gets the runs of pixels (the
    // painter's) each line set as runs lit, cut to the clip, top to bottom a
    // line: outside them such a line put no ink. Lines handed to the stroker
    // add nothing.
    void draw(QPainter& painter, const QPen& pen, const QList<QLineF>& lines, std::optional<QRectF> clip,
              std::vector<PixelRun>* setPixels = nullptr);

    // Draws each of `lines` (each with p1.x() == p2.x()) as its own
    // drawLine call with a solid pen of flat caps would: the column x falls
    // in, rows [flatEdge(upper end), flatEdge(lower end)). (One drawLines
    // call of them all ends some a pixel longer.) `clip` as above.
    void drawEach(QPainter& painter, const QPen& pen, const QList<QLineF>& lines, std::optional<QRectF> clip);

    // How many lines the last draw set as runs (the rest were stroked).
    int setLastDraw() const { return setLastDraw_; }
    // The places in its list of the lines the last draw handed to the
    // stroker, in order.
    const std::vector<qsizetype>& strokedLastDraw() const { return strokedLastDraw_; }

private:
    struct Column {
        double top = 0;
        double bottom = 0;
        int deviceHeight = 0;
        int within = 0;
        // The rows [from, to) lit in the line's own column, one colour; an
        // empty `plain` when the stroke is anything else.
        std::vector<std::pair<int, int>> runs;
        QRgb colour = 0;
        int offset = 0;
        bool plain = false;
    };

    const Column& column(double top, double bottom, int deviceHeight, int within);

    QPen pen_;
    // The pixel a solid pen of flat caps puts down, per pen.
    QPen solidPen_;
    std::optional<QRgb> solidColour_;
    std::vector<Column> columns_;
    int setLastDraw_ = 0;
    std::vector<qsizetype> strokedLastDraw_;
    // The lines of the draw under way set as runs: the column each lights
    // and its pattern's place in columns_.
    std::vector<std::pair<int, std::size_t>> pending_;
};

} // namespace quantelo
