// Pictures of the login form offscreen (left in the test artefacts): the empty
// form with its field errors, connecting, a server text in the strip and the
// verification box, which also sends the typed code.

#include "controls/buttons/Alert.h"
#include "controls/inputs/FocusTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginViewController.h"
#include "platform/UserDefaults.h"
#include "session/connection/SessionNotification.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quantelo {
namespace {

TEST(LoginPicturesTest, FormStatesAndTheVerificationBox) {
    test::testApplication();
    const std::filesystem::path folder = test::makeTempDir("quantelo-login-pictures");
    UserDefaults defaults((folder / "defaults.json").string());
    SessionStatus status = SessionStatus::empty;
    std::vector<std::string> codes;
    LoginFormRecord record{1, std::nullopt, std::nullopt, std::nullopt, false};

    LoginServices services;
    services.defaults = &defaults;
    services.connections = [] {
        return std::vector<ServerSetting>{
            ServerSetting("Demo", "Demo (local)", "127.0.0.1:1", true, "", "", false, std::nullopt)};
    };
    services.activeRecord = [&record] { return std::optional<LoginFormRecord>(record); };
    services.updateActiveRecord = [&record](const LoginFormRecord& changed) { record = changed; };
    services.sessionStatus = [&status] { return status; };
    services.connect = [&status](const UserParams&) -> std::optional<std::string> {
        status = SessionStatus::connecting;
        return std::nullopt;
    };
    services.sendVerification = [&codes](const std::string& code) { codes.push_back(code); };
    services.verificationDescription = [] { return std::optional<std::string>("+49 *** *** 12"); };

    LoginViewController form(services);
    form.resize(360, 440);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::filesystem::path pictures = test::artefactFolder("login");
    const auto keep = [&pictures](QWidget& widget, const char* name) {
        const QImage picture = widget.grab().toImage();
        EXPECT_FALSE(picture.isNull()) << name;
        picture.save(QString::fromStdString((pictures / name).string()));
        return picture;
    };

    form.login();
    ASSERT_EQ(form.loginField->state(), FocusTextFieldState::error);
    keep(form, "login-empty-form-errors.png");

    form.loginField->setText(QStringLiteral("demo"));
    form.passwordField->setText(QStringLiteral("demo"));
    form.login();
    ASSERT_EQ(form.loginButton->state, KXLoginButtonState::connecting);
    keep(form, "login-connecting.png");

    status = SessionStatus::empty;
    NotificationCenter::defaultCenter()->post(Notification(
        SessionNotification::connectionStop(),
        std::optional<std::string>(R"({"message": "Your account is locked. Please contact support."})")));
    ASSERT_FALSE(form.messageView->isHidden());
    keep(form, "login-server-text.png");

    // The verification box: its placeholder is the session's description; Ok
    // sends the typed code.
    form.login();
    status = SessionStatus::verificationPassword;
    bool seen = false;
    QTimer::singleShot(50, &form, [&] {
        Alert* box = form.alert;
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->passwordTextField, nullptr);
        seen = true;
        EXPECT_EQ(box->passwordTextField->placeholderText(), QStringLiteral("+49 *** *** 12"));
        box->passwordTextField->setText(QStringLiteral("424242"));
        keep(*box, "login-verification-alert.png");
        box->okAction();
    });
    NotificationCenter::defaultCenter()->post(
        Notification(SessionNotification::connectionVerificationProcess(), static_cast<std::int8_t>(1)));
    EXPECT_TRUE(seen);
    EXPECT_EQ(codes, std::vector<std::string>{"424242"});

    // A type outside the known eight shows nothing.
    form.alert.clear();
    NotificationCenter::defaultCenter()->post(
        Notification(SessionNotification::connectionVerificationProcess(), static_cast<std::int8_t>(8)));
    EXPECT_TRUE(form.alert.isNull());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quantelo
