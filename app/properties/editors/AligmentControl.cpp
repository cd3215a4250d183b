/*
 * Builds a row of three exclusive buttons and translates between their ids and Qt alignment flags.
 * A click goes from the button group through segmentButtonClicked to the delegate, while
 * selectAlignment goes the other way and only moves the check mark.
 */
#include "properties/editors/AligmentControl.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QToolButton>

namespace quantelo {

AligmentControl::AligmentControl(const QRect& frame) {
    setGeometry(frame);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    segmentControl = new QButtonGroup(this);
    segmentControl->setExclusive(true);
    int segment = 0;
    for (const char* key : {"Properties.Aligment.L", "Properties.Aligment.C", "Properties.Aligment.R"}) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromStdString(localized(key)));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        segmentControl->addButton(button, segment++);
        layout->addWidget(button);
    }
    // idClicked fires for a user's click but not for setChecked, so selectAlignment can show a
    // value without it coming back to the delegate.
    QObject::connect(segmentControl, &QButtonGroup::idClicked, this,
                     [this](int id) { segmentButtonClicked(id); });
}

void AligmentControl::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    for (QAbstractButton* button : segmentControl->buttons()) {
        button->setEnabled(enabled);
    }
}

void AligmentControl::selectAlignment(Qt::Alignment alignment) {
    // Only the horizontal flags count: Qt::AlignCenter contains AlignHCenter and gives 1, while
    // AlignJustify has neither tested flag and falls to 0, the left segment.
    const int segment = alignment.testFlag(Qt::AlignHCenter) ? 1 : alignment.testFlag(Qt::AlignRight) ? 2 : 0;
    if (QAbstractButton* button = segmentControl->button(segment)) {
        button->setChecked(true);
    }
}

void AligmentControl::segmentButtonClicked(int segment) {
    if (delegate == nullptr) {
        return;
    }
    switch (segment) {
    case 1: delegate->setAlignmentValue(Qt::AlignHCenter); break;
    case 2: delegate->setAlignmentValue(Qt::AlignRight); break;
    default: delegate->setAlignmentValue(Qt::AlignLeft); break;
    }
}

} // namespace quantelo
