#pragma once

#include "login/LoginViewController.h"
#include "login/LoginWindow.h"

#include <QPointer>
#include <QPropertyAnimation>

#include <functional>

class QToolButton;

namespace quantelo {

// The login window with the login form as its content. A second panel (the
// connection editor, the demo-account form) slides down over the form and
// away again; while one is shown the form's button and fields are hidden and
// the form ignores keys. Main thread only.
class LoginWindowController : public LoginWindow {
    Q_OBJECT
public:
    // How long a panel takes to slide in or out.
    static constexpr int kSlideMilliseconds = 330;

    explicit LoginWindowController(LoginServices services, QWidget* parent = nullptr);

    LoginViewController* contentViewController() const { return content_; }
    QWidget* childPanel() const { return panel_; }

    // Slides the panel in from above the form, then runs the completion.
    void presentChildPanel(QWidget* panel, std::function<void()> completion = {});
    // Slides the shown panel out, removes it, then runs the completion;
    // nothing without a panel.
    void closeChildPanel(std::function<void()> completion = {});

    // Slides the connection editor in (nothing without the branding's list);
    // its Back slides it out and the form reads the connections again.
    void openConnectionEditor();
    // Slides the demo-account form in.
    void openDemoAccountForm(std::function<void()> completion = {});

    // The running slide, if any.
    QPropertyAnimation* slideAnimation() const { return animation_; }

    // Closes the window (it has no frame of its own).
    QToolButton* closeButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LoginViewController* content_ = nullptr;
    KXBrandingSettings* branding_ = nullptr;
    UserDefaults* defaults_ = nullptr;
    std::function<void(const std::string&)> forgetLogin_;
    QPointer<QWidget> panel_;
    QPointer<QPropertyAnimation> animation_;
};

} // namespace quantelo
