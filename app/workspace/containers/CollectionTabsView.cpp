#include "workspace/containers/CollectionTabsView.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

// The letters of the title a tab at its narrowest still shows.
constexpr int kTitleLettersShown = 4;
// A panel's link control of two link buttons (16 wide, 5 apart) and its
// margins, which the title leaves room for.
constexpr int kLinkRoom = 2 * 16 + 5 + 2 + 3 + 5;
// The close button's right edge and the gap after it, the icon and its gap.
constexpr int kTitleStart = 4 + 12 + 2 + 16 + 5;

} // namespace

CollectionTabsView::CollectionTabsView(QWidget* parent)
    : ColoredView(parent), tabDividerColor(Colors::shared().tabDividerColor()), shelf_(new QWidget(this)),
      scrollLeft_(new QToolButton(this)), scrollRight_(new QToolButton(this)) {
    shelf_->hide();
    for (QToolButton* button : {scrollLeft_, scrollRight_}) {
        const bool left = button == scrollLeft_;
        button->setArrowType(left ? Qt::LeftArrow : Qt::RightArrow);
        button->setAutoRaise(true);
        // Held down, it goes on scrolling.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(left ? QStringLiteral("CollectionTabsView_scrollLeft")
                                       : QStringLiteral("CollectionTabsView_scrollRight"));
        button->hide();
        QObject::connect(button, &QToolButton::clicked, this, [this, left] { scrollBy(left ? -1 : 1); });
    }
}

int CollectionTabsView::minimumTabWidth() {
    static const int width = [] {
        const QFontMetrics metrics(Font::workspaceTabTitle());
        return kTitleStart + kTitleLettersShown * metrics.averageCharWidth() + kLinkRoom;
    }();
    return width;
}

int CollectionTabsView::indexOf(const TabItem* item) const {
    if (item == nullptr || item->collection != this) {
        return -1;
    }
    const auto found = std::find_if(tabItems.begin(), tabItems.end(),
                                    [item](const QPointer<TabItem>& entry) { return entry.data() == item; });
    return found == tabItems.end() ? -1 : static_cast<int>(found - tabItems.begin());
}

QRect CollectionTabsView::slot(int index) const {
    const int count = std::max(shownCount_, 1);
    const int place = index - first_;
    const int x = place * tabsWidth_ / count;
    const int nextX = (place + 1) * tabsWidth_ / count;
    return {x, 0, nextX - x, height()};
}

void CollectionTabsView::addTab(TabItem* item) {
    // A tab of this strip names it as its collection: no search through
    // thousands of tabs for each one added.
    if (item == nullptr || indexOf(item) >= 0) {
        return;
    }
    item->collection = this;
    tabItems.emplace_back(item);
    // It waits on the shelf until it is in view.
    item->setParent(shelf_);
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
    acceptPressesLater();
    show();
}

void CollectionTabsView::acceptPressesLater() {
    // A press the window system handed over while the strip was hidden was
    // aimed at its empty place: it is delivered there (the strip lets it
    // through) in the loop's next turns, not to the tab now under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QPointer<CollectionTabsView> strip(this);
    QTimer::singleShot(0, this, [strip] {
        QTimer::singleShot(0, strip, [strip] {
            if (strip) {
                strip->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            }
        });
    });
}

void CollectionTabsView::removeTab(TabItem* item) {
    const int index = indexOf(item);
    if (index < 0) {
        return;
    }
    tabItems.erase(tabItems.begin() + index);
    std::erase_if(shown_, [item](const QPointer<TabItem>& entry) { return entry.data() == item; });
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
    const int count = static_cast<int>(tabItems.size());
    const int minimum = minimumTabWidth();
    scrolls_ = count * minimum > width();
    tabsWidth_ = scrolls_ ? std::max(width() - 2 * scrollButtonWidth, 0) : width();
    shownCount_ = scrolls_ ? std::clamp(tabsWidth_ / minimum, 1, count) : count;
    if (keepInView_) {
        const int index = indexOf(keepInView_);
        if (index >= 0 && index < first_) {
            first_ = index;
        } else if (index >= first_ + shownCount_) {
            first_ = index - shownCount_ + 1;
        }
        keepInView_ = nullptr;
    }
    first_ = std::clamp(first_, 0, std::max(count - shownCount_, 0));
    placeShownTabs();
    for (int i = first_; i < first_ + shownCount_; ++i) {
        const QRect frame = slot(i);
        tabItems[i]->setGeometry(frame.x(), tabItems[i]->y(), frame.width(), frame.height());
    }
    scrollLeft_->setVisible(scrolls_);
    scrollRight_->setVisible(scrolls_);
    if (scrolls_) {
        scrollLeft_->setGeometry(tabsWidth_, 0, scrollButtonWidth, height());
        scrollRight_->setGeometry(tabsWidth_ + scrollButtonWidth, 0, scrollButtonWidth, height());
        scrollLeft_->setEnabled(first_ > 0);
        scrollRight_->setEnabled(first_ + shownCount_ < count);
        scrollLeft_->raise();
        scrollRight_->raise();
    }
    updateDividers();
}

void CollectionTabsView::placeShownTabs() {
    const int end = first_ + shownCount_;
    std::vector<QPointer<TabItem>> shown;
    shown.reserve(static_cast<std::size_t>(shownCount_));
    for (int i = first_; i < end; ++i) {
        shown.push_back(tabItems[i]);
    }
    // Out of view: back to the shelf, no longer under the mouse.
    for (const QPointer<TabItem>& item : shown_) {
        if (item && item->parentWidget() == this &&
            std::find(shown.begin(), shown.end(), item) == shown.end()) {
            item->setHovered(false);
            item->setParent(shelf_);
            item->show();
        }
    }
    for (const QPointer<TabItem>& item : shown) {
        if (item->parentWidget() != this) {
            item->setParent(this);
            item->show();
        }
    }
    shown_ = std::move(shown);
}

void CollectionTabsView::layoutTab(TabItem* item) {
    const int index = indexOf(item);
    if (index < first_ || index >= first_ + shownCount_) {
        return;
    }
    const QRect frame = slot(index);
    item->setGeometry(frame.x(), item->y(), frame.width(), frame.height());
}

void CollectionTabsView::updateDividers() {
    // Only the tabs in view show theirs; a tab coming into view gets its
    // divider as the strip is laid out.
    const int end = std::min(first_ + shownCount_, static_cast<int>(tabItems.size()));
    for (int i = first_; i < end; ++i) {
        TabItem* item = tabItems[i];
        const TabItem* next = i + 1 < static_cast<int>(tabItems.size()) ? tabItems[i + 1].data() : nullptr;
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
    for (int i = first_; i < first_ + shownCount_; ++i) {
        TabItem* other = tabItems[i];
        if (other == dragged || !other->geometry().contains(centre)) {
            continue;
        }
        const int from = indexOf(dragged);
        std::swap(tabItems[from], tabItems[i]);
        layoutTab(other);
    }
}

void CollectionTabsView::scrollToTab(const TabItem* item) {
    if (indexOf(item) < 0) {
        return;
    }
    keepInView_ = const_cast<TabItem*>(item);
    const int index = indexOf(item);
    if (!layoutHeld_ && (index < first_ || index >= first_ + shownCount_)) {
        layoutTabs();
    }
}

void CollectionTabsView::scrollBy(int tabs) {
    const int count = static_cast<int>(tabItems.size());
    const int first = std::clamp(first_ + tabs, 0, std::max(count - shownCount_, 0));
    if (first == first_) {
        return;
    }
    first_ = first;
    if (!layoutHeld_) {
        layoutTabs();
    }
}

void CollectionTabsView::resizeEvent(QResizeEvent* event) {
    ColoredView::resizeEvent(event);
    // The selected tab stays in view.
    for (int i = first_; i < first_ + shownCount_ && i < static_cast<int>(tabItems.size()); ++i) {
        if (tabItems[i] && tabItems[i]->active) {
            keepInView_ = tabItems[i];
        }
    }
    layoutTabs();
}

void CollectionTabsView::wheelEvent(QWheelEvent* event) {
    if (!scrolls_) {
        ColoredView::wheelEvent(event);
        return;
    }
    const QPoint delta = event->angleDelta();
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step != 0) {
        // Up or left: towards the first tab.
        scrollBy(step > 0 ? -1 : 1);
    }
    event->accept();
}

} // namespace quantelo
