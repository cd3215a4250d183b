#include "settings/Settings.h"

#include "account/AlertManager.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/collections/DictionaryEntries.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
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
#include "services/LogBox.h"
#include "session/Session.h"
#include "session/connection/TimeoutUtil.h"
#include "session/requests/ServerRequests.h"
#include "settings/CommonSettingsValues.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"

#include <map>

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

void postSettingsNotification(const std::string& name) { NotificationCenter::defaultCenter()->post(name); }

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

const std::string& notificationName(const char* text) {
    static std::map<std::string, std::string, std::less<>> names;
    auto it = names.find(text);
    if (it == names.end()) {
        it = names.emplace(text, text).first;
    }
    return it->second;
}

} // namespace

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

Settings& Settings::shared() {
    static Settings* settings = [] {
        auto* made = new Settings();
        installColorThemeReader([made] { return made->defaultColorTheme_; });
        SessionShared().setSettings(made->commonSettings_);
        made->statusObservation_ =
            observe(NotificationCenter::defaultCenter(), "CONNECTION_STATUS_DID_CHANGED",
                    [made](const Notification& note) {
                        const SessionStatus* status = note.objectAs<SessionStatus>();
                        if (!status) {
                            return;
                        }
                        MainQueue::async([made, value = *status] { made->connectionStatusChanged(value); });
                    });
        return made;
    }();
    return *settings;
}

std::shared_ptr<Settings> Settings::makeForTesting() { return std::shared_ptr<Settings>(new Settings()); }

Settings::Settings() : commonSettings_(std::make_shared<CommonSettingsValues>()) {
    const KXBrandingSettings& branding = KXBrandingSettings::shared();
    allowLackOfMargin = branding.allowLackOfMargin;
    orderTypes = branding.availableOrderTypes;
    marketTifs = {OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
                  OrderValidity::fok, OrderValidity::gtd, OrderValidity::gts};
    _useStopLimitInsteadStop = branding.defaultUseStopLimitInsteadStop;
    futuresInsteadOfSpot = branding.futuresInsteadOfSpot;
    limitOffsetTicks = branding.defaultLimitOffsetTicks;
    serverCheckDuration = branding.serverCheckDuration;
    publishCommonSettings();
}

Settings::~Settings() { *alive_ = false; }

bool Settings::useStopLimitInsteadStop() const {
    return _useStopLimitInsteadStop && KXBrandingSettings::shared().showUseStopLimitInsteadStop;
}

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

void Settings::load() {
    DynPropertyList list = getProperties();
    JsonFileRead<std::map<std::string, PropertyObject>> stored =
        readJsonFile<std::map<std::string, PropertyObject>>({}, generalPropertiesFolder(), kFileName);
    if (stored.value) {
        const auto entry = stored.value->find(PropertyManager::shared().key);
        if (entry != stored.value->end()) {
            PropertyManager::shared().applyPropertyObject(entry->second, list, false);
        }
    }
    publishCommonSettings();
}

void Settings::save() {
    PropertyManager::shared().saveProperties(getProperties(), generalPropertiesFolder(), kFileName);
}

void Settings::applyLaunchPreferences() {
    UserDefaults& defaults = UserDefaults::standard();
    shouldAutoLogin = defaults.boolForKey("autoLogin");
    defaults.setBool(shouldAutoLogin, "autoLogin");
    if (defaults.hasKey("showPositionSizingMessageAgain")) {
        showPositionSizingMessageAgain = defaults.boolForKey("showPositionSizingMessageAgain");
        defaults.setBool(showPositionSizingMessageAgain, "showPositionSizingMessageAgain");
    }
}

std::optional<std::string> Settings::selectedServerAlias() {
    const auto& servers = KXBrandingSettings::shared().serverSettings;
    if (servers.empty()) {
        return std::nullopt;
    }
    std::int64_t index = UserDefaults::standard().integerForKey("selectedServerIndex").value_or(0);
    if (index < 0 || static_cast<std::size_t>(index) >= servers.size()) {
        index = 0;
    }
    return servers[static_cast<std::size_t>(index)].alias;
}

std::int64_t Settings::tradingAccount() {
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    if (!cache) {
        return pTradingAccountId.value_or(-1);
    }
    return tradingAccount(*cache);
}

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

std::optional<SymbolID> Settings::currentSymbol() {
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    if (!cache) {
        return pCurrentSymbolId;
    }
    return currentSymbol(*cache);
}

std::optional<SymbolID> Settings::currentSymbol(const DataCache& cache) {
    const auto symbols = cache.symbolsDictionary.get();
    if (pCurrentSymbolId && symbols && symbols->containsKey(*pCurrentSymbolId)) {
        return pCurrentSymbolId;
    }
    std::optional<SymbolID> first;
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

void Settings::connectionStatusChanged(SessionStatus status) {
    const bool ready = status == SessionStatus::ready;
    if (sessionTimeoutDynProperty) {
        sessionTimeoutDynProperty->setEnableWithTooltip(ready);
    }
    if (!ready) {
        SessionShared().logBox().stopSendLogTimer();
        return;
    }
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.allowChangesLogging && isNewAppVersion && isNewAppVersion()) {
        DynPropertyList list = getProperties();
        if (std::optional<std::string> text =
                jsonString(LoggingManager::shared().makeSnapshotMessage(list, true))) {
            LoggingManager::shared().send(*text);
        }
    }
    SessionShared().logBox().startSendLogTimer();
}

bool Settings::sessionTimeoutOffered() {
    return KXBrandingSettings::shared().showSessionTimeout && TimeoutUtil::shared().hasTimeout();
}

void Settings::applySessionTimeoutSetting(bool disable) {
    disableSessionTimeout = disable;
    TimeoutUtil::shared().setDisable(disable);
    if (!SessionShared().hasServer()) {
        return;
    }
    if (std::shared_ptr<ServerRequests> requests = SessionShared().requests()) {
        const nlohmann::json text = {{"info", disable ? "Inactivity period setting was activated"
                                                      : "Inactivity period setting was disabled"}};
        requests->sendInformationMessage(false, {text.dump()});
    }
}

void Settings::buildGeneralProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    auto autoLogin = std::make_shared<BoolDynProperty>(
        shouldAutoLogin, settingsPropertyInit("general.settings.autoLogIn", EPropertyGroupID::general),
        [this, alive](bool value) {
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
            shouldAutoReconned = value;
            SessionShared().setAutoReconnect(value);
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
        const bool applied = value && sessionTimeoutOffered();
        disableSessionTimeout = applied;
        TimeoutUtil::shared().setDisable(applied);
        if (auto property = weakTimeout.lock()) {
            property->setValueSilently(applied);
        }
    };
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
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    const bool hasMainAccount = cache && cache->mainUsersAccount();
    timeout->setHidden(hasMainAccount && !sessionTimeoutOffered());
    timeout->setEnableWithTooltip(SessionShared().sessionStatus() == SessionStatus::ready);
    sessionTimeoutDynProperty = timeout;
    list.push_back(timeout);
}

void Settings::requestSessionTimeoutConfirmation(std::weak_ptr<BoolDynProperty> property) {
    std::weak_ptr<bool> alive = alive_;
    AlertManager::shared().showConfirmation(
        "", "general.settings.confirm.body.sessionTimeout", std::nullopt, std::nullopt, std::nullopt,
        [this, alive, property] {
            if (alive.expired()) {
                return;
            }
            applySessionTimeoutSetting(true);
            if (auto live = property.lock()) {
                live->setValueSilently(true);
            }
        },
        {}, true);
}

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
            reversButtonsOrders = value;
            postSettingsNotification(reverseButtonOrderNotification());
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

void Settings::setUseStopLimitInsteadStop(bool value) {
    _useStopLimitInsteadStop = value;
    publishCommonSettings();
}

void Settings::buildTradingDefaultsProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    constexpr EPropertyGroupID group = EPropertyGroupID::tradingDefaults;
    list.push_back(std::make_shared<LineDynProperty>(group, EPropertySubGroupID::view));

    std::vector<std::string> orderTypeNames;
    for (OrderType type : orderTypes) {
        orderTypeNames.push_back(
            localized("general.orderType_" + std::to_string(static_cast<std::int64_t>(type))));
    }
    list.push_back(std::make_shared<PopUpDynProperty>(
        std::move(orderTypeNames), currentOrderTypeIndex,
        settingsPropertyInit("general.settings.trading.OrderType", group), [this, alive](int index) {
            if (!alive.expired()) {
                currentOrderTypeIndex = index;
            }
        }));

    std::vector<std::string> tifNames;
    for (OrderValidity validity : marketTifs) {
        tifNames.push_back(localized(validityKey(validity)));
    }
    const auto tifProperty = [&](const char* key, int Settings::*field) {
        list.push_back(std::make_shared<PopUpDynProperty>(
            tifNames, this->*field, settingsPropertyInit(key, group), [this, alive, field](int index) {
                if (alive.expired()) {
                    return;
                }
                this->*field = index;
                postSettingsNotification(tifOffsetDidChangeNotification());
            }));
    };
    tifProperty("general.settings.trading.MarketTIF", &Settings::currentMarketTIF);
    tifProperty("general.settings.trading.LimitTIF", &Settings::currentLimitTIF);
    tifProperty("general.settings.trading.StopTIF", &Settings::currentStopTIF);
    list.push_back(std::make_shared<LineDynProperty>(group, EPropertySubGroupID::view));

    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::vector<IntPopUpDynProperty::Item>{
            {static_cast<int>(OffsetType::ticks), "general.settings.trading.offsetTicks"},
            {static_cast<int>(OffsetType::points), "general.settings.trading.points"}},
        static_cast<int>(offsetType), settingsPropertyInit("general.settings.trading.showOffsetIn", group),
        [this, alive](int value) {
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
    auto stopLimit = std::make_shared<BoolDynProperty>(
        _useStopLimitInsteadStop, std::move(stopLimitInit),
        [this, alive, weakOffset = std::weak_ptr<IntDynProperty>(limitOffset)](bool value) {
            if (alive.expired() || value == _useStopLimitInsteadStop) {
                return;
            }
            setUseStopLimitInsteadStop(value);
            postSettingsNotification(useStopLimitInsteadStopNotification());
            if (auto offset = weakOffset.lock()) {
                offset->setEnable(value);
            }
        });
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
    confirmation("general.settings.confirm.AlortRemoving", &Settings::confirmAlortRemoving);
    list.push_back(std::make_shared<LabelDynProperty>(localized("general.settings.confirm.header.other"),
                                                      group, EPropertySubGroupID::view));
    confirmation("general.settings.confirm.showInfoSubscribeUnsubscribe",
                 &Settings::showInfoSubscribeUnsubscribe);
}

void Settings::buildWarningProperties(DynPropertyList& list) {
    std::weak_ptr<bool> alive = alive_;
    constexpr EPropertyGroupID group = EPropertyGroupID::warnings;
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
    const auto warning = [&](const char* key, bool Settings::*field) {
        list.push_back(std::make_shared<BoolDynProperty>(this->*field, settingsPropertyInit(key, group),
                                                         [this, alive, field](bool value) {
                                                             if (!alive.expired()) {
                                                                 this->*field = value;
                                                             }
                                                         }));
    };
    warning("general.settings.warning.quantityToCloseMoreMaxLot", &Settings::warnIfQtyToCloseMoreMaxLot);
    warning("general.settings.warning.aggressiveOrder", &Settings::warnIfAggressiveOrder);
}

void Settings::buildNotificationProperties(DynPropertyList& list) { (void)list; }

} // namespace quantelo
