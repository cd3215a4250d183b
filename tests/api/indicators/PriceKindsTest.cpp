/*
 * Checks how raw numbers turn into price and moving average kinds, and which text keys some of
 * those kinds carry.
 */
#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

TEST(PriceKindsTest, RawValuesAndKeys) {
    EXPECT_FALSE(movingAverageTypeFromRaw(4).has_value());
    EXPECT_FALSE(priceTypeFromRaw(7).has_value());
    // Ties each position in allPriceTypes to its raw value, so reordering the list without
    // renumbering the kinds fails here.
    for (std::size_t i = 0; i < allPriceTypes.size(); ++i) {
        EXPECT_EQ(priceTypeFromRaw(static_cast<std::int64_t>(i)), allPriceTypes[i]);
    }
    EXPECT_EQ(std::string(localizationKey(EPriceType::median)), "indicators.properties.median");
    EXPECT_EQ(std::string(localizationKey(EPriceType::weight)), "indicators.properties.weighted");
    // weight has a description key of its own, whereas close gets one in the form of the
    // localization keys.
    EXPECT_EQ(std::string(descriptionKey(EPriceType::weight)), "property.indicator.weighted.descr");
    EXPECT_EQ(std::string(descriptionKey(EPriceType::close)), "indicators.properties.close");
    EXPECT_EQ(std::string(localizationKey(EMovingAverageType::linearWeighted)),
              "indicators.averageType.linearWeighted");
    EXPECT_EQ(allMovingAverageTypes.back(), EMovingAverageType::linearWeighted);
}

} // namespace
} // namespace quantelo
