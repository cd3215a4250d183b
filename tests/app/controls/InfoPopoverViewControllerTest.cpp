/*
 * Checks the small hint window that points at a view: its size for short and long texts, the side
 * of the view it takes, and what closes it. A hint is made directly or by showPopover(), which
 * places it in screen coordinates beside an anchor and hands ownership to the caller. Closing only
 * hides the object, so the tests can still question it afterwards and delete it themselves. Places
 * depend on the real screen, so they are computed from its available area.
 */
#include "ControlsTestSupport.h"

#include "controls/views/InfoPopoverViewController.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace quantelo {
namespace {

class InfoPopoverTest : public ::testing::Test {
protected:
    InfoPopoverTest() {
        auto* layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(40, 40, 40, 40);
        anchor_ = new QPushButton(QStringLiteral("anchor"), &window_);
        anchor_->setFixedSize(120, 24);
        layout->addWidget(anchor_);
        window_.resize(400, 200);
        window_.move(100, 100);
    }

    // Declared before the window because members are initialised in this order, and Qt needs the
    // application object to exist before the first widget is made.
    QApplication& application_ = test::controlsApplication();
    QWidget window_;
    QPushButton* anchor_ = nullptr;
};

TEST_F(InfoPopoverTest, TheTextFieldIsTheTextWidePlusTenAndWrapsAt200Points) {
    const QString shortText = QStringLiteral("Enter correct email");
    const QString longText = QStringLiteral(
        "The value is outside the allowed range: enter a number between the minimum and the maximum "
        "of this field, in steps of the instrument's tick size, or leave the field to restore it.");
    std::unique_ptr<InfoPopoverViewController> shortPopover(new InfoPopoverViewController(shortText));
    std::unique_ptr<InfoPopoverViewController> longPopover(new InfoPopoverViewController(longText));

    const QFontMetricsF metrics(shortPopover->textField()->font());
    const QSize shortField = shortPopover->textField()->size();
    // The tolerance of one covers the rounding of a fractional text width to a whole-pixel field.
    EXPECT_NEAR(shortField.width(), metrics.horizontalAdvance(shortText) + 10, 1.0);
    EXPECT_NEAR(shortField.height(), metrics.height(), 1.0) << "one line";

    const QSize longField = longPopover->textField()->size();
    EXPECT_LE(longField.width(), InfoPopoverViewController::maxWidth + 10);
    // The lower bound catches a text that wraps too early. The 40 leaves room for a word that did
    // not fit at the end of the longest line.
    EXPECT_GT(longField.width(), InfoPopoverViewController::maxWidth - 40) << "a long text fills its lines";
    EXPECT_GE(longField.height(), 3 * static_cast<int>(metrics.lineSpacing()))
        << "a long text grows in height";
    EXPECT_GT(longPopover->height(), shortPopover->height());
    EXPECT_EQ(longPopover->textField()->accessibleName(), QStringLiteral("info_tooltip"));
    EXPECT_TRUE(longPopover->windowFlags().testFlag(Qt::FramelessWindowHint));
    test::savePicture(*longPopover, "info-popover-long-text.png");
}

TEST_F(InfoPopoverTest, APopoverForAHiddenViewIsAnsweredAndNeverShown) {
    // The window was never shown.
    std::unique_ptr<InfoPopoverViewController> popover(InfoPopoverViewController::showPopover(
        *anchor_, QRect(), QStringLiteral("hidden"), PopoverEdge::maxX));
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->text(), QStringLiteral("hidden"));
    EXPECT_FALSE(popover->isVisible());
}

TEST_F(InfoPopoverTest, APopoverStaysOnTheScreenOfItsView) {
    window_.show();
    const QRect area = window_.screen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint windowAt; // the window's top left, relative to the screen's
        PopoverEdge edge;
        bool besideTheOtherEdge;
    };
    // The window is 400 by 200, so subtracting those numbers from the screen area puts its right
    // or bottom side flush with the edge. The hint then has no room on the side asked for and has
    // to take the opposite one.
    const Case cases[] = {
        {"room on the asked side", QPoint(100, 100), PopoverEdge::maxX, false},
        {"at the right edge: to the left instead", QPoint(area.width() - 400, 100), PopoverEdge::maxX, true},
        {"at the left edge: to the right instead", QPoint(0, 100), PopoverEdge::minX, true},
        {"at the bottom edge: above instead", QPoint(100, area.height() - 200), PopoverEdge::maxY, true},
    };
    const QString text = QStringLiteral("The quantity must be at least 1");
    for (const Case& c : cases) {
        // The anchor at the window's side that the case pushes against.
        window_.move(area.topLeft() + c.windowAt);
        // The anchor has to touch the window side nearest the screen edge, or the space inside the
        // window would be room enough for the hint. The alignment to the right and bottom serves
        // both the maxX and the maxY cases.
        anchor_->parentWidget()->layout()->setAlignment(
            anchor_, c.edge == PopoverEdge::minX ? Qt::AlignLeft : Qt::AlignRight | Qt::AlignBottom);
        window_.layout()->setContentsMargins(0, 40, 0, 0);
        // The layout is applied at once and the pending events are delivered, because
        // showPopover() and the checks below read the anchor's place on the screen.
        window_.layout()->activate();
        QApplication::processEvents();
        std::unique_ptr<InfoPopoverViewController> popover(
            InfoPopoverViewController::showPopover(*anchor_, QRect(), text, c.edge));
        ASSERT_TRUE(popover->isVisible()) << c.what;
        const QRect shown = popover->geometry();
        EXPECT_TRUE(area.contains(shown)) << c.what;
        const QRect anchorOnScreen(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
        EXPECT_FALSE(shown.intersects(anchorOnScreen)) << c.what << ": beside the anchor, not over it";
        // Flipped means lying wholly past the anchor on the side opposite to the one asked for.
        // Overlap was ruled out just above, so a false result is not a hint sitting on top of the
        // anchor.
        const bool flipped = c.edge == PopoverEdge::maxX   ? shown.right() < anchorOnScreen.left()
                             : c.edge == PopoverEdge::minX ? shown.left() > anchorOnScreen.right()
                                                           : shown.bottom() < anchorOnScreen.top();
        EXPECT_EQ(flipped, c.besideTheOtherEdge) << c.what;
    }
}

TEST_F(InfoPopoverTest, ItPointsAtTheRectangleOrTheWholeViewAndAPressInTheWindowClosesIt) {
    window_.show();
    std::unique_ptr<InfoPopoverViewController> whole(
        InfoPopoverViewController::showPopover(*anchor_, QRect(), QStringLiteral("tip"), PopoverEdge::maxY));
    ASSERT_TRUE(whole->isVisible());
    const QRect anchorOnScreen(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    // Below the view the hint is centred on it; the tolerance of one covers halving an odd width.
    EXPECT_NEAR(whole->geometry().center().x(), anchorOnScreen.center().x(), 1);
    // QRect::bottom() is the last row inside the rectangle, so adding 4 leaves three free rows.
    // With a bottom of 123 the hint starts at 127 and rows 124 to 126 stay empty.
    EXPECT_EQ(whole->geometry().top(), anchorOnScreen.bottom() + 4) << "below the whole view";

    const QRect left(0, 0, 20, 24);
    std::unique_ptr<InfoPopoverViewController> besideRect(
        InfoPopoverViewController::showPopover(*anchor_, left, QStringLiteral("tip"), PopoverEdge::maxX));
    // The rectangle is in the anchor's own coordinates. Its right() is 19, so the hint starts 23
    // to the right of the anchor's left side, on top of the 120-wide button and not beyond it.
    EXPECT_EQ(besideRect->geometry().left(), anchorOnScreen.left() + left.right() + 4)
        << "right of the rectangle";

    // Working in the anchor's window closes both; they stay the caller's.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), anchor_->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(anchor_, &press);
    EXPECT_FALSE(whole->isVisible());
    EXPECT_FALSE(besideRect->isVisible());
}

// The hint goes however the user turns from it, through the window system:
// a press in another window, Escape in its own (which closes nothing else),
// a move or a minimise of its window, the window deleted. It stays the
// caller's to delete, and is hidden once.
TEST_F(InfoPopoverTest, AnOutsidePressEscapeAMoveOrItsWindowGoingClosesIt) {
    struct Case {
        const char* what;
        // Each action gets both windows and uses the one it needs. The press and the Escape are
        // sent to the native window handle, so that they take the route of real input and not a
        // direct call to a widget.
        std::function<void(QWidget& window, QWidget& other)> act;
    };
    const Case cases[] = {
        {"a press in another window",
         [](QWidget&, QWidget& other) {
             QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
         }},
        {"Escape in its window",
         [](QWidget& window, QWidget&) { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); }},
        {"its window moved", [](QWidget& window, QWidget&) { window.move(window.pos() + QPoint(60, 30)); }},
        {"its window minimised", [](QWidget& window, QWidget&) { window.showMinimized(); }},
        {"its window resized",
         [](QWidget& window, QWidget&) { window.resize(window.size() + QSize(40, 0)); }},
    };
    for (const Case& c : cases) {
        // Windows, filter and hint are made anew for each case, since a moved or minimised window
        // would spoil the next one.
        QWidget window;
        window.resize(300, 160);
        window.move(120, 120);
        auto* anchor = new QPushButton(QStringLiteral("anchor"), &window);
        anchor->setGeometry(20, 20, 120, 24);
        // Escape that reaches the window closes it: the hint's Escape must not.
        bool windowSawEscape = false;
        // Notes an Escape that arrives and returns false, so the event goes on as if nobody
        // watched. It writes through a reference, so the flag has to outlive the filter, and it is
        // declared first for that reason.
        class EscapeWatch : public QObject {
        public:
            explicit EscapeWatch(bool& seen) : seen_(seen) {}
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    seen_ = true;
                }
                return false;
            }
            bool& seen_;
        } watch(windowSawEscape);
        window.installEventFilter(&watch);
        // The anchor is watched too because a key goes first to the widget in focus, and its
        // window sees it only if that widget ignores it.
        anchor->installEventFilter(&watch);
        QWidget other;
        other.resize(200, 100);
        // Clear of the first window, which ends at (420, 280), so the press at (10, 10) cannot
        // fall on it.
        other.move(500, 500);
        other.show();
        window.show();
        window.activateWindow();
        // Input sent through a window handle needs a window that is really on the screen, so the
        // test waits before giving the focus and showing the hint.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
        anchor->setFocus();
        std::unique_ptr<InfoPopoverViewController> popover(InfoPopoverViewController::showPopover(
            *anchor, QRect(), QStringLiteral("tip"), PopoverEdge::maxY));
        ASSERT_TRUE(popover->isVisible()) << c.what;
        c.act(window, other);
        EXPECT_FALSE(popover->isVisible()) << c.what;
        // This matters for the Escape case, where the hint must swallow the key; the other actions
        // send none.
        EXPECT_FALSE(windowSawEscape) << c.what << ": the Escape went on to the window";
        // Closed, it lets the next Escape through to the window.
        QTest::keyClick(anchor, Qt::Key_Escape);
        EXPECT_TRUE(windowSawEscape) << c.what << ": a later Escape is the window's";
    }

    // A QPointer turns null when its object is deleted. It can thus tell a hint that was merely
    // hidden from one destroyed along with its window.
    QPointer<InfoPopoverViewController> kept;
    {
        auto window = std::make_unique<QWidget>();
        window->resize(300, 160);
        auto* anchor = new QPushButton(QStringLiteral("anchor"), window.get());
        window->show();
        kept = InfoPopoverViewController::showPopover(*anchor, QRect(), QStringLiteral("tip"),
                                                      PopoverEdge::maxY);
        ASSERT_TRUE(kept->isVisible());
        // Deletes the window and the anchor while the hint is open. The hint must not be a child
        // that goes with them, nor stay visible with nothing to point at.
        window.reset();
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->isVisible()) << "its window deleted";
    }
    // The hint has outlived its window, so the caller has to delete it.
    delete kept.data();
}

} // namespace
} // namespace quantelo
