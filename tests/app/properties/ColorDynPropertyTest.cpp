/*
 * Checks properties that hold a colour as a pair, one for the light theme and one for the dark. A
 * pick changes the half that belongs to the theme in force, which the property learns from a
 * reader installed for the whole process; the fixture swaps that reader. The second test writes
 * properties to JSON, finds the decoder by class name and expects a null result for an incomplete
 * record.
 */
#include "properties/model/ColorDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "theme/ColorTheme.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace quantelo {
namespace {

using nlohmann::json;

// Runs with the theme in force set, restoring the settings' reader after.
class ColorDynPropertyTest : public ::testing::Test {
protected:
    void useTheme(ColorTheme theme) {
        // The theme is captured by value because the reader is kept and called after this function
        // has returned.
        installColorThemeReader([theme] { return theme; });
    }
    // A destructor runs even when an ASSERT ends the test early, so the dark theme cannot leak
    // into later tests.
    ~ColorDynPropertyTest() override {
        installColorThemeReader([] { return ColorTheme::light; });
    }

    static KXColor pair(QColor light, QColor dark) {
        KXColor color(light);
        color.dark = dark;
        return color;
    }
};

TEST_F(ColorDynPropertyTest, APickChangesOnlyTheHalfOfTheThemeInForce) {
    std::vector<KXColor> heard;
    ColorDynProperty property(pair(Qt::white, Qt::black), {.key = "property.backColor"},
                              [&heard](const std::optional<KXColor>& color) { heard.push_back(*color); });
    EXPECT_TRUE(heard.empty()) << "the value is not announced at construction";

    useTheme(ColorTheme::dark);
    property.pickColor(Qt::red);
    EXPECT_EQ(property.value().light, QColor(Qt::white));
    EXPECT_EQ(property.value().dark, QColor(Qt::red));
    useTheme(ColorTheme::light);
    property.pickColor(Qt::green);
    EXPECT_EQ(property.value().light, QColor(Qt::green));
    EXPECT_EQ(property.value().dark, QColor(Qt::red));
    property.pickColor(Qt::green); // the well's echo of the same colour
    // Three picks, two announcements: red and the first green. The repeated green changes nothing
    // and is not announced.
    EXPECT_EQ(heard.size(), 2U);

    // Without a value the pair is transparent; the other half stays so.
    ColorDoubleDynProperty two(std::nullopt, pair(Qt::gray, Qt::darkGray), {.key = "k"});
    useTheme(ColorTheme::dark);
    // The flag chooses the pair: true picks into value1, false into value2.
    two.pickColor(true, Qt::blue);
    ASSERT_TRUE(two.value1().has_value());
    EXPECT_EQ(two.value1()->dark, QColor(Qt::blue));
    EXPECT_EQ(two.value1()->light.alpha(), 0);
    two.pickColor(false, Qt::yellow);
    EXPECT_EQ(two.value2()->light, QColor(Qt::gray));
    EXPECT_EQ(two.value2()->dark, QColor(Qt::yellow));
}

TEST_F(ColorDynPropertyTest, StoredFormRoundTripsAndNeedsEveryKey) {
    ColorDynProperty one(pair(QColor(255, 0, 0, 128), Qt::blue), {.key = "one"});
    json stored;
    one.encode(stored);
    // Channels are stored as fractions of 255, so the alpha of 128 becomes 128 / 255 = 0.50196.
    EXPECT_EQ(stored["value_light"],
              json::parse(R"({"red": 1.0, "green": 0.0, "blue": 0.0, "alpha": 0.5019607843137255})"));
    const auto decoded = findDynPropertyClass("ColorDynProperty")->decode(stored);
    ASSERT_NE(decoded, nullptr);
    const auto& back = dynamic_cast<const ColorDynProperty&>(*decoded);
    // Compared as 8-bit channels, since the alpha has been through a fraction on its way.
    EXPECT_EQ(back.value().light.rgba(), one.value().light.rgba());
    EXPECT_EQ(back.value().dark, QColor(Qt::blue));
    EXPECT_EQ(back.key, "one");

    ColorDoubleDynProperty two(pair(Qt::white, Qt::black), pair(Qt::red, Qt::green), {.key = "two"});
    json storedTwo;
    two.encode(storedTwo);
    ASSERT_NE(findDynPropertyClass("ColorDoubleDynProperty")->decode(storedTwo), nullptr);

    // Copying a stored value applies it through the callbacks.
    std::optional<KXColor> heard;
    // The first callback is left empty and the second listens to value2, which is why the dark
    // colour heard below is green and not black.
    ColorDoubleDynProperty live(std::nullopt, std::nullopt, {.key = "two"}, {},
                                [&heard](const std::optional<KXColor>& color) { heard = color; });
    live.copyValue(*findDynPropertyClass("ColorDoubleDynProperty")->decode(storedTwo));
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->dark, QColor(Qt::green));

    for (const char* key : {"value1_light", "value1_dark", "value2_light", "value2_dark"}) {
        SCOPED_TRACE(key);
        // A fresh copy for each round, so exactly one key is missing each time.
        auto broken = storedTwo;
        broken.erase(key);
        EXPECT_EQ(findDynPropertyClass("ColorDoubleDynProperty")->decode(broken), nullptr);
    }
    auto broken = stored;
    // Only the alpha is missing, and only in the dark half; the record is refused instead of being
    // read as opaque.
    broken["value_dark"] = json::parse(R"({"red": 1, "green": 0, "blue": 0})");
    EXPECT_EQ(findDynPropertyClass("ColorDynProperty")->decode(broken), nullptr);

    // An absent pair is left out, so such a record does not read back.
    ColorDoubleDynProperty half(pair(Qt::white, Qt::black), std::nullopt, {.key = "half"});
    json storedHalf;
    half.encode(storedHalf);
    EXPECT_FALSE(storedHalf.contains("value2_light"));
    EXPECT_EQ(findDynPropertyClass("ColorDoubleDynProperty")->decode(storedHalf), nullptr);
}

} // namespace
} // namespace quantelo
