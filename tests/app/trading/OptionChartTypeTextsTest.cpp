// The chart types of an option strategy name themselves in the English
// string table.

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/ChartTypeModel.h"
#include "platform/BundleResources.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// Each raw value goes through the conversion to a chart type and then to its description, with the
// resource root and English set first. The raw values 0 to 5 must convert, while their neighbours
// -1 and 6 must give no type.
TEST(OptionChartTypeTextsTest, EveryChartTypeHasAnEnglishText) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    EXPECT_FALSE(chartTypeModelFromRaw(6));
    EXPECT_FALSE(chartTypeModelFromRaw(-1));
    for (int raw = 0; raw <= 5; ++raw) {
        const auto type = chartTypeModelFromRaw(raw);
        ASSERT_TRUE(type) << raw;
        const std::string text = chartTypeModelDescription(*type);
        EXPECT_FALSE(text.empty()) << raw;
        // A description that merely echoes its localization key is not empty, so the check above
        // would let it pass.
        EXPECT_NE(text, chartTypeModelLocalizationKey(*type)) << raw;
    }
    EXPECT_EQ(chartTypeModelDescription(ChartTypeModel::PL), "P/L");
}

} // namespace
} // namespace quantelo
