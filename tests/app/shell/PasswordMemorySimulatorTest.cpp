// End to end over the demo platform, as the executable runs the terminal: a
// crash of the run writes no core file (its process is not dumpable and its
// core size limit is 0, whatever limit it was started with), and the password
// typed into the login form leaves the form's field once the logon has used
// it, overwritten where it was. With core files allowed for debugging and
// "save password" ticked, both stay as they were. Whatever edits made the
// typed text, the overwrite keeps to the block of characters it owns.

#include "TerminalRunFixture.h"

#include "login/FocusSecureTextField.h"
#include "login/LoginViewController.h"
#include "platform/CoreDumps.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quantelo::password_memory {
namespace {

using terminal_run::choosable;
using terminal_run::loginForm;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::Step;

rlim_t softCoreLimit() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_CORE, &limit) == 0 ? limit.rlim_cur : 0;
}

// Whether a crash of the run's process writes a core: a child forked with the
// run's dumpable flag and limits dies of SIGSEGV in a folder of its own.
bool crashWritesCore(const std::filesystem::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(2);
        }
        ::signal(SIGSEGV, SIG_DFL);
        ::raise(SIGSEGV);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    return WIFSIGNALED(status) && WCOREDUMP(status);
}

// Types the text into the field key by key, as the keyboard does.
void type(QWidget& field, const QString& text) {
    for (const QChar character : text) {
        const int key =
            character == u'\b' ? Qt::Key_Backspace : Qt::Key_A + (character.toUpper().unicode() - 'A');
        const QString typed = character == u'\b' ? QString() : QString(character);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&field, &release);
    }
}

// What the run showed at the main window.
struct Seen {
    int dumpable = -1;
    rlim_t softLimit = 0;
    bool crashDumped = false;
    QString field;
    // The copy of the field's text taken before the logon: it shares the
    // field's own characters.
    QString typedCopy;
};

class PasswordMemorySimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    void SetUp() override {
        TerminalRunFixture::SetUp();
        if (const char* allowed = std::getenv(kAllowCoreDumpsVariable)) {
            allowed_ = allowed;
        }
        ::unsetenv(kAllowCoreDumpsVariable);
        // Started as after `ulimit -c unlimited` (or as far as the hard limit goes).
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
        limit.rlim_cur = limit.rlim_max;
        ASSERT_EQ(::setrlimit(RLIMIT_CORE, &limit), 0);
        startLimit_ = limit.rlim_cur;
    }

    void TearDown() override {
        if (allowed_) {
            ::setenv(kAllowCoreDumpsVariable, allowed_->c_str(), 1);
        } else {
            ::unsetenv(kAllowCoreDumpsVariable);
        }
        TerminalRunFixture::TearDown();
    }

    // Logs on as demo, the password typed with a slip mended, "save password"
    // ticked or not, and reads the run's state once the main window is up;
    // with `crash`, what a crash would write too (a whole core of the test
    // program where the run allows one, so not where it should).
    Seen runAndLogOn(bool savePassword, bool crash) {
        Seen seen;
        QPointer<LoginViewController> form;
        const std::filesystem::path crashFolder = sandbox_.root() / "crash";
        std::vector<Step> steps = {
            {"the login window", [] { return loginForm() != nullptr; },
             [&] {
                 form = loginForm();
                 form->loginField->setText(QStringLiteral("demo"));
                 form->shouldSavePassword->setChecked(savePassword);
                 type(*form->passwordField, QStringLiteral("demx\bo"));
                 seen.typedCopy = form->passwordField->text();
                 form->login();
             }},
            {"the main window after the logon",
             [] { return loginForm() == nullptr && choosable(menuItemTitled("panel.watchlist")); },
             [&] {
                 seen.dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
                 seen.softLimit = softCoreLimit();
                 if (crash) {
                     std::filesystem::create_directories(crashFolder);
                     seen.crashDumped = crashWritesCore(crashFolder);
                 }
                 seen.field = form ? form->passwordField->text() : QStringLiteral("no form");
                 mainWindow()->close();
             }},
        };
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        return seen;
    }

    std::optional<std::string> allowed_;
    rlim_t startLimit_ = 0;
};

TEST_F(PasswordMemorySimulatorTest, TheRunWritesNoCoreFileAndTheTypedPasswordLeavesTheForm) {
    const Seen seen = runAndLogOn(false, true);
    EXPECT_EQ(seen.dumpable, 0);
    EXPECT_EQ(seen.softLimit, 0u);
    EXPECT_FALSE(seen.crashDumped) << "a crash of the run wrote a core file";
    EXPECT_TRUE(seen.field.isEmpty()) << seen.field.toStdString();
    // Overwritten in place, not only let go.
    EXPECT_EQ(seen.typedCopy, QString(4, QChar(u'\0'))) << seen.typedCopy.toStdString();
}

TEST_F(PasswordMemorySimulatorTest, CoreFilesAllowedForDebuggingAndASavedPasswordStays) {
    const terminal_run::ScopedVariable allowed(kAllowCoreDumpsVariable, "1");
    const Seen seen = runAndLogOn(true, false);
    EXPECT_EQ(seen.dumpable, 1);
    EXPECT_EQ(seen.softLimit, startLimit_);
    EXPECT_EQ(seen.field, QStringLiteral("demo"));
}

// One way of typing the demo's password into the field, key by key.
struct PasswordEdit {
    const char* name;
    std::function<void(QWidget& field)> keys;
    // The edits leave free room before the characters (the start moved
    // forward in place).
    bool roomBefore = false;
};

void PrintTo(const PasswordEdit& edit, std::ostream* out) { *out << edit.name; }

void press(QWidget& field, Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int count = 0; count < times; ++count) {
        QTest::keyClick(&field, key, modifiers);
    }
}

const PasswordEdit kPasswordEdits[] = {
    {"Typed", [](QWidget& field) { QTest::keyClicks(&field, QStringLiteral("demo")); }},
    {"SlipMendedAtTheFront",
     [](QWidget& field) {
         QTest::keyClicks(&field, QStringLiteral("xxdemo"));
         press(field, Qt::Key_Home);
         press(field, Qt::Key_Delete, 2);
     },
     true},
    {"SlipMendedInTheMiddle",
     [](QWidget& field) {
         QTest::keyClicks(&field, QStringLiteral("dexxmo"));
         press(field, Qt::Key_Home);
         press(field, Qt::Key_Right, 2);
         press(field, Qt::Key_Delete, 2);
     }},
    {"SlipMendedAtTheEnd",
     [](QWidget& field) {
         QTest::keyClicks(&field, QStringLiteral("demoxx"));
         press(field, Qt::Key_Backspace, 2);
     }},
    {"AllSelectedAndTypedOver",
     [](QWidget& field) {
         QTest::keyClicks(&field, QStringLiteral("wrongpw"));
         QTest::keySequence(&field, QKeySequence::SelectAll);
         QTest::keyClicks(&field, QStringLiteral("demo"));
     }},
    {"PastedAndMendedAtTheFront",
     [](QWidget& field) {
         QGuiApplication::clipboard()->setText(QStringLiteral("xxdemo"));
         QTest::keySequence(&field, QKeySequence::Paste);
         QGuiApplication::clipboard()->clear();
         press(field, Qt::Key_Home);
         press(field, Qt::Key_Delete, 2);
     },
     true},
    // A password field undoes typing only as a whole, and redoes nothing.
    {"UndoneRedoneAndTypedAgain",
     [](QWidget& field) {
         QTest::keyClicks(&field, QStringLiteral("wrongpw"));
         QTest::keySequence(&field, QKeySequence::Undo);
         QTest::keySequence(&field, QKeySequence::Redo);
         QTest::keyClicks(&field, QStringLiteral("xxdemo"));
         press(field, Qt::Key_Home);
         press(field, Qt::Key_Delete, 2);
     },
     true},
};

// The characters of the whole block the text owns, free room included.
QString wholeBlock(const QString& text) {
    const QString::DataPointer& owned = text.data_ptr();
    if (!owned.isMutable()) {
        return QString();
    }
    const char16_t* start = owned.data() - owned.freeSpaceAtBegin();
    return QString(reinterpret_cast<const QChar*>(start), owned.constAllocatedCapacity());
}

class PasswordEditsSimulatorTest : public terminal_run::TerminalRunFixture,
                                   public ::testing::WithParamInterface<PasswordEdit> {};

// The password typed with the edits, a logon with "save password" unticked:
// the field's text is overwritten where it is, its whole block and nothing
// past it (a build with the address sanitizer stops at a write outside).
TEST_P(PasswordEditsSimulatorTest, TheLogonOverwritesTheWholeBlockOfTheTypedTextAndNoMore) {
    const PasswordEdit& edit = GetParam();
    QString typedCopy;
    QString field = QStringLiteral("no form");
    qsizetype roomBefore = -1;
    QPointer<LoginViewController> form;
    std::vector<Step> steps = {
        {"the login window", [] { return loginForm() != nullptr; },
         [&] {
             form = loginForm();
             form->loginField->setText(QStringLiteral("demo"));
             form->shouldSavePassword->setChecked(false);
             form->passwordField->setFocus();
             edit.keys(*form->passwordField);
             typedCopy = form->passwordField->text();
             roomBefore = typedCopy.data_ptr().freeSpaceAtBegin();
             if (typedCopy != QStringLiteral("demo")) {
                 ADD_FAILURE() << "the edits typed \"" << typedCopy.toStdString() << "\"";
                 QCoreApplication::exit(99);
                 return;
             }
             form->login();
         }},
        {"the main window after the logon",
         [] { return loginForm() == nullptr && choosable(menuItemTitled("panel.watchlist")); },
         [&] {
             field = form ? form->passwordField->text() : QStringLiteral("no form");
             mainWindow()->close();
         }},
    };
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_TRUE(field.isEmpty()) << field.toStdString();
    EXPECT_EQ(typedCopy, QString(4, QChar(u'\0')));
    const QString block = wholeBlock(typedCopy);
    EXPECT_GE(block.size(), 4);
    EXPECT_EQ(block, QString(block.size(), QChar(u'\0'))) << "left in the block: " << block.toStdString();
    // The road that wrote past the block's end: room before the characters.
    EXPECT_EQ(roomBefore > 0, edit.roomBefore) << roomBefore;
}

INSTANTIATE_TEST_SUITE_P(Edits, PasswordEditsSimulatorTest, ::testing::ValuesIn(kPasswordEdits),
                         [](const ::testing::TestParamInfo<PasswordEdit>& info) { return info.param.name; });

} // namespace
} // namespace quantelo::password_memory
