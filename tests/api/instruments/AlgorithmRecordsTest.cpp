// Scanner records: time ranges from raw units, their keys, texts and stored
// form, and the instrument a scanner row finds in the data cache.

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmSubTypeID.h"
#include "instruments/AlgorithmTimeRange.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quantelo {
namespace {

// Points the language lookup at the source tree's resources before each test, because the range
// names compared below are read through localized().
class AlgorithmRecordsTest : public testing::Test {
protected:
    void SetUp() override { LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources"); }
};

TEST_F(AlgorithmRecordsTest, ARangeReadsItsUnitFromTheRawValueAndNamesItself) {
    const std::string weeks = localized("gainersLosers.timeRange.Week");
    // A result equal to the key is taken as missing text. The check has to stop the test, because
    // the expected names below come from localized() as well and could match with bare keys on
    // both sides.
    ASSERT_NE(weeks, "gainersLosers.timeRange.Week") << "no English text";
    struct Case {
        std::int8_t rawType;
        std::int32_t number;
        AlgorithmTimeRangeType type;
        std::string key;
        std::string name;
    };
    const Case cases[] = {
        // An unknown unit is none, and none is the intraday range whatever the count.
        {5, 2, AlgorithmTimeRangeType::none, "gainersLosers.timeRange.intraday",
         localized("gainersLosers.timeRange.intraday")},
        {-1, 0, AlgorithmTimeRangeType::none, "gainersLosers.timeRange.intraday",
         localized("gainersLosers.timeRange.intraday")},
        {1, 2, AlgorithmTimeRangeType::week, "2week", "2 " + weeks},
        {1, 4, AlgorithmTimeRangeType::week, "4week", "4 " + weeks},
        {0, 1, AlgorithmTimeRangeType::day, "1day", "1 " + localized("gainersLosers.timeRange.Day")},
        {2, 6, AlgorithmTimeRangeType::month, "6month", "6 " + localized("gainersLosers.timeRange.Month")},
    };
    for (const Case& c : cases) {
        // The int() makes the raw unit print as a number; a std::int8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << int(c.rawType) << "/" << c.number);
        const AlgorithmTimeRange range(c.rawType, c.number);
        EXPECT_EQ(range.type, c.type);
        // The count survives even where the unit is none: raw 5 with count 2 keeps the 2, though
        // key and name ignore it.
        EXPECT_EQ(range.number, c.number);
        EXPECT_EQ(range.key(), c.key);
        EXPECT_EQ(range.localizedName(), c.name);
    }
    // Compared with literal text, since the expectations in the table pass through the same lookup
    // as the code and would not notice a wrong translation.
    EXPECT_EQ(localized("gainersLosers.timeRange.intraday"), "Intraday");
    EXPECT_EQ(timeRangeTypeKey(AlgorithmTimeRangeType::none), "");
}

TEST_F(AlgorithmRecordsTest, ARangeIsStoredAsItsRawUnitAndCount) {
    const AlgorithmTimeRange fourWeeks(std::int8_t{1}, 4);
    const nlohmann::json stored = fourWeeks.toJson();
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"type":1,"number":4})"));
    EXPECT_EQ(AlgorithmTimeRange::fromJson(stored), fourWeeks);
    // none is stored as -1 and read back.
    EXPECT_EQ(AlgorithmTimeRange::intraday().toJson()["type"], -1);
    EXPECT_EQ(AlgorithmTimeRange::fromJson(AlgorithmTimeRange::intraday().toJson()),
              AlgorithmTimeRange::intraday());
    // Units that name no unit read as none; the count is kept.
    EXPECT_EQ(AlgorithmTimeRange::fromJson(nlohmann::json::parse(R"({"type":3,"number":2})")),
              AlgorithmTimeRange(AlgorithmTimeRangeType::none, 2));
    // 300 does not fit the std::int8_t of a raw unit, so this covers a stored number too wide for
    // the type, where the 3 above fits but names no unit.
    EXPECT_EQ(AlgorithmTimeRange::fromJson(nlohmann::json::parse(R"({"type":300,"number":2})")).type,
              AlgorithmTimeRangeType::none);
    // A damaged panel state is an error the caller sees, never a crash.
    for (const char* bad : {R"({"number":2})", R"({"type":"1","number":2})", R"([1,2])", R"({"type":1})"}) {
        // Each text is valid JSON, so the exception comes from fromJson and not from parse. The
        // cases are a missing type, a type given as a string, an array in place of an object, and
        // a missing number.
        EXPECT_THROW(AlgorithmTimeRange::fromJson(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
    }
}

TEST_F(AlgorithmRecordsTest, ANewRowHoldsTheAbsentMarksAndTheSharedIntradayRange) {
    const AlgorithmInfo row(7, SymbolID(1, 1001));
    EXPECT_EQ(row.volumeTotal, -1.0);
    EXPECT_EQ(row.algorithmTop, -1);
    EXPECT_EQ(row.lastTradeDate, -1);
    // Unlike the fields above, priority starts at 0 and not at -1.
    EXPECT_EQ(row.priority, 0u);
    EXPECT_EQ(row.timeRange, AlgorithmTimeRange::intraday());
    // Compares addresses, not values: intraday() has to return a reference to one lasting object.
    // Returning by value would not even compile here.
    EXPECT_EQ(&AlgorithmTimeRange::intraday(), &AlgorithmTimeRange::intraday());
    EXPECT_EQ(algorithmTypeOf(AlgorithmSubType::marketConsensusShort), AlgorithmType::marketConsensus);
    EXPECT_EQ(algorithmTypeOf(AlgorithmSubType::historicalLosers), AlgorithmType::historicalGainersLosers);
    EXPECT_EQ(algorithmTypeOf(AlgorithmSubType::low), AlgorithmType::highLow);
}

// A cache whose market-data route 1 is served by trading routes 11 and 12.
class AlgorithmSymbolTest : public testing::Test {
protected:
    // Route 2 is mapped to an empty list, while route 3, used below, has no entry at all. The
    // dictionary is shared with the cache, so symbols added later are found without setting it
    // again.
    AlgorithmSymbolTest() {
        cache_.routeByInfoRouteDictionary.set({{1, {11, 12}}, {2, {}}});
        symbols_ = std::make_shared<DataCache::SymbolDictionary>();
        cache_.symbolsDictionary.set(symbols_);
    }
    // setValue takes the value first and the key second.
    void add(const SymbolID& id) { symbols_->setValue(test::SymbolBuilder().id(id).shared(), id); }

    DataCache cache_;
    std::shared_ptr<DataCache::SymbolDictionary> symbols_;
};

TEST_F(AlgorithmSymbolTest, ARowFindsItsInstrumentDirectlyOrThroughTheFirstMappedRoute) {
    struct Case {
        const char* name;
        SymbolID info;
        std::vector<SymbolID> held;
        SymbolID expected;
        // True when the row should end up holding a resolved id and a symbol should be returned.
        bool kept;
    };
    // The row's own id is tried first, then its mapped routes in list order. For (1, 600) route 11
    // wins because the mapping names it before 12, although the symbol on 12 is added first. For
    // (1, 700) the only symbol is on route 13, outside the mapping, so the row's own id comes
    // back.
    const Case cases[] = {
        {"found directly", SymbolID(1, 500), {SymbolID(1, 500), SymbolID(11, 500)}, SymbolID(1, 500), true},
        {"first of two mapped routes",
         SymbolID(1, 600),
         {SymbolID(12, 600), SymbolID(11, 600)},
         SymbolID(11, 600),
         true},
        {"second mapped route", SymbolID(1, 601), {SymbolID(12, 601)}, SymbolID(12, 601), true},
        {"nowhere", SymbolID(1, 700), {SymbolID(13, 700)}, SymbolID(1, 700), false},
        {"route mapped to nothing", SymbolID(2, 800), {SymbolID(11, 800)}, SymbolID(2, 800), false},
        {"route not mapped", SymbolID(3, 900), {SymbolID(11, 900)}, SymbolID(3, 900), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Symbols stay in the dictionary from one case to the next, so each case needs a second id
        // number of its own; otherwise a symbol held for an earlier case could answer a later one.
        for (const SymbolID& id : c.held) {
            add(id);
        }
        const AlgorithmInfo row(1, c.info);
        EXPECT_EQ(algorithmSymbolID(row, cache_), c.expected);
        // The call above fills this field even though the row is const, so it has to run first.
        // After a miss the field stays empty, and the returned id is only a fallback.
        EXPECT_EQ(row.resolvedSymbolID.get().has_value(), c.kept);
        const auto symbol = algorithmSymbol(row, cache_);
        EXPECT_EQ(symbol != nullptr, c.kept);
        if (symbol) {
            EXPECT_EQ(symbol->symbolID(), c.expected);
        }
    }
}

TEST_F(AlgorithmSymbolTest, AFoundInstrumentIsKeptAndAMissingOneIsFoundOnceItArrives) {
    const AlgorithmInfo row(1, SymbolID(1, 42));
    // Both calls miss on purpose: the same row must still resolve once a symbol is added, which
    // shows that a miss is not remembered.
    EXPECT_EQ(algorithmSymbolID(row, cache_), SymbolID(1, 42));
    EXPECT_EQ(algorithmSymbol(row, cache_), nullptr);

    add(SymbolID(12, 42));
    // Route 11 holds nothing for 42 yet, so the search moves on to 12.
    EXPECT_EQ(algorithmSymbolID(row, cache_), SymbolID(12, 42));
    // Kept: a symbol on an earlier route arriving later does not move the row.
    add(SymbolID(11, 42));
    // A fresh search would now give route 11, the first in the mapping, so 12 can only come from
    // the kept id.
    EXPECT_EQ(algorithmSymbolID(row, cache_), SymbolID(12, 42));
    // A copy of a published row, as the store makes on an update, keeps it too.
    const AlgorithmInfo copy = row;
    // Reads the field itself, with no lookup on the copy, so the id must have come across with the
    // copying.
    EXPECT_EQ(copy.resolvedSymbolID.get(), SymbolID(12, 42));
}

} // namespace
} // namespace quantelo
