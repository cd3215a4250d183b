#pragma once

#include <string>

class QWidget;

namespace quantelo {

// The sound a message box plays when it appears.
enum class AlertSound { none, alert, confirmation };

// What a message box needs of the application above the controls: its sounds,
// its settings and the window a box opens over. The run's root makes one and
// hands it to whoever makes boxes (the panels through their context); a box
// made without one, or whose environment has gone, plays nothing, its check
// box changes no setting and it opens as an application-modal window of its
// own. Main thread only.
class AlertEnvironment {
public:
    virtual ~AlertEnvironment() = default;

    // Plays the sound through the user's sound settings.
    virtual void playSound(AlertSound sound) = 0;
    // The do-not-show-again box was set (checked) or cleared: the Boolean
    // setting under the key takes the opposite value, and the settings are
    // saved (also when no Boolean setting has that key).
    virtual void writeDoNotShowAgain(const std::string& propertykey, bool checked) = 0;
    // The window a box without a presenter opens over: the main window, else
    // the login window; nullptr when there is neither.
    virtual QWidget* defaultPresenter() = 0;
};

} // namespace quantelo
