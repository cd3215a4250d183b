/*
 * Produces the texts, starting values and defaults of a price alert and answers which accounts its
 * form may use. `alortDescription` builds its sentence from `conditionText` and `valueText`, while
 * `currentValue` reads the live quote for the same alert types. The functions keep no state of
 * their own; the quote, the clock, the time zone and the language are read at the call. Missing
 * input leads to an empty text, an empty optional, false or a fallback value.
 */
#include "services/AlortUtils.h"

#include "accounts/Account.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtilsFormat.h"

#include <cmath>

namespace quantelo {

namespace {

// Without a main account, or when its rules do not link accounts to
// workspaces, any account may be chosen.
bool linkedWorkspacesOff(const Account* main) { return !main || !main->rules.allowAccountLinkedWorkspace; }

} // namespace

// Text already in `out` is kept, and a condition outside the four cases adds nothing.
void AlortUtils::conditionText(AlortCondition condition, std::string& out) {
    switch (condition) {
    case AlortCondition::more: out += localized("alort.condition.great"); break;
    case AlortCondition::less: out += localized("alort.condition.less"); break;
    case AlortCondition::equalOrMore: out += localized("alort.condition.greatEq"); break;
    case AlortCondition::equalOrLess: out += localized("alort.condition.lessEq"); break;
    }
}

std::string AlortUtils::valueText(const AlortModel& alort, const SymbolInfo* symbol) {
    if (!symbol)
        return {};
    const double value = alort.value.doubleValue();
    switch (alort.type) {
    case AlortType::ask:
    case AlortType::bid:
    case AlortType::last:
        // The symbol's price formatting follows the regional-number setting.
        return symbol->formatPrice(alort.value);
    case AlortType::change: {
        // NaN is caught before formatting, so an alert without a numeric value reads "0".
        if (std::isnan(value))
            return "0";
        // The small addition lifts values whose binary form lies just under a rounding tie: 1.005
        // is stored as slightly less than 1.005 and would otherwise round down to 1.00.
        std::string text = NumberFormatting::formatAmount(value + 1e-12, 2, 2);
        return text.empty() ? "0" : text;
    }
    case AlortType::volume: {
        if (std::isnan(value))
            return "0";
        // The volume with the decimals of the lot step, in the number locale.
        const int decimals = symbol->lotStepPrecision();
        const auto locale = NumberFormatting::numberLocale();
        std::string text = NumberFormatting::formatDouble(
            value, decimals, decimals, locale ? NumberFormatting::Locale(*locale) : std::nullopt);
        return text.empty() ? "0" : text;
    }
    }
    // Reached only by a type value outside the cases above.
    return {};
}

std::string AlortUtils::alortDescription(const AlortModel& alort, const SymbolInfo& symbol,
                                         const Account* account) {
    std::string condition;
    conditionText(alort.condition, condition);
    // An unknown account leaves the name blank, but the surrounding localized phrase is still
    // added.
    const std::string accountText =
        localizedFormat("alort.account.for", {account ? account->name : std::string()});
    return symbol.name() + " " + localizedName(alort.type) + " " + condition + " " +
           valueText(alort, &symbol) + " " + accountText;
}

std::optional<Decimal> AlortUtils::currentValue(AlortType type, const SymbolInfo& symbol,
                                                std::int64_t accountID) {
    // The snapshot is kept in a local so that `quote` stays valid, and the value is read from that
    // one snapshot.
    const QuoteSnapshot snapshot = symbol.quote();
    const Quote& quote = *snapshot;
    double value = 0;
    switch (type) {
    case AlortType::ask: value = quote.askForAccount(accountID); break;
    case AlortType::bid: value = quote.bidForAccount(accountID); break;
    case AlortType::last: value = quote.lastPrice(); break;
    case AlortType::volume: value = quote.volumeTotal; break;
    case AlortType::change: {
        const auto change = quote.change(accountID);
        // A missing change gives no value at all, where 0 would look like an unchanged price.
        if (!change)
            return std::nullopt;
        // Rounds to two decimals, ties away from zero: 1.236 becomes 123.6, then 124, then 1.24.
        value = std::round(*change * 100) / 100;
        break;
    }
    }
    // An inexact result is rounded, never an error.
    const Decimal rounded = Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
    // A quote value that is not a number ends here as an empty result, so callers need to test
    // only the optional.
    if (rounded.isNaN())
        return std::nullopt;
    return rounded;
}

AlortType AlortUtils::defaultAlortType(const SymbolInfo& symbol) {
    // The instrument may be absent, so it is tested before its bar type is read. Last price is the
    // fallback here and for bar types other than bid and ask.
    if (!symbol.instrument())
        return AlortType::last;
    switch (symbol.instrument()->chartBarType) {
    case QuoteBarType::bid: return AlortType::bid;
    case QuoteBarType::ask: return AlortType::ask;
    default: return AlortType::last;
    }
}

Date AlortUtils::expirationDate(int days) {
    const Date now = dateNow();
    auto zone = dateicu::makeZone(systemTimeZone());
    if (!zone)
        return now;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's `createInstance` adopts the zone, hence `release()`; keeping ownership here would free
    // it twice.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zone.release(), icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !calendar)
        return now;
    calendar->setTime(dateicu::toUDate(now), status);
    // Adds calendar days, not blocks of 24 hours, so a clock change does not shift the day: 30
    // January plus 3 is 2 February. ICU calls do nothing once `status` has failed, so one check
    // after both calls is enough.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status))
        return now;
    // A 23:59:59 that the clocks skip gives the next valid time; one they pass
    // twice gives the first.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->set(UCAL_HOUR_OF_DAY, 23);
    calendar->set(UCAL_MINUTE, 59);
    calendar->set(UCAL_SECOND, 59);
    // `setTime` brought in the current milliseconds, which would otherwise remain in the result.
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status))
        return now;
    return dateicu::fromUDate(result).value_or(now);
}

bool AlortUtils::isOwnLinkedAccount(const Account* account, const Account* mainAccount) {
    // Comes before the workspace check: a missing account is never accepted, even when any
    // existing one would be.
    if (!account)
        return false;
    if (linkedWorkspacesOff(mainAccount))
        return true;
    return account->isOwnAccount();
}

bool AlortUtils::canChangeAccount(const Account* first, const Account* second, const Account* mainAccount) {
    if (!second)
        return false;
    if (linkedWorkspacesOff(mainAccount))
        return true;
    // With linking on, the answer is false only when `second` is an own account and `first` is own
    // or unknown. A `first` that is not own allows every existing `second`.
    if (first && !first->isOwnAccount())
        return true;
    return !second->isOwnAccount();
}

} // namespace quantelo
