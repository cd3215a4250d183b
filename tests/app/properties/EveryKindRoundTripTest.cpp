// A holder with one property of each kind built here, saved by the property
// manager and restored into a fresh list: every value the format stores comes
// back.

#include "PropertyFolders.h"
#include "platform/JsonTextWriter.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ConnectionSelectorDynproperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// The subgroup that most entries of the holder's list share.
constexpr auto kView = EPropertySubGroupID::view;

// Builds a table row straight from its kind and JSON, so the tables below need no row types of
// their own.
std::shared_ptr<PropertyTableRecord> storedRow(const char* kind, nlohmann::json json) {
    return std::make_shared<StoredTableRecord>(kind, std::move(json));
}

// The holder's list: with `edited` every value differs from a fresh one.
DynPropertyList holderList(bool edited) {
    using T = ControlType;
    // Both arguments are evaluated on each call, whichever is returned. They are taken by value as
    // auto, so a braced list cannot be passed bare; that is why the vectors and table rows below
    // spell out their type.
    const auto pick = [edited](auto changed, auto fresh) { return edited ? changed : fresh; };
    QFont font = FontDynProperty::defaultFont();
    if (edited) {
        font.setPointSizeF(17);
        font.setBold(true);
    }
    // The edited hotkey differs from the fresh one in all four constructor arguments: flags, shown
    // key, code and character.
    auto hotkey =
        std::make_shared<HotKey>(pick(HotKey::commandFlag, 0ULL), pick("K", ""), pick(40, 0), pick("k", ""));
    // The same in both lists, like the keys of the other properties, so that a saved value finds
    // its counterpart in the fresh list.
    hotkey->localizedString = "hotkeys.test";
    ServerSetting setting;
    setting.alias = "Demo";
    setting.serverUrl = "demo.example:443";
    // Serves both as the template and as the fresh value of the responders. The edited value puts
    // price first and switches it off, so order and flag both have to survive the round trip.
    const std::vector<Control> templateControls = {{true, T::quantity}, {true, T::price}};
    // Label, line, gap and stack are the same in both lists; they are here to show that such kinds
    // pass through saving and restoring unharmed. In the others the edited value differs: the time
    // picker, for example, goes from 0:00 and 0:00 to 9:30 and 17:45, and of the two notify
    // choices only "sound" changes while "push" stays on. A new entry needs a key of its own,
    // because the tests count the saved properties.
    return {
        std::make_shared<LineStyleDynProperty>(pick(Pen::make(Qt::red, 3, DashStyle::dot), Pen()), "rt.pen",
                                               "", std::nullopt, EPropertyGroupID::view, kView),
        std::make_shared<FontDynProperty>(font, "rt.font", std::nullopt, EPropertyGroupID::view, kView),
        std::make_shared<LabelDynProperty>(DynProperty::Init{.key = "rt.label", .label = "Heading"}),
        std::make_shared<LineDynProperty>(DynProperty::Init{.key = "rt.line"}),
        std::make_shared<FreeSpaceProperty>(DynProperty::Init{.key = "rt.gap"}),
        std::make_shared<MultiSelectAccountDynProperty>(
            pick(std::vector<std::int64_t>{7, 9}, std::vector<std::int64_t>{}), "rt.accounts", "",
            std::nullopt, EPropertyGroupID::general, kView),
        std::make_shared<HotkeyDynProperty>(hotkey, EPropertyGroupID::hotkeys, EPropertySubGroupID::chart),
        std::make_shared<LevelsTableDynProperty>(
            pick(PropertyTableRecords{storedRow("level", {{"screenPoints", false}, {"level", 0.5}})},
                 PropertyTableRecords{}),
            "fib table", EPropertyGroupID::fibonacci, kView),
        std::make_shared<PointsTableDynProperty>(
            pick(PropertyTableRecords{storedRow("point", {{"point", {1.0, 2.0}}}),
                                      storedRow("point", {{"point", {3.0, 4.0}}})},
                 PropertyTableRecords{}),
            "rt.points", EPropertyGroupID::points, kView),
        std::make_shared<RespondersDynProperty>(
            pick(std::vector<Control>{{false, T::price}, {true, T::quantity}}, templateControls),
            templateControls),
        std::make_shared<TestConnectionDynProperty>(pick(std::string("demo.example"), std::string()),
                                                    "property.serverUrl", "property.serverUrl", std::nullopt,
                                                    EPropertyGroupID::connections, kView),
        std::make_shared<ConnectionSelectorDynproperty>(
            pick(std::vector<ItemSelectionValue>{{setting, "Demo", true, false}},
                 std::vector<ItemSelectionValue>{}),
            "property.connection", std::nullopt, EPropertyGroupID::connections, kView),
        std::make_shared<TimePickerDynProperty>(pick(9, 0), pick(30, 0), pick(17, 0), pick(45, 0),
                                                "property.indicator.startEndDayTime", "", std::nullopt,
                                                EPropertyGroupID::properties, kView),
        std::make_shared<StackDynProperty>(DynPropertyList{}, EPropertyGroupID::points,
                                           EPropertySubGroupID::general),
        std::make_shared<MultiselectDynProperty>(
            SelectorObjects{std::make_shared<SelectorObject>(SelectorObject{"sound", "Sound", edited}),
                            std::make_shared<SelectorObject>(SelectorObject{"push", "Push", true})},
            "rt.notify", std::nullopt, EPropertyGroupID::general, kView),
    };
}

// What the format stores of each property.
std::vector<nlohmann::json> storedForms(const DynPropertyList& list) {
    std::vector<nlohmann::json> out;
    for (const auto& property : list) {
        // A new value for each property, so no key from the one before can remain in it.
        nlohmann::json one;
        // Comparing encoded forms covers just what the format stores and spares the property
        // classes an equality of their own.
        property->encode(one);
        out.push_back(std::move(one));
    }
    return out;
}

// Adds nothing to its base; it gives these tests a suite name of their own.
class EveryKindRoundTripTest : public test::PropertyFolders {};

TEST_F(EveryKindRoundTripTest, ASavedHolderComesBackIntoAFreshList) {
    // The holders live in the application, which asks the font database.
    test::testApplication();
    const DynPropertyList saved = holderList(true);
    PropertyManager manager;
    manager.saveProperties(saved, userPropertiesFolder(), "PropertiesRoundTrip");

    // Read back from the disk, so the writing of the file is part of the round trip.
    const nlohmann::json written = readJson(data / "UserProperties" / "PropertiesRoundTrip.json");
    ASSERT_TRUE(written.is_object());
    // The properties lie under the manager's key in the file; at() throws if that entry is
    // missing, which fails the test.
    const PropertyObject object = PropertyObject::fromJson(written.at(manager.key));
    // Equal counts show that no property was dropped and that no two were merged under one key.
    EXPECT_EQ(object.keyValueProperties.size(), saved.size());

    const DynPropertyList fresh = holderList(false);
    // Guards the test itself: if both lists already had the same stored form, the comparison below
    // would pass without anything being restored. One difference is enough for this check, so a
    // new entry should be seen to differ by itself.
    ASSERT_NE(storedForms(fresh), storedForms(saved));
    manager.applyPropertyObject(object, fresh, false);
    const std::vector<nlohmann::json> before = storedForms(saved);
    const std::vector<nlohmann::json> after = storedForms(fresh);
    // Must come before the loop, which uses one index for both lists.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t index = 0; index < before.size(); ++index) {
        // The class name tells which kind lost its value, since the index alone would say little.
        EXPECT_EQ(after[index], before[index]) << saved[index]->className();
    }
}

// A panel file writes a drawing's settings as text made straight from its
// properties: for every kind, the kinds a drawing holds among them (whose
// text is written without JSON), the text is that of the object the manager
// files them into. Of two properties of one key the last listed is written,
// one without a key not at all; a group's children nest as in the object.
TEST_F(EveryKindRoundTripTest, APropertyListWritesTheTextOfItsObject) {
    test::testApplication();
    const auto drawingKinds = [](bool edited) {
        KXColor text(edited ? QColor(10, 20, 30, 40) : QColor(Qt::black));
        text.dark = QColor(200, 100, 50);
        // The values are chosen for what is hard to write as text: a key with quotes and a letter
        // beyond ASCII, a negative selection, a width with a fraction, colours with an alpha of
        // 40. When edited, the second colour pair is absent, so the text without it is covered
        // too.
        return DynPropertyList{
            std::make_shared<BoolDynProperty>(edited, DynProperty::Init{.key = "rt.flag \"é\""}),
            std::make_shared<PopUpDynProperty>(std::vector<std::string>{"a", "b"}, edited ? -3 : 1,
                                               DynProperty::Init{.key = "rt.pick"}),
            std::make_shared<ColorDoubleDynProperty>(
                text, edited ? std::nullopt : std::optional<KXColor>(text), "rt.colors", "", "", std::nullopt,
                EPropertyGroupID::appearance, kView),
            std::make_shared<LineStyleDynProperty>(Pen::make(QColor(1, 2, 3), 2.5, DashStyle::shapedDot),
                                                   "rt.line", "", std::nullopt, EPropertyGroupID::view,
                                                   kView),
        };
    };
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "rt.group"});
    // The children are the edited kinds, so the group's nested text also has to cope with the
    // quoted key and the absent colour pair.
    group->properties = drawingKinds(true);
    // In the case of the doubled key, rt.twice is true first and false last, so false must be
    // written. The list also ends in a null pointer, which both ways of writing have to pass over.
    // The key rt.a is listed after rt.twice although it sorts before it, so the order of the
    // written entries is tested as well.
    const std::vector<std::pair<const char*, DynPropertyList>> cases = {
        {"every kind, edited", holderList(true)},
        {"every kind, fresh", holderList(false)},
        {"drawing kinds", drawingKinds(false)},
        {"one key twice, a property without one",
         {std::make_shared<BoolDynProperty>(true, DynProperty::Init{.key = "rt.twice"}),
          std::make_shared<BoolDynProperty>(false, DynProperty::Init{}),
          std::make_shared<PopUpDynProperty>(std::vector<std::string>{}, 2, DynProperty::Init{.key = "rt.a"}),
          std::make_shared<BoolDynProperty>(false, DynProperty::Init{.key = "rt.twice"}), nullptr}},
        {"a group", {drawingKinds(false).front(), group}},
        {"none", {}},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        PropertyObject object;
        // The expected side: the manager files the list into an object, whose JSON is then dumped.
        PropertyManager().makePropertyObject(list, object);
        // The text starts with a bracket so that the test also shows the writer appending to what
        // is there instead of replacing it.
        std::string text = "[";
        // The writer puts its output into this string through the adapter, so the string has to
        // outlive it.
        JsonTextWriter writer{nlohmann::detail::output_adapter<char>(text)};
        PropertyManager::writePropertyObjectText(list, writer);
        // Compared character by character, so key order, number format and escapes must match
        // those of dump(), not just the meaning of the JSON.
        EXPECT_EQ(text, "[" + object.toJson().dump());
    }
}

// A stored value without its own key is refused whole, never made with a
// default: a line style without its pen would draw an invisible line, a
// font without its value the default font.
TEST_F(EveryKindRoundTripTest, AStoredValueWithoutItsOwnKeyIsRefused) {
    test::testApplication();
    // Each class name is paired with the one key its stored form cannot do without. Kinds without
    // such a key, for example the line and the gap, are not listed.
    const std::pair<std::string_view, const char*> ownKeys[] = {
        {"LineStyleDynProperty", "pen"},
        {"FontDynProperty", "value"},
        {"MultiSelectAccountDynProperty", "value"},
        {"RespondersDynProperty", "value"},
        {"TestConnectionDynProperty", "value"},
        {"ConnectionSelectorDynproperty", "value"},
        {"MultiselectDynProperty", "value"},
    };
    // Counts the pairs really tested. A kind that is no longer in the holder's list would
    // otherwise be passed over in silence.
    std::size_t checked = 0;
    for (const auto& property : holderList(true)) {
        for (const auto& [kind, key] : ownKeys) {
            // The inner loop looks for the table entry of this property; a property whose kind is
            // not listed matches none and is not tested.
            if (property->className() != kind) {
                continue;
            }
            SCOPED_TRACE(std::string(kind));
            // The decoder is found by the class name, the same way a stored record finds its
            // class.
            const DynPropertyClass* row = findDynPropertyClass(kind);
            ASSERT_NE(row, nullptr);
            const DynPropertyDecoder decode = decoderOf(*row);
            ASSERT_NE(decode, nullptr);
            nlohmann::json stored;
            property->encode(stored);
            // Makes sure the key is there to be erased; if it had been renamed, the erase below
            // would do nothing.
            ASSERT_TRUE(stored.contains(key));
            // The whole record is decoded first, so that the refusal after the erase can only be
            // due to the missing key.
            EXPECT_NE(decode(stored), nullptr) << "whole, it decodes";
            stored.erase(key);
            EXPECT_EQ(decode(stored), nullptr) << "without \"" << key << "\"";
            ++checked;
        }
    }
    // Holds while the holder's list has exactly one property of each listed kind: seven entries,
    // seven checks. A second property of a listed kind would raise the count and fail here.
    EXPECT_EQ(checked, std::size(ownKeys));
}

} // namespace
} // namespace quantelo
