#pragma once

// The base of every panel: its header control, its selected instrument and
// account with their fall-backs, colour linking through LinkManager, the quote
// subscriptions of the kinds it declares (moved with its instrument and
// renewed after a reconnect), the settings, restore and hot-key menu items,
// the order hot keys every panel answers, and its state in its own JSON file.
// A concrete panel states its settings holder name (holderClassName()), which
// is also its registry name, and overrides the virtual operations below,
// calling the base where noted.
//
// Main thread only, except setName() (see there).

#include "cache/IQuoteListener.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "platform/NotificationCenter.h"
#include "properties/model/EPropertySubGroupID.h"
#include "properties/model/IProperty.h"
#include "properties/model/PropertyObject.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"
#include "settings/HotKeyResponder.h"
#include "settings/HotKeyTradingPolicy.h"
#include "settings/connection/InitialSymbolsOwner.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkControlDelegate.h"
#include "workspace/panel/PanelFileList.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QPushButton;

namespace quantelo {

struct Account;
class FSViewController;
class PanelQuoteListener;
class PanelQuoteStore;
class PropertiesViewController;
class SymbolInfo;
class Workspace;

class BaseViewController : public QWidget,
                           public IProperty,
                           public LinkControlDelegate,
                           public InitialSymbolsOwner,
                           public HotKeyResponder {
public:
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;
    using AccountPtr = std::shared_ptr<const Account>;

    // Hot keys: the panel's registered class name chooses its group. The
    // base answers the twelve every panel has (the look-ups, settings, hot
    // keys page, full screen and the order commands); panels add theirs and
    // call the base for the rest.
    std::optional<std::string> hotKeyRegistryName() const override;
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override;

    // The title of a table's header menu: an item of that menu opens the
    // properties dialog on its column tab.
    static constexpr const char* tableHeaderMenuTitle = "QuickTable";

    // A fresh panel (isNewController): its symbol is the settings' current
    // symbol, set without subscribing. A panel read from its file is made the
    // same way and then given initFromDecoder().
    // The panel uses of the session and the application only what the
    // context holds; the shell's factories hand the one it made.
    explicit BaseViewController(const PanelContext& context, QWidget* parent = nullptr,
                                std::optional<std::string> nibName = std::nullopt);
    // A panel without a context: no look-up, quote, order command or link.
    explicit BaseViewController(QWidget* parent = nullptr, std::optional<std::string> nibName = std::nullopt);
    ~BaseViewController() override;

    const PanelContext& panelContext() const { return context_; }
    // The context's property layers (a plain manager of the panel's own when
    // the context has none).
    PropertyManager& propertyManager() const { return *context_.properties; }

    // ---- Fields
    // Written as "nibName"; none for panels without one.
    std::optional<std::string> nibName;
    // Made fresh rather than read from a workspace file.
    bool isNewController = false;
    // The panel's number in its workspace, part of its file name; -1 until stored.
    std::int64_t id = -1;
    // Cleared once the stored settings were applied (first appearance).
    bool shoudLoadProperties = true;
    // Cleared after the first subscription (first appearance).
    bool isFirstLoad = true;
    // The level of the header's window saved while the panel is full screen.
    std::optional<bool> keepWindowLevel;
    // The full-screen window while the panel is shown full screen.
    QPointer<QWidget> fullScreenChart;
    std::int64_t selectedAccountID = -1;
    SymbolPtr pSelectedSymbol;
    AccountPtr pSelectedAccount;
    // Set by each panel class for itself.
    std::string identifierPanel;
    // The tab that shows the panel (a PanelTab); not owned.
    QPointer<QWidget> tabItem;
    // Set before the view is loaded for a panel restored into a tab that is
    // not the chosen one: the panel may put off what only a shown panel
    // needs (a chart's history) until it is first shown.
    bool restoredHidden = false;
    // The panel's own stored setting values.
    PropertyObject propertyObject;
    // Decoded values the data cache knows.
    std::optional<SymbolID> symbolIdRestored;
    std::optional<std::int64_t> accountIdRestored;
    std::optional<QSizeF> decodedWindowSize;

    LinkControl* linkControl() const { return linkControl_; }
    // Who carries the panel off when it asks to be attached again: the window
    // that shows it on its own installs itself and clears it when it lets the
    // panel go. Without one the request does nothing.
    std::function<void(BaseViewController&)> attachRequestHandler;
    // An invisible marker the containers place in the tab or window; made
    // when first asked for (a panel never placed needs none).
    QPushButton* accessControl() const;
    // Made when first asked for: most panels never show it, and a menu is
    // among the dearest widgets a panel would otherwise build on restore.
    QMenu* showToolBarMenu() const;
    QAction* restoreMenuItem() const { return restoreMenuItem_; }
    QAction* settingsMenuItem() const { return settingsMenuItem_; }
    // None while nothing opens the hot keys' preferences (their window
    // installs the opener at launch): menus leave out an entry that would do nothing.
    QAction* showHotKeysMenuItem() const;
    FSViewController* fullScreenController() const { return fullScreenController_.get(); }

    // ---- Virtual operations
    virtual bool isAttached() const;
    // Also shows the attach or the detach picture on the header's button.
    virtual void setIsAttached(bool attached);

    // The quote kinds the panel needs, in order: quoteLevel1, quoteLevel2 or
    // quoteLevel3; any other kind is skipped with a system-log line.
    virtual std::vector<KXSubscriptionType> subscriptionTypes() const { return {}; }
    virtual void willUpdateSubscriptions() {}
    virtual void didUpdateSubscriptions() {}
    // Moves the declared kinds from the old symbol to the new one; the same
    // id on both sides renews the subscriptions without removing any.
    virtual void resubscribe(const std::optional<SymbolID>& newID, const std::optional<SymbolID>& oldID);

    virtual std::optional<SymbolID> selectedSymbolID() const { return selectedSymbolID_; }
    // Stores the id; a changed id moves the subscriptions.
    virtual void setSelectedSymbolID(const std::optional<SymbolID>& symbolID);
    // The cached symbol, else the one of selectedSymbolID, else the settings'
    // current symbol; the fall-back fills only the cache.
    virtual SymbolPtr selectedSymbol();
    // Takes the symbol (and its id) and publishes it to the panel's colour.
    virtual void setSelectedSymbol(const SymbolPtr& symbol);
    // The cached account, else the toolbar account while the account link is
    // active, else selectedAccountID's; none without a current workspace.
    virtual AccountPtr selectedAccount();
    // Takes the account and offers it to the toolbar (not forced).
    virtual void setSelectedAccount(const AccountPtr& account);

    QString name() const;
    // Retitles the tab, the panel's own window and the full-screen window when
    // the name changed. May be called from any thread (the name is guarded):
    // off the main thread the retitling is queued, holds the panel weakly and
    // uses the name current when it runs.
    void setName(const QString& name);

    // A registry name for panels whose holder name is none; empty by default.
    virtual std::string tableControllerName() const { return tableControllerName_; }

    // Writes the base keys into the panel's object, in their order; a panel
    // class calls this and then adds its own keys to the same object.
    virtual void encode(nlohmann::ordered_json& object);
    // The panel's whole object (encode() into an empty object).
    nlohmann::ordered_json encoded();
    // The object its file is written from: encoded() by default; a panel of
    // many records leaves markers of `lists` in their place, so that each is
    // made as it is written (see PanelFileList).
    virtual nlohmann::ordered_json encodedForFile(std::vector<PanelFileList>& lists);
    // Reads the base keys; a panel class's decoding calls this with the same
    // object. A base key of the wrong type throws (a std::exception; the
    // panel is then not made); a wrong "preferedWindowSize" is ignored. A
    // number that no integer holds (1e300, a fraction) in "instrumentLink",
    // "accountID" or "symbolId" reads as if the key were missing.
    virtual void initFromDecoder(const nlohmann::json& object);
    // The records of the decoded object that the panel left out because they
    // did not decode (the panel was made without them), each named for the
    // user; none by default.
    virtual std::vector<std::string> undecodedRecords() const { return {}; }

    // "DID_FINISH_TRANSFER": renews the subscriptions of the selected symbol.
    virtual void updateAfterReconnect();
    // "accountLinkChanged": refreshes the account-link tooltip.
    virtual void accountLinkChanged();
    virtual void showHideToolbar(QAbstractButton* sender) { (void)sender; }
    // Panels with an instrument selector show the id in it.
    virtual void updateSymbolSelector(const SymbolID& symbolID) { (void)symbolID; }
    // Opens the properties dialog (on its column tab when the sender is the
    // header menu of a table) and answers it.
    virtual PropertiesViewController* showSettingsAction(QAction* sender);
    virtual void toFullscreen();
    virtual void registerInstrumentLink();
    virtual void registerAccountLink();
    virtual void showSearch() {}
    virtual void showInstrumentLookup() {}
    virtual void cancelAllOrdersForSelectedSymbol();
    virtual void showHotkeysPreferences();

    // The hot-keys group of the panel's kind; none for the preferences' own
    // default. Table panels answer `tables` unless their kind has a group.
    virtual std::optional<EPropertySubGroupID> hotKeysGroup() const;
    virtual bool isTablePanel() const { return false; }

    // ---- Settings (empty defaults)
    DynPropertyList getProperties() override { return {}; }
    DynPropertyList getDefaultProperties() override { return {}; }
    std::optional<GroupPriorities> groupPriorities() const override { return std::nullopt; }
    void propertiesDidChange() override {}
    std::string propertiesKey() const override { return name().toStdString(); }

    // ---- Actions
    void restoreColumnsAction();
    // Opens the properties dialog only when the panel has properties.
    void showSettingsHotKey();
    void cancelLastOrder();
    void cancelLastPriceBuyOrders();
    void cancelLastPriceSellOrders();
    // The order commands run as the trading hot keys do (runTradingAction):
    // the per-symbol ones need the panel's account and instrument, the three
    // bulk ones a logged-in account; they ask as the confirmation settings
    // say, naming the account and instrument (every account for the bulk
    // ones), and "No" keeps everything.
    void cancelAllOrdersImmediatly();
    void closeAllPositionsImmediatly();
    void clxAllImmediatly();
    // The road of the three bulk commands for whoever gives them (a panel,
    // or the main window without one): asked under the confirmation
    // settings, refused by the facts, its boxes over the window of `over`;
    // false for another action.
    // A request refused or unanswered is told through `tell` (the asking
    // panel's line), on the main thread, besides the notice the stores give.
    // A refusal of the command itself (not live, no account) is told through
    // `tellRefusal` when it takes it, else in the box.
    static bool runBulkTradingCommand(const PanelContext& context, HotKeyAction action,
                                      HotKeyTradingPolicy::Facts facts, QWidget* over,
                                      std::function<void(const std::string& text)> tell = {},
                                      const HotKeyTradingPolicy::RefusalTeller& tellRefusal = {});
    // Gives the panel the keyboard focus of its window.
    bool becomeFirstResponder();

    // ---- Header control
    void detachClicked(LinkControl& control) override;
    void fullScreenClicked(LinkControl& control) override;
    void instrumentLinkChanged(LinkControl& control) override;

    std::vector<SymbolID> initialSymbols() const override;

    // ---- Lifecycle (containers and tests call these; showing the panel runs them)
    // Runs the view set-up once: window size, account, menu items, header
    // control, account link and the observations.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }
    // How much wider the shown view must be for its texts to be whole (its
    // tables' columns draw what they hold once and measure it); 0 when they
    // fit or the panel does not know.
    virtual double widthShortOfWholeTexts() { return 0; }
    // First appearance: the stored settings and the first subscription.
    void viewWillAppear();
    // Every appearance: the header's account-link element and tooltip.
    void viewDidAppear();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void viewDidLoad();
    // The workspace the toolbar account belongs to; none without one.
    std::shared_ptr<Workspace> currentWorkspace() const;

    // Ends the quote calls for good and lets the store drop the panel's
    // subscriptions. A panel that listens to quotes calls this first in its
    // destructor, so that no call reaches its half-destroyed listener side;
    // the base's destructor calls it for the others.
    void stopQuoteUpdates();
    // One line to the system log.
    virtual void logSystemLine(std::string_view text);
    // Runs a trading action of the panel under the hot keys' trading rules:
    // refused when the panel misses the account or instrument it needs (or
    // no account is logged in, or the session is not live), told on the
    // panel's line (tellTradeRefusal) or, without one, in an information
    // box; asked with `question`
    // when the confirmation settings say so (`send` runs once on Yes), else
    // sent at once. Nothing while another trading question is open (false).
    bool runTradingAction(HotKeyAction action, const std::string& question, std::function<void()> send);
    // Whether the panel refuses to trade now (what it shows is not live),
    // having told the user why where the panel tells its refusals: its
    // trading actions then ask nothing and send nothing. None by default.
    virtual bool refusesTradingNow() { return false; }
    // Tells a trading request's refusal where the panel tells its answers
    // (its message line); false for a panel without one, the default.
    virtual bool tellTradeRefusal(const std::string& /*text*/) { return false; }
    // A bulk command with the panel's facts.
    void runBulkCommand(HotKeyAction action);
    // Tells a refusal on the panel's line (tellTradeRefusal) while the panel
    // lives; main thread only. What a trading command's requests answer to.
    std::function<void(const std::string& text)> lineTeller();
    // What the hot keys' rules refuse, told on the panel's line when it has
    // one (the message key's text): the box is for a panel without a line.
    HotKeyTradingPolicy::RefusalTeller refusalTeller();
    // The context's quote store; one that subscribes nothing without one.
    PanelQuoteStore& quoteStore() const;
    // The panel's quote listener as the store holds it (made on first use),
    // for what subscribes on the panel's behalf, such as a data-source host;
    // nullptr for a panel that does not listen to quotes.
    std::shared_ptr<IQuoteListener> panelQuoteListener();

    std::string tableControllerName_;

private:
    void applyLinkedSymbol(const SymbolPtr& symbol);
    void applyPanelName();
    void startAttach();
    void fullScreenStarted(QWidget* window);
    void fullScreenFinished(QWidget* window);
    void cancelLastPriceOrders(MarketOperationType side);
    // The looked-up question of `key` naming the panel's account and instrument.
    std::string tradingQuestion(const char* key);
    // The panel's listener side: the panel itself when it listens to quotes.
    IQuoteListener* quoteTarget();

    PanelContext context_;
    QPointer<LinkControl> linkControl_;
    mutable QPushButton* accessControl_ = nullptr; // a child of the panel once made
    mutable QMenu* showToolBarMenu_ = nullptr;     // a child of the panel once made
    QAction* restoreMenuItem_ = nullptr;
    QAction* settingsMenuItem_ = nullptr;
    QAction* showHotKeysMenuItem_ = nullptr;
    std::optional<SymbolID> selectedSymbolID_;
    mutable Mutex nameMutex_;
    QString name_ GUARDED_BY(nameMutex_);
    std::shared_ptr<PanelQuoteListener> quoteListener_;
    // The panel as the properties dialog's holder (not owning); reset when
    // the panel goes, so an open dialog sees it gone.
    std::shared_ptr<IProperty> propertyHolder_;
    std::unique_ptr<FSViewController> fullScreenController_;
    QRect linkControlFrame_;
    bool viewLoaded_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
