#include "properties/kinds/OrderTypeDynProperty.h"

#include <QComboBox>
#include <QFontMetrics>

namespace quantelo {

void OrderTypeDynProperty::updateInfoView() {
    if (!infoView) {
        return;
    }
    // The editor is a pop-up control: its one combo box shows the title.
    const QWidget* editor = innerView();
    const QComboBox* popUpButton = editor != nullptr ? editor->findChild<QComboBox*>() : nullptr;
    if (popUpButton == nullptr || value() != kInfoValue) {
        infoView->hide();
        return;
    }
    const QComboBox& button = *popUpButton;
    const int titleWidth = button.fontMetrics().horizontalAdvance(button.currentText());
    infoView->move(titleWidth + 10, 3);
    infoView->show();
    infoView->raise();
}

void OrderTypeDynProperty::valueApplied(int) { updateInfoView(); }

} // namespace quantelo
