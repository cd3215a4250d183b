/*
 * Runs real alert boxes on screen and checks what they show, which callbacks they run and in what
 * order, and what they ask of their environment. Tests that open a box hand it to runShown, which
 * queues an action for when the box is up and then waits inside Alert::show until the box has
 * closed. Expectations after that call therefore see the finished state, and whatever holds only
 * while the box is open must be copied into locals by the action. The remaining tests read or
 * click the controls of a box that is not shown. A recording environment stands in for the
 * application, so sounds and saved settings can be compared as lists.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/Patience.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Records what the boxes ask of the application.
class RecordingAlertEnvironment final : public AlertEnvironment {
public:
    // Declaring the copy constructor, even as deleted, suppresses the implicit default
    // constructor, so it has to be asked for here. A copy would split the record between two
    // objects.
    RecordingAlertEnvironment() = default;
    RecordingAlertEnvironment(const RecordingAlertEnvironment&) = delete;
    RecordingAlertEnvironment& operator=(const RecordingAlertEnvironment&) = delete;

    // Appends instead of keeping the last sound, so a box that plays its sound twice fails the
    // comparison with a one-element list.
    void playSound(AlertSound sound) override { sounds.push_back(sound); }
    void writeDoNotShowAgain(const std::string& propertykey, bool checked) override {
        writes.emplace_back(propertykey, checked);
    }
    QWidget* defaultPresenter() override { return presenter; }

    std::vector<AlertSound> sounds;
    std::vector<std::pair<std::string, bool>> writes;
    // Borrowed from the test, which must keep the widget alive while a box may open over it. Null
    // means that the environment offers no window.
    QWidget* presenter = nullptr;
};

class AlertTest : public ::testing::Test {
protected:
    // The application comes first because no QWidget may be constructed without one. The resource
    // root is set before a test resolves texts through localized().
    void SetUp() override {
        test::controlsApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }

    // Runs the box; `whileShown` acts once it is on screen. A box left open
    // is closed after five seconds, so a fault fails the test instead of
    // hanging it.
    static void runShown(Alert& alert, const std::function<void()>& whileShown,
                         std::function<void()> completion = {}, std::function<void()> cancel = {},
                         std::function<void()> delayed = {}, QWidget* presenter = nullptr) {
        // A zero timer fires only once an event loop runs, which here happens inside alert.show()
        // below. If the box is not visible by then the action is skipped, and the locals it should
        // have filled keep their starting values. With the alert as context object the call is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, &alert, [&alert, whileShown] {
            if (alert.isVisible()) {
                whileShown();
            }
        });
        // Being a local, the timer dies when show() returns, so it cannot fire into a later test.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // ADD_FAILURE records the failure without returning, so done() is still reached and the
        // wait ends.
        QObject::connect(&watchdog, &QTimer::timeout, &alert, [&alert] {
            ADD_FAILURE() << "the box stayed open";
            alert.done(0);
        });
        watchdog.start(5000);
        // Returns only after the box has closed. That is why the callbacks may capture the
        // caller's locals by reference.
        alert.show(presenter, std::move(completion), std::move(cancel), std::move(delayed));
    }

    // Expected titles go through the same lookup by key as the application's texts, so the
    // comparisons do not depend on the language in use.
    static QString tr(const char* key) { return QString::fromStdString(localized(key)); }
};

TEST_F(AlertTest, EachStyleHasItsIconButtonsAndSound) {
    // An empty string and nullptr differ for the No button. The custom style has "", so No must be
    // visible without a text; the error style has nullptr, so No must be hidden and its text is
    // not compared.
    struct Case {
        AlertStyle style;
        const char* name;
        const char* icon;
        const char* yes;
        const char* no; // nullptr: hidden
        AlertSound sound;
    };
    const Case cases[] = {
        {AlertStyle::textFieldStyle, "textField", "", "", "", AlertSound::alert},
        {AlertStyle::securityFieldStyle, "securityField", "", "", "", AlertSound::none},
        {AlertStyle::warningStyle, "warning", "warningIcon", "general.button.Yes", "general.button.No",
         AlertSound::alert},
        {AlertStyle::confirmationStyle, "confirmation", "questionIcon", "general.button.Yes",
         "general.button.No", AlertSound::confirmation},
        {AlertStyle::alertStyle, "alert", "", "general.button.Ok", nullptr, AlertSound::alert},
        {AlertStyle::errorStyle, "error", "errorIcon", "general.button.Ok", nullptr, AlertSound::alert},
        {AlertStyle::infoStyle, "info", "infoIconSmallLight", "general.button.Ok", nullptr,
         AlertSound::alert},
        {AlertStyle::customStyle, "custom", "", "", "", AlertSound::confirmation},
        {AlertStyle::alortOk, "alortOk", "alertBellIcon", "general.button.Ok", nullptr, AlertSound::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto environment = std::make_shared<RecordingAlertEnvironment>();
        Alert alert(c.style, environment);
        alert.setTitle(QStringLiteral("Title of the box"));
        alert.setMessage(QStringLiteral("The message of the %1 box.").arg(QLatin1String(c.name)));
        bool noShown = false;
        runShown(alert, [&] {
            // Read while the box is open: a child widget reports itself invisible once its window
            // is closed, so after runShown this would be false for every style.
            noShown = alert.noButton->isVisible();
            test::savePicture(alert, std::string("alert-") + c.name + ".png");
            alert.okAction();
        });
        EXPECT_EQ(alert.iconName(), QLatin1String(c.icon));
        // A style's icon is shipped: its slot is never left empty.
        if (*c.icon != '\0') {
            EXPECT_FALSE(alert.iconImage().isNull());
            EXPECT_FALSE(alert.icon->pixmap().isNull());
        }
        // A null QString compares equal to an empty one, so this also accepts a button whose title
        // was set to "".
        EXPECT_EQ(alert.yesButton->text(), *c.yes == '\0' ? QString() : tr(c.yes));
        EXPECT_EQ(noShown, c.no != nullptr);
        if (c.no != nullptr) {
            EXPECT_EQ(alert.noButton->text(), *c.no == '\0' ? QString() : tr(c.no));
        }
        // A style without a sound expects an empty list, which checks that nothing was played at
        // all and not merely that no `none` was recorded.
        const std::vector<AlertSound> expected =
            c.sound == AlertSound::none ? std::vector<AlertSound>{} : std::vector<AlertSound>{c.sound};
        EXPECT_EQ(environment->sounds, expected);
        EXPECT_EQ(alert.isVisible(), false);
    }
}

// A timeout of n shows n + 1 texts, from n down to 0, so 3 gives four texts and 0 gives one. The
// seconds really pass, so a timeout in this table has to stay below the five seconds after which
// runShown closes the box as a failure.
TEST_F(AlertTest, CountdownShowsEachSecondThenClosesAndRunsTheDelayedHandler) {
    struct Case {
        int timeout;
        QStringList shown;
    };
    for (const Case& c :
         {Case{3, {"Logout in 3", "Logout in 2", "Logout in 1", "Logout in 0"}}, Case{0, {"Logout in 0"}}}) {
        SCOPED_TRACE(c.timeout);
        Alert alert(AlertStyle::customStyle, nullptr);
        alert.setMessage(QStringLiteral("Logout in %@"));
        alert.timeoutInSeconds = c.timeout;
        QStringList shown;
        // Texts set before the box is visible are left out, and so is a signal that repeats the
        // last text. The list then holds one entry for each change the user could see.
        QObject::connect(alert.label, &QTextBrowser::textChanged, [&] {
            const QString text = alert.label->toPlainText();
            if (alert.isVisible() && (shown.isEmpty() || shown.back() != text)) {
                shown.push_back(text);
            }
        });
        int delayedRuns = 0;
        // Starts as true, so the false expected below can only come from the handler having run
        // after the box closed.
        bool visibleInHandler = true;
        // The action is empty because the box has to close through its own countdown.
        runShown(
            alert, [] {}, {}, {},
            [&] {
                ++delayedRuns;
                visibleInHandler = alert.isVisible();
            });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(delayedRuns, 1);
        EXPECT_FALSE(visibleInHandler); // closed first
        EXPECT_FALSE(alert.isCountingDown());
    }
}

TEST_F(AlertTest, NoAndEscapeRunCancelAndCloseAsTheBoxIsTold) {
    // No closes before its callback only while dismissCancelActionAfterClick;
    // Escape in the box always runs the callback first and then closes; an
    // Escape in another window is not the box's.
    struct Case {
        bool dismiss;
        std::vector<std::string> expected;
    };
    // With dismiss true, clicking No closes the box and the callback then sees it closed, which
    // gives one event. With false, No runs the callback and leaves the box open ("cancel open",
    // "still open"); Escape runs the callback again while it is open ("cancel open"), and then the
    // box closes ("closed").
    const Case cases[] = {
        {true, {"cancel closed"}},
        {false, {"cancel open", "still open", "cancel open", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dismiss);
        Alert alert(AlertStyle::confirmationStyle, nullptr);
        alert.dismissCancelActionAfterClick = c.dismiss;
        QWidget other;
        // Shown so that it has a window handle to send the key to; windowHandle() is null until
        // the native window exists.
        other.show();
        std::vector<std::string> events;
        int confirmations = 0;
        runShown(
            alert,
            [&] {
                // Sent before anything else: if the box reacted to it, an additional cancel event
                // would head the list and both cases would fail.
                QTest::keyClick(other.windowHandle(), Qt::Key_Escape);
                alert.noButton->click();
                // Once No has closed the box there is nothing left for Escape to answer.
                if (!alert.isVisible()) {
                    return;
                }
                events.push_back("still open");
                QTest::keyClick(alert.windowHandle(), Qt::Key_Escape);
                events.push_back(alert.isVisible() ? "open" : "closed");
            },
            [&] { ++confirmations; },
            [&] { events.push_back(alert.isVisible() ? "cancel open" : "cancel closed"); });
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(confirmations, 0);
    }
}

TEST_F(AlertTest, TheCheckBoxWritesItsSettingUnlessAHandlerTakesIt) {
    const auto environment = std::make_shared<RecordingAlertEnvironment>();
    Alert written(AlertStyle::confirmationStyle, environment);
    written.propertykey = "general.settings.confirm.OrderCancelation";
    written.checkBox->setVisible(true);
    // The box starts unchecked, so the two clicks write true and then false, in that order.
    // Neither click needs the box to be on screen.
    written.checkBox->click();
    written.checkBox->click();
    const std::vector<std::pair<std::string, bool>> expected{
        {"general.settings.confirm.OrderCancelation", true},
        {"general.settings.confirm.OrderCancelation", false}};
    EXPECT_EQ(environment->writes, expected);

    Alert handled(AlertStyle::confirmationStyle, environment);
    handled.propertykey = "general.settings.confirm.OrderCancelation";
    std::vector<bool> told;
    handled.checkBoxHandler = [&](bool checked) { told.push_back(checked); };
    handled.checkBox->click();
    EXPECT_EQ(told, std::vector<bool>{true});
    // Still the two writes from the first box: the handler replaces the write and is not called in
    // addition to it.
    EXPECT_EQ(environment->writes.size(), 2u);

    // A box does not keep its environment alive: one outliving it (the run's
    // root, whose settings the environment writes, went first) writes
    // nothing. A box of another environment writes into its own.
    auto gone = std::make_shared<RecordingAlertEnvironment>();
    const std::weak_ptr<RecordingAlertEnvironment> watched = gone;
    Alert orphaned(AlertStyle::confirmationStyle, gone);
    gone.reset();
    // Shows that the box holds no owning reference. If it did, the environment would survive the
    // reset and the click below would still write to it.
    EXPECT_TRUE(watched.expired());
    orphaned.propertykey = "general.settings.confirm.OrderCancelation";
    orphaned.checkBox->click();
    const auto other = std::make_shared<RecordingAlertEnvironment>();
    Alert elsewhere(AlertStyle::confirmationStyle, other);
    elsewhere.propertykey = "general.settings.confirm.PositionClosing";
    elsewhere.checkBox->click();
    // Neither the orphaned box nor the one with another environment may fall back to this
    // environment, so the count stays at two.
    EXPECT_EQ(environment->writes.size(), 2u);
    EXPECT_EQ(other->writes, (std::vector<std::pair<std::string, bool>>{
                                 {"general.settings.confirm.PositionClosing", true}}));
}

// The table runs down the order of precedence. It passes child and panel, which are not windows
// themselves, so the box has to find the window each one belongs to: child leads to presenter and
// panel to panelWindow.
TEST_F(AlertTest, OpensOverThePresenterElseItsWidgetsWindowElseTheEnvironmentsElseOnItsOwn) {
    QWidget presenter;
    presenter.resize(400, 300);
    presenter.show();
    QWidget* const child = new QWidget(&presenter);
    // A panel's window in front of the main window (the environment's).
    QWidget panelWindow;
    panelWindow.resize(300, 200);
    panelWindow.show();
    QWidget* const panel = new QWidget(&panelWindow);
    struct Case {
        const char* name;
        QWidget* given;
        QWidget* madeFor;
        bool environment;
        QWidget* expected;
    };
    for (const Case& c : {Case{"given", child, nullptr, false, &presenter},
                          Case{"given over its widget's", child, panel, true, &presenter},
                          Case{"its widget's", nullptr, panel, true, &panelWindow},
                          Case{"environment's", nullptr, nullptr, true, &presenter},
                          Case{"none", nullptr, nullptr, false, nullptr}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<RecordingAlertEnvironment> environment;
        if (c.environment) {
            environment = std::make_shared<RecordingAlertEnvironment>();
            environment->presenter = &presenter;
        }
        // The box lives on the stack although it may have a parent widget. It is destroyed at the
        // end of each pass, before panelWindow, and so takes itself off its parent's list of
        // children before the parent could delete it.
        Alert alert(AlertStyle::infoStyle, environment, c.madeFor);
        QWidget* parentWhileShown = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        int confirmations = 0;
        runShown(
            alert,
            [&] {
                modality = alert.windowModality();
                // Has to be read while the box is open, because the parent changes for the time it
                // is shown. In the second case it is presenter here and panel again after closing.
                parentWhileShown = alert.parentWidget();
                alert.yesButton->click();
            },
            [&] { ++confirmations; }, {}, {}, c.given);
        EXPECT_EQ(confirmations, 1);
        EXPECT_EQ(alert.presentingWindow(), c.expected);
        EXPECT_EQ(parentWhileShown, c.expected);
        // Over a window the box blocks that window; with no window to attach to it blocks the
        // whole application.
        EXPECT_EQ(modality, c.expected != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        EXPECT_EQ(alert.parentWidget(), c.madeFor); // its caller owns it
    }
}

// A notice that opens while a box asks (a refused save under the quit's box)
// stays under the box: when it is shown and when the user clicks it, the box
// comes back above it with the keys, so Escape reaches the box; once the box
// is answered the notice answers its own OK. Over a window (window-modal) and
// on its own (application-modal).
TEST_F(AlertTest, ANoticeWhileABoxAsksLeavesTheBoxTheKeysAndAnswersOnceTheBoxCloses) {
    // Polls while events keep being processed. The waits made inside runShown also count against
    // its five second watchdog.
    const auto wait = [](const std::function<bool()>& until) {
        return QTest::qWaitFor(until, int(test::patience(std::chrono::seconds(3)).count()));
    };
    // Qt keeps the active widget window and the focused QWindow apart. Both must point to the box,
    // because the Escape below goes to focusWindow().
    const auto hasTheKeys = [](const QWidget& window) {
        return window.isActiveWindow() && QGuiApplication::focusWindow() == window.windowHandle();
    };
    for (const bool overTheWindow : {true, false}) {
        SCOPED_TRACE(overTheWindow ? "window-modal" : "application-modal");
        auto environment = std::make_shared<RecordingAlertEnvironment>();
        QWidget window;
        window.resize(500, 300);
        window.show();
        // Each pass has its own queue, so an empty queue at the end speaks for this notice alone.
        AlertQueue queue;
        Alert box(AlertStyle::confirmationStyle, environment);
        box.setMessage(QStringLiteral("The layout could not be saved."));
        // Turns null by itself if the notice is deleted, so the waits can test it without touching
        // a dead object.
        QPointer<Alert> notice;
        int cancels = 0;
        runShown(
            box,
            [&] {
                // Allocated on the heap because it has to outlive this action: it is still open
                // when the box has closed and runShown returns.
                notice = new Alert(AlertStyle::errorStyle, environment);
                notice->setMessage(QStringLiteral("Logs.xml: No space left on device"));
                notice->blocksWindows = false;
                // Unlike show(), this returns while the notice is still open, so the action can go
                // on to check which window has the keys.
                notice->present(&window, {}, {}, {}, &queue);
                // A failing ASSERT returns from this lambda only. The box is then still open, and
                // the watchdog in runShown closes it.
                ASSERT_TRUE(wait([&] { return notice && notice->isVisible() && hasTheKeys(box); }))
                    << "shown: the box keeps the keys";
                // Clicked, the window system gives the notice the keys.
                notice->activateWindow();
                ASSERT_TRUE(wait([&] { return hasTheKeys(box); })) << "clicked: the box takes them back";
                // Sent to whichever window has the focus and not to the box by name. Were the
                // notice holding the keys, cancels would stay at 0.
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            },
            {}, [&] { ++cancels; }, {}, overTheWindow ? &window : nullptr);
        EXPECT_EQ(cancels, 1) << "Escape answered the box";
        ASSERT_TRUE(notice);
        ASSERT_TRUE(notice->isVisible());
        ASSERT_TRUE(notice->yesButton->isVisible() && notice->yesButton->isEnabled());
        // The click goes in through the window at the button's centre, mapped to the notice's
        // coordinates, and does not call click() directly. A notice still blocked by a modal box
        // would not receive it.
        QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          notice->yesButton->mapTo(notice, notice->yesButton->rect().center()));
        // A notice that was hidden and one that was deleted both count as answered.
        EXPECT_TRUE(wait([&] { return !notice || !notice->isVisible(); })) << "its OK answers";
        EXPECT_EQ(queue.current(), nullptr);
    }
}

TEST_F(AlertTest, TheWindowTitleWinsOverTheHeaderTitle) {
    struct Case {
        std::optional<QString> header;
        std::optional<QString> window;
        QString shown;
    };
    // With neither title set the window's title is empty, the header title is used when it stands
    // alone, and the window title is used when both are there.
    for (const Case& c : {Case{std::nullopt, std::nullopt, QString()}, Case{"Header", std::nullopt, "Header"},
                          Case{"Header", "Window", "Window"}}) {
        Alert alert(AlertStyle::alertStyle, nullptr);
        alert.headerTitle = c.header;
        alert.windowTitle = c.window;
        QString shown;
        runShown(alert, [&] {
            // The box's own windowTitle member hides QWidget's function of that name, so the base
            // class has to be named to read the title really shown.
            shown = alert.QWidget::windowTitle();
            alert.okAction();
        });
        EXPECT_EQ(shown, c.shown);
        // The accessible name stays the same whatever title is shown, so a lookup by that name
        // does not depend on the title.
        EXPECT_EQ(alert.accessibleName(), QStringLiteral("_windowID"));
    }
}

TEST_F(AlertTest, OnlyWebAddressesBecomeLinks) {
    Alert alert(AlertStyle::errorStyle, nullptr);
    // The text mixes a web address, a file address and markup. Only the first gets an href; the
    // file address stays as plain words, and the tags come back literally from toPlainText(), so
    // they were taken as text and not as formatting.
    alert.setErrorText(QStringLiteral("See https://help.example/a?b=1 or file:///etc/passwd <b>now</b>"));
    const QString html = alert.error->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://help.example/a?b=1\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("href=\"file:")));
    EXPECT_EQ(alert.error->toPlainText(),
              QStringLiteral("See https://help.example/a?b=1 or file:///etc/passwd <b>now</b>"));
    // Only the error text was set, so only its height is reserved and the message label's stays 0.
    EXPECT_GT(alert.errorHeightConstraint, 0);
    EXPECT_EQ(alert.labelHeightConstraint, 0);
}

TEST_F(AlertTest, ThePasswordBoxEnablesYesAtTheFirstCharacter) {
    Alert alert(AlertStyle::securityFieldStyle, nullptr);
    // An ASSERT because the pointer is dereferenced below; this style creates the password field
    // and leaves the plain one null.
    ASSERT_NE(alert.passwordTextField, nullptr);
    EXPECT_EQ(alert.textField, nullptr);
    EXPECT_FALSE(alert.yesButton->isEnabled());
    alert.passwordTextField->setText(QStringLiteral("x"));
    EXPECT_TRUE(alert.yesButton->isEnabled());
    alert.passwordTextField->clear();
    // The first character switches Yes on for good: emptying the field does not disable it again.
    EXPECT_TRUE(alert.yesButton->isEnabled());
}

TEST_F(AlertTest, ANamedImageReplacesTheTintedIconAndALongTitleWidensItsButton) {
    Alert alert(AlertStyle::confirmationStyle, nullptr);
    alert.imageColor = QColor(Qt::red);
    alert.imageName = QStringLiteral("addListIcon");
    alert.yesButtonTitle = QStringLiteral("Send the request to close the account now");
    alert.noButtonTitle = QStringLiteral("No");
    // Called directly, with empty handlers, because the icon and widths can be read without
    // opening the box.
    alert.configureButtons({}, {}, {});
    EXPECT_EQ(alert.iconName(), QStringLiteral("addListIcon"));
    // Measured with the button's own font, so the check holds for whatever font is installed. A
    // title 250 pixels wide gives a button of 266, while the short "No" gets 80.
    const int titleWidth = alert.yesButton->fontMetrics().horizontalAdvance(*alert.yesButtonTitle);
    EXPECT_EQ(alert.yesButtonWidth, titleWidth + 16);
    EXPECT_EQ(alert.noButtonWidth, 80);
}

} // namespace
} // namespace quantelo
