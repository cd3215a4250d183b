#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "controls/views/Font.h"
#include "platform/NotificationCenter.h"
#include "support/ManualMainQueue.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/CollectionTabsViewDelegate.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Records what the strip tells its container as "select:A", "remove:B", "close:C".
class RecordingTabsDelegate : public CollectionTabsViewDelegate {
public:
    void tabDidSelect(TabItem& item) override { calls.push_back("select:" + item.labelString.toStdString()); }
    void tabDidRemove(TabItem& item) override { calls.push_back("remove:" + item.labelString.toStdString()); }
    void tabDidClose(TabItem& item) override { calls.push_back("close:" + item.labelString.toStdString()); }
    std::vector<std::string> calls;
};

class TabStripTest : public ::testing::Test {
protected:
    // Panels post their retitling to the main queue: this thread is it.
    test::ScopedManualMainQueue mainQueue_;

    TabStripTest() {
        strip_.resize(300, 24);
        strip_.delegate = &delegate_;
    }

    // Tabs named by their letters, each with a chart panel; the strip owns them.
    std::vector<TabItem*> addTabs(const std::string& names) {
        std::vector<TabItem*> items;
        for (const char letter : names) {
            auto* panel = new test::ChartPanelViewController();
            panel->setName(QString(QChar(letter)));
            auto* item = new TabItem(panel);
            strip_.addTab(item);
            items.push_back(item);
        }
        delegate_.calls.clear();
        return items;
    }

    std::string order() const {
        std::string letters;
        for (const QPointer<TabItem>& item : strip_.tabItems) {
            letters += item->labelString.toStdString();
        }
        return letters;
    }

    static void mouse(TabItem& item, QEvent::Type type, QPoint local) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(item.mapToGlobal(local)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&item, &event);
    }

    QApplication& application_ = test::workspaceApplication();
    CollectionTabsView strip_;
    RecordingTabsDelegate delegate_;
};

TEST_F(TabStripTest, TabsShareTheWidthAndClosingSelectsTheLastOne) {
    strip_.resize(450, 24);
    const std::vector<TabItem*> tabs = addTabs("ABC");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs[i]->geometry(), QRect(150 * i, 0, 150, 24)) << i;
    }
    tabs[0]->select();
    delegate_.calls.clear();

    tabs[1]->actionDelete();
    EXPECT_EQ(order(), "AC");
    EXPECT_EQ(tabs[0]->geometry(), QRect(0, 0, 225, 24));
    EXPECT_EQ(tabs[2]->geometry(), QRect(225, 0, 225, 24));
    EXPECT_TRUE(tabs[2]->active);
    EXPECT_FALSE(tabs[0]->active);
    EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"select:C", "close:B"}));
    delete tabs[1];
}

TEST_F(TabStripTest, NoDividerShowsBesideTheSelectedTab) {
    // Wide enough for the three: only the tabs in view show their dividers.
    strip_.resize(450, 24);
    const std::vector<TabItem*> tabs = addTabs("ABC");
    tabs[1]->select();
    const QColor clear(Qt::transparent);
    EXPECT_EQ(tabs[0]->tabDivider()->backgroundColor(), clear);
    EXPECT_EQ(tabs[1]->tabDivider()->backgroundColor(), clear);
    EXPECT_EQ(tabs[2]->tabDivider()->backgroundColor(), strip_.tabDividerColor);
    EXPECT_EQ(delegate_.calls, std::vector<std::string>{"select:B"});
}

TEST_F(TabStripTest, DraggingReordersInsideTheBandAndTearsOffOutsideIt) {
    struct Row {
        const char* what;
        const char* names;
        QPoint to; // where the pointer goes, from A's centre (50, 12)
        const char* expectedOrder;
        bool tornOff;
    };
    for (const Row& row : {
             Row{"A's centre over B swaps them", "ABC", QPoint(150, 12), "BAC", false},
             Row{"A's centre still over itself", "ABC", QPoint(90, 12), "ABC", false},
             Row{"in the band, too far below to follow", "ABC", QPoint(150, 60), "ABC", false},
             Row{"beyond twice the height below", "ABC", QPoint(150, 80), "BC", true},
             Row{"beyond the height above", "ABC", QPoint(150, -30), "BC", true},
             Row{"past the right end", "ABC", QPoint(310, 12), "BC", true},
             Row{"a lone tab tears off at once", "A", QPoint(52, 12), "", true},
         }) {
        for (const QPointer<TabItem>& item : std::vector<QPointer<TabItem>>(strip_.tabItems)) {
            delete item.data();
        }
        strip_.layoutTabs();
        const std::vector<TabItem*> tabs = addTabs(row.names);
        BaseViewController* torn = nullptr;
        BaseViewController* panelA = tabs[0]->tabController;
        // A torn-off tab is announced on its panel's centre.
        const std::shared_ptr<NotificationCenter> center = panelA->panelContext().notifications;
        const ObserverToken token = center->addObserver(
            TabItem::shouldOpenTabInWindowNotification,
            [&torn](const Notification& note) { torn = *note.objectAs<BaseViewController*>(); });

        const QPoint to = tabs[0]->mapFrom(&strip_, row.to);
        mouse(*tabs[0], QEvent::MouseButtonPress, QPoint(50, 12));
        mouse(*tabs[0], QEvent::MouseMove, to);
        mouse(*tabs[0], QEvent::MouseButtonRelease, to);
        center->removeObserver(token);

        EXPECT_EQ(order(), row.expectedOrder) << row.what;
        EXPECT_EQ(torn, row.tornOff ? panelA : nullptr) << row.what;
        if (row.tornOff) {
            EXPECT_EQ(tabs[0]->tabController, nullptr) << row.what;
            EXPECT_EQ(delegate_.calls.back(), "remove:A") << row.what;
            // The emptied tab is not left behind as a hidden window.
            const QPointer<TabItem> tornTab(tabs[0]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(tornTab.isNull()) << row.what;
            delete torn;
        } else {
            EXPECT_EQ(tabs[0]->geometry(), strip_.tabItems[order().find('A')]->geometry()) << row.what;
        }
    }
}

TEST_F(TabStripTest, APlaceholderShowsTheLockedKindsIconAndIconlessTitlesAreCentred) {
    test::WorkspaceFolders folders;
    std::filesystem::create_directories(folders.bundle() / "images");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    ASSERT_TRUE(
        icon.save(QString::fromStdString((folders.bundle() / "images" / "chartIconSmall.png").string())));

    WindowObject record;
    record.contentClassName = "ChartPanelViewController";
    record.id = 1;
    testing::internal::CaptureStdout();
    auto* placeholder = new LockPanelViewController(record, folders.workspace().string());
    testing::internal::GetCapturedStdout();
    TabItem locked(placeholder);
    EXPECT_EQ(locked.iconKey(), "ChartPanelViewController");
    ASSERT_TRUE(locked.imageForTab);
    EXPECT_EQ(locked.imageForTab->size(), QSize(16, 16));
    EXPECT_EQ(locked.accessibilityIdentifier(), "LockPanelViewController_attached_accessibilityID");

    auto* report = new test::ReportViewController();
    report->setName(QStringLiteral("Reports"));
    TabItem plain(report);
    plain.resize(300, 24);
    EXPECT_FALSE(plain.imageForTab);
    const QFontMetrics metrics(Font::workspaceTabTitle());
    const int centred =
        static_cast<int>(std::lround((300 - (metrics.horizontalAdvance("Reports") + 6)) * 0.5));
    const TabItem::TitleLayout layout = plain.titleLayout();
    EXPECT_TRUE(layout.icon.isEmpty());
    EXPECT_EQ(layout.title.x(), centred + 5);
    // A narrow tab never starts the title left of the close button.
    plain.resize(40, 24);
    plain.labelString = QStringLiteral("A long report name");
    const TabItem::TitleLayout narrow = plain.titleLayout();
    EXPECT_TRUE(narrow.title.isEmpty() ||
                narrow.title.x() >= plain.buttonDelete()->geometry().right() + 1 + 7);
}

TEST_F(TabStripTest, HoveringShowsTheCloseAndLinkButtons) {
    ColorManager::applyTheme(ColorTheme::dark);
    strip_.tabDividerColor = Colors::shared().tabDividerColor();
    const std::vector<TabItem*> tabs = addTabs("ABC");
    tabs[0]->select();
    tabs[1]->setHovered(true);
    EXPECT_TRUE(tabs[1]->buttonDelete()->isVisibleTo(tabs[1]));
    EXPECT_TRUE(tabs[1]->tabController->linkControl()->visible());
    EXPECT_FALSE(tabs[0]->buttonDelete()->isVisibleTo(tabs[0]));
    EXPECT_FALSE(tabs[0]->tabController->linkControl()->visible());
    // The close mark takes the hovered tab's label colour.
    EXPECT_EQ(tabs[1]->buttonDelete()->palette().color(QPalette::ButtonText),
              Colors::shared().tabLabelHoverColor());
    strip_.show();
    test::saveWorkspacePicture(strip_, "tab-strip-middle-hovered.png");
    tabs[1]->setHovered(false);
    EXPECT_FALSE(tabs[1]->buttonDelete()->isVisibleTo(tabs[1]));
    EXPECT_FALSE(tabs[1]->tabController->linkControl()->visible());
}

// A tab too narrow for an ellipsis still shows the first letter of its title.
TEST_F(TabStripTest, ANarrowTabKeepsTheFirstLetterOfItsTitle) {
    ColorManager::applyTheme(ColorTheme::light);
    const std::vector<TabItem*> tabs = addTabs("W");
    tabs[0]->showPanelName(QStringLiteral("Watchlist"));
    strip_.show();
    const TabItem::TitleLayout layout = tabs[0]->titleLayout();
    ASSERT_FALSE(layout.title.isEmpty());
    const int ellipsis = QFontMetrics(Font::workspaceTabTitle()).horizontalAdvance(QStringLiteral("…"));
    // The narrowest width whose title band is thinner than an ellipsis.
    TabItem::TitleLayout narrow;
    for (int width = 10; width < 300 && narrow.title.isEmpty(); ++width) {
        tabs[0]->setFixedWidth(width);
        const TabItem::TitleLayout tried = tabs[0]->titleLayout();
        if (!tried.title.isEmpty() && tried.title.width() < ellipsis) {
            narrow = tried;
        }
    }
    ASSERT_FALSE(narrow.title.isEmpty());
    const QImage picture = tabs[0]->grab().toImage();
    const QColor background = picture.pixelColor(narrow.title.right(), 1);
    int inked = 0;
    for (int x = narrow.title.left(); x <= narrow.title.right(); ++x) {
        for (int y = narrow.title.top(); y <= narrow.title.bottom(); ++y) {
            inked += picture.pixelColor(x, y) != background;
        }
    }
    EXPECT_GT(inked, 0) << "the title band is blank";
}

// Restored tabs (no panel built) titled "Chart 1", "Chart 2"…, the first
// selected; the strip owns them.
std::vector<TabItem*> chartTabs(CollectionTabsView& strip, int count) {
    std::vector<TabItem*> items;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<WindowObject>();
        record->contentClassName = "ChartPanelViewController";
        record->id = i + 1;
        auto* item = new TabItem(record, QStringLiteral("Chart %1").arg(i + 1));
        item->active = i == 0;
        strip.addTab(item);
        items.push_back(item);
    }
    return items;
}

// The tabs the strip parents, in view or not.
int childTabs(const CollectionTabsView& strip) {
    return static_cast<int>(strip.findChildren<TabItem*>(Qt::FindDirectChildrenOnly).size());
}

// Tabs that all fit share the strip. Past that each keeps the width that
// shows its icon and the start of its title, as many as fit are in view, and
// two scroll buttons at the strip's right end reach the others: at 40, 100
// and 10,000 tabs every title in view can be read, and the strip parents
// only the tabs in view.
TEST_F(TabStripTest, TabsKeepAReadableWidthAndScrollButtonsReachTheRest) {
    ColorManager::applyTheme(ColorTheme::dark);
    strip_.tabDividerColor = Colors::shared().tabDividerColor();
    const int minimum = CollectionTabsView::minimumTabWidth();
    const QFontMetrics metrics(Font::workspaceTabTitle());
    // The title band holds more than an ellipsis: letters of the title.
    const int readable = metrics.horizontalAdvance(QStringLiteral("Ch…"));
    constexpr int kWidth = 1200;
    for (const int count : {3, 10, 11, 40, 100, 10000}) {
        SCOPED_TRACE(count);
        CollectionTabsView strip;
        strip.resize(kWidth, 24);
        strip.delegate = &delegate_;
        const std::vector<TabItem*> tabs = chartTabs(strip, count);
        strip.show();
        const bool fits = count * minimum <= kWidth;
        EXPECT_EQ(strip.scrolls(), !fits);
        EXPECT_EQ(strip.scrollLeftButton()->isVisible(), !fits);
        EXPECT_EQ(strip.scrollRightButton()->isVisible(), !fits);
        const int area = fits ? kWidth : kWidth - 2 * CollectionTabsView::scrollButtonWidth;
        const int shown = fits ? count : area / minimum;
        ASSERT_EQ(strip.shownTabCount(), shown);
        EXPECT_EQ(strip.firstShownTab(), 0);
        EXPECT_EQ(childTabs(strip), shown) << "only the tabs in view are the strip's children";
        if (!fits) {
            EXPECT_FALSE(strip.scrollLeftButton()->isEnabled());
            EXPECT_TRUE(strip.scrollRightButton()->isEnabled());
            EXPECT_EQ(strip.scrollLeftButton()->geometry().left(), area);
            EXPECT_EQ(strip.scrollRightButton()->geometry().right(), kWidth - 1);
        }
        const QImage picture = strip.grab().toImage();
        for (int i = 0; i < shown; ++i) {
            const TabItem& tab = *tabs[i];
            ASSERT_TRUE(tab.isVisible()) << i;
            // Equal widths, side by side, filling the tabs' area.
            EXPECT_EQ(tab.geometry().left(), i * area / shown) << i;
            EXPECT_EQ(tab.width(), (i + 1) * area / shown - i * area / shown) << i;
            EXPECT_GE(tab.width(), std::min(minimum, kWidth / count)) << i;
            const TabItem::TitleLayout layout = tab.titleLayout();
            ASSERT_GE(layout.title.width(), readable) << i;
            const QRect band = layout.title.translated(tab.pos());
            const QColor background = picture.pixelColor(band.right(), 1);
            int inked = 0;
            for (int x = band.left(); x <= band.right(); ++x) {
                for (int y = band.top(); y <= band.bottom(); ++y) {
                    inked += picture.pixelColor(x, y) != background;
                }
            }
            EXPECT_GT(inked, 0) << "the title of tab " << i << " is blank";
        }
        for (int i = shown; i < count; i += std::max(1, count / 50)) {
            EXPECT_FALSE(tabs[i]->isVisible()) << i;
        }
        if (count == 100) {
            test::saveWorkspacePicture(strip, "tab-strip-100-tabs.png");
        } else if (count == 10000) {
            test::saveWorkspacePicture(strip, "tab-strip-10000-tabs.png");
        }
    }
}

// Clicks on the scroll buttons and the wheel move the tabs in view by one
// (nothing past either end); a click then selects the tab under it. A tab
// selected from outside the strip is brought into view by the fewest tabs,
// and one that fits again ends the scrolling.
TEST_F(TabStripTest, TheScrollButtonsAndTheWheelMoveTheTabsAndTheSelectedTabComesIntoView) {
    ColorManager::applyTheme(ColorTheme::light);
    strip_.resize(800, 24);
    const std::vector<TabItem*> tabs = chartTabs(strip_, 100);
    strip_.show();
    delegate_.calls.clear();
    const int shown = strip_.shownTabCount();
    ASSERT_GT(shown, 2);
    ASSERT_LT(shown, 100);
    QWindow* window = strip_.windowHandle();
    ASSERT_NE(window, nullptr);
    const auto click = [&](QWidget* widget) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, widget->geometry().center());
    };

    click(strip_.scrollRightButton());
    EXPECT_EQ(strip_.firstShownTab(), 1);
    EXPECT_FALSE(tabs[0]->isVisible());
    EXPECT_TRUE(tabs[shown]->isVisible());
    EXPECT_TRUE(strip_.scrollLeftButton()->isEnabled());
    // The first tab in view now sits where the first tab was.
    EXPECT_EQ(tabs[1]->geometry().left(), 0);
    click(tabs[2]);
    EXPECT_TRUE(tabs[2]->active);
    EXPECT_EQ(delegate_.calls, std::vector<std::string>{"select:Chart 3"});
    test::saveWorkspacePicture(strip_, "tab-strip-scrolled.png");

    click(strip_.scrollLeftButton());
    EXPECT_EQ(strip_.firstShownTab(), 0);
    EXPECT_FALSE(strip_.scrollLeftButton()->isEnabled());
    click(strip_.scrollLeftButton());
    EXPECT_EQ(strip_.firstShownTab(), 0) << "nothing before the first tab";

    // The wheel: down or right towards the last tab, up towards the first.
    for (const auto& [delta, first] :
         {std::pair{QPoint(0, -120), 1}, std::pair{QPoint(-120, 0), 2}, std::pair{QPoint(0, 120), 1}}) {
        QWheelEvent wheel(QPointF(10, 10), strip_.mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&strip_, &wheel);
        EXPECT_EQ(strip_.firstShownTab(), first) << delta.x() << "," << delta.y();
    }

    // Selected out of view, to the right and to the left.
    tabs[80]->select();
    EXPECT_EQ(strip_.firstShownTab(), 80 - shown + 1);
    EXPECT_TRUE(tabs[80]->isVisible());
    EXPECT_EQ(tabs[80]->geometry().right(), 800 - 2 * CollectionTabsView::scrollButtonWidth - 1);
    tabs[81 - shown]->select();
    EXPECT_EQ(strip_.firstShownTab(), 81 - shown) << "a tab in view scrolls nothing";
    tabs[5]->select();
    EXPECT_EQ(strip_.firstShownTab(), 5);
    EXPECT_TRUE(tabs[5]->isVisible());

    strip_.scrollBy(1000);
    EXPECT_EQ(strip_.firstShownTab(), 100 - shown);
    EXPECT_FALSE(strip_.scrollRightButton()->isEnabled());
    EXPECT_TRUE(tabs[99]->isVisible());

    // Closing the last tab selects the new last one, in view.
    tabs[99]->actionDelete();
    EXPECT_TRUE(tabs[98]->active);
    EXPECT_TRUE(tabs[98]->isVisible());
    delete tabs[99];

    // Wide enough for every tab again: no scrolling, all in view.
    strip_.resize(99 * CollectionTabsView::minimumTabWidth(), 24);
    EXPECT_FALSE(strip_.scrolls());
    EXPECT_FALSE(strip_.scrollRightButton()->isVisible());
    EXPECT_EQ(strip_.firstShownTab(), 0);
    EXPECT_EQ(childTabs(strip_), 99);
}

// A narrower strip keeps the selected tab in view; once the user scrolls
// away from it, a later layout (a tab added) leaves the tabs where the user
// put them, and so does a resize that finds the selected tab out of view.
TEST_F(TabStripTest, AResizeKeepsTheSelectedTabInViewOnceAndTheUsersScrollStays) {
    strip_.resize(800, 24);
    const std::vector<TabItem*> tabs = chartTabs(strip_, 100);
    strip_.show();
    const int wide = strip_.shownTabCount();
    ASSERT_GT(wide, 4);
    TabItem* selected = tabs[static_cast<std::size_t>(wide - 1)];
    selected->select();
    ASSERT_EQ(strip_.firstShownTab(), 0);

    strip_.resize(400, 24);
    ASSERT_LT(strip_.shownTabCount(), wide);
    EXPECT_TRUE(selected->isVisible()) << "kept in view";
    EXPECT_GT(strip_.firstShownTab(), 0);

    strip_.scrollBy(20);
    const int scrolled = strip_.firstShownTab();
    ASSERT_FALSE(selected->isVisible());
    auto record = std::make_shared<WindowObject>();
    record->contentClassName = "ChartPanelViewController";
    record->id = 101;
    strip_.addTab(new TabItem(record, QStringLiteral("Chart 101")));
    EXPECT_EQ(strip_.firstShownTab(), scrolled) << "a layout after the scroll";
    strip_.resize(420, 24);
    EXPECT_EQ(strip_.firstShownTab(), scrolled) << "a resize with the selected tab out of view";
    EXPECT_TRUE(selected->active);
}

// A press the window system queued while the strip's layout was held (a
// large restore hides the strip meanwhile) was aimed at its empty place: as
// the layout is released it selects no tab now under it. Two turns of the
// loop later the strip takes presses again.
TEST_F(TabStripTest, APressQueuedWhileTheLayoutWasHeldSelectsNoTab) {
    QWidget host;
    host.resize(600, 40);
    strip_.setParent(&host);
    strip_.setGeometry(0, 0, 600, 24);
    struct GiveBack {
        CollectionTabsView& strip;
        ~GiveBack() { strip.setParent(nullptr); }
    } giveBack{strip_};
    const std::vector<TabItem*> tabs = addTabs("ABC");
    tabs[0]->select();
    host.show();
    QWindow* window = host.windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint onC = tabs[2]->mapTo(&host, tabs[2]->rect().center());

    strip_.holdLayout();
    ASSERT_FALSE(strip_.isVisible());
    strip_.releaseLayout();
    ASSERT_TRUE(tabs[2]->isVisible());
    delegate_.calls.clear();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onC);
    EXPECT_FALSE(tabs[2]->active);
    EXPECT_TRUE(delegate_.calls.empty()) << delegate_.calls.front();

    for (int turn = 0; turn < 100 && strip_.testAttribute(Qt::WA_TransparentForMouseEvents); ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(strip_.testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onC);
    EXPECT_TRUE(tabs[2]->active);
    EXPECT_EQ(delegate_.calls, std::vector<std::string>{"select:C"});
}

} // namespace
} // namespace quantelo
