#pragma once

#include "controls/views/ChartMouseEvent.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableSortDescriptor.h"
#include "tables/engine/view/TableGroup.h"
#include "tables/filters/TableFilteringManager.h"
#include "theme/KXColor.h"

#include <nlohmann/json.hpp>

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QPainter;

namespace quantelo {

class ColorDoubleDynProperty;
class ColorDynProperty;
class DynProperty;
class ColumnItem;
class QuickTableBackRenderer;
class QuickTableBaseRenderer;
class QuickTableButtonRenderer;
class QuickTableGridRenderer;
class QuickTableHeaderRenderer;
class QuickTableScrollRenderer;
class QuickTableDelegate;
class QuickTableRenderer;
class TablePanelHooks;
class TableSnapshot;

// The grid lines a table draws; stored as its raw value.
enum class GridType { none = 0, verticalHorizontal = 1, vertical = 2, horizontal = 3 };

// A table drawn by itself: one widget that paints its header, rows, totals row
// and grid with QPainter, fed by a QuickTableAdapter. Its row changes may be
// called from any thread; their work runs on the main thread, in call order.
// Everything else is main thread only.
class QuickTable : public QWidget, public QuickTableAdapterDelegate, public ColumnItemDelegate {
    Q_OBJECT

public:
    // The width of an overlay scroller, drawn over the rows' right edge.
    static constexpr double kScrollerWidth = 13;

    struct VisibleColumn {
        std::shared_ptr<ColumnItem> column;
        double x = 0;
        double width = 0;
    };

    explicit QuickTable(QWidget* parent = nullptr);
    ~QuickTable() override;

    // The session's centre: the table repaints when the trading lock changes.
    // None (the default): it does not follow the lock.
    void setNotifications(const std::shared_ptr<NotificationCenter>& center);
    // What the panel the table sits in answers (its header above the table,
    // the quotes its panels follow); none (the default): the table stands alone.
    void setPanelHooks(std::shared_ptr<const TablePanelHooks> hooks) { panelHooks_ = std::move(hooks); }
    const TablePanelHooks* panelHooks() const { return panelHooks_.get(); }

    void setAdapter(std::shared_ptr<QuickTableAdapter> adapter);
    std::shared_ptr<QuickTableAdapter> adapter() const;

    // The delegate is held weakly: either a shared delegate, or one that lives
    // as long as the QObject `lifetime` (a panel that is its own delegate).
    void setDelegate(const std::shared_ptr<QuickTableDelegate>& delegate);
    void setDelegate(QuickTableDelegate* delegate, QObject* lifetime);
    // The delegate while it lives; none otherwise.
    std::shared_ptr<QuickTableDelegate> delegate() const;

    double rowHeight() const { return rowHeight_; }
    double headerHeight() const { return headerHeight_; }
    bool showHeader() const { return showHeader_; }
    void setShowHeader(bool show);
    bool showTotal() const { return showTotal_; }
    void setShowTotal(bool show);
    // With legacy scrollers the scroll bar is always shown beside the rows.
    // The table follows its style (transient scroll bars are overlay ones)
    // until a legacy choice is set.
    void setUsesLegacyScrollers(bool legacy);
    bool usesLegacyScrollers() const;
    // The scroller's width: with legacy scrollers the style's scroll-bar
    // extent, else kScrollerWidth.
    double scrollerWidth() const;
    // The width the columns share: the widget's, less the scroller with legacy scrollers.
    double contentWidth() const;

    // Lays out the header, rows and scroller areas and scales the visible
    // columns' own widths to the content width; with a total width of 0 the
    // columns keep their own widths.
    void layoutColumns();
    // The content width at which every visible column shows its title and
    // the texts of the rows last drawn whole, the columns keeping their
    // proportions; never less than the content width.
    double contentWidthForWholeTexts() const;
    // What the shown tables inside `view` lack at most to show their texts
    // whole (each drawn once first, so that its cells know their room).
    static double widthShortOfWholeTexts(QWidget& view);
    const std::vector<VisibleColumn>& visibleColumns() const { return columns_; }
    // The areas of the last layout, in widget coordinates.
    const QRectF& headerRect() const { return headerRect_; }
    const QRectF& rowsRect() const { return rowsRect_; }
    const QRectF& scrollRect() const { return scrollRect_; }
    // The scroller's area inset by `scrollPadding` on both axes.
    const QRectF& scrollPaddingRect() const { return scrollPaddingRect_; }
    double scrollPadding = 3;
    // The rows shown: the adapter's filtered rows, and with `displayTrades`
    // in a table of trade sub-rows the sub-rows of expanded rows under them.
    std::vector<RowItemPtr> displayRows() const;
    // At most `count` of them from the `first`th on (from 0): the rows above
    // are counted, not gathered, so a frame's work does not grow with them.
    std::vector<RowItemPtr> displayRows(int first, int count) const;
    // How many rows are shown, counted without gathering them.
    int displayRowCount() const;
    // The rows followed by the sub-rows of the expanded ones, newest first.
    static std::vector<RowItemPtr> withSubRows(std::span<const RowItemPtr> rows);
    // Selects the index-th shown row (from 1) alone; an index outside the
    // rows only clears the selection.
    void selectRow(int index);
    // The scroll position in rows from the top, fractional.
    double startPoint() const;
    void setStartPoint(double row);
    // Rows that fit the rows area.
    int visibleRowCount() const;
    // The lines shown: rows, or in a grouped table headers and open groups' rows.
    int rowsCount() const { return rowsCount_; }
    void recountRows();
    QuickTableRenderer& renderer() const { return *renderer_; }
    // Paints the table, group band, row and cell backgrounds under the rows renderer.
    QuickTableBackRenderer& backRenderer() const { return *backRenderer_; }
    QuickTableScrollRenderer& scrollRenderer() const { return *scrollRenderer_; }
    QuickTableHeaderRenderer& headerRenderer() const { return *headerRenderer_; }
    QuickTableButtonRenderer& buttonRenderer() const { return *buttonRenderer_; }
    QuickTableGridRenderer& gridRenderer() const { return *gridRenderer_; }

    // A pointer event in table coordinates (x taken as its absolute value),
    // with nothing asked of the table yet; the place goes to `cursorPosition`.
    virtual ChartMouseEvent makeMouseEvent(const QSinglePointEvent& event);
    // The renderers in the order mouse events are offered to them: scroller,
    // header, buttons, backgrounds, grid, rows.
    virtual std::array<QuickTableBaseRenderer*, 6> renderers() const;
    // Each offers the event to the renderers in order until one handles it,
    // and answers whether one did.
    virtual bool dispatchMouseDown(ChartMouseEvent& event);
    virtual bool dispatchRightMouseDown(ChartMouseEvent& event);
    virtual bool dispatchMouseUp(ChartMouseEvent& event);
    virtual bool dispatchMouseMoved(ChartMouseEvent& event);
    virtual bool dispatchMouseDragged(ChartMouseEvent& event);
    virtual bool dispatchScrollWheel(ChartMouseEvent& event);
    QPointF cursorPosition;
    // When the last scroll-wheel event came, in seconds since the epoch.
    double lastScrollEventTime = 0;
    // A renderer handled the last pointer move: the next unhandled one
    // refreshes once more to clear the hover effects.
    bool needRedraw = false;

    // Sets the adapter's quick-filter text, lower-cased; none clears it.
    virtual void setFilterString(const std::optional<QString>& text);
    const QuickTableSortDescriptor& sortDescriptor() const { return descriptor_; }
    void setSortDescriptor(QuickTableSortDescriptor descriptor);

    // Groups the filtered rows by the column's grouping value; an unknown
    // identifier changes nothing.
    virtual void groupRows(const QString& identifier);
    virtual void clearGrouping();
    // Makes the visible column the sort column and reloads sorted; from
    // another thread the work is posted to the main thread.
    virtual void sortByColumn(const std::string& identifier, bool ascending);
    virtual void applySortDescriptor(const std::optional<QuickTableSortDescriptor>& descriptor);
    virtual void prepareRows(bool sort, bool regroup);
    // One deferred reload 200 ms later; requests while one is pending merge into it.
    virtual void scheduleReload(bool redrawAll);
    bool isReloading() const { return isReloading_; }
    bool reloadIsScheduled() const { return timerScheduled_; }
    void setIsGrouped(bool grouped);
    void setGroupByIdentifier(const QString& identifier) { groupByIdentifier_ = identifier; }

    bool displayTrades = false;
    bool allowLeftMouseSelection = true;
    bool allowRightMouseSelection = true;
    double rowTextOffset = 8;

    // The header's gestures: resizing two columns at their boundary, moving
    // a column by drag, sorting by a click on a title; and whether a column's
    // filter item is enabled even without rows to filter.
    bool allowResizeColumns = true;
    bool allowResortColumns = true;
    bool allowHeaderSelection = true;
    bool alwaysFilterColumns = false;
    QFont headerFont;
    // Puts the adapter's columns in their column order (stable) and lays out.
    void sortColumnsByOrder();

    // In test mode the panel gives the table a snapshot, which every draw pass
    // fills with the drawn columns and rows and publishes as JSON text in the
    // table's accessible description.
    std::shared_ptr<TableSnapshot> tableTestObject;

    // Set by panels whose cells show a dashed frame under the pointer.
    bool needCellDashBorder = false;
    // With `needCellDashBorder` the table follows the pointer with no button
    // down, entering and leaving included; without it the table stops
    // following it until its next resize.
    void resetTrackingArea();

    // Follows the colour theme in force: colours still as the palette gave
    // them take the palette's new colours, colours the user chose stay, and
    // the table is redrawn. Runs on every change of the theme.
    virtual void applyAppearance();

    // The placeholder shown over the rows area when there is nothing to show.
    QWidget* emptyContentView() const { return emptyContentView_; }
    bool emptyContentIsHidden() const { return emptyContentIsHidden_; }
    // Stores the value; a change reaches the placeholder later, on the main
    // queue, even when made on the main thread.
    void setEmptyContentIsHidden(bool hidden);

    // The header's context menu; its column items are built by the table panel.
    QMenu* headerMenu() const { return headerMenu_; }
    std::vector<std::string> menuItemTitles;
    // The filtering item at the top of the header menu, made on first use.
    QAction* filteringMenu();
    // Fills the header menu: the filtering item and a separator once, then an
    // item per available column among the identifiers ("SEPARATOR_ITEM_IDENTIFIER"
    // gives a separator), checked while shown, and a closing separator.
    void buildHeaderMenu(const std::vector<std::string>& identifiers);
    // Shows or hides the column of a header-menu item; an item whose column is
    // gone only refreshes the visible columns.
    void toggleColumnFromMenu(QAction* item);
    // After a column was shown or hidden: its item's check mark, the visible
    // columns, the placeholder and an equal share of the content width.
    void columnHiddenChanged(ColumnItem& column, bool isHidden);
    // Orders the columns by the first position of their identifier in the
    // list, stably; columns not in the list keep their order.
    void applyColumnOrder(const std::vector<std::string>& identifiers);
    // The table's settings: grid style and the eight colour rows, then the
    // settings of its available columns (working order, or the order the
    // adapter added them in for the defaults).
    std::vector<std::shared_ptr<DynProperty>> colorProperties(bool isDefault);
    GridType gridType = GridType::none;

    void columnHiddenDidChange(ColumnItem& column, bool isHidden) override;
    void columnAppearanceDidChange(ColumnItem& column) override;

    // Re-sorts and regroups every `autoresortingPeriod` milliseconds, the first
    // time at once; a second start replaces the first.
    void startAutoresortingTimer();
    void stopAutoresortingTimer();
    bool autoresortingTimerIsActive() const { return autoresortingTimer_.isActive(); }
    bool allowAutoResorting = false;
    int autoresortingPeriod = 2000;

    // The second table of a panel: its header and selected-row colour keys
    // take the suffix ".secondary". Setting it rebuilds the colour properties.
    bool isSecondary() const { return isSecondary_; }
    void setIsSecondary(bool secondary);

    // Row changes, from any thread; each runs later on the main thread.
    void removeAllRows();
    // Removes every row of a market operation of that order, the rest in order.
    void removeRowsForOrderID(std::int64_t orderID);
    // Removes the given rows of that order (those still in the table, and
    // of that order then), the rest in order, without looking through the
    // others: each is found from the top. The view follows as it follows
    // insertRow, at the cost of the rows removed, while the rows are as the
    // last filter and grouping passes left them; otherwise by a whole pass.
    void removeRowsOfOrder(std::int64_t orderID, std::vector<RowItemPtr> rows);
    void removeRowsWithObjects(std::vector<std::shared_ptr<const void>> objects);
    void removeRows(std::vector<RowItemPtr> rows);
    void setRows(std::vector<RowItemPtr> rows, bool resort);
    void scheduleRowsChange(std::vector<RowItemPtr> rows, bool resort);
    // The rows go to the front in their given order.
    void addRows(std::vector<RowItemPtr> rows, bool resort);
    // Refreshes the cells of every row, or of the given rows (and their
    // sub-rows). Refreshes asked before the main thread runs the first of them
    // are merged into one refresh pass in its place. A pass in which no row
    // changes its group totals again only the groups of changed rows, or
    // follows each row in its totals rows when the adapter's totals add up,
    // and redraws. A row moved to another group, every row refreshed, or a
    // filter pass since the last grouping makes it a whole reload pass.
    void reloadIfNeeded();
    void reloadRowsIfNeeded(std::vector<RowItemPtr> rows);
    // At once, on the main thread: the row goes to the top. The view takes
    // it in as a whole filter, grouping and totals pass would, at the cost of
    // the one row; a pass running takes it in instead, and one pending
    // groups and totals it.
    void insertRow(RowItemPtr row);

    // The reload pass: sorts when asked, regroups, recomputes the totals and
    // redraws. Inside a running pass a request without resort becomes one
    // deferred pass; while one is pending it is dropped. From another thread
    // the pass is posted to the main thread and the call returns at once.
    virtual void reloadData(bool resort, bool redrawAll, bool regroup);

    // The persisted state, keys in their stored order. Writing sorts the
    // adapter's columns by their column order first.
    nlohmann::ordered_json encodeState();
    // Decoding fails as a whole (false, nothing changed) on a missing required
    // key or a value of the wrong type.
    bool decodeState(const nlohmann::ordered_json& state);
    bool isGrouped() const { return isGrouped_; }
    const QString& groupByIdentifier() const { return groupByIdentifier_; }
    const std::vector<TableGroup>& tableGroups() const { return tableGroups_; }
    // Takes groups as a saved table left them (their names and open states,
    // which the next grouping keeps) and recounts the rows.
    void setTableGroups(std::vector<TableGroup> groups);
    bool isGroupAscending = false;
    // Read from a persisted state for the table panel to apply.
    const TableFilteringManager& filteringManagerRestored() const { return filteringManagerRestored_; }
    const std::optional<std::vector<std::string>>& columnsListRestored() const {
        return columnsListRestored_;
    }

    // Colours of the theme in force; each pair holds the palette colour read
    // at construction in both halves until a colour property edits it.
    KXColor backgroundColor;
    KXColor gridColor;
    KXColor rowTextColor;
    KXColor rowBackgroundColor;
    KXColor rowAlternativeBackgroundColor;
    KXColor rowAlternativeTextColor;
    KXColor selectedRowBackgroundColor;
    KXColor rightClickSelectedRowBackgroundColor;
    KXColor selectedRowTextColor;
    KXColor totalBackgroundColor;
    KXColor totalTextColor;
    KXColor headerBackgroundColor;
    KXColor headerTextColor;
    bool allowAlternativeRows = true;

    // The colour settings of the table, rebuilt by setIsSecondary.
    std::shared_ptr<ColorDoubleDynProperty> columnsHeaderColorsDynProperty;
    std::shared_ptr<ColorDynProperty> rightClickColorsDynProperty;
    std::shared_ptr<ColorDoubleDynProperty> totalColorsDynProperty;
    std::shared_ptr<ColorDoubleDynProperty> alternativeRowDynProperty;
    std::shared_ptr<ColorDoubleDynProperty> selectedRowDynProperty;

    void didApplyFilter(QuickTableAdapter& adapter) override;

Q_SIGNALS:
    // A reload pass has finished.
    void reloaded(bool redrawAll);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename Work>
    void onMainQueue(Work work);
    void setupColorProperties();
    void observeNotifications();
    NotificationBlock hopToMainThread(std::function<void(QuickTable&)> work);
    // Routes the header menu's column items to toggleColumnFromMenu.
    void connectHeaderMenu();
    // After a pointer move a renderer handled: the layout, the drawing and
    // the pointer's shape.
    void refreshAfterMove();
    void updateCursorShape();
    void paintTable(QPainter& painter);
    void finishPass(bool redrawAll);
    // The end of every change of the rows: the layout, the selection bound
    // again when next read, the lines counted, the scroll position kept in
    // bounds, a redraw and `reloaded`.
    void finishRowsChange(bool redrawAll);
    // With a reload pass due, which groups and totals every row: the rows
    // shown are as a filter pass leaves them until it runs.
    void showAsFilterPassLeaves();
    std::weak_ptr<QuickTableAdapter> adapterAtCall() const;
    void requestRefresh(std::vector<RowItemPtr> rows, bool allRows);
    void refreshPendingRows();
    std::optional<std::string> groupKeyOf(const RowItem& row, const ColumnItem* column) const;

    // Guards the adapter pointer's writes (main thread) against the copies
    // other threads take when they queue a change; the main thread, its only
    // writer, reads it without the lock, so it is not declared guarded.
    mutable Mutex adapterLock_;
    std::shared_ptr<QuickTableAdapter> adapter_;
    // Rows other threads asked to refresh, kept until the one posted refresh pass runs.
    Mutex refreshLock_;
    std::vector<RowItemPtr> refreshRows_ GUARDED_BY(refreshLock_);
    bool refreshAllRows_ GUARDED_BY(refreshLock_) = false;
    bool refreshPosted_ GUARDED_BY(refreshLock_) = false;
    std::weak_ptr<QuickTableDelegate> sharedDelegate_;
    QuickTableDelegate* objectDelegate_ = nullptr;
    QPointer<QObject> objectDelegateLifetime_;
    std::vector<VisibleColumn> columns_;
    QRectF headerRect_;
    QRectF rowsRect_;
    QRectF scrollRect_;
    QRectF scrollPaddingRect_;
    QuickTableSortDescriptor descriptor_;
    double rowHeight_ = 22;
    double headerHeight_ = 22;
    bool showHeader_ = true;
    bool showTotal_ = true;
    std::optional<bool> legacyScrollers_;
    QuickTableRenderer* renderer_ = nullptr;
    std::shared_ptr<const TablePanelHooks> panelHooks_;
    std::unique_ptr<QuickTableBackRenderer> backRenderer_;
    std::unique_ptr<QuickTableScrollRenderer> scrollRenderer_;
    std::unique_ptr<QuickTableHeaderRenderer> headerRenderer_;
    std::unique_ptr<QuickTableButtonRenderer> buttonRenderer_;
    std::unique_ptr<QuickTableGridRenderer> gridRenderer_;
    int rowsCount_ = 0;
    bool isReloading_ = false;
    bool timerScheduled_ = false;
    bool isSecondary_ = false;
    QWidget* emptyContentView_ = nullptr;
    bool emptyContentIsHidden_ = true;
    QMenu* headerMenu_ = nullptr;
    QAction* filteringMenu_ = nullptr;
    bool doubleClickUpPending_ = false;
    QTimer autoresortingTimer_;
    bool isGrouped_ = false;
    std::vector<TableGroup> tableGroups_;
    // The index in tableGroups_ of each group by its grouping text, as the last grouping left them.
    std::unordered_map<std::string, std::size_t> groupIndexByKey_;
    // The row insertRow put on top of the rows shown, in its group and totals.
    void placeInsertedRow(const RowItemPtr& row);
    // The rows leave the adapter's rows and the view as a filter, grouping
    // and totals pass would leave them, at the cost of those rows.
    void takeOutRows(const std::vector<RowItemPtr>& rows);
    // The rows just taken out of the rows shown leave their groups (a group
    // left empty goes) and its totals; false, nothing changed, when a row
    // is not in the group its grouping text names (a grouping pass tells).
    bool takeOutOfGroups(const std::vector<RowItemPtr>& rows);
    // Tells the delegate the rows shown changed, and how they are filtered.
    void tellRowsChanged(const QuickTableAdapter& adapter);
    // False once the rows were filtered again after the last grouping: the
    // quick filter does not regroup, so the groups may hold other rows.
    bool groupsFollowFilter_ = false;
    QString groupByIdentifier_;
    TableFilteringManager filteringManagerRestored_;
    std::optional<std::vector<std::string>> columnsListRestored_;
    // The palette's colour of each colour field as last read, to tell the
    // fields that still follow the palette from those the user chose.
    std::array<QColor, 13> paletteColours_;
    ObserverRegistration themeObserver_;
    ObserverRegistration tradingLockObserver_;
};

} // namespace quantelo
