#pragma once

// The row of tabs at the top of a tab container: equal widths in display
// order, a divider after each tab except beside the selected one, reordering
// by dragging a tab's centre over another. Main thread only.

#include "controls/views/ColoredView.h"

#include <QColor>
#include <QPointer>

#include <vector>

namespace quantelo {

class CollectionTabsViewDelegate;
class TabItem;

class CollectionTabsView : public ColoredView {
public:
    explicit CollectionTabsView(QWidget* parent = nullptr);

    // The tabs in display order (children of the strip).
    std::vector<QPointer<TabItem>> tabItems;
    QColor tabDividerColor;
    CollectionTabsViewDelegate* delegate = nullptr;

    // Appends the tab and lays the strip out (unless held); a tab flagged
    // active is selected.
    void addTab(TabItem* item);
    // While held, added tabs wait for the release to lay the strip out once:
    // a strip restored with all its tabs is laid out once, not once a tab.
    // The strip stays hidden meanwhile, so no click lands on tabs not yet in
    // their places.
    void holdLayout();
    void releaseLayout();
    // Takes the tab out (the strip no longer parents it) and selects the last
    // remaining one; nothing for a tab the strip does not hold.
    void removeTab(TabItem* item);
    void layoutTabs();
    void layoutTab(TabItem* item);
    void updateDividers();
    // Swaps the dragged tab with every other tab whose frame holds its centre.
    void reorderTab(TabItem* dragged);

    int indexOf(const TabItem* item) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect slot(int index) const;
    bool layoutHeld_ = false;
};

} // namespace quantelo
