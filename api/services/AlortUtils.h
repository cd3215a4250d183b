#pragma once

// Helpers of price alerts ("alorts"): the description and value text of an
// alert, the current market value a new alert starts from, the alert type that
// suits a symbol, the default expiration, and the checks of the alert form's
// account row.

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "trading/AlortModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;
struct Account;

class AlortUtils {
public:
    AlortUtils() = delete;

    // Appends the text of the condition to `out`.
    static void conditionText(AlortCondition condition, std::string& out);
    // The alert's value as the user reads it; empty without a symbol.
    static std::string valueText(const AlortModel& alort, const SymbolInfo* symbol);
    // Symbol, type, condition, value and the name of `account` (the alert's
    // account; nullptr when unknown), joined by blanks.
    static std::string alortDescription(const AlortModel& alort, const SymbolInfo& symbol,
                                        const Account* account);
    // The symbol's current value of the kind the alert watches, to ten decimals.
    // Ask, bid and change are the ones the account's spread level gives (-1: no
    // account).
    static std::optional<Decimal> currentValue(AlortType type, const SymbolInfo& symbol,
                                               std::int64_t accountID = -1);
    // The alert type that matches the chart bar type of the symbol's instrument.
    static AlortType defaultAlortType(const SymbolInfo& symbol);
    // `days` days from now at 23:59:59, in the current calendar (the process's
    // default time zone); now when no such date can be made.
    static Date expirationDate(int days);
    // The checks of the alert form's account row. An unknown account is
    // nullptr; `mainAccount` is the session's main account, whose rules say
    // whether accounts are linked to workspaces (without it they are not).
    static bool canChangeAccount(const Account* first, const Account* second, const Account* mainAccount);
    static bool isOwnLinkedAccount(const Account* account, const Account* mainAccount);
};

} // namespace quantelo
