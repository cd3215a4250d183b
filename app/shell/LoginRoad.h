#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace quantelo {

class UserDefaults;
struct LoginServices;

// What the login window needs of the shell.
struct LoginRoadHooks {
    // Opens the main window with the restored workspace.
    std::function<void()> openMainWindow;
    // Saves and closes the open main window ("user changed").
    std::function<void()> saveAndCloseMainWindow;
};

// The login window's services over the shared session, the branding's
// connections, the user defaults, the settings and the sounds.
LoginServices makeLoginServices(UserDefaults& defaults, LoginRoadHooks hooks);

// A new login window over those services.
std::unique_ptr<QWidget> makeLoginWindow(UserDefaults& defaults, LoginRoadHooks hooks);

} // namespace quantelo
