#pragma once

// The base of the table panels whose rows come from a report of the platform
// rather than from the live stores: a period control in the toolbar, and for
// the chosen period a request of the main account's report, whose reply
// becomes trades (the trades report) or orders (any other report) and one
// row each. Rows whose instrument the data cache does not know yet are shown
// at once and wait; the instrument is asked for once per request, and when
// instruments arrive (coalesced over a second) the waiting rows take their
// symbol and are redrawn.
//
// Every load is numbered: a reply is shown only while its number is the
// load in force, so an overtaken load, a reconnection or the panel's end
// drops it. Live rows (a trade just made) go through the table's queue
// behind the loads' changes, never twice for one operation, and those that
// come while a load waits for its reply are kept and put back beside the
// reply's rows: the platform may have made the reply before they happened.
// The request itself runs on the process's report queue and reads nothing of
// the panel: it is handed copies of what it needs.
//
// Threads: the panel, its loads, the waiting rows and every view change on
// the main thread; the reply's conversion on the thread that delivered it.
// Queued work holds the panel weakly and does nothing once it is gone.

#include "controls/pickers/DatePeriodControl.h"
#include "foundation/dates/DateUtils.h"
#include "protocol/ReportsType.h"
#include "protocol/SymbolID.h"
#include "tables/engine/model/RowItem.h"
#include "tables/panel/TableViewController.h"

#include <QDateTime>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quantelo {

class Alert;
class EmptyContentView;
class MarketOperation;
class Order;
class SerialQueue;
class Trade;

class ReportTableViewController : public TableViewController, public DatePeriodControlDelegate {
public:
    using Operations = std::vector<std::shared_ptr<const MarketOperation>>;

    explicit ReportTableViewController(const PanelContext& context);
    ~ReportTableViewController() override;

    // The trades report and the orders history report.
    static constexpr std::int64_t tradesReportID = 117;
    static ReportsType tradesReport() { return {tradesReportID, "Trades Report"}; }
    static ReportsType orderBookReport() { return {141, "Order Book Report"}; }

    // The queue every report table's requests run on, one after another.
    static const std::shared_ptr<SerialQueue>& reportQueue();

    // The report asked for; the orders history until a panel says otherwise.
    ReportsType reportsTableType = orderBookReport();
    // Made at creation: daily, then range; saved as "datePeriodControl".
    DatePeriodControl* datePeriodControl = nullptr;
    // The last message about an unknown instrument, while it is open.
    QPointer<Alert> alert;
    // An update of the waiting rows is due.
    bool updateInstrumentInProcess = false;
    // The rows of the shown report whose instrument was not known, by its id.
    std::unordered_map<SymbolID, std::vector<RowItemPtr>> waitingMarketOperations;

    // The load in force (its number); none once it was cancelled.
    std::optional<std::uint64_t> reportOperation() const { return reportOperation_; }
    // The loading cover over the rows area.
    EmptyContentView* loadingView() const { return loadingView_; }

    // ---- Own operations
    // Sent with every request as its technical-report flag.
    virtual bool isTechnicalReport() const { return false; }
    virtual void scheduleWaitingSymbolsUpdate();
    virtual void applyWaitingSymbols();
    virtual void showLoading();
    virtual void hideLoading();
    // A new load: the one before is dropped, the rows are removed and the
    // request goes to the report queue.
    virtual void startReportOperation(const std::optional<QDateTime>& from,
                                      const std::optional<QDateTime>& to);
    // Sends one request for the period under the load number (none: a request
    // of its own, shown only while no load is in force). Nothing is sent
    // without a main account, both dates and the server's time zone.
    virtual void requestReport(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to,
                               std::optional<std::uint64_t> operation);
    // After a request was sent (main thread).
    virtual void didRequestReport() {}
    // The row of a report's trade or order, made with the adapter's columns.
    virtual RowItemPtr makeTradeRow(const std::shared_ptr<const Trade>& trade);
    virtual RowItemPtr makeOrderRow(const std::shared_ptr<const Order>& order);

    // The period of the control's type (daily when it has none).
    std::pair<QDateTime, QDateTime> currentInterval() const;
    // Whether a live operation made then belongs to the period shown: a
    // range's up to its end, another period's from its start (a reconnect's
    // transfer tells of the session's older operations again).
    bool periodTakes(Date created) const;

    // ---- TableViewController
    void updateSubscriptions() override;
    void timeZoneChanged() override;
    void showInstrumentNotAvailable() override;
    void encode(nlohmann::ordered_json& object) override;
    // Fails without a readable "datePeriodControl".
    void initFromDecoder(const nlohmann::json& object) override;
    // Loads the control's period for the new time zone.
    virtual void reloadRows();

    // ---- DatePeriodControlDelegate
    void datePeriodChanged(DatePeriodControl& control, const QDateTime& from, const QDateTime& to) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    // A live operation's row goes on top, after the table's changes asked
    // before it, unless a row of the same id is shown already. While a load
    // waits for its reply, the row is kept for the reply too.
    void showLiveRow(RowItemPtr row);
    // Every row of the order leaves, also from a reply still to come.
    void removeRowsOfOrder(std::int64_t orderID);
    // The id that makes two rows one operation (a trade's id): a live row
    // whose id is shown is not shown again. None: every live row is shown.
    virtual std::optional<std::int64_t> rowIdentity(const RowItem& row) const;
    // Of the live rows that came while a load waited for its reply (oldest
    // first), those the reply's rows do not list, newest first: they go on
    // top of the reply's rows. By default a live row is listed when a row of
    // the reply has its id; a row without one is left to the reply.
    virtual std::vector<RowItemPtr> liveRowsNotListed(const std::vector<RowItemPtr>& listed,
                                                      const std::vector<RowItemPtr>& live) const;
    // The rows of the reply just shown and the live rows kept beside them
    // (newest first); none when a load starts or the session reconnects.
    virtual void reportRowsShown(const std::vector<RowItemPtr>& /*listed*/,
                                 const std::vector<RowItemPtr>& /*kept*/) {}
    // From a load's start until its reply is shown.
    bool loadsReport() const { return keepsLiveRows_; }
    // The panel menu's column items (restore, settings) in the header menu
    // too, once each.
    void copyColumnItemsToHeaderMenu();

private:
    struct Reply;
    void didReconnect();
    void replyArrived(const std::shared_ptr<Reply>& reply);

    // Starts keeping live rows for the reply of a load just asked for.
    void keepLiveRows();

    std::optional<std::uint64_t> reportOperation_;
    std::uint64_t nextOperation_ = 0;
    // From a load's start until its reply is shown: the live rows that came
    // meanwhile, and the orders removed meanwhile.
    bool keepsLiveRows_ = false;
    std::vector<RowItemPtr> liveRows_;
    std::vector<std::int64_t> removedOrders_;
    // The rows the table shows once its queued changes are in, by their
    // order (0: a row of none), with the ids of those that have one: a live
    // row is looked up among the ids, and an order's rows leave by this
    // index, never by a look through every row.
    struct ShownOrder {
        std::vector<std::weak_ptr<RowItem>> rows;
        std::vector<std::int64_t> identities;
    };
    std::unordered_map<std::int64_t, ShownOrder> shownOrders_;
    std::unordered_set<std::int64_t> shownIdentities_;
    // Notes a row the table is to show; false, nothing noted, when a row of
    // its id is shown already, unless it is a reply's row (`listed`), shown
    // whatever the ids.
    bool noteShownRow(const RowItemPtr& row, bool listed);
    void forgetShownRows();
    EmptyContentView* loadingView_ = nullptr;
    // Held by the panel alone; queued work keeps it weakly.
    std::shared_ptr<ReportTableViewController*> alive_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
