#pragma once

#include <QColor>
#include <QScrollBar>

namespace quantelo {

// A scroll bar whose track is painted in the palette's windowsBackground over
// the standard drawing, with only a white knob on it: the knob's rectangle
// inset 3 pixels on each side along x (whatever the orientation), corner
// radius 3.
class TransparentScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit TransparentScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    const QColor& knobColour() const { return knobColour_; }
    // The rounded rectangle the knob fills now.
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawKnob(QPainter& painter);

private:
    QColor knobColour_ = Qt::white;
};

} // namespace quantelo
