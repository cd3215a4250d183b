#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"
#include "protocol/ServerSetting.h"
#include "theme/branding/AccountDetailsInfoData.h"
#include "theme/branding/AssetsInfoData.h"
#include "theme/branding/ChartAggregationType.h"
#include "theme/branding/CommissionInfoData.h"
#include "theme/branding/EventLogInfoData.h"
#include "theme/branding/FilledOrdersInfoData.h"
#include "theme/branding/MarketDepthInfoData.h"
#include "theme/branding/OrderInfoData.h"
#include "theme/branding/PositionInfoData.h"
#include "theme/branding/QuoteInfoData.h"
#include "theme/branding/TimeSalesInfoData.h"
#include "theme/branding/ViewInfoData.h"
#include "theme/branding/WatermarkMode.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {

class BrandingSettings;
class ConnectionKeyStore;
class UserDefaults;

// The terminal's own branding: the broker's switches, hidden columns, rows,
// order types and chart features, defaults, help links and connection list,
// read once from the enciphered application resource "CustomSettings.enc".
//
// The resource is an XML property list enciphered with the library's AES and
// sealed (aesSeal: its tag is checked before deciphering, so another key is
// always refused; a file enciphered without the tag still opens); the key is
// the environment's QUANTELO_BRANDING_KEY, never stored in the program
// or beside it, and taken out of the environment once read (no program the
// terminal starts needs it). Whatever cannot be read (no resource, no key, a file that does
// not decipher or parse) leaves every field at its initial value and the
// library's settings untouched, with one console line naming the cause
// (a missing resource is not a fault and is not reported).
//
// Besides its own fields, a readable file sets the library's BrandingSettings
// (needValidateSSL, accountRules), the sockets' pinning lists
// (AsyncSocketSettings) and the offered order types (Utils::defaultValueList).
// needValidateSSL false only silences the certificate warning; certificates
// are verified all the same.
//
// Made on the first call of shared() (the launch, before the session exists);
// afterwards read and changed on the main thread only.
class KXBrandingSettings {
public:
    // Where construction reads and what it writes besides its own fields.
    struct Sources {
        // The enciphered branding file; empty when the bundle has none.
        std::string resourcePath;
        // The key the file is enciphered with; empty when none is set.
        std::string key;
        // The user's own connections, appended after the broker's in their
        // stored order. Called once, also when the branding file cannot be
        // read, so that the connection list (and every save that rewrites the
        // stored list from it) keeps them. Unset: the user has none.
        std::function<std::vector<ServerSetting>()> savedConnections;
        // Receives needValidateSSL and accountRules; null: BrandingSettings::shared().
        BrandingSettings* library = nullptr;
        // Where the connection list and trackID are stored; null: the
        // standard user defaults.
        UserDefaults* defaults = nullptr;
    };

    // The process-wide settings, built on the first call from sharedSources().
    // Reachable from anywhere by design: the broker's branding is one for the
    // process and read-only once built; the shell sets its sources at launch.
    static KXBrandingSettings& shared();

    // Where shared() gets the user's saved connections; set by the launch
    // before the first shared() (later calls change nothing).
    static void setSavedConnectionsReader(std::function<std::vector<ServerSetting>()> reader);

    // The bundle's "CustomSettings.enc", QUANTELO_BRANDING_KEY, the installed
    // reader of saved connections and the library's shared BrandingSettings.
    static Sources sharedSources();

    // Builds from the given sources (shared() and tests).
    explicit KXBrandingSettings(const Sources& sources);
    KXBrandingSettings(const KXBrandingSettings&) = delete;
    KXBrandingSettings& operator=(const KXBrandingSettings&) = delete;

    // The broker's connections (fromJson true) first, then the user's.
    std::vector<ServerSetting> serverSettings;
    bool allowLackOfMargin = true;
    // Seconds; 30 when a readable branding file does not set it.
    double serverCheckDuration = 14.0;
    WatermarkMode defaultWatermarkMode = WatermarkMode::symbol;
    bool showUseStopLimitInsteadStop = true;
    bool defaultUseStopLimitInsteadStop = false;
    Decimal defaultLimitOffsetTicks = Decimal(std::int64_t{1000});
    bool forciblyShowDailyNet = false;
    bool showCollateral = false;
    std::vector<OrderType> availableOrderTypes;
    std::vector<ChartAggregationType> allowedChartAggregations;
    std::vector<ViewInfoData> forbiddenViews;
    std::vector<MarketDepthInfoData> forbiddenMarketDepthColumns;
    std::vector<AssetsInfoData> forbiddenAssetsColumns;
    std::vector<AccountDetailsInfoData> forbiddenAccountDetailsRows;
    std::vector<QuoteInfoData> forbiddenWatchlistColumns;
    std::vector<PositionInfoData> forbiddenPositionColumns;
    std::vector<EventLogInfoData> forbiddenEventLogColumns;
    std::vector<OrderInfoData> forbiddenOrderColumns;
    std::vector<FilledOrdersInfoData> forbiddenFilledOrdersColumns;
    std::vector<TimeSalesInfoData> forbiddenTimeSalesColumns;
    std::vector<std::string> forbiddenIndicators;
    std::vector<std::string> forbiddenSymbolInfo;
    std::vector<std::string> forbiddenMarginRows;
    std::vector<QuoteInfoData> defaultQuoteInfoPanelItems;
    std::unordered_set<QuoteInfoData> availableQuoteInfo;
    std::vector<AccountDetailsInfoData> defaultAccountCustomInfo;
    std::vector<CommissionInfoData> defaultCommissionInfo;
    bool showInitMarginWithoutWaived = false;
    bool customUpdate = false;
    bool oeInfoOpened = false;
    bool testMode = false;
    bool disableStartEndSoundsDefault = false;
    bool availableDisableStartEndSoundsButton = false;
    bool showDisclosedQty = false;
    bool showSessionTimeout = false;
    bool futuresInsteadOfSpot = false;
    std::optional<std::string> positionSizingLink;
    std::string helpURL;
    // The application's store identifier, once known.
    std::optional<std::string> trackID;

    // trackID from the user default "trackID" (absent when missing). Makes no
    // request: this platform has no application store to ask.
    void loadTrackID();
    // Replaces the first connection of the same serverName, else appends it
    // and selects it ("selectedServerIndex"); then stores the user's
    // connections.
    // Answers whether the list reached the file (a refused write is
    // reported, reportSaveFailure); the list holds it for this run either way.
    bool saveServerSetting(const ServerSetting& setting);
    // Removes the connection at the index (an index outside the list changes
    // nothing), selects the last one (-1 when none is left; readers clamp it
    // to 0) and stores the user's connections.
    void removeServerSetting(std::int64_t index);

    // Stores the user's connections (fromJson absent or false) under
    // "serverSettings": a JSON array of ServerSetting::toJson objects with
    // "brandingKey" (and a demo password) written as ""; each branding key
    // goes to the key store under the connection's alias.
    bool storeUserConnections();

    // Where the branding keys of the user's connections are kept (not owned);
    // the shell sets the secret store at launch. Null: a save keeps no key
    // and a removal removes none.
    void setKeyStore(ConnectionKeyStore* keys) { keys_ = keys; }
    ConnectionKeyStore* keyStore() const { return keys_; }

    // The store the user's connections are kept in.
    UserDefaults& userDefaults() const;

private:
    UserDefaults* defaults_ = nullptr;
    ConnectionKeyStore* keys_ = nullptr;
};

} // namespace quantelo
