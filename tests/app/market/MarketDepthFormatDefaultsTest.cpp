#include "market/depth/MarketDepthFormatDefaults.h"

#include "foundation/numbers/NumberFormatting.h"
#include "session/settings/PlugSettings.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(MarketDepthFormatDefaultsTest, RegionalFormattingOffGivesNoLocale) {
    PlugSettings settings;
    struct Case {
        bool regionalOff;
        std::optional<std::string> expected;
    };
    for (const Case& c : {Case{true, std::nullopt}, Case{false, std::string("de_DE")}}) {
        SCOPED_TRACE(c.regionalOff);
        settings.setDisableRegionalFormattingNumbers(c.regionalOff);
        EXPECT_EQ(marketDepthFormatLocale(settings, "de_DE"), c.expected);
    }
    EXPECT_EQ(marketDepthFormatDigits(), 3);
}

} // namespace
} // namespace quantelo
