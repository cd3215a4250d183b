#pragma once

// Which way a triangle glyph points, read from its opaque pixels: wide at its
// top and narrow at its bottom points down; tall at its left and short at its
// right points right.

#include <QImage>

#include <cstdlib>
#include <vector>

namespace quantelo::test {

enum class Pointing { down, right, up, left, unknown };

inline Pointing pointing(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<int> rows;
    std::vector<int> columns(static_cast<std::size_t>(image.width()), 0);
    for (int y = 0; y < image.height(); ++y) {
        int opaque = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 100) {
                ++opaque;
                ++columns[static_cast<std::size_t>(x)];
            }
        }
        if (opaque > 0) {
            rows.push_back(opaque);
        }
    }
    std::vector<int> filled;
    for (const int column : columns) {
        if (column > 0) {
            filled.push_back(column);
        }
    }
    if (rows.size() < 2 || filled.size() < 2) {
        return Pointing::unknown;
    }
    // The one of the two that tapers is the direction.
    const int rowTaper = rows.front() - rows.back();
    const int columnTaper = filled.front() - filled.back();
    if (std::abs(rowTaper) >= std::abs(columnTaper)) {
        return rowTaper > 0 ? Pointing::down : Pointing::up;
    }
    return columnTaper > 0 ? Pointing::right : Pointing::left;
}

} // namespace quantelo::test
