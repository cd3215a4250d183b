#pragma once

#include "foundation/locale/CurrencySymbolFormat.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace quantelo {

// Currency and crypto-asset codes, as the servers send them, to the short symbols
// that amounts are shown with.
class CurrencySymbols {
public:
    using CurrencySymbolFormat = quantelo::CurrencySymbolFormat;

    // The symbol of a code (matched exactly, letter case included); the code itself
    // when it has none, the empty text for an empty code.
    static std::string symbol(std::string_view code);
    // The symbol, or no entry: nullptr when the table has none for the code.
    static const std::string* find(std::string_view code);
    // The whole table, built once on first use.
    static const std::unordered_map<std::string, std::string>& table();
};

} // namespace quantelo
