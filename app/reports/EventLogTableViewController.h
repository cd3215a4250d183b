#pragma once

// The event log panel: the trading and connection events of a chosen day or
// range (the toolbar's period control), from this session's list and from
// the event log file of earlier sessions, newest first and coloured by kind.
// A load reads the file on the file's queue, keeps each event once (a file
// entry equal to one in memory is dropped) and those in the period (both
// ends included), and shows them on the main thread. "EVENTS_UPDATED" adds the session's events that
// no row shows, whatever the period: the rows shown stay, those read from the
// file and those of a session that has ended alike. Clear empties the view
// only; the session's events come back with its next event.
// The details button of a row opens the event in a popover; a double click,
// Return or the context menu's command opens its window. Main thread only.

#include "controls/pickers/DatePeriodControl.h"
#include "protocol/EventType.h"
#include "tables/panel/TableViewController.h"
#include "theme/KXColor.h"

#include <QDateTime>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;

namespace quantelo {

class EventItem;
class EventLogTableAdapter;
class PanelRegistry;
class TransientPopover;

class EventLogTableViewController : public TableViewController, public DatePeriodControlDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(EventLogTableViewController)

    using Events = std::vector<std::shared_ptr<const EventItem>>;

    static constexpr const char* kRegistryName = "EventLogTableViewController";
    static constexpr const char* kIdentifier = "panel.EventLog.NamePanel";

    explicit EventLogTableViewController(const PanelContext& context);
    ~EventLogTableViewController() override;

    // Fills the registry's "EventLogTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    // Made at creation: daily, then range; the period is not saved.
    DatePeriodControl* datePeriodControl = nullptr;
    // The popover of one event while it is open.
    QPointer<TransientPopover> infoPopover;
    QAction* clearItem = nullptr;
    QAction* showMessageInfoItem = nullptr;

    std::shared_ptr<EventLogTableAdapter> adapter() const { return adapter_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    // Loads asked for whose rows have not been shown yet.
    int loadsInFlight() const { return loadsInFlight_; }

    // ---- Own operations
    virtual void addPanelItemsToHeaderMenu();
    // The popover of the row's event at the point (table coordinates).
    virtual void showMessage(const RowItem* row, QPoint at);
    virtual void updateEvents();
    // The events of the closed interval, asynchronously; nothing unless both
    // dates are given.
    virtual void loadEvents(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
    void openEventMessageWindow(std::shared_ptr<const EventItem> event);
    // Takes out the rows that pass the filters; the events stay.
    void clearTableAction();
    // Opens the window of the first row of the context selection.
    void showMessageInfoAction();

    // The memory's events, then the file's that no memory event equals, of
    // those whose date lies in [from, to].
    static Events eventsOfPeriod(const Events& memory, const Events& file, Date from, Date to);
    // The end of a period the control gives: a day's last second covers its
    // last millisecond too.
    static QDateTime periodEnd(const QDateTime& to);
    // The text and background colours of an event type; none for the
    // table's own.
    static QuickTableDelegate::CellColors typeColors(EventType type);

    // ---- TableViewController
    void updateSubscriptions() override;
    // The rows shown stay (those read from the file too), made anew: their
    // dates read in the new zone.
    void timeZoneChanged() override;
    DynPropertyList getProperties() override;
    bool hasSettingsItem() const override { return false; }
    bool showsTotalsInContextMenu() const override { return false; }
    void quickTableDidReload(QuickTable& table) override;
    void quickTableRowClicked(QuickTable& table, RowItem& row) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;
    void quickTableButtonCellClicked(RowItem& row) override;
    void quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) override;
    void quickTableRowsDidChange(QuickTable& table) override;

    // ---- DatePeriodControlDelegate
    void datePeriodChanged(DatePeriodControl& control, const QDateTime& from, const QDateTime& to) override;

protected:
    void viewDidLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRows(const Events& events);
    // Adds a row for each event of the session's list that no row shows
    // (neither it nor its copy read from the file); answers whether any was
    // added. The filters and the table are left to the caller.
    bool addMemoryEvents();
    void closeInfoPopover();

    std::shared_ptr<EventLogTableAdapter> adapter_;
    QLabel* titleLabel_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    int loadsInFlight_ = 0;
    // Held by the panel alone; loads on the file queue keep it weakly.
    std::shared_ptr<EventLogTableViewController*> alive_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
