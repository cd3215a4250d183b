#pragma once

#include <QVariant>

#include <string>

class QAction;

namespace quantelo {

// How a button or menu entry shows a chart action, as the chart's action
// processor reports it. A new state shows an enabled, unchecked control with
// no image and no texts.
struct ChartActionState {
    bool visible = true;
    bool enabled = true;
    // Shown as checked.
    bool active = false;
    std::string imageKey;
    std::string imageCheckedKey;
    // Localization keys of the tool tip and the title.
    std::string toolTipLocKey;
    std::string locKey;
    // Nothing by default; the processor sets none.
    QVariant details;

    // Shows the state on a control's action: visibility, enabled, checked
    // (checkable while active), the localized tool tip and title (an empty
    // key leaves an empty tool tip and the title as it was).
    void applyTo(QAction& action) const;
};

} // namespace quantelo
