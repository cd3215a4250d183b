/*
 * Tests a watch on the application's input events and a matcher for a typed sequence of
 * characters. The monitor takes an event mask, a handler for when the application is left and a
 * handler that is offered matching events and may swallow them. The fixture supplies a real window
 * with a text field and a Ctrl+K shortcut, so the effect of a swallowed key can be seen on both.
 * The matcher needs no window: it is fed texts or key events and calls back when the sequence is
 * complete.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/EventMonitor.h"
#include "controls/inputs/EventStringValidator.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace quantelo {
namespace {

// The window owns the field and the action through their Qt parents, so the raw pointers are valid
// as long as windowHolder holds the window.
class EventMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::controlsApplication();
        // Created here and not as a plain member, since the application has to exist before the
        // first widget.
        windowHolder = std::make_unique<QWidget>();
        QWidget& window = *windowHolder;
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        layout->addWidget(field);
        shortcut = new QAction(&window);
        shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        window.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcutRuns; });
        window.show();
        // Keys are sent to the native window, which has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        field->setFocus();
        QApplication::processEvents();
    }

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sent to the window and not to the field, so that Qt's normal delivery with its shortcut
        // handling takes place. A key sent straight to the field could not show whether the
        // shortcut was held back.
        QTest::keyClick(windowHolder->windowHandle(), key, modifiers);
    }

    QWindow* windowHandle() const { return windowHolder->windowHandle(); }

    std::unique_ptr<QWidget> windowHolder;
    QLineEdit* field = nullptr;
    QAction* shortcut = nullptr;
    int shortcutRuns = 0;
};

TEST_F(EventMonitorTest, AKeyIsOfferedOnceAndStartingTwiceInstallsOneWatch) {
    std::vector<QEvent::Type> seen;
    EventMonitor monitor(EventMask::keyDown | EventMask::keyUp, nullptr, [&](QEvent* event) {
        seen.push_back(event->type());
        return event;
    });
    // A second watch would offer the one key click twice, giving four entries in place of two.
    monitor.start();
    monitor.start();
    type(Qt::Key_A);
    EXPECT_EQ(seen.size(), 2u); // one down, one up
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    monitor.stop();
    type(Qt::Key_B);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
}

TEST_F(EventMonitorTest, ASwallowedKeyReachesNoWidgetAndNoShortcut) {
    EventMonitor monitor(EventMask::keyDown, nullptr, [](QEvent* event) -> QEvent* {
        // The cast holds because the mask lets through key presses and nothing else. Returning
        // null swallows the event; returning the event passes it on.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_X || key == Qt::Key_K ? nullptr : event;
    });
    monitor.start();
    type(Qt::Key_X);
    type(Qt::Key_Y);
    EXPECT_EQ(field->text(), QStringLiteral("y"));
    type(Qt::Key_K, Qt::ControlModifier);
    // The shortcut is stopped as well as the text. After stop the same keys run it once and type
    // the x.
    EXPECT_EQ(shortcutRuns, 0);
    monitor.stop();
    type(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcutRuns, 1);
    type(Qt::Key_X);
    EXPECT_EQ(field->text(), QStringLiteral("yx"));
}

TEST_F(EventMonitorTest, MousePressesAreSeenByButtonAndDestructionEndsTheWatch) {
    std::vector<Qt::MouseButton> seen;
    {
        // The inner block ends the monitor's life without a call to stop. The list lies outside,
        // so it can be checked afterwards.
        EventMonitor monitor(EventMask::rightMouseDown, nullptr, [&](QEvent* event) {
            seen.push_back(static_cast<QMouseEvent*>(event)->button());
            return event;
        });
        monitor.start();
        const QPoint inField = field->geometry().center();
        QTest::mouseClick(windowHandle(), Qt::LeftButton, Qt::NoModifier, inField);
        QTest::mouseClick(windowHandle(), Qt::RightButton, Qt::NoModifier, inField);
        // Two clicks are four events, two presses and two releases, and just the right button's
        // press fits the mask.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], Qt::RightButton);
    }
    QTest::mouseClick(windowHandle(), Qt::RightButton, Qt::NoModifier, field->geometry().center());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EventMonitorTest, TheGlobalHandlerRunsWithNoEventWhenTheApplicationIsLeft) {
    int runs = 0;
    bool withEvent = false;
    EventMonitor monitor(
        EventMask::keyDown,
        [&](QEvent* event) {
            ++runs;
            // Once set the flag stays set, so a single run with an event would be noticed.
            withEvent = withEvent || event != nullptr;
        },
        nullptr);
    monitor.start();
    monitor.start();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The signal is emitted by hand, so the test does not depend on the desktop really switching
    // applications. Becoming active must not run the handler.
    Q_EMIT application->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 0);
    Q_EMIT application->applicationStateChanged(Qt::ApplicationInactive);
    // One run although start was called twice.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(withEvent);
    monitor.stop();
    Q_EMIT application->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(runs, 1);
}

TEST(EventStringValidatorTest, FiresOnTheWholeSequenceTypedInARow) {
    // A mismatch sets the position back to the start, and the mismatching character is not tried
    // as a new first one. In o, p, o, p, e, n the second o only resets, the next p finds an o
    // expected, and nothing fires.
    const struct {
        const char* name;
        QStringList typed;
        int fired;
    } cases[] = {
        {"the sequence", {"o", "p", "e", "n"}, 1},
        {"twice in a row", {"o", "p", "e", "n", "o", "p", "e", "n"}, 2},
        {"a wrong character in the middle", {"o", "p", "x", "e", "n"}, 0},
        {"again after the break", {"o", "x", "o", "p", "e", "n"}, 1},
        {"the breaking character must be typed again", {"o", "p", "o", "p", "e", "n"}, 0},
        {"letter case counts", {"o", "P", "e", "n"}, 0},
        {"a key that types nothing resets", {"o", "p", "", "e", "n"}, 0},
        {"a key that types two characters resets", {"o", "pe", "n"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        // A new validator for each row, so that no half-typed sequence carries over.
        EventStringValidator validator(QStringLiteral("open"), [&] { ++fired; });
        for (const auto& typed : c.typed) {
            validator.handleTypedText(typed);
        }
        EXPECT_EQ(fired, c.fired);
    }
    // An empty sequence is refused when the validator is built.
    EXPECT_THROW(EventStringValidator(QString(), [] {}), std::invalid_argument);
}

TEST(EventStringValidatorTest, ReadsTheTextOfKeyEvents) {
    // A key event names the keyboard device, which the application owns.
    test::controlsApplication();
    int fired = 0;
    EventStringValidator validator(QStringLiteral("é!"), [&] { ++fired; });
    validator.handleKeyEvent(
        QKeyEvent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é")));
    EXPECT_EQ(validator.currentCharIndex(), 1);
    // Shift alone carries no text, so it resets the position from 1 to 0 just like the empty
    // string in the table above.
    validator.handleKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
    EXPECT_EQ(validator.currentCharIndex(), 0);
    validator.handleKeyEvent(
        QKeyEvent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é")));
    validator.handleKeyEvent(
        QKeyEvent(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!")));
    EXPECT_EQ(fired, 1);
    // Firing also returns to the start, which is what lets a sequence fire twice in a row.
    EXPECT_EQ(validator.currentCharIndex(), 0);
}

} // namespace
} // namespace quantelo
