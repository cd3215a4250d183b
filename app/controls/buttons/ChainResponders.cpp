/*
 * Walks a list of controls and joins their views into a ring for moving the focus. nextControl()
 * steps through the enabled entries, nextActiveView() turns them into views through the delegate,
 * and rebuild() links each view found to the one after it. The walk's position is kept in index,
 * which all three share, so a walk begun elsewhere starts over when rebuild() runs.
 */
#include "controls/buttons/ChainResponders.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusChainLink.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/KXTextEdit.h"

namespace quantelo {

std::variant<Control, ChainRespondersError> ChainResponders::nextControl() {
    if (array.empty()) {
        return ChainRespondersError::iteratorIsEmpty;
    }
    while (true) {
        if (index >= array.size()) {
            index = 0;
            return ChainRespondersError::iteratorFinished;
        }
        const Control control = array[index++];
        if (control.isEnabled) {
            // Counts enabled entries whether or not the delegate has a view for them; rebuild()
            // zeroes it before its own walk.
            ++enabledControls;
            return control;
        }
    }
}

std::variant<QWidget*, ChainRespondersError> ChainResponders::nextActiveView() {
    while (true) {
        auto next = nextControl();
        if (auto* error = std::get_if<ChainRespondersError>(&next)) {
            return *error;
        }
        if (delegate == nullptr) {
            // Without a delegate the loop still ends, because nextControl() reports
            // iteratorFinished after the last entry.
            continue;
        }
        if (QWidget* view = delegate->viewForControl(std::get<Control>(next).type)) {
            return view;
        }
    }
}

bool ChainResponders::setNextView(QWidget* view, QWidget* next) {
    if (auto* edit = dynamic_cast<KXTextEdit*>(view)) {
        edit->setNextView(next);
        return true;
    }
    if (auto* button = dynamic_cast<QLButton*>(view)) {
        button->setNextView(next);
        return true;
    }
    if (auto* popUp = dynamic_cast<KXPopUpButton*>(view)) {
        popUp->setNextView(next);
        return true;
    }
    if (auto* link = FocusChainLink::find(view)) {
        link->setNextView(next);
        return true;
    }
    return false;
}

void ChainResponders::rebuild() {
    if (!allowReload) {
        return;
    }
    activeControls.clear();
    index = 0;
    enabledControls = 0;
    if (delegate != nullptr) {
        for (const Control& control : array) {
            if (!control.isEnabled) {
                // Unlinks disabled controls first, so that an old link does not lead the focus on
                // from them.
                setNextView(delegate->viewForControl(control.type), nullptr);
            }
        }
    }
    auto first = nextActiveView();
    if (std::holds_alternative<ChainRespondersError>(first)) {
        return;
    }
    firstView = std::get<QWidget*>(first);
    QWidget* previous = firstView;
    while (true) {
        auto next = nextActiveView();
        if (std::holds_alternative<ChainRespondersError>(next)) {
            break;
        }
        QWidget* view = std::get<QWidget*>(next);
        if (setNextView(previous, view)) {
            activeControls.emplace_back(view);
        }
        previous = view;
    }
    // Closes the ring. For A, a disabled B, and C the links are A to C and C to A, and
    // activeControls holds C, A; a lone view is linked to itself.
    if (setNextView(previous, firstView) && firstView) {
        activeControls.emplace_back(firstView.data());
    }
}

} // namespace quantelo
