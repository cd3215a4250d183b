#include "foundation/locale/CurrencySymbols.h"

#include <string_view>
#include <utility>

namespace quantelo {

// The fixed pairs, in CurrencySymbolsTable.cpp.
extern const std::pair<std::string_view, std::string_view> kCurrencySymbolPairs[];
extern const size_t kCurrencySymbolPairCount;

const std::unordered_map<std::string, std::string>& CurrencySymbols::table() {
    // A function-local static: built once, safe when several threads ask first.
    static const std::unordered_map<std::string, std::string> symbols = [] {
        std::unordered_map<std::string, std::string> map;
        map.reserve(kCurrencySymbolPairCount);
        for (size_t i = 0; i < kCurrencySymbolPairCount; ++i) {
            map.emplace(kCurrencySymbolPairs[i].first, kCurrencySymbolPairs[i].second);
        }
        return map;
    }();
    return symbols;
}

const std::string* CurrencySymbols::find(std::string_view code) {
    const auto& map = table();
    auto it = map.find(std::string(code));
    return it == map.end() ? nullptr : &it->second;
}

std::string CurrencySymbols::symbol(std::string_view code) {
    if (code.empty()) {
        return {};
    }
    const std::string* found = find(code);
    return found ? *found : std::string(code);
}

} // namespace quantelo
