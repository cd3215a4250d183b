#pragma once

// Every text a window draws, found where it is drawn: each shown widget of
// the window is painted once more onto a device that keeps the texts its
// painter draws (the text, its rectangle in the window, the pen's colour and
// the font's size) and draws nothing else. Measured against the window's
// grabbed picture, each text must stand out from what is painted behind it:
// 4.5:1 for every text below the large size at the size it is drawn, coloured
// ones too (a price that rose, a state), and 3:1 for large text (18 points,
// or 14 points bold), as the WCAG ratios ask. Titles of disabled controls
// are left out, as inactive controls are; a figure a disabled field shows is
// measured, as the trader reads it.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quantelo::test {

struct DrawnText {
    QString text;
    // In the window's coordinates, cut to what the widget and its clip show.
    QRectF area;
    // What of the widget and its clip shows around it.
    QRectF within;
    // The pen's colour, its alpha times the painter's opacity.
    QColor ink;
    // The font's size in pixels on the window.
    double pixelSize = 0;
    bool bold = false;
    // What drew it: the widget's class and object name.
    QString widget;
};

// The texts the window and each of its shown children draw: the enabled
// ones, and disabled fields that show a figure.
std::vector<DrawnText> drawnTexts(QWidget& window);

// The ratio a text must reach.
double requiredContrast(const DrawnText& text);

// One drawn text measured against the picture: what it is painted on (what
// the pixels just around its box show) and its ink laid over that. A text whose ink the picture does not show
// in its rectangle (hidden under another widget) is not shown and reads as readable.
struct MeasuredText {
    bool shown = false;
    QRgb background = 0;
    QRgb ink = 0;
    double ratio = 0;
};
MeasuredText measure(const QImage& picture, const DrawnText& text);
// The same against a background given (what shows through an icon).
MeasuredText measureOn(const QImage& picture, const DrawnText& text, QRgb background);

// A line per drawn text of the window that does not reach its ratio on the
// picture: what, where, ink and background, and the ratio.
std::vector<std::string> unreadableTexts(QWidget& window, const QImage& picture);

// An icon a window draws: a small picture of a few colours (a glyph, a
// switch's mark, a mark in a filled box) drawn by an enabled widget, with
// the colours that cover a good part of its opaque pixels; it reads when
// one of them stands out from what is painted around it. Pictures of many
// colours (flags, logos) are left out: their colours carry no meaning alone.
// A picture that fills its widget is read against what shows through its
// clear pixels, or, opaque all over, against what the widget lies on.
struct DrawnIcon {
    QRectF area;
    QRectF within;
    std::vector<QColor> inks;
    QString widget;
    // A mark in a filled box (a letter on a logo's tile, a box's chevrons)
    // reads by itself when enough of it stands 3:1 from the box's fill, as
    // the adjacent colours of a graphic: the fill and that ratio.
    std::optional<QColor> fill;
    double markOnFill = 0;
    // Where, in the window, a picture that fills its widget is clear.
    std::vector<QPoint> clear;
};
std::vector<DrawnIcon> drawnIcons(QWidget& window);

// A line per drawn icon whose colour does not stand 3:1 from what is
// painted around it on the picture. Icons inside an inactive area (in the
// window's coordinates) are left out, as disabled controls are: a control
// a widget draws itself (a table's button cell, a chart's button) may look
// inactive while it is.
std::vector<std::string> unreadableIcons(QWidget& window, const QImage& picture,
                                         const std::vector<QRectF>& inactive = {});

} // namespace quantelo::test
