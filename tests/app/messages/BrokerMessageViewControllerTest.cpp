/*
 * Tests the broker message dialog and the presenter that opens such dialogs one after another. The
 * fixture fills a PanelContext and the dialog's services with callbacks that log each response,
 * reaction and read as a short text, so a test compares whole sequences of strings. Most tests use
 * a page view that answers scripts at once with a prepared value; the radio tests load a real page
 * in the web engine when it is available. Script results and services have to be set before a
 * dialog is opened. The presenter moves on to the next message through the manual main queue.
 */
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/WebEngineTesting.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/QLButton.h"
#include "controls/web/TextHtmlView.h"
#include "controls/web/WebEngineHtmlView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/notifications/BrokerMessagePresenter.h"
#include "messages/notifications/BrokerMessageViewController.h"
#include "platform/BundleResources.h"
#include "services/NotificationEntry.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QDialog>
#include <QImage>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <tuple>

namespace quantelo {
namespace {

// A page view whose script answers what the test says.
class ScriptedHtmlView final : public TextHtmlView {
public:
    using TextHtmlView::TextHtmlView;
    // Answers before it returns, so a click on OK is finished, close included, by the time click()
    // comes back. No waiting is needed in tests that use this view.
    void runScript(const QString& script, std::function<void(std::optional<QVariant>)> done) override {
        if (scripts != nullptr) {
            scripts->push_back(script);
        }
        done(result);
    }
    // Two kinds of emptiness differ here: nullopt means the script failed, while an invalid
    // QVariant means it ran and found no choice.
    std::optional<QVariant> result;
    // Not owned, and may be null, in which case the scripts are not recorded. The fixture points
    // it at its own vector.
    std::vector<QString>* scripts = nullptr;
};

// The target 42 reappears in the log, so a reaction to message 5 reads "reacted 5 by 42". The
// entry is left without answer cases and custom buttons; tests add them before opening it.
std::shared_ptr<NotificationEntry> brokerPopUpMessage(std::int64_t id, ChatMessageType type) {
    auto entry = std::make_shared<NotificationEntry>(id);
    entry->type = type;
    entry->title = "Message " + std::to_string(id);
    entry->targetID = 42;
    entry->setText("Hello <b>trader</b>");
    return entry;
}

class BrokerMessageViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        context.connection.status = [] { return SessionStatus::ready; };
        // Logs id, answer and the number of the response type, as in "5 true 1". A missing answer
        // would show as "-".
        context.brokerMessages.sendResponse = [this](std::int64_t id,
                                                     const std::optional<std::string>& answer,
                                                     BrokerMessageResponseType type) {
            sent.push_back(std::to_string(id) + " " + answer.value_or("-") + " " +
                           std::to_string(static_cast<int>(type)));
        };
        context.brokerMessages.sendReacted = [this](const NotificationEntry& entry) {
            sent.push_back("reacted " + std::to_string(entry.notifID) + " by " +
                           std::to_string(entry.targetID));
        };
        // Marks a copy as read and returns it; the entry passed in stays unread. That is why a
        // test can open the same message twice and see it read both times.
        context.brokerMessages.markAsRead = [this](const std::shared_ptr<const NotificationEntry>& entry) {
            sent.push_back("read " + std::to_string(entry->notifID));
            auto read = std::make_shared<NotificationEntry>(*entry);
            read->isUnread = false;
            return std::shared_ptr<const NotificationEntry>(read);
        };
        // Hands out the queued messages from the front and removes them, ignoring both arguments,
        // and returns null once the queue is empty. The queue's remaining size therefore shows
        // whether the presenter has already asked for the next one.
        context.brokerMessages.nextPopUpMessage = [this](std::int64_t,
                                                         bool) -> std::shared_ptr<const NotificationEntry> {
            if (queue.empty()) {
                return nullptr;
            }
            auto next = queue.front();
            queue.pop_front();
            return next;
        };
        services.quit = [this] { ++quits; };
        services.makeWebView = [this](QWidget* parent) {
            auto* view = new ScriptedHtmlView(parent);
            // Copied when the view is made, so changing scriptResult later has no effect on a
            // dialog whose view already exists.
            view->result = scriptResult;
            view->scripts = &scripts;
            // A raw pointer is enough because the Qt parent given to the view deletes it.
            return view;
        };
    }

    std::unique_ptr<BrokerMessageViewController> open(std::shared_ptr<const NotificationEntry> message) {
        auto dialog = std::make_unique<BrokerMessageViewController>(context, std::move(message), services);
        // The flag tells whether a next message may follow: true after an OK, false after a
        // declined welcome or the close box.
        dialog->onClosed = [this](bool next) { closes.push_back(next); };
        return dialog;
    }

    // Declared first and so destroyed last, after the context and services that the dialogs are
    // given.
    test::ScopedManualMainQueue mainQueue;
    PanelContext context;
    BrokerMessageViewController::Services services;
    std::optional<QVariant> scriptResult;
    std::vector<QString> scripts;
    std::vector<std::string> sent;
    std::vector<bool> closes;
    std::deque<std::shared_ptr<const NotificationEntry>> queue;
    // Counts up over a whole test and is not reset between the cases of a table.
    int quits = 0;
};

TEST_F(BrokerMessageViewControllerTest, AnswersByMessageAndAction) {
    struct Case {
        const char* name;
        ChatMessageType type;
        std::vector<std::string> cases;
        std::optional<QVariant> script;
        std::vector<std::string> sent;
        int quits;
    };
    // An urgent message without cases is answered with a reaction, one with cases by the chosen
    // value. An answer is sent only if it is listed: QVariant(false) gives "5 false 1" when
    // "false" is among the cases, and nothing when only "true" is. A failed script or a missing
    // choice sends nothing either, yet the dialog closes in each case.
    const std::vector<Case> table = {
        {"welcome OK", ChatMessageType::brokerWelcome, {}, std::nullopt, {}, 0},
        {"urgent OK", ChatMessageType::brokerUrgent, {}, std::nullopt, {"reacted 5 by 42"}, 0},
        {"radio yes", ChatMessageType::brokerUrgent, {"true", "false"}, QVariant(true), {"5 true 1"}, 0},
        {"radio other", ChatMessageType::brokerUrgent, {"true", "false"}, QVariant(false), {"5 false 1"}, 0},
        {"radio other, only true listed", ChatMessageType::brokerUrgent, {"true"}, QVariant(false), {}, 0},
        {"radio none chosen", ChatMessageType::brokerUrgent, {"true", "false"}, QVariant(), {}, 0},
        {"script failed", ChatMessageType::brokerUrgent, {"true", "false"}, std::nullopt, {}, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        sent.clear();
        closes.clear();
        scriptResult = c.script;
        auto message = brokerPopUpMessage(5, c.type);
        message->brokerMessageCases = c.cases;
        auto dialog = open(message);
        // A welcome can be declined, so it shows OK and Cancel; the urgent messages show the
        // single OK button instead. The flag also picks the button to click below.
        const bool welcome = c.type == ChatMessageType::brokerWelcome;
        EXPECT_EQ(dialog->okBtn()->isHidden(), !welcome);
        EXPECT_EQ(dialog->cancelBtn()->isHidden(), !welcome);
        EXPECT_EQ(dialog->okSingleBtn()->isHidden(), welcome);
        EXPECT_FALSE(dialog->hasCloseBox());
        (welcome ? dialog->okBtn() : dialog->okSingleBtn())->click();
        EXPECT_EQ(sent, c.sent);
        // Exactly one close, with the next message allowed, whether or not an answer was sent.
        EXPECT_EQ(closes, std::vector<bool>{true});
        EXPECT_EQ(quits, c.quits);
    }
    // The radio script reads the page's inputs.
    ASSERT_FALSE(scripts.empty());
    EXPECT_TRUE(scripts.back().contains(QStringLiteral("toUpperCase() === 'YES'")));

    // Declining a welcome quits; nothing is sent and no next message comes.
    sent.clear();
    closes.clear();
    auto welcome = open(brokerPopUpMessage(6, ChatMessageType::brokerWelcome));
    welcome->cancelBtn()->click();
    // The count was still 0 after the table, so 1 means that this single click caused the quit.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(closes, std::vector<bool>{false});
}

// The radio answer read from the page by the web engine view: the page's
// chosen button decides, in any letter case.
TEST_F(BrokerMessageViewControllerTest, RadioAnswersComeFromThePage) {
    // The web engine cannot run everywhere, so the test is skipped with the reason and does not
    // fail.
    if (const auto why = test::webEngineSkipReason()) {
        GTEST_SKIP() << *why;
    }
    // Replaces the scripted view of the fixture, and must come before open(), which passes the
    // services to the dialog.
    services.makeWebView = [](QWidget* parent) -> IHtmlView* { return new WebEngineHtmlView(parent); };
    struct Case {
        const char* name;
        std::vector<std::string> cases;
        const char* chosen; // the value of the button chosen, none: no choice
        std::vector<std::string> sent;
    };
    const std::vector<Case> table = {
        {"yes", {"true", "false"}, "yes", {"5 true 1"}},
        {"Yes in another case", {"true", "false"}, "YeS", {"5 true 1"}},
        {"another value", {"true", "false"}, "no", {"5 false 1"}},
        {"another value, only true listed", {"true"}, "no", {}},
        {"nothing chosen", {"true", "false"}, nullptr, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        sent.clear();
        closes.clear();
        auto message = brokerPopUpMessage(5, ChatMessageType::brokerUrgent);
        message->displayMethod = DisplayMethod::html;
        message->brokerMessageCases = c.cases;
        QString form = QStringLiteral("<html><body><p>Do you agree?</p><form>");
        // The comparison is exact, so at most one button is checked. With "YeS" chosen, the third
        // button is checked and the plain "yes" is not, which leaves the letter case to the
        // dialog's script. A null choice checks none.
        for (const char* value : {"yes", "no", "YeS"}) {
            form += QStringLiteral("<input type='radio' name='answer' value='%1'%2>%1")
                        .arg(QString::fromLatin1(value), c.chosen != nullptr && std::string(c.chosen) == value
                                                             ? QStringLiteral(" checked")
                                                             : QString());
        }
        message->setText((form + QStringLiteral("</form></body></html>")).toStdString());
        auto dialog = open(message);
        bool loaded = false;
        // The page loads asynchronously. OK may be clicked only after that, because the script
        // would otherwise find no inputs to read.
        dialog->webView()->setLoadHandlers({}, [&loaded](bool) { loaded = true; });
        ASSERT_TRUE(test::waitForWebEngine([&] { return loaded; }));
        dialog->okSingleBtn()->click();
        // A second OK while the page answers reads nothing more.
        dialog->okSingleBtn()->click();
        // The engine delivers the script's result later through the event loop, so the test waits
        // for the close and then looks at what was sent.
        ASSERT_TRUE(test::waitForWebEngine([&] { return !closes.empty(); }));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(closes, std::vector<bool>{true});
    }
}

TEST_F(BrokerMessageViewControllerTest, CustomButtonsCloseBoxAndRead) {
    auto message = brokerPopUpMessage(9, ChatMessageType::brokerNotification);
    message->isUnread = true;
    for (const char* title : {"Accept", "Later"}) {
        // The title and the localized text differ on purpose: the log must show "Later", not
        // "Shown Later", which proves that the answer carries the group's title.
        CustomButtonsGroup group;
        group.title = title;
        group.localizationMap.emplace("en",
                                      InstrumentLocalizationGroup(std::string("Shown ") + title, "", ""));
        message->customButtonsGroups.push_back(group);
    }
    {
        auto dialog = open(message);
        EXPECT_TRUE(dialog->hasCloseBox());
        // Custom buttons take the place of the standard ones, so the standard button area is
        // hidden.
        EXPECT_TRUE(dialog->buttonsView()->isHidden());
        ASSERT_EQ(dialog->customButtons().size(), 2U);
        EXPECT_EQ(dialog->customButtons()[0]->size(), QSize(270, 20));
        dialog->customButtons()[1]->click();
        dialog->customButtons()[0]->click(); // closed already: nothing more
        // The answer goes out before the message is marked as read, and the second click adds
        // nothing to the list.
        EXPECT_EQ(sent, (std::vector<std::string>{"9 Later 2", "read 9"}));
    }
    sent.clear();
    // The same message can be used again because markAsRead changed a copy. With custom buttons
    // present, closing by the box counts as an answer too and is sent with the fixed text "BM
    // closed".
    auto closedByBox = open(message);
    closedByBox->windowShouldClose();
    EXPECT_EQ(sent, (std::vector<std::string>{"9 BM closed 2", "read 9"}));

    // Without buttons the close box only closes (and reads).
    sent.clear();
    closes.clear();
    // This entry has neither custom buttons nor the unread flag set by the test, so nothing at all
    // is logged.
    auto plain = open(brokerPopUpMessage(10, ChatMessageType::brokerNotification));
    plain->windowShouldClose();
    EXPECT_TRUE(sent.empty());
    // The close box passes false, unlike an OK, so no next message is asked for.
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(plain->windowTitleText(), QStringLiteral("Message 10"));
    // Without a message the dialog can still be built and falls back to a general title.
    EXPECT_EQ(open(nullptr)->windowTitleText(), QStringLiteral("Broker message"));
}

// By default the text is wrapped in a page with its style written inline, so no separate style
// file has to be loaded. With the html display method the text is taken as a complete page and
// returned unchanged.
TEST_F(BrokerMessageViewControllerTest, PagesCarryTheStyleInline) {
    auto message = brokerPopUpMessage(1, ChatMessageType::brokerUrgent);
    const QString page = BrokerMessageViewController::pageFor(*message);
    EXPECT_TRUE(page.contains(QStringLiteral("<style>")));
    EXPECT_TRUE(page.contains(QStringLiteral("font-family")));
    EXPECT_FALSE(page.contains(QStringLiteral("<link")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("Hello <b>trader</b></font></body> </html>")));
    message->displayMethod = DisplayMethod::html;
    EXPECT_EQ(BrokerMessageViewController::pageFor(*message), QStringLiteral("Hello <b>trader</b>"));
}

TEST_F(BrokerMessageViewControllerTest, PresenterShowsOneDialogAtATimeEachMessageOnce) {
    QWidget mainWindow;
    // The main window is given as a function, so the presenter can ask for it when it needs it.
    // The window is declared first and therefore outlives the presenter.
    BrokerMessagePresenter presenter(
        context, [&mainWindow] { return &mainWindow; }, services);
    auto first = brokerPopUpMessage(1, ChatMessageType::brokerWelcome);
    queue = {first, brokerPopUpMessage(2, ChatMessageType::brokerUrgent)};
    presenter.showPendingBrokerMessage();
    ASSERT_NE(presenter.openDialog(), nullptr);
    EXPECT_EQ(presenter.openDialog()->brokerMessage()->notifID, 1);
    // Mail while the dialog is open waits.
    context.notifications->post(std::string(StoreNotification::brokerMail()));
    context.notifications->post(std::string(StoreNotification::brokerMail()));
    EXPECT_EQ(presenter.openDialog()->brokerMessage()->notifID, 1);
    EXPECT_EQ(queue.size(), 1U);
    presenter.openDialog()->okBtn()->click();
    // The dialog is gone as soon as OK is clicked, but the next one opens only when the main queue
    // runs. Without the drain below, message 2 would not appear.
    EXPECT_EQ(presenter.openDialog(), nullptr);
    mainQueue->drain();
    ASSERT_NE(presenter.openDialog(), nullptr);
    EXPECT_EQ(presenter.openDialog()->brokerMessage()->notifID, 2);
    // The same message queued again is not presented twice.
    queue = {first};
    presenter.openDialog()->okSingleBtn()->click();
    mainQueue->drain();
    EXPECT_EQ(presenter.openDialog(), nullptr);
    // The OK on the welcome sent nothing, so the reaction to message 2 is the only entry.
    EXPECT_EQ(sent, (std::vector<std::string>{"reacted 2 by 42"}));
}

TEST_F(BrokerMessageViewControllerTest, DialogPicturesLightAndDark) {
    auto message = brokerPopUpMessage(3, ChatMessageType::brokerNotification);
    message->title = "Quarterly fees";
    message->setText("<h3>New fee schedule</h3><p>From next month the commission on bonds drops to "
                     "<b>0.05%</b>. <a href='https://broker.example/fees'>Details</a></p>");
    CustomButtonsGroup group;
    group.title = "Accept";
    // The list holds two copies of the group, so the new title below changes the second button and
    // leaves the first as "Accept".
    message->customButtonsGroups = {group, group};
    message->customButtonsGroups[1].title = "Remind me later";
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Applied before the dialogs are built, so each one is created in the colours of its
        // picture.
        ColorManager::applyTheme(theme);
        for (const auto& shown : {std::shared_ptr<const NotificationEntry>(message),
                                  std::shared_ptr<const NotificationEntry>(
                                      brokerPopUpMessage(4, ChatMessageType::brokerWelcome))}) {
            auto dialog = open(shown);
            dialog->resize(620, 380);
            // Grabbing renders the widget without showing it on screen, which is enough for the
            // scripted view since it needs no web engine.
            const QImage shot = dialog->grab().toImage();
            ASSERT_FALSE(shot.isNull());
            const std::string name =
                std::string(shown->type == ChatMessageType::brokerWelcome ? "welcome" : "dialog") +
                (theme == ColorTheme::dark ? "-dark.png" : "-light.png");
            shot.save(QString::fromStdString((test::artefactFolder("notifications") / name).string()));
        }
        // The urgent message's radio form, as the web engine shows it.
        if (!test::webEngineSkipReason()) {
            BrokerMessageViewController::Services engine = services;
            engine.makeWebView = [](QWidget* parent) -> IHtmlView* { return new WebEngineHtmlView(parent); };
            auto urgent = brokerPopUpMessage(8, ChatMessageType::brokerUrgent);
            urgent->title = "Margin call policy";
            urgent->brokerMessageCases = {"true", "false"};
            urgent->setText(
                "<h3>New margin call policy</h3><p>Positions are closed at 50% margin level from "
                "Monday. Do you accept the new policy?</p><form><p><input type='radio' name='a' "
                "value='yes' checked>Yes</p><p><input type='radio' name='a' value='no'>No</p></form>");
            BrokerMessageViewController dialog(context, urgent, engine);
            bool loaded = false;
            // Set before the wait below, since the load is reported through the event loop that
            // the wait runs.
            dialog.webView()->setLoadHandlers({}, [&loaded](bool) { loaded = true; });
            dialog.resize(620, 380);
            dialog.show();
            ASSERT_TRUE(test::waitForWebEngine([&] { return loaded; }));
            // The condition is never true, so this simply keeps events running for 300
            // milliseconds. A finished load does not mean the page is already painted, and
            // grabbing at once could catch an empty view.
            test::waitForWebEngine([] { return false; }, std::chrono::milliseconds(300));
            const QImage shot = dialog.grab().toImage();
            shot.save(QString::fromStdString(
                (test::artefactFolder("notifications") /
                 (theme == ColorTheme::dark ? "radio-dialog-dark.png" : "radio-dialog-light.png"))
                    .string()));
        }
    }
    // The theme is global and the loop ends in dark, so light is put back for the tests that
    // follow.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
