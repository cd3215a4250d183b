#pragma once

// A pane of panels as tabs: the tab strip, and a content area that shows the
// selected tab's panel. Its tabs are entered in the open-panel lists it is
// given; when its last tab leaves, it leaves its split node. Placing new
// panels against its edges (dockPanel) checks the panel limits first.
//
// Docking: the add button opens the panel chooser; a chosen panel waits on
// the docking overlay (its five targets) until the user clicks a target. A
// panel dragged in the floating preview shows the overlay while the pointer
// is over the content area and highlights the target under it. The overlay
// goes after a placement, on "closeAllNotification" and when the last tab
// leaves; Settings' dockingActive follows it. Main thread only.

#include "workspace/containers/CollectionTabsViewDelegate.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/CollectionViewControllerDelegate.h"
#include "workspace/containers/ControlViewDelegate.h"
#include "workspace/containers/WindowEdge.h"

#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class BaseViewController;
class CollectionTabsView;
class CollectionViewController;
class ControlView;
class OpenPanels;
class TabItem;
class WindowObject;

class TabViewController : public QWidget,
                          public CollectionTabsViewDelegate,
                          public ControlViewDelegate,
                          public CollectionViewControllerDelegate {
public:
    static constexpr int stripHeight = 24;

    // `openPanels` outlives the container (the root window owns it).
    explicit TabViewController(OpenPanels& openPanels, QWidget* parent = nullptr);
    ~TabViewController() override;

    CollectionTabsView* collectionTabsView() const { return collectionTabsView_; }
    QWidget* container() const { return container_; }
    // The tabs in the order they were added (the strip holds display order).
    std::vector<QPointer<TabItem>> tabs;

    // What a restore has not made yet of the record the container was made
    // from: its tabs in the record's order, the folder their files are in
    // (and those of tabs not built yet), and the record's frame until the
    // restore's last step. A save writes them as they were read (see
    // storeTabContainer).
    struct UnmadeTabs {
        std::deque<std::shared_ptr<const WindowObject>> tabs;
        std::string folder;
        std::optional<QRectF> frame;
    };
    UnmadeTabs unmade;
    // Builds the panel of a restored tab from its record when the tab is
    // first shown; none leaves such tabs without a panel.
    std::function<std::unique_ptr<BaseViewController>(const WindowObject& record)> buildPanel;

    // Adds a restored tab to the container and the open-panel lists.
    void appendTab(TabItem* item);
    // Places the panel in this container (fullScreen) or in a new container
    // beside it; a refused or unplaceable panel is handed back (nullptr when
    // it was placed).
    std::unique_ptr<BaseViewController> dockPanel(std::unique_ptr<BaseViewController> panel, WindowEdge edge,
                                                  const Account* mainAccount);

    // The panel at the edge, checked against the limits of the open panels'
    // main account.
    std::unique_ptr<BaseViewController> dockPanel(std::unique_ptr<BaseViewController> panel,
                                                  WindowEdge edge) override;
    // Hides the overlay and ends its tracking; docking is inactive.
    void dockingDidFinish() override;

    QAbstractButton* dockButton() const { return dockButton_; }
    ControlView* controlView() const { return controlView_; }
    // The panel chooser while it is shown.
    CollectionViewController* popover() const { return popover_; }

    // Opens the panel chooser under the add button.
    void showControlAction();
    void didSelectPanel(CollectionViewController& picker, const std::string& className) override;
    // Makes a panel of the kind and waits with it on the overlay; nothing
    // when the kind makes no panel.
    void didChoosePanel(const std::string& className);
    // Shows the overlay; "closeAllNotification" hides it again.
    void showControlView();
    // Hides the overlay (on "closeAllNotification").
    void controlViewDidShown();
    // Follows the floating preview's pointer over the content area.
    void didMovePreviewWindow();

    void tabDidSelect(TabItem& item) override;
    void tabNeedsPanel(TabItem& item) override;
    void tabDidRemove(TabItem& item) override;
    void tabDidClose(TabItem& item) override;

    OpenPanels& openPanels() const { return openPanels_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void forget(const TabItem& item);
    void placeControlView();

    OpenPanels& openPanels_;
    CollectionTabsView* collectionTabsView_;
    QWidget* container_;
    QAbstractButton* dockButton_;
    ControlView* controlView_;
    QPointer<CollectionViewController> popover_;
    ObserverRegistration previewObservation_;
    ObserverRegistration closeAllObservation_;
};

} // namespace quantelo
