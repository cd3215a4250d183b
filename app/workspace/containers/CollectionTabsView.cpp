#include "workspace/containers/CollectionTabsView.h"

#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"

#include <QResizeEvent>
#include <QSizePolicy>

#include <algorithm>
#include <utility>

namespace quantelo {

CollectionTabsView::CollectionTabsView(QWidget* parent)
    : ColoredView(parent), tabDividerColor(Colors::shared().tabDividerColor()) {}

int CollectionTabsView::indexOf(const TabItem* item) const {
    const auto found = std::find_if(tabItems.begin(), tabItems.end(),
                                    [item](const QPointer<TabItem>& entry) { return entry.data() == item; });
    return found == tabItems.end() ? -1 : static_cast<int>(found - tabItems.begin());
}

QRect CollectionTabsView::slot(int index) const {
    const int count = static_cast<int>(tabItems.size());
    const int x = index * width() / count;
    const int nextX = (index + 1) * width() / count;
    return {x, 0, nextX - x, height()};
}

void CollectionTabsView::addTab(TabItem* item) {
    if (item == nullptr || indexOf(item) >= 0) {
        return;
    }
    item->collection = this;
    tabItems.emplace_back(item);
    item->setParent(this);
    item->show();
    if (!layoutHeld_) {
        layoutTabs();
    }
    if (item->active) {
        item->select();
    }
}

void CollectionTabsView::holdLayout() {
    layoutHeld_ = true;
    // The strip keeps its room meanwhile: the add button stays in its place.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void CollectionTabsView::releaseLayout() {
    if (!layoutHeld_) {
        return;
    }
    layoutHeld_ = false;
    layoutTabs();
    show();
}

void CollectionTabsView::removeTab(TabItem* item) {
    const int index = indexOf(item);
    if (index < 0) {
        return;
    }
    tabItems.erase(tabItems.begin() + index);
    item->hide();
    item->setParent(nullptr);
    item->collection = nullptr;
    if (!tabItems.empty() && tabItems.back()) {
        tabItems.back()->select();
    }
    layoutTabs();
}

void CollectionTabsView::layoutTabs() {
    std::erase_if(tabItems, [](const QPointer<TabItem>& entry) { return entry.isNull(); });
    for (int i = 0; i < static_cast<int>(tabItems.size()); ++i) {
        const QRect frame = slot(i);
        tabItems[i]->setGeometry(frame.x(), tabItems[i]->y(), frame.width(), frame.height());
    }
    updateDividers();
}

void CollectionTabsView::layoutTab(TabItem* item) {
    const int index = indexOf(item);
    if (index < 0) {
        return;
    }
    const QRect frame = slot(index);
    item->setGeometry(frame.x(), item->y(), frame.width(), frame.height());
}

void CollectionTabsView::updateDividers() {
    for (std::size_t i = 0; i < tabItems.size(); ++i) {
        TabItem* item = tabItems[i];
        const TabItem* next = i + 1 < tabItems.size() ? tabItems[i + 1].data() : nullptr;
        const bool shows = !item->active && (next == nullptr || !next->active);
        item->tabDivider()->setBackgroundColor(shows ? tabDividerColor : QColor(Qt::transparent));
    }
}

void CollectionTabsView::reorderTab(TabItem* dragged) {
    const int draggedIndex = indexOf(dragged);
    if (draggedIndex < 0) {
        return;
    }
    const QPoint centre = dragged->geometry().center();
    for (int i = 0; i < static_cast<int>(tabItems.size()); ++i) {
        TabItem* other = tabItems[i];
        if (other == dragged || !other->geometry().contains(centre)) {
            continue;
        }
        const int from = indexOf(dragged);
        std::swap(tabItems[from], tabItems[i]);
        layoutTab(other);
    }
}

void CollectionTabsView::resizeEvent(QResizeEvent* event) {
    ColoredView::resizeEvent(event);
    layoutTabs();
}

} // namespace quantelo
