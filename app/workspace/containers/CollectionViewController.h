#pragma once

// The panel chooser: a menu of the panel kinds whose packages are built (the
// registry names with a filled slot), each with its kind's icon in white.
// Picking one tells the delegate the kind's class name. Main thread only.

#include <QMenu>

#include <string>
#include <vector>

namespace quantelo {

class CollectionViewControllerDelegate;
class PanelRegistry;

class CollectionViewController : public QMenu {
public:
    // Offers the kinds the registry can make (none without one).
    explicit CollectionViewController(const PanelRegistry* registry, QWidget* parent = nullptr);

    // Not owned.
    CollectionViewControllerDelegate* delegate = nullptr;

    // The class names offered, in the menu's order.
    const std::vector<std::string>& classNames() const { return classNames_; }

    // The user's pick: tells the delegate.
    void choose(const std::string& className);

    // Shows the menu under the button without waiting for a pick.
    void showUnder(QWidget& button);

private:
    std::vector<std::string> classNames_;
};

} // namespace quantelo
