#pragma once

// The time and sales panel: the tape of one instrument, newest rows at the
// top. The toolbar holds the instrument selector; the table has no sorting,
// grouping, totals, filter or selection. Trade rows are coloured by where
// they printed against the spread; showing a bid, ask or bid×ask column adds
// quote rows coloured by tick. Where the instrument's quote route reports
// counterparties the Buyer and Seller columns replace the Source column.
//
// Quotes: the quote callbacks (on "trade_queue") read nothing of the panel:
// they post a copy of the quote and the print to the main thread, holding the
// feed weakly; the feed makes the rows there and a 300 ms timer on the main
// thread flushes them into the table. Everything else runs on the main thread.

#include "cache/IQuoteListener.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "lookup/SelectInstrumentView.h"
#include "market/timesales/TimeSalesFeed.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/panel/TableViewController.h"
#include "theme/KXColor.h"
#include "theme/branding/TimeSalesInfoData.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace quantelo {

class PanelRegistry;
class TimeSalesTableAdapter;

// What the panel is handed besides its context.
struct TimeSalesPanelServices {
    // The branding's forbidden time and sales columns.
    std::vector<TimeSalesInfoData> forbiddenColumns;
};

class TimeSalesTableViewController : public TableViewController,
                                     public IQuoteListener,
                                     public SelectInstrumentViewDelegate,
                                     public ColumnItemDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(TimeSalesTableViewController)

    using SizeInType = TimeSalesFeed::SizeInType;

    static constexpr const char* kRegistryName = "TimeSalesTableViewController";
    static constexpr const char* kIdentifier = "panel.timesales";
    static constexpr const char* kAggregateItem = "panel.time&sales.AggregateSize";
    static constexpr const char* kClearItem = "panel.time&sales.ClearTable";
    static constexpr std::chrono::milliseconds kFlushInterval{300};

    explicit TimeSalesTableViewController(const PanelContext& context, TimeSalesPanelServices services = {});
    ~TimeSalesTableViewController() override;

    // ---- Views and menus
    QPointer<SelectInstrumentView> instrumentView;
    QMenu* tableMenu = nullptr;
    QAction* aggregateItem = nullptr;
    QAction* clearItem = nullptr;

    // ---- State (the feed keeps the rest)
    int selectedTimeFormatIndex = 0;
    // The columns whose showing turns quote rows on.
    const std::vector<std::string> level1QuoteKeys;

    // The text and background colours of each class of row.
    KXColor aboveAskTextColor;
    KXColor aboveAskBackgroundColor;
    KXColor upTickTextColor;
    KXColor upTickBackgroundColor;
    KXColor downTickTextColor;
    KXColor downTickBackgroundColor;
    KXColor quotesTextColor;
    KXColor quotesBackgroundColor;
    KXColor atAskTextColor;
    KXColor atAskBackgroundColor;
    KXColor atBidTextColor;
    KXColor atBidBackgroundColor;
    KXColor belowBidTextColor;
    KXColor belowBidBackgroundColor;
    KXColor betweenSpreadTextColor;
    KXColor betweenSpreadBackgroundColor;

    TimeSalesFeed& feed() const { return *feed_; }
    std::shared_ptr<TimeSalesTableAdapter> adapter() const { return adapter_; }

    // One tick of the flush timer (tests call it themselves).
    void flushTimerFired();
    // Removes every row; the feed forgets the rows still to come, the merge
    // target and the tick reference with them.
    void emptyTable();
    // Whether the instrument's quote route reports counterparties; shows
    // Buyer and Seller, or Source, to match.
    void updateCounterpartyAvailability(const std::shared_ptr<const SymbolInfo>& symbol);
    // The panel's name with the instrument's full name after it.
    QString titleWithInstrument() const;

    // ---- Actions
    void aggregateMenuItemClicked();
    void clearTableViewMenuItemClicked();
    void showInstrumentLookup() override;
    // The application setting of quantities in lots changed: every row's
    // record takes the unit again.
    void quantytiInLotsChangedInPreferences();

    // ---- Quotes (library queue)
    std::vector<KXSubscriptionType> subscriptionTypes() const override {
        return {KXSubscriptionType::quoteLevel3, KXSubscriptionType::quoteLevel1};
    }
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) override;

    // ---- Instrument
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void updateSymbolSelector(const SymbolID& symbolID) override;

    // ---- Table panel
    bool showsTotalsInContextMenu() const override { return false; }
    bool clearsRowsOnReconnect() const override { return true; }
    void updateAfterReconnect() override;
    void accountLinkChanged() override;
    void changeColorTheme() override;
    void updateRowsCount() override;
    void quickTableColumnVisibilityChanged(QuickTable& table, QAction* item) override;
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;
    // The column's own setting showed or hid a level 1 column.
    void columnHiddenDidChange(ColumnItem& column, bool isHidden) override;

    // ---- Settings
    DynPropertyList getProperties() override { return timeSalesProperties(false); }
    DynPropertyList getDefaultProperties() override { return timeSalesProperties(true); }
    DynPropertyList timeSalesProperties(bool isDefault);

    // The account of the workspace toolbar; none without one.
    AccountPtr toolbarAccount() const;

protected:
    void viewDidLoad() override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;

private:
    // On the library's queue: hands the arrival to the main thread.
    void arrive(TimeSalesFeed::Arrival arrival);
    void buildMenus();
    void rebuildHeaderMenu();
    bool counterpartiesReported(const SymbolInfo& symbol) const;
    // Sets the unit of every row's record from the feed's rule.
    void applySizeUnitToRows();

    TimeSalesPanelServices services_;
    std::shared_ptr<TimeSalesTableAdapter> adapter_;
    std::shared_ptr<TimeSalesFeed> feed_;
    // What the quote callbacks hold: the feed, weakly.
    const std::weak_ptr<TimeSalesFeed> weakFeed_;
    // The arrivals on their way to the main thread, and whether a task that
    // takes them is posted.
    struct Inbox {
        Mutex mutex;
        std::vector<TimeSalesFeed::Arrival> arrivals GUARDED_BY(mutex);
        bool posted GUARDED_BY(mutex) = false;
    };
    const std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    QTimer* updateTimer_ = nullptr;
    std::vector<ObserverRegistration> observers_;
};

// Fills the registry's "TimeSalesTableViewController" slot: fresh panels and
// panels from their encoding, with the branding's forbidden columns.
bool registerTimeSalesPanel(PanelRegistry& registry);

} // namespace quantelo
