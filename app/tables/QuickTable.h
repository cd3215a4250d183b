#pragma once

#include "tables/QuickTableAdapter.h"
#include "tables/RowItem.h"

#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace quantelo {

class ColumnItem;
class QuickTableDelegate;

// The sort of a table: the identifier of the sort column and the direction.
struct QuickTableSortDescriptor {
    std::string key;
    bool ascending = true;
    bool operator==(const QuickTableSortDescriptor&) const = default;
};

// A table drawn by itself: one widget that paints its header, rows, totals row
// and grid with QPainter, fed by a QuickTableAdapter. Its row changes may be
// called from any thread; their work runs on the main thread, in call order.
// Everything else is main thread only.
class QuickTable : public QWidget, public QuickTableAdapterDelegate {
    Q_OBJECT

public:
    // The scroller width taken from the content with legacy scrollers.
    static constexpr double kScrollerWidth = 13;

    struct VisibleColumn {
        std::shared_ptr<ColumnItem> column;
        double x = 0;
        double width = 0;
    };

    explicit QuickTable(QWidget* parent = nullptr);
    ~QuickTable() override;

    void setAdapter(std::shared_ptr<QuickTableAdapter> adapter);
    std::shared_ptr<QuickTableAdapter> adapter() const;
    // Held weakly: the delegate outlives the table or clears itself.
    void setDelegate(QuickTableDelegate* delegate) { delegate_ = delegate; }
    QuickTableDelegate* delegate() const { return delegate_; }

    double rowHeight() const { return rowHeight_; }
    bool showHeader() const { return showHeader_; }
    void setShowHeader(bool show);
    bool showTotal() const { return showTotal_; }
    void setShowTotal(bool show);
    void setUsesLegacyScrollers(bool legacy);
    // The width the columns share: the widget's, less the scroller with legacy scrollers.
    double contentWidth() const;

    // Scales the visible columns' own widths to the content width; with a
    // total width of 0 the columns keep their own widths.
    void layoutColumns();
    const std::vector<VisibleColumn>& visibleColumns() const { return columns_; }
    // The rows shown: the adapter's filtered rows.
    std::vector<RowItemPtr> displayRows() const;
    // Selects the index-th shown row (from 1) alone; an index outside the
    // rows only clears the selection.
    void selectRow(int index);
    // The first row drawn at the top of the rows area.
    int startPoint() const { return startPoint_; }
    void setStartPoint(int row);
    // Rows that fit the rows area.
    int visibleRowCount() const;

    void setFilterString(const QString& text);
    const QuickTableSortDescriptor& sortDescriptor() const { return descriptor_; }
    void setSortDescriptor(QuickTableSortDescriptor descriptor);

    // Row changes, from any thread; each runs later on the main thread.
    void removeAllRows();
    void removeRowsWithObjects(std::vector<std::shared_ptr<const void>> objects);
    void removeRows(std::vector<RowItemPtr> rows);
    void setRows(std::vector<RowItemPtr> rows, bool resort);
    void scheduleRowsChange(std::vector<RowItemPtr> rows, bool resort);
    // The rows go to the front in their given order.
    void addRows(std::vector<RowItemPtr> rows, bool resort);
    void reloadIfNeeded();
    void reloadRowsIfNeeded(std::vector<RowItemPtr> rows);
    // At once, on the main thread: the row goes to the top.
    void insertRow(RowItemPtr row);

    // Re-sorts when asked and a sort column is set, recomputes the totals and redraws.
    void reloadData(bool resort, bool redrawAll, bool regroup);

    // The persisted state; decoding fails as a whole (false, nothing
    // changed) on a missing required key or a value of the wrong type.
    QJsonObject encodeState() const;
    bool decodeState(const QJsonObject& state);
    bool isGrouped() const { return isGrouped_; }
    const std::map<QString, bool>& openGroups() const { return openGroups_; }

    void didApplyFilter(QuickTableAdapter& adapter) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    template <typename Work>
    void onMainQueue(Work work);
    void paintTable(QPainter& painter);
    void paintRow(QPainter& painter, RowItem& row, double y, const QColor& background, const QColor& text);
    std::weak_ptr<QuickTableAdapter> adapterAtCall() const;

    // Guards only the adapter pointer, which other threads copy when they queue a change.
    mutable QMutex adapterLock_;
    std::shared_ptr<QuickTableAdapter> adapter_;
    QuickTableDelegate* delegate_ = nullptr;
    std::vector<VisibleColumn> columns_;
    QuickTableSortDescriptor descriptor_;
    double rowHeight_ = 22;
    bool showHeader_ = true;
    bool showTotal_ = false;
    bool legacyScrollers_ = false;
    int startPoint_ = 0;
    bool isGrouped_ = false;
    std::map<QString, bool> openGroups_;
    QString groupByIdentifier_;
};

} // namespace quantelo
