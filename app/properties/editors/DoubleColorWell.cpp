/*
 * Places two equal colour wells in a fixed frame and passes the enabled state on to both.
 */
#include "properties/editors/DoubleColorWell.h"

#include "properties/editors/KXColorWell.h"

namespace quantelo {

DoubleColorWell::DoubleColorWell(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    // The halves round down: a 211 wide frame gives two 100 wide wells, the second at 110, with
    // one pixel left over.
    const int wellWidth = (frame.width() - 10) / 2;
    color1 = new KXColorWell(this);
    color1->setGeometry(0, 0, wellWidth, frame.height());
    color2 = new KXColorWell(this);
    color2->setGeometry(wellWidth + 10, 0, wellWidth, frame.height());
}

void DoubleColorWell::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    color1->setEnabled(enabled);
    color2->setEnabled(enabled);
}

} // namespace quantelo
