#pragma once

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cstdint>

namespace quantelo {

// The pixels a pen of width 1 lights, for renderers that fill them as rows
// and columns instead of having the stroker walk them pixel by pixel. The
// stroker cuts (does not round) each coordinate to its 1/64 grid and lights
// the pixel the result falls in.
namespace penpixels {

// Whether the painter puts raster pixels straight: no antialiasing, no
// transform, the raster engine. Only then are the filled pixels the pen's.
inline bool paintsStraight(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.deviceTransform().type() == QTransform::TxNone && engine != nullptr &&
           engine->type() == QPaintEngine::Raster;
}

// A coordinate on the stroker's 1/64 grid.
inline std::int64_t grid(double value) { return static_cast<std::int64_t>(value * 64); }

// The pixel a coordinate falls in.
inline std::int64_t pixel(double value) { return grid(value) >> 6; }

// One past the last pixel a square cap at `value` lights (half a pixel on).
inline std::int64_t cappedEnd(double value) { return (grid(value) + 64) >> 6; }

// Along a line with flat caps, the first pixel whose centre lies at or past
// `value`: a line from a to b (a < b) lights [flatEdge(a), flatEdge(b)).
inline std::int64_t flatEdge(double value) { return (grid(value) + 32) >> 6; }

} // namespace penpixels
} // namespace quantelo
