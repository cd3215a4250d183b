/*
 * Checks that the chooser stays hidden while the manager holds one workspace, and that a menu
 * choice reaches the manager's current index only when a delegate is set and the action's number
 * lies inside the list.
 */
#include "../WorkspaceTestSupport.h"

#include "workspace/main/WorkspaceView.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <QAction>

namespace quantelo {
namespace {

TEST(WorkspaceViewTest, HiddenWithOneWorkspaceAndChoosesOnlyWithADelegate) {
    test::workspaceApplication();
    WorkspaceManager manager;
    manager.workspaces = {std::make_shared<Workspace>()};
    EXPECT_TRUE(WorkspaceView(manager).isHidden());

    manager.workspaces.push_back(std::make_shared<Workspace>());
    WorkspaceView view(manager);
    EXPECT_FALSE(view.isHidden());
    EXPECT_EQ(view.dataProvider.size(), 2u);

    QAction second;
    second.setData(1);
    view.menuItemAction(&second); // no delegate: nothing changes
    EXPECT_EQ(manager.currentWorkspaceIndex(), 0);

    WorkspaceViewDelegate delegate;
    view.delegate = &delegate;
    QAction beyond;
    // Two workspaces make 0 and 1 the valid indices, so 2 is the first one past the end.
    beyond.setData(2);
    view.menuItemAction(&beyond);
    EXPECT_EQ(manager.currentWorkspaceIndex(), 0);
    view.menuItemAction(&second);
    EXPECT_EQ(manager.currentWorkspaceIndex(), 1);
}

} // namespace
} // namespace quantelo
