/*
 * Checks the fixed country table and the way a custom instrument list picks its text by language.
 * The table tests read all rows through countries() and single rows through find(), where an id
 * without a row gives a null pointer. The list test changes the process-wide current language, so
 * it saves the old one first and puts it back as its last step.
 */
#include "instruments/CountryExchange.h"
#include "instruments/CustomInstrumentList.h"

#include "foundation/locale/AppLocale.h"

#include <gtest/gtest.h>

#include <set>

namespace quantelo {
namespace {

// Ids run from 1 to 257 in strictly rising order. With 255 rows that leaves exactly two unused
// ids, 115 and 198, so an id is not an index into the table.
TEST(CountryExchangeTest, TheTableHas255RowsWithTwoGaps) {
    const auto& table = CountryExchange::countries();
    ASSERT_EQ(table.size(), 255u);
    EXPECT_EQ(table.front(), (CountryExchange{1, "AF", "AFG", "Afghanistan"}));
    EXPECT_EQ(table.back(), (CountryExchange{257, "EU", "EU", "European Union"}));
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].id, table[i].id) << i;
    EXPECT_EQ(CountryExchange::find(115), nullptr);
    EXPECT_EQ(CountryExchange::find(198), nullptr);
    EXPECT_EQ(CountryExchange::find(0), nullptr);
    EXPECT_EQ(CountryExchange::find(258), nullptr);

    // Ids 63 and 243 share the alpha-3 code TLS, so that code cannot serve as a unique key.
    std::set<std::int32_t> tls;
    for (const auto& row : table) {
        EXPECT_EQ(row.alpha2.size(), 2u) << row.id;
        if (row.alpha3 == "TLS")
            tls.insert(row.id);
    }
    EXPECT_EQ(tls, (std::set<std::int32_t>{63, 243}));
}

TEST(CountryExchangeTest, RowsThatDepartFromTheStandard) {
    const CountryExchange rows[] = {
        {27, "BA", "BIH", "Bosnia and Herzegowina"},
        {29, "BV", "BVT", "Bouvet island"},
        {41, "CF", "CAF", "CentraL African Republic"},
        {49, "CG", "COG", "Congo"},
        {50, "CD", "COD", "Congo"},
        {51, "ZR", "ZAR", "Zaire"},
        {63, "TP", "TLS", "East Timor"},
        {76, "FX", "FXX", "France, Metropolitan"},
        {96, "HM", "HMD", "Heard and Mc Donald Islands"},
        {114, "KP", "PRK", "Korea"},
        {153, "AN", "ANT", "Netherlands Antilles"},
        {238, "YU", "YUG", "Yugoslavia"},
        {241, "ME", "MNE", "Montenegro"},
        {242, "GS", "SGS", "South Georgia And The South Sandwich Islands"},
        {243, "TL", "TLS", "Timor-Leste"},
        {244, "KR", "KOR", "Korea, Republic Of"},
        {248, "IM", "IMN", "Isle of Men"},
        {250, "RS", "SRB", "Serbia"},
        {255, "SS", "SSD", "South Sudan"},
        {256, "SX", "SXM", "Sint-Maarten (Dutch part)"},
    };
    for (const auto& row : rows) {
        // A missing id must stop the test here, as the next check dereferences the pointer.
        const CountryExchange* found = CountryExchange::find(row.id);
        ASSERT_NE(found, nullptr) << row.id;
        EXPECT_EQ(*found, row) << row.id;
    }
    // Hashing and identity use the id alone.
    EXPECT_EQ(CountryExchangeHash()(rows[0]), CountryExchangeHash()(CountryExchange{27, "x", "y", "z"}));
}

TEST(CountryExchangeTest, CustomListNamesFollowTheLanguage) {
    const AppLocale previous = AppLocale::current();
    CustomInstrumentList list;
    list.name = "Energy";
    list.overview = "Oil and gas";
    // Only German gets an entry. English therefore has to fall back to the plain name and
    // overview.
    list.localizationMap.emplace("de", InstrumentLocalizationGroup("Energie", "Öl und Gas", "de"));

    AppLocale::setCurrent(AppLocale::English);
    EXPECT_EQ(list.localizedName(), "Energy");
    EXPECT_EQ(list.localizedOverview(), "Oil and gas");
    AppLocale::setCurrent(AppLocale::German);
    EXPECT_EQ(list.localizedName(), "Energie");
    EXPECT_EQ(list.localizedOverview(), "Öl und Gas");
    AppLocale::setCurrent(previous);
}

} // namespace
} // namespace quantelo
