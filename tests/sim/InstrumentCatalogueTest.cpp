/*
 * Parses a small scenario, builds an instrument catalogue from it and asks it questions directly,
 * with no simulator or connection in between. Requests come from MessageBuilder, and the answers
 * are read back through their typed groups and fields. Searches are checked first, then the
 * contents of one found record, then the strikes of a series. The expected values follow from
 * kScenario, so a change to that text has to be carried into the assertions.
 */
#include "SimClient.h"

#include "codec/requests/MessageBuilder.h"
#include "sim/InstrumentCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo::sim {
namespace {

using namespace test;

// One catalogue option instrument with a series of three strikes, and a
// transfer future.
constexpr const char* kScenario = R"({
  "transfer": [
    {"type": "instrument", "fields": {"type": 3, "instrumentId": 201, "name": "ES", "description": "E-mini S&P 500",
                                      "tradeRouteIDs": [1]}}
  ],
  "catalogue": [
    {"type": "instrument",
     "fields": {"type": 4, "instrumentId": 901, "tradableInstrumentId": 9010, "name": "OPTX",
                "description": "Options on the X index", "tradeRouteIDs": [1, 2], "lotSize": 5},
     "groups": [
       {"type": "expiration", "fields": {"name": "OPTX Dec26", "contractID": 9100}},
       {"type": "optionContract", "fields": {"name": "OPTX Dec26 C100", "strikePrice": 100.0, "contractID": 9100}},
       {"type": "optionContract", "fields": {"name": "OPTX Dec26 P100", "strikePrice": 100.0, "contractID": 9100}},
       {"type": "optionContract", "fields": {"name": "OPTX Mar27 C100", "strikePrice": 100.0, "contractID": 9200}}
     ]}
  ]
})";

TEST(InstrumentCatalogueTest, SearchesAndStrikesComeFromTheScenariosInstruments) {
    const Scenario scenario = parseScenario(kScenario, "catalogue.json");
    const InstrumentCatalogue catalogue(scenario);
    // Answers nullopt for any name, so no placeholder is ever given a value here.
    const Placeholders none = [](std::string_view) { return std::optional<std::string>(); };

    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Matching ignores case and takes part of a name or description: "x index" is found only in
    // OPTX's description. "e" finds ES by its name and OPTX by its description, which shows that
    // instruments under "transfer" are searched along with those under "catalogue".
    for (const Case& c : std::vector<Case>{
             {"optx", {"OPTX"}}, {"x index", {"OPTX"}}, {"e", {"ES", "OPTX"}}, {"nothing", {}}}) {
        const auto request = MessageBuilder().instrumentListRequest(std::string(c.text), {}, {}, std::nullopt,
                                                                    std::nullopt, std::nullopt);
        const auto answers = catalogue.answer(*request, none);
        // A search without a match still gets one response, with no records in it.
        ASSERT_EQ(answers.size(), 1U) << c.text;
        EXPECT_EQ(answers[0]->type(), rawType(MessageID::instrumentListResponse));
        std::vector<std::string> names;
        for (const auto& record : groupsOf(*answers[0], GroupType::instrumentInfoGroup)) {
            names.push_back(getString(*record, FieldID::name).value_or(""));
        }
        // Sorted so that the check does not depend on the order of the records.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.text;
    }

    // A record: its routes and its series without the option contracts; no other field.
    const auto request = MessageBuilder().instrumentListRequest(std::string("OPTX"), {}, {}, std::nullopt,
                                                                std::nullopt, std::nullopt);
    // The at(0) throws if the search finds nothing, which fails the test instead of reading past
    // the end.
    const auto record = groupsOf(*catalogue.answer(*request, none)[0], GroupType::instrumentInfoGroup).at(0);
    EXPECT_EQ(groupsOf(*record, GroupType::routeId).size(), 2U);
    EXPECT_EQ(groupsOf(*record, GroupType::expiration).size(), 1U);
    EXPECT_TRUE(groupsOf(*record, GroupType::optionContract).empty());
    EXPECT_EQ(getInt64(*record, FieldID::tradableInstrumentId), 9010);
    // The scenario gives OPTX a lotSize of 5, so its absence shows that the record leaves the
    // field out.
    EXPECT_FALSE(record->fieldByID(FieldID::lotSize));

    // The strikes of one series; none for a contract id nobody has.
    const auto strikes = catalogue.answer(*MessageBuilder().instrumentStrikesRequest(9100), none);
    ASSERT_EQ(strikes.size(), 1U);
    EXPECT_EQ(strikes[0]->type(), rawType(MessageID::instrumentStrikesResponse));
    EXPECT_EQ(getInt64(*strikes[0], FieldID::contractID), 9100);
    // C100 and P100 share contract 9100 and both count although their strike price is the same;
    // the Mar27 option belongs to 9200 and stays out.
    EXPECT_EQ(groupsOf(*strikes[0], GroupType::optionContract).size(), 2U);
    // An unknown contract id is also answered: the [0] needs a response to be there, only without
    // option contracts.
    EXPECT_TRUE(groupsOf(*catalogue.answer(*MessageBuilder().instrumentStrikesRequest(1), none)[0],
                         GroupType::optionContract)
                    .empty());
}

} // namespace
} // namespace quantelo::sim
