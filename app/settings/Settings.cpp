/*
 * Holds the user's preferences as plain fields and builds, on request, lists of dynamic properties
 * that show those fields and write changes back through closures. Loading, saving and the
 * preferences window share the same builders, so a value reaches the settings file only when a
 * builder lists a property for it. Look-ups copied from the current session decide which
 * properties are shown or enabled and which account, symbol and product type apply. Closures that
 * change a value of the common settings record publish a new snapshot first and post their
 * notification, if they have one, afterwards. A property can outlive the settings, so the closures
 * test a weak flag before they touch a field.
 */
#include "settings/Settings.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "foundation/collections/DictionaryEntries.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "session/connection/TimeoutUtil.h"
#include "session/requests/ServerRequests.h"
#include "session/settings/SettingsRules.h"
#include "settings/CommonSettingsValues.h"

#include "settings/HotKeyManager.h"
#include "settings/SoundManager.h"
#include "stores/ProductBox.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "theme/branding/SelectedConnection.h"
#include "trading/Product.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace quantelo {

namespace {

// A property of the settings lists: its key is also its label's localization
// key; every one sits in the view sub-group.
DynProperty::Init settingsPropertyInit(const std::string& key, EPropertyGroupID group) {
    DynProperty::Init init;
    init.key = key;
    init.label = localized(key);
    init.descrip = localized(key);
    init.groupID = group;
    init.subGroupId = EPropertySubGroupID::view;
    return init;
}

// The result is a localization key, not a text. A validity outside the named ones still gets a
// distinct key from its number: a raw value of 42 that matches no case would give
// "general.tif_42".
std::string validityKey(OrderValidity validity) {
    switch (validity) {
    case OrderValidity::day: return "general.tif_day";
    case OrderValidity::gtc: return "general.tif_gtc";
    case OrderValidity::ioc: return "general.tif_ioc";
    case OrderValidity::fok: return "general.tif_fok";
    case OrderValidity::gtd: return "general.tif_gtd";
    case OrderValidity::gts: return "general.tif_gts";
    default: return "general.tif_" + std::to_string(static_cast<std::int64_t>(validity));
    }
}

// The default branch gives an empty key. The settings lists do not reach it, since
// offeredProductTypes returns only the four types named here.
std::string settingsProductTypeKey(ProductType type) {
    switch (type) {
    case ProductType::general: return "symbolInfo.ProductType.general";
    case ProductType::intraday: return "symbolInfo.ProductType.intraday";
    case ProductType::delivery: return "symbolInfo.ProductType.delivery";
    case ProductType::intradayDelivery: return "symbolInfo.ProductType.intradayDelivery";
    default: return {};
    }
}

// Hands out a reference that stays valid for the rest of the run: the map is static, its entries
// are not erased, and std::map does not move an entry when others are added. The transparent
// comparator lets the look-up work on the plain text without building a string first.
const std::string& notificationName(const char* text) {
    static std::map<std::string, std::string, std::less<>> names;
    auto it = names.find(text);
    if (it == names.end()) {
        it = names.emplace(text, text).first;
    }
    return it->second;
}

} // namespace

// The namespace qualifier is needed: inside the class the bare name finds this very method, which
// would then call itself without end.
const std::string& Settings::colorThemeNotification() { return quantelo::colorThemeNotification(); }
const std::string& Settings::showQuantityDidChangedNotification() {
    return notificationName("SettingsShowQuantityDidChangedNotification");
}
const std::string& Settings::showPriceInOffsetDidChangedNotification() {
    return notificationName("SettingsShowPriceInOffsetDidChangedNotification");
}
const std::string& Settings::offsetTypeChangedNotification() {
    return notificationName("SettingsOffsetTypeChangedNotification");
}
const std::string& Settings::reverseButtonOrderNotification() {
    return notificationName("SettingsReverseButtonOrderNotification");
}
const std::string& Settings::tifOffsetDidChangeNotification() {
    return notificationName("SettingsTifOffsetDidChangeNotification");
}
const std::string& Settings::useStopLimitInsteadStopNotification() {
    return notificationName("SettingsUseStopLimitInsteadStopNotification");
}
const std::string& Settings::dockingStateChangedNotification() {
    return notificationName("SettingsDockingStateChanged");
}

void Settings::setSession(SettingsSession session) {
    // Copied before the swap, because afterwards the parameter holds the replaced session and is
    // emptied.
    const std::function<void(std::shared_ptr<const ICommonSettings>)> useCommonSettings =
        session.useCommonSettings;
    {
        MutexLock lock(sessionMutex_);
        std::swap(session_, session);
    }
    // `session` holds the replaced one: what its look-ups hold goes outside the lock.
    session = {};
    // Called with the lock released and the new session in place, so the receiver can call
    // session() from here and sees the new one. It gets the shared values object itself, whose
    // later snapshots come from publishCommonSettings.
    if (useCommonSettings) {
        useCommonSettings(commonSettings_);
    }
}

// Returns a copy, so callers run its functions outside the lock. Two calls in a row may see two
// different sessions; a method that needs matching look-ups should take one copy and use it
// throughout.
SettingsSession Settings::session() const {
    MutexLock lock(sessionMutex_);
    return session_;
}

void Settings::postSettingsNotification(const std::string& name) const {
    if (notifications_) {
        notifications_->post(name);
    }
}

void Settings::setNotifications(std::shared_ptr<NotificationCenter> center) {
    notifications_ = std::move(center);
    // Dropped before the new observation is made, and also when the new centre is null, so the
    // settings do not go on listening to the replaced centre.
    statusObservation_ = {};
    if (!notifications_) {
        return;
    }
    statusObservation_ = observe(notifications_, "CONNECTION_STATUS_DID_CHANGED",
                                 [this, alive = std::weak_ptr<bool>(alive_)](const Notification& note) {
                                     // A note that carries no status is ignored. The status is
                                     // copied into the queued call, which therefore does not
                                     // depend on the note still existing when it runs.
                                     const SessionStatus* status = note.objectAs<SessionStatus>();
                                     if (!status) {
                                         return;
                                     }
                                     // The settings may be gone when the main queue runs it.
                                     MainQueue::async([this, alive, value = *status] {
                                         assertOnMainThread();
                                         // Locking keeps the flag itself alive during the test. An
                                         // expired flag and one that holds false both mean that
                                         // `this` must not be touched.
                                         const std::shared_ptr<bool> living = alive.lock();
                                         if (living && *living) {
                                             connectionStatusChanged(value);
                                         }
                                     });
                                 });
}

std::shared_ptr<Settings> Settings::makeForTesting() { return std::shared_ptr<Settings>(new Settings()); }

// The branding supplies the starting values, which load() may later replace with stored ones. The
// final publish gives readers of the common settings a complete snapshot even before anything is
// loaded.
Settings::Settings()
    : commonSettings_(std::make_shared<CommonSettingsValues>()),
      properties_(std::make_shared<PropertyManager>()) {
    const KXBrandingSettings& branding = KXBrandingSettings::shared();
    allowLackOfMargin = branding.allowLackOfMargin;
    orderTypes = branding.availableOrderTypes;
    // The time-in-force fields hold positions in this list, so index 0 is day, 2 is ioc and 5 is
    // gts. Inserting an entry anywhere but at the end makes the same index mean another validity.
    marketTifs = {OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
                  OrderValidity::fok, OrderValidity::gtd, OrderValidity::gts};
    _useStopLimitInsteadStop = branding.defaultUseStopLimitInsteadStop;
    futuresInsteadOfSpot = branding.futuresInsteadOfSpot;
    limitOffsetTicks = branding.defaultLimitOffsetTicks;
    serverCheckDuration = branding.serverCheckDuration;
    publishCommonSettings();
}

// The flag is turned off before the members are destroyed. During that destruction a weak
// reference may still lock, and then only the value false tells the callback to keep away.
Settings::~Settings() { *alive_ = false; }

// The user's choice counts only while the branding shows the switch. With a stored true and a
// branding that hides it, this returns false although the field keeps true, and the choice takes
// effect again under a branding that shows it.
bool Settings::useStopLimitInsteadStop() const {
    return _useStopLimitInsteadStop && KXBrandingSettings::shared().showUseStopLimitInsteadStop;
}

// Builds the whole record from the fields and hands it over in one piece, so readers do not see
// half of a change. Code that sets one of these fields directly has to call this afterwards, or
// readers keep the previous snapshot. The stop-limit entry takes the effective value from the
// method, not the raw field.
void Settings::publishCommonSettings() {
    CommonSettingsRecord record;
    record.showQuantityInLots = showQuantityInLots;
    record.showQuantityInAbsolute = showQuantityInAbsolute;
    record.priceInOffset = priceInOffset;
    record.offsetType = offsetType;
    record.useStopLimitInsteadStop = useStopLimitInsteadStop();
    record.limitOffsetTicks = limitOffsetTicks;
    record.serverCheckDuration = serverCheckDuration;
    record.uniqueFingerprint = uniqueFingerprint;
    record.futuresInsteadOfSpot = futuresInsteadOfSpot;
    record.allowLackOfMargin = allowLackOfMargin;
    record.disableRegionalFormattingNumbers = disableRegionalFormattingNumbers;
    commonSettings_->publish(std::move(record));
}

// The list that load() and save() work on, built anew from the current fields at each call. Hot
// keys and sounds are absent because they are stored apart; allProperties adds them for display.
DynPropertyList Settings::getProperties() {
    DynPropertyList list;
    buildGeneralProperties(list);
    buildViewProperties(list);
    buildTradingDefaultsProperties(list);
    buildConfirmationProperties(list);
    buildWarningProperties(list);
    buildNotificationProperties(list);
    return list;
}

// Finds the manager's entry in the general properties file and applies it to the given properties,
// whose closures carry the values into the fields. When the file cannot be read or has no entry
// under the manager's key, nothing is applied and the fields keep what they had. Only properties
// in `list` can receive a value, which lets loadColorTheme restore a part of the file.
void Settings::applyStoredValues(const DynPropertyList& list) {
    JsonFileRead<std::map<std::string, PropertyObject>> stored =
        readJsonFile<std::map<std::string, PropertyObject>>({}, generalPropertiesFolder(), kFileName);
    if (stored.value) {
        const auto entry = stored.value->find(properties_->key);
        if (entry != stored.value->end()) {
            properties_->applyPropertyObject(entry->second, list, false);
        }
    }
}

// The list is needed only while the values are applied. The publish afterwards covers fields that
// were changed without a publish of their own and the case that nothing was stored.
void Settings::load() {
    applyStoredValues(getProperties());
    publishCommonSettings();
}

// Restores the theme alone, for a caller that needs the colours before the full load. It builds
// the view properties, keeps those whose storage key starts with the theme's key and applies the
// file to them, so the other view settings stay untouched.
void Settings::loadColorTheme() {
    DynPropertyList view;
    buildViewProperties(view);
    DynPropertyList theme;
    for (const std::shared_ptr<DynProperty>& property : view) {
        // rfind with position 0 tests for a prefix: it can match only at the very start, so a key
        // that merely contains the text further on is left out.
        if (property && property->storageKey().rfind("general.settings.view.colorTheme", 0) == 0) {
            theme.push_back(property);
        }
    }
    applyStoredValues(theme);
}

// Two files in two places: the settings' own list goes to the general folder, the hot keys go
// through saveManagerProperties to the user's folder. The hot keys are skipped when their manager
// no longer exists.
void Settings::save() {
    properties_->saveProperties(getProperties(), generalPropertiesFolder(), kFileName);
    if (const std::shared_ptr<HotKeyManager> hotKeys = hotKeys_.lock()) {
        saveManagerProperties(*hotKeys, std::nullopt, *properties_);
    }
}

// A null manager is replaced by a fresh one, so properties_ is never null; the other methods use
// it without a check.
void Settings::setPropertyManager(std::shared_ptr<PropertyManager> manager) {
    properties_ = manager ? std::move(manager) : std::make_shared<PropertyManager>();
}

void Settings::applyLaunchPreferences() {
    // Read again here: the start may have emptied the folders they came from.
    SoundManager::shared().restore(*properties_);
    // The manager is held weakly and may be gone or never set; the hot keys are then left out and
    // the rest of the method still runs.
    if (const std::shared_ptr<HotKeyManager> hotKeys = hotKeys_.lock()) {
        properties_->keepUndecodableFiles(*hotKeys);
        properties_->restoreProperties(*hotKeys, nullptr);
    }
    // Either form of the stored box turns automatic login on: a true boolean, or an integer other
    // than 0. An integer 1 gives true, while 0 or a missing key gives false. The result is written
    // back as a boolean, so later reads find one form.
    UserDefaults& defaults = UserDefaults::standard();
    // The general page stores its boxes as 1 or 0 under the same key.
    shouldAutoLogin =
        defaults.boolForKey("autoLogin") || defaults.integerForKey("autoLogin").value_or(0) != 0;
    defaults.setBool(shouldAutoLogin, "autoLogin");
    // Without a stored value the field keeps its own default, and nothing is written. boolForKey
    // alone could not tell a missing key from a stored false.
    if (defaults.hasKey("showPositionSizingMessageAgain")) {
        showPositionSizingMessageAgain = defaults.boolForKey("showPositionSizingMessageAgain");
        defaults.setBool(showPositionSizingMessageAgain, "showPositionSizingMessageAgain");
    }
}

std::optional<std::string> Settings::selectedServerAlias() {
    const auto chosen =
        selectedConnection(KXBrandingSettings::shared().serverSettings, UserDefaults::standard());
    return chosen ? std::optional<std::string>(chosen->alias) : std::nullopt;
}

// Without a cache there is nothing to check the remembered account against, so it is returned as
// it stands, or -1 when none is remembered.
std::int64_t Settings::tradingAccount() {
    const std::shared_ptr<DataCache> cache = session().lookups.dataCache();
    if (!cache) {
        return pTradingAccountId.value_or(-1);
    }
    return tradingAccount(*cache);
}

// Returns the remembered account if the cache knows it, otherwise the main user's account, which
// is then remembered in its place. With 7 remembered, accounts 3 and 5 known and 3 as the main
// one, it returns 3 and later calls start from 3. When there is no main account either, the memory
// is cleared and -1 returned, so calling this with an empty cache loses the stored choice.
std::int64_t Settings::tradingAccount(const DataCache& cache) {
    if (pTradingAccountId && !cache.accountsDictionary.isEmpty() &&
        cache.accountsDictionary.containsKey(*pTradingAccountId)) {
        return *pTradingAccountId;
    }
    if (const std::shared_ptr<const Account> main = cache.mainUsersAccount()) {
        pTradingAccountId = main->accountID;
        return main->accountID;
    }
    pTradingAccountId.reset();
    return -1;
}

// Without a cache the remembered symbol is returned unchecked, as tradingAccount does with its
// account.
std::optional<SymbolID> Settings::currentSymbol() {
    const std::shared_ptr<DataCache> cache = session().lookups.dataCache();
    if (!cache) {
        return pCurrentSymbolId;
    }
    return currentSymbol(*cache);
}

// Keeps the remembered symbol while the cache lists it, and otherwise picks a replacement and
// remembers it. With no symbols at all the replacement is none, so an empty cache clears the
// remembered choice.
std::optional<SymbolID> Settings::currentSymbol(const DataCache& cache) {
    const auto symbols = cache.symbolsDictionary.get();
    if (pCurrentSymbolId && symbols && symbols->containsKey(*pCurrentSymbolId)) {
        return pCurrentSymbolId;
    }
    std::optional<SymbolID> first;
    // The tuple compares from left to right, so the smallest instrument wins whatever its route:
    // (1, 9, 9, true) comes before (2, 1, 1, false). When only the last part differs, the
    // non-continuous symbol comes first. Choosing the smallest makes the result independent of the
    // order in which the keys arrive.
    const auto order = [](const SymbolID& id) {
        return std::make_tuple(id.instrumentID(), id.routeID(), id.tradableID(), id.isContinuous());
    };
    if (symbols) {
        for (const SymbolID& id : symbols->allKeys()) {
            if (!first || order(id) < order(*first)) {
                first = id;
            }
        }
    }
    pCurrentSymbolId = first;
    return first;
}

// The order is that of the list below, not of the set: available delivery and general come out as
// general, delivery. The menu's rows and the indexes it reports rest on this order.
std::vector<ProductType> Settings::offeredProductTypes(const DataCache& cache) {
    const std::set<ProductType> available = cache.availableProductTypes.get();
    std::vector<ProductType> offered;
    for (ProductType type : {ProductType::general, ProductType::intraday, ProductType::delivery,
                             ProductType::intradayDelivery}) {
        if (available.contains(type)) {
            offered.push_back(type);
        }
    }
    return offered;
}

ProductType Settings::currentProductType() {
    // This reads the cache through setupLookups, whereas the account and symbol methods above go
    // through lookups.
    const std::shared_ptr<DataCache> cache = session().setupLookups.dataCache();
    return cache ? currentProductType(*cache) : ProductType::general;
}

// Unlike the account and the symbol, a default that is not available is replaced only in the
// answer. The field keeps the user's choice, which applies again once the type becomes available.
// The substitute is the first element of the ordered set, thus the type with the lowest value.
ProductType Settings::currentProductType(const DataCache& cache) const {
    const std::set<ProductType> available = cache.availableProductTypes.get();
    if (available.contains(tCurrentProductType)) {
        return tCurrentProductType;
    }
    return available.empty() ? ProductType::general : *available.begin();
}

// The order of the calls is the order of the list. Besides what getProperties builds, it takes in
// the hot keys, the sounds and a header label, so it is the list for showing and for the
// change-log snapshot rather than for save().
DynPropertyList Settings::allProperties() {
    DynPropertyList list;
    buildGeneralProperties(list);
    buildViewProperties(list);
    if (const std::shared_ptr<HotKeyManager> hotKeys = hotKeys_.lock()) {
        const DynPropertyList keys = hotKeys->getProperties();
        list.insert(list.end(), keys.begin(), keys.end());
    }
    // The sound switches carry the general group: the window shows them among
    // the general settings.
    const DynPropertyList sounds = SoundManager::shared().getProperties();
    list.insert(list.end(), sounds.begin(), sounds.end());
    buildTradingDefaultsProperties(list);
    buildConfirmationProperties(list);
    buildWarningProperties(list);
    list.push_back(std::make_shared<LabelDynProperty>(localized("general.settings.confirm.header.trading"),
                                                      EPropertyGroupID::rss, EPropertySubGroupID::view));
    buildNotificationProperties(list);
    return list;
}

// Without a folder the file goes to the user's properties folder. Its name is "Properties"
// followed by the object's holder class name, so two objects with the same holder name would share
// one file in a folder.
void Settings::saveManagerProperties(IProperty& object, const std::optional<std::string>& folder,
                                     PropertyManager& manager) {
    manager.saveProperties(object.getProperties(), folder.value_or(userPropertiesFolder()),
                           "Properties" + std::string(object.holderClassName()));
}

// Runs on the main queue for each status received. It enables the time-out box only in the ready
// state and starts or stops the log timer to match. On becoming ready, a snapshot of all
// properties is sent first if the main account's rules ask for change logging and the application
// version is new.
void Settings::connectionStatusChanged(SessionStatus status) {
    const bool ready = status == SessionStatus::ready;
    if (sessionTimeoutDynProperty) {
        sessionTimeoutDynProperty->setEnableWithTooltip(ready);
    }
    if (!ready) {
        if (const auto run = session().runSendLogTimer) {
            run(false);
        }
        return;
    }
    const std::shared_ptr<DataCache> cache = session().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.allowChangesLogging && isNewAppVersion && isNewAppVersion()) {
        // Building the full list also replaces sessionTimeoutDynProperty with the new list's box;
        // that box takes its enabled state from the session's status function.
        DynPropertyList list = allProperties();
        if (std::optional<std::string> text =
                jsonString(LoggingManager::shared().makeSnapshotMessage(list, true))) {
            LoggingManager::shared().send(*text);
        }
    }
    if (const auto run = session().runSendLogTimer) {
        run(true);
    }
}

// Three conditions together: the branding shows the switch, a time-out object has been set, and
// that object does have a time-out. The pointer is tested before it is used.
bool Settings::sessionTimeoutOffered() const {
    return KXBrandingSettings::shared().showSessionTimeout && sessionTimeout_ &&
           sessionTimeout_->hasTimeout();
}

// Records the choice, passes it to the time-out object and informs the server. Both the object and
// the request source may be absent; the field is set regardless, and the message goes out only
// when a request object is obtained. Loading a stored value does not come through here, so it
// sends no message.
void Settings::applySessionTimeoutSetting(bool disable) {
    disableSessionTimeout = disable;
    if (sessionTimeout_) {
        sessionTimeout_->setDisable(disable);
    }
    const auto sessionRequests = session().requests;
    if (std::shared_ptr<ServerRequests> requests = sessionRequests ? sessionRequests() : nullptr) {
        const nlohmann::json text = {{"info", disable ? "Inactivity period setting was activated"
                                                      : "Inactivity period setting was disabled"}};
        requests->sendInformationMessage(false, {text.dump()});
    }
}

// Builds new properties from the current fields at each call and remembers the latest time-out
// box, the one connectionStatusChanged then enables or disables.
void Settings::buildGeneralProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    auto autoLogin = std::make_shared<BoolDynProperty>(
        shouldAutoLogin, settingsPropertyInit("general.settings.autoLogIn", EPropertyGroupID::general),
        [this, alive](bool value) {
            // The user default is written even when the settings are gone, since it does not need
            // them; only the field update is skipped. While they live, an unchanged value ends the
            // call early and spares the write.
            const bool live = !alive.expired();
            if (live && value == shouldAutoLogin) {
                return;
            }
            UserDefaults::standard().setBool(value, "autoLogin");
            if (live) {
                shouldAutoLogin = value;
            }
        });
    list.push_back(autoLogin);

    list.push_back(std::make_shared<BoolDynProperty>(
        shouldAutoReconned,
        settingsPropertyInit("general.settings.auto_reconnect", EPropertyGroupID::general),
        [this, alive](bool value) {
            if (alive.expired()) {
                return;
            }
            // The field is set first and the running session told afterwards. Without a session
            // function the field alone carries the choice.
            shouldAutoReconned = value;
            if (const auto setAutoReconnect = session().setAutoReconnect) {
                setAutoReconnect(value);
            }
        }));

    DynProperty::Init timeoutInit =
        settingsPropertyInit("general.settings.sessionTimeout", EPropertyGroupID::general);
    timeoutInit.disableTooltip = localized("general.settings.tooltip.sessionTimeout");
    auto timeout = std::make_shared<BoolDynProperty>(disableSessionTimeout, std::move(timeoutInit));
    // A stored true is taken only while the switch is offered: otherwise the
    // broker's inactivity time-out stays on whatever the file says.
    timeout->copyValueClosure = [this, alive,
                                 weakTimeout = std::weak_ptr<BoolDynProperty>(timeout)](bool value) {
        if (alive.expired()) {
            return;
        }
        // A stored true with the switch not offered gives false, which is then put into the field,
        // the time-out object and the box alike, so that the three agree. The closure holds its
        // own property weakly, because a strong reference would be a cycle that keeps the property
        // alive for good.
        const bool applied = value && sessionTimeoutOffered();
        disableSessionTimeout = applied;
        if (sessionTimeout_) {
            sessionTimeout_->setDisable(applied);
        }
        if (auto property = weakTimeout.lock()) {
            property->setValueSilently(applied);
        }
    };
    // Switching off acts at once. Switching on first sets the box back to off and then asks, so
    // the box shows true only after the user has confirmed. Until then the field and the time-out
    // object keep their earlier state.
    timeout->tapClosure = [this, alive, weakTimeout = std::weak_ptr<BoolDynProperty>(timeout)](bool value) {
        if (alive.expired()) {
            return;
        }
        if (!value) {
            if (auto property = weakTimeout.lock()) {
                property->setValueSilently(false);
            }
            applySessionTimeoutSetting(false);
            return;
        }
        if (auto property = weakTimeout.lock()) {
            property->setValueSilently(false);
        }
        requestSessionTimeoutConfirmation(weakTimeout);
    };
    const std::shared_ptr<DataCache> cache = session().lookups.dataCache();
    const bool hasMainAccount = cache && cache->mainUsersAccount();
    // Before a main account is known the box is listed even though the switch may not be offered,
    // as it cannot be judged yet. With an account it stays only if sessionTimeoutOffered agrees.
    timeout->setHidden(hasMainAccount && !sessionTimeoutOffered());
    const auto status = session().status;
    // A missing status function counts as not ready, so the box starts disabled. Later changes
    // arrive through connectionStatusChanged.
    timeout->setEnableWithTooltip(status && status() == SessionStatus::ready);
    sessionTimeoutDynProperty = timeout;
    list.push_back(timeout);
}

// With no presenter set nothing is asked and nothing changes: the box stays off, as the tap left
// it. The request holds the property weakly, so an open question does not keep a closed window's
// box alive.
void Settings::requestSessionTimeoutConfirmation(std::weak_ptr<BoolDynProperty> property) {
    ConfirmationPresenter* presenter = confirmations_.get();
    if (presenter == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Over the preferences window whose check box asked.
    const std::shared_ptr<BoolDynProperty> asking = property.lock();
    // The view is null when the box is gone or has none, and the question is then not tied to a
    // particular window.
    QWidget* over = asking ? asking->innerView() : nullptr;
    presenter->showConfirmation(
        "", "general.settings.confirm.body.sessionTimeout", std::nullopt, std::nullopt, std::nullopt,
        [this, alive, property] {
            if (alive.expired()) {
                return;
            }
            // The setting is applied even if the box has disappeared in the meantime; only the
            // check mark depends on the box.
            applySessionTimeoutSetting(true);
            if (auto live = property.lock()) {
                live->setValueSilently(true);
            }
        },
        {}, true, over);
}

// The closures here compare before they act, except for the deal tickets, so setting a value that
// is already in place neither publishes nor notifies.
void Settings::buildViewProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    list.push_back(std::make_shared<BoolDynProperty>(
        showQuantityInLots,
        settingsPropertyInit("general.settings.view.ShowQuantityInLots", EPropertyGroupID::view),
        [this, alive](bool value) {
            if (alive.expired() || value == showQuantityInLots) {
                return;
            }
            showQuantityInLots = value;
            // The publish precedes the notification, because an observer that reads the common
            // settings while handling it must find the new value there.
            publishCommonSettings();
            postSettingsNotification(showQuantityDidChangedNotification());
        }));
    list.push_back(std::make_shared<BoolDynProperty>(
        reversButtonsOrders,
        settingsPropertyInit("general.settings.view.reversButtonsOrders", EPropertyGroupID::view),
        [this, alive](bool value) {
            if (alive.expired() || value == reversButtonsOrders) {
                return;
            }
            // This value is not part of the common settings record, so a notification is enough
            // and no snapshot is published.
            reversButtonsOrders = value;
            postSettingsNotification(reverseButtonOrderNotification());
        }));
    // The colour theme: every open window and panel follows the choice at once.
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::vector<IntPopUpDynProperty::Item>{
            {rawValue(ColorTheme::light), "general.settings.view.colorTheme.light"},
            {rawValue(ColorTheme::dark), "general.settings.view.colorTheme.dark"}},
        rawValue(defaultColorTheme_),
        settingsPropertyInit("general.settings.view.colorTheme", EPropertyGroupID::view),
        [this, alive](int value) {
            // A number that is no known theme gives none and is ignored, so a damaged stored value
            // leaves the current theme in place.
            const std::optional<ColorTheme> theme = colorThemeFromRaw(value);
            if (alive.expired() || !theme || *theme == defaultColorTheme_) {
                return;
            }
            defaultColorTheme_ = *theme;
            postSettingsNotification(colorThemeNotification());
        }));
    list.push_back(std::make_shared<LineDynProperty>(EPropertyGroupID::view, EPropertySubGroupID::view));
    list.push_back(std::make_shared<BoolDynProperty>(
        activateDealTickets,
        settingsPropertyInit("general.settings.view.ActivateDealTickets", EPropertyGroupID::view),
        [this, alive](bool value) {
            if (!alive.expired()) {
                activateDealTickets = value;
            }
        }));
}

// Sets the raw choice and publishes. What the snapshot carries still depends on the branding,
// through useStopLimitInsteadStop(). Posting the notification is left to the caller.
void Settings::setUseStopLimitInsteadStop(bool value) {
    _useStopLimitInsteadStop = value;
    publishCommonSettings();
}

void Settings::buildTradingDefaultsProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    constexpr EPropertyGroupID group = EPropertyGroupID::tradingDefaults;
    const std::shared_ptr<DataCache> cache = session().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;

    // Before the first login the cache knows no account and no instrument: the
    // stored defaults are shown and saved as they stand, not cleared.
    const bool knowsAccounts = cache && !cache->accountsDictionary.isEmpty();
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    const bool knowsSymbols = symbols && !symbols->isEmpty();

    // The checked look-up runs only when the cache holds accounts, which also ensures that the
    // cache pointer is not null. In the other case -1 stands for no account.
    auto account = std::make_shared<SelectAccountDynProperty>(
        knowsAccounts ? tradingAccount(*cache) : pTradingAccountId.value_or(-1),
        "general.settings.trading.Account", "general.settings.trading.Account", "", group,
        EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::all,
        [this, alive](std::int64_t id) {
            if (!alive.expired()) {
                pTradingAccountId = id;
            }
        });
    // A stored account is taken as it stands (-1 as none): the cache is empty
    // before the first login, and tradingAccount checks it against the
    // accounts then.
    account->copyValueClosure = [this, alive](std::int64_t id) {
        if (!alive.expired()) {
            pTradingAccountId = id < 0 ? std::nullopt : std::optional<std::int64_t>(id);
        }
    };
    account->lookups = session().lookups;
    // A choice needs at least two accounts, so with none or one the row is hidden. It stays in the
    // list all the same, and its stored value with it.
    account->setHidden(!cache || cache->accountsByNameDictionary.get().size() < 2);
    // Fixed while the main account's rules link the workspace to the account; without a main
    // account it can be changed.
    account->setEnable(!main || !main->rules.allowAccountLinkedWorkspace);
    list.push_back(account);

    // Follows the account's pattern: the current symbol is checked against the cache only when the
    // cache has symbols, and a stored one is taken as it stands.
    auto symbol = std::make_shared<SelectSymbolDynProperty>(
        knowsSymbols ? currentSymbol(*cache) : pCurrentSymbolId, "general.settings.trading.Symbol",
        "general.settings.trading.Symbol", "", group, EPropertySubGroupID::view, PropertyType::symbol,
        [this, alive](const std::optional<SymbolID>& id) {
            if (!alive.expired()) {
                pCurrentSymbolId = id;
            }
        });
    symbol->copyValueClosure = [this, alive](const std::optional<SymbolID>& id) {
        if (!alive.expired()) {
            pCurrentSymbolId = id;
        }
    };
    symbol->lookups = session().lookups;
    symbol->setHidden(!cache || cache->symbolByName.read([](const auto& byName) { return byName.empty(); }));
    list.push_back(symbol);
    list.push_back(std::make_shared<LineDynProperty>(group, EPropertySubGroupID::view));

    // Keys and names are filled in step, so one index addresses both. The chosen index is a
    // position in orderTypes as well, and whoever reads currentOrderTypeIndex has to look it up in
    // that same list.
    std::vector<std::string> orderTypeKeys;
    std::vector<std::string> orderTypeNames;
    for (OrderType type : orderTypes) {
        orderTypeKeys.push_back(LocalizationUtils::plainOrderTypeKey(type, false, -1, false));
        orderTypeNames.push_back(localized(orderTypeKeys.back()));
    }
    auto orderType = std::make_shared<PopUpDynProperty>(
        std::move(orderTypeNames), currentOrderTypeIndex,
        settingsPropertyInit("general.settings.trading.OrderType", group), [this, alive](int index) {
            if (!alive.expired()) {
                currentOrderTypeIndex = index;
            }
        });
    orderType->itemKeys = std::move(orderTypeKeys);
    list.push_back(orderType);

    std::vector<std::string> tifKeys;
    std::vector<std::string> tifNames;
    for (OrderValidity validity : marketTifs) {
        tifKeys.push_back(validityKey(validity));
        tifNames.push_back(localized(tifKeys.back()));
    }
    // One builder serves the three time-in-force fields. The pointer to member names the field to
    // show and to write; the stored closure copies it together with `this`, while the references
    // captured by the outer lambda are used only during this call.
    const auto tifProperty = [&](const char* key, int Settings::*field) {
        auto tif = std::make_shared<PopUpDynProperty>(
            tifNames, this->*field, settingsPropertyInit(key, group), [this, alive, field](int index) {
                if (alive.expired()) {
                    return;
                }
                // There is no comparison with the old index here, so observers are notified even
                // when the same entry is chosen again.
                this->*field = index;
                postSettingsNotification(tifOffsetDidChangeNotification());
            });
        tif->itemKeys = tifKeys;
        list.push_back(tif);
    };
    tifProperty("general.settings.trading.MarketTIF", &Settings::currentMarketTIF);
    tifProperty("general.settings.trading.LimitTIF", &Settings::currentLimitTIF);
    tifProperty("general.settings.trading.StopTIF", &Settings::currentStopTIF);

    const std::vector<ProductType> offered = cache ? offeredProductTypes(*cache) : std::vector<ProductType>{};
    // A lone general type leaves nothing to choose, so the menu is omitted. A single intraday type
    // is still listed, as it differs from the plain default: {general} gives false, {intraday} and
    // {general, delivery} give true.
    allowProductTypeControl =
        offered.size() > 1 || (offered.size() == 1 && offered.front() != ProductType::general);
    // True only if something is offered, which requires a cache, so the cache can be used below
    // without another check.
    if (allowProductTypeControl) {
        std::vector<std::string> typeKeys;
        std::vector<std::string> typeNames;
        for (ProductType type : offered) {
            typeKeys.push_back(settingsProductTypeKey(type));
            typeNames.push_back(localized(typeKeys.back()));
        }
        const ProductType current = currentProductType(*cache);
        // The menu works with positions, so the current type is searched in the offered ones. A
        // type that is not among them selects the first row.
        const auto position = std::find(offered.begin(), offered.end(), current);
        const int selected = position == offered.end() ? 0 : static_cast<int>(position - offered.begin());
        auto productType = std::make_shared<PopUpDynProperty>(
            std::move(typeNames), selected,
            settingsPropertyInit("general.settings.trading.ProductTypeDefault", group),
            [this, alive, offered](int index) {
                if (alive.expired()) {
                    return;
                }
                // The closure carries its own copy of the offered types, so the index refers to
                // the rows this menu was built with. With {intraday, delivery}, index 1 gives
                // delivery, while -1 or 5 falls back to intraday.
                if (offered.size() == 1 || index < 0 || static_cast<std::size_t>(index) >= offered.size()) {
                    tCurrentProductType = offered.empty() ? ProductType::general : offered.front();
                } else {
                    tCurrentProductType = offered[static_cast<std::size_t>(index)];
                }
            });
        productType->itemKeys = std::move(typeKeys);
        list.push_back(productType);
    }
    list.push_back(std::make_shared<LineDynProperty>(group, EPropertySubGroupID::view));

    // The items carry the enum's own numbers, so the closure receives an offset type and not a row
    // position.
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::vector<IntPopUpDynProperty::Item>{
            {static_cast<int>(OffsetType::ticks), "general.settings.trading.offsetTicks"},
            {static_cast<int>(OffsetType::points), "general.settings.trading.points"}},
        static_cast<int>(offsetType), settingsPropertyInit("general.settings.trading.showOffsetIn", group),
        [this, alive](int value) {
            // The range is checked before the cast, so a number outside the enum's span does not
            // become an offset type. The null type passes this check although the menu has no
            // entry for it.
            if (alive.expired() || value < static_cast<int>(OffsetType::null) ||
                value > static_cast<int>(OffsetType::points)) {
                return;
            }
            const auto chosen = static_cast<OffsetType>(value);
            if (chosen == offsetType) {
                return;
            }
            offsetType = chosen;
            publishCommonSettings();
            postSettingsNotification(offsetTypeChangedNotification());
        }));

    const bool stopLimitShown = KXBrandingSettings::shared().showUseStopLimitInsteadStop;
    DynProperty::Init stopLimitInit =
        settingsPropertyInit("general.settings.trading.useStopLimitInsteadStop", group);
    stopLimitInit.enableTooltip = localized("general.settings.trading.tooltip.useStopLimitInsteadStop");
    // Created before the check box because that box's closure has to reach it, but pushed after
    // it, so it appears below.
    auto limitOffset = std::make_shared<IntDynProperty>(
        limitOffsetTicks.int64Value(),
        settingsPropertyInit("general.settings.trading.limitOffsetTicks", group),
        [this, alive](std::int64_t value) {
            if (alive.expired()) {
                return;
            }
            limitOffsetTicks = Decimal(value);
            publishCommonSettings();
        });
    // Shows the raw choice, not the effective one, so that saving under a branding that hides the
    // switch does not overwrite the choice with false.
    auto stopLimit = std::make_shared<BoolDynProperty>(
        _useStopLimitInsteadStop, std::move(stopLimitInit),
        [this, alive, weakOffset = std::weak_ptr<IntDynProperty>(limitOffset)](bool value) {
            if (alive.expired() || value == _useStopLimitInsteadStop) {
                return;
            }
            // The setter publishes, so the notification that follows finds the new snapshot. The
            // offset field is then enabled or disabled to match, if its window still holds it.
            setUseStopLimitInsteadStop(value);
            postSettingsNotification(useStopLimitInsteadStopNotification());
            if (auto offset = weakOffset.lock()) {
                offset->setEnable(value);
            }
        });
    // Both are hidden together but still listed, so their values continue to be loaded and saved.
    stopLimit->setHidden(!stopLimitShown);
    limitOffset->setHidden(!stopLimitShown);
    limitOffset->setEnable(_useStopLimitInsteadStop);
    limitOffsetTicksDynProperty = limitOffset;
    list.push_back(stopLimit);
    list.push_back(limitOffset);

    DynProperty::Init priceInit = settingsPropertyInit("general.settings.trading.PriceInOffset", group);
    priceInit.enableTooltip = localized("general.settings.trading.PriceInOffsetDescription");
    list.push_back(
        std::make_shared<BoolDynProperty>(priceInOffset, std::move(priceInit), [this, alive](bool value) {
            if (alive.expired() || value == priceInOffset) {
                return;
            }
            priceInOffset = value;
            publishCommonSettings();
            postSettingsNotification(showPriceInOffsetDidChangedNotification());
        }));
}

void Settings::buildConfirmationProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    constexpr EPropertyGroupID group = EPropertyGroupID::confirmations;
    list.push_back(std::make_shared<LabelDynProperty>(localized("general.settings.confirm.header.trading"),
                                                      group, EPropertySubGroupID::view));
    // Makes a box for a field chosen by pointer to member and pushes it at once. The caller can
    // therefore adjust the new box through list.back(), as long as nothing else is pushed in
    // between.
    const auto confirmation = [&](const char* key, bool Settings::*field) {
        list.push_back(std::make_shared<BoolDynProperty>(this->*field, settingsPropertyInit(key, group),
                                                         [this, alive, field](bool value) {
                                                             if (!alive.expired()) {
                                                                 this->*field = value;
                                                             }
                                                         }));
    };
    confirmation("general.settings.confirm.OrderPlacement", &Settings::confirmOrderPlacement);
    confirmation("general.settings.confirm.OrderCancelation", &Settings::confirmOrderCancelation);
    confirmation("general.settings.confirm.OrderModifications", &Settings::confirmModifications);
    confirmation("general.settings.confirm.PositionClosing", &Settings::confirmPositionClosing);
    confirmation("general.settings.confirm.PositionReversing", &Settings::confirmPositionReversing);
    const std::shared_ptr<DataCache> mainCache = session().lookups.dataCache();
    const std::shared_ptr<const Account> main = mainCache ? mainCache->mainUsersAccount() : nullptr;
    confirmation("general.settings.confirm.AlortRemoving", &Settings::confirmAlortRemoving);
    // Applies to the box just pushed. Without a main account it is hidden too, so it first appears
    // in a list built after the account is known.
    list.back()->setHidden(!main || !main->rules.allowAlorts);
    // One condition governs the second header and its only box, so that no header is left standing
    // over an empty section.
    const bool products = main && main->rules.allowProducts;
    list.push_back(std::make_shared<LabelDynProperty>(localized("general.settings.confirm.header.other"),
                                                      group, EPropertySubGroupID::view));
    list.back()->setHidden(!products);
    confirmation("general.settings.confirm.showInfoSubscribeUnsubscribe",
                 &Settings::showInfoSubscribeUnsubscribe);
    list.back()->setHidden(!products);
}

void Settings::buildWarningProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    constexpr EPropertyGroupID group = EPropertyGroupID::warnings;
    // One property carries two values, the check mark and the number of seconds, and its closure
    // always stores both. The seconds therefore survive while the warning is switched off.
    auto identical = std::make_shared<BoolStripeDynProperty>(
        warnIdenticalOrder, warnIdenticalOrderSec, 1,
        settingsPropertyInit("general.settings.warning.identicalSubsequentOrderIsPlaced", group),
        [this, alive](bool checked, std::int64_t seconds) {
            if (alive.expired()) {
                return;
            }
            warnIdenticalOrder = checked;
            warnIdenticalOrderSec = seconds;
        });
    identical->height = 45;
    list.push_back(identical);
    // Same scheme as the confirmation boxes: the box is pushed within the call, so list.back()
    // right afterwards is the one just made.
    const auto warning = [&](const char* key, bool Settings::*field) {
        list.push_back(std::make_shared<BoolDynProperty>(this->*field, settingsPropertyInit(key, group),
                                                         [this, alive, field](bool value) {
                                                             if (!alive.expired()) {
                                                                 this->*field = value;
                                                             }
                                                         }));
    };
    warning("general.settings.warning.quantityToCloseMoreMaxLot", &Settings::warnIfQtyToCloseMoreMaxLot);
    const auto rules = session().rules;
    // The box is visible only when the session supplies rules and they ask for the check on the
    // closing quantity. The function is tested before it is called, as a session may come without
    // one.
    list.back()->setHidden(!rules || !rules().validateMaxLotCloseOrder);
    warning("general.settings.warning.aggressiveOrder", &Settings::warnIfAggressiveOrder);
}

// Lists one box for each product the source returns, and nothing when no source is set. Null
// entries are skipped. The boxes reflect the products as they are at the time of the call, so a
// later change shows in a newly built list.
void Settings::buildNotificationProperties(DynPropertyList& list) {
    std::vector<std::shared_ptr<const Product>> products;
    if (notificationProductsSource) {
        products = notificationProductsSource();
    }
    std::weak_ptr<bool> alive = alive_;
    for (const std::shared_ptr<const Product>& product : products) {
        if (!product) {
            continue;
        }
        DynProperty::Init init = settingsPropertyInit(product->name(), EPropertyGroupID::notifications);
        init.id = product->productID();
        auto box = std::make_shared<BoolDynProperty>(
            product->productRequestType() == ProductRequestType::subscribe, std::move(init));
        // A default product is shown with its state, but its box cannot be changed.
        box->setEnable(!product->isDefault());
        // The box follows the product's request state, never the tap: the tap
        // hands the product to the window, which asks about the subscription.
        box->tapClosure = [this, alive, product](bool) {
            // closureAny is looked up at the tap, not when the list is built, so it can be set
            // afterwards; without one the tap does nothing. The closure shares ownership of the
            // product and keeps it alive as long as the box exists.
            if (!alive.expired() && closureAny) {
                closureAny(product);
            }
        };
        list.push_back(box);
    }
}

} // namespace quantelo
