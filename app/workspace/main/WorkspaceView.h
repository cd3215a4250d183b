#pragma once

// The workspace switcher of the main window's toolbar area: one button per
// workspace; choosing one makes it current. Hidden while the manager holds a
// single workspace. Its buttons are not laid out yet.
//
// Main thread only.

#include "workspace/records/Workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace quantelo {

class WorkspaceManager;

// Told of nothing yet; the main view controller is the switcher's delegate.
class WorkspaceViewDelegate {
public:
    virtual ~WorkspaceViewDelegate() = default;
};

class WorkspaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kButtonWidth = 100.0;
    static constexpr double kMenuButtonWidth = 22.0;
    static constexpr double kButtonSpace = 4.0;

    // Takes the manager's list of workspaces as it is now.
    explicit WorkspaceView(WorkspaceManager& manager, QWidget* parent = nullptr);

    // Not owned.
    WorkspaceViewDelegate* delegate = nullptr;
    // The pop-up of the workspaces that do not fit; absent until built.
    QPointer<QAbstractButton> additionalButton;
    std::vector<WorkspacePtr> dataProvider;
    std::vector<QAbstractButton*> buttons;

    // A button's tag (its "tag" property) is an index into dataProvider.
    void workspaceButtonClicked(QAbstractButton* sender);
    // An item's data is an index into dataProvider.
    void menuItemAction(QAction* sender);

private:
    WorkspaceManager& manager_;
};

} // namespace quantelo
