/*
 * Exercises a strip of tabs that scrolls sideways and the single tab button it is made of. The
 * fixture shows a strip of 300 by 26 pixels with a recorder as its delegate; tests fill it with
 * generated tabs, then scroll, click or send wheel events and read the scroll bar, the arrows and
 * the recorded ids. Positions are compared with widths measured at run time, since these depend on
 * the font. The button is also tested alone, without a group or delegate.
 */
#include "../ControlsTestSupport.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/tabs/UnderlinedScrollView.h"
#include "controls/views/ColoredView.h"
#include "controls/views/UnderlinedColoredPoint.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

std::shared_ptr<UnderlinedItem> tab(const QString& id, const QString& name, std::optional<int> count = {},
                                    std::optional<QColor> point = {}) {
    auto item = std::make_shared<UnderlinedItem>();
    item->id = id;
    item->name = name;
    item->count = count;
    item->pointColor = point;
    return item;
}

// Ids run from id0 and match the button positions, so a test can tell from an id which tab was
// meant.
std::vector<std::shared_ptr<UnderlinedItem>> manyTabs(int count) {
    std::vector<std::shared_ptr<UnderlinedItem>> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(tab(QStringLiteral("id%1").arg(i), QStringLiteral("Feed number %1").arg(i)));
    }
    return items;
}

// Keeps the ids in the order the group reports them, so a test sees both a missing and a doubled
// notification.
class SelectionRecorder final : public QObject, public ScrollUnderlinedButtonsGroupDelegate {
public:
    std::vector<QString> selected;
    void didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) override {
        selected.push_back(item->id);
    }
};

// Members are built in the order they are declared: the application must exist before the group,
// which is a widget, and the recorder is destroyed only after the group that was given it as
// delegate.
class ScrollUnderlinedButtonGroupTest : public ::testing::Test {
protected:
    ScrollUnderlinedButtonGroupTest() {
        group.resize(300, 26);
        group.setSelectionDelegate(&recorder);
        group.show();
    }

    // Pixels hidden to the left of the strip, taken straight from the scroll bar. Setting the bar,
    // as scrollTo does, is clamped by Qt to its range.
    int scrolled() const { return group.scrollView()->horizontalScrollBar()->value(); }
    void scrollTo(int x) { group.scrollView()->horizontalScrollBar()->setValue(x); }
    // The largest scroll: the row's end meets the strip's end.
    int end() const { return group.innerView()->width() - group.scrollView()->viewport()->width(); }
    // Asks isHidden rather than isVisible, so the answer rests on the arrow's own state and not on
    // whether its parents are shown.
    bool arrows(bool left, bool right) const {
        return !group.leftArrowButton()->isHidden() == left && !group.rightArrowButton()->isHidden() == right;
    }
    // Angle comes first here but pixels come first in the event's constructor. The phase separates
    // the two devices: no phase for a mouse wheel, an update for a trackpad.
    void wheel(QPoint angle, QPoint pixels, Qt::ScrollPhase phase) {
        QWidget* viewport = group.scrollView()->viewport();
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), pixels, angle,
                          Qt::NoButton, Qt::NoModifier, phase, false);
        // Sent directly, not posted, so the scroll bar can be read as soon as this returns.
        QApplication::sendEvent(viewport, &event);
    }

    QApplication& application = test::controlsApplication();
    SelectionRecorder recorder;
    ScrollUnderlinedButtonGroup group;
};

TEST_F(ScrollUnderlinedButtonGroupTest, SetItemsSelectsTheStoredIdElseTheFirstAndTellsNobody) {
    const struct {
        const char* name;
        std::optional<QString> selectedID;
        int items;
        std::optional<int> selectedIndex;
        QString storedID;
    } cases[] = {
        {"the stored id", QStringLiteral("id2"), 4, 2, QStringLiteral("id2")},
        {"the stored id is gone", QStringLiteral("gone"), 4, 0, QStringLiteral("id0")},
        {"no stored id", std::nullopt, 3, 0, QStringLiteral("id0")},
        {"no items", QStringLiteral("id1"), 0, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before setItems, which looks the id up among the new tabs. With id2 the
        // third of four is selected; with an id that is gone the first is, and the stored id
        // becomes id0.
        group.selectedID = c.selectedID;
        group.setItems(manyTabs(c.items));
        ASSERT_EQ(group.buttons().size(), static_cast<std::size_t>(c.items));
        int selectedCount = 0;
        for (std::size_t i = 0; i < group.buttons().size(); ++i) {
            if (group.buttons()[i]->isSelected()) {
                ++selectedCount;
                // An empty expected index equals no number, so a selected button fails here when
                // none should be selected.
                EXPECT_EQ(static_cast<int>(i), c.selectedIndex);
            }
        }
        EXPECT_EQ(selectedCount, c.selectedIndex ? 1 : 0);
        EXPECT_EQ(group.selectedID, c.storedID);
        EXPECT_EQ(group.lastSelectedBtn() != nullptr, c.selectedIndex.has_value());
        if (c.items == 0) {
            EXPECT_EQ(group.innerView()->width(), 0);
        }
    }
    // Filling the strip selects a tab in three of the rows, but the delegate hears only of clicks.
    EXPECT_TRUE(recorder.selected.empty());
    EXPECT_EQ(scrolled(), 0);
}

TEST_F(ScrollUnderlinedButtonGroupTest, TheButtonsSitSideBySideWithTheirAccessibilityNames) {
    group.setItems(manyTabs(3));
    int x = 0;
    for (const UnderlinedButton* button : group.buttons()) {
        EXPECT_EQ(button->x(), x);
        EXPECT_EQ(button->height(), group.height());
        x += button->width();
        EXPECT_EQ(button->textLbl()->accessibleName(), QStringLiteral("UnderlinedBtn_") + button->item()->id);
    }
    EXPECT_EQ(group.innerView()->width(), x);
    // A height change lays them out again; a width change only moves the arrows.
    group.resize(300, 40);
    // The strip went from 26 to 40 pixels high, and the buttons must follow without a new call to
    // setItems.
    for (const UnderlinedButton* button : group.buttons()) {
        EXPECT_EQ(button->height(), 40);
    }
}

TEST_F(ScrollUnderlinedButtonGroupTest, ArrowsShowOnlyOnTheSideWithMore) {
    group.setItems(manyTabs(2));
    EXPECT_LT(group.innerView()->width(), 300);
    EXPECT_TRUE(arrows(false, false)) << "all tabs fit";
    group.setItems(manyTabs(8));
    // Makes sure there is room to scroll, so that 50 really lies between the two ends and both
    // arrows are due.
    ASSERT_GT(end(), 100);
    EXPECT_TRUE(arrows(false, true)) << "at the start";
    scrollTo(50);
    EXPECT_TRUE(arrows(true, true)) << "in the middle";
    scrollTo(end());
    EXPECT_TRUE(arrows(true, false)) << "at the end";
    // Less than a pixel more hides the right arrow; a whole pixel shows it.
    scrollTo(end() - 1);
    EXPECT_TRUE(arrows(true, true)) << "one pixel before the end";
}

TEST_F(ScrollUnderlinedButtonGroupTest, AClickSelectsOnceAndScrollsTheTabFullyIntoView) {
    group.setItems(manyTabs(8));
    UnderlinedButton* last = group.buttons().back();
    last->onTouch();
    EXPECT_TRUE(last->isSelected());
    EXPECT_FALSE(group.buttons().front()->isSelected());
    EXPECT_EQ(recorder.selected, std::vector<QString>{QStringLiteral("id7")});
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge. The
    // last tab must end exactly where the visible part ends.
    EXPECT_EQ(scrolled() + group.clipBounds().width(), last->geometry().right() + 1);
    // Back to a tab left of the seen part: its left edge meets the strip's.
    UnderlinedButton* second = group.buttons()[1];
    second->onTouch();
    EXPECT_EQ(scrolled(), second->x());
    // The selected tab again: nobody hears, nothing scrolls.
    scrollTo(end());
    // The strip was moved to the end first, so a scroll back to this tab would show in the last
    // check.
    second->onTouch();
    EXPECT_EQ(recorder.selected, (std::vector<QString>{QStringLiteral("id7"), QStringLiteral("id1")}));
    EXPECT_EQ(scrolled(), end());
}

TEST_F(ScrollUnderlinedButtonGroupTest, PageStepsStopAtTheEnds) {
    group.setItems(manyTabs(8));
    // A page is the visible width. Going left from 30 would pass the start and stops at 0; going
    // right from 20 before the end stops at the end; only from 0 is a whole page left to go.
    const int page = group.clipBounds().width();
    scrollTo(30);
    group.leftButtonAction();
    // Checked before it is used, as the next lines read the animation.
    ASSERT_TRUE(group.pageAnimation());
    EXPECT_EQ(group.pageAnimation()->endValue().toInt(), 0);
    EXPECT_EQ(group.pageAnimation()->duration(), 300);
    // Only the target matters here. Left running, the animation would go on moving the bar after
    // the next scrollTo.
    group.pageAnimation()->stop();
    scrollTo(end() - 20);
    group.rightButtonAction();
    EXPECT_EQ(group.pageAnimation()->endValue().toInt(), end());
    group.pageAnimation()->stop();
    scrollTo(0);
    group.rightButtonAction();
    EXPECT_EQ(group.pageAnimation()->endValue().toInt(), page);
}

TEST_F(ScrollUnderlinedButtonGroupTest, AMouseWheelScrollsSidewaysATrackpadInItsOwnDirection) {
    group.setItems(manyTabs(8));
    wheel(QPoint(0, -120), QPoint(), Qt::NoScrollPhase);
    const int afterDown = scrolled();
    EXPECT_GT(afterDown, 0) << "wheel down scrolls right";
    wheel(QPoint(0, 120), QPoint(), Qt::NoScrollPhase);
    EXPECT_LT(scrolled(), afterDown) << "wheel up scrolls left";
    scrollTo(0);
    // The angle is the same as for the wheel above, so only the phase and the pixel distance tell
    // the strip that this is a trackpad.
    wheel(QPoint(0, -120), QPoint(0, -40), Qt::ScrollUpdate);
    EXPECT_EQ(scrolled(), 0) << "a vertical swipe does not scroll sideways";
    wheel(QPoint(-120, 0), QPoint(-40, 0), Qt::ScrollUpdate);
    EXPECT_GT(scrolled(), 0) << "a sideways swipe does";
}

TEST_F(ScrollUnderlinedButtonGroupTest, PictureOfARowWiderThanItsStripWithBothArrows) {
    auto items = manyTabs(8);
    // Count and point are set before setItems, so the buttons are laid out with them from the
    // start.
    items[1]->count = 12;
    items[2]->pointColor = QColor(Qt::yellow);
    group.selectedID = QStringLiteral("id2");
    group.setItems(items);
    scrollTo(60);
    ASSERT_TRUE(arrows(true, true));
    const QImage picture = test::savePicture(group, "tabs-scrolled-both-arrows.png");
    // Checks the size alone; the look of the row is left to the saved picture.
    EXPECT_EQ(picture.size(), QSize(300, 26));
}

TEST(UnderlinedButtonTest, TitleWidthColoursAndHover) {
    test::controlsApplication();
    // A count of 0 is still a count and is shown in brackets; only an absent one leaves the bare
    // name.
    auto item = tab(QStringLiteral("a"), QStringLiteral("News"), 0);
    UnderlinedButton button(item, QRect(0, 0, 100, 24));
    EXPECT_EQ(button.textLbl()->text(), QStringLiteral("News (0)"));
    // The button shares this item, so after the change it is enough to call updateTitle.
    item->count.reset();
    button.updateTitle();
    EXPECT_EQ(button.textLbl()->text(), QStringLiteral("News"));

    const double text = QFontMetricsF(button.textLbl()->font()).horizontalAdvance(QStringLiteral("News"));
    button.updateWidth();
    EXPECT_EQ(button.width(), static_cast<int>(std::ceil(text + 30)));
    button.setPointColor(QColor(Qt::red));
    button.updateWidth();
    // The point adds its own size and the gap beside it. The sum is rounded up once, at the end,
    // so a text of 31.2 pixels without a point gives 61.2 and a width of 62.
    EXPECT_EQ(button.width(), static_cast<int>(std::ceil(text + 30 + UnderlinedButton::pointSize +
                                                         UnderlinedButton::stackSpacing)));
    EXPECT_EQ(button.point()->color, QColor(Qt::red));
    button.setPointColor(std::nullopt);
    EXPECT_TRUE(button.point()->isHidden());

    // Kept so that the next checks can show that the active colour reaches the bottom line at once
    // but the text only after selection.
    const QColor plain = button.textLbl()->palette().color(QPalette::WindowText);
    button.setActiveTextColor(Qt::green);
    EXPECT_EQ(button.bottomLine()->backgroundColor(), QColor(Qt::green));
    EXPECT_EQ(button.textLbl()->palette().color(QPalette::WindowText), plain) << "not selected";
    EXPECT_TRUE(button.bottomLine()->isHidden());
    button.setSelected(true);
    EXPECT_EQ(button.textLbl()->palette().color(QPalette::WindowText), QColor(Qt::green));
    // While the button is selected the active colour wins, so the new ordinary colour must not
    // show.
    button.setTextColot(Qt::blue);
    EXPECT_EQ(button.textLbl()->palette().color(QPalette::WindowText), QColor(Qt::green)) << "selected";

    button.mouseEntered();
    EXPECT_EQ(button.backView()->backgroundColor(), button.shadowColor);
    button.mouseExited();
    EXPECT_EQ(button.backView()->backgroundColor(), QColor(Qt::transparent));
    // No delegate: a touch does nothing.
    button.onTouch();
}

} // namespace
} // namespace quantelo
