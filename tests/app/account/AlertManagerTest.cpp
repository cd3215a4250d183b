#include "account/AlertManager.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& alertManagerApplication() { return test::testApplication(); }

// Acts on the next box once it is on screen; a box still open after five
// seconds is closed, so a fault fails the test instead of hanging it.
void whenShown(const std::function<void(Alert&)>& act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<Alert*>(window); alert != nullptr && alert->isVisible()) {
                act(*alert);
                QTimer::singleShot(5000, alert, [alert] {
                    if (alert->isVisible()) {
                        ADD_FAILURE() << "the box stayed open";
                        alert->done(0);
                    }
                });
                return;
            }
        }
        ADD_FAILURE() << "no box on screen";
    });
}

class AlertManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        alertManagerApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }
};

TEST_F(AlertManagerTest, ConfirmationRunsItsCallbacksAndClosesOnCancelOnlyWhenTold) {
    // With no window to open over, the box is a window of its own and still
    // calls back.
    struct Case {
        bool dismissOnCancel;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{true, {"cancel closed"}}, Case{false, {"cancel open", "confirm closed"}}}) {
        SCOPED_TRACE(c.dismissOnCancel);
        std::vector<std::string> events;
        Alert* shown = nullptr;
        QString title;
        QString message;
        QString yes;
        QString no;
        whenShown([&](Alert& alert) {
            shown = &alert;
            title = alert.QWidget::windowTitle();
            message = alert.label->toPlainText();
            yes = alert.yesButton->text();
            no = alert.noButton->text();
            alert.noButton->click();
            if (alert.isVisible()) {
                alert.yesButton->click();
            }
        });
        AlertManager alerts;
        const auto alert = alerts.showConfirmation(
            "general.button.Ok", "A message that is no key", std::string("addListIcon"),
            std::string("general.button.Yes"), std::string("Keep it"),
            [&] { events.push_back(shown->isVisible() ? "confirm open" : "confirm closed"); },
            [&] { events.push_back(shown->isVisible() ? "cancel open" : "cancel closed"); },
            c.dismissOnCancel);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert.get(), shown);
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(alert->style(), AlertStyle::confirmationStyle);
        EXPECT_EQ(alert->presentingWindow(), nullptr);
        EXPECT_EQ(title, QStringLiteral("OK"));
        EXPECT_EQ(message, QStringLiteral("A message that is no key"));
        EXPECT_EQ(yes, QStringLiteral("Yes"));
        EXPECT_EQ(no, QStringLiteral("Keep it"));
        EXPECT_EQ(alert->iconName(), QStringLiteral("addListIcon"));
    }
}

TEST_F(AlertManagerTest, InfoHasOneButtonAndATitleOnlyWhenGiven) {
    struct Case {
        std::optional<std::string> titleKey;
        QString expectedTitle;
    };
    for (const Case& c : {Case{std::nullopt, QString()}, Case{std::string("general.button.Ok"), "OK"}}) {
        bool noShown = true;
        QString title;
        int confirmations = 0;
        whenShown([&](Alert& alert) {
            noShown = alert.noButton->isVisible();
            title = alert.QWidget::windowTitle();
            alert.yesButton->click();
        });
        AlertManager alerts;
        const auto alert =
            alerts.showInfo(c.titleKey, "Done", std::nullopt, std::nullopt, [&] { ++confirmations; }, {});
        EXPECT_EQ(alert->style(), AlertStyle::infoStyle);
        EXPECT_FALSE(noShown);
        EXPECT_EQ(title, c.expectedTitle);
        EXPECT_EQ(confirmations, 1);
        EXPECT_EQ(alert->yesButton->text(), QStringLiteral("OK"));
    }
}

} // namespace
} // namespace quantelo
