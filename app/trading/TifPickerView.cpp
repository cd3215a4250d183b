#include "trading/TifPickerView.h"

#include "properties/kinds/FullTifDynProperty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace quantelo {

TifPickerView::TifPickerView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    popUp = new QComboBox(this);
    dateButton = new QPushButton(this);
    dateButton->setVisible(false);
    layout->addWidget(popUp, 1);
    layout->addWidget(dateButton);
    connect(popUp, &QComboBox::activated, this, [this](int position) { applySelection(position, true); });
}

void TifPickerView::applySelection(int position, bool notify) {
    popUp->setCurrentIndex(position);
    dateButton->setVisible(position >= 0 && gtdPosiiton == position);
    if (!notify || position < 0) {
        return;
    }
    if (auto row = std::dynamic_pointer_cast<FullTifDynProperty>(delegate.lock())) {
        row->validityPicked(static_cast<std::size_t>(position));
    }
}

} // namespace quantelo
