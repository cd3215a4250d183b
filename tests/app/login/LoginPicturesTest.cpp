// Pictures of the login window offscreen, with the shipped string table and
// palette in both themes (left in the test artefacts): empty, typed, each
// failure text, connecting and the verification box. Every text it shows is
// measured against what it is painted on, the failure strip stays inside the
// form, and the verification box is answered with the keys a user presses.

#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/KXLoginButton.h"
#include "login/LoginMessageView.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "platform/BundleResources.h"
#include "platform/UserDefaults.h"
#include "session/connection/SessionNotification.h"
#include "support/PaintedColours.h"
#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::areaInWindow;
using test::PaintedColours;
using test::paintedColours;

// Opens the login window over recorded services, takes it through its states once for each theme,
// and grabs a picture of each state to measure the text against its background. The services are
// lambdas over the fixture's members: the form changes status_, codes_, disconnects_ and record_
// through them, while a test plays the session by setting status_ and then posting on center_.
// Between the two, keep() saves the picture and checks the contrast of whatever is showing.
// Resource folder, language and theme have to be set before the window is built, and the window
// has to go before the members its services point to.
class LoginPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        ColorManager::applyTheme(GetParam());
        theme_ = GetParam() == ColorTheme::dark ? "dark" : "light";
    }
    void TearDown() override {
        // The defaults file lives in the folder, and the window's services hold a pointer to those
        // defaults, so the window is destroyed first.
        window_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The lambdas capture the fixture by pointer and copy nothing, so a change a test makes to
    // status_ or record_ is seen at the form's next question.
    LoginServices services() {
        LoginServices s;
        s.notifications = center_;
        s.defaults = &defaults_;
        s.connections = [] {
            return std::vector<ServerSetting>{
                ServerSetting("Demo", "Demo (local)", "127.0.0.1:1", true, "", "", false, std::nullopt)};
        };
        // Hands out a copy: what the form alters comes back only through updateActiveRecord.
        s.activeRecord = [this] { return std::optional<LoginFormRecord>(record_); };
        s.updateActiveRecord = [this](const LoginFormRecord& changed) { record_ = changed; };
        s.sessionStatus = [this] { return status_; };
        // Returning nothing means the logon was not refused. The status then stays at connecting
        // until a test ends the attempt by setting it and posting a notification.
        s.connect = [this](const UserParams&) -> std::optional<std::string> {
            status_ = SessionStatus::connecting;
            return std::nullopt;
        };
        s.disconnect = [this] {
            ++disconnects_;
            status_ = SessionStatus::empty;
        };
        s.sendVerification = [this](const std::string& code) { codes_.push_back(code); };
        // This description is expected again as the placeholder of the code field in the
        // verification box.
        s.verificationDescription = [] { return std::optional<std::string>("+49 *** *** 12"); };
        return s;
    }

    LoginViewController& openWindow() {
        window_ = std::make_unique<LoginWindowController>(services());
        window_->show();
        window_->activateWindow();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. The same holds in keep().
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_->contentViewController();
    }

    // Keeps the window's picture and measures every text it shows.
    QImage keep(const char* name) {
        // Runs pending layout and style changes first, so that the picture shows the state just
        // reached and not the one before.
        QApplication::processEvents();
        const QImage picture = window_->grab().toImage();
        EXPECT_FALSE(picture.isNull()) << name;
        // For the light theme and the name "typed" the file is login-light-typed.png; the theme in
        // the name keeps the two runs from overwriting each other.
        picture.save(QString::fromStdString(
            (test::artefactFolder("login") / ("login-" + theme_ + "-" + name + ".png")).string()));
        LoginViewController& form = *window_->contentViewController();
        struct Text {
            QWidget* widget;
            // Pixels left out on each side of the widget, so that a frame's colour is not taken
            // for the text's or the background's.
            int inset;
            const char* what;
        };
        std::vector<Text> texts;
        // The cast gives both pointers one type, which the braced list needs to be deduced.
        for (FocusTextField* field : {form.loginField, static_cast<FocusTextField*>(form.passwordField)}) {
            // Inside the frame: the typed text or the placeholder.
            texts.push_back({field, 4, field == form.loginField ? "login field" : "password field"});
        }
        texts.push_back({form.loginButton->button(), 3, "login button"});
        // A hidden strip paints nothing, so measuring its area would compare colours of whatever
        // lies there instead.
        if (!form.messageView->isHidden()) {
            texts.push_back({form.messageView->messageText(), 0, "message strip"});
        }
        for (const Text& text : texts) {
            const PaintedColours colours =
                paintedColours(picture, areaInWindow(*text.widget, *window_, text.inset));
            EXPECT_GE(colours.ratio(), 4.5) << theme_ << " " << name << ": " << text.what << " paints "
                                            << QColor(colours.text).name().toStdString() << " on "
                                            << QColor(colours.background).name().toStdString();
        }
        // The check box's label, right of its box.
        QCheckBox& box = *form.shouldSavePassword;
        // Where the label starts: with an indicator 16 pixels wide and a spacing of 6, the left 22
        // pixels are cut off, so the colours of the box and its tick stay out of the measurement.
        const int label = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) +
                          box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box);
        const QRect labelArea = areaInWindow(box, *window_, 0).adjusted(label, 0, 0, 0);
        const PaintedColours colours = paintedColours(picture, labelArea);
        EXPECT_GE(colours.ratio(), 4.5) << theme_ << " " << name << ": the check box label paints "
                                        << QColor(colours.text).name().toStdString() << " on "
                                        << QColor(colours.background).name().toStdString();
        // The failure strip is drawn on the form, not in the see-through rest.
        if (!form.messageView->isHidden()) {
            // Both rectangles are mapped into the window's coordinates, since a widget's own
            // geometry is relative to its parent and the two could not be compared.
            const QRect strip(form.messageView->mapTo(window_.get(), QPoint()), form.messageView->size());
            const QRect card(form.loginView->mapTo(window_.get(), QPoint()), form.loginView->size());
            EXPECT_TRUE(card.contains(strip)) << theme_ << " " << name;
        }
        // Handed back so that a test can look at single pixels as well.
        return picture;
    }

    // Stands before defaults_, whose file path is built from it: members are initialised in the
    // order they are declared.
    std::filesystem::path folder_ = test::makeTempDir("quantelo-login-pictures");
    std::shared_ptr<NotificationCenter> center_ = std::make_shared<NotificationCenter>();
    UserDefaults defaults_{(folder_ / "defaults.json").string()};
    SessionStatus status_ = SessionStatus::empty;
    std::vector<std::string> codes_;
    int disconnects_ = 0;
    // Starts with nothing remembered: no login, no password, and saving the password off.
    LoginFormRecord record_{1, std::nullopt, std::nullopt, std::nullopt, false};
    // Declared after the centre, the defaults and the record, so it is destroyed before them even
    // without TearDown.
    std::unique_ptr<LoginWindowController> window_;
    std::string theme_;
};

TEST_P(LoginPicturesTest, EveryStateOfTheFormIsReadable) {
    LoginViewController& form = openWindow();
    // The texts are the string table's, never its keys.
    EXPECT_EQ(form.loginButton->title(), QStringLiteral("Log in"));
    EXPECT_EQ(form.shouldSavePassword->text(), QStringLiteral("Save password"));
    EXPECT_EQ(form.loginField->placeholderText(), QStringLiteral("Login"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Connections"));
    // Measured before any message has been shown, to prove later that the strip does not push the
    // form about.
    const QRect formArea = form.loginView->geometry();
    keep("empty");

    QTest::keyClick(form.loginField, Qt::Key_Return);
    ASSERT_EQ(form.loginField->state(), FocusTextFieldState::error);
    EXPECT_EQ(form.loginField->placeholderText(), QStringLiteral("Enter your login"));
    const QImage errors = keep("empty-field-errors");
    // The empty fields' frames are red.
    const QRect frame = areaInWindow(*form.passwordField, *window_, 0);
    // The middle of the frame's top edge, away from the corners, where a rounded frame would let
    // the background through.
    const QColor edge = errors.pixelColor(frame.center().x(), frame.top());
    // Works in both themes: a grey edge has equal red and green, a difference of 0, and fails,
    // while red 250 over green 92 differs by 158.
    EXPECT_GT(edge.red(), edge.green() + 60) << theme_ << " " << edge.name().toStdString();

    QTest::keyClicks(form.loginField, QStringLiteral("demo"));
    form.passwordField->setFocus();
    QTest::keyClicks(form.passwordField, QStringLiteral("demo"));
    keep("typed");

    // Both fields are filled now, so the same key that showed the errors starts a logon.
    QTest::keyClick(form.passwordField, Qt::Key_Return);
    ASSERT_EQ(form.loginButton->state, KXLoginButtonState::connecting);
    keep("connecting");

    struct Failure {
        const char* name;
        std::optional<std::string> reply;
    };
    // One stop brings a JSON reply whose message is to be shown, the other brings no text, so the
    // form has to find one itself.
    for (const Failure& failure :
         {Failure{"server-text",
                  std::string(R"({"message": "Your account is locked. Please contact support."})")},
          Failure{"unreachable", std::nullopt}}) {
        // Set before the stop is posted, because the form looks at the session's status when a
        // stop arrives and leaves everything alone while a verification is pending.
        status_ = SessionStatus::empty;
        center_->post(Notification(SessionNotification::connectionStop(), failure.reply));
        ASSERT_FALSE(form.messageView->isHidden()) << failure.name;
        keep(failure.name);
        EXPECT_EQ(form.loginView->geometry(), formArea) << "the form keeps its place: " << failure.name;
        // Starts the next attempt, so the following stop finds one running. After the last failure
        // it serves the expired password case below.
        QTest::keyClick(form.passwordField, Qt::Key_Return);
        ASSERT_EQ(form.loginButton->state, KXLoginButtonState::connecting) << failure.name;
    }
    // The password must be changed: the session logs itself out, the form says why.
    status_ = SessionStatus::empty;
    center_->post(Notification(SessionNotification::connectionStop(), std::optional<std::string>()));
    // Comes after the stop, so the form must still be listening for it once the attempt has ended,
    // and its text has to take the place of the stop's.
    center_->post(Notification(SessionNotification::notificationChangePassword(), std::int64_t{7}));
    EXPECT_TRUE(form.loginButton->errorMessage.contains(QStringLiteral("expired")))
        << form.loginButton->errorMessage.toStdString();
    EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
    EXPECT_TRUE(form.passwordField->isEnabled());
    keep("password-expired");
}

// The verification box: titled buttons, Ok by Return in the code field, and
// Escape ending the attempt as closing the box does.
TEST_P(LoginPicturesTest, TheVerificationBoxAnswersTheKeys) {
    LoginViewController& form = openWindow();
    form.loginField->setText(QStringLiteral("sms"));
    form.passwordField->setText(QStringLiteral("sms"));
    // The order matters, as the records add up: the first pass leaves one code and no disconnect,
    // and the second must add one disconnect and no code.
    for (const bool submit : {true, false}) {
        QTest::keyClick(form.passwordField, Qt::Key_Return);
        ASSERT_EQ(form.loginButton->state, KXLoginButtonState::connecting)
            << submit << " " << form.passwordField->text().toStdString() << " " << static_cast<int>(status_);
        status_ = SessionStatus::verificationPassword;
        // The box opens without waiting: the notification's handler is back
        // while the box is still up.
        center_->post(
            Notification(SessionNotification::connectionVerificationProcess(), static_cast<std::int8_t>(1)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form.alert && form.alert->isVisible(); },
                            static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
        // This plain pointer is good only while the box is up. After the closing key the test asks
        // form.alert, which turns null when the box is deleted.
        Alert* box = form.alert;
        ASSERT_NE(box->passwordTextField, nullptr);
        EXPECT_EQ(box->passwordTextField->placeholderText(), QStringLiteral("+49 *** *** 12"));
        EXPECT_EQ(box->QWidget::windowTitle(), QStringLiteral("Additional verification"));
        EXPECT_EQ(box->yesButton->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->noButton->text(), QStringLiteral("Cancel"));
        box->activateWindow();
        box->passwordTextField->setFocus();
        QTest::keyClicks(box->passwordTextField, QStringLiteral("424242"));
        if (submit) {
            // Taken before Return, which closes the box. One picture a theme is enough, so the
            // Escape pass takes none.
            const QImage picture = box->grab().toImage();
            picture.save(QString::fromStdString(
                (test::artefactFolder("login") / ("login-" + theme_ + "-verification.png")).string()));
            QTest::keyClick(box->passwordTextField, Qt::Key_Return);
        } else {
            QTest::keyClick(box->passwordTextField, Qt::Key_Escape);
        }
        // Either end counts as closed: the box deleted, or still there but hidden.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !form.alert || !form.alert->isVisible(); },
                            static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
        if (submit) {
            EXPECT_EQ(codes_, std::vector<std::string>{"424242"});
            EXPECT_EQ(disconnects_, 0);
            // The session answers the code: the attempt goes on, then fails.
            status_ = SessionStatus::empty;
            // Ends the attempt and makes the form ready, without which Return in the second pass
            // could not start a new one.
            center_->post(Notification(SessionNotification::connectionStop(),
                                       std::optional<std::string>("Wrong code")));
        } else {
            // The single code is the one from the first pass.
            EXPECT_EQ(codes_.size(), 1u) << "Escape sends nothing";
            EXPECT_EQ(disconnects_, 1);
            EXPECT_EQ(form.loginButton->state, KXLoginButtonState::readyToConnect);
            EXPECT_TRUE(form.passwordField->isEnabled());
        }
    }

    // A type outside the known eight shows nothing.
    form.alert.clear();
    // The pointer was emptied just before, so a box left from the loop cannot be taken for a new
    // one. Counted from 0 the eight types end at 7, which makes 8 the first number outside.
    center_->post(
        Notification(SessionNotification::connectionVerificationProcess(), static_cast<std::int8_t>(8)));
    EXPECT_TRUE(form.alert.isNull());
}

// Two tests and two themes give four runs. The lambda supplies the readable ending, as in
// EveryStateOfTheFormIsReadable/Dark, where a plain index would stand otherwise.
INSTANTIATE_TEST_SUITE_P(Themes, LoginPicturesTest, ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
