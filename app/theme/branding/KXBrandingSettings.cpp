/*
 * Builds the branding of the application and keeps the list of server connections. The constructor
 * starts from built-in defaults, deciphers and parses the branding file, adds the user's saved
 * connections after the broker's, and then overrides the defaults key by key. Some values are
 * passed on to the connection library, the socket settings and the default value lists. Later,
 * saving or removing a connection changes the list in memory, updates the selected index and the
 * key store, and rewrites the user's part of the list to the user defaults. The fromJson mark
 * separates the broker's entries from the user's throughout.
 */
#include "theme/branding/KXBrandingSettings.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "foundation/crypto/AesCrypto.h"
#include "foundation/text/WipeSecret.h"
#include "instruments/DefaultValueList.h"
#include "platform/BundleResources.h"
#include "platform/EnvironmentSecret.h"
#include "platform/UserDefaults.h"
#include "session/connection/BrandingSettings.h"
#include "theme/branding/BrandingInitialLists.h"
#include "theme/branding/ConnectionKeyStore.h"
#include "theme/branding/PropertyList.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

namespace quantelo {

namespace {

constexpr const char* kBrandingKeyVariable = "QUANTELO_BRANDING_KEY";
constexpr const char* kBrandingFileVariable = "QUANTELO_BRANDING_FILE";
// The maker's user guide, root of the two default help links.
constexpr std::string_view kUserGuideRoot = "https://guide.quantelo.example/";

void reportBrandingProblem(const std::string& what) { std::cerr << "Branding settings: " << what << '\n'; }

// The reader lives in a function-local static, so it exists whenever it is first asked for,
// whatever the order of static initialisation. Until it is set, the function is empty and tests
// false.
std::function<std::vector<ServerSetting>()>& savedConnectionsReader() {
    static std::function<std::vector<ServerSetting>()> reader;
    return reader;
}

std::string brandingUserGuidePage(std::string_view path) {
    std::string url(kUserGuideRoot);
    // Adds the separator only if the root lacks it: the root ends in a slash, so "project/" gives
    // ".../project/" and not a double slash.
    if (!url.empty() && url.back() != '/') {
        url += '/';
    }
    url += path;
    return url;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a missing or unreachable path as false instead of throwing; a
    // directory is refused as well.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    // Binary mode keeps the enciphered bytes as they are; text mode on Windows would translate
    // line ends and break the deciphering.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tells a read error from the normal end of file, so that a half-read file is not passed on as
    // whole.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Reads the values of one branding dictionary; a value of another type than
// the key wants counts as absent.
class BrandingKeys {
public:
    // Keeps a reference only, so the dictionary must outlive this reader.
    explicit BrandingKeys(const PlistDictionary& root) : root_(root) {}

    std::optional<bool> boolean(std::string_view key) const { return typed<bool>(key); }
    std::optional<std::string> string(std::string_view key) const { return typed<std::string>(key); }
    std::optional<std::int64_t> integer(std::string_view key) const { return typed<std::int64_t>(key); }

    // Accepts a whole number too, since a property list stores 30 as an integer and 30.5 as a
    // real: an entry of 30 comes back as 30.0.
    std::optional<double> number(std::string_view key) const {
        if (auto real = typed<double>(key)) {
            return real;
        }
        if (auto whole = typed<std::int64_t>(key)) {
            return static_cast<double>(*whole);
        }
        return std::nullopt;
    }

    // An array whose every element is a string; anything else counts as absent.
    std::optional<std::vector<std::string>> strings(std::string_view key) const {
        // Both a missing key and a value of another type end as a null array here.
        const PlistValue* value = root_.find(key);
        const PlistArray* array = value ? value->as<PlistArray>() : nullptr;
        if (!array) {
            return std::nullopt;
        }
        std::vector<std::string> texts;
        for (const PlistValue& item : *array) {
            const std::string* text = item.as<std::string>();
            if (!text) {
                // One element of another type drops the whole array, so the setting keeps its
                // default instead of taking half a list. An empty array is still a value and gives
                // an empty list.
                return std::nullopt;
            }
            texts.push_back(*text);
        }
        return texts;
    }

    // A dictionary whose every value is a string.
    std::optional<std::map<std::string, std::string>> stringDictionary(std::string_view key) const {
        const PlistValue* value = root_.find(key);
        const PlistDictionary* dictionary = value ? value->as<PlistDictionary>() : nullptr;
        if (!dictionary) {
            return std::nullopt;
        }
        std::map<std::string, std::string> out;
        for (const auto& [name, entry] : dictionary->entries) {
            const std::string* text = entry.as<std::string>();
            if (!text) {
                // As with the arrays, one entry that is no string makes the whole dictionary count
                // as absent.
                return std::nullopt;
            }
            out[name] = *text;
        }
        return out;
    }

private:
    // Returns a copy of the value, so the result does not depend on the dictionary's lifetime.
    template <class T>
    std::optional<T> typed(std::string_view key) const {
        const PlistValue* value = root_.find(key);
        const T* typedValue = value ? value->as<T>() : nullptr;
        return typedValue ? std::optional<T>(*typedValue) : std::nullopt;
    }

    const PlistDictionary& root_;
};

// Replaces the list by the recognised cases of the names, in order.
template <RawTextEnum E>
void replaceWithCases(std::vector<E>& list, const std::optional<std::vector<std::string>>& names) {
    // An absent key keeps the built-in list, whereas an empty array clears it.
    if (!names) {
        return;
    }
    list.clear();
    for (const std::string& name : *names) {
        // A name that matches no case is skipped without a report, so the rest of the list still
        // applies: "MESSAGE", "OTHER", "DATE" for the event log gives message and date. Repeated
        // names are kept.
        if (auto value = fromRawValue<E>(name)) {
            list.push_back(*value);
        }
    }
}

// Unlike replaceWithCases, this adds to what the list already holds and keeps the names as plain
// strings, unchecked.
void appendStrings(std::vector<std::string>& list, const std::optional<std::vector<std::string>>& names) {
    if (names) {
        list.insert(list.end(), names->begin(), names->end());
    }
}

// Removes one occurrence at most and leaves the list alone if the value is not in it, so a type
// forbidden twice does no harm.
template <class T>
void removeFirst(std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        list.erase(found);
    }
}

// Matches the exact, case-sensitive name; note that OCO is written "oco" in the branding. Other
// names give nothing and the caller skips them.
std::optional<OrderType> forbiddenOrderTypeNamed(std::string_view name) {
    if (name == "market") {
        return OrderType::market;
    }
    if (name == "limit") {
        return OrderType::limit;
    }
    if (name == "stop") {
        return OrderType::stop;
    }
    if (name == "stopLimitInsteadStop") {
        return OrderType::stopLimitInsteadStop;
    }
    if (name == "stopLimit") {
        return OrderType::stopLimit;
    }
    if (name == "trailingStop") {
        return OrderType::trailingStop;
    }
    if (name == "oco") {
        return OrderType::OCO;
    }
    return std::nullopt;
}

// Takes the case names and not the integer raw values of the enum, so "1" does not stand for time.
std::optional<ChartAggregationType> chartAggregationNamed(std::string_view name) {
    if (name == "tick") {
        return ChartAggregationType::tick;
    }
    if (name == "time") {
        return ChartAggregationType::time;
    }
    if (name == "renko") {
        return ChartAggregationType::renko;
    }
    return std::nullopt;
}

std::vector<ServerSetting> brokerConnections(const std::string& json) {
    std::vector<ServerSetting> connections = ServerSetting::listFromJson(json);
    // An entry whose fromJson is unset also fails this comparison. An empty list passes, as all_of
    // is true for no elements, and is not reported.
    const bool parsed = std::all_of(connections.begin(), connections.end(),
                                    [](const ServerSetting& setting) { return setting.fromJson == true; });
    if (!parsed) {
        reportBrandingProblem(
            "\"serverSettings\" is no list of connections; one empty connection is offered");
    }
    return connections;
}

// The branding dictionary of the file, or nothing (with the reason on the
// console) when it cannot be had.
std::optional<PlistDictionary> readBrandingDictionary(const KXBrandingSettings::Sources& sources) {
    // Without a path there is nothing to report: the defaults apply silently. The later failures
    // each leave a line on the console.
    if (sources.resourcePath.empty()) {
        return std::nullopt;
    }
    const std::string& path = sources.resourcePath;
    const auto enciphered = readWholeFile(path);
    if (!enciphered) {
        reportBrandingProblem("cannot read " + path);
        return std::nullopt;
    }
    if (sources.key.empty()) {
        reportBrandingProblem(std::string("no key to decipher ") + path + " (" + kBrandingKeyVariable +
                              " is not set)");
        return std::nullopt;
    }
    // The file goes through three stages, each needing the one before: decipher, parse as XML,
    // then check that the root is a dictionary.
    const auto plain = aesOpen(Bytes(enciphered->begin(), enciphered->end()), sources.key);
    if (!plain) {
        reportBrandingProblem("cannot decipher " + path + " with the branding key");
        return std::nullopt;
    }
    auto parsed =
        parseXmlPropertyList(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    if (!parsed.root) {
        reportBrandingProblem(path + " is no XML property list: " + parsed.error);
        return std::nullopt;
    }
    PlistDictionary* root = std::get_if<PlistDictionary>(&parsed.root->value);
    if (!root) {
        reportBrandingProblem(path + " does not hold a dictionary");
        return std::nullopt;
    }
    // The dictionary is a part of the local parse result, so without the explicit move it would be
    // copied on return.
    return std::move(*root);
}

} // namespace

// The first call builds the settings, and the language guarantees that this happens once even with
// several threads. The instance is never deleted, so code that runs during static destruction can
// still use it.
KXBrandingSettings& KXBrandingSettings::shared() {
    static KXBrandingSettings* const instance = [] {
        Sources sources = sharedSources();
        // The constructor does all the deciphering, so the key is needed no longer than this line.
        auto* settings = new KXBrandingSettings(sources);
        // The key has served: no copy of it stays.
        wipeSecret(sources.key);
        return settings;
    }();
    return *instance;
}

// Has to be called before the first call of shared(), which copies the reader and calls it once; a
// reader set later does not reach the shared instance.
void KXBrandingSettings::setSavedConnectionsReader(std::function<std::vector<ServerSetting>()> reader) {
    savedConnectionsReader() = std::move(reader);
}

KXBrandingSettings::Sources KXBrandingSettings::sharedSources() {
    Sources sources;
    // A sealed branding of its own (a local demo platform on ports of the
    // moment) replaces the bundle's.
    if (const char* file = std::getenv(kBrandingFileVariable); file != nullptr && *file != '\0') {
        sources.resourcePath = file;
    } else {
        sources.resourcePath = bundleResourcePath("CustomSettings", "enc");
    }
    // Read once and taken out of the environment: neither the process's
    // environment block nor a program it starts (a browser, the web engine's
    // helper) keeps it.
    if (std::optional<std::string> key = takeSecretFromEnvironment(kBrandingKeyVariable)) {
        sources.key = std::move(*key);
        // A moved-from string may still hold its characters, above all a short one kept in its
        // inline buffer, so it is wiped too.
        wipeSecret(key);
    }
    sources.savedConnections = savedConnectionsReader();
    return sources;
}

// The initialisers are the values in force without a branding file; the body overrides them only
// for keys that are present with the right type. The swap rows are missing from
// defaultCommissionInfo, so they appear only if the branding names them. The body works in a fixed
// order: read the file, collect the connections, and stop there if no dictionary was had.
KXBrandingSettings::KXBrandingSettings(const Sources& sources)
    : availableOrderTypes{OrderType::market,    OrderType::limit,        OrderType::stop,
                          OrderType::stopLimit, OrderType::trailingStop, OrderType::OCO},
      allowedChartAggregations{ChartAggregationType::tick, ChartAggregationType::time,
                               ChartAggregationType::renko},
      forbiddenMarketDepthColumns{MarketDepthInfoData::numberOfOrders},
      forbiddenAssetsColumns{AssetsInfoData::currentQty, AssetsInfoData::currentValue},
      forbiddenAccountDetailsRows{AccountDetailsInfoData::buyingPower, AccountDetailsInfoData::givenLeverage},
      forbiddenWatchlistColumns(initialForbiddenWatchlistColumns()),
      forbiddenPositionColumns{PositionInfoData::asset}, forbiddenOrderColumns{OrderInfoData::extOrderID,
                                                                               OrderInfoData::extTradeID,
                                                                               OrderInfoData::extOrderStatus},
      defaultQuoteInfoPanelItems{QuoteInfoData::last, QuoteInfoData::changePercent, QuoteInfoData::volume,
                                 QuoteInfoData::open, QuoteInfoData::high,          QuoteInfoData::low},
      availableQuoteInfo(initialAvailableQuoteInfo()),
      defaultAccountCustomInfo(initialDefaultAccountCustomInfo()),
      defaultCommissionInfo{CommissionInfoData::perLotValue,
                            CommissionInfoData::perVolumeValue,
                            CommissionInfoData::perFillValue,
                            CommissionInfoData::perTransaction,
                            CommissionInfoData::perPhoneTransactionValue,
                            CommissionInfoData::VATValue,
                            CommissionInfoData::orderVolumeValue,
                            CommissionInfoData::volumeWIthMinPDValue,
                            CommissionInfoData::orderPerLotValue,
                            CommissionInfoData::totalFee},
      positionSizingLink(brandingUserGuidePage(
          "project/desktop-application-for-windows/windows/trading-panels/order-entry/position-sizing.")),
      helpURL(brandingUserGuidePage("project/")), defaults_(sources.defaults) {
    std::optional<PlistDictionary> root = readBrandingDictionary(sources);
    if (root) {
        // The connections are a JSON text inside one string entry of the property list, hence the
        // second parser.
        if (const PlistValue* connections = root->find("serverSettings")) {
            if (const std::string* json = connections->as<std::string>()) {
                serverSettings = brokerConnections(*json);
            }
        }
    }
    // The user's connections come also when the file cannot be read: every
    // save rewrites the stored list from serverSettings and would lose them.
    if (sources.savedConnections) {
        // The broker's entries come first and the user's after them, so indexes into the list
        // depend on this order.
        for (ServerSetting& saved : sources.savedConnections()) {
            // Marks the entry as the user's own; storeUserConnections leaves out entries marked
            // true, and they would vanish from the next save.
            saved.fromJson = false;
            serverSettings.push_back(std::move(saved));
        }
    }
    // Everything below needs the dictionary. On this path the library, the socket settings and the
    // default value lists are left untouched.
    if (!root) {
        return;
    }
    const BrandingKeys keys(*root);
    // A library given in the sources takes the place of the shared one, so the branding can be
    // applied to a separate instance.
    BrandingSettings& library = sources.library ? *sources.library : BrandingSettings::shared();

    serverCheckDuration = keys.number("serverCheckDuration").value_or(30.0);
    defaultWatermarkMode = WatermarkMode::symbol;
    if (auto mode = keys.integer("watermark_mode")) {
        // A number that names no mode falls back to symbol, the same as an absent key.
        defaultWatermarkMode = fromRaw<WatermarkMode>(*mode).value_or(WatermarkMode::symbol);
    }
    forciblyShowDailyNet = keys.boolean("forciblyShowDailyNet").value_or(false);
    showCollateral = keys.boolean("show_accounts_general_collateral").value_or(false);
    showInitMarginWithoutWaived = keys.boolean("show_init_margin_without_waived").value_or(false);
    customUpdate = keys.boolean("custom_update").value_or(false);
    oeInfoOpened = keys.boolean("oeInfoOpened").value_or(false);
    {
        // The library takes its values as a whole, so they are read, changed in one field and set
        // again; a fresh BrandingValues would reset the others.
        BrandingValues values = library.values();
        values.needValidateSSL = keys.boolean("enableValidateSSL").value_or(true);
        library.setValues(values);
    }
    testMode = keys.boolean("testMode").value_or(false);
    if (auto link = keys.string("positionSizingLink")) {
        positionSizingLink = *link;
    }
    // Falling back to the member itself keeps its initial value when the key is absent; the same
    // form is used for the switches further down.
    futuresInsteadOfSpot = keys.boolean("merge_spot_to_futures").value_or(futuresInsteadOfSpot);
    replaceWithCases(forbiddenAccountDetailsRows, keys.strings("forbidden_accountDetails_rows"));
    replaceWithCases(forbiddenWatchlistColumns, keys.strings("forbidden_watchlist_columns"));
    replaceWithCases(forbiddenPositionColumns, keys.strings("forbidden_position_columns"));
    replaceWithCases(forbiddenEventLogColumns, keys.strings("forbidden_eventLog_columns"));
    replaceWithCases(forbiddenOrderColumns, keys.strings("forbidden_order_columns"));
    replaceWithCases(forbiddenFilledOrdersColumns, keys.strings("forbidden_filledOrders_columns"));
    replaceWithCases(forbiddenTimeSalesColumns, keys.strings("forbidden_timeSales_columns"));
    // This key works by subtraction: each recognised name is taken out of the available set, and
    // the other items stay offered.
    if (auto names = keys.strings("forbidden_quote_info")) {
        for (const std::string& name : *names) {
            if (auto item = fromRawValue<QuoteInfoData>(name)) {
                availableQuoteInfo.erase(*item);
            }
        }
    }
    appendStrings(forbiddenSymbolInfo, keys.strings("forbidden_symbol_info"));
    appendStrings(forbiddenMarginRows, keys.strings("forbidden_margin_rows"));
    replaceWithCases(forbiddenMarketDepthColumns, keys.strings("forbidden_marketDepth_columns"));
    replaceWithCases(forbiddenAssetsColumns, keys.strings("forbidden_assets_columns"));
    // Follows the rule of replaceWithCases, but views have their own name lookup,
    // viewInfoDataFromRaw, so the loop is written out.
    if (auto names = keys.strings("forbidden_views")) {
        forbiddenViews.clear();
        for (const std::string& name : *names) {
            if (auto view = viewInfoDataFromRaw(name)) {
                forbiddenViews.push_back(*view);
            }
        }
    }
    // Forbidding "limit" and "oco" leaves market, stop, stopLimit and trailingStop, in that order.
    if (auto names = keys.strings("forbidden_orderTypes")) {
        for (const std::string& name : *names) {
            if (auto type = forbiddenOrderTypeNamed(name)) {
                removeFirst(availableOrderTypes, *type);
                // Called also for a type the list above does not hold: stopLimitInsteadStop is not
                // among the initial order types, yet its default value entry is still removed.
                Utils::removeFromDefaultValueList(*type);
            }
        }
    }
    if (auto names = keys.strings("forbidden_chartAggregations")) {
        for (const std::string& name : *names) {
            if (auto aggregation = chartAggregationNamed(name)) {
                removeFirst(allowedChartAggregations, *aggregation);
            }
        }
    }
    appendStrings(forbiddenIndicators, keys.strings("forbidden_indicators"));
    replaceWithCases(defaultCommissionInfo, keys.strings("default_commission_info"));
    showUseStopLimitInsteadStop =
        keys.boolean("showUseStopLimitInsteadStop").value_or(showUseStopLimitInsteadStop);
    defaultUseStopLimitInsteadStop =
        keys.boolean("defaultUseStopLimitInsteadStop").value_or(defaultUseStopLimitInsteadStop);
    if (auto ticks = keys.integer("defaultLimitOffsetTicks")) {
        defaultLimitOffsetTicks = Decimal(*ticks);
    }
    disableStartEndSoundsDefault =
        keys.boolean("disableStartEndSoundsDefault").value_or(disableStartEndSoundsDefault);
    showDisclosedQty = keys.boolean("showDisclosedQuantity").value_or(showDisclosedQty);
    showSessionTimeout = keys.boolean("showSessionTimeout").value_or(showSessionTimeout);
    availableDisableStartEndSoundsButton =
        keys.boolean("availableDisableStartEndSoundsButton").value_or(availableDisableStartEndSoundsButton);
    // The domain names and thumbprints go straight to the socket settings, and only when the key
    // is present.
    if (auto domains = keys.string("secure_domain_name")) {
        AsyncSocketSettings::applyBrandingDomainNames(*domains);
    }
    if (auto thumbprints = keys.string("secure_certificate_thumbprint")) {
        AsyncSocketSettings::applyBrandingThumbprints(*thumbprints);
    }
    // An empty dictionary is treated like an absent one, so it cannot clear the rules the library
    // already has.
    if (auto rules = keys.stringDictionary("accountRules"); rules && !rules->empty()) {
        BrandingValues values = library.values();
        values.accountRules = std::move(*rules);
        library.setValues(values);
    }
    if (auto url = keys.string("helpURL")) {
        helpURL = *url;
    }
    allowLackOfMargin = keys.boolean("show_lack_of_margin").value_or(allowLackOfMargin);
}

// The defaults given in the sources win over the standard ones, and all reads and writes of this
// class go through here, so a separate store stays separate.
UserDefaults& KXBrandingSettings::userDefaults() const {
    return defaults_ ? *defaults_ : UserDefaults::standard();
}

void KXBrandingSettings::loadTrackID() { trackID = userDefaults().stringForKey("trackID"); }

// The server name identifies a connection: a known name is replaced in place and keeps its index,
// an unknown one is appended and becomes the selected one. With two entries present, a new one
// gets index 2. Returns whether the list was stored; the change in memory stays even if that
// fails.
bool KXBrandingSettings::saveServerSetting(const ServerSetting& setting) {
    const auto same =
        std::find_if(serverSettings.begin(), serverSettings.end(),
                     [&](const ServerSetting& entry) { return entry.serverName == setting.serverName; });
    if (same != serverSettings.end()) {
        *same = setting;
    } else {
        serverSettings.push_back(setting);
        userDefaults().setInteger(static_cast<std::int64_t>(serverSettings.size()) - 1,
                                  "selectedServerIndex");
    }
    // An entry without a mark counts as the user's. The key goes to the secret store here because
    // the list written below carries it only as an empty text.
    if (!setting.fromJson.value_or(false)) {
        if (ConnectionKeyStore* keys = keys_) {
            keys->writeKey(setting.alias, setting.brandingKey);
        }
    }
    return storeUserConnections();
}

void KXBrandingSettings::removeServerSetting(std::int64_t index) {
    // The sign is tested first, because a negative index cast to an unsigned type would become a
    // huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= serverSettings.size()) {
        return;
    }
    // A copy, since the erase below destroys the entry while its alias and mark are still needed.
    const ServerSetting removed = serverSettings[static_cast<std::size_t>(index)];
    serverSettings.erase(serverSettings.begin() + index);
    // Selects the last remaining entry, whichever one was removed: of three entries, two remain
    // and index 1 is stored. Removing the only entry stores -1.
    userDefaults().setInteger(static_cast<std::int64_t>(serverSettings.size()) - 1, "selectedServerIndex");
    // The key store holds one item per alias, so the key must stay while another of the user's
    // connections has the same alias. The check runs after the erase, or the entry would find
    // itself.
    const bool aliasStillListed =
        std::any_of(serverSettings.begin(), serverSettings.end(), [&](const ServerSetting& entry) {
            return !entry.fromJson.value_or(false) && entry.alias == removed.alias;
        });
    if (!removed.fromJson.value_or(false) && !aliasStillListed) {
        if (ConnectionKeyStore* keys = keys_) {
            keys->removeKey(removed.alias);
        }
    }
    storeUserConnections();
}

// Writes the user's connections as one JSON array and leaves out the broker's, which come from the
// branding file at each start. Any failure returns before the write, so the list stored earlier
// stays as it was.
bool KXBrandingSettings::storeUserConnections() {
    nlohmann::json list = nlohmann::json::array();
    for (const ServerSetting& entry : serverSettings) {
        if (entry.fromJson.value_or(false)) {
            continue;
        }
        // With exceptions turned off, the parser returns a discarded value for bad text, which is
        // no object and is caught by the next check.
        nlohmann::json object = nlohmann::json::parse(entry.toJson(), nullptr, false);
        if (!object.is_object()) {
            reportBrandingProblem("error while decoding ServerSettings " + entry.alias);
            return false;
        }
        // The secrets live in the secret store only.
        object["brandingKey"] = "";
        // Blanked only if the entry has one, so that a connection without this password does not
        // gain an empty one.
        if (entry.explorePassword) {
            object["explorePassword"] = "";
        }
        list.push_back(std::move(object));
    }
    std::string text;
    try {
        // dump throws when a string is not valid UTF-8, which an alias or a server name typed
        // elsewhere could cause.
        text = list.dump();
    } catch (const std::exception& error) {
        reportBrandingProblem(std::string("error while decoding ServerSettings ") + error.what());
        return false;
    }
    return userDefaults().setString(text, "serverSettings");
}

} // namespace quantelo
