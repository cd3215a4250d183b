#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/Decimal.h"
#include "platform/NotificationCenter.h"
#include "properties/model/IProperty.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"
#include "session/connection/SessionStatus.h"
#include "settings/SettingsSession.h"
#include "theme/ColorTheme.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class BoolDynProperty;
class DataCache;
class ConfirmationPresenter;
class HotKeyManager;
class CommonSettingsValues;
class IntDynProperty;
class Product;
class PropertyManager;
class TimeoutUtil;

// The terminal's own preferences: confirmations and warnings before trading
// actions, order-entry defaults, display switches, automatic login and
// reconnection, the inactivity switch and the colour theme. The application
// root owns the run's one: it installs their theme as the one in force for
// the palette's readers, has them follow the connection status and gives
// them the session, which takes their library-facing values as its common
// settings. Stored as property lists under "Settings" in the
// general properties folder. Main thread only; the library reads the published
// copy (commonSettings()), never these fields.
class Settings : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(Settings)

    // Notification names; posted with no object on the main thread.
    static const std::string& colorThemeNotification();
    static const std::string& showQuantityDidChangedNotification();
    static const std::string& showPriceInOffsetDidChangedNotification();
    static const std::string& offsetTypeChangedNotification();
    static const std::string& reverseButtonOrderNotification();
    static const std::string& tifOffsetDidChangeNotification();
    static const std::string& useStopLimitInsteadStopNotification();
    static const std::string& dockingStateChangedNotification();

    // With the branding's defaults, installed nowhere.
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
    ~Settings() override;

    // The file name and its folder.
    static constexpr const char* kFileName = "Settings";

    ColorTheme defaultColorTheme() const { return defaultColorTheme_; }
    void setDefaultColorTheme(ColorTheme theme) { defaultColorTheme_ = theme; }

    // Reads the stored settings: the six groups are built and the stored values
    // applied to them, whose handlers write the fields. No file, or one that
    // does not decode, leaves the fields as they are.
    void load();
    // Reads only the stored colour theme, before the first window is made:
    // the rest of the settings are read once that window is on screen.
    void loadColorTheme();
    // Writes the six groups to the "Settings" file, and the hot keys to
    // their own file in the user properties folder.
    void save();
    // Start-up only, after load: restores the sound switches and the hot
    // keys from their files and takes over the launch flags of the user
    // defaults.
    void applyLaunchPreferences();

    // The six groups in the order general, view, trading defaults,
    // confirmations, warnings, notifications, freshly built.
    DynPropertyList getProperties() override;
    std::string propertiesKey() const override { return kFileName; }

    // The run's hot keys: their properties join allProperties, save() stores
    // them in the user properties folder and applyLaunchPreferences()
    // restores them. Held weakly; none: no hot keys.
    void setHotKeys(std::weak_ptr<HotKeyManager> hotKeys) { hotKeys_ = std::move(hotKeys); }

    // The preferences window's list: general, view, the hot keys, the sound switches, trading defaults,
    // confirmations, warnings, the label that gives the news tab its page, and
    // notifications.
    DynPropertyList allProperties();

    // Saves a manager's properties as "Properties" followed by its class name
    // in the folder (the user properties folder when none is given).
    static void saveManagerProperties(IProperty& object, const std::optional<std::string>& folder,
                                      PropertyManager& manager);

    void buildGeneralProperties(DynPropertyList& list);
    void buildViewProperties(DynPropertyList& list);
    void buildTradingDefaultsProperties(DynPropertyList& list);
    void buildConfirmationProperties(DynPropertyList& list);
    void buildWarningProperties(DynPropertyList& list);
    void buildNotificationProperties(DynPropertyList& list);

    // The default trading account: the stored one while the cache still knows
    // it, else the main user's account, which is stored; -1 (and nothing
    // stored) without a main account. The session's cache unless given.
    std::int64_t tradingAccount();
    std::int64_t tradingAccount(const DataCache& cache);
    // The default instrument: the stored one while the cache holds it, else
    // the first instrument by instrument id, route and tradable id, which is
    // stored; none (stored as none) without instruments.
    std::optional<SymbolID> currentSymbol();
    std::optional<SymbolID> currentSymbol(const DataCache& cache);
    // The default product type: the stored one while the session offers it,
    // else the first one offered; general when none is.
    ProductType currentProductType();
    ProductType currentProductType(const DataCache& cache) const;
    // The product types the trading defaults offer: the cache's available ones
    // among general, intraday, delivery and intraday delivery, in that order.
    static std::vector<ProductType> offeredProductTypes(const DataCache& cache);

    // The switch of the stop-limit order in place of a stop, as the library sees
    // it: false whenever the branding hides the option.
    bool useStopLimitInsteadStop() const;
    bool storedUseStopLimitInsteadStop() const { return _useStopLimitInsteadStop; }

    // The library's view of these settings, published afresh after every change.
    const std::shared_ptr<CommonSettingsValues>& commonSettings() const { return commonSettings_; }
    // Publishes the library-facing fields again (after a field was set directly).
    void publishCommonSettings();

    // The alias of the connection chosen in the login window: the user default
    // "selectedServerIndex" into the branding's connections, the first one when
    // the index is out of range; none without connections.
    static std::optional<std::string> selectedServerAlias();

    // The inactivity switch: whether the property is offered (the branding
    // shows it and the broker has a time-out), and switching it with the
    // report to the server.
    bool sessionTimeoutOffered() const;
    void applySessionTimeoutSetting(bool disable);

    // The stored fields.
    std::function<void(const std::any&)> closureAny;
    bool showQuantityInAbsolute = true;
    double serverCheckDuration = 30.0;
    std::string uniqueFingerprint;
    bool allowLackOfMargin = true;
    bool disableRegionalFormattingNumbers = false;
    Decimal limitOffsetTicks = Decimal(std::int64_t{1000});
    bool showPositionSizingMessageAgain = true;
    bool shouldAutoLogin = false;
    bool shouldAutoReconned = true;
    bool disableSessionTimeout = false;
    bool dockingActive = false;
    bool showQuantityInLots = true;
    bool reversButtonsOrders = false;
    bool activateDealTickets = true;
    bool strikeFormatIsShort = true;
    std::string seriesFormat = "ddMMyyyy";
    std::string separator = "_";
    std::optional<std::int64_t> pTradingAccountId;
    std::optional<SymbolID> pCurrentSymbolId;
    int currentOrderTypeIndex = 0;
    int currentMarketTIF = 2;
    int currentLimitTIF = 1;
    int currentStopTIF = 1;
    ProductType tCurrentProductType = ProductType::general;
    bool priceInOffset = false;
    OffsetType offsetType = OffsetType::ticks;
    bool confirmOrderPlacement = false;
    bool confirmOrderCancelation = true;
    bool confirmModifications = false;
    bool confirmPositionClosing = true;
    bool confirmPositionReversing = true;
    bool confirmAlortRemoving = true;
    bool showInfoSubscribeUnsubscribe = true;
    bool warnIdenticalOrder = false;
    bool warnIfAggressiveOrder = true;
    bool warnIfQtyToCloseMoreMaxLot = false;
    std::int64_t warnIdenticalOrderSec = 3;
    std::vector<OrderType> orderTypes;
    std::vector<OrderValidity> marketTifs;
    bool futuresInsteadOfSpot = false;
    bool allowProductTypeControl = false;
    std::shared_ptr<BoolDynProperty> sessionTimeoutDynProperty;
    std::shared_ptr<IntDynProperty> limitOffsetTicksDynProperty;
    // The notification products of the settings; the shell sets the
    // session's product store. Unset, none.
    std::function<std::vector<std::shared_ptr<const Product>>()> notificationProductsSource;

    // A change of the connection status: enables the inactivity switch while
    // ready; on ready, sends one snapshot of the settings when the main
    // account's rules ask for change logging and the version is new for this
    // connection and user, then starts the log box's timer; otherwise stops it.
    void connectionStatusChanged(SessionStatus status);
    // Whether this version of the application is new for the connection and
    // user (and records it); set by the launch. Unset: never new.
    std::function<bool()> isNewAppVersion;

    // For tests: a settings object of its own, with the branding's defaults,
    // that is not installed anywhere.
    static std::shared_ptr<Settings> makeForTesting();

    // What the settings use of the session; the shell gives it at launch.
    // The common values go to the session at once. An empty one leaves the
    // settings without a session (tests, before a launch).
    // Any thread: the connection status reaches the settings from the main
    // queue while the shell may be giving or taking the session.
    void setSession(SettingsSession session);
    SettingsSession session() const;

    // The property layers the settings and the sounds are read and written
    // through; the shell gives the run's one at launch. Without one (tests,
    // before a launch, nullptr given) a plain manager of the settings' own.
    void setPropertyManager(std::shared_ptr<PropertyManager> manager);
    PropertyManager& propertyManager() const { return *properties_; }

    // The session's centre: the settings post their changes on it and follow
    // the connection status posted there (on the main queue) until they go.
    // None (the default): nothing is posted or followed.
    void setNotifications(std::shared_ptr<NotificationCenter> center);
    // The session's inactivity countdown, owned by the session's owner; none:
    // the switch is not offered and switches nothing.
    void setSessionTimeout(std::shared_ptr<TimeoutUtil> timeout) { sessionTimeout_ = std::move(timeout); }
    // What asks before the countdown is switched off; none: nothing is asked
    // and the switch stays on.
    void setConfirmations(std::shared_ptr<ConfirmationPresenter> presenter) {
        confirmations_ = std::move(presenter);
    }

private:
    // The stored values of the "Settings" file applied to `list`.
    void applyStoredValues(const DynPropertyList& list);
    void postSettingsNotification(const std::string& name) const;
    void setUseStopLimitInsteadStop(bool value);
    void requestSessionTimeoutConfirmation(std::weak_ptr<BoolDynProperty> property);

    bool _useStopLimitInsteadStop = false;
    ColorTheme defaultColorTheme_ = ColorTheme::dark;
    std::shared_ptr<CommonSettingsValues> commonSettings_;
    std::shared_ptr<PropertyManager> properties_;
    std::weak_ptr<HotKeyManager> hotKeys_;
    mutable Mutex sessionMutex_;
    SettingsSession session_ GUARDED_BY(sessionMutex_);
    std::shared_ptr<NotificationCenter> notifications_;
    std::shared_ptr<TimeoutUtil> sessionTimeout_;
    std::shared_ptr<ConfirmationPresenter> confirmations_;
    ObserverRegistration statusObservation_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
