#pragma once

#include "properties/model/SessionLookups.h"
#include "protocol/OrderEnums.h"
#include "session/settings/SettingsRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class DataCache;
class QuoteBox;
class SymbolInfo;
struct Account;
class Settings;

// What the order being edited reads of the session and of the application:
// the data cache its account and instrument are looked up in, the settings it
// takes its defaults from, the session's rule set, the branding switch of the
// disclosed quantity and the clock. The form that owns a builder hands it one;
// a member left empty makes the builder do without it (no look-up answers,
// the rules' defaults, the disclosed quantity not offered, the system clock).
// Main thread only.
struct OrderEntryEnvironment {
    std::function<std::shared_ptr<const DataCache>()> cache;
    // The application's settings; never changed by a builder except through
    // the settings' own look-ups (which store the account and instrument they
    // fall back to).
    std::shared_ptr<Settings> settings;
    std::function<SettingsRules()> settingsRules;
    // The branding's "showDisclosedQty".
    std::function<bool()> showDisclosedQty;
    // Milliseconds since 1970.
    std::function<std::int64_t()> nowMilliseconds;
    // The session's quote store, which live prices of the form follow.
    std::function<std::shared_ptr<QuoteBox>()> quoteBox;
    // The session's profit of closing a quantity (lots) opened at one price
    // at another, in the account's currency; none when it cannot say.
    std::function<std::optional<double>(const SymbolInfo&, const Account&, MarketOperationType side,
                                        double quantity, double openPrice, double closePrice)>
        profitForClose;
    // What the form's instrument row looks up and shows (its selector's
    // cache, requests, quote delays and symbol info pop-up).
    SessionLookups lookups;
    // How the form's texts name instrument and order types (the session's);
    // none: every preference off.
    std::shared_ptr<const LocalizationSettings> wording;

    std::shared_ptr<const DataCache> dataCache() const { return cache ? cache() : nullptr; }
    SettingsRules rules() const { return settingsRules ? settingsRules() : SettingsRules{}; }
    std::shared_ptr<QuoteBox> quotes() const { return quoteBox ? quoteBox() : nullptr; }
    bool disclosedQuantityShown() const { return showDisclosedQty && showDisclosedQty(); }
    std::int64_t now() const;
};

} // namespace quantelo
