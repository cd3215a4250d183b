#pragma once

// The row of tabs at the top of a tab container: equal widths in display
// order, a divider after each tab except beside the selected one, reordering
// by dragging a tab's centre over another. A tab is never narrower than its
// icon and the start of its title: when the tabs do not fit at that width,
// the strip shows as many as fit and two scroll buttons at its right end
// (and the mouse wheel) reach the others; the selected tab is scrolled into
// view. Only the tabs in view are the strip's children: the others wait in a
// hidden shelf, so that a strip of thousands of tabs costs the window's
// painting and layout no more than the few it shows. Main thread only.

#include "controls/views/ColoredView.h"

#include <QColor>
#include <QPointer>

#include <vector>

class QToolButton;

namespace quantelo {

class CollectionTabsViewDelegate;
class TabItem;

class CollectionTabsView : public ColoredView {
public:
    // The scroll buttons' width each.
    static constexpr int scrollButtonWidth = 16;

    explicit CollectionTabsView(QWidget* parent = nullptr);

    // The narrowest a tab gets: room for the close button, the icon, the
    // first letters of the title and a panel's link buttons.
    static int minimumTabWidth();

    // The tabs in display order.
    std::vector<QPointer<TabItem>> tabItems;
    QColor tabDividerColor;
    CollectionTabsViewDelegate* delegate = nullptr;

    // Appends the tab and lays the strip out (unless held); a tab flagged
    // active is selected.
    void addTab(TabItem* item);
    // While held, added tabs wait for the release to lay the strip out once:
    // a strip restored with all its tabs is laid out once, not once a tab.
    // The strip stays hidden meanwhile, so no click lands on tabs not yet in
    // their places; input the window system handed over before the release
    // lands where it was aimed (on the strip's empty place), not on the tabs
    // that show after it.
    void holdLayout();
    void releaseLayout();
    // Takes the tab out (the strip no longer parents it) and selects the last
    // remaining one; nothing for a tab the strip does not hold.
    void removeTab(TabItem* item);
    void layoutTabs();
    void layoutTab(TabItem* item);
    void updateDividers();
    // Swaps the dragged tab with every other tab in view whose frame holds
    // its centre.
    void reorderTab(TabItem* dragged);

    int indexOf(const TabItem* item) const;

    // The first tab in view (its index) and how many are in view.
    int firstShownTab() const { return first_; }
    int shownTabCount() const { return shownCount_; }
    // Whether the tabs do not all fit and the scroll buttons show.
    bool scrolls() const { return scrolls_; }
    // Scrolls the fewest tabs that bring the tab into view.
    void scrollToTab(const TabItem* item);
    // Scrolls by that many tabs (to the right when positive), within the ends.
    void scrollBy(int tabs);
    QToolButton* scrollLeftButton() const { return scrollLeft_; }
    QToolButton* scrollRightButton() const { return scrollRight_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect slot(int index) const;
    // The strip's children: the tabs from first_ on, as many as fit; the
    // rest to the shelf.
    void placeShownTabs();
    // Takes presses again once the input handed over before the release has
    // been delivered.
    void acceptPressesLater();

    bool layoutHeld_ = false;
    bool scrolls_ = false;
    int first_ = 0;
    int shownCount_ = 0;
    // The width the tabs in view share.
    int tabsWidth_ = 0;
    // Scrolled into view at the next layout.
    QPointer<TabItem> keepInView_;
    // The tabs that are the strip's children now.
    std::vector<QPointer<TabItem>> shown_;
    QWidget* shelf_ = nullptr;
    QToolButton* scrollLeft_ = nullptr;
    QToolButton* scrollRight_ = nullptr;
};

} // namespace quantelo
