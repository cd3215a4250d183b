/*
 * Builds the check box of an on/off setting and passes each click on it to the delegate, with the
 * control itself as sender, so one delegate can serve several controls.
 */
#include "properties/editors/BoolControl.h"

#include "theme/Colors.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace quantelo {

BoolControl::BoolControl(const QString& title, const QString& subtitle, bool state, const QRect& frame) {
    (void)subtitle; // the subtitle is not shown
    setGeometry(frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button = new QCheckBox(title, this);
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, Colors::shared().verticalDynPropertyTitleColor());
    button->setPalette(palette);
    button->setChecked(state);
    layout->addWidget(button);
    // The state reported is the box's state after the click.
    QObject::connect(button, &QCheckBox::clicked, this, [this](bool checked) {
        if (delegate != nullptr) {
            delegate->boolControlDidChange(this, checked);
        }
    });
}

void BoolControl::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    // The guarded pointer is null once the box has been destroyed; the flag is kept even then.
    if (button) {
        button->setEnabled(enabled);
    }
}

} // namespace quantelo
