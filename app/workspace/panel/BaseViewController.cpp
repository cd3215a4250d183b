/*
 * Holds the common part of a panel: selected symbol and account, quote subscriptions, colour
 * links, stored state, settings dialog, full screen and order hot keys. A panel is constructed,
 * perhaps filled by initFromDecoder, and then shown: showEvent runs viewWillAppear, which loads
 * the view and properties once and subscribes, then viewDidAppear. Later symbol changes pass
 * through setSelectedSymbolID to resubscribe, which adds and drops the subscriptions. Trading
 * commands collect facts here and hand them, with a step that sends the request, to
 * HotKeyTradingPolicy. Widgets belong to the main thread; the name has a mutex because it may be
 * set from another one.
 */
#include "workspace/panel/BaseViewController.h"

#include "foundation/numbers/StoredInteger.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/buttons/QLButton.h"
#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/LogonMessage.h"
#include "platform/MainQueue.h"
#include "platform/NotificationPosting.h"
#include "platform/QueueAffinity.h"
#include "platform/SystemLog.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/model/PropertyManager.h"
#include "session/connection/SessionNotification.h"
#include "settings/HotKeyManager.h"
#include "settings/PreferencesOpener.h"
#include "settings/Settings.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "trading/MarketOperation.h"
#include "trading/Order.h"
#include "workspace/NotLiveReason.h"
#include "workspace/panel/FSViewController.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteListener.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PanelTab.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

// Null covers each way the lookup can fail: no cache, no id, no symbol list yet, or an id the list
// lacks. Callers need to test only the result.
BaseViewController::SymbolPtr cachedSymbol(const DataCache* cache, const std::optional<SymbolID>& symbolID) {
    if (cache == nullptr || !symbolID) {
        return nullptr;
    }
    const auto symbols = cache->symbolsDictionary.get();
    return symbols ? symbols->valueForKey(*symbolID).value_or(nullptr) : nullptr;
}

BaseViewController::AccountPtr cachedAccount(const DataCache* cache, std::int64_t accountID) {
    return cache ? cache->accountsDictionary.valueForKey(accountID).value_or(nullptr) : nullptr;
}

// The marker's looks once the panel's view is loaded: nothing to press or see.
void markAccessControl(QPushButton& marker) {
    marker.setEnabled(false);
    marker.setFlat(true);
    marker.setAttribute(Qt::WA_TranslucentBackground);
}

// resubscribe passes on just these three kinds. It logs and skips any other, so a panel that
// reports one loses that kind but keeps the rest.
bool isPanelSubscriptionKind(KXSubscriptionType kind) {
    return kind == KXSubscriptionType::quoteLevel1 || kind == KXSubscriptionType::quoteLevel2 ||
           kind == KXSubscriptionType::quoteLevel3;
}

QString localizedPanelText(std::string_view key) { return QString::fromStdString(localized(key)); }

// A base key that is present and not null.
const nlohmann::json* panelMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// A base key's integer; none for a number that no 64-bit integer holds
// (1e300, a fraction), which reads as if the key were missing.
std::optional<std::int64_t> panelInteger(const nlohmann::json& value, const char* key) {
    // A value of another type, such as the text "7", throws and so stops the whole panel from
    // loading. A number that does not fit merely reads as absent, and the caller's default
    // applies.
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", &value);
    }
    return storedIntegerIfFits<std::int64_t>(value);
}

// Whether a stored instrument's numbers are out of any integer's range: the
// instrument reads as unknown rather than refusing the panel.
bool holdsUnreadableIdentifier(const nlohmann::json& symbol) {
    // Anything but an object answers false and goes on to the SymbolID conversion, which decides
    // about it. The same holds for a key that is missing or not a number.
    if (!symbol.is_object()) {
        return false;
    }
    // tradableID is measured against 64 bits and the other two against 32, so one value can pass
    // under one key and fail under another: 3000000000 exceeds the 32-bit maximum of 2147483647
    // but is well within 64 bits.
    for (const char* key : {"tradableID", "instrumentID", "routeID"}) {
        const auto found = symbol.find(key);
        if (found != symbol.end() && found->is_number() &&
            !(std::string_view(key) == "tradableID" ? holdsStoredInteger<std::int64_t>(*found)
                                                    : holdsStoredInteger<std::int32_t>(*found))) {
            return true;
        }
    }
    return false;
}

// Pairs a panel's holder class name with the property sub-group that its hot keys are set in.
struct HotKeysGroupOfKind {
    std::string_view holder;
    EPropertySubGroupID group;
};

// The matrix entry must stay last. hotKeysGroup stops with the tables group when a table panel
// reaches it, so an entry placed after it could not be matched for a table panel.
constexpr std::array<HotKeysGroupOfKind, 7> hotKeysGroupsOfKinds = {{
    {"MarketDepthTableViewController", EPropertySubGroupID::marketDepth},
    {"PositionsTableViewController", EPropertySubGroupID::positions},
    {"ChartPanelViewController", EPropertySubGroupID::chart},
    {"WorkingOrdersTableViewController", EPropertySubGroupID::workingOrders},
    {"WatchListTableViewController", EPropertySubGroupID::watchlist},
    {"AggressorBalanceViewController", EPropertySubGroupID::tables},
    {"SuperDOMViewController", EPropertySubGroupID::matrix},
}};

} // namespace

BaseViewController::BaseViewController(QWidget* parent, std::optional<std::string> nib)
    : BaseViewController(PanelContext{}, parent, std::move(nib)) {}

// The link control is made here, not in viewDidLoad, because initFromDecoder sets its colour and
// on-top mark before the view is loaded. A context without a property manager gets a new one, so
// the panel's property calls have a manager to work with.
BaseViewController::BaseViewController(const PanelContext& context, QWidget* parent,
                                       std::optional<std::string> nib)
    : QWidget(parent), nibName(std::move(nib)), isNewController(true), context_(context) {
    if (!context_.properties) {
        context_.properties = std::make_shared<PropertyManager>();
    }
    linkControl_ = new LinkControl(context_.lookups, context_.workspaces, this);
    linkControl_->setGeometry(0, 0, 110, 25);
    restoreMenuItem_ = new QAction(localizedPanelText("panel.menu.ColumnsManagerRestore"), this);
    settingsMenuItem_ = new QAction(localizedPanelText("panel.menu.ColumnsManager"), this);
    showHotKeysMenuItem_ = new QAction(localizedPanelText("panel.menu.setHotKeys"), this);
    connect(restoreMenuItem_, &QAction::triggered, this, [this] { restoreColumnsAction(); });
    connect(settingsMenuItem_, &QAction::triggered, this, [this] { showSettingsAction(settingsMenuItem_); });
    // The settings' current symbol, set directly: nothing is subscribed yet.
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    selectedSymbolID_ = cache && context_.settings ? context_.settings->currentSymbol(*cache) : std::nullopt;
}

// Made on first use from a const method, hence the const_cast for its parent. viewDidLoad styles a
// marker made before it and this method styles one made afterwards, so both orders end with the
// same look.
QPushButton* BaseViewController::accessControl() const {
    assertOnMainThread();
    if (accessControl_ == nullptr) {
        accessControl_ = new QPushButton(const_cast<BaseViewController*>(this));
        accessControl_->hide();
        if (viewLoaded_) {
            markAccessControl(*accessControl_);
        }
    }
    return accessControl_;
}

QMenu* BaseViewController::showToolBarMenu() const {
    assertOnMainThread();
    if (showToolBarMenu_ == nullptr) {
        // The panel owns its menu as before; only its making is deferred.
        showToolBarMenu_ = new QMenu(const_cast<BaseViewController*>(this));
    }
    return showToolBarMenu_;
}

// Callbacks are cut off before the members they use go away: first the notification observers,
// whose lambdas hold a plain this, then the two link listeners, then the quote listener.
BaseViewController::~BaseViewController() {
    observers_.clear();
    if (LinkManager* links = context_.links.get()) {
        links->removeListener(this, LinkType::instrument);
        links->removeListener(this, LinkType::account);
    }
    stopQuoteUpdates();
}

// The listener was made with a plain pointer to this panel and may be shared with code that called
// panelQuoteListener, so it is detached before the panel lets go of it. A second call finds no
// listener and does nothing; a later resubscribe makes a new one.
void BaseViewController::stopQuoteUpdates() {
    if (quoteListener_) {
        quoteListener_->detach();
        quoteListener_.reset();
        // The store holds listeners weakly: the panel's entries lapse.
        quoteStore().scheduleSubscriptionUpdate();
    }
}

// ---- Header state

bool BaseViewController::isAttached() const { return linkControl_ ? linkControl_->isAttached : true; }

// Without a link control this does nothing, and isAttached goes on answering true.
void BaseViewController::setIsAttached(bool attached) {
    if (linkControl_) {
        linkControl_->setAttached(attached);
    }
}

// ---- Symbol and subscriptions

void BaseViewController::setSelectedSymbolID(const std::optional<SymbolID>& symbolID) {
    // The new id is in place before resubscribe runs, so the hooks called from there see the new
    // selection. The old id is kept because its subscriptions still have to be dropped.
    const std::optional<SymbolID> old = std::exchange(selectedSymbolID_, symbolID);
    if (pSelectedSymbol && (!symbolID || pSelectedSymbol->symbolID() != *symbolID)) {
        // A direct write of another id must not leave the old symbol cached.
        pSelectedSymbol.reset();
    }
    // An unchanged id ends here. Renewing the subscriptions of the same id takes a direct call to
    // resubscribe, as updateAfterReconnect makes.
    if (old == symbolID) {
        return;
    }
    resubscribe(symbolID, old);
}

// Moves the panel's subscriptions from oldID to newID, kind by kind. Going from A to B drops A and
// adds B for each accepted kind; going from A to none only drops A; passing A twice drops nothing
// and subscribes to A again. With no kinds neither hook runs. Otherwise willUpdateSubscriptions is
// followed by one didUpdateSubscriptions, even when the panel takes no quotes.
void BaseViewController::resubscribe(const std::optional<SymbolID>& newID,
                                     const std::optional<SymbolID>& oldID) {
    const std::vector<KXSubscriptionType> kinds = subscriptionTypes();
    if (kinds.empty()) {
        return;
    }
    willUpdateSubscriptions();
    IQuoteListener* target = quoteTarget();
    if (target == nullptr) {
        didUpdateSubscriptions();
        return;
    }
    if (!quoteListener_) {
        quoteListener_ = std::make_shared<PanelQuoteListener>(target);
    }
    // This copy keeps the listener alive through the loop, even if a call in it led back to
    // stopQuoteUpdates.
    const std::shared_ptr<IQuoteListener> listener = quoteListener_;
    PanelQuoteStore& store = quoteStore();
    for (const KXSubscriptionType kind : kinds) {
        if (!isPanelSubscriptionKind(kind)) {
            logSystemLine("Unexpected subscription");
            continue;
        }
        if (newID) {
            if (oldID && *oldID != *newID) {
                store.unsubscribe(kind, *oldID, listener);
            }
            store.subscribe(kind, *newID, listener);
        } else if (oldID) {
            store.unsubscribe(kind, *oldID, listener);
        }
    }
    didUpdateSubscriptions();
}

void BaseViewController::logSystemLine(std::string_view text) { writeToSystemLog(text); }

// A context without quotes yields PanelQuoteStore::none(), so callers have a store to talk to
// either way.
PanelQuoteStore& BaseViewController::quoteStore() const {
    return context_.quotes ? *context_.quotes : PanelQuoteStore::none();
}

// A panel whose class also derives from IQuoteListener receives the quotes itself. For others the
// cast gives null and no listener is made.
IQuoteListener* BaseViewController::quoteTarget() { return dynamic_cast<IQuoteListener*>(this); }

// Shares one listener with resubscribe: whichever runs first makes it, and stopQuoteUpdates
// detaches it for both.
std::shared_ptr<IQuoteListener> BaseViewController::panelQuoteListener() {
    IQuoteListener* target = quoteTarget();
    if (target == nullptr) {
        return nullptr;
    }
    if (!quoteListener_) {
        quoteListener_ = std::make_shared<PanelQuoteListener>(target);
    }
    return quoteListener_;
}

// Tries the remembered symbol, then the one for selectedSymbolID_, then the settings' current one.
// A miss is not remembered, so the lookup is repeated at the next call. After the last step there
// can be a symbol while the id is empty or names an instrument the cache lacks; code that needs
// the panel's own choice must read the id.
BaseViewController::SymbolPtr BaseViewController::selectedSymbol() {
    if (pSelectedSymbol) {
        return pSelectedSymbol;
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    if (SymbolPtr symbol = cachedSymbol(cache.get(), selectedSymbolID_)) {
        pSelectedSymbol = std::move(symbol);
        return pSelectedSymbol;
    }
    // The settings' current symbol, which falls back to the first instrument
    // in a fixed order; only the cache changes, never selectedSymbolID.
    if (cache && context_.settings) {
        pSelectedSymbol = cachedSymbol(cache.get(), context_.settings->currentSymbol(*cache));
    }
    return pSelectedSymbol;
}

// The symbol is stored before the id, so that setSelectedSymbolID finds matching ids and keeps the
// object. Publishing under the link colour comes last, when this panel already holds the symbol.
void BaseViewController::setSelectedSymbol(const SymbolPtr& symbol) {
    if (selectedSymbol() == symbol) {
        return;
    }
    pSelectedSymbol = symbol;
    setSelectedSymbolID(symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt);
    if (linkControl_ && linkControl_->instrumentLink() != LinkColor::none && context_.links) {
        context_.links->setLinkedSymbol(symbol, linkControl_->instrumentLink());
    }
}

// ---- Account

std::shared_ptr<Workspace> BaseViewController::currentWorkspace() const {
    return context_.workspaces ? context_.workspaces->ensureLoaded().currentWorkspace() : nullptr;
}

// While the toolbar's account link is active, the toolbar's account takes the place of the panel's
// own id. The first account found is remembered and answered from then on. Without a workspace no
// lookup is made.
BaseViewController::AccountPtr BaseViewController::selectedAccount() {
    if (pSelectedAccount) {
        return pSelectedAccount;
    }
    if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
        const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
        const ToolbarPreferences& toolbar = workspace->toolbarPreferences;
        const std::int64_t accountID =
            toolbar.linkActive(cache.get()) ? toolbar.widgetAccountID : selectedAccountID;
        pSelectedAccount = cachedAccount(cache.get(), accountID);
    }
    return pSelectedAccount;
}

// Choosing none writes -1 and leaves the toolbar's account alone. Choosing an account also passes
// its id to the workspace's toolbar preferences.
void BaseViewController::setSelectedAccount(const AccountPtr& account) {
    if (pSelectedAccount == account) {
        return;
    }
    pSelectedAccount = account;
    if (!account) {
        selectedAccountID = -1;
        return;
    }
    selectedAccountID = account->accountID;
    if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
        const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
        workspace->toolbarPreferences.setWidgetAccountID(account->accountID, false, cache.get(),
                                                         context_.notifications);
    }
}

// ---- Linking

void BaseViewController::registerInstrumentLink() {
    if (!context_.links) {
        return;
    }
    LinkManager& links = *context_.links;
    // Removed before anything else, so registering again does not leave two listeners for this
    // panel, and a change to no colour simply ends the old link.
    links.removeListener(this, LinkType::instrument);
    const LinkColor color = linkControl_ ? linkControl_->instrumentLink() : LinkColor::none;
    if (color == LinkColor::none) {
        return;
    }
    const SymbolPtr own = selectedSymbol();
    // The first panel on a colour gives it its symbol; a later one takes the symbol the colour
    // already holds. If a colour holds EUR/USD, a panel on GBP/USD that joins it changes to
    // EUR/USD, provided that symbol is visible and in the cache.
    const auto held = links.instrumentByLinkDictionary().find(color);
    if (held == links.instrumentByLinkDictionary().end()) {
        links.setLinkedSymbol(own, color);
    } else if (links.isSymbolVisible(held->second)) {
        const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
        applyLinkedSymbol(cachedSymbol(cache.get(), held->second));
    }
    // A colour whose symbol no account may see: the panel keeps its own.
    QPointer<BaseViewController> weak(this);
    // Added last, so that a symbol published by the steps above does not come back to this panel.
    // The weak pointer covers a call that arrives after the panel is gone.
    links.addInstrumentListener(this, color, [weak](const LinkManager::SymbolPtr& symbol) {
        if (weak) {
            weak->applyLinkedSymbol(symbol);
        }
    });
}

void BaseViewController::applyLinkedSymbol(const SymbolPtr& symbol) {
    if (!symbol) {
        return;
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // Looked up again by id, so the panel holds the object of its own cache. A symbol the cache
    // lacks is ignored and the panel keeps what it has.
    const SymbolPtr found = cachedSymbol(cache.get(), symbol->symbolID());
    if (!found) {
        return;
    }
    // Breaks the circle that setSelectedSymbol could start by publishing under the panel's colour:
    // a symbol whose id is already selected changes nothing and is not published again.
    if (const SymbolPtr current = selectedSymbol(); current && current->symbolID() == found->symbolID()) {
        return;
    }
    setSelectedSymbol(found);
    updateSymbolSelector(found->symbolID());
}

// Takes only the id from the toolbar and writes nothing back to it, unlike setSelectedAccount.
// While the link is not active, the panel's own id stands.
void BaseViewController::registerAccountLink() {
    if (context_.links) {
        context_.links->removeListener(this, LinkType::account);
    }
    if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
        const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
        if (workspace->toolbarPreferences.linkActive(cache.get())) {
            selectedAccountID = workspace->toolbarPreferences.widgetAccountID;
        }
    }
}

void BaseViewController::accountLinkChanged() {
    if (!linkControl_) {
        return;
    }
    const AccountPtr account = selectedAccount();
    const QString accountName = account ? QString::fromStdString(account->name) : QString();
    QString tooltip = localizedPanelText("tableAccountLinkTooltip");
    // With no account the placeholder is replaced by an empty name, so the tooltip does not show a
    // raw %@.
    tooltip.replace(QStringLiteral("%@"), accountName);
    linkControl_->accountLinkButton()->setToolTip(tooltip);
    linkControl_->setLinkVisible(linkControl_->visible());
}

// ---- Name

QString BaseViewController::name() const {
    MutexLock lock(nameMutex_);
    return name_;
}

void BaseViewController::setName(const QString& name) {
    {
        // The lock ends with this block because applyPanelName reads the name through name(),
        // which takes the same mutex.
        MutexLock lock(nameMutex_);
        if (name == name_) {
            return;
        }
        name_ = name;
    }
    // The views are touched on their own thread only, with the name current
    // then: at once when set there (a stand-in main queue of a test runs on
    // another thread than the widgets), queued to the main queue otherwise.
    if (MainQueue::isCurrent() || QThread::currentThread() == thread()) {
        applyPanelName();
        return;
    }
    QPointer<BaseViewController> weak(this);
    // The queued call carries no name of its own. If another thread sets "A" and then "B" before
    // the queue runs, both calls show "B", and no older name can overwrite a newer one.
    MainQueue::async([weak] {
        assertOnMainThread();
        if (weak) {
            weak->applyPanelName();
        }
    });
}

void BaseViewController::applyPanelName() {
    const QString current = name();
    // Only a detached panel names its window; for an attached one the window is not its own to
    // name.
    if (!isAttached()) {
        window()->setWindowTitle(current);
    }
    if (auto* tab = dynamic_cast<PanelTab*>(tabItem.data())) {
        tab->showPanelName(current);
    }
    if (fullScreenChart) {
        fullScreenChart->setWindowTitle(current);
    }
}

// ---- Stored state

void BaseViewController::encode(nlohmann::ordered_json& object) {
    // The table controller's name takes precedence over the nib name. With neither, the key is
    // left out, and initFromDecoder then leaves nibName as it is.
    const std::string table = tableControllerName();
    if (!table.empty()) {
        object["nibName"] = table;
    } else if (nibName) {
        object["nibName"] = *nibName;
    }
    // Refreshed from the live properties just before writing; otherwise the values of the last
    // load would be stored again.
    propertyManager().makePropertyObject(getProperties(), propertyObject);
    object["propertyObject"] = nlohmann::ordered_json(propertyObject.toJson());
    object["instrumentLink"] =
        static_cast<std::int64_t>(linkControl_ ? linkControl_->instrumentLink() : LinkColor::none);
    // Only the panel's own id is stored. A symbol that selectedSymbol() found through the settings
    // is not, though its instrument may still join the list of initial instruments below.
    if (selectedSymbolID_) {
        object["symbolId"] = nlohmann::ordered_json(nlohmann::json(*selectedSymbolID_));
    }
    // Instruments shown by panels are requested again at the next start when
    // the user's instrument list is not fixed.
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
    if (const SymbolPtr symbol = selectedSymbol();
        symbol && symbol->instrument() && user && user->isUseUnfixedList) {
        std::vector<std::int32_t> ids = context_.login.initialInstrumentIDs
                                            ? context_.login.initialInstrumentIDs()
                                            : std::vector<std::int32_t>{};
        // An id already listed is not added again, so repeated saves leave the list as it is. With
        // 5 and 9 listed, a panel on 9 writes nothing and a panel on 12 writes 5, 9, 12.
        if (std::find(ids.begin(), ids.end(), symbol->instrument()->instrumentID) == ids.end() &&
            context_.login.setInitialInstrumentIDs) {
            ids.push_back(symbol->instrument()->instrumentID);
            context_.login.setInitialInstrumentIDs(std::move(ids));
        }
    }
    object["accountID"] = selectedAccountID;
    object["isOnTop"] = linkControl_ && linkControl_->onTopChecked();
    // The size is left out for a panel that is its own top-level widget and is not visible. The
    // pair is width, then height, the order in which initFromDecoder reads it.
    if (window() != this || isVisible()) {
        const QSize size = window()->frameGeometry().size();
        object["preferedWindowSize"] = {size.width(), size.height()};
    }
}

nlohmann::ordered_json BaseViewController::encoded() {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // Room for a panel's keys first (the most any panel writes is about
    // thirty): an ordered object that grows copies its members (their names
    // are const), a chart's drawings among them.
    object.get_ref<nlohmann::ordered_json::object_t&>().reserve(48);
    encode(object);
    return object;
}

// Nothing is split off here: the whole panel goes into the returned object and the lists stay
// untouched.
nlohmann::ordered_json BaseViewController::encodedForFile(std::vector<PanelFileList>& lists) {
    (void)lists;
    return encoded();
}

// Fills the panel from its stored object. Missing or null keys are passed over, a badly shaped
// window size is ignored, and a value of the wrong type under most other keys throws. The order
// matters: colour, symbol and account are set before the links are registered, because registering
// reads the colour and the symbol and may replace the symbol and the account id.
void BaseViewController::initFromDecoder(const nlohmann::json& object) {
    if (!object.is_object()) {
        throw nlohmann::json::type_error::create(302, "a panel is an object", &object);
    }
    // Makes viewWillAppear restore the properties from the propertyObject read below instead of
    // passing none.
    isNewController = false;
    if (const nlohmann::json* nib = panelMember(object, "nibName")) {
        nibName = nib->get<std::string>();
    }
    decodedWindowSize.reset();
    if (const nlohmann::json* size = panelMember(object, "preferedWindowSize");
        size && size->is_array() && size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number()) {
        decodedWindowSize = QSizeF((*size)[0].get<double>(), (*size)[1].get<double>());
    }
    propertyObject = PropertyObject();
    if (const nlohmann::json* stored = panelMember(object, "propertyObject")) {
        stored->get_to(propertyObject);
    }
    LinkColor color = LinkColor::none;
    if (const nlohmann::json* link = panelMember(object, "instrumentLink")) {
        const std::optional<std::int64_t> raw = panelInteger(*link, "instrumentLink");
        // A number that names no known colour, or that fits no integer, leaves the panel unlinked
        // instead of failing the load.
        color = raw ? linkColorFromRaw(*raw).value_or(LinkColor::none) : LinkColor::none;
    }
    if (linkControl_ && color != linkControl_->instrumentLink()) {
        linkControl_->setInstrumentLink(color);
        linkControl_->updateLinkButton(LinkType::instrument);
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    symbolIdRestored.reset();
    if (const nlohmann::json* symbol = panelMember(object, "symbolId");
        symbol != nullptr && !holdsUnreadableIdentifier(*symbol)) {
        const SymbolID symbolID = symbol->get<SymbolID>();
        // An instrument the cache does not know is not taken over, and the id the constructor read
        // from the settings stays.
        if (cachedSymbol(cache.get(), symbolID)) {
            symbolIdRestored = symbolID;
        }
    }
    accountIdRestored.reset();
    if (const nlohmann::json* account = panelMember(object, "accountID")) {
        const std::optional<std::int64_t> accountID = panelInteger(*account, "accountID");
        // Handled like the symbol: an account that is not in the cache leaves selectedAccountID as
        // it was.
        if (accountID && cachedAccount(cache.get(), *accountID)) {
            accountIdRestored = accountID;
        }
    }
    bool onTop = false;
    if (const nlohmann::json* top = panelMember(object, "isOnTop")) {
        onTop = top->get<bool>();
    }
    // Directly: nothing is subscribed or published here.
    if (symbolIdRestored) {
        selectedSymbolID_ = symbolIdRestored;
        // Otherwise selectedSymbol() would go on answering the symbol remembered for the id
        // before.
        pSelectedSymbol.reset();
    }
    if (accountIdRestored) {
        selectedAccountID = *accountIdRestored;
    }
    registerInstrumentLink();
    registerAccountLink();
    if (linkControl_) {
        linkControl_->setOnTopChecked(onTop);
    }
}

// With the same id on both sides nothing is dropped and each accepted kind is subscribed again.
// With no symbol selected both are empty, and no subscription is made or dropped.
void BaseViewController::updateAfterReconnect() { resubscribe(selectedSymbolID_, selectedSymbolID_); }

// ---- Settings dialog, restore, hot keys

PropertiesViewController* BaseViewController::showSettingsAction(QAction* sender) {
    if (!propertyHolder_) {
        // The dialog takes a shared pointer, but the panel is a widget with an owner of its own.
        // The empty deleter keeps the last holder from deleting the panel; it also means that this
        // pointer does not keep the panel alive.
        propertyHolder_ = std::shared_ptr<IProperty>(static_cast<IProperty*>(this), [](IProperty*) {});
    }
    auto* dialog = new PropertiesViewController(context_.properties, context_.notifications, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPropertyHolder(propertyHolder_);
    const auto* menu = sender ? qobject_cast<QMenu*>(sender->parent()) : nullptr;
    // Opened from a table header's menu, the dialog starts on the column tab. The index is the
    // column group's place in the tab order, so third in the order gives index 2.
    if (menu && menu->title() == QLatin1String(tableHeaderMenuTitle)) {
        const std::vector<EPropertyGroupID> tabs = propertyGroupTabOrder(getProperties(), groupPriorities());
        const auto column = std::find(tabs.begin(), tabs.end(), EPropertyGroupID::column);
        if (column != tabs.end() && dialog->tabView()) {
            dialog->tabView()->setCurrentIndex(static_cast<int>(column - tabs.begin()));
        }
    }
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once and the dialog deletes itself on closing, so the returned pointer is
    // good only while the dialog is open.
    dialog->open();
    return dialog;
}

// Unlike the menu action, the hot key opens no dialog for a panel without properties.
void BaseViewController::showSettingsHotKey() {
    if (!getProperties().empty()) {
        showSettingsAction(nullptr);
    }
}

void BaseViewController::restoreColumnsAction() { propertyManager().resetProperties(*this, true, true); }

// A table panel whose holder stands before the matrix entry gets that holder's group. At the
// matrix entry a table panel ends with tables, even if its holder is SuperDOMViewController. A
// panel that is neither listed nor a table has no group.
std::optional<EPropertySubGroupID> BaseViewController::hotKeysGroup() const {
    const std::string_view holder = holderClassName();
    for (const HotKeysGroupOfKind& kind : hotKeysGroupsOfKinds) {
        if (kind.group == EPropertySubGroupID::matrix && isTablePanel()) {
            return EPropertySubGroupID::tables;
        }
        if (kind.holder == holder) {
            return kind.group;
        }
    }
    return isTablePanel() ? std::optional(EPropertySubGroupID::tables) : std::nullopt;
}

// Null while the preferences cannot be opened, so code that builds a menu must test the result
// before adding it.
QAction* BaseViewController::showHotKeysMenuItem() const {
    return context_.preferences && context_.preferences->canOpen() ? showHotKeysMenuItem_ : nullptr;
}

void BaseViewController::showHotkeysPreferences() {
    if (context_.preferences) {
        context_.preferences->open(EPropertyGroupID::hotkeys, hotKeysGroup());
    }
}

// ---- Full screen and attaching

void BaseViewController::toFullscreen() {
    if (!linkControl_) {
        return;
    }
    // Kept for fullScreenFinished, which puts the control back in this place when the panel sits
    // in a tab.
    linkControlFrame_ = linkControl_->geometry();
    fullScreenController_ = std::make_unique<FSViewController>(this);
    QPointer<BaseViewController> weak(this);
    // The panel's hot keys in the full-screen window; the full-screen one
    // leaves it (after the press, from the event loop).
    if (const std::shared_ptr<HotKeyManager>& hotKeys = context_.hotKeys) {
        QPointer<FSViewController> host(fullScreenController_.get());
        // The handler holds only weak references and does nothing once the panel, the window or
        // the manager is gone. The full-screen key is matched first and means leaving; other
        // presses go to handleFullScreenKeyDown and stay unaccepted when it does not take them.
        fullScreenController_->hotKeys = [weak, host,
                                          manager = std::weak_ptr<HotKeyManager>(hotKeys)](QKeyEvent& event) {
            const std::shared_ptr<HotKeyManager> held = manager.lock();
            if (!weak || !held || !host) {
                return;
            }
            const KeyPress press = KeyPress::fromEvent(event);
            const std::shared_ptr<HotKey> hotkey = held->hotKeyForEvent(press, weak.data());
            if (hotkey && hotkey->selector == HotKeyAction::toFullscreen) {
                // A key held down sends repeats. They are accepted but do not leave, so holding
                // the key that opened full screen does not close it again.
                if (!press.isAutoRepeat) {
                    QMetaObject::invokeMethod(
                        host, [host] { host->leave(); }, Qt::QueuedConnection);
                }
                event.accept();
                return;
            }
            if (held->handleFullScreenKeyDown(press, weak.data())) {
                event.accept();
            }
        };
    }
    fullScreenController_->onFinishClosure = [weak](QWidget* window) {
        if (weak) {
            weak->fullScreenFinished(window);
        }
    };
    fullScreenController_->present([weak](QWidget* window) {
        if (weak) {
            weak->fullScreenStarted(window);
        }
    });
}

void BaseViewController::fullScreenStarted(QWidget* window) {
    linkControl_->styleMask.remove(LinkStyleMask::fullScreen | LinkStyleMask::attach);
    QWidget* header = linkControl_->window();
    // Remembered so that fullScreenFinished sets the flag again only for a window that had it. An
    // empty value there means that full screen was never started.
    keepWindowLevel = header->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (*keepWindowLevel) {
        header->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    fullScreenChart = window;
    if (window) {
        window->setWindowTitle(name());
        // Its host hands this panel the window's presses.
        if (const std::shared_ptr<HotKeyManager>& hotKeys = context_.hotKeys) {
            hotKeys->addFullScreenWindow(window);
        }
    }
    linkControl_->hide();
}

void BaseViewController::fullScreenFinished(QWidget* window) {
    if (const std::shared_ptr<HotKeyManager>& hotKeys = context_.hotKeys) {
        hotKeys->removeFullScreenWindow(window);
    }
    fullScreenChart = nullptr;
    // At a quit the window that held the link control may have gone first.
    if (linkControl_) {
        // Puts back what fullScreenStarted took away, in step with it: a style removed there has
        // to be inserted here, or the control loses it after the first full screen.
        linkControl_->styleMask.insert(LinkStyleMask::fullScreen | LinkStyleMask::attach);
        if (tabItem) {
            linkControl_->setGeometry(linkControlFrame_);
        }
        linkControl_->show();
        if (keepWindowLevel && *keepWindowLevel) {
            linkControl_->window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
    }
    keepWindowLevel.reset();
    if (const std::shared_ptr<HotKeyManager>& hotKeys = context_.hotKeys) {
        // Read before it is replaced, because lastResponderChanged is told which widget was the
        // responder until now.
        QWidget* previous = hotKeys->lastResponder();
        hotKeys->setLastResponder(this);
        hotKeys->lastResponderChanged(previous);
    }
}

void BaseViewController::startAttach() {
    // The handler may clear itself while it runs: it runs from a copy.
    if (std::function<void(BaseViewController&)> handler = attachRequestHandler) {
        handler(*this);
    }
}

void BaseViewController::detachClicked(LinkControl& control) {
    (void)control;
    startAttach();
}

void BaseViewController::fullScreenClicked(LinkControl& control) {
    (void)control;
    toFullscreen();
}

void BaseViewController::instrumentLinkChanged(LinkControl& control) {
    (void)control;
    registerInstrumentLink();
}

std::vector<SymbolID> BaseViewController::initialSymbols() const {
    return selectedSymbolID_ ? std::vector<SymbolID>{*selectedSymbolID_} : std::vector<SymbolID>{};
}

// ---- Order commands

namespace {

// The looked-up text of `key` with each "%@" replaced by the next argument.
std::string formattedQuestion(const char* key, std::initializer_list<std::string> arguments) {
    std::string text = localized(key);
    std::size_t from = 0;
    for (const std::string& argument : arguments) {
        const std::size_t at = text.find("%@", from);
        // A text with fewer placeholders than arguments leaves the remaining arguments out;
        // placeholders without an argument stay as they are.
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, argument);
        // The search resumes after the inserted text, so a %@ inside an argument is not filled.
        // For "Cancel %@ of %@?" with "A%@" and "EUR/USD", the first placeholder is found at 7,
        // the search goes on at 10, and the result is "Cancel A%@ of EUR/USD?".
        from = at + argument.size();
    }
    return text;
}

// One policy for the whole process, used where a context has no hot key manager, so any state it
// keeps is shared by those contexts.
HotKeyTradingPolicy& fallbackTradingPolicy() {
    static HotKeyTradingPolicy policy;
    return policy;
}

// Why the context's session is not live now, if it is not; a context
// without a connection state counts as live.
NotLiveReason notLiveReasonIn(const PanelContext& context) {
    return context.connection.status ? notLiveReasonOf(context.connection.status()) : NotLiveReason::live;
}

// Each refused or unanswered request of a command, told through `tell` on
// the main thread while the asker lives; none without a `tell`.
TradeAnswersHandler answersTold(std::function<void(const std::string& text)> tell, QPointer<QWidget> asker) {
    if (!tell) {
        return {};
    }
    return [tell = std::move(tell), asker](std::int64_t, const TradeAnswer& answer) {
        if (answer.kind == TradeAnswer::Kind::accepted || answer.text.empty()) {
            return;
        }
        MainQueue::async([tell, asker, text = answer.text] {
            // Tested inside the queued call, because the asker may be closed between the answer
            // and this moment.
            if (asker) {
                tell(text);
            }
        });
    };
}

} // namespace

// Collects the facts about account, instrument, login and connection, and leaves the decision, the
// question and the sending to the policy. It answers true without asking the policy when
// refusesTradingNow() refuses, so the key press counts as handled.
bool BaseViewController::runTradingAction(HotKeyAction action, const std::string& question,
                                          std::function<void()> send) {
    if (refusesTradingNow()) {
        return true;
    }
    HotKeyTradingPolicy::Facts facts;
    // An id of 0 or more is enough; the account itself is looked up only when the id is negative.
    facts.hasAccount = selectedAccountID >= 0 || selectedAccount() != nullptr;
    facts.hasInstrument = selectedSymbolID().has_value();
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    facts.loggedIn = cache && cache->mainUsersAccount() != nullptr;
    const NotLiveReason notLive = notLiveReasonIn(context_);
    facts.sessionEnded = notLive == NotLiveReason::ended;
    facts.connectionLost = notLive == NotLiveReason::connectionLost;
    HotKeyTradingPolicy& policy =
        context_.hotKeys ? context_.hotKeys->tradingPolicy() : fallbackTradingPolicy();
    // The box opens over this panel's window, where the key was pressed.
    return policy.run(action, facts, context_.settings.get(), context_.confirmations.get(), question,
                      std::move(send), this, refusalTeller());
}

// An account that is not found appears by its number, so id 42 reads "#42". A symbol without a
// display text falls back to its name, and with no symbol at all the second placeholder becomes
// empty.
std::string BaseViewController::tradingQuestion(const char* key) {
    std::string account;
    if (const AccountPtr selected = selectedAccount()) {
        account = selected->displayName();
    } else {
        account.push_back('#');
        account += std::to_string(selectedAccountID);
    }
    std::string symbol;
    if (const SymbolPtr selected = selectedSymbol()) {
        // The instrument as the panels show it ("EUR/USD").
        symbol = selected->symbol();
        if (symbol.empty()) {
            symbol = selected->name();
        }
    }
    return formattedQuestion(key, {account, symbol});
}

// The returned function can outlive the panel, as answers to an order arrive later; once the panel
// is gone it does nothing.
std::function<void(const std::string& text)> BaseViewController::lineTeller() {
    return [panel = QPointer<BaseViewController>(this)](const std::string& text) {
        if (panel) {
            panel->tellTradeRefusal(text);
        }
    };
}

HotKeyTradingPolicy::RefusalTeller BaseViewController::refusalTeller() {
    return [this](const std::string& messageKey) { return tellTradeRefusal(localized(messageKey)); };
}

// The account and symbol ids are copied when the command is given, so a change of selection while
// the question is open does not redirect the cancel. Without order commands in the context nothing
// is sent.
void BaseViewController::cancelLastOrder() {
    runTradingAction(HotKeyAction::cancelLastOrder,
                     tradingQuestion("general.settings.hotkeys.ask.cancelLastOrder"),
                     [orders = context_.orders, accountID = selectedAccountID, symbolID = selectedSymbolID_,
                      answers = answersTold(lineTeller(), this)] {
                         if (PanelOrderCommands* commands = orders.get()) {
                             commands->cancelLastOrderAnswering(accountID, symbolID, answers);
                         }
                     });
}

void BaseViewController::cancelAllOrdersForSelectedSymbol() {
    if (!selectedSymbolID_) {
        // The policy is still run, with an empty question and nothing to send, because the missing
        // instrument is one of the facts it is given to judge.
        runTradingAction(HotKeyAction::cancelAllOrdersForSelectedSymbol, {}, {});
        return;
    }
    // The account and symbol as they are when the command is given.
    runTradingAction(HotKeyAction::cancelAllOrdersForSelectedSymbol,
                     tradingQuestion("general.settings.hotkeys.ask.cancelSymbolOrders"),
                     [orders = context_.orders, accountID = selectedAccountID, symbolID = *selectedSymbolID_,
                      answers = answersTold(lineTeller(), this)] {
                         if (PanelOrderCommands* commands = orders.get()) {
                             commands->cancelOrdersAnswering(
                                 [accountID, symbolID](const Order& order) {
                                     // Both have to match: an order for the same symbol in another
                                     // account is left alone, and so is an order without a symbol.
                                     return order.accountID == accountID && order.symbolID &&
                                            *order.symbolID == symbolID;
                                 },
                                 answers);
                         }
                     });
}

// One flag picks both the action and the question, and the same side goes into the request, so the
// text the user confirms fits the orders that are cancelled. The symbol comes from
// selectedSymbol() and can therefore be the settings' current one.
void BaseViewController::cancelLastPriceOrders(MarketOperationType side) {
    const bool buy = side == MarketOperationType::buy;
    runTradingAction(buy ? HotKeyAction::cancelLastPriceBuyOrders : HotKeyAction::cancelLastPriceSellOrders,
                     tradingQuestion(buy ? "general.settings.hotkeys.ask.cancelLastPriceBuyOrders"
                                         : "general.settings.hotkeys.ask.cancelLastPriceSellOrders"),
                     [orders = context_.orders, side, symbol = selectedSymbol(), account = selectedAccount(),
                      answers = answersTold(lineTeller(), this)] {
                         if (PanelOrderCommands* commands = orders.get()) {
                             commands->cancelLastPriceOrdersAnswering(side, symbol, account, answers);
                         }
                     });
}

void BaseViewController::cancelLastPriceBuyOrders() { cancelLastPriceOrders(MarketOperationType::buy); }

void BaseViewController::cancelLastPriceSellOrders() { cancelLastPriceOrders(MarketOperationType::sell); }

// Uses nothing of a panel beyond what is passed in, so it can serve a caller that has only a
// context. An action other than the three bulk ones answers false before anything is asked or
// sent.
bool BaseViewController::runBulkTradingCommand(const PanelContext& context, HotKeyAction action,
                                               HotKeyTradingPolicy::Facts facts, QWidget* over,
                                               std::function<void(const std::string& text)> tell,
                                               const HotKeyTradingPolicy::RefusalTeller& tellRefusal) {
    const NotLiveReason notLive = notLiveReasonIn(context);
    // The caller's facts are only added to: a session it reported as ended stays ended even if the
    // context calls it live.
    facts.sessionEnded = facts.sessionEnded || notLive == NotLiveReason::ended;
    facts.connectionLost = facts.connectionLost || notLive == NotLiveReason::connectionLost;
    const char* question = nullptr;
    bool close = false;
    bool cancel = false;
    switch (action) {
    case HotKeyAction::cancelAllOrdersImmediatly:
        question = "panel.bulk.cancelAllOrders";
        cancel = true;
        break;
    case HotKeyAction::closeAllPositionsImmediatly:
        question = "panel.bulk.closeAllPositions";
        close = true;
        break;
    case HotKeyAction::clxAllImmediatly:
        question = "panel.bulk.closeAllAndCancel";
        close = true;
        cancel = true;
        break;
    default: return false;
    }
    HotKeyTradingPolicy& policy =
        context.hotKeys ? context.hotKeys->tradingPolicy() : fallbackTradingPolicy();
    // Positions are closed before the orders are cancelled. The orders are
    // those working when the command goes: a close's own order, which the
    // platform may report before the cancels go, is not one of them (a
    // cancel of it could leave the position open).
    return policy.run(
        action, facts, context.settings.get(), context.confirmations.get(), question,
        [orders = context.orders, lookups = context.lookups, close, cancel, tell = std::move(tell),
         asker = QPointer<QWidget>(over)] {
            PanelOrderCommands* commands = orders.get();
            if (commands == nullptr) {
                return;
            }
            // The answers come on any thread; the asker's line hears each
            // refusal on the main thread while the asker lives.
            const TradeAnswersHandler answers = answersTold(tell, asker);
            if (!close) {
                commands->cancelOrdersAnswering({}, answers);
                return;
            }
            // Collected before the close is sent. With orders 11 and 12 in the cache and the close
            // placing 13, the set holds 11 and 12, so the filter below accepts those two and
            // rejects 13. Without a cache the set stays empty and the filter matches no order.
            std::unordered_set<std::int64_t> working;
            if (cancel) {
                if (const std::shared_ptr<DataCache> cache = lookups.dataCache()) {
                    for (const auto& [id, order] : cache->ordersDictionary.elements()) {
                        if (order) {
                            working.insert(order->orderID);
                        }
                    }
                }
            }
            commands->closePositionsAnswering({}, answers);
            if (cancel) {
                commands->cancelOrdersAnswering(
                    [working = std::move(working)](const Order& order) {
                        return working.count(order.orderID) != 0;
                    },
                    answers);
            }
        },
        over, tellRefusal);
}

// Leaves the connection facts at their defaults, since runBulkTradingCommand reads them from the
// context itself.
void BaseViewController::runBulkCommand(HotKeyAction action) {
    if (refusesTradingNow()) {
        return;
    }
    HotKeyTradingPolicy::Facts facts;
    facts.hasAccount = selectedAccountID >= 0 || selectedAccount() != nullptr;
    facts.hasInstrument = selectedSymbolID().has_value();
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    facts.loggedIn = cache && cache->mainUsersAccount() != nullptr;
    runBulkTradingCommand(context_, action, facts, this, lineTeller(), refusalTeller());
}

void BaseViewController::cancelAllOrdersImmediatly() {
    runBulkCommand(HotKeyAction::cancelAllOrdersImmediatly);
}

void BaseViewController::closeAllPositionsImmediatly() {
    runBulkCommand(HotKeyAction::closeAllPositionsImmediatly);
}

void BaseViewController::clxAllImmediatly() { runBulkCommand(HotKeyAction::clxAllImmediatly); }

bool BaseViewController::becomeFirstResponder() {
    setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- Lifecycle

void BaseViewController::loadViewIfNeeded() {
    if (viewLoaded_) {
        return;
    }
    // Set before the call, so a nested loadViewIfNeeded returns at once and the connections and
    // observers of viewDidLoad are not made twice.
    viewLoaded_ = true;
    viewDidLoad();
}

void BaseViewController::viewDidLoad() {
    if (decodedWindowSize && decodedWindowSize->toSize() != size()) {
        resize(decodedWindowSize->toSize());
    }
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    if (workspace) {
        const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
        // An active account link decides the account. Otherwise -1, which stands for no choice,
        // takes the settings' trading account, and an id that was restored or chosen is kept.
        if (workspace->toolbarPreferences.linkActive(cache.get())) {
            selectedAccountID = workspace->toolbarPreferences.widgetAccountID;
        } else if (selectedAccountID == -1 && context_.settings) {
            selectedAccountID = context_.settings->tradingAccount();
        }
    }
    for (QAction* item : {settingsMenuItem_, restoreMenuItem_, showHotKeysMenuItem_}) {
        item->setObjectName(item->text());
    }
    setMinimumWidth(200);
    connect(showHotKeysMenuItem_, &QAction::triggered, this, [this] { showHotkeysPreferences(); });
    // From here on the control's clicks can reach detachClicked, fullScreenClicked and
    // instrumentLinkChanged.
    linkControl_->linkDelegate = this;
    linkControl_->updateLinkButton(LinkType::instrument);
    linkControl_->updateLinkButton(LinkType::account);
    if (workspace) {
        registerAccountLink();
    }
    if (accessControl_ != nullptr) {
        markAccessControl(*accessControl_);
    }
    // Posted on the main thread; the observers run there.
    const std::shared_ptr<NotificationCenter>& center = context_.notifications;
    observers_.push_back(observe(center, accountLinkChangedNotification, [this](const Notification&) {
        assertOnMainThread();
        accountLinkChanged();
    }));
    observers_.push_back(
        observe(center, SessionNotification::didFinishTransfer(), [this](const Notification&) {
            assertOnMainThread();
            updateAfterReconnect();
        }));
}

void BaseViewController::viewWillAppear() {
    loadViewIfNeeded();
    // Done on the first showing only. A new panel passes null, and one filled by initFromDecoder
    // passes its stored propertyObject.
    if (shoudLoadProperties) {
        shoudLoadProperties = false;
        propertyManager().restoreProperties(*this, isNewController ? nullptr : &propertyObject);
    }
    // The constructor and initFromDecoder write the id without subscribing, so the first showing
    // makes up for it. Later changes subscribe through setSelectedSymbolID.
    if (isFirstLoad) {
        isFirstLoad = false;
        resubscribe(selectedSymbolID_, selectedSymbolID_);
    }
    if (currentWorkspace()) {
        linkControl_->updateLinkButton(LinkType::account);
    }
}

void BaseViewController::viewDidAppear() {
    if (isVisible()) {
        window()->activateWindow();
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // With no cache, or with fewer than two accounts, there is nothing to link between, so the
    // control loses its account link before its parts are shown.
    if (!cache || cache->accountsDictionary.count() < 2) {
        linkControl_->styleMask.remove(LinkStyleMask::accountLink);
    }
    linkControl_->setLinkVisible(linkControl_->visible());
    accountLinkChanged();
}

// Both steps run at each showing, also after a hide; the flags in viewWillAppear and
// loadViewIfNeeded keep the one-time work to the first.
void BaseViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewWillAppear();
    viewDidAppear();
}

std::optional<std::string> BaseViewController::hotKeyRegistryName() const { return registryName(this); }

// True means that the action is one handled here, not that it had an effect: a trading command
// that the policy refuses answers true as well. False leaves the action to the caller or to an
// overriding class.
bool BaseViewController::performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) {
    (void)value;
    switch (action) {
    case HotKeyAction::showInstrumentLookup: showInstrumentLookup(); return true;
    case HotKeyAction::showSearch: showSearch(); return true;
    case HotKeyAction::showSettingsHotKey: showSettingsHotKey(); return true;
    case HotKeyAction::showHotkeysPreferences: showHotkeysPreferences(); return true;
    case HotKeyAction::toFullscreen: toFullscreen(); return true;
    case HotKeyAction::cancelAllOrdersImmediatly: cancelAllOrdersImmediatly(); return true;
    case HotKeyAction::closeAllPositionsImmediatly: closeAllPositionsImmediatly(); return true;
    case HotKeyAction::clxAllImmediatly: clxAllImmediatly(); return true;
    case HotKeyAction::cancelLastOrder: cancelLastOrder(); return true;
    case HotKeyAction::cancelAllOrdersForSelectedSymbol: cancelAllOrdersForSelectedSymbol(); return true;
    case HotKeyAction::cancelLastPriceBuyOrders: cancelLastPriceBuyOrders(); return true;
    case HotKeyAction::cancelLastPriceSellOrders: cancelLastPriceSellOrders(); return true;
    default: return false;
    }
}

} // namespace quantelo
