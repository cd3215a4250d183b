// Pictures of the connection editor, the password dialog with its error
// popover and with a field left empty, both recovery steps and the unlock
// error, offscreen with the shipped strings and palette in both themes (left
// in the test artefacts).

#include "controls/views/ErrorPopover.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/ChangePasswordViewController.h"
#include "login/ConnectionSettingSelector.h"
#include "login/ConnectionsViewController.h"
#include "login/FocusSecureTextField.h"
#include "login/PasswordRecoveryViewController.h"
#include "login/TradingPasswordViewController.h"
#include "platform/BundleResources.h"
#include "platform/UserDefaults.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quantelo {
namespace {

// Puts the login forms into chosen states by hand and saves a picture of each, once in the light
// theme and once in the dark. SetUp fixes the language and theme before any form is built; the
// test then builds one form after another, waits until it is exposed, fills it and hands it to
// keep(), which grabs and writes the image. The checks before a picture make sure that it shows
// the intended state. The settings file lives in a temporary folder that goes away after each run,
// while the pictures go to the artefact folder and stay.
class PasswordFormsPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        ColorManager::applyTheme(GetParam());
        theme_ = GetParam() == ColorTheme::dark ? "dark" : "light";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The widget's picture, with a shown popover drawn where it stands.
    void keep(QWidget& widget, const char* name, QWidget* popover = nullptr) {
        // Text set just before the call may still have layout or paint events pending; they run
        // first so that the grab shows the final state.
        QApplication::processEvents();
        QImage picture = widget.grab().toImage();
        // A fatal failure here leaves only keep(); the calling test goes on with its next form.
        ASSERT_FALSE(picture.isNull()) << name;
        if (popover != nullptr && popover->isVisible()) {
            // The popover can lie outside the widget, so its offset is measured through global
            // coordinates. Example: a 300x200 widget with a 120x40 popover at (250, -30) gives a
            // room of 370x230 starting at (0, -30); the widget is then drawn at (0, 30) and the
            // popover at (250, 0).
            const QPoint at = popover->mapToGlobal(QPoint(0, 0)) - widget.mapToGlobal(QPoint(0, 0));
            const QRect room = QRect(QPoint(0, 0), picture.size()).united(QRect(at, popover->size()));
            QImage combined(room.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the corners that neither picture covers
            // would show them.
            combined.fill(Qt::transparent);
            QPainter painter(&combined);
            painter.drawImage(-room.topLeft(), picture);
            painter.drawImage(at - room.topLeft(), popover->grab().toImage());
            painter.end();
            picture = combined;
        }
        // The theme is part of the name, as in forms-dark-recovery-step1.png, so the second run
        // does not overwrite the first one's pictures.
        EXPECT_TRUE(picture.save(QString::fromStdString(
            (test::artefactFolder("login") / ("forms-" + theme_ + "-" + name + ".png")).string())));
    }

    std::filesystem::path folder_ = test::makeTempDir("password-pictures");
    std::string theme_;
};

TEST_P(PasswordFormsPicturesTest, EditorDialogRecoveryAndUnlock) {
    installConnectionSelectorEditor();
    // Branding and the editor's services keep plain pointers to this object, so it is declared
    // before them and destroyed after them.
    UserDefaults defaults((folder_ / "defaults.json").string());
    KXBrandingSettings::Sources sources;
    sources.defaults = &defaults;
    KXBrandingSettings branding(sources);
    ServerSetting broker("b", "Demo (broker)", "demo.example:5001", true, "", "demo.example:5001", true,
                         std::nullopt);
    broker.fromJson = true;
    ServerSetting mine("m", "My server", "trade.example:443", true, "secret", "trade.example:443", true,
                       std::nullopt);
    branding.serverSettings = {broker, mine};
    defaults.setInteger(1, "selectedServerIndex");
    ConnectionsServices services;
    services.branding = &branding;
    services.defaults = &defaults;
    ConnectionsViewController editor(services);
    editor.resize(300, 470);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    keep(editor, "connection-editor");

    PanelContext context;
    ChangePasswordViewController dialog(context, true);
    dialog.userID = 17;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.currentPasswordField->setText("expired");
    dialog.newPasswordField->setText("short");
    dialog.confirmPasswordField->setText("short");
    // The reply is passed in directly, so no server is needed: status 3 with a minimum of 8, which
    // the five letters of "short" miss.
    dialog.handleStatus(3, 8, std::nullopt);
    ASSERT_TRUE(dialog.showedPopover);
    EXPECT_EQ(dialog.popoverText(), "The password needs at least 8 characters");
    keep(dialog, "change-password-popover", dialog.showedPopover);

    // A field left empty: its placeholder says so, in red.
    ChangePasswordViewController empty(context, true);
    empty.userID = 17;
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    empty.currentPasswordField->setText("expired");
    empty.newPasswordField->setText("fresh-pass");
    empty.save();
    EXPECT_EQ(empty.confirmPasswordField->placeholderText(), QStringLiteral("Fill in this field"));
    EXPECT_EQ(empty.confirmPasswordField->palette().color(QPalette::PlaceholderText), QColor(Qt::red));
    keep(empty, "change-password-empty-field");

    PasswordRecoveryServices recoveryServices;
    // Only the login is supplied; the recover button is never pressed here, so the other services
    // can stay unset.
    recoveryServices.activeLogin = [] { return std::optional<std::string>("demo"); };
    PasswordRecoveryViewController recovery(recoveryServices);
    recovery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&recovery));
    recovery.emailTextField->setText("demo@example.com");
    keep(recovery, "recovery-step1");
    recovery.checkBox->setChecked(true);
    recovery.keyTextField->setText("DEMO-KEY-7731");
    recovery.newPasswordTextField->setText("recovered-1");
    recovery.confirmTextField->setText("recovered-1");
    keep(recovery, "recovery-step2");

    TradingPasswordViewController unlock(PanelContext::Connection{}, std::make_shared<NotificationCenter>());
    unlock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unlock));
    // Nothing was typed, and this attempt is what brings up the error label.
    unlock.unlock();
    EXPECT_FALSE(unlock.errorLbl->isHidden());
    keep(unlock, "unlock-error");
}

// The suffix becomes part of the test's name, so it must be unique per value and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Themes, PasswordFormsPicturesTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
