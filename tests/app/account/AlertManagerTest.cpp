/*
 * Checks the boxes that AlertManager opens. Confirmation and info boxes block their caller until
 * they close, so a test queues its clicks with whenShown first and then reads what the callbacks
 * recorded. The close-account dialogs return at once and are examined through the manager's
 * pointer to the latest one. Their actions are replaced by counters whose result follows a
 * connected flag, which lets a test play an offline session. The account answers passed in decide
 * which text, icon and second button appear.
 */
#include "account/AlertManager.h"
#include "accounts/CloseAccountResponse.h"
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
    // The zero timer fires when an event loop next runs, and that is the loop of the blocking box.
    // It must therefore be queued before the box is opened. The function is copied into the timer,
    // but whatever it captured by reference must still exist when it fires.
    QTimer::singleShot(0, [act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<Alert*>(window); alert != nullptr && alert->isVisible()) {
                act(*alert);
                // The alert is the timer's context object, so the timer is dropped if the box is
                // destroyed first. If the action has already closed the box, the visibility check
                // makes the late call do nothing.
                QTimer::singleShot(5000, alert, [alert] {
                    if (alert->isVisible()) {
                        ADD_FAILURE() << "the box stayed open";
                        alert->done(0);
                    }
                });
                return;
            }
        }
        // Reached only when no visible alert was found, because a match returns from inside the
        // loop.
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
    // With true, the cancel click closes the box before its callback runs, so confirm is never
    // pressed. With false, the callback finds the box still open, and the confirm click that
    // follows closes it first and then calls back.
    for (const Case& c : {Case{true, {"cancel closed"}}, Case{false, {"cancel open", "confirm closed"}}}) {
        SCOPED_TRACE(c.dismissOnCancel);
        std::vector<std::string> events;
        Alert* shown = nullptr;
        QString title;
        QString message;
        QString yes;
        QString no;
        whenShown([&](Alert& alert) {
            // The address, texts and title are copied while the box is on screen and compared
            // after it has closed.
            shown = &alert;
            // The qualified call asks QWidget itself for the title, past any member of the same
            // name in Alert.
            title = alert.QWidget::windowTitle();
            message = alert.label->toPlainText();
            yes = alert.yesButton->text();
            no = alert.noButton->text();
            alert.noButton->click();
            // Pressing the second button only while the box is open is what makes the two cases
            // record different events.
            if (alert.isVisible()) {
                alert.yesButton->click();
            }
        });
        AlertManager alerts;
        // The title is a string table key and comes out as OK, while a text that is no key is
        // shown as it stands. The same holds for the buttons: one gets a key, the other plain
        // words.
        const auto alert = alerts.showConfirmation(
            "general.button.Ok", "A message that is no key", std::string("addListIcon"),
            std::string("general.button.Yes"), std::string("Keep it"),
            [&] { events.push_back(shown->isVisible() ? "confirm open" : "confirm closed"); },
            [&] { events.push_back(shown->isVisible() ? "cancel open" : "cancel closed"); },
            c.dismissOnCancel);
        ASSERT_TRUE(alert);
        // The returned pointer still holds the box after it has closed, so its style and icon can
        // be read here.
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
        // Starts as true so that the check below fails if the action never ran.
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
        // No button text was passed, so this is the default one.
        EXPECT_EQ(alert->yesButton->text(), QStringLiteral("OK"));
    }
}

// The request id has 64 bits here, while the cancel action takes 32; a later test uses that
// difference.
std::shared_ptr<const CloseAccountResponse> closeAnswer(CloseAccountStatus status,
                                                        std::int64_t requestID = 41) {
    auto response = std::make_shared<CloseAccountResponse>();
    response->userID = 7;
    response->closeAccountRequestID = requestID;
    response->status = status;
    return response;
}

// The close-account dialogs over actions that count what they send.
class CloseAccountDialogTest : public AlertManagerTest {
protected:
    void SetUp() override {
        AlertManagerTest::SetUp();
        AlertManager::CloseAccountActions actions;
        // The flag is read at each press and not when the actions are set, so a test can go on or
        // off line while a dialog is open.
        actions.sendRequest = [this] {
            ++requests;
            return connected;
        };
        actions.cancelRequest = [this](std::int32_t id) {
            cancels.push_back(id);
            return connected;
        };
        alerts.setCloseAccountActions(std::move(actions));
    }
    // Closes and deletes leftover boxes, hidden ones included, so the next test starts its count
    // at zero. topLevelWidgets returns a list of its own, so deleting a box does not change the
    // list being walked.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<Alert*>(window)) {
                alert->done(0);
                delete alert;
            }
        }
    }
    int openDialogs() const {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Only visible boxes count, since a closed one may still exist while it waits for
            // deletion.
            count += qobject_cast<Alert*>(window) != nullptr && window->isVisible() ? 1 : 0;
        }
        return count;
    }
    Alert& open() {
        // The manager's pointer becomes null once the dialog is gone, so each use asks for it
        // again instead of keeping a reference across a replacement.
        Alert* alert = alerts.lastCloseAccoutAlert.data();
        if (alert == nullptr) {
            ADD_FAILURE() << "no close-account dialog";
            static Alert none(AlertStyle::infoStyle, nullptr);
            return none;
        }
        return *alert;
    }

    AlertManager alerts;
    int requests = 0;
    std::vector<std::int32_t> cancels;
    bool connected = true;
};

// Rejected and cancelled answers offer the same request as no answer at all. A new request can be
// cancelled, and an approved one leaves just the closing button.
TEST_F(CloseAccountDialogTest, EachAnswerShowsItsDialog) {
    struct Case {
        const char* name;
        std::shared_ptr<const CloseAccountResponse> response;
        QString message;
        QString second; // empty: one button
        QString image;
    };
    const QString request = QStringLiteral("Do you want to ask your broker to close your account?");
    const Case cases[] = {
        {"none", nullptr, request, "Send request", "ic_info_yellow"},
        {"new", closeAnswer(CloseAccountStatus::new_),
         "Your request to close the account is being processed.", "Cancel request", "ic_info_yellow"},
        {"approved", closeAnswer(CloseAccountStatus::approved),
         "Your request to close the account has been accepted.", "", "ic_approve_green"},
        {"rejected", closeAnswer(CloseAccountStatus::rejected), request, "Send request", "ic_info_yellow"},
        {"cancelled", closeAnswer(CloseAccountStatus::cancelled), request, "Send request", "ic_info_yellow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // False means the user asked for the dialog, so it opens whatever was there before. The
        // previous case's dialog is still open at this point, and the count of one below shows
        // that it was replaced.
        alerts.showCloseAccountDialog(c.response, false);
        Alert& alert = open();
        EXPECT_TRUE(alert.isVisible());
        EXPECT_EQ(openDialogs(), 1);
        EXPECT_EQ(alert.QWidget::windowTitle(), QStringLiteral("Close account"));
        EXPECT_EQ(alert.label->toPlainText(), c.message);
        EXPECT_EQ(alert.yesButton->text(), QStringLiteral("Close"));
        EXPECT_EQ(alert.iconName(), c.image);
        const bool twoButtons = !c.second.isEmpty();
        // isHidden tells whether the button itself was hidden, independent of its parent; the null
        // check comes first as a dialog may have no second button.
        EXPECT_EQ(alert.noButton != nullptr && !alert.noButton->isHidden(), twoButtons);
        if (twoButtons) {
            EXPECT_EQ(alert.noButton->text(), c.second);
        }
    }
    // The closing button closes and sends nothing.
    open().yesButton->click();
    EXPECT_EQ(openDialogs(), 0);
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(cancels.empty());
}

TEST_F(CloseAccountDialogTest, OneRequestPerDialogUntilTheAnswerReplacesIt) {
    alerts.showCloseAccountDialog(nullptr, false);
    open().noButton->click();
    // A click on a disabled button does nothing in Qt, so the second press leaves the count at 1.
    open().noButton->click();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(open().isVisible());
    EXPECT_FALSE(open().noButton->isEnabled());

    // The server's answer replaces the dialog; its cancel names the request.
    alerts.showCloseAccountDialog(closeAnswer(CloseAccountStatus::new_, 515), true);
    // The dialog from the server's answer has a fresh, enabled button. Pressing it twice sends one
    // cancel carrying 515, the id from the answer.
    EXPECT_EQ(openDialogs(), 1);
    ASSERT_TRUE(open().noButton->isEnabled());
    open().noButton->click();
    open().noButton->click();
    EXPECT_EQ(cancels, std::vector<std::int32_t>{515});

    // Once the request is cancelled the dialog goes back to offering a new one.
    alerts.showCloseAccountDialog(closeAnswer(CloseAccountStatus::cancelled), true);
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_EQ(open().noButton->text(), QStringLiteral("Send request"));
    EXPECT_TRUE(open().noButton->isEnabled());
}

TEST_F(CloseAccountDialogTest, WhatIsNotSentLeavesTheButtonToTryAgain) {
    // Not connected: the action sent nothing, so the press may be repeated.
    connected = false;
    alerts.showCloseAccountDialog(nullptr, false);
    open().noButton->click();
    EXPECT_TRUE(open().noButton->isEnabled());
    // The failed send left the button enabled, so both presses reach the action and it is called
    // twice.
    open().noButton->click();
    EXPECT_EQ(requests, 2);

    // A request id beyond 32 bits cannot travel: nothing is sent.
    connected = true;
    // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647; narrowing it would
    // name another request.
    alerts.showCloseAccountDialog(closeAnswer(CloseAccountStatus::new_, std::int64_t(1) << 40), false);
    open().noButton->click();
    EXPECT_TRUE(cancels.empty());
    EXPECT_TRUE(open().noButton->isEnabled());
}

TEST_F(CloseAccountDialogTest, AnAnswerOpensNothingWhenNoDialogIsOpenAndTwoOpeningsShowOne) {
    // True marks an answer from the server: it may replace an open dialog but does not open one by
    // itself.
    alerts.showCloseAccountDialog(closeAnswer(CloseAccountStatus::approved), true);
    EXPECT_EQ(alerts.lastCloseAccoutAlert.data(), nullptr);
    EXPECT_EQ(openDialogs(), 0);

    alerts.showCloseAccountDialog(nullptr, false);
    QPointer<Alert> first = alerts.lastCloseAccoutAlert;
    alerts.showCloseAccountDialog(nullptr, false);
    EXPECT_EQ(openDialogs(), 1);
    // The replaced dialog may already be deleted or only hidden, and either is accepted.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_NE(alerts.lastCloseAccoutAlert.data(), first.data());

    // Closed by the user: an answer afterwards opens nothing.
    open().yesButton->click();
    // No event loop runs here, so a deletion left pending by the close is carried out by hand
    // before the next answer arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    alerts.showCloseAccountDialog(closeAnswer(CloseAccountStatus::new_), true);
    EXPECT_EQ(openDialogs(), 0);
}

} // namespace
} // namespace quantelo
