#pragma once

// A pane of panels as tabs: the tab strip, and a content area that shows the
// selected tab's panel. Its tabs are entered in the open-panel lists it is
// given; when its last tab leaves, it leaves its split node. Placing new
// panels against its edges (dockPanel) checks the panel limits first. Main
// thread only.

#include "workspace/CollectionTabsViewDelegate.h"
#include "workspace/WindowEdge.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace quantelo {

struct Account;
class BaseViewController;
class CollectionTabsView;
class OpenPanels;
class TabItem;

class TabViewController : public QWidget, public CollectionTabsViewDelegate {
public:
    static constexpr int stripHeight = 24;

    // `openPanels` outlives the container (the root window owns it).
    explicit TabViewController(OpenPanels& openPanels, QWidget* parent = nullptr);
    ~TabViewController() override;

    CollectionTabsView* collectionTabsView() const { return collectionTabsView_; }
    QWidget* container() const { return container_; }
    // The tabs in the order they were added (the strip holds display order).
    std::vector<QPointer<TabItem>> tabs;

    // Adds a restored tab to the container and the open-panel lists.
    void appendTab(TabItem* item);
    // Places the panel in this container (fullScreen) or in a new container
    // beside it; a refused or unplaceable panel is handed back (nullptr when
    // it was placed).
    std::unique_ptr<BaseViewController> dockPanel(std::unique_ptr<BaseViewController> panel, WindowEdge edge,
                                                  const Account* mainAccount);

    void tabDidSelect(TabItem& item) override;
    void tabDidRemove(TabItem& item) override;
    void tabDidClose(TabItem& item) override;

    OpenPanels& openPanels() const { return openPanels_; }

private:
    void forget(const TabItem& item);

    OpenPanels& openPanels_;
    CollectionTabsView* collectionTabsView_;
    QWidget* container_;
};

} // namespace quantelo
