#include "protocol/OptionEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kSymbolOptionTypeExpected = {
    {"undefined", -1}, {"callVanilla", 0}, {"putVanilla", 1}, {"callBinary", 2},
    {"putBinary", 3},  {"futures", 5},     {"option", 6},
};

const std::vector<IntCase> kOptionTradingStyleExpected = {
    {"premium", 0},
    {"future", 1},
    {"markToMarket", 2},
};

const std::vector<IntCase> kExerciseStyleExpected = {
    {"european", 0},
    {"american", 1},
};

const std::vector<IntCase> kOptionExerciseStatusExpected = {
    {"empty", -1},
    {"pendingExercise", 0},
    {"exercised", 1},
    {"cancelled", 2},
};
TEST(OptionEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<SymbolOptionType>(kSymbolOptionTypeExpected);
    test::expectIntegerTable<OptionTradingStyle>(kOptionTradingStyleExpected);
    test::expectIntegerTable<ExerciseStyle>(kExerciseStyleExpected);
    test::expectIntegerTable<OptionExerciseStatus>(kOptionExerciseStatusExpected);
}

TEST(OptionEnumsTest, EdgeValues) {
    EXPECT_FALSE(fromRaw<SymbolOptionType>(4));
    EXPECT_EQ(fromRaw<SymbolOptionType>(5), SymbolOptionType::futures);
    EXPECT_EQ(fromRaw<SymbolOptionType>(6), SymbolOptionType::option);
    EXPECT_EQ(fromRaw<SymbolOptionType>(-1), SymbolOptionType::undefined);
    EXPECT_FALSE(fromRaw<SymbolOptionType>(7));
    EXPECT_FALSE(fromRaw<SymbolOptionType>(-2));

    EXPECT_FALSE(fromRaw<ExerciseStyle>(2));
    EXPECT_FALSE(fromRaw<ExerciseStyle>(-1));

    EXPECT_EQ(fromRaw<OptionExerciseStatus>(-1), OptionExerciseStatus::empty);
    EXPECT_FALSE(fromRaw<OptionExerciseStatus>(3));
    EXPECT_FALSE(fromRaw<OptionExerciseStatus>(-2));
    EXPECT_EQ(rawValue(OptionExerciseStatus::cancelled), 2);
}

TEST(OptionEnumsTest, CallsAndPuts) {
    const struct {
        SymbolOptionType type;
        bool call;
        bool put;
    } table[] = {
        {SymbolOptionType::undefined, false, false}, {SymbolOptionType::callVanilla, true, false},
        {SymbolOptionType::putVanilla, false, true}, {SymbolOptionType::callBinary, true, false},
        {SymbolOptionType::putBinary, false, true},  {SymbolOptionType::futures, false, false},
        {SymbolOptionType::option, false, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(isCall(row.type), row.call) << caseName(row.type);
        EXPECT_EQ(isPut(row.type), row.put) << caseName(row.type);
    }
}

TEST(OptionEnumsTest, ExerciseStyleTexts) {
    EXPECT_EQ(localizationKey(ExerciseStyle::european), "general.exercisestyle.european");
    EXPECT_EQ(localizationKey(ExerciseStyle::american), "general.exercisestyle.american");
    test::ScopedStringTable strings({{"general.exercisestyle.american", "American"}});
    EXPECT_EQ(localizedName(ExerciseStyle::american), "American");
    EXPECT_EQ(description(ExerciseStyle::american), "American");
    EXPECT_EQ(description(ExerciseStyle::european), "general.exercisestyle.european");
}

} // namespace
} // namespace quantelo
