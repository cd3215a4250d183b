/*
 * Checks that raw integers map to the right enum values, that an unmapped number such as 2 gives
 * an empty result, and that localization keys are passed through the caller's lookup.
 */
#include "foundation/locale/LibraryEnums.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(LibraryEnumsTest, RawValuesRoundTripAndUnknownGiveNothing) {
    EXPECT_EQ(logoutTypeFromRaw(100), LogoutType::sslCheckDisconnect);
    EXPECT_EQ(logoutTypeFromRaw(1), LogoutType::reconnect);
    EXPECT_FALSE(logoutTypeFromRaw(2));
    EXPECT_EQ(newsPriorityFromRaw(5), NewsPriority::middle);
    EXPECT_EQ(newsPriorityFromRaw(10), NewsPriority::high);
    EXPECT_FALSE(newsPriorityFromRaw(2));
    EXPECT_EQ(offsetTypeFromRaw(-1), OffsetType::null);
    EXPECT_FALSE(offsetTypeFromRaw(2));
    EXPECT_STREQ(offsetTypeLocalizationKey(OffsetType::ticks), "general.settings.trading.offsetTicks");
    // The lookup brackets its key, so the expected text proves that its return value comes back.
    EXPECT_EQ(offsetTypeDescription(OffsetType::points,
                                    [](std::string_view key) { return "<" + std::string(key) + ">"; }),
              "<general.settings.trading.points>");
}

} // namespace
} // namespace quantelo
