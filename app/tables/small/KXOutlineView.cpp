/*
 * Shows a tree in columns whose items, row heights and cell widgets come from a delegate asked on
 * demand. The model turns Qt's questions about rows into nodes that cache the delegate's answers,
 * and the tree view lays real widgets over the rows on screen, keyed by node and column. Because
 * those keys and Qt's indexes hold raw node addresses, a reload has to drop the cells first, then
 * replace the nodes, and only then build cells again. An empty top level brings up a cover over
 * the viewport. Cells that scroll away can be kept by kind and refilled for other rows.
 */
#include "tables/small/KXOutlineView.h"

#include "controls/views/ColoredRectangleView.h"
#include "controls/views/DividerCellView.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/Font.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/small/CustomRowView.h"
#include "tables/small/DoubleCellsCellView.h"
#include "theme/Colors.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quantelo {

// A node of the tree as far as the delegate was asked: its children are asked
// for on the first question about them, each child on its first index. Named
// outside any anonymous namespace: the model, declared in the header, holds it.
struct OutlineNode {
    // The delegate's handle for the row. It is null for the root, which is how numberOfChildren
    // tells the top level from a branch, and it stays null for a child made while there was no
    // delegate.
    OutlineItem item = nullptr;
    // A plain back pointer: the parent owns this node through its children, so it outlives it.
    // Null only marks the root.
    OutlineNode* parent = nullptr;
    int row = 0;
    // Tells "asked and found empty" from "not asked yet", which an empty children vector alone
    // could not.
    bool loaded = false;
    // Sized in one go by load(); a slot stays null until child() is asked for that row. With 1000
    // rows and 20 of them looked at, about 20 nodes exist.
    std::vector<std::unique_ptr<OutlineNode>> children;
};

// The lazy model: every question about children goes to the outline view,
// which asks the delegate (and shows or hides the cover).
class OutlineModel : public QAbstractItemModel {
public:
    explicit OutlineModel(KXOutlineView& owner) : QAbstractItemModel(&owner), owner_(owner) {}

    // Frees the whole old tree between the begin and end calls, so attached views let go of
    // indexes whose internal pointers lead to the old nodes. The outline view's cells are keyed by
    // the same addresses and must be dropped before this runs.
    void reset() {
        beginResetModel();
        root_ = std::make_unique<OutlineNode>();
        endResetModel();
    }

    // An invalid index stands for the root, as is usual in Qt models; any other index carries its
    // node in the internal pointer, whatever its column.
    OutlineNode* nodeOf(const QModelIndex& index) const {
        return index.isValid() ? static_cast<OutlineNode*>(index.internalPointer()) : root_.get();
    }

    OutlineNode* root() const { return root_.get(); }

    // Asks for the number of children once per node and reserves empty slots; a later change in
    // the delegate's count is seen only after reset().
    void load(OutlineNode& node) const {
        if (node.loaded) {
            return;
        }
        // Set before the delegate is asked, so a question about the same node that comes back
        // during the call returns at once instead of asking again without end.
        node.loaded = true;
        // A negative answer counts as no children; the resize below would otherwise turn it into a
        // huge unsigned size.
        const int count = std::max(0, owner_.numberOfChildren(node.item));
        node.children.resize(static_cast<std::size_t>(count));
    }

    // Loads the parent if needed and makes the node on its first request. Later calls return the
    // same address, which indexes and cell keys depend on. A row outside the count gives null.
    OutlineNode* child(OutlineNode& parent, int row) const {
        load(parent);
        if (row < 0 || row >= static_cast<int>(parent.children.size())) {
            return nullptr;
        }
        auto& slot = parent.children[static_cast<std::size_t>(row)];
        if (!slot) {
            slot = std::make_unique<OutlineNode>();
            slot->parent = &parent;
            slot->row = row;
            if (auto* delegate = owner_.delegate()) {
                slot->item = delegate->outlineChild(owner_, row, parent.item);
            }
        }
        return slot.get();
    }

    // The root must come out as an invalid index, otherwise Qt would see one more level above the
    // top rows.
    QModelIndex indexOf(OutlineNode* node, int column = 0) const {
        if (!node || node == root_.get()) {
            return {};
        }
        return createIndex(node->row, column, node);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (column < 0 || column >= columnCount(parent)) {
            return {};
        }
        OutlineNode* node = child(*nodeOf(parent), row);
        return node ? createIndex(row, column, node) : QModelIndex();
    }

    QModelIndex parent(const QModelIndex& index) const override {
        if (!index.isValid()) {
            return {};
        }
        // The parent is reported in column 0, the column that rowCount accepts as having children.
        return indexOf(nodeOf(index)->parent);
    }

    int rowCount(const QModelIndex& parent) const override {
        // Children hang on the first column only; without this check the other cells of a row
        // would seem to have the same subtree again.
        if (parent.column() > 0) {
            return 0;
        }
        OutlineNode* node = nodeOf(parent);
        load(*node);
        return static_cast<int>(node->children.size());
    }

    int columnCount(const QModelIndex& /*parent*/) const override {
        // Never less than one, even with no columns, so column 0 can be asked for when columnAt(0)
        // gives null.
        return std::max<int>(1, static_cast<int>(owner_.columns.size()));
    }

    // For a branch the delegate says whether it can open, so drawing an arrow does not load the
    // children. The root has no such question and is loaded instead, which also settles whether
    // the cover shows.
    bool hasChildren(const QModelIndex& parent) const override {
        if (!parent.isValid()) {
            return rowCount(parent) > 0;
        }
        if (parent.column() > 0) {
            return false;
        }
        auto* delegate = owner_.delegate();
        return delegate && delegate->outlineIsItemExpandable(owner_, nodeOf(parent)->item);
    }

    // Empty for every role, because the content of a cell is a widget on the viewport and not text
    // painted by Qt.
    QVariant data(const QModelIndex& /*index*/, int /*role*/) const override { return {}; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        if (ColumnItem* column = owner_.columnAt(section)) {
            return QString::fromStdString(column->title);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    KXOutlineView& owner_;
    // Present from the start, so nodeOf() has a root to return before the first reset().
    std::unique_ptr<OutlineNode> root_ = std::make_unique<OutlineNode>();
};

namespace {

// The row look: the theme's selection under the cells, the grid lines the
// settings chose, and the row height the outline view decides.
class OutlineRowDelegate : public CustomRowView {
public:
    OutlineRowDelegate(KXOutlineView& owner, OutlineModel& model)
        : CustomRowView(&owner), owner_(owner), model_(model) {}

    // Draws the selection first and the grid over it, then leaves the content to the cell widgets
    // lying on top. A fully transparent grid colour or gridNone ends the work early.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& /*index*/) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            drawSelectionInRect(*painter, option.rect, true);
        }
        const QColor& grid = owner_.gridColor();
        if (grid.alpha() == 0 || owner_.gridType() == KXOutlineView::gridNone) {
            return;
        }
        painter->save();
        painter->setPen(grid);
        const QRect rect = option.rect;
        const auto type = owner_.gridType();
        if (type == KXOutlineView::gridAll || type == KXOutlineView::gridVertical) {
            // QRect's right and bottom edges lie inside the rectangle, so the line stays within
            // its own cell: a cell at x 0 with width 200 gets its line at x 199.
            painter->drawLine(rect.topRight(), rect.bottomRight());
        }
        if (type == KXOutlineView::gridAll || type == KXOutlineView::gridHorizontal) {
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        painter->restore();
    }

    // Rounds up so that fractional heights do not cut the text: 17.25 becomes 18. The width of 1
    // is nominal, since the header stretches its sections to fill the view.
    QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const override {
        const double height = owner_.heightOfRow(model_.nodeOf(index)->item);
        return {1, static_cast<int>(std::ceil(height))};
    }

private:
    KXOutlineView& owner_;
    OutlineModel& model_;
};

} // namespace

// The tree: its cell views live on the viewport for the rows on screen only,
// made when a row comes into view and dropped when it leaves.
class OutlineTreeView : public QTreeView {
public:
    OutlineTreeView(KXOutlineView& owner, QWidget* parent) : QTreeView(parent), owner_(owner) {}

    OutlineModel* outlineModel() const { return static_cast<OutlineModel*>(model()); }

    // Makes the cell views of the rows on screen and drops the others.
    void syncCellViews() {
        auto* model = outlineModel();
        if (!model || syncing_) {
            return;
        }
        // Making, filling or showing a cell can lead back here through a layout or the delegate;
        // the flag turns such a nested call away while cells_ is being walked and changed.
        syncing_ = true;
        if (owner_.emptyContentView_ && owner_.emptyContentView_->isVisible()) {
            // The cover is a plain child of the viewport with no layout to size it, so it is
            // fitted again on each pass.
            owner_.emptyContentView_->setGeometry(viewport()->rect());
        }
        std::set<std::pair<void*, int>> visible;
        const int height = viewport()->height();
        const int columnCount = model->columnCount({});
        for (QModelIndex index = rowAt(0); index.isValid(); index = indexBelow(index)) {
            const QRect rowRect = visualRect(index);
            // A row partly in sight still counts. With a height of 100 and rows of 30, tops 0, 30,
            // 60 and 90 get cells, and the row at 120 ends the walk.
            if (rowRect.top() >= height) {
                break;
            }
            OutlineNode* node = model->nodeOf(index);
            for (int column = 0; column < columnCount; ++column) {
                const auto key = std::make_pair(static_cast<void*>(node), column);
                visible.insert(key);
                const QModelIndex cell = model->indexOf(node, column);
                auto found = cells_.find(key);
                if (found == cells_.end()) {
                    std::string kind = cellKind(column, node->item);
                    // Spares come from earlier passes only: the cells leaving in this pass are
                    // retired after the walk, and so serve the next one.
                    QWidget* view = takeSpareCell(kind);
                    if (view) {
                        refillCell(view, column, node->item);
                    } else if ((view = owner_.viewForCell(column, node->item))) {
                        // Changing the parent hides a widget in Qt, so the show() below is needed
                        // for new cells as well as for spares.
                        view->setParent(viewport());
                    }
                    // Stored even when the delegate gave no view, so it is not asked again on
                    // every scroll step while the row stays in sight.
                    found = cells_.emplace(key, Cell{QPointer<QWidget>(view), std::move(kind)}).first;
                }
                if (QWidget* view = found->second.view) {
                    QRect rect = visualRect(cell);
                    view->setGeometry(rect);
                    view->show();
                }
            }
        }
        for (auto it = cells_.begin(); it != cells_.end();) {
            if (visible.contains(it->first)) {
                ++it;
                continue;
            }
            // retire() only deals with the widget; the entry itself is erased here, using the
            // iterator that erase() returns.
            retire(it->second);
            it = cells_.erase(it);
        }
        syncing_ = false;
    }

    // Opens the rows with one layout at the end: while a layout is pending
    // an opening only records the row.
    void expandRows(const std::vector<QModelIndex>& rows) {
        if (rows.empty()) {
            return;
        }
        scheduleDelayedItemsLayout();
        for (const QModelIndex& index : rows) {
            expand(index);
        }
        // Runs the pending layout now instead of in the event loop, so row positions are up to
        // date when the call returns.
        executeDelayedItemsLayout();
    }

    // Drops the rows' cells; `keepSpares` keeps those of a kind for rows to
    // come, else they go too.
    void dropCellViews(bool keepSpares = false) {
        for (auto& [key, cell] : cells_) {
            if (keepSpares) {
                retire(cell);
            } else {
                delete cell.view.data();
            }
        }
        cells_.clear();
        if (!keepSpares) {
            for (auto& [kind, spare] : spareCells_) {
                for (const QPointer<QWidget>& view : spare) {
                    delete view.data();
                }
            }
            spareCells_.clear();
        }
    }

    // The first column's index of the row at a height of the viewport; invalid
    // below the rows.
    QModelIndex rowAt(int y) const {
        const QModelIndex index =
            indexAt(QPoint(header()->sectionViewportPosition(0) + header()->sectionSize(0) / 2, y));
        return index.isValid() ? index.siblingAtColumn(0) : index;
    }

    // Null when the row is off screen, when the delegate gave no view, or when the widget has
    // since been deleted.
    QWidget* cellView(void* node, int column) const {
        const auto found = cells_.find(std::make_pair(node, column));
        return found == cells_.end() ? nullptr : found->second.view.data();
    }

protected:
    // Qt comes here after a layout, for instance when a branch opens or closes. The base goes
    // first so that visualRect() answers with the new geometry.
    void updateGeometries() override {
        QTreeView::updateGeometries();
        syncCellViews();
    }

    void scrollContentsBy(int dx, int dy) override {
        QTreeView::scrollContentsBy(dx, dy);
        // After the base call, since the rows in sight are worked out from the new scroll offset.
        syncCellViews();
    }

    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        syncCellViews();
    }

    // Lets the delegate refuse a selection made by mouse or keyboard: NoUpdate leaves the present
    // selection as it was. selectItem() goes straight to the selection model and is not subject to
    // this.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (index.isValid()) {
            auto* delegate = owner_.delegate();
            if (delegate && !delegate->outlineShouldSelectItem(owner_, outlineModel()->nodeOf(index)->item)) {
                return QItemSelectionModel::NoUpdate;
            }
        }
        return QTreeView::selectionCommand(index, event);
    }

    // The base class is not called, so Qt's own double-click handling does not run and the
    // delegate alone decides what happens.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        owner_.doubleClickAt(event->position().toPoint());
        event->accept();
    }

private:
    struct Cell {
        // Guarded because the viewport or the delegate's code may delete the widget while the
        // entry still exists; it then reads as null.
        QPointer<QWidget> view;
        // The delegate's kind of the cell; empty: not kept for another row.
        std::string kind;
    };
    // Spare cells kept per kind: more than a screen of rows is never needed.
    static constexpr std::size_t kSpareCellsPerKind = 64;

    // Without a delegate the kind is empty, so the cell is deleted rather than reused.
    std::string cellKind(int column, OutlineItem item) const {
        auto* delegate = owner_.delegate();
        return delegate ? std::string(delegate->outlineCellKind(owner_, owner_.columnAt(column), item))
                        : std::string();
    }

    // A spare cell of the kind, hidden; none for no kind or none kept.
    QWidget* takeSpareCell(const std::string& kind) {
        if (kind.empty()) {
            return nullptr;
        }
        const auto found = spareCells_.find(kind);
        // Spares deleted in the meantime are discarded on the way, until a living one turns up or
        // the kind runs out.
        while (found != spareCells_.end() && !found->second.empty()) {
            const QPointer<QWidget> view = found->second.back();
            found->second.pop_back();
            if (view) {
                return view;
            }
        }
        return nullptr;
    }

    // A kept cell shows another row: styled and filled as a new one would be.
    void refillCell(QWidget* view, int column, OutlineItem item) {
        ColumnItem* columnItem = owner_.columnAt(column);
        if (!owner_.useNativeFont) {
            owner_.restyle(view, columnItem, item, column);
        }
        if (auto* delegate = owner_.delegate()) {
            delegate->outlineWillDisplayView(owner_, view, columnItem, item);
        }
    }

    // A row's cell that leaves: kept hidden when it has a kind and there is
    // room, else deleted.
    void retire(Cell& cell) {
        QWidget* view = cell.view.data();
        if (view == nullptr) {
            return;
        }
        if (cell.kind.empty()) {
            delete view;
            return;
        }
        auto& spare = spareCells_[cell.kind];
        if (spare.size() >= kSpareCellsPerKind) {
            delete view;
            return;
        }
        view->hide();
        spare.emplace_back(view);
    }

    KXOutlineView& owner_;
    // Keyed by node address and column. The addresses hold only until the model is reset, after
    // which a new node could reuse one and be taken for the old row.
    std::map<std::pair<void*, int>, Cell> cells_;
    // Hidden widgets by kind, still children of the viewport while they wait.
    std::unordered_map<std::string, std::vector<QPointer<QWidget>>> spareCells_;
    bool syncing_ = false;
};

namespace {

KXColor outlinePaletteColor(ColorEntry entry) { return KXColor(Colors::shared().color(entry)); }

} // namespace

KXOutlineView::KXOutlineView(QWidget* parent)
    : QWidget(parent), backgroundColor(outlinePaletteColor(ColorEntry::tableBackgroundColor)),
      headerBackgroundColor(outlinePaletteColor(ColorEntry::tableHeaderColor)),
      headerTextColor(outlinePaletteColor(ColorEntry::textFieldTextColor)),
      rowBackgroundColor(outlinePaletteColor(ColorEntry::tableCellBackgroundColor)),
      rowTextColor(outlinePaletteColor(ColorEntry::hyperlinkTextColor)),
      selectedRowBackgroundColor(outlinePaletteColor(ColorEntry::tableSelectedRowBackgroundColor)),
      selectedRowTextColor(outlinePaletteColor(ColorEntry::lightBackgroundColor)),
      tableGridColor(outlinePaletteColor(ColorEntry::tableGridColor)) {
    assertOnMainThread();
    loadContent(size());
}

KXOutlineView::~KXOutlineView() {
    // The tree goes first: while Qt takes the widgets down it still asks the
    // model, which reads the columns.
    outlineView_->dropCellViews();
    // Left to the QWidget base, the children would go only after members such as columns had
    // already been destroyed.
    delete view_.data();
}

// Builds the widgets in an order that matters: the cover and the first column come before the
// model is attached, because attaching it can raise questions that reach numberOfChildren and
// columnAt.
void KXOutlineView::loadContent(const QSize& size) {
    font = Font::regularText();
    // heightOfRow uses this as the least height for text, so whoever changes the font has to
    // measure again.
    textHeight = QFontMetricsF(font).height();

    view_ = new QWidget(this);
    view_->setGeometry(QRect(QPoint(0, 0), size));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(view_);
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    outlineView_ = new OutlineTreeView(*this, view_);
    layout->addWidget(outlineView_);
    emptyContentView_ = new EmptyContentView(outlineView_->viewport());
    emptyContentView_->hide();

    mainColumn = std::make_shared<ColumnItem>("outline", "", 200);
    configureColumn(*mainColumn);
    columns.push_back(mainColumn);

    outlineView_->setObjectName(QStringLiteral("KXOutlineView.outlineView"));
    outlineView_->header()->setSectionResizeMode(QHeaderView::Stretch);
    outlineView_->setAllColumnsShowFocus(true);
    outlineView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    outlineView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Opening a branch on double click is left to the delegate, which hears of it through
    // doubleClickAt.
    outlineView_->setExpandsOnDoubleClick(false);
    outlineView_->setFrameShape(QFrame::NoFrame);
    headerMenu_ = new QMenu(outlineView_->header());
    outlineView_->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(outlineView_->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // A menu without entries is not opened, so a right click on the header does nothing until
        // actions are added.
        if (!headerMenu_->isEmpty()) {
            headerMenu_->popup(outlineView_->header()->mapToGlobal(point));
        }
    });

    model_ = new OutlineModel(*this);
    outlineView_->setModel(model_);
    outlineView_->setItemDelegate(new OutlineRowDelegate(*this, *model_));
    // Connected after setModel(), because that call gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(outlineView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (auto* delegate = this->delegate()) {
            delegate->outlineSelectionDidChange(*this);
        }
    });
    connect(outlineView_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (auto* delegate = this->delegate()) {
            delegate->outlineItemDidExpand(*this, itemAtIndex(index));
        }
    });
    // Sections also change width when the view is resized, as they stretch; the cells have to be
    // placed again each time.
    connect(outlineView_->header(), &QHeaderView::sectionResized, this,
            [this] { outlineView_->syncCellViews(); });
    applyColors();
}

void KXOutlineView::configureColumn(ColumnItem& column) {
    column.minWidth = 30;
    column.setColumnItemDelegate(this, this);
}

QTreeView* KXOutlineView::outlineView() const { return outlineView_; }

// The lifetime object vouches for the delegate: delegate() answers null without it, so passing a
// null lifetime switches the delegate off even when one is given.
void KXOutlineView::setDelegate(KXOutlineDelegate* delegate, QObject* lifetime) {
    assertOnMainThread();
    delegate_ = delegate;
    delegateLifetime_ = lifetime;
    // Cells kept for the old delegate's rows are not the new one's.
    outlineView_->dropCellViews();
    reloadData();
}

KXOutlineDelegate* KXOutlineView::delegate() const { return delegateLifetime_ ? delegate_ : nullptr; }

// Starts over from the delegate's current data. Qt forgets open branches and the selection on a
// model reset, so a caller who wants them back has to restore them.
void KXOutlineView::reloadData() {
    assertOnMainThread();
    // Must come before the reset, while the cells' node keys still belong to living nodes. Cells
    // with a kind are kept for the new rows.
    outlineView_->dropCellViews(true);
    model_->reset();
    // The root is asked at once, so the cover is right before the first paint.
    model_->rowCount({});
    outlineView_->syncCellViews();
}

// Null outside the range, which does occur: the model reports one column even when the list is
// empty.
ColumnItem* KXOutlineView::columnAt(int column) const {
    if (column < 0 || column >= static_cast<int>(columns.size())) {
        return nullptr;
    }
    return columns[static_cast<std::size_t>(column)].get();
}

void KXOutlineView::addColumn(const std::shared_ptr<ColumnItem>& column) {
    assertOnMainThread();
    configureColumn(*column);
    columns.push_back(column);
    // A full reset tells the view about the new column, since the model sends no separate signal
    // for inserted columns.
    reloadData();
}

// Answers the model and, for the null item of the root, also switches the cover. The model asks
// once per node and reset, so the cover is decided anew with each reload.
int KXOutlineView::numberOfChildren(OutlineItem item) {
    auto* delegate = this->delegate();
    const int count = delegate ? delegate->outlineNumberOfChildren(*this, item) : 0;
    // Only the top level decides the cover: an open branch without rows
    // (a series whose strikes are still asked for) leaves the tree in sight.
    if (item != nullptr) {
        return count;
    }
    if (count != 0) {
        emptyContentView_->hide();
        return count;
    }
    emptyContentView_->setGeometry(outlineView_->viewport()->rect());
    emptyContentView_->show();
    // Cell widgets share the viewport as parent, so the cover has to be lifted above them.
    emptyContentView_->raise();
    return 0;
}

// A positive height from the delegate wins; zero or less means the default. That default is raised
// to the text height unless the native font is used: a row height of 16 with text of 17.5 gives
// 17.5, which the row delegate then rounds up to 18.
double KXOutlineView::heightOfRow(OutlineItem item) {
    auto* delegate = this->delegate();
    const double asked = delegate ? delegate->outlineHeightOfRow(*this, item) : 0;
    if (asked > 0) {
        return asked;
    }
    if (!useNativeFont && outlineRowHeight_ < textHeight) {
        return textHeight;
    }
    return outlineRowHeight_;
}

// Makes a new cell for a row coming into view. The style is applied before outlineWillDisplayView
// so that the delegate has the last word. That call is made even if the delegate returned no view,
// and then passes null.
QWidget* KXOutlineView::viewForCell(int columnIndex, OutlineItem item) {
    auto* delegate = this->delegate();
    ColumnItem* column = columnAt(columnIndex);
    QWidget* cellView = delegate ? delegate->outlineViewForItem(*this, column, item) : nullptr;
    if (!useNativeFont && cellView) {
        restyle(cellView, column, item, columnIndex);
    }
    if (delegate) {
        delegate->outlineWillDisplayView(*this, cellView, column, item);
    }
    return cellView;
}

// Applies font, alignment and grid colour according to the kind of cell. The view must not be
// null; both callers check it first. A column without an alignment leaves the label's own in
// place.
void KXOutlineView::restyle(QWidget* cellView, ColumnItem* column, OutlineItem item, int columnIndex) {
    const QColor grid = tableGridColor.currentColor();
    auto align = [column](QLabel& label) {
        if (column && column->alignment) {
            label.setAlignment(*column->alignment | Qt::AlignVCenter);
        }
    };
    if (auto* doubleCells = qobject_cast<DoubleCellsCellView*>(cellView)) {
        if (doubleCells->firstTextField()) {
            for (QLabel* label : {doubleCells->firstTextField(), doubleCells->secondTextField()}) {
                label->setFont(font);
                align(*label);
            }
            QPalette palette = doubleCells->divider()->palette();
            palette.setColor(QPalette::Window, grid);
            doubleCells->divider()->setPalette(palette);
        }
        return;
    }
    if (auto* divided = qobject_cast<DividerCellView*>(cellView)) {
        if (divided->verticalDivider) {
            auto* delegate = this->delegate();
            const bool lastColumn = columnIndex == model_->columnCount({}) - 1;
            const bool group = delegate && delegate->outlineIsGroupItem(*this, item);
            // The divider parts neighbouring columns, so it is left out in the last one (column 2
            // of 3), on group rows, and when there is no delegate to ask about groups.
            const bool hidden = !delegate || group || lastColumn;
            divided->verticalDivider->setHidden(hidden);
            if (!hidden) {
                divided->verticalDivider->color = grid;
                divided->verticalDivider->update();
            }
        }
        if (divided->labelView) {
            divided->labelView->setFont(font);
            align(*divided->labelView);
        }
        return;
    }
    auto* label = qobject_cast<QLabel*>(cellView);
    if (!label) {
        // Looks among the direct children only; a label nested deeper keeps the style the delegate
        // gave it.
        label = cellView->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (label) {
        label->setFont(font);
        align(*label);
    }
}

OutlineItem KXOutlineView::itemAtIndex(const QModelIndex& index) const {
    return index.isValid() ? model_->nodeOf(index)->item : nullptr;
}

namespace {

// The node of the item among the rows on screen or scrolled away: every open
// branch from the root down.
OutlineNode* findRow(OutlineModel& model, QTreeView& tree, OutlineNode& parent, OutlineItem item) {
    const int count = model.rowCount(model.indexOf(&parent));
    for (int row = 0; row < count; ++row) {
        OutlineNode* node = model.child(parent, row);
        if (node->item == item) {
            return node;
        }
        // Closed branches are passed over, so a search does not make the delegate load them; an
        // item inside one is not found even if its node exists.
        if (node->loaded && tree.isExpanded(model.indexOf(node))) {
            if (OutlineNode* found = findRow(model, tree, *node, item)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

// Adds the row to the selection without clearing what was selected before. An item in a closed
// branch or not in the tree is ignored.
void KXOutlineView::selectItem(OutlineItem item) {
    assertOnMainThread();
    OutlineNode* node = findRow(*model_, *outlineView_, *model_->root(), item);
    if (!node) {
        return;
    }
    const QModelIndex index = model_->indexOf(node);
    outlineView_->scrollTo(index);
    outlineView_->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Works only if all branches above the item are open already, so a path has to be opened from the
// top down. The view's expanded signal then informs the delegate.
void KXOutlineView::expandItem(OutlineItem item) {
    assertOnMainThread();
    if (OutlineNode* node = findRow(*model_, *outlineView_, *model_->root(), item)) {
        outlineView_->expand(model_->indexOf(node));
    }
}

void KXOutlineView::expandRows(const std::vector<QModelIndex>& rows) {
    assertOnMainThread();
    outlineView_->expandRows(rows);
}

void KXOutlineView::collapseItem(OutlineItem item) {
    assertOnMainThread();
    if (OutlineNode* node = findRow(*model_, *outlineView_, *model_->root(), item)) {
        outlineView_->collapse(model_->indexOf(node));
    }
}

// Also false for an item that cannot be reached through open branches, even if it was open before
// its parent closed.
bool KXOutlineView::isItemExpanded(OutlineItem item) const {
    OutlineNode* node = findRow(*model_, *outlineView_, *model_->root(), item);
    return node && outlineView_->isExpanded(model_->indexOf(node));
}

std::vector<OutlineItem> KXOutlineView::selectedItems() const {
    QModelIndexList rows = outlineView_->selectionModel()->selectedRows();
    // The selection model does not promise screen order, so rows are sorted by their top edge.
    // Rows scrolled off above have negative tops and come first: -40, 20, 80.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return outlineView_->visualRect(a).top() < outlineView_->visualRect(b).top();
    });
    std::vector<OutlineItem> items;
    for (const QModelIndex& index : rows) {
        items.push_back(itemAtIndex(index));
    }
    return items;
}

// Null is a normal answer here: cells exist only for rows on screen, so an item scrolled away has
// none.
QWidget* KXOutlineView::cellViewForItem(OutlineItem item, int column) const {
    OutlineNode* node = findRow(*model_, *outlineView_, *model_->root(), item);
    return node ? outlineView_->cellView(node, column) : nullptr;
}

void KXOutlineView::doubleClickAt(const QPoint& viewportPoint) {
    assertOnMainThread();
    // Only the height of the point counts, so a double click in any column, or on the indent,
    // finds the same row.
    const QModelIndex index = outlineView_->rowAt(viewportPoint.y());
    auto* delegate = this->delegate();
    if (index.isValid() && delegate) {
        delegate->outlineDoubleClicked(*this, itemAtIndex(index));
    }
}

void KXOutlineView::applyColors() {
    QPalette palette = outlineView_->palette();
    palette.setColor(QPalette::Base, Colors::shared().color(ColorEntry::windowsBackground));
    // The delegate's labels inherit the theme's text colour.
    palette.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::textFieldTextColor));
    palette.setColor(QPalette::Text, Colors::shared().color(ColorEntry::textFieldTextColor));
    // The branch arrows' margin shows the same selection as the row.
    palette.setColor(QPalette::Highlight, Colors::shared().color(ColorEntry::tableRowSelectedColor));
    outlineView_->setPalette(palette);
    QHeaderView* header = outlineView_->header();
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Button, headerBackgroundColor.currentColor());
    headerPalette.setColor(QPalette::Window, headerBackgroundColor.currentColor());
    headerPalette.setColor(QPalette::ButtonText, headerTextColor.currentColor());
    header->setPalette(headerPalette);
}

// Builds the list of settings. Their callbacks may be called after the view is gone, so they hold
// a guarded pointer and check it before touching the view.
DynPropertyList KXOutlineView::getProperties() {
    assertOnMainThread();
    const QPointer<KXOutlineView> weak(this);
    auto reload = [](KXOutlineView& view) {
        view.applyColors();
        view.outlineView_->viewport()->update();
    };
    DynPropertyList properties;
    properties.push_back(std::make_shared<LabelDynProperty>("property.View", EPropertyGroupID::general,
                                                            EPropertySubGroupID::view));

    DynProperty::Init gridInit;
    gridInit.key = "property.gridShow";
    gridInit.label = "property.gridShow";
    gridInit.groupID = EPropertyGroupID::general;
    gridInit.subGroupId = EPropertySubGroupID::view;
    // The index of the choice is cast straight to GridType, so these strings must stay in the
    // order of the enum. The range check in the callback drops any index outside it.
    auto grid = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{"property.gridType.none", "property.gridType.all",
                                 "property.gridType.vertical", "property.gridType.horisontal"},
        static_cast<int>(gridVertical), gridInit, [weak](int choice) {
            if (weak && choice >= gridNone && choice <= gridHorizontal) {
                weak->gridType_ = static_cast<GridType>(choice);
                // A repaint is enough, because the row delegate reads the grid type each time it
                // paints.
                weak->outlineView_->viewport()->update();
            }
        });
    grid->priority = 900;
    properties.push_back(grid);

    auto colorLabel = std::make_shared<LabelDynProperty>("property.Color", EPropertyGroupID::general,
                                                         EPropertySubGroupID::view);
    colorLabel->priority = 800;
    properties.push_back(colorLabel);

    auto background = std::make_shared<ColorDynProperty>(
        backgroundColor, "property.backgroundColors", "property.backColor", std::nullopt,
        EPropertyGroupID::general, EPropertySubGroupID::view, [weak](const KXColor& color) {
            if (weak) {
                QPalette palette = weak->outlineView_->palette();
                palette.setColor(QPalette::Base, color.light);
                weak->outlineView_->setPalette(palette);
            }
        });
    background->priority = 800;
    properties.push_back(background);

    auto gridColor = std::make_shared<ColorDynProperty>(
        KXColor(gridColor_), "property.gridColors", "property.backColor", std::nullopt,
        EPropertyGroupID::general, EPropertySubGroupID::view, [weak](const KXColor& color) {
            if (weak) {
                weak->gridColor_ = color.light;
                weak->outlineView_->viewport()->update();
            }
        });
    gridColor->priority = 800;
    properties.push_back(gridColor);

    // Member pointers let one helper serve three pairs of colours: each callback writes to the
    // field of the living view and then refreshes it. An empty colour is ignored and the field
    // keeps its value.
    auto pair = [&](const std::string& key, KXColor KXOutlineView::*first, KXColor KXOutlineView::*second) {
        auto property = std::make_shared<ColorDoubleDynProperty>(
            this->*first, this->*second, key, "property.backColor", "property.textColor", std::nullopt,
            EPropertyGroupID::general, EPropertySubGroupID::view,
            [weak, first, reload](const std::optional<KXColor>& color) {
                if (weak && color) {
                    (*weak).*first = *color;
                    reload(*weak);
                }
            },
            [weak, second, reload](const std::optional<KXColor>& color) {
                if (weak && color) {
                    (*weak).*second = *color;
                    reload(*weak);
                }
            });
        property->priority = 800;
        properties.push_back(property);
    };
    pair("property.columnsHeaderColors", &KXOutlineView::headerBackgroundColor,
         &KXOutlineView::headerTextColor);
    pair("property.rowColors", &KXOutlineView::rowBackgroundColor, &KXOutlineView::rowTextColor);
    pair("property.selectedColors", &KXOutlineView::selectedRowBackgroundColor,
         &KXOutlineView::selectedRowTextColor);

    // The columns' own settings follow the view's, in column order. The list is a snapshot: a
    // column added later appears only when it is built again.
    for (const auto& column : columns) {
        const auto columnProperties = column->getProperties();
        properties.insert(properties.end(), columnProperties.begin(), columnProperties.end());
    }
    return properties;
}

void KXOutlineView::columnHiddenDidChange(ColumnItem& column, bool /*isHidden*/) {
    const QString title = QString::fromStdString(column.title);
    for (QAction* action : headerMenu_->actions()) {
        // Entries are matched by their visible text, so an action belongs to a column only if it
        // carries exactly the column's title.
        if (action->text() == title) {
            action->setCheckable(true);
            action->setChecked(!action->isChecked());
        }
    }
}

} // namespace quantelo
