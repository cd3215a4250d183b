#pragma once

// One node of the main window's tree of panes: empty, a leaf holding one tab
// container, or an inner node holding two child nodes side by side
// (vertical) or one above the other. Docking against an edge turns a leaf
// into an inner node of two leaves; closing a pane lets its sibling take the
// parent's place. The tree is written into and rebuilt from a workspace
// record; the tab containers themselves are stored and made by the functions
// given (the tab container's own restore and store). Main thread only.

#include "workspace/containers/WindowEdge.h"

#include <QSplitter>
#include <QWidget>

#include <functional>
#include <vector>

namespace quantelo {

class WindowObject;

// The split view: a 2-point black divider and at least 200 points of height.
class SplitView : public QSplitter {
public:
    static constexpr int dividerThickness = 2;
    static constexpr int minimumPaneHeight = 200;

    explicit SplitView(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

class SplitViewController : public QWidget {
public:
    using TabContainerMaker = std::function<QWidget*(const WindowObject& record)>;
    using TabContainerStorer = std::function<void(WindowObject& record, QWidget& container)>;

    explicit SplitViewController(QWidget* parent = nullptr);

    SplitView* splitView() const { return splitView_; }
    // The panes in order: child nodes and tab containers.
    std::vector<QWidget*> items() const;
    void addItem(QWidget* item);
    // Takes every pane out; they are no longer children of the node.
    std::vector<QWidget*> takeAllItems();
    // True: the panes side by side.
    bool vertical() const;
    void setVertical(bool vertical);
    // The node that holds this one, if any.
    SplitViewController* parentSplit() const;

    // Places the tab container at the edge (any edge into an empty node;
    // nothing for fullScreen or exit otherwise, and the caller keeps it).
    void insertController(QWidget* controller, WindowEdge edge);
    // Called on the leaf holding the closing container, which is taken out
    // of the tree and left to the caller.
    void removeController(QWidget* controller);
    // Every tab container of the subtree, depth first, in pane order.
    std::vector<QWidget*> tabControllers() const;

    void storeLayout(WindowObject& record, const TabContainerStorer& storeTabContainer) const;
    void restoreLayout(const WindowObject& record, const TabContainerMaker& makeTabContainer);

private:
    SplitView* splitView_;
};

} // namespace quantelo
