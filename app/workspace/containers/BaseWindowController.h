#pragma once

// What the terminal's windows share: the main window, the detached panel
// windows and the login window take the colour theme's window background,
// and any of them opens a new panel by its class name. Main thread.

#include "platform/NotificationCenter.h"

#include <memory>
#include <string_view>

class QWidget;

namespace quantelo {

class BaseViewController;
class PanelRegistry;

class BaseWindowController {
public:
    BaseWindowController() = delete;

    // The window's background becomes the theme's window colour (light or
    // dark as the settings chose); the other roles stay the application's.
    static void applyWindowAppearance(QWidget& window);

    // A new panel of the class: from its template, else one of the modal
    // dialogs of that name, else nothing. The panel is marked new and posted
    // once as "shouldOpenTabInWindow" on `notifications`, whose observer (the
    // main window's controller) shows it and takes it; a panel nobody took is
    // deleted. Answers the panel posted, or nullptr when nothing was made.
    static BaseViewController* openPanel(const PanelRegistry& registry, std::string_view className,
                                         const std::shared_ptr<NotificationCenter>& notifications);
};

} // namespace quantelo
