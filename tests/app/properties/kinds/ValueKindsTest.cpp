/*
 * Checks how the property kinds store, edit and decode their values. The first test sends one
 * property of each case through JSON text and back, under a German locale, and compares the exact
 * stored keys. The second drives editors and callbacks directly and looks at what reaches the
 * value. The third feeds malformed records to the decoder and then applies a mixed set to live
 * properties. The tests change process-wide state (the C++ locale, the Qt locale and the theme
 * reader), which later tests would inherit, so they put it back at the end.
 */
#include "properties/editors/StripeTextField.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/TestApplication.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <locale>

namespace quantelo {
namespace {

// Qt widgets need a QApplication before the first one is built, so each test calls this before it
// makes a property or an editor.
QApplication& valueKindsApplication() { return test::testApplication(); }

// The key doubles as the label, so a test names a property with one word. Fields not set here keep
// the defaults of Init.
DynProperty::Init keyed(const char* key, EPropertyGroupID group = EPropertyGroupID::general) {
    return DynProperty::Init{.key = key, .label = key, .groupID = group};
}

// The dark half is assigned after construction, so the pair does not depend on what the one-colour
// constructor puts there.
KXColor colourPair(QColor light, QColor dark) {
    KXColor pair(light);
    pair.dark = dark;
    return pair;
}

// Writes a property as the value format does and reads it back.
std::shared_ptr<DynProperty> roundTrip(const std::shared_ptr<DynProperty>& property, nlohmann::json& stored) {
    // The caller gets the tree as it was before it became text, to compare its keys. The reading
    // goes through dump and parse, so a value that does not survive as text fails the case.
    stored = DynPropertyEncoder{property, {}}.toJson();
    // The result is null when the record does not decode, so the caller checks it before use.
    return DynPropertyEncoder::fromJson(nlohmann::json::parse(stored.dump())).dynProperty;
}

// A numeric format that writes decimals with a comma, as a German desktop does.
struct CommaDecimals : std::numpunct<char> {
    // This facet reaches C++ streams and other users of std::locale only. Qt takes its decimal
    // sign from QLocale, which is why the test below sets both.
    char do_decimal_point() const override { return ','; }
};

// Each case is made, stored, compared key by key and read back while both locales write 1.5 as
// "1,5". A conversion that followed the locale would show up in the stored text or in the value
// read.
TEST(ValueKinds, StoreAndReadBackAsTheirOwnKeysSay) {
    valueKindsApplication();
    installColorThemeReader([] { return ColorTheme::light; });
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault.
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Midnight on 2 January 2001 is exactly one day after the start of 2001, hence the stored
    // 86400.0 (24 * 3600).
    const QDateTime secondDay(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc());
    struct Case {
        const char* name;
        // A factory rather than a finished property: it runs in the loop below, one case at a
        // time, inside that case's trace.
        std::function<std::shared_ptr<DynProperty>()> make;
        nlohmann::json ownKeys; // what the record holds beside "key" and "groupID"
        std::function<void(const DynProperty&)> check;
    };
    const Case cases[] = {
        {"a decimal is stored as plain text with a point",
         [] {
             // The trailing zero goes: "1.50" comes in, "1.5" is stored and "1.5" is read.
             return std::make_shared<DecimalNumberDynProperty>(Decimal::fromString("1.50"), keyed("d"),
                                                               std::nullopt, std::nullopt, std::nullopt);
         },
         {{"value", "1.5"}},
         [](const DynProperty& back) {
             EXPECT_EQ(static_cast<const DecimalNumberDynProperty&>(back).value().stringValue(), "1.5");
         }},
        {"a decimal text reads with a point under a comma locale",
         [] {
             return std::make_shared<DecimalNumberDynProperty>(Decimal::fromString("2.75"), keyed("d"),
                                                               std::nullopt, std::nullopt, std::nullopt);
         },
         {{"value", "2.75"}},
         [](const DynProperty& back) {
             EXPECT_EQ(static_cast<const DecimalNumberDynProperty&>(back).value(),
                       Decimal::fromString("2.75"));
         }},
        {"a flag with a number",
         [] { return std::make_shared<BoolStripeDynProperty>(true, 5, std::nullopt, keyed("s")); },
         {{"intValue", 5}, {"boolValue", true}},
         [](const DynProperty& back) {
             const auto& stripe = static_cast<const BoolStripeDynProperty&>(back);
             EXPECT_TRUE(stripe.boolValue());
             EXPECT_EQ(stripe.intValue(), 5);
         }},
        {"a name left at its default is stored empty",
         [] {
             auto name = std::make_shared<NameDynProperty>(keyed("n"), "panel.default.name");
             // The value equals the text of the identifier, so it counts as the default and "" is
             // stored. In the next case "My quotes" differs from that text and is stored as it is.
             name->identifier = "panel.default.name"; // no translation: the key is its own text
             return name;
         },
         {{"value", ""}},
         [](const DynProperty& back) { EXPECT_EQ(static_cast<const NameDynProperty&>(back).value(), ""); }},
        {"a name the user typed is stored as typed",
         [] {
             auto name = std::make_shared<NameDynProperty>(keyed("n"), "My quotes");
             name->identifier = "panel.default.name";
             return name;
         },
         {{"value", "My quotes"}},
         [](const DynProperty& back) {
             EXPECT_EQ(static_cast<const NameDynProperty&>(back).value(), "My quotes");
         }},
        {"a date is seconds since 2001 in UTC",
         [&] { return std::make_shared<DatePickerDynProperty>(secondDay, false, "t", ""); },
         {{"value", 86400.0}},
         [&](const DynProperty& back) {
             EXPECT_EQ(static_cast<const DatePickerDynProperty&>(back).value(), secondDay);
         }},
        {"a colour pair keeps both halves",
         [] {
             return std::make_shared<ColorDynProperty>(colourPair(Qt::white, Qt::black), "c", "",
                                                       std::nullopt, EPropertyGroupID::colors,
                                                       EPropertySubGroupID::general);
         },
         {{"value_light", {{"red", 1.0}, {"green", 1.0}, {"blue", 1.0}, {"alpha", 1.0}}},
          {"value_dark", {{"red", 0.0}, {"green", 0.0}, {"blue", 0.0}, {"alpha", 1.0}}}},
         [](const DynProperty& back) {
             const KXColor& pair = static_cast<const ColorDynProperty&>(back).value();
             EXPECT_EQ(pair.light, QColor(Qt::white));
             EXPECT_EQ(pair.dark, QColor(Qt::black));
         }},
        {"a double colour with an absent pair reads back with that pair absent",
         [] {
             // The absent second pair leaves no trace in the record: the expected keys hold
             // value1_light and value1_dark, and nothing for value2, not even a null.
             return std::make_shared<ColorDoubleDynProperty>(
                 colourPair(Qt::red, Qt::blue), std::nullopt, "cc", "property.backColor",
                 "property.textColor", std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::general);
         },
         {{"value1_light", {{"red", 1.0}, {"green", 0.0}, {"blue", 0.0}, {"alpha", 1.0}}},
          {"value1_dark", {{"red", 0.0}, {"green", 0.0}, {"blue", 1.0}, {"alpha", 1.0}}}},
         [](const DynProperty& back) {
             const auto& pairs = static_cast<const ColorDoubleDynProperty&>(back);
             // A failed ASSERT returns from this lambda only, which keeps the dereferences below
             // from running on an empty optional; the loop then goes on.
             ASSERT_TRUE(pairs.value1().has_value());
             EXPECT_EQ(pairs.value1()->light, QColor(Qt::red));
             EXPECT_EQ(pairs.value1()->dark, QColor(Qt::blue));
             EXPECT_FALSE(pairs.value2().has_value());
         }},
        {"an alignment is its integer; one without a segment is made as left",
         [] {
             // Justified goes in, yet 0 is expected in the record and left on reading, so the
             // replacement happens while the property is made and not while it is stored.
             return std::make_shared<AlignmentDynProperty>(
                 TextAlignment::justified, "property.TotalAlignment", std::nullopt, EPropertyGroupID::column,
                 EPropertySubGroupID::general);
         },
         {{"value", 0}},
         [](const DynProperty& back) {
             EXPECT_EQ(static_cast<const AlignmentDynProperty&>(back).value(), TextAlignment::left);
             EXPECT_DOUBLE_EQ(back.height, 24);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<DynProperty> property = c.make();
        nlohmann::json stored;
        const std::shared_ptr<DynProperty> back = roundTrip(property, stored);
        // A copy, so that erasing the two shared keys leaves the caller's tree as it was.
        nlohmann::json own = stored["dynProperty"];
        own.erase("key");
        own.erase("groupID");
        // Whole objects are compared, so an extra key fails the case just as a missing or wrong
        // one does.
        EXPECT_EQ(own, c.ownKeys);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->className(), property->className());
        EXPECT_EQ(back->storageKey(), property->storageKey());
        c.check(*back);
    }
    QLocale::setDefault(previousQt);
    std::locale::global(previous);
    installColorThemeReader({});
}

// One block per kind. The blocks share objects: the period and the right alignment made early are
// used again in the copy checks at the end, so their order matters.
TEST(ValueKinds, EditsReachTheValueAsTheKindSays) {
    valueKindsApplication();
    // A whole number cuts the reported fraction toward zero and rewrites the field.
    std::vector<std::int64_t> numbers;
    auto period =
        std::make_shared<IntDynProperty>(14, keyed("period"), [&](std::int64_t n) { numbers.push_back(n); });
    // Set before the first edit, because 7.9 is to be stored as 7.
    period->needRoundResult = true;
    auto* field = qobject_cast<StripeTextField*>(period->presentationView());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->objectName(), "period_numeric");
    // The negative number tells cutting from flooring: -7.9 becomes -7, where flooring would give
    // -8.
    for (const auto& [reported, stored] : {std::pair{7.9, 7}, std::pair{-7.9, -7}}) {
        period->valueChanged(reported);
        EXPECT_EQ(period->value(), stored);
        EXPECT_EQ(field->value, Decimal::fromSigned(stored));
    }
    // One call per edit, with the cut number. The starting 14 is missing from the list, so making
    // the property does not call back, unlike the flag below.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{7, -7}));

    // A flag tells its callback once while it is made, before any editor exists.
    std::vector<bool> flags;
    auto flag = std::make_shared<BoolDynProperty>(true, keyed("flag"), [&](bool on) { flags.push_back(on); });
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(flag->innerView(), nullptr);
    // Copying runs the change callback, then the copy callback, even for an equal value.
    std::vector<std::string> order;
    flag->closure = [&](bool) { order.push_back("closure"); };
    flag->copyValueClosure = [&](bool) { order.push_back("copy"); };
    // The flag is already true and the copied value is true as well, so both entries in the list
    // come from a copy that changes nothing.
    flag->copyValue(BoolDynProperty(true, keyed("flag")));
    EXPECT_EQ(order, (std::vector<std::string>{"closure", "copy"}));

    // An edit in the dark theme replaces the dark half only.
    installColorThemeReader([] { return ColorTheme::dark; });
    std::vector<QColor> darkHalves;
    auto colour = std::make_shared<ColorDynProperty>(
        colourPair(Qt::white, Qt::black), "back", "", std::nullopt, EPropertyGroupID::colors,
        EPropertySubGroupID::general, [&](const KXColor& pair) { darkHalves.push_back(pair.dark); });
    // White and black become white and red: the theme reader says dark, so the light half stays.
    colour->colorWellDidChange(Qt::red);
    EXPECT_EQ(colour->value().light, QColor(Qt::white));
    EXPECT_EQ(colour->value().dark, QColor(Qt::red));
    EXPECT_EQ(darkHalves, std::vector<QColor>{QColor(Qt::red)});
    // A double well fills the missing other half with a clear colour.
    auto pairs =
        std::make_shared<ColorDoubleDynProperty>(std::nullopt, std::nullopt, "cells", "", "", std::nullopt,
                                                 EPropertyGroupID::colors, EPropertySubGroupID::general);
    // Index 1 addresses the second pair, so value2 comes into being and value1 stays absent. The
    // dark theme is still installed, so green lands in the dark half and the light half gets alpha
    // 0.
    pairs->colorWellDidChange(1, Qt::green);
    ASSERT_TRUE(pairs->value2().has_value());
    EXPECT_EQ(pairs->value2()->dark, QColor(Qt::green));
    EXPECT_EQ(pairs->value2()->light.alpha(), 0);
    EXPECT_FALSE(pairs->value1().has_value());
    installColorThemeReader({});

    // Typing in a text field hands the whole text over at every keystroke.
    std::vector<std::string> texts;
    auto server = std::make_shared<StringDynProperty>(
        "", keyed("server"), [&](const std::string& text) { texts.push_back(text); });
    auto* line = qobject_cast<QLineEdit*>(server->presentationView());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->objectName(), "server");
    for (QChar typed : QString("ab")) {
        // The key code is 0 because the line edit inserts the event's text. sendEvent delivers at
        // once, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
        QCoreApplication::sendEvent(line, &press);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(server->value(), "ab");

    // An alignment segment: 2 right, 1 centre, any other left; each click tells the callback.
    std::vector<TextAlignment> alignments;
    auto alignment = std::make_shared<AlignmentDynProperty>(
        TextAlignment::right, "property.TotalAlignment", std::nullopt, EPropertyGroupID::column,
        EPropertySubGroupID::tables, [&](TextAlignment value) { alignments.push_back(value); });
    EXPECT_TRUE(alignments.empty());
    // 7 is no segment of its own and shows the fallback to left.
    for (int segment : {1, 2, 7}) {
        alignment->segmentClicked(segment);
    }
    EXPECT_EQ(alignments,
              (std::vector<TextAlignment>{TextAlignment::center, TextAlignment::right, TextAlignment::left}));
    // A stored justified alignment reads back as it stood.
    const auto stored =
        DynPropertyEncoder::fromJson({{"type", "AlignmentDynProperty"},
                                      {"dynProperty", {{"key", "align"}, {"groupID", 0}, {"value", 3}}}});
    // The stored 3 is justified, which reading keeps, although the constructor turned the same
    // value into left in the round-trip test.
    const auto justified = std::dynamic_pointer_cast<AlignmentDynProperty>(stored.dynProperty);
    ASSERT_NE(justified, nullptr);
    EXPECT_EQ(justified->value(), TextAlignment::justified);
    // Copying keeps justified too, so the step to left belongs to neither reading nor copying.
    alignment->copyValue(*justified);
    EXPECT_EQ(alignment->value(), TextAlignment::justified);

    // Text and number kinds ignore another class's value.
    auto text = std::make_shared<StringDynProperty>("alias", keyed("alias"));
    text->copyValue(*period);
    EXPECT_EQ(text->value(), "alias");
    // The period still holds -7 from the last edit above, not its starting 14, and the text
    // "alias" leaves it so.
    period->copyValue(*text);
    EXPECT_EQ(period->value(), -7);
}

// A record that does not decode yields no property, prints one line with its type and key, and
// keeps its JSON, so that saving again loses nothing.
TEST(ValueKinds, BadStoredValuesKeepTheDefaultAndNameTheKey) {
    valueKindsApplication();
    struct Case {
        const char* type;
        const char* body;
        const char* console;
    };
    // Each body breaks in its own way: text in place of a number, a colour given as a string
    // beside a good dark half, a light half without its dark one, a date as text in place of
    // seconds, and an alignment of 9.
    const Case cases[] = {
        {"IntDynProperty", R"({"key": "period", "groupID": 0, "value": "fourteen"})",
         " 🤬 IntDynProperty decode failed: \"period\"\n"},
        {"DecimalNumberDynProperty", R"({"key": "amount", "groupID": 0, "value": "lots"})",
         " 🤬 DecimalNumberDynProperty decode failed: \"amount\"\n"},
        {"ColorDynProperty",
         R"({"key": "back", "groupID": 0, "value_light": "#ffffff",
             "value_dark": {"red": 0, "green": 0, "blue": 0, "alpha": 1}})",
         " 🤬 ColorDynProperty decode failed: \"back\"\n"},
        {"ColorDoubleDynProperty",
         R"({"key": "cells", "groupID": 0, "value1_light": {"red": 0, "green": 0, "blue": 0, "alpha": 1}})",
         " 🤬 ColorDoubleDynProperty decode failed: \"cells\"\n"},
        {"DatePickerDynProperty", R"({"key": "expiry", "groupID": 0, "value": "2027-01-01"})",
         " 🤬 DatePickerDynProperty decode failed: \"expiry\"\n"},
        {"AlignmentDynProperty", R"({"key": "align", "groupID": 0, "value": 9})",
         " 🤬 AlignmentDynProperty decode failed: \"align\"\n"},
    };
    // One good entry beside the bad ones still loads.
    auto alias = std::make_shared<StringDynProperty>("default", keyed("alias"));
    auto period = std::make_shared<IntDynProperty>(14, keyed("period"));
    PropertyObject object;
    object.keyValueProperties[alias->storageKey()].dynProperty =
        std::make_shared<StringDynProperty>("stored", keyed("alias"));
    for (const Case& c : cases) {
        // Capturing starts before the decoding, since the message is printed during fromJson.
        testing::internal::CaptureStdout();
        const nlohmann::json entry = {{"type", c.type}, {"dynProperty", nlohmann::json::parse(c.body)}};
        DynPropertyEncoder read = DynPropertyEncoder::fromJson(entry);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console) << c.type;
        EXPECT_EQ(read.dynProperty, nullptr) << c.type;
        EXPECT_EQ(read.toJson(), entry) << "kept as it stood: " << c.type;
        // The type at the front gives each bad record a key of its own, so none replaces another
        // in the map.
        object.keyValueProperties[std::string(c.type) + "groupID: 0 subGroupId:0"] = read;
    }
    // This record sits under the period's real storage key, so applying does find it, but with a
    // null property inside.
    object.keyValueProperties[period->storageKey()] = DynPropertyEncoder::fromJson(
        {{"type", "IntDynProperty"}, {"dynProperty", {{"key", "period"}, {"groupID", 0}, {"value", "x"}}}});
    // The alias changes from "default" to "stored", while the period has nothing to copy from and
    // stays at 14. The bad records beside them do not stop the good one.
    PropertyManager().applyPropertyObject(object, {alias, period}, false);
    EXPECT_EQ(alias->value(), "stored");
    EXPECT_EQ(period->value(), 14);
}

} // namespace
} // namespace quantelo
