#pragma once

// The logged-in session's instruments and accounts as the application sees
// them: its data cache, asked for at each look-up (a new logon brings a new
// cache). The shell makes it over the composed session and hands it to what
// looks things up when that is made; tests give a cache of their own. Empty,
// every look-up answers nothing.

#include "protocol/LocalizationSettings.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace quantelo {

struct Account;
class DataCache;
class Instrument;
class NotificationCenter;
struct InstrumentListRequestParams;
class SymbolInfo;

// The display settings of option series that an instrument-list request
// carries (the user's series format, strike format and option separator).
struct InstrumentSearchSettings {
    std::string seriesFormat = "ddMMyyyy";
    bool strikeFormatIsShort = true;
    std::string separator = "_";
};

class SessionLookups {
public:
    using Source = std::function<std::shared_ptr<DataCache>()>;

    SessionLookups() = default;
    explicit SessionLookups(Source source) : source_(std::move(source)) {}
    // Over one cache for good (tests).
    static SessionLookups over(std::shared_ptr<DataCache> cache);

    explicit operator bool() const { return static_cast<bool>(source_); }

    // The session's data cache; nullptr when there is none.
    std::shared_ptr<DataCache> dataCache() const { return source_ ? source_() : nullptr; }
    // The cached instrument of the id, or nullptr.
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID& symbolID) const;
    // The cached account of the id, or nullptr.
    std::shared_ptr<const Account> account(std::int64_t accountID) const;

    // What a selector may ask of the session's symbol store, filled by the
    // shell; a request left empty asks nothing. Completions may run on any
    // thread.
    struct SymbolRequests {
        using Symbols = std::vector<std::shared_ptr<const SymbolInfo>>;
        using ListCompletion =
            std::function<void(const Symbols& symbols, const InstrumentListRequestParams& params,
                               const std::optional<std::string>& error)>;
        using SeriesCompletion = std::function<void(const Symbols& symbols)>;
        // The instrument of the id, when the cache does not hold it.
        std::function<void(std::int32_t instrumentID)> requestInstrument;
        // The instruments of the tradable id, when the cache holds none
        // (a scanner's row names its symbol by tradable id).
        std::function<void(std::int64_t tradableID)> requestInstrumentByTradableID;
        // The server's instrument search (unfixed lists).
        std::function<void(const InstrumentListRequestParams&, ListCompletion)> requestInstrumentList;
        // The strikes of an option series.
        std::function<void(std::int64_t contractID, const std::shared_ptr<const Instrument>&,
                           SeriesCompletion)>
            loadOptionSeries;
        // A fresh yield to maturity of the instrument on the route; the answer
        // updates the instrument ("INSTRUMENT_UPDATED").
        std::function<void(std::int32_t instrumentID, std::int32_t routeID)> requestYield;
    };
    SymbolRequests requests;

    // How the session names instruments' types and the like (spot as
    // futures); none: every preference off.
    std::shared_ptr<const LocalizationSettings> localization;
    const LocalizationSettings& wording() const { return wordingOrDefaults(localization); }

    // The centre the session posts its look-up news on (a finished transfer,
    // an updated instrument, a subscription's answer); none: a selector does
    // not follow them.
    std::shared_ptr<NotificationCenter> notifications;

    // What an instrument selector and the lookup window show and open beside
    // the look-ups, filled by the shell; a member left empty does without it
    // (real-time quotes, no pop-up, the built-in series format, no current
    // symbol). Main thread, except quoteDelay (any thread).
    struct Selector {
        // How late the symbol's quotes are, 0 for real time: the first
        // positive delay of its level 1, 2, 3 and indicative quotes.
        std::function<std::int64_t(const SymbolID&)> quoteDelay;
        // Opens the symbol information pop-up of the symbol for the account
        // over the window; a null account: the current workspace toolbar's.
        std::function<void(const std::shared_ptr<const SymbolInfo>& symbol,
                           const std::shared_ptr<const Account>& account, QWidget* window)>
            showSymbolInfo;
        // The user's option-series settings, read at each request (so their
        // changes are followed).
        std::function<InstrumentSearchSettings()> searchSettings;
        // The settings' current symbol, which a cleared selector takes at the
        // end of a transfer.
        std::function<std::optional<SymbolID>()> currentSymbol;
        // The instrument groups the user's accounts may see (-1: every group).
        std::function<std::set<std::int64_t>()> visibleInstrumentGroups;
    };
    Selector selector;

private:
    Source source_;
};

} // namespace quantelo
