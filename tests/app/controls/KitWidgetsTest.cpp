/*
 * Checks custom-drawn controls by exact geometry, by single pixels and by the calls they make.
 * Layout tests use round sizes so that the expected numbers can be worked out by hand, and
 * painting tests draw into a cleared transparent image and read pixels on both sides of an edge.
 * Clicks, keys and drags are sent as Qt events, with recorder delegates or lambdas collecting the
 * results. The tests that save pictures run under the light and the dark theme and check just that
 * a picture was made, so its look has to be judged by eye.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/CustomPositionButtonCell.h"
#include "controls/buttons/QLSegmentedControl.h"
#include "controls/buttons/ToolbarButton.h"
#include "controls/views/CircularButtonBlock.h"
#include "controls/views/ComboBoxView.h"
#include "controls/views/DoubleLabelControl.h"
#include "controls/views/Font.h"
#include "controls/views/StatusView.h"
#include "controls/views/WidgetElementView.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace quantelo {
namespace {

class KitWidgetsTest : public ::testing::Test {
protected:
    // Runs before each test body, so the application is there when the first widget or font is
    // made.
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(KitWidgetsTest, StatusLampFillsOnlyTheAskedRectangleRoundedAboveThreePoints) {
    // A side of exactly 3 still gives square corners, whichever side it is; 4 x 4 is past the
    // limit and gets a radius.
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 3, 10)), 0.0);
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 10, 3)), 0.0);
    EXPECT_EQ(StatusView::cornerRadius(QRectF(0, 0, 4, 4)), 1.5);

    StatusView lamp;
    EXPECT_EQ(lamp.currentColor(), QColor(65, 133, 222));
    // Assigned straight to the field with no update call after it; the draw below must already use
    // the new style's colour.
    lamp.style = StatusViewStyle::disconnected;
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&picture);
        lamp.drawLamp(painter, QRectF(2, 2, 3, 6));
    }
    // Square corners: the corner pixel is filled; outside the rectangle nothing.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 3, 8));
    // The rectangle starts at (2, 2) and is 3 x 6, so it covers x 2 to 4 and y 2 to 7. This is its
    // last pixel; (5, 2) and (2, 8) are the first ones outside.
    EXPECT_EQ(picture.pixelColor(4, 7), QColor(255, 3, 8));
    EXPECT_EQ(picture.pixelColor(5, 2).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(2, 8).alpha(), 0);
}

TEST_F(KitWidgetsTest, RoundButtonRecordsItsSquareCentresItsIconAndHitTestsOnlyWhenDrawnAndVisible) {
    bool visible = true;
    int taps = 0;
    QImage icon(16, 12, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // Both colours are left out, and visibility and tap are lambdas over local variables, so the
    // test can hide the button later without rebuilding it.
    CircularButtonBlock block(
        std::nullopt, std::nullopt, icon, [&] { return visible; },
        [&] {
            ++taps;
            return true;
        },
        20);
    // The point is the later centre of the button, but nothing has been drawn, so there is no
    // recorded square to hit.
    EXPECT_FALSE(block.click(QPointF(100, 50)));
    QImage canvas(200, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // A side of 20 around (100, 50) starts at 100 - 10 = 90 and 50 - 10 = 40. Drawing returns
        // this square and also stores it for later clicks.
        EXPECT_EQ(block.draw(painter, QPointF(100, 50)), QRectF(90, 40, 20, 20));
    }
    EXPECT_EQ(block.rect, QRectF(90, 40, 20, 20));
    // The 16 x 12 icon is centred on the same point: 100 - 8 = 92 and 50 - 6 = 44.
    EXPECT_EQ(CircularButtonBlock::iconRect(icon.size(), QPointF(100, 50)), QRectF(92, 44, 16, 12));
    // No colours: the circle is invisible, the icon is drawn.
    EXPECT_EQ(canvas.pixelColor(92, 44), QColor(Qt::red));
    // This pixel lies inside the circle but left of the icon, so a filled circle would show here.
    // The next one lies in the square's corner, outside the circle.
    EXPECT_EQ(canvas.pixelColor(91, 50).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(91, 41).alpha(), 0);

    EXPECT_TRUE(block.click(QPointF(95, 45)));
    // One unit left of the square, which starts at x = 90.
    EXPECT_FALSE(block.click(QPointF(89, 45)));
    visible = false;
    // The recorded square still contains the point; the visibility callback is asked at the time
    // of the click and refuses it.
    EXPECT_FALSE(block.click(QPointF(95, 45)));
    EXPECT_EQ(taps, 1);
    block.tapAction = nullptr;
    visible = true;
    // Visible and hit, but without an action the click is reported as not handled.
    EXPECT_FALSE(block.click(QPointF(95, 45)));
}

QImage squareIcon(int side) {
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    return icon;
}

TEST_F(KitWidgetsTest, ToolbarBadgeShowsTheCountCapsItHidesAtZeroAndStaysInsideTheButton) {
    struct Case {
        int value;
        bool visible;
        const char* text;
    };
    // The cap starts above 100: 100 is shown as it is, 101 already becomes "100+". At zero the
    // label is hidden but its text is still set to "0".
    for (const Case c : {Case{100, true, "100"}, Case{101, true, "100+"}, Case{5000, true, "100+"},
                         Case{0, false, "0"}, Case{7, true, "7"}}) {
        ToolbarButton button;
        button.resize(60, 50);
        button.setImage(squareIcon(20));
        button.createBadge();
        // isVisible is true for a child only when its parent is shown as well, so the button must
        // be shown before the label is checked.
        button.show();
        button.setCounter(c.value, false);
        EXPECT_EQ(button.countLabel->isVisible(), c.visible) << c.value;
        EXPECT_EQ(button.countLabel->text(), QString::fromUtf8(c.text));
        // The accessible name keeps the real number: for 5000 the label reads "100+" and the name
        // "5000".
        EXPECT_EQ(button.accessibleName(), QString::number(c.value));
        // The icon's square is (20, 11, 20, 20): the badge overlaps its corner
        // by 4, unless that would pass the right edge.
        const QRect badge = button.countLabel->geometry();
        // The icon's top edge at 11 less the overlap of 4.
        EXPECT_EQ(badge.y(), 7);
        // The icon ends at 20 + 20 = 40, and less 4 that is 36. A badge wider than 24 would pass
        // the edge at 60 from there and is moved left, so one 30 wide would start at 30.
        EXPECT_EQ(badge.x(), std::min(36, 60 - badge.width())) << c.value;
    }

    // A badge that would pass the right edge ends at it.
    ToolbarButton narrow;
    narrow.resize(30, 50);
    narrow.setImage(squareIcon(20));
    narrow.createBadge();
    narrow.setCounter(101, false);
    const QRect badge = narrow.countLabel->geometry();
    EXPECT_EQ(badge.x() + badge.width(), 30);
    // In a button 30 wide the icon starts at (30 - 20) / 2 = 5, so the usual place would be 5 + 20
    // - 4 = 21. A smaller x proves that the badge was moved.
    EXPECT_LT(badge.x(), 21);

    // Without an image: no badge, the number is only recorded.
    ToolbarButton bare;
    bare.createBadge();
    // Asks for the animation too, so the call must cope with a missing label as well as record the
    // number.
    bare.setCounter(3, true);
    EXPECT_TRUE(bare.countLabel.isNull());
    EXPECT_EQ(bare.counter, 3);
}

TEST_F(KitWidgetsTest, ToolbarBadgeShakeRestartsFromTheBeginningAndComesBackToItsPlace) {
    ToolbarButton button;
    button.resize(60, 50);
    button.setImage(squareIcon(20));
    button.createBadge();
    button.show();
    button.setCounter(1, true);
    // Starting the shake does not move the badge at time zero; this is the resting place that
    // later positions are measured from.
    ASSERT_EQ(button.countLabel->pos(), QPoint(36, 7));
    QPropertyAnimation* first = button.shakeAnimation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), QAbstractAnimation::Running);
    // The time is set by hand instead of waited for, so the result does not depend on the speed of
    // the machine. The badge is then 10 above its place: 7 - 10 = -3.
    first->setCurrentTime(125);
    EXPECT_EQ(button.countLabel->pos(), QPoint(36, -3));
    // The second count arrives while the badge stands at y = -3. Taking that as the resting place
    // would let the badge climb with each interrupted shake.
    button.setCounter(2, true);
    QPropertyAnimation* second = button.shakeAnimation();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->currentTime(), 0);
    EXPECT_EQ(second->state(), QAbstractAnimation::Running);
    // The key value is 7 above the resting place: 7 - 7 = 0. Measured from the interrupted
    // position it would have been -10.
    EXPECT_EQ(second->keyValueAt(0.375).toPoint(), QPoint(36, 0));
    second->setCurrentTime(900);
    // The badge is back before the end and stays there, so no offset is left over when the
    // animation finishes.
    EXPECT_EQ(button.countLabel->pos(), QPoint(36, 7));
    second->setCurrentTime(1000);
    EXPECT_EQ(button.countLabel->pos(), QPoint(36, 7));
}

TEST_F(KitWidgetsTest, ToolbarTooltipFollowsTheEnabledStateAndHoverRecoloursTheBadge) {
    ToolbarButton button;
    button.setImage(squareIcon(16));
    button.createBadge();
    button.enabledTooltip = QStringLiteral("Alerts");
    button.setEnabled(false);
    // The button has a text for the enabled state only; it must not appear while the button is
    // disabled.
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.disabledTooltip = QStringLiteral("Log in first");
    // Switching to enabled and back shows that the tooltip is exchanged in both directions.
    button.setEnabled(true);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Alerts"));
    button.setEnabled(false);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Log in first"));
    button.mouseEntered();
    // Looks for the colour in the badge's style sheet in the #AARRGGBB form, so the style sheet
    // has to spell colours with their alpha for this to match.
    EXPECT_NE(button.countLabel->styleSheet().indexOf(button.activeTitleColor.name(QColor::HexArgb)), -1);
    button.mouseExited();
    EXPECT_NE(button.countLabel->styleSheet().indexOf(button.titleColor.name(QColor::HexArgb)), -1);
}

TEST_F(KitWidgetsTest, PicturesOfBadgedToolbarButtonsOneHovered) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Set before the widgets are built and kept until after the grab, so building and painting
        // see the same theme.
        test::ScopedTheme scoped(theme);
        QWidget bar;
        bar.resize(180, 50);
        bar.setAutoFillBackground(true);
        int x = 0;
        // One plain count, one that is capped and one whose badge is hidden. The button at x = 60,
        // the one with 101, is the hovered one.
        for (const int count : {3, 101, 0}) {
            auto* button = new ToolbarButton(&bar);
            button->setGeometry(x, 0, 60, 50);
            button->setText(count == 0 ? QStringLiteral("Login") : QStringLiteral("Alerts"));
            button->setImage(squareIcon(18));
            button->createBadge();
            button->setCounter(count, false);
            if (x == 60) {
                button->mouseEntered();
            }
            x += 60;
        }
        bar.show();
        EXPECT_FALSE(test::savePicture(bar, theme == ColorTheme::dark ? "toolbar-buttons-dark.png"
                                                                      : "toolbar-buttons-light.png")
                         .isNull());
    }
}

// Reads the index from the control during the call, so the recorded picks also prove that the
// selection is updated before the delegate is told.
class SegmentPicks : public QObject, public QLSegmentedControlDelegate {
public:
    void segmentedControlDidSelect(QLSegmentedControl& control) override {
        picks.push_back(control.selectedIndex);
    }
    std::vector<int> picks;
};

// Each key is a fixed prefix plus the title, so "Sellers" gives "panel.segment.Sellers", which the
// test below expects as the button's object name.
std::vector<QLSegment> makeSegments(std::initializer_list<const char*> titles) {
    std::vector<QLSegment> segments;
    for (const char* title : titles) {
        QLSegment segment;
        segment.key = QStringLiteral("panel.segment.") + QString::fromUtf8(title);
        segment.title = QString::fromUtf8(title);
        // Called after the title is set, since the attributed title is made from the segment's own
        // fields.
        segment.makeAttributedTitle();
        segments.push_back(segment);
    }
    return segments;
}

TEST_F(KitWidgetsTest, SegmentsShareTheWidthAndEveryClickReachesTheDelegate) {
    SegmentPicks picks;
    QLSegmentedControl control;
    control.resize(300, 24);
    control.setSegments(makeSegments({"Buyers", "Sellers", "Balance"}));
    control.setDelegate(&picks);
    control.show();
    // Stops the test here if the count is wrong, as the lines below index into the list of
    // buttons.
    ASSERT_EQ(control.segmentButtons().size(), 3U);
    // Three segments share 300, so each is 100 wide and the middle one starts at 100. The dividers
    // stand at the two inner borders.
    EXPECT_EQ(control.segmentButtons()[1]->geometry(), QRect(100, 0, 100, 24));
    EXPECT_EQ(control.segmentButtons()[1]->objectName(), QStringLiteral("panel.segment.Sellers"));
    EXPECT_EQ(control.dividerPositions(), (std::vector<double>{100, 200}));
    // The middle segment's highlight is a plain rectangle, the ends are rounded
    // on their outer side only.
    EXPECT_EQ(control.selectionShape(1), [] {
        QPainterPath path;
        path.addRect(QRectF(100, 0, 100, 24));
        return path;
    }());
    const QPainterPath first = control.selectionShape(0);
    // A point 0.2 from the outer corner is cut off by the rounding, while the point near the inner
    // corner at x = 100 is still filled.
    EXPECT_FALSE(first.contains(QPointF(0.2, 0.2)));
    EXPECT_TRUE(first.contains(QPointF(99.5, 0.5)));
    const QPainterPath last = control.selectionShape(2);
    EXPECT_FALSE(last.contains(QPointF(299.8, 0.2)));
    EXPECT_TRUE(last.contains(QPointF(200.5, 0.5)));

    QTest::mouseClick(control.segmentButtons()[2], Qt::LeftButton);
    // The same segment again: the selection does not change, but the delegate hears of it, hence
    // the two entries of 2.
    QTest::mouseClick(control.segmentButtons()[2], Qt::LeftButton);
    QTest::mouseClick(control.segmentButtons()[0], Qt::LeftButton);
    EXPECT_EQ(picks.picks, (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(control.selectedIndex, 0);

    // A title taller than the control starts at y = 1.
    EXPECT_EQ(control.titleRect(1, 40).y(), 1.0);
    // A title 14 high in the control of 24 gives (24 - 14) / 2 = 5, plus 1. For the one 40 high
    // the same half difference is -8, which would put its start above the control.
    EXPECT_EQ(control.titleRect(1, 14).y(), 6.0);

    // One segment: rounded left, square right.
    QLSegmentedControl single;
    single.resize(80, 20);
    single.setSegments(makeSegments({"Only"}));
    const QPainterPath only = single.selectionShape(0);
    EXPECT_FALSE(only.contains(QPointF(0.2, 0.2)));
    EXPECT_TRUE(only.contains(QPointF(79.8, 0.2)));
    EXPECT_TRUE(single.dividerPositions().empty());
}

TEST_F(KitWidgetsTest, DropDownListSizesByItsVisibleRowsAndAsksTheCallbackOnEverySelection) {
    struct Case {
        int rows;
        int maximum;
        int height;
    };
    const QRectF anchor(50, 20, 100, 22);
    // The height is 22 for each visible row: three of five rows give 66, two rows stay below the
    // maximum and give 44, and an empty list has no height.
    for (const Case c : {Case{5, 3, 66}, Case{2, 3, 44}, Case{0, 3, 0}}) {
        QStringList texts;
        for (int index = 0; index < c.rows; ++index) {
            texts << QStringLiteral("Row %1").arg(index);
        }
        ComboBoxView list(texts, c.maximum, nullptr, anchor);
        // Worked from the anchor: x is 50 - 7 = 43, y is the anchor's bottom at 42 plus 3, and the
        // width is 100 + 15.
        EXPECT_EQ(list.geometry(), QRect(43, 45, 115, c.height)) << c.rows;
        // The maximum limits the height alone; the table holds all rows, and those beyond it are
        // reached by scrolling.
        EXPECT_EQ(list.tableView->rowCount(), c.rows);
    }

    QWidget holder;
    holder.resize(300, 200);
    std::vector<int> asked;
    // The holder is the parent and deletes the list, so the test does not.
    auto* list = new ComboBoxView(
        {"EUR", "USD", "JPY", "GBP", "CHF"}, 3, [&](int row) { asked.push_back(row); }, anchor, &holder);
    holder.show();
    QApplication::processEvents();
    EXPECT_TRUE(list->tableView->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->tableView->rowHeight(0), 22);
    // The two colours alternate by row, starting with the first at row 0.
    EXPECT_EQ(list->tableView->item(0, 0)->background().color(), list->colorCell1);
    EXPECT_EQ(list->tableView->item(1, 0)->background().color(), list->colorCell2);
    EXPECT_EQ(list->tableView->item(2, 0)->background().color(), list->colorCell1);
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // table itself.
    const QRect second = list->tableView->visualRect(list->tableView->model()->index(1, 0));
    QTest::mouseClick(list->tableView->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(list->tableView->item(1, 0)->isSelected());
    // Selecting a row leaves its stripe colour as it was.
    EXPECT_EQ(list->tableView->item(1, 0)->background().color(), list->colorCell2);
    // The arrow key moves from row 1 to row 2 and has to ask the callback just as the mouse click
    // did.
    QTest::keyClick(list->tableView, Qt::Key_Down);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list->tableView->item(2, 0)->isSelected());

    // Without a callback the row is selected silently.
    ComboBoxView silent({"A", "B"}, 3, nullptr, anchor);
    EXPECT_TRUE(silent.shouldSelectRow(1));
}

TEST_F(KitWidgetsTest, PicturesOfTheSegmentedSwitchAndOfAListUnderACell) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scoped(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        QLSegmentedControl control;
        control.resize(300, 24);
        control.setSegments(makeSegments({"Buyers", "Sellers", "Balance"}));
        // The index is set directly, before the control is shown, so the middle highlight appears
        // without a click.
        control.selectedIndex = 1;
        control.show();
        EXPECT_FALSE(test::savePicture(control, "segmented-switch" + suffix).isNull());

        QWidget holder;
        holder.resize(200, 120);
        holder.setAutoFillBackground(true);
        auto* cell = new QLabel(QStringLiteral("  EUR"), &holder);
        cell->setGeometry(30, 10, 100, 22);
        cell->setAutoFillBackground(true);
        // By the offsets checked above, the list covers x 23 to 138 and y 35 to 101, which fits
        // into the holder of 200 x 120. The holder deletes it.
        new ComboBoxView({"EUR", "USD", "JPY", "GBP", "CHF"}, 3, nullptr, QRectF(cell->geometry()), &holder);
        holder.show();
        EXPECT_FALSE(test::savePicture(holder, "list-under-cell" + suffix).isNull());
    }
}

TEST_F(KitWidgetsTest, PillCentresImageAndTitleAsOneGroupAndKeepsItsHeight) {
    CustomPositionButtonCell cell;
    const QRectF frame(0, 0, 200, 30);
    const QSizeF title(60, 14);
    // Without an image the gap still counts: x0 = (200 - 60 - 10) / 2 = 65.
    const auto bare = cell.layout(frame, std::nullopt, title);
    EXPECT_FALSE(bare.image.has_value());
    // The gap of 10 follows the start at 65, which gives 75, and the title is centred in height:
    // (30 - 14) / 2 = 8.
    EXPECT_EQ(bare.title, QRectF(75, 8, 60, 14));
    // The pill stays 20 high in a frame of 30, so it starts at (30 - 20) / 2 = 5.
    EXPECT_EQ(bare.background, QRectF(0, 5, 200, 20));

    // A 16 x 16 image: x0 = (200 - 86) / 2 = 57.
    const auto left = cell.layout(frame, QSizeF(16, 16), title);
    // The group is 16 + 10 + 60 = 86 wide. The image starts at 57, the title at 57 + 16 + 10 = 83,
    // and the image's y is (30 - 16) / 2 = 7.
    EXPECT_EQ(left.image, QRectF(57, 7, 16, 16));
    EXPECT_EQ(left.title, QRectF(83, 8, 60, 14));
    cell.imgPosition = CustomPositionButtonCell::ImagePosition::right;
    const auto right = cell.layout(frame, QSizeF(16, 16), title);
    EXPECT_EQ(right.title, QRectF(57, 8, 60, 14));
    // The group keeps its place and the order is swapped: the title takes 57 and the image follows
    // at 57 + 60 + 10 = 127.
    EXPECT_EQ(right.image, QRectF(127, 7, 16, 16));

    // Only the background takes the frame's x.
    cell.imgPosition = CustomPositionButtonCell::ImagePosition::left;
    const auto shifted = cell.layout(QRectF(40, 0, 200, 30), std::nullopt, title);
    EXPECT_EQ(shifted.background.x(), 40);
    EXPECT_EQ(shifted.title.x(), 75);

    // Without a colour the pill takes the painter's brush.
    QImage canvas(200, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setBrush(Qt::green);
        // A null image and an empty title leave the background as the one thing to see.
        cell.draw(painter, frame, QImage(), QString(), QFont(), Qt::black);
    }
    // The pill covers y 5 to 25: row 6 is just inside it, row 2 is above it and must stay
    // transparent.
    EXPECT_EQ(canvas.pixelColor(100, 6), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(100, 2).alpha(), 0);
}

class DropRecorder : public QObject, public WidgetElementViewDelegate {
public:
    // Stores the keys in the order of the drops, so a refused drag shows up as a missing entry.
    void widgetElementDropped(WidgetElementView& /*view*/, const QString& key) override {
        keys.push_back(key);
    }
    std::vector<QString> keys;
};

// A drag comes in, then drops; Qt drops only where the drag was let in.
bool dropOn(WidgetElementView& view, QMimeData& data) {
    // Both events hold just a pointer to the data, so the caller's QMimeData must live until this
    // function returns.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    return drop.isAccepted();
}

TEST_F(KitWidgetsTest, DropSlotHandsTheKeyOnAndTheEndOfADragAlwaysRestoresIt) {
    // The slot and the test share one centre: the test posts to it in place of the source of the
    // drag.
    const auto center = std::make_shared<NotificationCenter>();
    WidgetElementView slot;
    slot.setNotifications(center);
    auto* content = new QLabel(QStringLiteral("Account"), &slot);
    slot.resize(120, 40);
    slot.show();
    DropRecorder recorder;
    slot.setDelegate(&recorder);

    // Posting takes effect before the call returns; the checks below run without any event
    // processing between.
    center->post(WidgetElementView::kStartDraggingNotification);
    EXPECT_TRUE(slot.startedDragging);
    EXPECT_FALSE(content->isVisible());

    QMimeData withKey;
    withKey.setData(WidgetElementView::kPasteboardType, "alerts");
    // Sent apart from dropOn so that the hovered state can be read between entering and dropping.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &withKey, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slot, &enter);
    EXPECT_TRUE(slot.isHovered);
    EXPECT_TRUE(dropOn(slot, withKey));
    // The widget type without a string gives the empty key.
    QMimeData empty;
    empty.setData(WidgetElementView::kPasteboardType, QByteArray());
    // The data also offers plain text. The recorded key must be empty all the same, which shows
    // that the text is not used as a substitute.
    empty.setText(QStringLiteral("not a key"));
    EXPECT_TRUE(dropOn(slot, empty));
    // Another kind of drag is not let in.
    QMimeData plain;
    plain.setText(QStringLiteral("not a widget"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slot, &other);
    EXPECT_FALSE(other.isAccepted());
    // Two entries for two drops with the widget type; the plain-text drag added none.
    EXPECT_EQ(recorder.keys, (std::vector<QString>{QStringLiteral("alerts"), QString()}));

    // Ended anywhere: content and plain look come back.
    center->post(WidgetElementView::kEndDraggingNotification);
    EXPECT_FALSE(slot.startedDragging);
    EXPECT_FALSE(slot.isHovered);
    EXPECT_TRUE(content->isVisible());

    // Without a delegate a drop is accepted and does nothing.
    WidgetElementView alone;
    EXPECT_TRUE(dropOn(alone, withKey));
}

TEST_F(KitWidgetsTest, PicturesOfAHoveredDropSlot) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scoped(theme);
        QWidget bar;
        bar.resize(250, 40);
        bar.setAutoFillBackground(true);
        auto* first = new WidgetElementView(&bar);
        first->setGeometry(5, 5, 115, 30);
        auto* second = new WidgetElementView(&bar);
        second->setGeometry(130, 5, 115, 30);
        const auto center = std::make_shared<NotificationCenter>();
        first->setNotifications(center);
        second->setNotifications(center);
        bar.show();
        // Puts both slots into the dragging state; the hover is then set by hand on the second, so
        // one picture shows the two looks side by side.
        center->post(WidgetElementView::kStartDraggingNotification);
        second->isHovered = true;
        EXPECT_FALSE(
            test::savePicture(bar, theme == ColorTheme::dark ? "drop-slots-dark.png" : "drop-slots-light.png")
                .isNull());
        center->post(WidgetElementView::kEndDraggingNotification);
    }
}

TEST_F(KitWidgetsTest, DoubleLabelPlacesTheValueDropsATitleThatDoesNotFitAndIgnoresAnEqualColour) {
    DoubleLabelControl control;
    control.resize(200, 20);
    control.titleString = QStringLiteral("Qty");
    control.updateTitle();
    // No value: only the background, even with a title.
    EXPECT_FALSE(control.layout().value.has_value());
    EXPECT_FALSE(control.layout().title.has_value());
    QImage blank = control.grab().toImage();
    // A title is set, but without a value nothing is laid out, and the pixel shows the plain white
    // background.
    EXPECT_EQ(blank.pixelColor(10, 10), QColor(Qt::white));

    control.valueString = QStringLiteral("1,000");
    control.updateValue();
    // The height of the font differs between machines, so the expected place is computed from the
    // same font the control uses.
    const QFontMetricsF valueMetrics(Font::doubleLabelValue());
    const double valueHeight = valueMetrics.height();
    const auto wide = control.layout();
    ASSERT_TRUE(wide.value.has_value());
    // Centred, rounded and moved down by 1, but not above the top edge: a height of 14 gives 3 + 1
    // = 4, and a height of 24 gives -2 + 1 = -1, held at 0.
    EXPECT_EQ(wide.value->y(), std::max(std::round((20 - valueHeight) * 0.5) + 1, 0.0));
    EXPECT_TRUE(wide.title.has_value());
    EXPECT_EQ(wide.title->x(), 2);

    // Narrow: title and value wider than the control less 4 keep a margin of
    // 2; a title with no room beside the value is left out.
    control.titleString = QStringLiteral("Break-even price of the position");
    control.updateTitle();
    control.resize(60, 20);
    const auto narrow = control.layout();
    ASSERT_TRUE(narrow.value.has_value());
    EXPECT_EQ(narrow.value->x(), 2);
    // The whole width of 60 less the margin of 2 on both sides.
    EXPECT_EQ(narrow.value->width(), 56);
    EXPECT_FALSE(narrow.title.has_value());

    const QColor first = control.textColor();
    control.setTextColor(first);
    // Setting the colour the control already has must not count as a redraw. Of the two calls with
    // red below, the first is a change and the second is not, so the count ends at 1.
    EXPECT_EQ(control.colorRedraws(), 0);
    control.setTextColor(Qt::red);
    control.setTextColor(Qt::red);
    EXPECT_EQ(control.colorRedraws(), 1);
}

} // namespace
} // namespace quantelo
