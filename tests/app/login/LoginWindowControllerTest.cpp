// The login window: borderless and translucent; a panel slides over the form
// in 330 ms, hiding the form's button and fields while it is shown, and
// slides away again, also when the window closes.

#include "login/LoginWindowController.h"
#include "login/KXLoginButton.h"
#include "support/Patience.h"
#include "support/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

TEST(LoginWindowControllerTest, PanelSlidesInAndOut) {
    test::testApplication();
    LoginWindowController window{LoginServices{}};
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LoginViewController* form = window.contentViewController();

    auto* panel = new QLabel(QStringLiteral("Connections"));
    panel->resize(window.width(), 200);
    bool slidIn = false;
    window.presentChildPanel(panel, [&slidIn] { slidIn = true; });
    ASSERT_NE(window.slideAnimation(), nullptr);
    EXPECT_EQ(window.slideAnimation()->duration(), LoginWindowController::kSlideMilliseconds);
    EXPECT_LT(panel->y(), 0) << "starts above the form";
    EXPECT_TRUE(form->loginButton->isHidden());
    EXPECT_TRUE(form->loginStackView->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slidIn; },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    EXPECT_EQ(panel->y(), 0);

    // Closing the window slides the panel out and gives the form back.
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.childPanel() == nullptr; },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    EXPECT_FALSE(form->loginButton->isHidden());
    EXPECT_FALSE(form->loginStackView->isHidden());

    // Nothing shown: nothing to close.
    bool ran = false;
    window.closeChildPanel([&ran] { ran = true; });
    EXPECT_FALSE(ran);
}

// The form's settings reach the connection editor and the demo-account form
// without a hidden key sequence; the borderless window closes by its own button.
TEST(LoginWindowControllerTest, VisibleEntriesOpenTheEditorAndCloseTheWindow) {
    test::testApplication();
    struct Case {
        const char* what;
        bool demoOffered;
    };
    for (const Case c : {Case{"demo accounts offered", true}, Case{"no demo accounts", false}}) {
        int editors = 0;
        int demoForms = 0;
        LoginServices services;
        services.openConnectionEditor = [&editors] { ++editors; };
        services.openDemoAccountForm = [&demoForms] { ++demoForms; };
        services.showDemoAccount = [c] { return c.demoOffered; };
        LoginWindowController window{std::move(services)};
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        LoginViewController* form = window.contentViewController();
        form->viewDidAppear();
        ASSERT_NE(form->settingsButton, nullptr);
        EXPECT_TRUE(form->settingsButton->isVisible()) << c.what;
        EXPECT_EQ(form->settingsButton->menu(), form->settingsMenu) << c.what;
        EXPECT_EQ(form->connectionSettingsItem->text(), QStringLiteral("Connection settings")) << c.what;
        EXPECT_EQ(form->demoAccountItem->isVisible(), c.demoOffered) << c.what;
        form->connectionSettingsItem->trigger();
        EXPECT_EQ(editors, 1) << c.what;
        if (c.demoOffered) {
            form->demoAccountItem->trigger();
            EXPECT_EQ(demoForms, 1) << c.what;
        }

        ASSERT_NE(window.closeButton, nullptr);
        EXPECT_TRUE(window.closeButton->isVisible()) << c.what;
        EXPECT_TRUE(window.rect().contains(window.closeButton->geometry())) << c.what;
        QTest::mouseClick(window.closeButton, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()) << c.what;
    }
}

} // namespace
} // namespace quantelo
