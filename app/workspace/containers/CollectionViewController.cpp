#include "workspace/containers/CollectionViewController.h"

#include "workspace/containers/CollectionViewControllerDelegate.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/PanelRegistry.h"

#include <QPixmap>

namespace quantelo {

CollectionViewController::CollectionViewController(const PanelRegistry* registry, QWidget* parent)
    : QMenu(parent) {
    for (const std::string_view name : PanelRegistry::panelRegistryNames()) {
        if (registry == nullptr || registry->factory(name) == nullptr) {
            continue;
        }
        const std::string className(name);
        QAction* item = addAction(QString::fromStdString(PanelRegistry::displayName(name)));
        if (const auto icon = panelIcon(QString::fromStdString(className), Qt::white)) {
            item->setIcon(QPixmap::fromImage(*icon));
        }
        item->setData(QString::fromStdString(className));
        QObject::connect(item, &QAction::triggered, this, [this, className] { choose(className); });
        classNames_.push_back(className);
    }
}

void CollectionViewController::choose(const std::string& className) {
    if (delegate != nullptr) {
        delegate->didSelectPanel(*this, className);
    }
}

void CollectionViewController::showUnder(QWidget& button) {
    popup(button.mapToGlobal(QPoint(0, button.height())));
}

} // namespace quantelo
