#pragma once

#include <QRgb>

namespace quantelo {

// Rows [from, to) of the column of pixels at x, each set to `colour` (the
// premultiplied pixel a line's run of pixels puts on a transparent one).
struct PixelRun {
    int x = 0;
    int from = 0;
    int to = 0;
    QRgb colour = 0;

    bool operator==(const PixelRun&) const = default;
};

} // namespace quantelo
