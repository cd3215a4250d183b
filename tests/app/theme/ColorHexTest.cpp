/*
 * Checks the conversion between hex text and QColor in both directions. Parsing yields a variant
 * holding either a colour or an error code, and the table of cases covers both outcomes.
 * Formatting is tested on its own and then against the parser, and the last test covers the
 * variant that swaps an error for a default colour.
 */
#include "theme/ColorManager.h"

#include <gtest/gtest.h>

#include <variant>

namespace quantelo {
namespace {

// QColor keeps 16 bits a component.
constexpr double kComponentTolerance = 1.0 / 65535;

// A case fills exactly one of the two optionals: the loop looks at the error first and otherwise
// reads rgba without a further check.
struct HexCase {
    const char* text;
    // Either a colour (red, green, blue, alpha in 0..1) or an error.
    std::optional<std::array<double, 4>> rgba;
    std::optional<NSColorInputError> error;
};

TEST(ColorHex, ParsesTheFourLayoutsAndNamesEveryFault) {
    // In the short layouts a digit counts in fifteenths, so 8 becomes 8/15, the same as 0x88 /
    // 255. The errors show an order of checks: "#" has no digits and fails as unscannable before
    // its length matters, while "#12345" scans well and fails on its five characters.
    const HexCase cases[] = {
        {"#FFF", std::array{1.0, 1.0, 1.0, 1.0}, {}},
        {"#0008", std::array{0.0, 0.0, 0.0, 8.0 / 15}, {}},
        {"#FF000080", std::array{1.0, 0.0, 0.0, 128.0 / 255}, {}},
        {"#1a2B3c", std::array{0x1a / 255.0, 0x2b / 255.0, 0x3c / 255.0, 1.0}, {}},
        {"FF0000", {}, NSColorInputError::missingHashMarkAsPrefix},
        {"", {}, NSColorInputError::missingHashMarkAsPrefix},
        {"#GG0000", {}, NSColorInputError::unableToScanHexValue},
        {"#", {}, NSColorInputError::unableToScanHexValue},
        {"#12345", {}, NSColorInputError::mismatchedHexStringLength},
        // Six characters: the number stops at G and is read as 0x012345.
        {"#12345G", std::array{0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0, 1.0}, {}},
        // A number is read past the 0x, but five characters follow the "#".
        {"#0x0F0", {}, NSColorInputError::mismatchedHexStringLength},
        {"#FFFFFFFFF", {}, NSColorInputError::mismatchedHexStringLength},
    };
    for (const HexCase& c : cases) {
        const HexColorResult result = ColorManager::fromHexString(QString::fromUtf8(c.text));
        if (c.error) {
            const auto* error = std::get_if<NSColorInputError>(&result);
            ASSERT_NE(error, nullptr) << c.text;
            EXPECT_EQ(*error, *c.error) << c.text;
            continue;
        }
        const auto* color = std::get_if<QColor>(&result);
        ASSERT_NE(color, nullptr) << c.text;
        EXPECT_NEAR(color->redF(), (*c.rgba)[0], kComponentTolerance) << c.text;
        EXPECT_NEAR(color->greenF(), (*c.rgba)[1], kComponentTolerance) << c.text;
        EXPECT_NEAR(color->blueF(), (*c.rgba)[2], kComponentTolerance) << c.text;
        EXPECT_NEAR(color->alphaF(), (*c.rgba)[3], kComponentTolerance) << c.text;
    }
    // The numeric values are pinned too, so reordering the enumerators would be noticed.
    EXPECT_EQ(static_cast<int>(NSColorInputError::missingHashMarkAsPrefix), 0);
    EXPECT_EQ(static_cast<int>(NSColorInputError::unableToScanHexValue), 1);
    EXPECT_EQ(static_cast<int>(NSColorInputError::mismatchedHexStringLength), 2);
}

TEST(ColorHex, FormatsTruncatedComponentsWithAndWithoutAlpha) {
    const QColor orange = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f);
    // Half of 255 is 127.5, which is cut to 127 and printed as 7F; rounding would print 80.
    EXPECT_EQ(ColorManager::hexString(orange, true), "#FF7F00FF");
    EXPECT_EQ(ColorManager::hexString(orange, false), "#FF7F00");

    // Eight-digit texts come back as they were written, alpha included.
    for (const char* text : {"#FF000080", "#00000000", "#12AB34CD", "#FFFFFFFF"}) {
        // Truncation makes this trip delicate: a component read from 80 that came back slightly
        // under 128 would be printed as 7F.
        const HexColorResult parsed = ColorManager::fromHexString(QString(text));
        const auto* color = std::get_if<QColor>(&parsed);
        ASSERT_NE(color, nullptr) << text;
        EXPECT_EQ(ColorManager::hexString(*color, true), text);
    }
    // A colour given as hue, saturation and value has to be converted to RGB before its components
    // are printed.
    EXPECT_EQ(ColorManager::hexString(QColor::fromHsv(0, 255, 255), false), "#FF0000");
    EXPECT_EQ(ColorManager::hexString(QColor(), true), "#00000000") << "an invalid colour has no components";
}

TEST(ColorHex, FallsBackToTheDefaultOnlyForTextThatIsNoColour) {
    const QColor fallback(Qt::blue);
    // The first text lacks the hash mark and the second has a length that fits no layout; the last
    // is a valid short form and must not give the fallback.
    EXPECT_EQ(ColorManager::fromHexStringOrDefault(u"red", fallback), fallback);
    EXPECT_EQ(ColorManager::fromHexStringOrDefault(u"#12345", fallback), fallback);
    EXPECT_EQ(ColorManager::fromHexStringOrDefault(u"#F00", fallback), QColor(Qt::red));
}

} // namespace
} // namespace quantelo
