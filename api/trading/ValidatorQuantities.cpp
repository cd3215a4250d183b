/*
 * Judges quantities against an account's limits, and gives refusal or warning texts for alerts,
 * assets without instruments and limit prices far from the market. A quantity check runs one way:
 * the bounds are gathered from the symbol and the account's risk plan, the value is turned into a
 * code, and the two error functions turn that code into a localized text naming the bound that was
 * broken. Quantities are compared in lots and as Decimal; they become double only to be formatted.
 * Nothing is kept between calls, so the bounds are read anew for each check.
 */
#include "trading/Validator.h"

#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "trading/AlortModel.h"
#include "trading/TradingContext.h"

#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

using Text = Validator::Text;

// The first risk-plan entry of the account for the symbol, or nullptr.
std::shared_ptr<const IRiskPlanEntry> firstEntry(const SymbolInfo& symbolInfo, const Account& account) {
    // The local copy keeps empty() and begin() on the same collection, and the returned shared
    // pointer keeps the entry alive after that copy is gone. Callers read nullptr as "the plan
    // sets no limit", not as a refusal.
    const auto entries = symbolInfo.riskPlanEntries(account.accountID);
    return entries.empty() ? nullptr : entries.begin()->second;
}

// The limits of one check, in lots. They travel back to the caller beside the code, so that a
// message can name the bound that was really applied.
struct Bounds {
    Decimal min;
    Decimal max;
    Decimal step;
};

// The step, minimum (the override, else the entry's minimal lot, else zero)
// and maximum of a typed quantity.
Bounds quantityBounds(const SymbolInfo& symbolInfo, const Account& account,
                      const std::optional<Decimal>& minOverride) {
    Bounds bounds;
    // Without a lot step this is NaN, which validateValue() answers with notMultipleOfStep: such a
    // symbol accepts no quantity at all.
    bounds.step = symbolInfo.lotStep() ? *symbolInfo.lotStep() : Decimal::notANumber();
    // The override replaces the plan's minimal lot without being compared to it, so it may lower
    // the minimum as well as raise it.
    if (minOverride) {
        bounds.min = *minOverride;
    } else if (const auto entry = firstEntry(symbolInfo, account)) {
        bounds.min = entry->minimalLotBDForSymbol(symbolInfo);
    }
    bounds.max = Validator::maxOrderQuantity(symbolInfo, account);
    return bounds;
}

// With a maximum of 10 and a step of 1, the value 12 gives greaterThanMax normally and
// greaterThanMaxWarning in warning mode, while 12.5 in warning mode still gives notMultipleOfStep.
int codeFor(const std::optional<Decimal>& value, const Bounds& bounds, bool warnOnly) {
    // Must come first, as the warning branch below dereferences the value. A NaN passes here and
    // is called empty by validateValue().
    if (!value) {
        return Validator::empty;
    }
    if (!warnOnly) {
        return Validator::validateValue(value, bounds.min, bounds.max, bounds.step, true);
    }
    // The real maximum is swapped for the largest decimal so that the minimum and the step are
    // still tested; only a value that passes both can earn the warning.
    const int code = Validator::validateValue(value, bounds.min, Utils::largestDecimal(), bounds.step, true);
    if (code != Validator::valid) {
        return code;
    }
    return bounds.max < *value ? Validator::greaterThanMaxWarning : Validator::valid;
}

std::string quantityText(const SymbolInfo& symbolInfo, const Decimal& value) {
    return symbolInfo.formatQuantity(value.doubleValue()).value_or("");
}

std::int64_t alortCheckNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// An order amount of 1000 with a lot size of 100 gives 10 lots; a plan entry with a maximal lot of
// 5 lowers that to 5.
Decimal Validator::maxOrderQuantity(const SymbolInfo& symbolInfo, const Account& account) {
    const auto& lotSize = symbolInfo.lotSize();
    if (!lotSize || lotSize->isNaN() || lotSize->isZero()) {
        // A zero lot size is a data error of the server: allow nothing rather
        // than divide by it.
        return Decimal::zero();
    }
    // The quotient is not rounded to the lot step: 250 over a lot size of 100 stays 2.5. The step
    // test in validateValue() deals with what may be typed below it.
    const Decimal q1 = Decimal(account.maxOrderAmount).dividing(*lotSize);
    Decimal q2 = Utils::largestDecimal();
    if (const auto entry = firstEntry(symbolInfo, account)) {
        const Decimal entryMax = entry->maxLotBDForSymbol(symbolInfo);
        // An entry whose maximal lot was never set does not limit.
        if (!entryMax.isNaN()) {
            q2 = entryMax;
        }
    }
    // An amount of 0 means that the account sets no limit, not that nothing may be traded; with an
    // entry maximum of 5 the answer is then 5.
    if (Decimal::zero() < q1) {
        return q1 < q2 ? q1 : q2;
    }
    return q2;
}

int Validator::validateValue(const std::optional<Decimal>& value, const Decimal& min, const Decimal& max,
                             const Decimal& step, bool checkStep) {
    if (!value || value->isNaN()) {
        return empty;
    }
    if (*value < min) {
        return lessThanMin;
    }
    if (max < *value) {
        return greaterThanMax;
    }
    if (checkStep) {
        // Tested before the division, which needs a step that is a number and not zero.
        if (step.isNaN() || step.isZero()) {
            return notMultipleOfStep;
        }
        // Multiples are counted from zero, not from the minimum: with min 1 and step 2, the value
        // 3 gives 1.5, cut to 1, and 1 x 2 is not 3, so it fails, while 4 passes.
        const Decimal steps = value->dividing(step).rounded(0, Decimal::RoundingMode::down);
        if (steps.multiplying(step) != *value) {
            return notMultipleOfStep;
        }
    }
    return valid;
}

Validator::QuantityCheck Validator::validateQuantity(const SymbolInfo& symbolInfo, const Account& account,
                                                     const std::optional<Decimal>& value,
                                                     const std::optional<Decimal>& minOverride,
                                                     bool warnOnly) {
    const Bounds bounds = quantityBounds(symbolInfo, account, minOverride);
    return {codeFor(value, bounds, warnOnly), bounds.min, bounds.max, bounds.step};
}

Validator::QuantityCheck Validator::validateQuantityText(const SymbolInfo& symbolInfo, const Account& account,
                                                         const std::optional<std::string>& text,
                                                         bool warnOnly,
                                                         const std::optional<Decimal>& maxOverride,
                                                         const std::string& locale) {
    Bounds bounds = quantityBounds(symbolInfo, account, std::nullopt);
    // The override can only tighten: against a maximum of 10, an override of 4 gives 4 and one of
    // 20 leaves 10. It is compared in lots and is not converted as the typed value is.
    if (maxOverride && *maxOverride < bounds.max) {
        bounds.max = *maxOverride;
    }
    std::optional<Decimal> value;
    if (text) {
        value = NumberFormatting::decimalFromString(locale, *text);
    }
    // The bounds are in lots, so a typed absolute quantity is converted before the check: 250 with
    // a multiplier of 100 is judged as 2.5 lots.
    if (value && !FormattingSettings::installedShowsQuantityInLots()) {
        value = value->dividing(symbolInfo.quantityMultiplierDecimal());
    }
    return {codeFor(value, bounds, warnOnly), bounds.min, bounds.max, bounds.step};
}

Text Validator::numericValueError(const SymbolInfo& symbolInfo, const Account& account,
                                  const std::optional<std::string>& text, bool warnOnly,
                                  const std::optional<Decimal>& maxOverride, const std::string& locale) {
    // The figures in the texts come from this check, so a maximum lowered by maxOverride is the
    // one the user reads.
    const auto check = validateQuantityText(symbolInfo, account, text, warnOnly, maxOverride, locale);
    switch (check.code) {
    case valid: return std::nullopt;
    case greaterThanMax:
        return localizedFormat("UserControl.Numeric.ValueGreaterMax", {quantityText(symbolInfo, check.max)});
    case lessThanMin:
        return localizedFormat("UserControl.VorlaneNumeric.ValueLessMin",
                               {localized("quantity"), quantityText(symbolInfo, check.min)});
    case notMultipleOfStep:
        return localizedFormat("UserControl.VorlaneNumeric.ValueNotMultiple",
                               {localized("quantity"), quantityText(symbolInfo, check.step)});
    case greaterThanMaxWarning: return localized("UserControl.VorlaneNumeric.warnIfGreaterMax");
    default: return localized("UserControl.VorlaneNumeric.ValueIsEmpty");
    }
}

Text Validator::investingQuantityError(const SymbolInfo& symbolInfo, const Account& account,
                                       const std::optional<Decimal>& value,
                                       const std::optional<Decimal>& minOverride, bool asShares) {
    // With warnOnly false the warning code cannot occur, so the default branch below stands for an
    // empty value alone.
    const auto check = validateQuantity(symbolInfo, account, value, minOverride, false);
    switch (check.code) {
    case valid: return std::nullopt;
    case greaterThanMax:
        return localizedFormat("general.trading.qtyGreaterThanMaximum",
                               {quantityText(symbolInfo, check.max)});
    case lessThanMin:
        return localizedFormat("general.trading.qtySmallerThanMinimum",
                               {quantityText(symbolInfo, check.min)});
    case notMultipleOfStep:
        // The figure put into this text is the step, not the minimum.
        return localizedFormat("investing.mo.error.minQuantity", {quantityText(symbolInfo, check.step)});
    default:
        return localized(asShares ? "investing.mo.error.emptyShares" : "investing.mo.error.emptyQuantity");
    }
}

Text Validator::checkAlort(const TradingContext& trading, const AlortModel& alort,
                           const Instrument* instrument) {
    if (!trading.isReady()) {
        return localized("alert_function_is_not_allowed_in_disconnect");
    }
    if (!alort.symbolID) {
        return localized("alert_incorrect_symbol");
    }
    if (alort.action == AlortAction::notifyWithPO && !alort.orderParametrs) {
        return localized("alort.notifyWithPO.error");
    }
    // The date is read as milliseconds since the epoch. Dividing by 1000.0 keeps the fraction, so
    // 5500 against 5400 compares 5.5 with 5.4 and refuses; an alert that expires at this very
    // millisecond still passes.
    if (alortCheckNowMilliseconds() / 1000.0 > alort.date / 1000.0) {
        return localized("alort.expiration.error");
    }
    // An instrument that is not known skips this test, so a volume alert is then let through.
    if (instrument && instrument->isForex() && alort.type == AlortType::volume) {
        return localized("alort.validity.type");
    }
    if (alort.message.empty()) {
        return localized("alort.validity.message");
    }
    return std::nullopt;
}

Text Validator::checkAssetInstruments(const AssetBalance& assetBalance) {
    if (!assetBalance.instruments || assetBalance.instruments->empty()) {
        return localized("assets.noInstrumentAvailable");
    }
    return std::nullopt;
}

// With a reference of 100 and a limit of 5 percent the delta is 5: a buy warns at 95 or below, any
// other side at 105 or above. A buy above the reference gets no warning.
Text Validator::limitPriceWarning(const SymbolInfo* symbolInfo, MarketOperationType side, OrderType orderType,
                                  std::optional<double> price) {
    if (orderType != OrderType::limit || !symbolInfo || !price || std::isnan(*price)) {
        return std::nullopt;
    }
    const auto quote = symbolInfo->quote();
    if (!quote) {
        return std::nullopt;
    }
    const double reference = quote->correctLastPrice ? quote->lastPrice() : quote->referencePrice;
    // Refuses NaN, infinity and zero in one test. A zero reference would make the delta 0, and a
    // sell at any price from 0 up would warn.
    if (!std::isnormal(reference)) {
        return std::nullopt;
    }
    const auto percent = symbolInfo->lastPriceChangeLimit(reference);
    if (!percent) {
        return std::nullopt;
    }
    const std::string referenceText = symbolInfo->formatPrice(std::optional<double>(reference));
    const double delta = reference * *percent / 100;
    if (side == MarketOperationType::buy) {
        if (*price <= reference - delta) {
            return localizedFormat(quote->correctLastPrice ? "warning.limit.lessLast"
                                                           : "warning.limit.lessBase",
                                   {referenceText});
        }
    } else if (reference + delta <= *price) {
        return localizedFormat(quote->correctLastPrice ? "warning.limit.greaterLast"
                                                       : "warning.limit.greaterBase",
                               {referenceText});
    }
    return std::nullopt;
}

} // namespace quantelo
