#pragma once

#include "controls/inputs/FocusNotification.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace quantelo {

class PopUpControl;

// Told when the user picks an item of a PopUpControl.
class PopUpControlDelegate {
public:
    virtual ~PopUpControlDelegate() = default;
    // `index` is -1 when nothing is selected.
    virtual void popUpControlDidSelect(PopUpControl& control, int index) = 0;
};

// A pop-up list of localized titles, each with an optional tooltip (looked up
// under the unlocalized title); the list's own tooltip follows the selected
// item. A pick tells the delegate and, 200 ms later, moves the focus on
// ("focusNextView"). Main thread.
class PopUpControl : public QWidget {
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    PopUpControl(const std::vector<std::string>& titles, const std::map<std::string, std::string>& tooltips,
                 const QRect& frame);

    PopUpControlDelegate* delegate = nullptr;
    QPointer<QComboBox> popUpButton;

    bool isEnabled() const { return enabled_; }
    void setIsEnabled(bool enabled);

    // Selects the item without telling the delegate; an index past the items
    // changes nothing.
    void selectIndex(int index);
    // The user picked an item.
    void popUpButtonClicked();
    // The list takes the current theme's look.
    void changeColorTheme();

private:
    FocusNotifications focusNotifications_;
    void copySelectedTooltip();

    bool enabled_ = true;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
