/*
 * Takes a decimal filter that refuses negatives from the services installed at construction; with
 * none installed, the field has no validator.
 */
#include "controls/inputs/NumericTextField.h"

#include "controls/inputs/NumericControlServices.h"

namespace quantelo {

NumericTextField::NumericTextField(QWidget* parent) : QLineEdit(parent) {
    if (NumericControlServices* services = NumericControlServices::installed()) {
        filter_ = services->makeDecimalValueFormatter(false);
        setValidator(filter_.get());
    }
}

// Members die before the QLineEdit base, so the base must drop its pointer to the filter first.
NumericTextField::~NumericTextField() { setValidator(nullptr); }

} // namespace quantelo
