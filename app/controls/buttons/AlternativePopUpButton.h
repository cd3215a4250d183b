#pragma once

#include "controls/inputs/KXPopUpButton.h"

namespace quantelo {

// The outlined pop-up button: the pop-up's own drawing, then a rounded
// outline (radius 3, 0.8 wide, inset by half a pixel) in the palette's
// connectionBorderColor and, while the pop-up shows an arrow, a 1-wide
// line in the same colour where the arrow stripe begins. Main thread only.
class AlternativePopUpButton : public KXPopUpButton {
    Q_OBJECT
public:
    explicit AlternativePopUpButton(QWidget* parent = nullptr);

    // The outline and the stripe line of the next paint (an empty line
    // without an arrow).
    QRectF outlineRect() const;
    QLineF stripeLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
