/*
 * Finds the text edit inside a row's editor, reads or moves the keyboard focus there, and carries
 * the focused row's type and typed text across a rebuild of the rows. Both focus operations share
 * one lookup, which may build the editor, so even asking for the focus can create widgets. A form
 * takes the snapshot from the old rows before it drops them and hands it to the new rows
 * afterwards.
 */
#include "properties/model/DynFocusProtocol.h"

#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "properties/model/PropertyTypeOwner.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quantelo {

namespace {

// The row's editor's text edit, building the editor when it may.
LeftRighthButtonTextEdit* focusTextEditOf(DynFocusProtocol& row) {
    // The protocol is no DynProperty itself, so this casts sideways; it gives null unless the
    // row's class derives from both.
    auto* property = dynamic_cast<DynProperty*>(&row);
    QWidget* editor = property != nullptr ? property->presentationView() : nullptr;
    if (editor == nullptr) {
        return nullptr;
    }
    // findChild searches descendants only, so an editor that is itself the text edit has to be
    // tested first.
    if (auto* own = qobject_cast<LeftRighthButtonTextEdit*>(editor)) {
        return own;
    }
    return editor->findChild<LeftRighthButtonTextEdit*>();
}

} // namespace

bool DynFocusProtocol::isFocused() {
    LeftRighthButtonTextEdit* edit = focusTextEditOf(*this);
    return edit != nullptr && edit->textEdit != nullptr && edit->textEdit->hasFocus();
}

void DynFocusProtocol::focus() {
    LeftRighthButtonTextEdit* edit = focusTextEditOf(*this);
    if (edit == nullptr || edit->textEdit == nullptr) {
        return;
    }
    QPointer<ScrollabelTextEdit> target(edit->textEdit);
    // The edit is also the timer's context object, so the queued call is dropped when the edit is
    // destroyed before the event loop runs it.
    QTimer::singleShot(0, edit->textEdit, [target] {
        if (target) {
            target->setFocus(Qt::OtherFocusReason);
        }
    });
}

std::optional<FocusedDynRow> focusedDynRow(const DynPropertyList& rows) {
    for (const auto& row : rows) {
        auto* owner = dynamic_cast<PropertyTypeOwner*>(row.get());
        auto* focusable = dynamic_cast<DynFocusProtocol*>(row.get());
        if (owner != nullptr && focusable != nullptr && focusable->isFocused()) {
            LeftRighthButtonTextEdit* edit = focusTextEditOf(*focusable);
            return FocusedDynRow{owner->propertyType, edit->textEdit->text().toStdString()};
        }
    }
    return std::nullopt;
}

bool restoreFocusedDynRow(const DynPropertyList& rows, const FocusedDynRow& focused) {
    for (const auto& row : rows) {
        auto* owner = dynamic_cast<PropertyTypeOwner*>(row.get());
        auto* focusable = dynamic_cast<DynFocusProtocol*>(row.get());
        if (owner == nullptr || focusable == nullptr || owner->propertyType != focused.type) {
            continue;
        }
        LeftRighthButtonTextEdit* edit = focusTextEditOf(*focusable);
        const QString typed = QString::fromStdString(focused.typedText);
        if (edit != nullptr && edit->textEdit != nullptr && edit->textEdit->text() != typed) {
            edit->textEdit->setText(typed);
            if (auto* numeric = qobject_cast<LeftRightButtonNumericControl*>(edit->parentWidget())) {
                numeric->checkText(typed);
            }
        }
        focusable->focus();
        // The focus is only queued at this point: true says that the row was found, not that it
        // has the focus already.
        return true;
    }
    return false;
}

} // namespace quantelo
