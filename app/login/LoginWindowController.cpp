/*
 * Puts the login form into the window and slides one panel at a time over it. The constructor
 * fills in the panel callbacks the caller left empty with this object's own openers, then hands
 * the services to the form. The openers build a panel and give it to presentChildPanel, which
 * records it in panel_; closeChildPanel clears panel_ only when the slide out has ended. As the
 * openers and presentChildPanel check panel_ first, a new panel is refused while one is shown or
 * still sliding away.
 */
#include "login/LoginWindowController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "login/ConnectionsViewController.h"
#include "login/CreateDemoAccount.h"
#include "login/KXLoginButton.h"
#include "theme/Colors.h"

#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

LoginWindowController::LoginWindowController(LoginServices services, QWidget* parent) : LoginWindow(parent) {
    // The caller's callback is copied before it is replaced, so the new one can still ask it; a
    // panel of either side counts as shown.
    const std::function<bool()> outerPanelShown = services.isPanelShown;
    services.isPanelShown = [this, outerPanelShown] {
        return !panel_.isNull() || (outerPanelShown && outerPanelShown());
    };
    if (!services.openConnectionEditor) {
        services.openConnectionEditor = [this] { openConnectionEditor(); };
    }
    if (!services.openDemoAccountForm) {
        services.openDemoAccountForm = [this] { openDemoAccountForm(); };
    }
    // These three are copied before services is moved into the form below; after the move
    // forgetLogin could be empty.
    branding_ = services.branding;
    defaults_ = services.defaults;
    forgetLogin_ = services.forgetLogin;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new LoginViewController(std::move(services), this);
    layout->addWidget(content_);
    // The window has no frame: its own close button, at the top right.
    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("LoginCloseButton"));
    closeButton->setText(QString::fromUtf8("\u2715"));
    const QString closeTitle =
        QString::fromStdString(LanguageSwitch::localizedString("login.closeWindow", "Close"));
    closeButton->setToolTip(closeTitle);
    closeButton->setAccessibleName(closeTitle);
    closeButton->setAutoRaise(true);
    closeButton->setStyleSheet(loginToolButtonStyle());
    closeButton->setFixedSize(24, 24);
    connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
    resize(360, 420);
}

void LoginWindowController::resizeEvent(QResizeEvent* event) {
    LoginWindow::resizeEvent(event);
    // The button is in no layout, so it is placed by hand at each resize: in a window 360 wide, x
    // is 360 - 24 - 6 = 330.
    closeButton->move(width() - closeButton->width() - 6, 6);
    closeButton->raise();
}

// A null panel, or one offered while another is in place, is ignored: it gets no parent here and
// its completion does not run.
void LoginWindowController::presentChildPanel(QWidget* panel, std::function<void()> completion) {
    if (panel == nullptr || !panel_.isNull()) {
        return;
    }
    panel_ = panel;
    // The form becomes the owner. Changing the parent also hides a widget, hence the show()
    // further down.
    panel->setParent(content_);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Colors::shared().lightBackgroundColor());
    panel->setPalette(palette);
    const QSize size = panel->sizeHint().expandedTo(panel->size());
    // The window grows to the panel, keeping its top edge.
    if (size.height() > content_->height() || size.width() > content_->width()) {
        // Each direction only grows: a panel of 380 by 300 takes a window of 360 by 420 to 380 by
        // 420.
        resize(std::max(width(), size.width()), std::max(height(), size.height()));
    }
    const QRect shown(0, 0, content_->width(), std::max(size.height(), content_->height()));
    content_->loginButton->hide();
    content_->loginStackView->hide();
    // The slide starts with the panel's bottom edge on the form's top edge: a rectangle 420 high
    // goes from y = -420 to 0.
    panel->setGeometry(shown.translated(0, -shown.height()));
    panel->show();
    panel->raise();
    auto* animation = new QPropertyAnimation(panel, "geometry", this);
    animation->setDuration(kSlideMilliseconds);
    animation->setStartValue(panel->geometry());
    animation->setEndValue(shown);
    connect(animation, &QPropertyAnimation::finished, this, [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
    });
    animation_ = animation;
    // The animation deletes itself at its end, and animation_, a QPointer, then becomes null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoginWindowController::closeChildPanel(std::function<void()> completion) {
    if (panel_.isNull()) {
        return;
    }
    QWidget* panel = panel_;
    // The form's controls come back before the slide, so they are already there as the panel
    // uncovers them.
    content_->loginButton->show();
    content_->loginStackView->show();
    setWindowTitle(
        QString::fromStdString(LanguageSwitch::localizedString("MainMenu.Item.Connections", "Connections")));
    auto* animation = new QPropertyAnimation(panel, "geometry", this);
    animation->setDuration(kSlideMilliseconds);
    animation->setStartValue(panel->geometry());
    animation->setEndValue(panel->geometry().translated(0, -panel->height()));
    connect(animation, &QPropertyAnimation::finished, this,
            [this, panel = QPointer<QWidget>(panel), completion = std::move(completion)] {
                if (panel) {
                    panel->hide();
                    panel->deleteLater();
                }
                // Cleared before the completion runs, so that the completion may present another
                // panel.
                panel_.clear();
                if (completion) {
                    completion();
                }
            });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoginWindowController::openConnectionEditor() {
    // Checked before the editor is built: presentChildPanel would refuse it and leave it without
    // an owner.
    if (branding_ == nullptr || defaults_ == nullptr || !panel_.isNull()) {
        return;
    }
    ConnectionsServices services;
    services.branding = branding_;
    services.defaults = defaults_;
    services.forgetLogin = forgetLogin_;
    QPointer<LoginWindowController> self(this);
    // The editor keeps this callback, so the window is held weakly. The list is read again only
    // once the panel has gone.
    services.back = [self] {
        if (self) {
            self->closeChildPanel([self] {
                if (self) {
                    self->content_->reloadConnections();
                }
            });
        }
    };
    auto* editor = new ConnectionsViewController(std::move(services));
    setWindowTitle(editor->windowTitle());
    presentChildPanel(editor);
}

void LoginWindowController::openDemoAccountForm(std::function<void()> completion) {
    if (!panel_.isNull()) {
        return;
    }
    QPointer<LoginWindowController> self(this);
    auto* form = new CreateDemoAccount([self] {
        if (self) {
            self->closeChildPanel();
        }
    });
    // The completion belongs to the slide in: it runs when the form has arrived, not when it is
    // closed.
    presentChildPanel(form, std::move(completion));
}

// The close does not wait for the slide out; if the window object lives on, the panel is removed
// when the slide ends.
void LoginWindowController::closeEvent(QCloseEvent* event) {
    if (!panel_.isNull()) {
        closeChildPanel();
    }
    LoginWindow::closeEvent(event);
}

} // namespace quantelo
