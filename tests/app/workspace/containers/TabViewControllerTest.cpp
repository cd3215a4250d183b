/*
 * Runs a split tree of tab containers through docking, closing and lock placeholders. Outcomes are
 * read from the tree's list of containers, a container's tab items and the per-class count in the
 * open panels list. The fixture puts one container with one chart tab into the tree, so chart
 * counts start at one and docked charts add to that.
 */
#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/ManualMainQueue.h"
#include "theme/ColorManager.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/records/WindowObject.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class TabContainerTest : public ::testing::Test {
protected:
    // Panels post their retitling to the main queue: this thread is it.
    test::ScopedManualMainQueue mainQueue_;

    TabContainerTest() {
        root_.resize(800, 600);
        // A refusal lands here as the panel's localized name, so a test can compare the alerts as
        // plain strings.
        open_.limitAlert = [this](const QString& name) { alerts_.push_back(name.toStdString()); };
        first_ = new TabViewController(open_);
        // Appended without an account, so no limit applies to this chart, yet it counts as open
        // for the limits set later.
        first_->appendTab(new TabItem(new test::ChartPanelViewController()));
        root_.insertController(first_, WindowEdge::left);
    }

    QApplication& application_ = test::workspaceApplication();
    OpenPanels open_; // outlives the containers, as the root window's does
    SplitViewController root_;
    std::vector<std::string> alerts_;
    TabViewController* first_ = nullptr;
    Account main_;
};

TEST_F(TabContainerTest, APlacedPanelIsCheckedAgainstItsLimitFirst) {
    // The fixture's chart already fills a limit of 1, so the second chart is refused and the tree
    // keeps its single container.
    main_.rules.chartPanelCount = {1};
    std::unique_ptr<BaseViewController> refused =
        first_->dockPanel(std::make_unique<test::ChartPanelViewController>(), WindowEdge::right, &main_);
    EXPECT_NE(refused, nullptr) << "a refused panel goes back to the caller";
    EXPECT_EQ(alerts_, std::vector<std::string>{localized("panel.chart")});
    EXPECT_EQ(root_.tabControllers().size(), 1u);

    // With -1 the very panel refused above goes in, and a third chart after it.
    main_.rules.chartPanelCount = {-1};
    // A null result means the container kept the panel. The fullScreen edge adds a tab to this
    // container, while the right edge below creates a second container.
    EXPECT_EQ(first_->dockPanel(std::move(refused), WindowEdge::fullScreen, &main_), nullptr);
    EXPECT_EQ(first_->collectionTabsView()->tabItems.size(), 2u);
    EXPECT_TRUE(first_->collectionTabsView()->tabItems.back()->active) << "the placed tab is selected";
    EXPECT_EQ(
        first_->dockPanel(std::make_unique<test::ChartPanelViewController>(), WindowEdge::right, &main_),
        nullptr);
    EXPECT_EQ(root_.tabControllers().size(), 2u);
    // One chart from the fixture, one as a tab and one in the new container; the refused attempt
    // added nothing.
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 3);
}

TEST_F(TabContainerTest, ClosingTheLastTabTakesTheContainerOutOfTheTree) {
    main_.rules.chartPanelCount = {-1};
    ASSERT_EQ(
        first_->dockPanel(std::make_unique<test::ChartPanelViewController>(), WindowEdge::bottom, &main_),
        nullptr);
    ASSERT_EQ(root_.tabControllers().size(), 2u);
    auto* second = static_cast<TabViewController*>(root_.tabControllers().back());
    QPointer<TabViewController> watched(second);

    second->collectionTabsView()->tabItems.front()->actionDelete();
    // No event loop runs here, so deferred deletions happen only when sent by hand; without this
    // the watched pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(root_.tabControllers(), std::vector<QWidget*>{first_});
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 1);
}

TEST_F(TabContainerTest, ALockPlaceholderShowsItsLockAndMessage) {
    ColorManager::applyTheme(ColorTheme::dark);
    WindowObject record;
    record.contentClassName = "ChartPanelViewController";
    record.id = 5;
    // Whatever the constructor prints for the missing folder is captured and dropped, keeping it
    // out of the test output.
    testing::internal::CaptureStdout();
    auto* placeholder = new LockPanelViewController(record, "/nonexistent-folder");
    testing::internal::GetCapturedStdout();
    placeholder->loadViewIfNeeded(); // as the restore does before making its tab
    auto* item = new TabItem(placeholder);
    first_->appendTab(item);
    item->select();
    root_.show();
    ASSERT_EQ(placeholder->parentWidget(), first_->container());
    EXPECT_EQ(placeholder->label->text().toStdString(),
              localized("workspace.CurrentPanelIsNotAllowedInRulesSet"));
    EXPECT_EQ(item->labelString.toStdString(), localized("panel.menu.Chart"));
    // The one counted chart is the fixture's, although the record names the same class.
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 1) << "a placeholder never counts";
    test::saveWorkspacePicture(root_, "lock-placeholder.png");
}

} // namespace
} // namespace quantelo
