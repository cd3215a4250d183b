/*
 * Drives small controls through direct calls and synthetic Qt events, then compares the state they
 * leave behind with expected values. The recorder delegates append what they are told to a vector,
 * so one comparison checks the number, order and content of the calls. The fixture takes hold of
 * the application first, because Qt needs one before a widget can be built. Geometry is read after
 * the size or title that decides it has been set, and a few tests also write a picture of the
 * result.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/HyperlinkButton.h"
#include "controls/inputs/DoubleRadioBox.h"
#include "controls/views/CheckButton.h"
#include "controls/views/DateEditorContentView.h"
#include "controls/views/FlippedStackView.h"
#include "controls/views/FocusedTableView.h"
#include "controls/views/InfoView.h"
#include "controls/views/KXTableCellView.h"
#include "controls/views/MulticastDelegate.h"
#include "controls/views/UnderlinedColoredPoint.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Both callbacks write into one vector, so the order of began and ended can be checked as well as
// their number.
class HoverOwner final : public QObject, public InfoViewHoverDelegate {
public:
    void infoViewHoverBegan() override { events.push_back("began"); }
    void infoViewHoverEnded() override { events.push_back("ended"); }
    std::vector<std::string> events;
};

class KitViewsTest : public ::testing::Test {
protected:
    // Initialised while the fixture is constructed, so the application exists before the test body
    // creates its first widget.
    QApplication& application_ = test::controlsApplication();
};

TEST_F(KitViewsTest, InfoViewShowsItsPopoverWhileHovered) {
    QWidget window;
    window.resize(200, 120);
    auto* info = new InfoView(&window);
    info->setPixmap(QPixmap::fromImage(namedImage(QStringLiteral("infoIconDark"))));
    info->setGeometry(90, 80, 16, 16);
    window.show();

    // Empty text, no delegate: shown and closed all the same.
    info->mouseEntered();
    // An ASSERT, not an EXPECT: the lines below dereference the popover and would crash the run if
    // it were null.
    ASSERT_NE(info->infoPopover, nullptr);
    EXPECT_TRUE(info->infoPopover->isVisible());
    EXPECT_TRUE(info->infoPopover->text().isEmpty());
    info->mouseExited();
    EXPECT_EQ(info->infoPopover, nullptr);

    HoverOwner owner;
    info->setHoverDelegate(&owner);
    info->infoViewText = QStringLiteral("Prices are delayed by 15 minutes.");
    info->mouseEntered();
    // A QPointer turns null when its object is destroyed. It can therefore watch the first popover
    // without owning it, where a raw pointer would be left dangling after the second enter.
    QPointer<InfoPopoverViewController> first = info->infoPopover.get();
    info->mouseEntered();
    EXPECT_TRUE(first.isNull()) << "entering again replaces the popover";
    ASSERT_NE(info->infoPopover, nullptr);
    EXPECT_EQ(info->infoPopover->text(), info->infoViewText);
    // Shown above the icon (the minimum-y edge).
    EXPECT_LT(info->infoPopover->geometry().bottom(), info->mapToGlobal(QPoint(0, 0)).y());
    {
        // The window with the popover where it opened.
        QImage picture = window.grab().toImage();
        // The popover is a window of its own, so grabbing the parent window does not include it.
        // Its screen position is mapped into the window and its picture is painted there.
        QPainter painter(&picture);
        painter.drawImage(window.mapFromGlobal(info->infoPopover->pos()),
                          info->infoPopover->grab().toImage());
        // The painter's scope lasts beyond the save, so painting is ended by hand before the image
        // is written.
        painter.end();
        picture.save(
            QString::fromStdString((test::controlsArtefactFolder() / "info-view-popover.png").string()));
    }
    info->mouseExited();
    // The first enter and exit came before the delegate was set and left no entry. Replacing an
    // open popover reports a second "began" without an "ended" between, so an owner must not count
    // on strict pairs.
    EXPECT_EQ(owner.events, (std::vector<std::string>{"began", "began", "ended"}));
}

class LinkOwner final : public QObject, public HyperlinkButtonDelegate {
public:
    // Records the sender's identifier, which shows both that the click arrived and which link it
    // came from.
    void hyperlinkButtonClicked(HyperlinkButton& button) override { clicked.push_back(button.identifier()); }
    std::vector<QString> clicked;
};

// Builds the button state to suit the event type: a press has the left button held, a release
// names it as the button that changed but no longer held, and a move names none. sendEvent
// delivers before it returns, so the caller can check the effect on the next line.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST_F(KitViewsTest, HyperlinkCountsAReleaseOnlyOverItsText) {
    LinkOwner owner;
    HyperlinkButton link;
    link.resize(240, 30);
    link.setIdentifier(QStringLiteral("privacyLink"));
    link.setHyperlinkDelegate(&owner);

    // No title built: nothing is sensitive.
    sendMouse(link, QEvent::MouseMove, QPoint(120, 15));
    EXPECT_FALSE(link.isHovered);
    sendMouse(link, QEvent::MouseButtonRelease, QPoint(120, 15));
    EXPECT_TRUE(owner.clicked.empty());

    link.setTitle(QStringLiteral("Privacy policy"));
    EXPECT_EQ(link.textRect.center().x(), QRect(0, 0, 240, 30).center().x());
    // The text has to be narrower than the button to leave a strip beside it; the moves and
    // releases at x = 4 below rely on that strip.
    EXPECT_LT(link.textRect.width(), 240);
    sendMouse(link, QEvent::MouseMove, QPoint(4, 15)); // beside the text
    EXPECT_FALSE(link.isHovered);
    sendMouse(link, QEvent::MouseMove, link.textRect.center());
    EXPECT_TRUE(link.isHovered);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    test::savePicture(link, "hyperlink-hovered.png");
    sendMouse(link, QEvent::MouseButtonPress, link.textRect.center());
    sendMouse(link, QEvent::MouseMove, QPoint(4, 15)); // left the text
    sendMouse(link, QEvent::MouseButtonRelease, QPoint(4, 15));
    EXPECT_TRUE(owner.clicked.empty()) << "a release outside the text";
    sendMouse(link, QEvent::MouseMove, link.textRect.center());
    // This release has no press of its own, since the earlier press ended with the release at x =
    // 4. It still counts: the place of the release decides, not where a press began.
    sendMouse(link, QEvent::MouseButtonRelease, link.textRect.center());
    EXPECT_EQ(owner.clicked, std::vector<QString>{QStringLiteral("privacyLink")});

    // An unchanged frame keeps the text's place.
    const QRect before = link.textRect;
    link.updateTextRect();
    EXPECT_EQ(link.textRect, before);
}

class SideOwner final : public QObject, public DoubleRadioBoxDelegate {
public:
    // True stands for the left button, so the vector reads as the sequence of chosen sides.
    void doubleRadioBoxChanged(bool isLeft) override { told.push_back(isLeft); }
    std::vector<bool> told;
};

TEST_F(KitViewsTest, RadioPairTellsEveryClickButNotTheOwnersChoice) {
    SideOwner owner;
    DoubleRadioBox box(QStringLiteral("Yes"), QStringLiteral("No"));
    box.setSideDelegate(&owner);
    EXPECT_TRUE(box.isLeft());
    EXPECT_TRUE(box.leftButton->isChecked());
    // A checked radio button stays checked when clicked, so nothing changes on screen, yet the
    // delegate is told. This click is the first "true" in the list compared below.
    box.leftButton->click(); // the chosen one again
    EXPECT_TRUE(box.leftButton->isChecked());
    EXPECT_FALSE(box.rightButton->isChecked());
    box.rightButton->click();
    EXPECT_FALSE(box.isLeft());
    EXPECT_FALSE(box.leftButton->isChecked());
    EXPECT_TRUE(box.rightButton->isChecked());
    EXPECT_EQ(owner.told, (std::vector<bool>{true, false}));

    box.setIsLeft(false); // what it shows already
    EXPECT_TRUE(box.rightButton->isChecked());
    // Moves the check mark from right to left in code. The list of told sides must stay at two
    // entries, or an owner that sets the side from its own callback would be called back again.
    box.setIsLeft(true);
    EXPECT_TRUE(box.leftButton->isChecked());
    EXPECT_FALSE(box.rightButton->isChecked());
    EXPECT_EQ(owner.told.size(), 2u) << "the owner's own choice is not told";
}

TEST_F(KitViewsTest, CheckButtonCentresBoxAndLabel) {
    CheckButton check(true, QStringLiteral("Show volume"));
    EXPECT_EQ(check.size(), QSize(200, 18));
    EXPECT_TRUE(check.button->isChecked());
    EXPECT_TRUE(check.button->text().isEmpty());
    EXPECT_EQ(check.labelView->text(), QStringLiteral("Show volume"));
    // QRect::right() is x + width - 1, so adding 1 gives the first column after the box: the label
    // starts there without a gap.
    EXPECT_EQ(check.labelView->x(), check.button->geometry().right() + 1);
    // Whole-number division, so an odd remainder goes below: a box 13 high in the 18 high control
    // would start at (18 - 13) / 2 = 2.
    EXPECT_EQ(check.button->y(), (18 - check.button->height()) / 2);
    EXPECT_EQ(check.labelView->y(), (18 - check.labelView->height()) / 2);
}

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
};

// The test holds the listeners through shared pointers and the list does not keep them alive.
// Resetting "gone" is therefore enough to destroy it, without a call to remove.
TEST_F(KitViewsTest, ListenerListSkipsAndPrunesListenersThatWent) {
    std::vector<std::string> calls;
    MulticastDelegate<Listener> listeners;
    auto first = std::make_shared<Listener>(Listener{&calls, "first"});
    auto gone = std::make_shared<Listener>(Listener{&calls, "gone"});
    auto last = std::make_shared<Listener>(Listener{&calls, "last"});
    listeners.add(first);
    listeners.add(gone);
    listeners.add(last);
    gone.reset();
    auto late = std::make_shared<Listener>(Listener{&calls, "late"});
    listeners.invoke([&](Listener& listener) {
        calls.push_back(listener.name);
        if (listener.name == "first") {
            // Adding from inside the callback must not disturb the round in progress. "late" is
            // stored but first called in the next round.
            listeners.add(late);
        }
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"})) << "one added meanwhile waits";
    // Three were added, "late" made four, and dropping the box of "gone" leaves three.
    EXPECT_EQ(listeners.size(), 3u) << "the gone listener's box is removed";
    listeners.remove(first);
    calls.clear();
    listeners.invoke([&](Listener& listener) { calls.push_back(listener.name); });
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "late"}));
    // Two empty boxes compare equal, as do two boxes for the same listener; boxes for different
    // living listeners do not.
    EXPECT_TRUE(Weak<Listener>() == Weak<Listener>());
    EXPECT_TRUE(Weak<Listener>(last) == Weak<Listener>(last));
    EXPECT_FALSE(Weak<Listener>(last) == Weak<Listener>(late));
}

TEST_F(KitViewsTest, FocusedTableRestoresTheLastClickedRowOnEmptySpace) {
    struct Case {
        const char* name;
        int rows;
        int clickedRow; // -1: none before the empty-space click
        int selected;   // -1: nothing
    };
    // Before any click the row to restore is 1, the second one. With a single row that index does
    // not exist, so the click on empty space leaves nothing selected.
    for (const Case c : {Case{"right after creation", 5, -1, 1}, Case{"after row 3", 5, 3, 3},
                         Case{"one row, none clicked", 1, -1, -1}}) {
        SCOPED_TRACE(c.name);
        QStandardItemModel model(c.rows, 2);
        FocusedTableView table;
        table.setModel(&model);
        table.resize(200, 400);
        table.show();
        if (c.clickedRow >= 0) {
            // A press on a real row is what changes the row to restore, here to 3.
            table.pressAt(table.visualRect(model.index(c.clickedRow, 0)).center());
        }
        // Twenty pixels under the last row. The table is made 400 high so that this point still
        // lies inside it, on blank space.
        const int below = table.visualRect(model.index(c.rows - 1, 0)).bottom() + 20;
        table.pressAt(QPoint(10, below));
        // selectedRows lists a row when all its columns are selected, so this also checks that
        // both columns were taken.
        const QModelIndexList selected = table.selectionModel()->selectedRows();
        if (c.selected < 0) {
            EXPECT_TRUE(selected.isEmpty());
        } else {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0].row(), c.selected);
        }
    }
}

TEST_F(KitViewsTest, SmallViews) {
    UnderlinedColoredPoint dot;
    dot.resize(6, 6);
    EXPECT_EQ(dot.color, QColor(Qt::yellow));
    // Half of the side would be 3; the radius is 2.9, so the dot ends just short of the widget's
    // edge.
    EXPECT_DOUBLE_EQ(dot.radii().width(), 2.9);
    EXPECT_DOUBLE_EQ(dot.radii().height(), 2.9);
    const QImage drawn = dot.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(3, 3), QColor(Qt::yellow));

    FlippedStackView stack;
    EXPECT_TRUE(stack.isFlipped());
    auto* top = new QLabel(QStringLiteral("top"));
    auto* next = new QLabel(QStringLiteral("next"));
    stack.addArrangedSubview(top);
    stack.addArrangedSubview(next);
    stack.resize(100, 200);
    stack.show();
    // The layout may place the labels only while pending events are handled, so the positions are
    // read after this.
    QApplication::processEvents();
    EXPECT_EQ(top->y(), 0) << "y grows downwards from the top";
    EXPECT_GT(next->y(), top->y());

    // The theme's image, and nothing without an image view.
    KXTableCellView cell;
    cell.image = QImage(4, 4, QImage::Format_ARGB32);
    cell.image.fill(Qt::red);
    cell.selectedImage = QImage(4, 4, QImage::Format_ARGB32);
    cell.selectedImage.fill(Qt::blue);
    // Called while there is no image view yet; the call must do nothing harmful then.
    cell.setBackgroundStyle(KXTableCellView::BackgroundStyle::emphasized);
    cell.imageView = new QLabel(&cell);
    cell.setBackgroundStyle(KXTableCellView::BackgroundStyle::normal);
    EXPECT_EQ(cell.imageView->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    {
        test::ScopedTheme dark(ColorTheme::dark);
        // The style is "normal" as before, but under the dark theme the blue image is chosen: here
        // the theme decides, not the style.
        cell.setBackgroundStyle(KXTableCellView::BackgroundStyle::normal);
        EXPECT_EQ(cell.imageView->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    }

    // The notch at the top right stays unfilled.
    DateEditorContentView content;
    // With the notch at x = 120 and y = 30, the area right of 120 and above 30 is cut out. (160,
    // 10) falls in it, (60, 10) lies to its left and (160, 60) below it.
    content.resize(200, 120);
    content.notchX = 120;
    content.notchY = 30;
    const QPainterPath outline = content.contentPath();
    EXPECT_TRUE(outline.contains(QPointF(60, 10)));
    EXPECT_FALSE(outline.contains(QPointF(160, 10)));
    EXPECT_TRUE(outline.contains(QPointF(160, 60)));
}

} // namespace
} // namespace quantelo
