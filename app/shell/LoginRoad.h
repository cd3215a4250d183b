#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace quantelo {

class ApplicationRoot;
class UserDefaults;
struct LoginServices;

// What the login window needs of the shell.
struct LoginRoadHooks {
    // Opens the main window with the restored workspace.
    std::function<void()> openMainWindow;
    // Saves and closes the open main window ("user changed").
    std::function<void()> saveAndCloseMainWindow;
};

// The login window's services over the root's session, stored logins,
// initial instruments and settings, the branding's connections, the user
// defaults and the sounds. The root outlives the services.
LoginServices makeLoginServices(ApplicationRoot& root, UserDefaults& defaults, LoginRoadHooks hooks);

// A new login window over those services.
std::unique_ptr<QWidget> makeLoginWindow(ApplicationRoot& root, UserDefaults& defaults, LoginRoadHooks hooks);

} // namespace quantelo
