#include "foundation/numbers/FormattingSettings.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "support/ScopedInstall.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class FixedFormattingSettings final : public FormattingSettings {
public:
    FixedFormattingSettings(bool regionalOff, std::string locale)
        : regionalOff_(regionalOff), locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return regionalOff_; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    bool regionalOff_;
    std::string locale_;
};

// Decimal and NumberFormatting print in whatever locale the installed settings
// name, and both drop it together when regional formatting is off.
TEST(FormattingSettingsTest, DecimalAndNumberFormattingReadTheInstalledSettings) {
    struct Case {
        bool regionalOff;
        const char* locale;
        const char* formatted;   // Decimal::formatted(2, 2) of 1234.5
        const char* plainText;   // Decimal::plainText of 1234.5
        const char* localized;   // NumberFormatting::formatLocalized(2, 2, 1234.5)
        const char* eventNumber; // NumberFormatting::formatNumber of 1234.5, 0..2, number locale
    };
    const Case cases[] = {
        {false, "de_DE", "1.234,50", "1234,5", "1234,50", "1.234,5"},
        {false, "en_US", "1,234.50", "1234.5", "1234.50", "1,234.5"},
        // Regional formatting off: no locale for the formatters; plainText keeps the locale.
        {true, "de_DE", "1234.50", "1234,5", "1234.50", "1234.5"},
    };
    const Decimal value = Decimal::fromString("1234.5");
    for (const auto& c : cases) {
        const ScopedInstall<FormattingSettings> installed(
            std::make_shared<FixedFormattingSettings>(c.regionalOff, c.locale));
        const auto locale = NumberFormatting::numberLocale();
        EXPECT_EQ(locale.has_value(), !c.regionalOff) << c.locale;
        EXPECT_EQ(value.formatted(2, 2), c.formatted) << c.locale << " " << c.regionalOff;
        EXPECT_EQ(value.plainText(), c.plainText) << c.locale << " " << c.regionalOff;
        EXPECT_EQ(NumberFormatting::formatLocalized(2, 2, 1234.5), c.localized) << c.locale;
        EXPECT_EQ(NumberFormatting::formatNumber(value, 0, 2, NumberFormatting::RoundingMode::halfEven,
                                                 locale ? NumberFormatting::Locale(*locale) : std::nullopt),
                  c.eventNumber)
            << c.locale;
    }
}

TEST(FormattingSettingsTest, NothingInstalledMeansRegionalFormattingInTheSystemLocale) {
    const ScopedInstall<FormattingSettings> cleared(nullptr);
    const auto settings = FormattingSettings::installed();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->disableRegionalFormattingNumbers());
    EXPECT_FALSE(settings->showQuantityInLots());
    EXPECT_EQ(settings->numberLocale(), SystemLocale::identifier());
}

} // namespace
} // namespace quantelo
