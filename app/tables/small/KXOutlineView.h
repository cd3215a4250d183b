#pragma once

// Qt's headers first: moc reads the settings headers only after them.
#include <QWidget>

#include "controls/views/EmptyContentView.h"
#include "properties/model/IProperty.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/small/KXOutlineDelegate.h"
#include "theme/KXColor.h"

#include <QFont>
#include <QModelIndex>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QModelIndex;
class QTreeView;

namespace quantelo {

class ColumnItem;
class OutlineModel;
class OutlineTreeView;

// The tree list of the lookup windows: a styled tree over a model that asks
// the delegate for a branch's children only when the branch opens, with the
// empty-content cover shown whenever the top level has no rows. The cells
// are the delegate's views, made for the rows on screen only and restyled
// (font, alignment, dividers) unless `useNativeFont` is on. The view's look is
// offered as settings, followed by its columns' settings. Main thread only.
class KXOutlineView : public QWidget, public IProperty, public ColumnItemDelegate {
    Q_OBJECT
public:
    // The view's grid lines (the settings pop-up's order).
    enum GridType { gridNone = 0, gridAll = 1, gridVertical = 2, gridHorizontal = 3 };

    explicit KXOutlineView(QWidget* parent = nullptr);
    ~KXOutlineView() override;
    QUANTELO_PROPERTY_HOLDER(KXOutlineView)

    QWidget* view() const { return view_; }
    EmptyContentView* emptyContentView() const { return emptyContentView_; }
    QTreeView* outlineView() const;

    // The delegate is held weakly: it is asked only while `lifetime` lives.
    // Setting it reloads the tree.
    void setDelegate(KXOutlineDelegate* delegate, QObject* lifetime);
    KXOutlineDelegate* delegate() const;

    // Forgets every answer and asks again from the root.
    void reloadData();
    // Adds the item's row to the selection and scrolls to it when the item is
    // on a row (in the tree and every branch above it open); otherwise nothing.
    void selectItem(OutlineItem item);
    void expandItem(OutlineItem item);
    // Opens the rows of the indexes, given parents before their children,
    // and lays the tree out once at the end rather than after each row.
    void expandRows(const std::vector<QModelIndex>& rows);
    void collapseItem(OutlineItem item);
    bool isItemExpanded(OutlineItem item) const;
    // The items of the selected rows, top to bottom.
    std::vector<OutlineItem> selectedItems() const;
    // The item of a row's index; nullptr for an invalid index.
    OutlineItem itemAtIndex(const QModelIndex& index) const;
    // The cell view on screen for the item in the column; none when the row is
    // off screen or the delegate gave none.
    QWidget* cellViewForItem(OutlineItem item, int column = 0) const;
    // A double click at a point of the tree's viewport.
    void doubleClickAt(const QPoint& viewportPoint);

    // Adds a column after the others; its settings join the view's.
    void addColumn(const std::shared_ptr<ColumnItem>& column);

    // The answers the tree gets (also the delegate-less defaults).
    int numberOfChildren(OutlineItem item);
    double heightOfRow(OutlineItem item);
    // The delegate's view for the cell, restyled, after outlineWillDisplayView.
    QWidget* viewForCell(int column, OutlineItem item);

    bool useNativeFont = false;
    KXColor backgroundColor;
    KXColor headerBackgroundColor;
    KXColor headerTextColor;
    KXColor rowBackgroundColor;
    KXColor rowTextColor;
    KXColor selectedRowBackgroundColor;
    KXColor selectedRowTextColor;
    KXColor tableGridColor;
    // The least row height when the view chooses it.
    double textHeight = 0;
    QFont font;
    std::shared_ptr<ColumnItem> mainColumn;
    std::vector<std::shared_ptr<ColumnItem>> columns;

    // The tree's own row height (20), which the view's choice starts from.
    double outlineRowHeight() const { return outlineRowHeight_; }
    GridType gridType() const { return gridType_; }
    const QColor& gridColor() const { return gridColor_; }
    QMenu* headerMenu() const { return headerMenu_; }

    // IProperty: the view's look and its columns' settings.
    DynPropertyList getProperties() override;

    // ColumnItemDelegate: the header menu's entry titled like the column
    // toggles its check mark.
    void columnHiddenDidChange(ColumnItem& column, bool isHidden) override;

private:
    friend class OutlineModel;
    friend class OutlineTreeView;

    void loadContent(const QSize& size);
    void configureColumn(ColumnItem& column);
    void restyle(QWidget* cellView, ColumnItem* column, OutlineItem item, int columnIndex);
    void applyColors();
    ColumnItem* columnAt(int column) const;

    QPointer<QWidget> view_;
    QPointer<EmptyContentView> emptyContentView_;
    OutlineTreeView* outlineView_ = nullptr;
    OutlineModel* model_ = nullptr;
    QMenu* headerMenu_ = nullptr;
    KXOutlineDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
    double outlineRowHeight_ = 20;
    GridType gridType_ = gridVertical;
    QColor gridColor_{Qt::transparent};
};

} // namespace quantelo
