/*
 * Checks how search parameters are kept as a text map and read back as typed values. A criteria
 * object is built for one server time zone; its setters write text into the map, and the date
 * getters parse that text back into a moment. Zone, text pattern and second precision therefore
 * all show in what the getters return. The current locale is shared between tests, so the fixture
 * sets it before each one.
 */
#include "protocol/SearchCriteria.h"

#include "foundation/dates/FormatType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quantelo {
namespace {

class SearchCriteriaTest : public testing::Test {
protected:
    // The locale loop in a later test ends on de_DE, so without this reset that setting would
    // carry over into whichever test runs next.
    void SetUp() override { FormatType::setCurrentLocale("en_US"); }

    // 5 March 2024 08:07:02 UTC, 09:07:02 in Berlin.
    static Date march5() { return dateFromMilliseconds(1'709'626'022'000); }
};

TEST_F(SearchCriteriaTest, StartsWithTheSixParameters) {
    SearchCriteria criteria("Europe/Berlin");
    const std::map<std::string, std::string, std::less<>> expected{
        {"InstrumentId", ""}, {"AccountId", ""},      {"OrderId", ""},
        {"reporttype", "99"}, {"IsShowLots", "true"}, {"useLenguageAliases", "false"},
    };
    // The whole map is compared, so date, Types and login entries must be absent until their
    // setters run.
    EXPECT_EQ(criteria.criteria(), expected);
    EXPECT_EQ(criteria.types(), "");
    EXPECT_EQ(criteria.login(), "");
    EXPECT_FALSE(criteria.fromDate());
    EXPECT_FALSE(criteria.toDate());
    EXPECT_FALSE(criteria.fromDateLocal());
    EXPECT_EQ(criteria.reportsType.id, -1);
    EXPECT_EQ(criteria.reportsType.name, "");
    EXPECT_FALSE(criteria.isCanceled);
}

TEST_F(SearchCriteriaTest, DatesAreWrittenUnderBothKeysInTheServerZone) {
    SearchCriteria criteria("Europe/Berlin");
    criteria.setFromDate(march5());
    EXPECT_EQ(criteria.criteria().at("fromDate"), "05.03.2024 09:07:02");
    EXPECT_EQ(criteria.criteria().at("begin"), "05.03.2024 09:07:02");
    EXPECT_EQ(criteria.fromDate(), march5());
    EXPECT_EQ(criteria.fromDateLocal(), march5());

    // The 999 ms are cut off, not rounded up: the text stays at second 02, so reading it back
    // gives march5() and not the moment passed in.
    criteria.setToDate(march5() + std::chrono::milliseconds(999));
    EXPECT_EQ(criteria.criteria().at("toDate"), "05.03.2024 09:07:02");
    EXPECT_EQ(criteria.criteria().at("end"), "05.03.2024 09:07:02");
    EXPECT_EQ(criteria.toDate(), march5()) << "read back to the second";

    // Clearing a date blanks both keys instead of erasing them; at() would throw if a key were
    // gone.
    criteria.setToDate(std::nullopt);
    EXPECT_EQ(criteria.criteria().at("toDate"), "");
    EXPECT_EQ(criteria.criteria().at("end"), "");
    EXPECT_FALSE(criteria.toDateLocal());
    EXPECT_FALSE(criteria.toDate());

    // The same moment in another server zone reads differently.
    SearchCriteria tokyo("Asia/Tokyo");
    tokyo.setFromDate(march5());
    EXPECT_EQ(tokyo.criteria().at("fromDate"), "05.03.2024 17:07:02");
}

TEST_F(SearchCriteriaTest, DatesTheServerReadsWhateverTheUsersLocale) {
    // Some of these locales use other calendars or digits by default: 2024 is 2567 in the Thai
    // Buddhist calendar. The server text must keep the Gregorian year and ASCII digits.
    for (const char* locale : {"th_TH", "ar_SA", "fa_IR", "de_DE"}) {
        SCOPED_TRACE(locale);
        FormatType::setCurrentLocale(locale);
        SearchCriteria criteria("Europe/Berlin");
        criteria.setFromDate(march5());
        EXPECT_EQ(criteria.criteria().at("fromDate"), "05.03.2024 09:07:02");
        EXPECT_EQ(criteria.fromDate(), march5());
    }
}

TEST_F(SearchCriteriaTest, TextParameters) {
    SearchCriteria criteria("UTC");
    criteria.setCriteria(std::nullopt, SearchCriteria::searchCriteriaOrderId);
    EXPECT_EQ(criteria.criteria().at("OrderId"), "");
    criteria.setCriteria("42", SearchCriteria::searchCriteriaOrderId);
    criteria.setCriteria("43", SearchCriteria::searchCriteriaOrderId);
    EXPECT_EQ(criteria.criteria().at("OrderId"), "43");
    criteria.setTypes("1,2");
    criteria.setLogin("trader");
    EXPECT_EQ(criteria.criteria().at("Types"), "1,2");
    EXPECT_EQ(criteria.types(), "1,2");
    EXPECT_EQ(criteria.login(), "trader");
    // Six starting entries plus Types and login; the writes to OrderId reuse its one entry.
    EXPECT_EQ(criteria.criteria().size(), 8u);

    // Texts that do not match the pattern read as no date.
    for (const char* bad : {"2024-03-05 09:07:02", "05.03.2024", "garbage", "05.03.2024 09:07:02 x"}) {
        // The last text holds a complete valid date followed by " x", so a parser that accepts a
        // matching prefix fails here.
        criteria.setCriteria(bad, SearchCriteria::searchCriteriaFromDate);
        EXPECT_FALSE(criteria.fromDate()) << bad;
    }
}

} // namespace
} // namespace quantelo
