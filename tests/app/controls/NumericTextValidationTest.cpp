/*
 * Checks two ways of handling typed numbers: validateNumericText reports the first rule a text
 * breaks and proposes a value, while correctedNumericValue turns the text into a number within the
 * limits. Each test installs number settings for a locale before calling them, because the decimal
 * separator depends on it. Expected errors are built from the same translations the code uses.
 */
#include "controls/inputs/NumericTextValidation.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quantelo {
namespace {

using test::dec;

// Numbers typed and written in one locale.
class LocaleNumbers final : public FormattingSettings {
public:
    explicit LocaleNumbers(std::string locale) : locale_(std::move(locale)) {}
    // Regional formatting stays on, so the locale decides the separator: 0.50 in en_US, 0,50 in
    // de_DE.
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

class NumericTextValidationTest : public ::testing::Test {
protected:
    void SetUp() override { LanguageSwitch::setResourceRoot(bundleResourceFolder()); }

    // The argument must already be written as the user would see it, separator and digits
    // included. It needs the resource root from SetUp, which is why the case table is filled
    // inside the test body.
    static QString message(const char* key, const std::string& argument = {}) {
        QString format = QString::fromStdString(localized(key));
        return format.replace(QStringLiteral("%@"), QString::fromStdString(argument));
    }
};

// Checks run in the order empty, minimum, maximum, step: 0.3 breaks both the minimum 0.5 and the
// step 0.25, and the minimum is reported. Limits are written with the step's digits, so 10 becomes
// 10.00 for a step of 0.25, but the proposed value keeps full precision (0.005 beside the text
// 0.00). Off the step, 0.7 is 2.8 steps and the lower multiple 0.5 is proposed, not the nearer
// 0.75. Empty text proposes the minimum, or 0 when the minimum is negative.
TEST_F(NumericTextValidationTest, TheFirstFailingCheckIsReportedWithTheValueToPropose) {
    const struct {
        const char* name;
        const char* locale;
        QString text;
        const char* min;
        const char* max;
        const char* step;
        bool checkStep;
        std::optional<QString> error;
        std::optional<Decimal> preferred;
    } cases[] = {
        {"empty, minimum above zero", "en_US", QString(), "3", "10", "1", true,
         message("UserControl.Numeric.ValueIsEmpty"), dec("3")},
        {"empty, minimum below zero", "en_US", QString(), "-3", "10", "1", true,
         message("UserControl.Numeric.ValueIsEmpty"), dec("0")},
        {"below the minimum and off the step", "en_US", QStringLiteral("0.3"), "0.5", "10", "0.25", true,
         message("UserControl.Numeric.ValueLessMin", "0.50"), dec("0.5")},
        {"above the maximum", "en_US", QStringLiteral("12"), "0.5", "10", "0.25", true,
         message("UserControl.Numeric.ValueGreaterMax", "10.00"), dec("10")},
        {"off the step", "en_US", QStringLiteral("0.7"), "0.5", "10", "0.25", true,
         message("UserControl.Numeric.ValueNotMultiple", "0.25"), dec("0.5")},
        {"off the step, not checked", "en_US", QStringLiteral("0.7"), "0.5", "10", "0.25", false,
         std::nullopt, std::nullopt},
        {"two-digit limit cut toward zero", "en_US", QStringLiteral("0.001"), "0.005", "10", "0.01", true,
         message("UserControl.Numeric.ValueLessMin", "0.00"), dec("0.005")},
        {"comma locale reads its separator", "de_DE", QStringLiteral("0,75"), "0.5", "10", "0.25", true,
         std::nullopt, std::nullopt},
        {"comma locale writes its separator", "de_DE", QStringLiteral("0,3"), "0.5", "10", "0.25", true,
         message("UserControl.Numeric.ValueLessMin", "0,50"), dec("0.5")},
        {"point locale", "en_US", QStringLiteral("7.75"), "0.5", "10", "0.25", true, std::nullopt,
         std::nullopt},
        {"text that is no number ranks below every limit", "en_US", QStringLiteral("abc"), "1", "10", "1",
         true, message("UserControl.Numeric.ValueLessMin", "1"), dec("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInstall<FormattingSettings> numbers(std::make_shared<LocaleNumbers>(c.locale));
        const auto judgement = validateNumericText(c.text, dec(c.min), dec(c.max), dec(c.step), c.checkStep);
        EXPECT_EQ(judgement.errorText, c.error);
        if (c.error) {
            // A key without a translation comes back as the key itself, on both sides of the
            // comparison above, so equality alone would not notice a missing message.
            EXPECT_FALSE(c.error->startsWith(QStringLiteral("UserControl"))) << c.error->toStdString();
        }
        EXPECT_EQ(judgement.preferredValue, c.preferred);
    }
}

// With a step of 5 and limits 3 to 17, snapping must not leave the range: the minimum goes up to 5
// and the maximum down to 15. Inside, 12 is 2.4 steps and gives 10, while 12.5 is 2.5 steps and
// gives 15. A maximum of zero or below is a real limit and not a sign for "no limit". Empty text
// between -100 and -5 gives -5, the allowed value nearest zero.
TEST_F(NumericTextValidationTest, TheCorrectedValueStaysInsideTheLimits) {
    ScopedInstall<FormattingSettings> numbers(std::make_shared<LocaleNumbers>("en_US"));
    const struct {
        const char* name;
        QString text;
        const char* min;
        const char* max;
        bool snap;
        const char* expected;
    } cases[] = {
        {"below: the minimum snapped up", QStringLiteral("2"), "3", "17", true, "5"},
        {"above: the maximum snapped down", QStringLiteral("18"), "3", "17", true, "15"},
        {"inside: the nearest multiple", QStringLiteral("12"), "3", "17", true, "10"},
        {"a half goes away from zero", QStringLiteral("12.5"), "3", "17", true, "15"},
        {"empty gives the minimum, snapped", QString(), "3", "17", true, "5"},
        {"unsnapped, inside", QStringLiteral("12.5"), "3", "17", false, "12.5"},
        {"unsnapped, below", QStringLiteral("1"), "3", "17", false, "3"},
        {"unsnapped, above", QStringLiteral("50"), "3", "17", false, "17"},
        {"unsnapped, maximum zero holds", QStringLiteral("50"), "-100", "0", false, "0"},
        {"unsnapped, maximum below zero holds", QStringLiteral("50"), "-100", "-5", false, "-5"},
        {"unsnapped, empty with a negative minimum", QString(), "-100", "-5", false, "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is 5 in every row; without snapping it has no influence, so 12.5 comes back
        // unchanged.
        EXPECT_EQ(correctedNumericValue(c.text, dec(c.min), dec(c.max), dec("5"), c.snap), dec(c.expected));
    }
}

} // namespace
} // namespace quantelo
