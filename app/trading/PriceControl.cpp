/*
 * Builds a price input with neither side button and its edit enabled, by setting the inherited
 * edit's flags and laying it out again.
 */
#include "trading/PriceControl.h"

namespace quantelo {

PriceControl::PriceControl(QWidget* parent) : LeftRightButtonPriceControl(parent) { setupView(); }

void PriceControl::setupView() {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = false;
    edit.useRightButton = false;
    edit.layoutButtons();
    edit.textEditDisabled = false;
    edit.textEdit->setEnabled(true);
    edit.updateLayout();
}

} // namespace quantelo
