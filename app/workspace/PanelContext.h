#pragma once

// What a panel may use of the logged-in session and of the application,
// grouped by concern. The shell makes one over the composed session and hands
// it to every panel through its PanelFactory; a test hands a fake one. It
// grows one member at a time as panels need more; the session itself is
// never part of it. Plain data: no event loop, no thread of its own.
//
// A member left empty makes the panel do without it: no look-up answers, no
// quote is subscribed, no order command is sent, no link is followed.

#include "controls/datasource/DataSourceServices.h"
#include "platform/NotificationCenter.h"
#include "properties/model/SessionLookups.h"
#include "protocol/AlortEnums.h"
#include "protocol/MessageEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PortfolioEnums.h"
#include "protocol/SymbolID.h"
#include "services/ReportItem.h"
#include "session/connection/SessionStatus.h"
#include "session/settings/SettingsRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QWidget;

namespace quantelo {

class AlertEnvironment;
class ChartTradingDelegate;
class ConfirmationPresenter;
class DynProperty;
class HistoryLoaderDelegate;
class HotKeyManager;
class CommissionBox;
class CommissionConversion;
class IHtmlView;
class IEventLogFile;
class KXMessageWrapper;
class INotificationViewFactory;
class LinkManager;
class MarketOperationsBuilder;
class NotificationEntry;
class NotificationsFeed;
class PanelOrderCommands;
class PanelQuoteStore;
class PanelScannerStore;
class Position;
class PreferencesOpener;
class PropertyManager;
class QuoteBox;
class ReloadHistoryParams;
class ReportTableMessage;
class SearchCriteria;
class SerialQueue;
class SessionLoggingDelegate;
class SnapshotBox;
struct SnapshotQuote;
class ServerRequests;
class Settings;
struct CashItemEnvironment;
class SymbolInfo;
class Order;
class ProductDocumentResponseMessage;
class ProductSubscriptionManagementResponseMessage;
class ProductsCategory;
class Trade;
struct ProductDocument;
enum class ProductCategoriesType : std::uint8_t;
class WatchListManager;
class WorkspaceManager;
struct Account;
struct AlortModel;
enum class KXPanelId : std::int64_t;
enum class EPropertyGroupID : std::int32_t;

struct PanelContext {
    // ---- Look-ups: instruments and accounts of the session's data cache.
    SessionLookups lookups;

    // ---- Ports: quote subscriptions, and the order and position commands of
    // hot keys and menus. Called on the main thread.
    std::shared_ptr<PanelQuoteStore> quotes;
    std::shared_ptr<PanelOrderCommands> orders;
    // The market scanners (the scanner panels); none: nothing offered.
    std::shared_ptr<PanelScannerStore> scanners;

    // ---- Market snapshots of instruments quoted by snapshot only: the
    // session's snapshot store (requests, the number left, which instruments
    // take them), asked for at each use since a data reset makes a new one,
    // and the snapshot window for an answer, over the window of `over` (the
    // panel that asked; none: the main window) (main thread). Empty members:
    // no snapshot is asked for, none is shown.
    struct Snapshots {
        std::function<std::shared_ptr<SnapshotBox>()> store;
        std::function<void(const SnapshotQuote& quote, QWidget* over)> show;
    } snapshots;

    // ---- The connection: its state; its changes are posted on the
    // notification centre below (SessionNotification names).
    struct Connection {
        std::function<SessionStatus()> status;
        // Whether a server is chosen (a connection was made or is being made).
        std::function<bool()> hasServer;
        // Whether trading is unlocked (a broker's trading password typed, or
        // none asked). Unset (a context of tests): unlocked.
        std::function<bool()> isTradingUnlocked;
        // Sets the session's lock state (the footer's lock button). Unset:
        // the lock button is not shown.
        std::function<void(bool unlocked)> setTradingUnlocked;
        // How trading is unlocked; unset: without a password.
        std::function<TradingUnlockLogic()> tradingUnlockLogic;
        // Ends the session without a reason (a changed login password).
        std::function<void()> disconnect;
        // Ends the session on the library's queue; the reason (none: none)
        // travels with "CONNECTION_STOP" to the login.
        std::function<void(std::optional<std::string> reason)> logout;
        // Adds a system entry to the session's event log without a notice
        // (on the library's queue, ahead of a logout asked for after it).
        std::function<void(const std::string& title, const std::string& information)> addSystemEvent;
        // Sends the trading password to unlock trading; the answer is the
        // lock-status notification.
        std::function<void(const std::string& password)> requestTradingUnlock;
        // The server's text for an additional verification, if any.
        std::function<std::optional<std::string>()> verificationDescription;
        // Whether a connection of the ready session is silent, so that what
        // it delivered may be stale; its changes are posted as
        // "CONNECTION_SILENCE_DID_CHANGE". Unset: never silent.
        std::function<bool()> isSilent;
    } connection;

    // ---- The request senders panels use; nullptr before a logon.
    std::function<std::shared_ptr<ServerRequests>()> requests;

    // ---- The workspace's colour links.
    std::shared_ptr<LinkManager> links;

    // ---- The run's workspace list (the current workspace's toolbar); loaded
    // at its first use, reloaded in place when the main window restores it.
    std::shared_ptr<WorkspaceManager> workspaces;

    // ---- The hot keys' dispatcher: the panel the user works in (the last
    // responder), set as panels, tabs and detached windows get the focus.
    std::shared_ptr<HotKeyManager> hotKeys;

    // ---- One-time notices (mouse trading's first use); null until the
    // notifications subsystem registers its factory: no notice is shown.
    std::shared_ptr<INotificationViewFactory> notificationViews;

    // ---- The run's property layers (factory, user and instance values of a
    // panel's settings); a panel given none uses a plain manager of its own.
    std::shared_ptr<PropertyManager> properties;

    // ---- The run's preferences: the default instrument and trading account a
    // panel starts with, the docking switch. None: no default instrument or
    // account.
    std::shared_ptr<Settings> settings;

    // ---- Stored-login facts: the instruments asked for at the next logon.
    struct Login {
        std::function<std::vector<std::int32_t>()> initialInstrumentIDs;
        std::function<void(std::vector<std::int32_t>)> setInitialInstrumentIDs;
        // Gathers the run's instruments and writes them for the next logon
        // (the workspace's save).
        std::function<void()> saveInitialInstruments;
    } login;

    // ---- What the data-source widget and its hosts read and subscribe:
    // symbols, venue names, the products' data-source grant and the
    // data-source quotes. Main thread, except its delay look-up.
    DataSourceServices dataSource;

    // ---- The run's watchlists (per login and connection); none: the
    // watchlist panels show no list.
    std::shared_ptr<WatchListManager> watchLists;
    // ---- The session's profit of closing a quantity (lots) opened at one
    // price at another, in the currency of the account's asset; none when no
    // cross rate is known. What an order form's protective information rows
    // show (an order entry environment's profitForClose).
    std::function<std::optional<double>(const SymbolInfo&, const Account&, MarketOperationType side,
                                        double quantity, double openPrice, double closePrice)>
        profitForClose;

    // ---- What the charts' bar series read of the session: instruments,
    // history loads and live quotes. None: a chart gets no history.
    std::shared_ptr<const CashItemEnvironment> barSeries;

    // ---- History loads of a panel's own (trade ticks): starts one and
    // answers whether the server took it; the result comes once, on the
    // library's history request queue, to the delegate while it lives. None:
    // nothing loads.
    struct History {
        std::function<bool(const ReloadHistoryParams& params, std::weak_ptr<HistoryLoaderDelegate> delegate)>
            loadTrades;
    } history;

    // ---- The session's trade queue: where a panel's timed work that reads
    // the session's quotes off the main thread runs (the watchlist's ticks).
    // None: that work runs on a queue of the panel's own.
    std::shared_ptr<SerialQueue> tradeQueue;

    // ---- The notification centre the session and the settings post on: the
    // one way a panel reaches it. A context made without the session's (a
    // test's) has a centre of its own, so a panel never falls back on another.
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<NotificationCenter>();

    // ---- What the trading panels and order forms read of the session besides
    // the look-ups, and the event-log lines they write. Empty members: no
    // cross rate (NaN), the rules' defaults, no live price (no quote store),
    // no line written, regional number formatting on.
    struct Trading {
        std::function<double(const std::string& from, const std::string& to)> crossRate;
        std::function<SettingsRules()> settingsRules;
        // The quote store the order forms' live prices follow.
        std::function<std::shared_ptr<QuoteBox>()> quoteBox;
        std::function<void(const std::string& text)> addErrorEvent;
        // A position modification the user sent.
        std::function<void(const Position& position)> addPositionModifyEvent;
        std::function<bool()> disableRegionalFormattingNumbers;
        // Commissions' assets and cross rates (the margin block's fees); none:
        // no rate is known.
        std::shared_ptr<const CommissionConversion> commissions;
    } trading;

    // ---- What the account panels write into the session's accounts: the
    // trade symbol ids of the named asset type, learnt from an instrument
    // list (an asset type keeps its first ids). Safe from any thread. Empty:
    // nothing is filed.
    struct Accounts {
        std::function<void(const std::string& assetName, const std::vector<SymbolID>& ids)>
            setAssetTradeSymbols;
    } accounts;

    // ---- The trade column a panel that trades from its own view (a price
    // ladder) shows beside it: made over the panel's order builder and the
    // context the panel was given, reporting the view's operations under
    // `outPanelID` and the column's own buttons' under `innerPanelID`. The
    // view is the column's widget, the delegate the same column as the
    // trading operations the view's changes go through; the panel keeps
    // both and lays the view out in itself. None (a context of tests): the
    // panel shows no column and trades nothing.
    struct TradeColumn {
        std::shared_ptr<QWidget> view;
        std::shared_ptr<ChartTradingDelegate> delegate;
        // Reads the builder again after the panel changed it: the order
        // rows, the hot buttons and the trade buttons' errors.
        std::function<void()> refresh;
        // The column's own settings, in the host's group.
        std::function<std::vector<std::shared_ptr<DynProperty>>(EPropertyGroupID group)> properties;
        // Sends what the server answered against the column's requests (a
        // refusal, no answer in time) to the host's own line instead of the
        // column's information box.
        std::function<void(std::function<void(const std::string& text)> line)> tellAnswersOn;
    };
    std::function<TradeColumn(const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
                              KXPanelId outPanelID, KXPanelId innerPanelID)>
        tradeColumn;

    // ---- The session's fee plans: the commissions, custody fees and
    // liquidity rebates the symbol information shows. None (or answering
    // none): no such rows.
    std::function<std::shared_ptr<const CommissionBox>()> commissions;

    // ---- The session's price alerts: the alert store's create, replace and
    // command requests (they report nothing back: the store's "ALORT_ADD",
    // "ALORT_REMOVE" and "ALORT_CHANGE" follow the server's answer), and the
    // alert form opened over the main window for a new alert or to edit one.
    // Empty members: nothing is sent, nothing opens.
    struct Alorts {
        std::function<void(const AlortModel& alort)> create;
        std::function<void(const AlortModel& alort)> replace;
        std::function<void(std::int64_t alortID, AlortCommand command)> command;
        enum class EditorType { create, edit };
        std::function<void(const AlortModel& alort, EditorType type)> openEditor;
    } alorts;

    // ---- The broker's messages: the data cache's feeds by product, the
    // history request (its end, success or not, runs `done` on any thread),
    // marking read (answers the entry as now stored), the user's answers and
    // the "reacted" status, and the next pop-up message off the queue. Empty
    // members: no feeds, nothing is sent, no pop-up.
    struct BrokerMessages {
        using Entry = std::shared_ptr<const NotificationEntry>;
        std::function<std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>>()> feeds;
        // The main user account's user id; none before a logon.
        std::function<std::optional<std::int64_t>()> userID;
        std::function<void(std::int64_t userID, std::function<void()> done)> requestHistory;
        std::function<Entry(const Entry& entry)> markAsRead;
        std::function<void(std::int64_t notifID, const std::optional<std::string>& answer,
                           BrokerMessageResponseType type)>
            sendResponse;
        std::function<void(const NotificationEntry& entry)> sendReacted;
        std::function<Entry(std::int64_t notifID, bool any)> nextPopUpMessage;
    } brokerMessages;

    // ---- The page views of the broker's dialogs, which run the pages'
    // scripts (a pop-up message's radio answer, the documents' forms); the
    // parent owns the view. None: text views, which run no scripts.
    std::function<IHtmlView*(QWidget* parent)> scriptedHtmlViews;

    // ---- The event log's file: the entries of earlier sessions that the
    // event log panels read (on the file's own queue). None: no file
    // entries, only the session's.
    std::shared_ptr<IEventLogFile> eventLog;

    // ---- The preferences window: opens it on a tab (and a hot key group).
    // None, or one the shell has not set yet: nothing opens, and the panels
    // offer no entry for it.
    std::shared_ptr<PreferencesOpener> preferences;

    // ---- The boxes that ask before a hot key trades and tell why it was
    // refused. None: nothing is asked or told, and what would be asked is
    // not sent.
    std::shared_ptr<ConfirmationPresenter> confirmations;

    // ---- What the panels' message boxes play, write (their do-not-show-again
    // settings) and open over: the run's. None: a box plays and writes
    // nothing and opens as a window of its own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;

    // ---- The platform's reports: the kinds offered to the user, a request for
    // one report's whole table (the completion once, on any thread, with no
    // table and the error's text when the request failed or could not be
    // sent), the facts a request and its document need, and the order
    // store's conversions of a trades or an orders report. Empty members: no
    // report offered, nothing sent, no time zone, owner or main account, no
    // rows.
    struct Reports {
        using Table = std::shared_ptr<const ReportTableMessage>;
        using Completion = std::function<void(const Table& table, const std::optional<std::string>& error)>;
        std::function<std::vector<ReportItem>()> availableReports;
        std::function<void(std::int64_t accountID, const SearchCriteria& criteria, bool technical,
                           Completion completion)>
            requestReport;
        // The logged-on user's server time zone; none before a logon.
        std::function<std::optional<std::string>()> serverTimeZone;
        // The login of the logged-on user (a document's owner).
        std::function<std::optional<std::string>()> ownerLogin;
        std::function<std::shared_ptr<const Account>()> mainAccount;
        std::function<std::vector<Trade>(const ReportTableMessage& report)> tradesFromReport;
        std::function<std::vector<Order>(const ReportTableMessage& report)> ordersFromReport;
    } reports;

    // ---- The market-data products: the products panel's content under a
    // filter, the request history of a period (once, on any thread: the
    // answers in arrival order, or the error's text), whether a history row
    // may be cancelled, a product's documents (once, on any thread: the reply,
    // or none with the error's text) and a subscribe, unsubscribe or cancel
    // request (`done` once, on any thread: true when the server took it; at
    // once with false when it could not be sent). Empty members: no products,
    // nothing is sent, nothing is cancellable.
    struct Products {
        using Answer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
        using HistoryCompletion =
            std::function<void(const std::vector<Answer>& answers, const std::optional<std::string>& error)>;
        using Documents = std::shared_ptr<const ProductDocumentResponseMessage>;
        using DocumentsCompletion =
            std::function<void(const Documents& documents, const std::optional<std::string>& error)>;
        std::function<std::vector<ProductsCategory>(ProductCategoriesType type)> productCategories;
        std::function<void(std::int64_t from, std::int64_t to, HistoryCompletion completion)>
            requestSubscriptionHistory;
        std::function<bool(ProductRequestType type, std::int32_t productID, std::int64_t requestTime)>
            isRequestCancelable;
        std::function<void(std::int32_t productID, DocumentsCompletion completion)> requestDocuments;
        std::function<void(std::int32_t productID, ProductRequestType type,
                           const std::optional<std::vector<ProductDocument>>& documents,
                           std::function<void(bool sent)> done)>
            manage;
    } products;

    // ---- The protocol message log: the session's logging switch, its one
    // listener (held weakly: a gone listener hears nothing) and the hand-over
    // of shown records to the session's cache, which collects what is logged
    // while nobody listens. Any thread. Empty members: nothing is switched,
    // nobody listens, nothing is handed over.
    struct MessageLog {
        std::function<void(bool enabled)> setEnabled;
        std::function<void(std::weak_ptr<SessionLoggingDelegate> listener)> setListener;
        std::function<bool(const SessionLoggingDelegate* listener)> isListener;
        std::function<void(std::vector<std::shared_ptr<KXMessageWrapper>> records)> handOver;
    } messageLog;

    // The connection state; empty when the context has none.
    SessionStatus sessionStatus() const {
        return connection.status ? connection.status() : SessionStatus::empty;
    }
    std::shared_ptr<ServerRequests> serverRequests() const { return requests ? requests() : nullptr; }
};

} // namespace quantelo
