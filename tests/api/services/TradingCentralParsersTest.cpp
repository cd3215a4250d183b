// The Trading Central reply readers: which elements make an item, how each
// leaf fills it, the paragraph, indicator and opinion rules, errors, broken
// and non-XML bodies, and the item's moment from its date and hour.

#include "services/TradingCentralParsers.h"

#include "foundation/locale/LanguageSwitch.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quantelo {
namespace {

std::string tcReply(const std::string& inner) {
    return "<?xml version=\"1.0\"?><reply>" + inner + "</reply>";
}

bool tcIsRecent(Date moment) {
    const auto age = TCCommon::nowDate() - moment;
    return age >= std::chrono::milliseconds(0) && age < std::chrono::seconds(30);
}

TEST(TradingCentralParsersTest, OnlyAnalysisElementsOfTheParsersTypeMakeItems) {
    const auto [items, error] = TCTechnicalAnalysisParser::parse(tcReply(
        "<analysis type=\"TA\"><title>EURUSD</title><term>ST</term><pivot>1.08</pivot>"
        "<resistance2>1.11</resistance2><support3>1.02</support3><last>1.09</last>"
        "<expectedmove1_percent>0.5</expectedmove1_percent>"
        "<media type=\"IMAGE\">https://img.example/a.png</media><media type=\"VIDEO\">v</media></analysis>"
        "<analysis type=\"ta\"><title>lower case</title></analysis>"
        "<analysis><title>no type</title></analysis>"
        "<analysis type=\"TA\"><term> ST</term></analysis>"));
    EXPECT_FALSE(error);
    ASSERT_EQ(items.size(), 2u);
    const auto& first = *items[0];
    EXPECT_EQ(first.title, "EURUSD");
    EXPECT_EQ(first.term, TradingCentralTerm::shortTerm);
    EXPECT_EQ(first.pivot, "1.08");
    EXPECT_EQ(first.resistance2, "1.11");
    EXPECT_EQ(first.support3, "1.02");
    EXPECT_EQ(first.last, "1.09");
    EXPECT_EQ(first.expectedMove1, "0.5");
    EXPECT_EQ(first.image, "https://img.example/a.png");
    // " ST" names no term; the other analyses changed no item.
    EXPECT_EQ(items[1]->term, std::nullopt);
    EXPECT_EQ(items[1]->title, std::nullopt);
}

TEST(TradingCentralParsersTest, ParagraphsFillThePreferenceScenarioAndComment) {
    struct Case {
        const char* paragraph;
        std::optional<std::string> preference;
        std::optional<std::string> comment;
    };
    const Case cases[] = {
        {"  Our preference: buy above 1.10  ", "buy above 1.10", std::nullopt},
        {"\n Comment: holds\n", std::nullopt, "holds"},
        {"Comment:holds", std::nullopt, std::nullopt},
        {"our preference: lower case", std::nullopt, std::nullopt},
        {"Our preference:   spaced", "  spaced", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph);
        const auto [items, error] = TCTechnicalAnalysisParser::parse(tcReply(
            std::string("<analysis type=\"TA\"><paragraph>") + c.paragraph + "</paragraph></analysis>"));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->ourPreference, c.preference);
        EXPECT_EQ(items[0]->comment, c.comment);
    }
    const auto [items, error] = TCTechnicalAnalysisParser::parse(
        tcReply("<analysis type=\"TA\"><paragraph>Alternative scenario: sell</paragraph></analysis>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->alternativeScenario, "sell");
}

TEST(TradingCentralParsersTest, AlertIndicatorsNeedANameAndANonZeroDirection) {
    const auto [items, error] = TCAlertsParser::parse(tcReply(
        "<analysis type=\"ALERT\"><period_unit>day</period_unit><period_unit_count>3</period_unit_count>"
        "<trend type=\"MA\">-2</trend><trend>1</trend><trend type=\"RSI\">0</trend>"
        "<momentum type=\"M\">+4</momentum><volatility type=\"V\"> 3</volatility>"
        "<strength type=\"S\">99999999999999999999</strength><strength type=\"S\"></strength>"
        "<volatility type=\"V\">7</volatility></analysis>"));
    EXPECT_FALSE(error);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->periodUnit, "day");
    EXPECT_EQ(items[0]->periodUnitCount, "3");
    EXPECT_EQ(items[0]->indicators,
              (std::vector<TAAlertIndiator>{{TCAlertIndicatorType::trend, "MA", -2},
                                            {TCAlertIndicatorType::momentum, "M", 4},
                                            {TCAlertIndicatorType::volatility, "V", 7}}));
}

TEST(TradingCentralParsersTest, ACandlestickOpinionSetsTheTrend) {
    struct Case {
        const char* watch;
        std::optional<std::int64_t> trend;
    };
    const Case cases[] = {
        {"<watch type=\"opinion\">0</watch>", 0},
        {"<watch type=\"opinion\">-1</watch>", -1},
        {"<watch type=\"opinion\">up</watch>", std::nullopt},
        {"<watch type=\"other\">1</watch>", std::nullopt},
        {"<watch>1</watch>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        const auto [items, error] = TCCandlestickParser::parse(
            tcReply(std::string("<analysis type=\"CANDLESTICK\"><candlestick>Doji</candlestick>"
                                "<last>1.1</last><invalidation>1.0</invalidation>") +
                    c.watch + "</analysis>"));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->name, "Doji");
        EXPECT_EQ(items[0]->lastPrice, "1.1");
        EXPECT_EQ(items[0]->invalidationPrice, "1.0");
        EXPECT_EQ(items[0]->trend, c.trend);
    }
}

TEST(TradingCentralParsersTest, ErrorsBrokenAndForeignBodies) {
    const auto [none, error] = TCAlertsParser::parse(
        tcReply("<errors><error_code>401</error_code><error_message>bad token</error_message></errors>"));
    EXPECT_TRUE(none.empty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->type, TradingCentralType::alerts);
    EXPECT_EQ(error->errorCode, "401");
    EXPECT_EQ(error->errorMessage, "bad token");

    // A reply that breaks off keeps the items finished before the fault.
    const auto [kept, noError] = TCCandlestickParser::parse(
        "<reply><analysis type=\"CANDLESTICK\"><title>A</title></analysis><analysis "
        "type=\"CANDLESTICK\"><title>B");
    EXPECT_FALSE(noError);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->title, "A");

    for (const char* body : {"", "<html><body>502 Bad Gateway", "not xml at all", "\xff\xfe\x00"}) {
        const auto [items, bodyError] = TCTechnicalAnalysisParser::parse(body);
        EXPECT_TRUE(items.empty()) << body;
        EXPECT_FALSE(bodyError) << body;
    }

    // The last item stays current: a title after its end overwrites it.
    const auto [late, lateError] = TCTechnicalAnalysisParser::parse(
        tcReply("<analysis type=\"TA\"><title>first</title></analysis><title>after</title>"));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]->title, "after");
}

TEST(TradingCentralParsersTest, AnItemsMomentComesFromItsDateAndHourInUtc) {
    using namespace std::chrono;
    const auto [items, error] = TCCandlestickParser::parse(
        tcReply("<analysis type=\"CANDLESTICK\"><date>20240105</date><hour>14:30</hour></analysis>"
                "<analysis type=\"CANDLESTICK\"><date>20240105</date><hour>ab</hour></analysis>"
                "<analysis type=\"CANDLESTICK\"><date>20240105</date></analysis>"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->fullDate, sys_days(year(2024) / January / 5) + hours(14) + minutes(30));
    EXPECT_TRUE(tcIsRecent(items[1]->fullDate));
    EXPECT_TRUE(tcIsRecent(items[2]->fullDate));
    EXPECT_EQ(items[2]->hour, std::nullopt);
}

TEST(TradingCentralParsersTest, TermsAndKindsHaveTheirTextsAndRequestValues) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    EXPECT_EQ(tradingCentralTermFromRaw(4), std::nullopt);
    EXPECT_EQ(tradingCentralTermFromRaw(0), TradingCentralTerm::all);
    EXPECT_EQ(tradingCentralTermRequestValue(TradingCentralTerm::all), "NULL");
    EXPECT_EQ(tradingCentralTermRequestValue(TradingCentralTerm::middleTerm), "MT");
    for (const TradingCentralTerm term : allTradingCentralTerms()) {
        EXPECT_EQ(tradingCentralTermDescription(term), tradingCentralTermTitle(term));
    }
    EXPECT_EQ(tradingCentralTypeDescription(TradingCentralType::candlestick), "Candlestick Patterns");
    EXPECT_EQ(tradingCentralTypeDescription(TradingCentralType::alerts), "Alerts");
}

} // namespace
} // namespace quantelo
