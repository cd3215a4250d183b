#include "ControlsTestSupport.h"

#include "controls/views/ColoredStackView.h"
#include "controls/views/CustomImageView.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/ErrorPopover.h"
#include "controls/views/LabelWithViewStack.h"
#include "controls/views/LockView.h"
#include "controls/views/PlaceholderView.h"
#include "controls/views/RefreshButton.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "controls/views/StrangeProgress.h"
#include "controls/views/ToolbarTableView.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// Records at which tick each refresh came.
class RefreshCounter : public QObject, public RefreshButtonDelegate {
public:
    void refresh() override { refreshedAt.push_back(tick); }
    int tick = 0;
    std::vector<int> refreshedAt;
};

class SmallViewsTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(SmallViewsTest, RefreshButtonCountsThirtyOneTicksAndAClickRestartsTheCount) {
    RefreshCounter counter;
    RefreshButton button;
    button.resize(22, 22);
    button.setRefreshDelegate(&counter);
    button.startTimer();
    // The timer's ticks, one a second, driven by hand.
    for (counter.tick = 1; counter.tick <= 62; ++counter.tick) {
        button.countdownTick();
    }
    EXPECT_EQ(counter.refreshedAt, (std::vector<int>{31, 62}));

    counter.refreshedAt.clear();
    RefreshButton clicked;
    clicked.resize(22, 22);
    clicked.setRefreshDelegate(&counter);
    for (counter.tick = 1; counter.tick <= 12; ++counter.tick) {
        clicked.countdownTick();
    }
    EXPECT_EQ(clicked.progressValue(), 12);
    test::savePicture(clicked, "refresh-button-12.png");
    counter.tick = 12;
    QTest::mousePress(&clicked, Qt::LeftButton);
    EXPECT_TRUE(clicked.pushed());
    QTest::mouseRelease(&clicked, Qt::LeftButton);
    EXPECT_FALSE(clicked.pushed());
    for (counter.tick = 13; counter.tick <= 12 + 31; ++counter.tick) {
        clicked.countdownTick();
    }
    EXPECT_EQ(counter.refreshedAt, (std::vector<int>{12, 12 + 31}));
}

TEST_F(SmallViewsTest, RefreshButtonStartedTwiceRunsOneTimer) {
    RefreshButton button;
    button.startTimer();
    button.startTimer();
    EXPECT_EQ(button.findChildren<QTimer*>().size(), 1);
    EXPECT_TRUE(button.timer()->isActive());
    EXPECT_EQ(button.timer()->interval(), 1000);
}

// The placeholder's text is whole in a narrow pane (the notifications pane's
// reading side): on one line when it fits, otherwise wrapped on as many
// lines as it needs, never cut at the bottom or the sides.
TEST_F(SmallViewsTest, EmptyContentViewShowsItsWholeTextInANarrowPane) {
    for (const int width : {140, 200, 320}) {
        SCOPED_TRACE(width);
        EmptyContentView view;
        view.resize(width, 440);
        view.emptyLabel()->setText(QStringLiteral("Choose a notification to read it"));
        view.emptyImage()->setPixmap(QPixmap(48, 32));
        view.show();
        QApplication::processEvents();
        const QLabel& label = *view.emptyLabel();
        const QRect area(label.mapTo(&view, QPoint(0, 0)), label.size());
        EXPECT_TRUE(view.rect().contains(area));
        const QRect needed = label.fontMetrics().boundingRect(
            label.contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, label.text());
        EXPECT_LE(needed.height(), label.contentsRect().height());
        EXPECT_LE(needed.width(), label.contentsRect().width());
    }
}

TEST_F(SmallViewsTest, EmptyContentViewSwapsPictureAndSpinner) {
    EmptyContentView view;
    view.resize(240, 160);
    view.emptyLabel()->setText(QStringLiteral("Nothing here"));
    view.emptyImage()->setPixmap(QPixmap(32, 32));
    view.show();
    test::savePicture(view, "empty-content-idle.png");

    // Setting the value it has touches nothing.
    view.emptyImage()->hide();
    view.setLoading(false);
    EXPECT_TRUE(view.emptyImage()->isHidden());
    view.emptyImage()->show();

    view.setLoading(true);
    EXPECT_TRUE(view.emptyImage()->isHidden());
    EXPECT_FALSE(view.circularProgress()->isHidden());
    EXPECT_TRUE(view.circularProgress()->isAnimating());
    test::savePicture(view, "empty-content-loading.png");
    view.circularProgress()->stopAnimation();
    view.setLoading(true);
    EXPECT_FALSE(view.circularProgress()->isAnimating()) << "not restarted";

    view.setLoading(false);
    EXPECT_FALSE(view.emptyImage()->isHidden());
    EXPECT_TRUE(view.circularProgress()->isHidden());
    EXPECT_EQ(view.emptyLabel()->text(), QStringLiteral("Nothing here"));
}

TEST_F(SmallViewsTest, LockViewSwallowsAClickAndAKey) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    auto* lock = new LockView(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(lock->geometry(), window.rect());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 0);

    lock->setFocus();
    QTest::keyClick(lock, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    window.resize(300, 150);
    QApplication::processEvents();
    EXPECT_EQ(lock->geometry(), window.rect());

    delete lock;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmallViewsTest, ErrorPopoversShowTheMessageOnly) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 120, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (ErrorPopover* popover : {ErrorPopover::make(QStringLiteral("Title"), QStringLiteral("Too short")),
                                  static_cast<ErrorPopover*>(ErrorPopover::make<InlineErrorPopover>(
                                      QStringLiteral("Title"), QStringLiteral("Too short")))}) {
        EXPECT_EQ(popover->messageLabel()->text(), QStringLiteral("Too short"));
        EXPECT_TRUE(popover->windowFlags().testFlag(Qt::ToolTip));
        EXPECT_TRUE(popover->testAttribute(Qt::WA_TransparentForMouseEvents));
        popover->showRelativeTo(field);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_EQ(popover->x(), field->mapToGlobal(QPoint(field->width(), 0)).x());
        for (QLabel* label : popover->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("Title")));
        }
        // Set after showing, the text is written at once.
        popover->setMessage(QString(), QStringLiteral("Mismatch"));
        EXPECT_EQ(popover->messageLabel()->text(), QStringLiteral("Mismatch"));
        popover->close();
    }
}

// Within bounds (a dialog's window) the popover keeps to the right of its
// field where there is room, goes under it where there is none, and over it
// where the field is at the bottom; it never leaves the bounds.
TEST_F(SmallViewsTest, ErrorPopoversStayWithinTheirBounds) {
    struct Case {
        const char* name;
        QRect field;
        const char* where;
    };
    const Case cases[] = {
        {"room on the right", QRect(10, 10, 100, 22), "right"},
        {"field at the right edge", QRect(150, 10, 200, 22), "under"},
        {"field at the bottom right", QRect(150, 170, 200, 22), "over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(c.field.right() > 200 ? 360 : 600, 200);
        auto* field = new QLineEdit(&window);
        field->setGeometry(c.field);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect bounds(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        auto* popover =
            ErrorPopover::make(QString(), QStringLiteral("The new password and its confirmation differ"));
        popover->showRelativeTo(field, bounds);
        const QRect shown = popover->geometry();
        EXPECT_TRUE(bounds.contains(shown));
        const std::string where = shown.left() > at.right()   ? "right"
                                  : shown.top() > at.bottom() ? "under"
                                  : shown.bottom() < at.top() ? "over"
                                                              : "on the field";
        EXPECT_EQ(where, c.where);
        popover->close();
    }
}

TEST_F(SmallViewsTest, StepProgressFillsTheStepsBeforeTheCurrentOne) {
    StrangeProgress progress;
    progress.resize(200, 30);
    progress.pointsCount = 4;
    progress.currentIndex = 2;
    progress.setAutoFillBackground(true);
    const QImage picture = test::savePicture(progress, "step-progress-4-at-2.png");
    const QColor accent = Colors::shared().linkBlueColor();
    // Centres at 12, 70.67, 129.33, 188 on the line y = 15.
    EXPECT_EQ(picture.pixelColor(12, 15).rgb(), accent.rgb()) << "a done step is filled";
    EXPECT_EQ(picture.pixelColor(40, 14).rgb(), accent.rgb()) << "a done connector is a bar";
    EXPECT_NE(picture.pixelColor(129, 15).rgb(), accent.rgb()) << "the current step is only outlined";
    EXPECT_NE(picture.pixelColor(160, 14).rgb(), accent.rgb()) << "a later connector is two lines";

    for (int count : {0, -3}) {
        progress.pointsCount = count;
        const QImage empty = progress.grab().toImage();
        const QColor background = empty.pixelColor(0, 0);
        bool blank = true;
        for (int x = 0; x < empty.width(); x += 3) {
            blank = blank && empty.pixelColor(x, 15) == background;
        }
        EXPECT_TRUE(blank) << count;
    }
}

// Two stacks on the window background, as a settings form shows them.
void saveStacksPicture(LabelWithViewStack& themed, LabelWithViewStack& fixed, const std::string& file) {
    QWidget sheet;
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&sheet);
    for (LabelWithViewStack* stack : {&themed, &fixed}) {
        stack->setParent(&sheet);
        column->addWidget(stack);
    }
    sheet.resize(260, 110);
    sheet.show();
    test::savePicture(sheet, file);
    for (LabelWithViewStack* stack : {&themed, &fixed}) {
        stack->setParent(nullptr);
    }
}

TEST_F(SmallViewsTest, ACaptionWithoutItsOwnColourFollowsTheTheme) {
    test::ScopedTheme light(ColorTheme::light);
    LabelWithViewStack themed(QStringLiteral("Quantity"), std::nullopt, new QLineEdit, Qt::Horizontal);
    LabelWithViewStack fixed(QStringLiteral("Price"), QColor(Qt::magenta), new QLineEdit, Qt::Vertical);
    const QColor lightColour = Colors::shared().tabLabelColor();
    EXPECT_EQ(themed.labelView()->palette().color(QPalette::WindowText), lightColour);
    saveStacksPicture(themed, fixed, "labelled-stack-light.png");
    test::ScopedTheme::apply(ColorTheme::dark);
    saveStacksPicture(themed, fixed, "labelled-stack-dark.png");
    EXPECT_EQ(themed.labelView()->palette().color(QPalette::WindowText), Colors::shared().tabLabelColor());
    EXPECT_EQ(fixed.labelView()->palette().color(QPalette::WindowText), QColor(Qt::magenta));
    EXPECT_EQ(themed.labelView()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(fixed.labelView()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

class ToolbarTestGroup : public ToolbarTableGroup {
public:
    ToolbarTestGroup(QString name, bool expandable, bool open)
        : name_(std::move(name)), expandable_(expandable), open_(open) {}
    QString title() const override { return name_; }
    bool isOpen() const override { return open_; }
    void setOpen(bool open) override { open_ = open; }
    bool isExpandable() const override { return expandable_; }
    std::vector<QString> objects() const override {
        return {name_ + QStringLiteral(" 1"), name_ + QStringLiteral(" 2")};
    }

private:
    QString name_;
    bool expandable_;
    bool open_;
};

TEST_F(SmallViewsTest, ToolbarTableTogglesAnExpandableGroup) {
    ToolbarTableView table;
    table.resize(200, 300);
    table.rebuildRows();
    EXPECT_EQ(table.count(), 0) << "no groups, no rows";

    ToolbarTestGroup fixed(QStringLiteral("Fixed"), false, true);
    ToolbarTestGroup folding(QStringLiteral("Folding"), true, true);
    table.groups = std::vector<ToolbarTableGroup*>{&fixed, &folding};
    table.rebuildRows();
    table.show();
    ASSERT_EQ(table.count(), 6);

    auto clickRow = [&table](int row) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          table.visualItemRect(table.item(row)).center());
    };
    clickRow(0);
    EXPECT_EQ(table.count(), 6) << "a group that cannot fold stays open";
    clickRow(3);
    EXPECT_FALSE(folding.isOpen());
    EXPECT_EQ(table.count(), 4);
    EXPECT_EQ(table.item(3)->text(), QStringLiteral("Folding"));
    clickRow(3);
    EXPECT_EQ(table.count(), 6);
}

TEST_F(SmallViewsTest, PlaceholderFillsItsParentAndReportsClicks) {
    QWidget parent;
    parent.resize(300, 200);
    PlaceholderView bare(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(bare.geometry(), parent.rect());
    QTest::mouseClick(&bare, Qt::LeftButton); // no handler: nothing happens
    int clicks = 0;
    bare.onClickHandler = [&clicks] { ++clicks; };
    QTest::mouseClick(&bare, Qt::LeftButton);
    QTest::mouseClick(&bare, Qt::RightButton);
    EXPECT_EQ(clicks, 2);
    parent.resize(400, 250);
    QApplication::processEvents();
    EXPECT_EQ(bare.geometry(), parent.rect());
}

TEST_F(SmallViewsTest, CustomImageViewReadsItsNameOnce) {
    CustomImageView missing;
    missing.imageName = QStringLiteral("no-such-picture");
    missing.show();
    EXPECT_TRUE(missing.image().isNull());
    missing.imageName = QStringLiteral("also-missing");
    missing.hide();
    missing.show();
    EXPECT_TRUE(missing.image().isNull());
}

TEST_F(SmallViewsTest, ABorderedStackDrawsItsBorderAlongItsOwnEdges) {
    QWidget parent;
    parent.resize(200, 100);
    auto* stack = new ColoredStackView(Qt::Horizontal, &parent);
    stack->setGeometry(40, 30, 80, 40);
    stack->setBackgroundColor(QColor(Qt::white));
    stack->setBorderedColor(QColor(Qt::red));
    stack->setIsBordered(true);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage picture = stack->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 20), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(79, 20), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(40, 39), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(40, 20), QColor(Qt::white));
    stack->setIsBordered(false);
    EXPECT_EQ(stack->grab().toImage().pixelColor(0, 20), QColor(Qt::white));
}

} // namespace
} // namespace quantelo
