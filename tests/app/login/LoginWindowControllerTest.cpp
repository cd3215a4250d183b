// The login window: borderless and translucent; a panel slides over the form
// in 330 ms, hiding the form's button and fields while it is shown, and
// slides away again, also when the window closes.

#include "login/LoginWindowController.h"
#include "login/KXLoginButton.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return slidIn; }, 2000));
    EXPECT_EQ(panel->y(), 0);

    // Closing the window slides the panel out and gives the form back.
    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.childPanel() == nullptr; }, 2000));
    EXPECT_FALSE(form->loginButton->isHidden());
    EXPECT_FALSE(form->loginStackView->isHidden());

    // Nothing shown: nothing to close.
    bool ran = false;
    window.closeChildPanel([&ran] { ran = true; });
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace quantelo
