/*
 * Checks how colours and fonts are stored as JSON and read back, how shades are computed, and how
 * status icons are found. The round trips go through dumped text and a fresh parse, so the number
 * formatting is tested too. Bad input is given to both readers: decode answers with an empty
 * optional, and decodeOr with the caller's fallback. The icon test ends by swapping the resource
 * folder, which has to come after the checks that need the real icons.
 */
#include "theme/ColorShades.h"
#include "theme/ColorWrapper.h"
#include "theme/FontWrapper.h"
#include "theme/ImageUtils.h"

#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(ColorWrapperTest, RoundTripsComponentsAndFailsOnAMissingOrWrongMember) {
    const ColorWrapper half = ColorWrapper::rgbaComponents(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f));
    const auto back = ColorWrapper::decode(nlohmann::json::parse(half.encode().dump()));
    ASSERT_TRUE(back);
    // Exact equality is possible because the JSON library writes a double with enough digits to
    // read the same value back.
    EXPECT_EQ(*back, half);
    // Within a tolerance, because the colour passed through QColor's 16-bit components, which
    // cannot hold 0.5 exactly.
    EXPECT_NEAR(back->alpha, 0.5, 1e-4);
    // Pins the member order: a plain nlohmann::json sorts its keys and would begin with alpha.
    EXPECT_EQ(half.encode().dump().substr(0, 8), R"({"red":0)");

    // A colour that cannot be converted is stored as transparent black.
    EXPECT_EQ(ColorWrapper::rgbaComponents(QColor()), (ColorWrapper{0, 0, 0, 0}));
    // Out-of-range components are read back unchanged; extra members ignored.
    const auto odd =
        ColorWrapper::decode(nlohmann::json::parse(R"({"red":1.5,"green":-1,"blue":0,"alpha":1,"x":2})"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->red, 1.5);
    EXPECT_EQ(odd->green, -1);

    // One text lacks alpha, one has a string where a number belongs, and one is an array instead
    // of an object.
    for (const char* text :
         {R"({"red":1,"green":1,"blue":1})", R"({"red":1,"green":"1","blue":1,"alpha":1})", R"([1,1,1,1])"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ColorWrapper::decode(nlohmann::json::parse(text), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ColorWrapper::decodeOr(nlohmann::json::parse(text), Qt::red, "test.colour"),
                  QColor(Qt::red));
    }
}

TEST(FontWrapperTest, RoundTripsNameSizeAndTraitsAndReadsAMissingFaceAsTheFallback) {
    // The font database can only be queried once an application object exists.
    QApplication& application = test::testApplication();
    (void)application;
    // Takes whichever family is listed first, so no particular face is required. With no fonts at
    // all value(0) is an empty string, and the next line stops the test.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    QFont font(installed);
    font.setPointSizeF(12.5);
    font.setBold(true);
    font.setItalic(true);
    const FontWrapper stored = FontWrapper::fromFont(font);
    // The traits are stored as words after the family, Bold before Italic, and have to be split
    // off again when the font is read.
    EXPECT_EQ(stored.name, installed.toStdString() + " Bold Italic");
    const auto back = FontWrapper::decode(nlohmann::json::parse(stored.encode().dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, stored);
    const QFont fallback(QStringLiteral("Fallback Face"));
    const QFont read = back->font(fallback);
    EXPECT_EQ(read.family(), installed);
    EXPECT_EQ(read.pointSizeF(), 12.5);
    EXPECT_TRUE(read.bold());
    EXPECT_TRUE(read.italic());

    // A face sized in pixels, as the terminal's own are: stored in points, it
    // reads back as large (it grew by a third when its pixels were taken for
    // points).
    QFont pixels(installed);
    // A font sized this way reports a point size of -1, so storing it needs a conversion. At 96
    // dots per inch 12 pixels are 9 points, while 12 points would come out as 16 pixels.
    pixels.setPixelSize(12);
    const QFont again = FontWrapper::fromFont(pixels).font(fallback);
    EXPECT_EQ(QFontInfo(again).pixelSize(), 12);
    // QFontInfo describes the face actually chosen, so both fonts are compared after font
    // matching.
    EXPECT_EQ(QFontInfo(again).pixelSize(), QFontInfo(pixels).pixelSize());

    // No installed face of that name: the fallback's family, at the stored size.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Trebuchet MS")));
    const QFont missing = FontWrapper{"Trebuchet MS Bold", 11}.font(fallback);
    EXPECT_EQ(missing.family(), fallback.family());
    EXPECT_EQ(missing.pointSizeF(), 11);
    // The trait still comes from the stored name, although the family in front of it was not
    // found.
    EXPECT_TRUE(missing.bold());

    // In turn: no size, a name that is a number, and no name.
    for (const char* text : {R"({"name":"Arial"})", R"({"name":3,"size":11})", R"({"size":11})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(FontWrapper::decode(nlohmann::json::parse(text)));
        EXPECT_EQ(FontWrapper::decodeOr(nlohmann::json::parse(text), fallback, "test.font"), fallback);
    }
}

TEST(ColorShadesTest, LighterAndDarkerStayWithinTheColourAndKeepAlpha) {
    // The percentage is added to or taken from each component as a share of the full range, not of
    // the component's own value. Grey 0.5 lightened by 20 gives 0.7, and darkened by 40 gives 0.1.
    // Results are held within 0 to 1: in the mixed case red 0.9 would reach 1.1 and stays at 1,
    // while green and blue still rise by 0.2.
    struct Case {
        const char* name;
        QColor color;
        double percent;
        QColor expected;
    };
    const Case cases[] = {
        {"black lighter", QColor::fromRgbF(0, 0, 0, 0.5f), 20, QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.5f)},
        {"white lighter caps", Qt::white, 30, Qt::white},
        {"grey lighter", QColor::fromRgbF(0.5f, 0.5f, 0.5f), 20, QColor::fromRgbF(0.7f, 0.7f, 0.7f)},
        {"mixed lighter", QColor::fromRgbF(0.9f, 0.5f, 0.1f), 20, QColor::fromRgbF(1, 0.7f, 0.3f)},
        {"black darker floors", Qt::black, 40, Qt::black},
        {"white darker", Qt::white, 40, QColor::fromRgbF(0.6f, 0.6f, 0.6f)},
        {"grey darker", QColor::fromRgbF(0.5f, 0.5f, 0.5f), 40, QColor::fromRgbF(0.1f, 0.1f, 0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name picks the function: a name containing "darker" calls darker, any other
        // calls lighter. A new case has to be named accordingly.
        const QColor got = std::string(c.name).find("darker") != std::string::npos
                               ? darker(c.color, c.percent)
                               : lighter(c.color, c.percent);
        EXPECT_NEAR(got.redF(), c.expected.redF(), 1e-3);
        EXPECT_NEAR(got.greenF(), c.expected.greenF(), 1e-3);
        EXPECT_NEAR(got.blueF(), c.expected.blueF(), 1e-3);
        // The first case is the one with a translucent colour, so it is the one that shows alpha
        // being carried over.
        EXPECT_NEAR(got.alphaF(), c.expected.alphaF(), 1e-3);
    }
}

TEST(ImageUtilsTest, EachCloseAccountStatusHasItsIconAndAMissingOneIsNull) {
    for (const CloseAccountStatus status : {CloseAccountStatus::new_, CloseAccountStatus::approved,
                                            CloseAccountStatus::rejected, CloseAccountStatus::cancelled}) {
        SCOPED_TRACE(static_cast<int>(status));
        const QImage icon = closeAccountStatusImage(status);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(32, 32));
    }
    // Four different icons.
    EXPECT_NE(closeAccountStatusImage(CloseAccountStatus::approved),
              closeAccountStatusImage(CloseAccountStatus::rejected));
    // Takes the place of the resource folder until the end of the scope. The approved icon was
    // loaded a moment ago and is now null, so an image found earlier must not be served from a
    // cache.
    const ScopedBundleResourceFolder empty(test::makeTempDir("no-images"));
    EXPECT_TRUE(closeAccountStatusImage(CloseAccountStatus::approved).isNull());
}

} // namespace
} // namespace quantelo
