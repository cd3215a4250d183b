#pragma once

#include "controls/buttons/ChainRespondersError.h"
#include "controls/inputs/Control.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <variant>
#include <vector>

namespace quantelo {

// The owner of a Tab-order chain: which of its views stands for a kind of
// control (nullptr when it has none at present).
class ChainRespondersDelegate {
public:
    virtual ~ChainRespondersDelegate() = default;
    virtual QWidget* viewForControl(ControlType type) = 0;
};

// Turns a Tab-order list into nextView links between the styled controls
// (KXTextEdit, QLButton, KXPopUpButton, and any view given a FocusChainLink):
// the views of the enabled entries are linked in list order and the last
// links back to the first. Disabled entries lose their links; entries the
// owner has no view for are skipped. Main thread only.
class ChainResponders {
public:
    explicit ChainResponders(std::vector<Control> controls) : array(std::move(controls)) {}

    // The next enabled entry, or why there is none (after iteratorFinished
    // the walk starts again from the first entry).
    std::variant<Control, ChainRespondersError> nextControl();
    // The view of the next enabled entry the delegate has a view for.
    std::variant<QWidget*, ChainRespondersError> nextActiveView();
    // Relinks the views; does nothing until allowReload is set.
    void rebuild();

    // Sets the link of a linkable view; false (and nothing done) otherwise.
    static bool setNextView(QWidget* view, QWidget* next);

    std::size_t index = 0;
    std::vector<Control> array;
    // The linked views in chain order, from the second to the first.
    std::vector<QPointer<QWidget>> activeControls;
    // Not owned; must outlive the chain or be cleared first.
    ChainRespondersDelegate* delegate = nullptr;
    QPointer<QWidget> firstView;
    std::size_t enabledControls = 0;
    bool allowReload = false;
};

} // namespace quantelo
