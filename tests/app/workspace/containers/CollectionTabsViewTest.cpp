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
    const std::vector<TabItem*> tabs = addTabs("ABC");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs[i]->geometry(), QRect(100 * i, 0, 100, 24)) << i;
    }
    tabs[0]->select();
    delegate_.calls.clear();

    tabs[1]->actionDelete();
    EXPECT_EQ(order(), "AC");
    EXPECT_EQ(tabs[0]->geometry(), QRect(0, 0, 150, 24));
    EXPECT_EQ(tabs[2]->geometry(), QRect(150, 0, 150, 24));
    EXPECT_TRUE(tabs[2]->active);
    EXPECT_FALSE(tabs[0]->active);
    EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"select:C", "close:B"}));
    delete tabs[1];
}

TEST_F(TabStripTest, NoDividerShowsBesideTheSelectedTab) {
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

} // namespace
} // namespace quantelo
