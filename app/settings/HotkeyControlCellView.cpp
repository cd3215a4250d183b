/*
 * Lays out the row of a hot key editor and keeps its two texts fitted. The action name is
 * shortened to the room its label has, while the key field takes a fixed width measured from its
 * own text.
 */
#include "settings/HotkeyControlCellView.h"

#include "settings/HotKeyTextField.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {

HotkeyControlCellView::HotkeyControlCellView(std::weak_ptr<HotKeyManager> manager, QWidget* parent)
    : QWidget(parent), textField_(new QLabel(this)), checkButton_(new QCheckBox(this)),
      hotkeyTextField_(new HotKeyTextField(std::move(manager), this)) {
    textField_->setTextInteractionFlags(Qt::NoTextInteraction);
    textField_->setMinimumWidth(20);
    // Ignored lets the layout make the label narrower than its text; otherwise a long name would
    // hold the row wide.
    textField_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 1, 10, 1);
    row->setSpacing(8);
    row->addWidget(checkButton_);
    row->addWidget(textField_, 1);
    row->addSpacing(10);
    row->addWidget(hotkeyTextField_);
    resize(200, 19);
}

void HotkeyControlCellView::setActionName(const QString& name) {
    actionName_ = name;
    textField_->setToolTip(name);
    textField_->setText(textField_->fontMetrics().elidedText(name, Qt::ElideRight, textField_->width()));
}

void HotkeyControlCellView::fitKeyField() {
    // An empty field is measured by its placeholder. A text 45 pixels wide gives a field of 65.
    const QString shown =
        hotkeyTextField_->text().isEmpty() ? hotkeyTextField_->placeholderText() : hotkeyTextField_->text();
    hotkeyTextField_->setFixedWidth(hotkeyTextField_->fontMetrics().horizontalAdvance(shown) + 20);
}

void HotkeyControlCellView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Shortens from the stored full name, since the label's text may already be cut and could not
    // grow back.
    setActionName(actionName_);
}

} // namespace quantelo
