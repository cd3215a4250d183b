#include "messages/ExpirationDateGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

std::shared_ptr<OptionContractGroup> contract(double strike, SymbolOptionType type) {
    auto c = std::make_shared<OptionContractGroup>();
    c->strikePrice = strike;
    c->optionType = type;
    return c;
}

std::vector<double> strikes(const std::vector<OptionStrikeLayer>& layers) {
    std::vector<double> out;
    for (const auto& layer : layers) {
        out.push_back(layer.strike);
    }
    return out;
}

TEST(StrikeLayers, EmptyChainIsBuiltOnceWithCountZero) {
    ExpirationDateGroup expiration;
    EXPECT_TRUE(expiration.strikeLayers().empty());
    EXPECT_EQ(expiration.previousContractDictionaryCount(), 0);
    EXPECT_TRUE(expiration.strikeLayers().empty());
}

TEST(StrikeLayers, SortsStrikesWhateverTheKeyOrder) {
    ExpirationDateGroup expiration;
    // Keys run opposite to the strikes, so map order alone would not sort them.
    expiration.optionContractDictionary[1] = contract(10.0, SymbolOptionType::callVanilla);
    expiration.optionContractDictionary[2] = contract(7.5, SymbolOptionType::putVanilla);
    expiration.optionContractDictionary[3] = contract(5.0, SymbolOptionType::callBinary);
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{5.0, 7.5, 10.0}));
    EXPECT_EQ(expiration.previousContractDictionaryCount(), 3);
}

TEST(StrikeLayers, FilesEachKindOnItsSide) {
    struct Case {
        SymbolOptionType type;
        bool asCall;
    };
    const Case cases[] = {
        {SymbolOptionType::callVanilla, true}, {SymbolOptionType::callBinary, true},
        {SymbolOptionType::putVanilla, false}, {SymbolOptionType::putBinary, false},
        {SymbolOptionType::futures, false},    {SymbolOptionType::undefined, false},
        {SymbolOptionType::option, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.type));
        ExpirationDateGroup expiration;
        auto option = contract(5.0, c.type);
        expiration.optionContractDictionary[1] = option;
        const auto layers = expiration.strikeLayers();
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].callGroup, c.asCall ? option : nullptr);
        EXPECT_EQ(layers[0].putGroup, c.asCall ? nullptr : option);
    }
}

TEST(StrikeLayers, PutAndCallOfOneStrikeShareARow) {
    ExpirationDateGroup expiration;
    auto put = contract(5.0, SymbolOptionType::putVanilla);
    auto call = contract(5.0, SymbolOptionType::callVanilla);
    auto later = contract(5.0, SymbolOptionType::putBinary);
    expiration.optionContractDictionary[1] = put;
    expiration.optionContractDictionary[2] = call;
    expiration.optionContractDictionary[3] = later; // same side: replaces the first put
    const auto layers = expiration.strikeLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].putGroup, later);
    EXPECT_EQ(layers[0].callGroup, call);
}

TEST(StrikeLayers, StrikesOneBitApartAreTwoRows) {
    ExpirationDateGroup expiration;
    const double next = std::nextafter(5.0, 6.0);
    expiration.optionContractDictionary[1] = contract(next, SymbolOptionType::putVanilla);
    expiration.optionContractDictionary[2] = contract(5.0, SymbolOptionType::putVanilla);
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{5.0, next}));
}

TEST(StrikeLayers, NaNStrikeGetsItsOwnRowAtTheEnd) {
    ExpirationDateGroup expiration;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expiration.optionContractDictionary[1] = contract(nan, SymbolOptionType::putVanilla);
    expiration.optionContractDictionary[2] = contract(nan, SymbolOptionType::putVanilla);
    expiration.optionContractDictionary[3] = contract(5.0, SymbolOptionType::putVanilla);
    const auto layers = expiration.strikeLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].strike, 5.0);
    EXPECT_TRUE(std::isnan(layers[1].strike));
    EXPECT_TRUE(std::isnan(layers[2].strike));
}

TEST(StrikeLayers, CacheNoticesChangesThatKeepTheCount) {
    ExpirationDateGroup expiration;
    expiration.optionContractDictionary[1] = contract(5.0, SymbolOptionType::putVanilla);
    expiration.optionContractDictionary[2] = contract(7.5, SymbolOptionType::callVanilla);
    ASSERT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{5.0, 7.5}));

    // A replaced list of the same length.
    expiration.optionContractDictionary = {{1, contract(10.0, SymbolOptionType::putVanilla)},
                                           {2, contract(12.5, SymbolOptionType::callVanilla)}};
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{10.0, 12.5}));

    // One entry removed and another added.
    expiration.optionContractDictionary.erase(1);
    expiration.optionContractDictionary[3] = contract(2.5, SymbolOptionType::putVanilla);
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{2.5, 12.5}));

    // A contract moved to another strike, then to the other side, in place.
    auto moved = expiration.optionContractDictionary[3];
    moved->strikePrice = 20.0;
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{12.5, 20.0}));
    moved->optionType = SymbolOptionType::callBinary;
    const auto layers = expiration.strikeLayers();
    EXPECT_EQ(layers[1].callGroup, moved);
    EXPECT_EQ(layers[1].putGroup, nullptr);
}

TEST(StrikeLayers, RowsShareTheContractRecords) {
    ExpirationDateGroup expiration;
    auto option = contract(5.0, SymbolOptionType::callVanilla);
    expiration.optionContractDictionary[1] = option;
    (void)expiration.strikeLayers();
    option->name = "renamed";
    EXPECT_EQ(expiration.strikeLayers()[0].callGroup->name, "renamed");
}

TEST(StrikeLayers, NullEntryIsSkipped) {
    ExpirationDateGroup expiration;
    expiration.optionContractDictionary[1] = nullptr;
    expiration.optionContractDictionary[2] = contract(5.0, SymbolOptionType::putVanilla);
    EXPECT_EQ(strikes(expiration.strikeLayers()), (std::vector<double>{5.0}));
}

} // namespace
} // namespace quantelo
