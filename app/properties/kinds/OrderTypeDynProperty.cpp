#include "properties/kinds/OrderTypeDynProperty.h"

#include "properties/editors/PopUpControl.h"

#include <QComboBox>
#include <QFontMetrics>

namespace quantelo {

void OrderTypeDynProperty::updateInfoView() {
    if (!infoView) {
        return;
    }
    auto* control = dynamic_cast<PopUpControl*>(innerView());
    if (control == nullptr || !control->popUpButton || value() != kInfoValue) {
        infoView->hide();
        return;
    }
    const QComboBox& button = *control->popUpButton;
    const int titleWidth = button.fontMetrics().horizontalAdvance(button.currentText());
    infoView->move(titleWidth + 10, 3);
    infoView->show();
    infoView->raise();
}

void OrderTypeDynProperty::valueApplied(int) { updateInfoView(); }

} // namespace quantelo
