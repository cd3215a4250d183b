/*
 * Keeps a window's panes as a tree of nodes, each wrapping one splitter. The splitter's child list
 * is the tree itself: items(), parentSplit() and tabControllers() read the structure from Qt
 * parentage, so moving a pane means reparenting its widget. insertController() splits a node into
 * two child nodes, and removeController() folds a sibling's panes into the parent. storeLayout()
 * and restoreLayout() walk the tree against nested WindowObject records, with savedLength()
 * turning saved frames into pane proportions.
 */
#include "workspace/containers/SplitViewController.h"

#include "workspace/records/WindowObject.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quantelo {

namespace {

// Black all over: the gaps between the panes show as black lines.
class BlackSplitHandle : public QSplitterHandle {
public:
    BlackSplitHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

// Tells a child node from a tab container: nullptr for a container and for a null widget.
SplitViewController* splitNodeOf(QWidget* widget) { return dynamic_cast<SplitViewController*>(widget); }

} // namespace

SplitView::SplitView(QWidget* parent) : QSplitter(parent) {
    setHandleWidth(dividerThickness);
    setChildrenCollapsible(false);
    setMinimumHeight(minimumPaneHeight);
}

QSplitterHandle* SplitView::createHandle() { return new BlackSplitHandle(orientation(), this); }

SplitViewController::SplitViewController(QWidget* parent) : QWidget(parent), splitView_(new SplitView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitView_);
    setMinimumHeight(SplitView::minimumPaneHeight);
    setVertical(false);
}

std::vector<QWidget*> SplitViewController::items() const {
    std::vector<QWidget*> list;
    for (int i = 0; i < splitView_->count(); ++i) {
        list.push_back(splitView_->widget(i));
    }
    return list;
}

void SplitViewController::addItem(QWidget* item) {
    if (item != nullptr) {
        splitView_->addWidget(item);
        item->show();
    }
}

// The list is copied before the loop because each setParent(nullptr) drops a pane from the
// splitter and shifts the indexes. The panes come back hidden and without a parent, so the caller
// must place or delete them.
std::vector<QWidget*> SplitViewController::takeAllItems() {
    std::vector<QWidget*> list = items();
    for (QWidget* item : list) {
        item->hide();
        item->setParent(nullptr);
    }
    return list;
}

// Here vertical describes the divider line, while Qt's orientation names the axis the panes are
// laid along, so true pairs with Qt::Horizontal, here and in setVertical().
bool SplitViewController::vertical() const { return splitView_->orientation() == Qt::Horizontal; }

void SplitViewController::setVertical(bool vertical) {
    splitView_->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
}

// Two steps up: a node's parent widget is the holding node's splitter, and the splitter's parent
// is that node. A root node gives nullptr.
SplitViewController* SplitViewController::parentSplit() const {
    QWidget* holder = parentWidget();
    return holder != nullptr ? splitNodeOf(holder->parentWidget()) : nullptr;
}

void SplitViewController::insertController(QWidget* controller, WindowEdge edge) {
    if (controller == nullptr) {
        return;
    }
    if (splitView_->count() == 0) {
        addItem(controller);
        return;
    }
    int position = 0;
    switch (edge) {
    case WindowEdge::up:
    case WindowEdge::bottom:
        setVertical(false);
        position = splitView_->height() / 2;
        break;
    case WindowEdge::right:
    case WindowEdge::left:
        setVertical(true);
        // Half the splitter's full width, handle included. At a width of 802 this is 401; total
        // below is 802 - 2 = 800, so the panes get 401 and 399.
        position = splitView_->width() / 2;
        break;
    case WindowEdge::fullScreen:
    case WindowEdge::exit: return;
    }
    auto* first = new SplitViewController();
    auto* second = new SplitViewController();
    const std::vector<QWidget*> containers = tabControllers();
    // addItem() reparents the existing container into the new node, which takes it out of this
    // splitter. It has to happen before the loop below, or the container would be deleted there.
    if (!containers.empty()) {
        first->addItem(containers.front());
    }
    second->addItem(controller);
    for (QWidget* left : takeAllItems()) {
        left->deleteLater();
    }
    const bool newFirst = edge == WindowEdge::up || edge == WindowEdge::left;
    addItem(newFirst ? second : first);
    addItem(newFirst ? first : second);
    const int total = (vertical() ? splitView_->width() : splitView_->height()) - splitView_->handleWidth();
    if (total > 0) {
        splitView_->setSizes({position, std::max(total - position, 0)});
    }
}

// With a parent node, this node goes away and the parent absorbs what the sibling held. If P holds
// leaves L1 (with A) and L2 (with B), closing A on L1 leaves P holding B directly, and L1 and L2
// are deleted later. Without a parent, the container is taken out and the node itself stays.
void SplitViewController::removeController(QWidget* controller) {
    if (SplitViewController* parent = parentSplit()) {
        const std::vector<QWidget*> siblings = parent->items();
        if (std::find(siblings.begin(), siblings.end(), this) != siblings.end()) {
            parent->takeAllItems();
            // Detached before this node is deleted, since Qt deletes a widget's children with it.
            if (controller != nullptr && controller->parentWidget() != nullptr) {
                controller->hide();
                controller->setParent(nullptr);
            }
            bool added = false;
            for (QWidget* item : siblings) {
                if (item == this) {
                    continue;
                }
                if (SplitViewController* child = splitNodeOf(item)) {
                    parent->setVertical(child->vertical());
                    for (QWidget* grandChild : child->takeAllItems()) {
                        parent->addItem(grandChild);
                        added = true;
                    }
                    child->deleteLater();
                } else {
                    parent->addItem(item);
                    added = true;
                }
            }
            // No sibling gave a pane, so the parent is empty too and leaves the tree, unless it
            // has no parent widget.
            if (!added && parent->parentWidget() != nullptr) {
                parent->hide();
                parent->setParent(nullptr);
                parent->deleteLater();
            }
            deleteLater();
            return;
        }
    } else {
        const std::vector<QWidget*> list = items();
        if (std::find(list.begin(), list.end(), controller) != list.end()) {
            controller->hide();
            controller->setParent(nullptr);
        }
    }
    splitView_->update();
}

std::vector<QWidget*> SplitViewController::tabControllers() const {
    std::vector<QWidget*> list;
    for (QWidget* item : items()) {
        if (const SplitViewController* child = splitNodeOf(item)) {
            const std::vector<QWidget*> inner = child->tabControllers();
            list.insert(list.end(), inner.begin(), inner.end());
        } else {
            list.push_back(item);
        }
    }
    return list;
}

void SplitViewController::storeLayout(WindowObject& record,
                                      const TabContainerStorer& storeTabContainer) const {
    for (QWidget* item : items()) {
        if (const SplitViewController* child = splitNodeOf(item)) {
            auto childRecord = std::make_shared<WindowObject>();
            // The direction is saved on the child records, not on the record of the node that has
            // it; restoreLayout() reads it from them and applies it to the node above.
            childRecord->vertical = vertical();
            record.subwindows.push_back(childRecord);
            child->storeLayout(*childRecord, storeTabContainer);
        } else if (storeTabContainer) {
            storeTabContainer(record, *item);
        }
    }
}

namespace {

// The length a saved subtree took along one axis (widths when `across` is
// true, else heights): a leaf's is its tab container's saved frame; a node
// whose panes lie along the axis adds theirs up, one whose panes lie across
// it takes the longest. 0 when nothing was saved.
double savedLength(const WindowObject& record, bool across, int depth = 0) {
    // Deeper than any tree a user builds: a damaged file's, not followed.
    constexpr int kDeepest = 64;
    if (record.subwindows.empty() || depth > kDeepest) {
        const QSizeF size = record.contentFrame.size();
        const double length = across ? size.width() : size.height();
        return std::isfinite(length) && length > 0 ? length : 0;
    }
    bool along = false;
    double sum = 0;
    double longest = 0;
    for (const std::shared_ptr<WindowObject>& child : record.subwindows) {
        if (!child) {
            continue;
        }
        // Two side-by-side children with frames of 300 by 400 and 500 by 400 give a width of 300 +
        // 500 = 800 and a height of max(400, 400) = 400.
        along = child->vertical == across;
        const double length = savedLength(*child, across, depth + 1);
        sum += length;
        longest = std::max(longest, length);
    }
    return along ? sum : longest;
}

} // namespace

// Child records are rebuilt before this record's own container, so a leaf's container meets an
// empty splitter and insertController() adds it directly, whatever the edge.
void SplitViewController::restoreLayout(const WindowObject& record,
                                        const TabContainerMaker& makeTabContainer) {
    std::vector<double> lengths;
    for (const std::shared_ptr<WindowObject>& childRecord : record.subwindows) {
        if (!childRecord) {
            continue;
        }
        auto* child = new SplitViewController();
        child->restoreLayout(*childRecord, makeTabContainer);
        setVertical(childRecord->vertical);
        addItem(child);
        lengths.push_back(savedLength(*childRecord, childRecord->vertical));
    }
    // The panes take the shares they had when saved; the split view spreads
    // its own length over them in those proportions once it is laid out.
    if (lengths.size() > 1 && std::all_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; })) {
        // A pane without a saved length would spoil the proportions, hence the test on all of
        // them. Lengths 300 and 500 with 1600 to share become about 600 and 1000, if the panes'
        // minimum sizes allow it.
        QList<int> sizes;
        for (const double length : lengths) {
            // The cap keeps the rounded value within int.
            sizes.push_back(static_cast<int>(std::lround(std::min(length, 1e6))));
        }
        splitView_->setSizes(sizes);
    }
    if (makeTabContainer) {
        if (QWidget* container = makeTabContainer(record)) {
            insertController(container, WindowEdge::left);
        }
    }
}

} // namespace quantelo
