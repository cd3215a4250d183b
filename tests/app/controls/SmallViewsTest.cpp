#include "ControlsTestSupport.h"

#include "controls/views/EmptyContentView.h"
#include "controls/views/ErrorPopover.h"
#include "controls/views/LockView.h"
#include "controls/views/RefreshButton.h"
#include "controls/views/SpinningProgressIndicator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quantelo
