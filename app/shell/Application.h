#pragma once

#include <functional>

class QWidget;

namespace quantelo {

class IHtmlView;
class UserDefaults;

// What the executable brings to the shell: the page views that run the
// broker's scripts (none: text views, which run no scripts).
struct ApplicationParts {
    std::function<IHtmlView*(QWidget* parent)> scriptedHtmlViews;
};

// Starts the terminal on an existing QApplication: runs the launch sequence,
// then the event loop until the last window closes, then the quit routine.
// Answers the event loop's exit code. The composition root: every package's
// factories are registered here.
int runApplication(ApplicationParts parts = {});
// The same over other user defaults (tests).
int runApplication(UserDefaults& defaults, ApplicationParts parts = {});

} // namespace quantelo
