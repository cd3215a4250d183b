#pragma once

namespace quantelo {

class TabItem;

// What a tab strip and its tabs tell their tab container.
class CollectionTabsViewDelegate {
public:
    virtual ~CollectionTabsViewDelegate() = default;
    // The tab became the selected one: show its panel.
    virtual void tabDidSelect(TabItem& item) = 0;
    // The tab holds only its record and is about to be shown: build its
    // panel (TabItem::takePanel).
    virtual void tabNeedsPanel(TabItem& item) { (void)item; }
    // The tab left the strip (torn off); its panel lives on elsewhere.
    virtual void tabDidRemove(TabItem& item) = 0;
    // The tab's close button: the tab left the strip and its panel goes.
    virtual void tabDidClose(TabItem& item) = 0;
};

} // namespace quantelo
