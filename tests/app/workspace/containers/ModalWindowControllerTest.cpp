/*
 * Runs a window modally around a label that the test owns, closes it from inside that run, and
 * checks that the label outlives the window with no parent left.
 */
#include "../WorkspaceTestSupport.h"

#include "workspace/containers/ModalWindowController.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(ModalWindowControllerTest, ClosingTheWindowEndsTheRunAndGivesTheViewBack) {
    test::workspaceApplication();
    QLabel view(QStringLiteral("lookup"));
    view.resize(320, 180);
    // Turns null if the window deletes the label as one of its children; the ASSERT after the
    // block then stops the test before the label is used again.
    QPointer<QWidget> viewWatch(&view);
    bool runningModally = false;
    bool afterTheRun = false;
    {
        ModalWindowController window(view);
        EXPECT_EQ(window.contentView(), &view);
        EXPECT_EQ(view.parentWidget(), &window);
        EXPECT_EQ(window.size(), QSize(320, 180)) << "the window takes the view's size";
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));

        // The window closes as the user's close button would close it, while
        // its run is the application's modal one.
        QTimer::singleShot(0, &window, [&window, &runningModally] {
            runningModally = QApplication::activeModalWidget() == &window;
            window.close();
        });
        // Returns only after the queued close has run: the zero timer needs an event loop to fire,
        // and this call is what turns one, so the timer has to be set first.
        window.runModal();
        afterTheRun = true;
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    }
    EXPECT_TRUE(runningModally);
    EXPECT_TRUE(afterTheRun) << "the caller's code after the run goes on";
    ASSERT_FALSE(viewWatch.isNull()) << "the caller keeps the view";
    EXPECT_EQ(view.parentWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace quantelo
