#pragma once

#include <any>
#include <string>

class QAction;

namespace quantelo {

// How a button or menu entry shows a chart action at this moment, as the
// chart's action processor reports it; made afresh for every question and
// never kept. A new state shows a visible, enabled, unchecked control with no
// images, no texts and no details.
class ChartActionState {
public:
    bool visible = true;
    bool enabled = true;
    // The action is the current one: shown as checked, pressed or highlighted.
    bool active = false;
    // Names of the control's images: its normal look and its checked look.
    std::string imageKey;
    std::string imageCheckedKey;
    // Localization key of the tool tip. Setting the title key sets it too, so
    // a tool tip of its own is set after the title.
    std::string toolTipLocKey;
    // Any value the producer attaches; none by default.
    std::any details;

    // Localization key of the title.
    const std::string& locKey() const { return locKey_; }
    void setLocKey(std::string key);

    // Shows the state on a control's action: visibility, enabled, checked
    // (checkable while active), the localized tool tip and title (an empty
    // key leaves an empty tool tip and the title as it was).
    void applyTo(QAction& action) const;

private:
    std::string locKey_;
};

} // namespace quantelo
