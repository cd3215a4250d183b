#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace quantelo {

// A round button a custom-drawn view paints into its own drawing: a filled,
// outlined circle with an optional icon in the middle. It remembers where it
// was drawn so that its owner can hit-test clicks. Main thread only.
class CircularButtonBlock {
public:
    CircularButtonBlock(std::optional<QColor> bkgColor, std::optional<QColor> borderColor, QImage icon,
                        std::function<bool()> isVisible, std::function<bool()> tapAction, double size);

    std::optional<QColor> bkgColor;
    std::optional<QColor> borderColor;
    QImage icon;
    // The square of the last drawing; none before the first.
    std::optional<QRectF> rect;
    double size = 0;
    std::function<bool()> tapAction;
    std::function<bool()> isVisible;

    // Draws the button centred on the point and answers its square.
    QRectF draw(QPainter& painter, QPointF centre);
    // Where an icon of the size goes for the centre.
    static QRectF iconRect(QSizeF iconSize, QPointF centre);

    // A click at the point: handled (tapAction's answer) when the button is
    // visible, has been drawn and its square holds the point; else false.
    bool click(QPointF point) const;
};

} // namespace quantelo
