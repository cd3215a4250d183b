#pragma once

#include "controls/formatters/ValueData.h"
#include "foundation/dates/DateUtils.h"
#include "theme/branding/QuoteInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Account;
class DataCache;
class LocalizationSettings;
class Quote;
class SymbolInfo;

// The display texts of an instrument's quote fields. Each field has its own
// formatter; valueData picks the formatter of a field. No value means the data
// are missing (not the same as an empty text); a symbol without an instrument
// gives no value in the rows that read the instrument, one without a route none
// for the ETB indicator. The instance keeps only its unit texts, read once when
// it is made, and the sources below; main thread only.
class QuoteInfoMaker {
public:
    static constexpr std::int64_t second = 1000;
    static constexpr std::int64_t minute = 60000;
    static constexpr std::int64_t hour = 3600000;
    static constexpr std::int64_t day = 86400000;

    QuoteInfoMaker();

    std::string daysString;
    std::string hoursString;
    std::string minutesString;
    std::string secondsString;

    // The session's cache, for venue names and funding markup plans; without
    // one those rows give no value.
    std::function<std::shared_ptr<const DataCache>()> dataCache;
    // How instrument types are named (the session's); none: every
    // preference off.
    std::shared_ptr<const LocalizationSettings> wording;
    // The current instant.
    std::function<Date()> now = [] { return dateNow(); };

    // The field of the symbol; `account` gives the spread plan of the prices
    // and the markup of the funding (none: the real prices, no funding).
    std::optional<ValueData> valueData(QuoteInfoData field, const SymbolInfo& symbol,
                                       const Account* account) const;

    // "1 D, 1 H, 1 M" and the like (see the cpp); seconds only under a minute.
    ValueData formatCountdown(std::int64_t milliseconds) const;
    // The instrument type's name; options name their call or put side.
    std::string symbolTypeWithOptionSide(const SymbolInfo& symbol) const;

    // The single formatters the watchlist and the alert form call directly.
    std::optional<ValueData> bid(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) const;
    std::optional<ValueData> ask(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) const;
    std::optional<ValueData> last(const SymbolInfo& symbol) const;
    std::optional<ValueData> change(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) const;
    // The change in per cent, two decimals, no "%".
    std::optional<ValueData> formatValue(const SymbolInfo& symbol,
                                         std::optional<std::int64_t> accountID) const;
    std::optional<ValueData> volume(const SymbolInfo& symbol) const;
    std::optional<ValueData> funding(const SymbolInfo& symbol, const Account& account) const;

private:
    std::optional<ValueData> quoteField(QuoteInfoData field, const SymbolInfo& symbol, const Quote& quote,
                                        std::optional<std::int64_t> accountID) const;
    std::optional<ValueData> instrumentField(QuoteInfoData field, const SymbolInfo& symbol) const;
    std::optional<ValueData> venue(const SymbolInfo& symbol, std::int16_t venueID) const;
    std::optional<ValueData> timeToFunding(const Quote& quote) const;
};

} // namespace quantelo
