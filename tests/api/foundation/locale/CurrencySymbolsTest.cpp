#include "foundation/locale/CurrencySymbols.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

TEST(CurrencySymbolsTest, LooksUpCodesExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"USD", "$"},
        {"EUR", "\u20ac"},
        {"BTC", "\u20bf"},
        {"GBP", "\u00a3"},
        {"AED", "\u0aed"},  // a single Gujarati digit, stored as it is
        {"CAD", "\u0421$"}, // Cyrillic Es, then "$"
        {"KGS", "\u0441"},
        {"MKR", "\u039c"},
        {"OMI", "\u039f"},
        {"RSD", "\u0414\u0438\u043d."},
        {"STEEM", "\u023f"}, // last of the table
        {"ALL", "Lek"},      // first of the table
        {"", ""},
        {"usd", "usd"}, // letter case matters
        {"XYZ", "XYZ"}, // unknown codes answer themselves
        {"USD ", "USD "},
    };
    for (auto [code, symbol] : cases) {
        EXPECT_EQ(CurrencySymbols::symbol(code), symbol) << code;
    }
    EXPECT_EQ(CurrencySymbols::find("XYZ"), nullptr);
}

TEST(CurrencySymbolsTest, TableHasEveryPairOnce) {
    const auto& table = CurrencySymbols::table();
    EXPECT_EQ(table.size(), 135u);
    std::set<std::string> symbols;
    for (const auto& [code, symbol] : table) {
        EXPECT_FALSE(symbol.empty()) << code;
        symbols.insert(symbol);
    }
    // "$", "£", "kr", "₨", "﷼", "₮" and others are shared between codes.
    EXPECT_LT(symbols.size(), table.size());
}

TEST(CurrencySymbolsTest, ConcurrentFirstUseSeesFullTable) {
    std::vector<std::thread> threads;
    std::vector<size_t> sizes(8);
    for (size_t i = 0; i < sizes.size(); ++i) {
        threads.emplace_back([&, i] { sizes[i] = CurrencySymbols::table().size(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (size_t size : sizes) {
        EXPECT_EQ(size, 135u);
    }
}

} // namespace
} // namespace quantelo
