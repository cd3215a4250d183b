#pragma once

namespace quantelo {

// How an amount is combined with its currency (see NumberFormatting::formatWithCurrency).
// `short` is a keyword in C++, hence `short_`.
enum class CurrencySymbolFormat {
    none,    // symbol before the amount when there is one, else the amount alone
    acronym, // symbol before the amount when there is one, else the code after it
    short_,  // the code after the amount
    full,    // the amount alone
};

} // namespace quantelo
