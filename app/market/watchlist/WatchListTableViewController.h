#pragma once

// The watchlist panel: one of the user's named symbol lists as a table, a row
// per instrument and a column per quote field, with live quotes. The toolbar
// holds the add button (the instrument lookup) and the list pop-up, whose
// entries choose, create, rename and delete lists; the context menu removes
// the right-clicked rows, adds symbols, clears the list and offers the list
// pop-up's menu; a double click opens an order entry; Return opens the quick
// symbol entry. The lists belong to the context's WatchListManager; every
// open watchlist panel follows their changes and keeps its own current list.
//
// Quotes: the quote and trade calls (on "trade_queue") only note the symbol;
// a 300 ms timer on "trade_queue" hands the rows of the noted symbols to the
// table in one refresh, and refreshes every row once a second while the
// next-funding column shows. One mutex guards the noted symbols and the rows
// by symbol; the main thread changes the rows and never waits for the trade
// queue. Everything else runs on the main thread.

#include "cache/IQuoteListener.h"
#include "controls/views/CustomMenuItemDelegate.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "market/watchlist/WatchListQuoteFeed.h"
#include "market/watchlist/WatchListSymbolLists.h"
#include "tables/panel/TableViewController.h"
#include "theme/branding/QuoteInfoData.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace quantelo {

class Alert;
class CustomMenuItem;
class KXAddButton;
class PanelRegistry;
class TimerSource;
class WatchListTableAdapter;

// What the panel is handed besides its context. Empty members do the plain
// thing noted.
struct WatchListPanelServices {
    // The branding's forbidden watchlist columns.
    std::vector<QuoteInfoData> forbiddenColumns;
    // Opens an order entry panel for the instrument; none opens nothing.
    std::function<void(const std::shared_ptr<const SymbolInfo>&)> openOrderEntry;
    // Opens the instrument lookup for the panel, whose choice comes back
    // through addSymbols; none runs the lookup window over the data cache.
    std::function<void(WatchListTableViewController&)> showInstrumentLookup;
    // Shows a filled alert (the name dialog and its error, the confirmations,
    // the row-limit alert) and answers it through its handlers; none shows
    // it over the panel's window.
    std::function<void(Alert&)> presentAlert;
    // Shows the quick symbol entry; none shows it as a popover at the add
    // button (at the panel's top left with the toolbar hidden).
    std::function<void(SelectInstrumentView&)> presentSymbolEntry;
};

class WatchListTableViewController : public TableViewController,
                                     public IQuoteListener,
                                     public CustomMenuItemDelegate,
                                     public SelectInstrumentViewDelegate,
                                     public InstrumentLookupViewControllerDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(WatchListTableViewController)

    static constexpr const char* kRegistryName = "WatchListTableViewController";
    static constexpr const char* kIdentifier = "panel.watchlist";
    static constexpr const char* kCurrentListNameKey = "currentListName";
    static constexpr const char* kInstrumentColumn = "panel.watchlist.Instrument";
    static constexpr const char* kFundingColumn = "panel.watchlist.nextFundingSettlement";
    static constexpr std::chrono::milliseconds kUpdateInterval{300};
    static constexpr std::chrono::milliseconds kSubscribeRedrawDelay{300};

    explicit WatchListTableViewController(const PanelContext& context, WatchListPanelServices services = {});
    ~WatchListTableViewController() override;

    // ---- Views and menu items
    QAction* removeSelectedItem = nullptr;
    QAction* addSymbolsItem = nullptr;
    QAction* clearCurrentListItem = nullptr;
    QAction* symbolListsItem = nullptr;
    KXAddButton* addSymbolButton = nullptr;
    // The list pop-up: its title is the current list, its menu the entries.
    QToolButton* listPopupButton = nullptr;
    QMenu* listMenu = nullptr;
    QLabel* emptyLabel = nullptr;
    // The quick symbol entry while it is open.
    QPointer<SelectInstrumentView> symbolEntry;

    // ---- State
    // Seconds; the interval of the full refresh while the funding column shows.
    double fullUpdateTime = 1.0;
    bool symbolListsContextMenuItem = false;
    bool allowSort = false;
    bool timerScheduled = false;

    std::shared_ptr<WatchListTableAdapter> adapter() const { return adapter_; }
    // The lists and the current list; none without the context's manager.
    WatchListSymbolLists* lists() const { return lists_.get(); }
    const std::string& currentListName() const;
    // The stored symbols of the current list; none when it is not stored.
    std::optional<WatchListSymbols> currentSymbols() const;

    // ---- Quotes
    void subscribeCurrentSymbols();
    void unsubscribeAllSymbols();
    void reloadCurrentList();
    // One tick of the update timer (on "trade_queue" in the application;
    // tests call it on their thread): hands the table its work on the main
    // thread, and answers it.
    WatchListQuoteFeed::Tick updateTimerFired();
    const std::shared_ptr<WatchListQuoteFeed>& feed() const { return feed_; }
    // The redraws after subscription responses so far.
    int subscribeRedraws() const { return subscribeRedraws_; }

    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) override;

    // ---- Lists
    void rebuildListMenu();
    // Enables the last entry of the list menu when it has more than two.
    void listPopupButtonAction();
    // The list menu's entry views, in menu order (separators left out).
    std::vector<CustomMenuItem*> listMenuEntries() const;
    void chooseList(const std::string& name);
    void createNewList(bool askName, std::vector<SymbolID> symbols);
    void renameList(const std::string& name);
    void confirmDeleteList(const std::string& name);
    void confirmRemoveAllLists();
    void refreshLists();

    void customMenuItemSelected(CustomMenuItem* item) override;
    void customMenuItemAction(CustomMenuItem* item) override;
    void customMenuItemSecondaryAction(CustomMenuItem* item) override;

    // ---- Adding and removing
    // Adds within the account rules' row limit (the alert and nothing when
    // the request passes it); with no list at all a new list holds them.
    void addSymbols(const std::vector<SymbolID>& symbols);
    void addSymbolsToCurrentList(const std::vector<SymbolID>& symbols);
    // Rows and subscriptions for symbols just stored in the current list.
    void presentAddedSymbols(const std::vector<SymbolID>& added);
    const std::vector<SymbolID>& waitingSymbols() const;
    // The right-clicked rows (right) or the selected ones.
    void removeSelectedSymbols(bool right);
    void removeSymbolsOfRows(std::span<const RowItemPtr> rows);
    void removeAllSymbols();
    void showInstrumentLookup() override;
    // Opens the quick symbol entry.
    void showSymbolEntry();

    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void didSelectSymbols(InstrumentLookupViewController& lookup, const std::unordered_set<SymbolID>& symbols,
                          bool allSelected) override;
    void didSelectSymbol(InstrumentLookupViewController& lookup, const SymbolID& symbol) override;

    // ---- Context menu (the menu is prepared; popping it up is the table's)
    void prepareContextMenu(const Rows& rows);
    void removeSymbolListsContextMenuItem();

    // ---- Table panel
    bool hasSymbolInfoItem() const override { return true; }
    bool showsTotalsInContextMenu() const override { return false; }
    bool countsFilteredWithSearchClosed() const override { return false; }
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateAfterReconnect() override;
    void accountLinkChanged() override;
    void updateSubscriptions() override;
    void quickTableColumnVisibilityChanged(QuickTable& table, QAction* item) override;
    // The first appearance of a new panel sorts it by instrument once.
    void firstAppearance();

    // While the platform is silent, and while the session reconnects, every
    // price cell is painted in the palette's disabled text colour: its value
    // may be stale.
    bool showsStalePrices() const;
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void quickTableRowClicked(QuickTable& table, RowItem& row) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;

private:
    void noteSymbol(const SymbolID& symbolID);
    void observe();
    void updateInstrument(const Notification& notification);
    void responseToSubscribe();
    void listDidChange(const Notification& notification);
    void startUpdateTimer();
    void subscribe(const SymbolID& symbolID);
    void unsubscribe(const SymbolID& symbolID);
    bool holds(const SymbolID& symbolID) const;
    void present(Alert& alert);
    void finishNewList(bool fromAlert, const std::vector<SymbolID>& symbols, const std::string& typed);
    void finishRenameList(const std::string& old, const std::string& typed);
    // Asks for a list's name, starting from `initial`; OK hands the typed text on.
    void askListName(const std::string& initial, std::function<void(const std::string&)> typed);
    void showIllegalName(std::function<void()> again);
    void removeAllLists();
    std::string proposedListName() const;
    CustomMenuItem* addListEntry(const QString& title);
    void setPopupTitle(const QString& title);

    WatchListPanelServices services_;
    std::shared_ptr<WatchListManager> manager_;
    std::unique_ptr<WatchListSymbolLists> lists_;
    std::shared_ptr<WatchListTableAdapter> adapter_;
    std::shared_ptr<TimerSource> updateTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<ObserverRegistration> observers_;
    std::string restoredListName_;

    std::shared_ptr<WatchListQuoteFeed> feed_ = std::make_shared<WatchListQuoteFeed>();
    int subscribeRedraws_ = 0;
};

// Fills the registry's "WatchListTableViewController" slot: fresh panels and
// panels from their encoding, with the branding's forbidden columns, and a
// double click opening the registry's "OrderEntryViewController" for the row's
// instrument ("shouldOpenTabInWindow"). The registry outlives its panels.
bool registerWatchListPanel(PanelRegistry& registry);

} // namespace quantelo
