#pragma once

#include "login/KXLoginButtonState.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace quantelo {

class LoginMessageView;

// The login form's button: an inner button in the brand's background colour
// that shows the login, cancel or connected title. The title's colour follows
// the brand and the state (dimmed while loading). A click runs `onLogin`, set
// by the login screen. Main thread only.
class KXLoginButton : public QWidget {
    Q_OBJECT
public:
    // The raw value of the brand whose palette variants the button takes.
    static constexpr int kAlternativeBrand = 7;

    explicit KXLoginButton(QWidget* parent = nullptr);

    // The brand of the session (its raw value), read at setup for the
    // background and at every setTitle for the title colour. Unset: 0.
    static void setBrandReader(std::function<int()> reader);

    // The inner button's title in the colour of the brand and the state; the
    // state field is left to the caller.
    void setTitle(const QString& text, KXLoginButtonState state);

    // The title colour and the background of the brand now.
    static QColor titleColor(KXLoginButtonState state);
    static QColor backgroundColor();

    QPushButton* button() const { return button_; }
    QString title() const;
    QColor currentTitleColor() const { return titleColor_; }
    // The background taken at creation.
    QColor currentBackgroundColor() const { return background_; }

    KXLoginButtonState state = KXLoginButtonState::readyToConnect;
    // The last failure text, set by the login screen.
    QString errorMessage;
    // The strip under the form the button belongs to (may be none).
    LoginMessageView* messageView = nullptr;
    // What a click runs: the login screen's login.
    std::function<void()> onLogin;

private:
    void setup();

    QPushButton* button_ = nullptr;
    QColor titleColor_;
    QColor background_;
};

} // namespace quantelo
