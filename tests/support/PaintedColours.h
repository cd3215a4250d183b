#pragma once

// The colours a picture of a widget shows, to measure a text's contrast as the
// user sees it: what is shown most in a rectangle (what the text is painted
// on) and what differs most from that (the text's own colour, where a glyph's
// stem is fully covered). Contrast as the WCAG 2 ratio (1 to 21).

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace quantelo::test {

inline double relativeLuminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double contrastRatio(QRgb a, QRgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct PaintedColours {
    QRgb background = 0;
    QRgb text = 0;
    double ratio() const { return contrastRatio(background, text); }
};

inline PaintedColours paintedColours(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    PaintedColours colours;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            most = count;
            colours.background = rgb;
        }
    }
    double best = 1.0;
    colours.text = colours.background;
    for (const auto& [rgb, count] : counts) {
        if (contrastRatio(rgb, colours.background) > best) {
            best = contrastRatio(rgb, colours.background);
            colours.text = rgb;
        }
    }
    return colours;
}

// A widget's rectangle in its window's picture, less `inset` on each side.
inline QRect areaInWindow(QWidget& widget, QWidget& window, int inset) {
    const QRect local = widget.rect().adjusted(inset, inset, -inset, -inset);
    return QRect(widget.mapTo(&window, local.topLeft()), local.size());
}

} // namespace quantelo::test
