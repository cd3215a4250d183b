/*
 * Exercises properties that hold a list or a composite value: account ids, hot keys, tab orders,
 * connections, time spans and stacks. Where a test passes a callback, it records into a local
 * vector or counter, so that what was reported can be compared with what the property holds after
 * an edit or a copy. Encoding and decoding then show which parts reach the stored record and which
 * are dropped. Those callbacks capture locals by reference, so the locals are declared before the
 * property. Tests that ask for an editor first call testApplication, since Qt widgets need an
 * application object.
 */
#include "controls/pickers/TimePicker.h"
#include "properties/editors/DynPropertyTableView.h"
#include "properties/kinds/ConnectionSelectorDynproperty.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/GroupDynProperty.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

using IdList = std::vector<std::int64_t>;

TEST(ListKindsTest, AccountsKeepTheirIdsAndHandPicksOn) {
    std::vector<IdList> heard;
    auto property = std::make_shared<MultiSelectAccountDynProperty>(
        IdList{7, 9}, "reports.accounts", "", std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::view, [&heard](const IdList& ids) { heard.push_back(ids); });
    EXPECT_TRUE(heard.empty());
    // A pick by hand is passed on to the callback and leaves the value at 7 and 9, so storing it
    // is up to the listener. An absent pick is dropped entirely, which is why heard has one entry
    // after two calls.
    property->accountsSelected(IdList{3});
    property->accountsSelected(std::nullopt);
    EXPECT_EQ(heard, std::vector<IdList>{IdList{3}});
    EXPECT_EQ(property->value(), (IdList{7, 9}));
    nlohmann::json out;
    property->encode(out);
    EXPECT_EQ(out["value"], (IdList{7, 9}));

    // An absent list is written as an empty array, not as null, so absent and empty look the same
    // in storage.
    MultiSelectAccountDynProperty absent(std::nullopt, "k", "", std::nullopt, EPropertyGroupID::general,
                                         EPropertySubGroupID::view);
    nlohmann::json empty;
    absent.encode(empty);
    EXPECT_EQ(empty["value"], nlohmann::json::array());

    // Copy takes the ids and tells the callback.
    property->copyValue(absent);
    EXPECT_TRUE(property->value().empty());
    // The first entry came from the pick of account 3, the second from the copy. Unlike a pick, a
    // copy changes the value as well as calling the callback.
    EXPECT_EQ(heard.size(), 2U);
    // A record without a value is refused, and so is a list with one string among the numbers; the
    // good ids are not salvaged.
    for (const nlohmann::json& bad : {nlohmann::json{{"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", {1, "2"}}, {"key", "k"}, {"groupID", 0}}}) {
        EXPECT_EQ(MultiSelectAccountDynProperty::decode(bad), nullptr) << bad.dump();
    }
}

// Keeps the address of each property that reports a change. The pointers are compared but never
// owned, so they are valid only while the property lives.
class RecordingHotkeyPage final : public HotkeyDynPropertyDelegate {
public:
    void hotkeyDidChange(HotkeyDynProperty& property) override { told.push_back(&property); }
    std::vector<HotkeyDynProperty*> told;
};

// Makes an option-key combination whose key code is 18 whatever the name, so a test that needs
// another code sets it afterwards. The localized string matters because the row takes its own key
// from it.
std::shared_ptr<HotKey> optionKey(const std::string& name) {
    auto hotkey = std::make_shared<HotKey>(HotKey::optionFlag, name, 18, name);
    hotkey->localizedString = "hotkeys.openChart";
    return hotkey;
}

TEST(ListKindsTest, HotKeyRowsShareTheirHotKey) {
    auto shared = optionKey("1");
    std::vector<std::shared_ptr<HotKey>> heard;
    // The row holds the same HotKey object as the test, not a copy of it. Changes made through the
    // row can therefore be seen through shared, and the other way round.
    auto property = std::make_shared<HotkeyDynProperty>(
        shared, EPropertyGroupID::hotkeys, EPropertySubGroupID::chart,
        [&heard](const std::shared_ptr<HotKey>& hotkey) { heard.push_back(hotkey); });
    EXPECT_EQ(property->key, "hotkeys.openChart");
    EXPECT_FALSE(property->title.has_value());

    // Hidden lives in the hot key.
    property->setHidden(true);
    EXPECT_TRUE(shared->isHidden);
    // A second row over the same object is hidden from the start, although nobody called setHidden
    // on it.
    HotkeyDynProperty again(shared, EPropertyGroupID::hotkeys, EPropertySubGroupID::chart);
    EXPECT_TRUE(again.hidden());

    // A stored lower-case key goes in upper case, the row keeps its visibility.
    auto stored = optionKey("q");
    stored->keyCode = 12;
    stored->isHidden = false;
    stored->enabled = false;
    HotkeyDynProperty storedRow(stored, EPropertyGroupID::hotkeys, EPropertySubGroupID::chart);
    // The copy writes into the existing object instead of swapping the pointer, so other rows that
    // share it see the change. The name goes from "q" to "Q" and the code from 18 to 12, while
    // isHidden stays true although the source says false.
    property->copyValue(storedRow);
    EXPECT_EQ(shared->keyName, "Q");
    EXPECT_EQ(shared->keyCode, 12);
    EXPECT_FALSE(shared->enabled);
    EXPECT_TRUE(shared->isHidden);
    EXPECT_TRUE(heard.empty()) << "copying tells nobody";

    // An edit: the callback, the page and the change log hear of it.
    auto page = std::make_shared<RecordingHotkeyPage>();
    // The delegate is held weakly, so the local page pointer is what keeps it alive until the edit
    // below.
    property->delegate = page;
    int logged = 0;
    property->loggingClosure = [&logged](const std::any&) { ++logged; };
    auto edited = optionKey("2");
    property->hotkeyEdited(edited);
    // An edit does replace the pointer, unlike a copy. From here on the property refers to edited
    // and no longer to shared.
    EXPECT_EQ(property->value(), edited);
    EXPECT_EQ(heard, std::vector<std::shared_ptr<HotKey>>{edited});
    EXPECT_EQ(page->told, std::vector<HotkeyDynProperty*>{property.get()});
    EXPECT_EQ(logged, 1);

    // Without a hot key: hidden, no copy, base keys only.
    HotkeyDynProperty none(nullptr, EPropertyGroupID::hotkeys, EPropertySubGroupID::general);
    // With no hot key there is nowhere to keep the flag. The row counts as hidden, and asking to
    // show it has no effect.
    EXPECT_TRUE(none.hidden());
    none.setHidden(false);
    EXPECT_TRUE(none.hidden());
    // Copying does not hand over the source's hot key: a row without one stays without one.
    none.copyValue(*property);
    EXPECT_EQ(none.value(), nullptr);
    nlohmann::json out;
    none.encode(out);
    // The value entry is left out altogether and not written as null. The number 3 is the stored
    // form of the hotkeys group.
    EXPECT_EQ(out, (nlohmann::json{{"key", ""}, {"groupID", 3}}));

    // A clone without a hot key holds F1 under an empty key.
    const auto clone = HotkeyDynProperty::clone(none);
    ASSERT_NE(clone->value(), nullptr);
    EXPECT_EQ(clone->value()->keyCode, HotKey::f1KeyCode);
    EXPECT_EQ(clone->value()->modifierFlags, 0U);
    EXPECT_EQ(clone->key, "");
    // A clone of one with a hot key copies it (a new object) and the callback.
    const auto copied = HotkeyDynProperty::clone(*property);
    // These are pointers, so the check is that the clone has its own object and editing it leaves
    // the original alone. The closure goes along with the clone, but the delegate does not: it
    // starts out expired.
    EXPECT_NE(copied->value(), property->value());
    EXPECT_EQ(copied->value()->keyName, "2");
    EXPECT_TRUE(static_cast<bool>(copied->closure));
    EXPECT_TRUE(copied->delegate.expired());
}

TEST(ListKindsTest, HotKeyRowsStoreTheirHotKey) {
    auto hotkey = optionKey("p");
    // An action is set too, so that the round trip covers it along with the key data.
    hotkey->selector = HotKeyAction::zoomIn;
    auto property =
        std::make_shared<HotkeyDynProperty>(hotkey, EPropertyGroupID::hotkeys, EPropertySubGroupID::chart);
    const nlohmann::json written = DynPropertyEncoder{property, {}}.toJson();
    const auto back =
        std::dynamic_pointer_cast<HotkeyDynProperty>(DynPropertyEncoder::fromJson(written).dynProperty);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->value(), nullptr);
    // The decoded hot key is a different object, so the two are compared by their JSON and not by
    // pointer.
    EXPECT_EQ(back->value()->toJson(), hotkey->toJson());
    EXPECT_EQ(back->key, "hotkeys.openChart");

    nlohmann::json broken = written["dynProperty"];
    // Taking one field out of an otherwise complete hot key is enough for the whole row to be
    // refused; no default is filled in.
    broken["value"].erase("unichar");
    EXPECT_EQ(HotkeyDynProperty::decode(broken), nullptr) << "a present value must be a hot key";
}

// Gives every control in the chain the same enabled flag. Expected lists with mixed flags are
// therefore written out by hand in the tests below.
std::vector<Control> chain(std::initializer_list<ControlType> types, bool enabled = true) {
    std::vector<Control> out;
    for (ControlType type : types) {
        out.push_back(Control{enabled, type});
    }
    return out;
}

TEST(ListKindsTest, TabOrderMergesWithTheTemplate) {
    using T = ControlType;
    struct Case {
        std::vector<Control> templateControls;
        std::vector<Control> given;
        std::vector<Control> merged;
    };
    // The given order wins and the template decides membership. In the first case price and
    // quantity keep their given order and the missing instrumentLookUp is appended. In the second,
    // tp is dropped because the template lacks it. In the third, an empty template leaves nothing.
    const Case cases[] = {
        {chain({T::instrumentLookUp, T::quantity, T::price}), chain({T::price, T::quantity}),
         chain({T::price, T::quantity, T::instrumentLookUp})},
        {chain({T::quantity, T::price}), chain({T::tp, T::price, T::quantity}),
         chain({T::price, T::quantity})},
        {{}, chain({T::price, T::quantity}), {}},
    };
    for (const Case& c : cases) {
        RespondersDynProperty property({}, c.templateControls);
        EXPECT_EQ(property.mergeWithTemplate(c.given), c.merged);
    }
    // The chain's own flags survive the merge, the template's fill the gap.
    RespondersDynProperty property({}, chain({T::quantity, T::price}, true));
    // Price arrives switched off and stays off, in first place because it was given. Quantity was
    // not given, so it follows with the template's flag, which is on.
    EXPECT_EQ(property.mergeWithTemplate(chain({T::price}, false)),
              (std::vector<Control>{{false, T::price}, {true, T::quantity}}));
}

TEST(ListKindsTest, TabOrderFollowsDragsAndChecks) {
    test::testApplication();
    using T = ControlType;
    std::vector<std::vector<Control>> heard;
    auto property = std::make_shared<RespondersDynProperty>(
        chain({T::quantity, T::price, T::buy}), chain({T::quantity, T::price, T::buy}),
        [&heard](const std::vector<Control>& list) { heard.push_back(list); });
    EXPECT_EQ(property->height, 440);
    EXPECT_EQ(property->groupID, EPropertyGroupID::tabOrder);
    auto* table = dynamic_cast<DynPropertyTableView*>(property->presentationView());
    ASSERT_NE(table, nullptr);
    // The table has one row for each control, in chain order, so row 1 is price and its key comes
    // from the control type.
    ASSERT_EQ(table->dynProperties().size(), 3U);
    EXPECT_EQ(table->dynProperties()[1]->key, "control.price");
    EXPECT_EQ(table->tableMask(), PropertyTabTableMask::dragAndDrop);

    // Clearing a check keeps the order.
    auto& priceRow = static_cast<CheckListDynProperty&>(*table->dynProperties()[1]);
    // The row's change reaches the property, which reports the complete list again. Only the flag
    // of price differs; a disabled control is kept in its place and not removed.
    priceRow.editorDidChange(false);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0], (std::vector<Control>{{true, T::quantity}, {false, T::price}, {true, T::buy}}));

    // Dragging price above quantity.
    std::unique_ptr<QMimeData> drag(table->dragRow(1));
    // The caller owns the drag data, hence the unique_ptr, and acceptDrop just borrows it.
    // Dropping row 1 at position 0 puts price first, and it is still switched off from the step
    // before.
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(table->acceptDrop(drag.get(), 0));
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1], (std::vector<Control>{{false, T::price}, {true, T::quantity}, {true, T::buy}}));
    EXPECT_EQ(property->values(), heard[1]);

    // A row of another kind makes the list empty, then the template fills it.
    property->dynPropertiesDidReorder({std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "g"})});
    // A group row stands for no control, so the reordered list comes out empty. The merge then
    // returns the whole template, which also switches price on again.
    EXPECT_EQ(property->values(), chain({T::quantity, T::price, T::buy}));

    // A decoded chain stays as stored until the next copy.
    const auto decoded = std::dynamic_pointer_cast<RespondersDynProperty>(RespondersDynProperty::decode(
        {{"value", {{{"isEnabled", true}, {"type", "control.tp"}}}}, {"key", ""}, {"groupID", 25}}));
    ASSERT_NE(decoded, nullptr);
    // Decoding does not merge, so tp is still there. The copy below does merge: tp is dropped,
    // nothing given remains, and the template's three controls take its place.
    EXPECT_EQ(decoded->values(), chain({T::tp}));
    property->copyValue(*decoded);
    EXPECT_EQ(property->values(), chain({T::quantity, T::price, T::buy})) << "tp is not in the template";
}

TEST(ListKindsTest, ConnectionTextsAndList) {
    test::testApplication();
    std::vector<std::string> heard;
    auto url = std::make_shared<TestConnectionDynProperty>(
        "", "property.serverUrl", "property.serverUrl", std::nullopt, EPropertyGroupID::connections,
        EPropertySubGroupID::view, [&heard](const std::string& text) { heard.push_back(text); });
    auto* field = qobject_cast<QLineEdit*>(url->presentationView());
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->placeholderText().isEmpty());
    EXPECT_EQ(field->placeholderText().toStdString(), url->descrip.value_or(""));
    // The events go straight to the field and carry no key code, since a line edit inserts the
    // text of the event. Each character causes one notification with the full text so far, not
    // with the single letter.
    for (const char typed : std::string("abc")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(typed)));
        QCoreApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "ab", "abc"}));
    nlohmann::json out;
    url->encode(out);
    // Typing changes the property itself as well, so encode writes the last text without any
    // further step.
    EXPECT_EQ(out["value"], "abc");

    // The branding key is masked and never written.
    auto secret = std::make_shared<TestConnectionDynProperty>(
        "s3cret", TestConnectionDynProperty::brandingKeyKey, TestConnectionDynProperty::brandingKeyKey,
        std::nullopt, EPropertyGroupID::connections, EPropertySubGroupID::view);
    auto* masked = qobject_cast<QLineEdit*>(secret->presentationView());
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->echoMode(), QLineEdit::Password);
    nlohmann::json written;
    secret->encode(written);
    EXPECT_EQ(written["value"], "");
    // Restoring that record leaves the key the user holds.
    const auto restored = TestConnectionDynProperty::decode(written);
    ASSERT_NE(restored, nullptr);
    secret->copyValue(*restored);
    EXPECT_EQ(secret->value(), "s3cret");

    // The list: the first selected entry is chosen; copy calls nothing.
    ServerSetting setting;
    setting.alias = "Demo";
    setting.serverUrl = "demo.example:443";
    setting.brandingKey = "k3y";
    int told = 0;
    // Both callbacks raise the same counter, so the single check at the end covers them together.
    auto selector = std::make_shared<ConnectionSelectorDynproperty>(
        std::vector<ItemSelectionValue>{{setting, "Demo", false, false},
                                        {std::nullopt, "Two", true, true},
                                        {std::nullopt, "Three", true, false}},
        "property.connection", std::nullopt, EPropertyGroupID::connections, EPropertySubGroupID::view,
        [&told](const auto&) { ++told; }, [&told](const auto&) { ++told; });
    EXPECT_EQ(selector->chosenIndex(), 1U);
    ConnectionSelectorDynproperty none({{std::nullopt, "One", false, false}}, "property.connection",
                                       std::nullopt, EPropertyGroupID::connections,
                                       EPropertySubGroupID::view);
    // With no entry selected there is no chosen index; the list does not fall back to the first
    // entry.
    EXPECT_EQ(none.chosenIndex(), std::nullopt);

    // The decoded list keeps its three entries in order, and the first still has its connection
    // setting. Just the branding key inside that setting is held back.
    const auto back = std::dynamic_pointer_cast<ConnectionSelectorDynproperty>(
        DynPropertyEncoder::fromJson(DynPropertyEncoder{selector, {}}.toJson()).dynProperty);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->values.size(), 3U);
    ASSERT_TRUE(back->values[0].setting.has_value());
    EXPECT_EQ(back->values[0].setting->serverUrl, "demo.example:443");
    EXPECT_EQ(back->values[0].setting->brandingKey, "") << "the branding key is not written";
    EXPECT_EQ(back->values[1].title, "Two");
    // The copy replaces the entries as a whole, so the list grows from one to three. Neither this
    // copy nor the next one calls a callback, which lets settings be restored without starting a
    // connection change.
    none.copyValue(*back);
    EXPECT_EQ(none.values.size(), 3U);
    selector->copyValue(none);
    EXPECT_EQ(told, 0);
}

TEST(ListKindsTest, TimeSpansEncodeCopyAndReportWholeSpans) {
    test::testApplication();
    std::vector<std::pair<int, std::optional<int>>> heard;
    // Makes a callback that tags each report with its position. The index is captured by value
    // because the parameter is gone once the outer lambda returns, while heard is shared by all
    // four callbacks.
    const auto listener = [&heard](int index) {
        return [&heard, index](std::optional<int> value) { heard.emplace_back(index, value); };
    };
    auto property = std::make_shared<TimePickerDynProperty>(
        9, 30, 17, 0, "property.indicator.startEndDayTime", "property.indicator.lineStyle", std::nullopt,
        EPropertyGroupID::properties, EPropertySubGroupID::view, listener(1), listener(2), listener(3),
        listener(4));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(property->height, 34);
    nlohmann::json out;
    property->encode(out);
    // The four numbers have separate keys. The end minute of 0 is written like any other, so zero
    // is a real time and not a sign for absent.
    EXPECT_EQ(out, (nlohmann::json{{"value1", 9},
                                   {"value2", 30},
                                   {"value3", 17},
                                   {"value4", 0},
                                   {"key", "property.indicator.startEndDayTime"},
                                   {"groupID", static_cast<int>(EPropertyGroupID::properties)}}));

    // Decoded from the base keys alone: four absent values, none written.
    const auto bare = std::dynamic_pointer_cast<TimePickerDynProperty>(
        TimePickerDynProperty::decode({{"key", "k"}, {"groupID", 0}}));
    ASSERT_NE(bare, nullptr);
    for (const auto& value : bare->values) {
        EXPECT_FALSE(value.has_value());
    }
    nlohmann::json bareOut;
    bare->encode(bareOut);
    EXPECT_EQ(bareOut, (nlohmann::json{{"key", "k"}, {"groupID", 0}}));

    // Dragging the end thumb reports the unchanged start as well.
    auto* picker = dynamic_cast<TimePicker*>(property->presentationView());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->hours1, 9);
    EXPECT_EQ(picker->minutes1, 30);
    // The places are computed from times, so the test holds no pixel numbers for the thumbs. Press
    // and drag use the same offset of 1, which makes the move equal to the distance from 17:00 to
    // 20:00.
    const double end = TimePicker::position(17, 0);
    picker->selectThumb(QPointF(end + 1, 5));
    picker->dragThumb(QPointF(TimePicker::position(20, 0) + 1, 5));
    picker->endDrag();
    // A drag may report more than one round, so this is a lower bound. The first round must begin
    // with the start hour and minute, 9 and 30, even though just the end thumb moved.
    ASSERT_GE(heard.size(), 4U);
    EXPECT_EQ(heard[0], (std::pair<int, std::optional<int>>{1, 9}));
    EXPECT_EQ(heard[1], (std::pair<int, std::optional<int>>{2, 30}));
    EXPECT_EQ(heard[2].first, 3);
    EXPECT_GT(property->values[2].value_or(0), 17) << "the end moved";

    // Copying an absent start minute hands the absence on.
    heard.clear();
    // Now the hour is set and the other three values are absent. All four callbacks still run, and
    // the start minute goes from 30 to absent instead of keeping its old number.
    bare->values[0] = 8;
    property->copyValue(*bare);
    ASSERT_EQ(heard.size(), 4U);
    EXPECT_EQ(heard[0], (std::pair<int, std::optional<int>>{1, 8}));
    EXPECT_EQ(heard[1], (std::pair<int, std::optional<int>>{2, std::nullopt}));
    EXPECT_FALSE(property->values[1].has_value());
}

TEST(ListKindsTest, AStackShowsTheEditorsItsPropertiesHave) {
    test::testApplication();
    auto first = std::make_shared<StringDynProperty>("a", DynProperty::Init{.key = "first"});
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "group"});
    auto last = std::make_shared<StringDynProperty>("b", DynProperty::Init{.key = "last"});
    // The group in the middle is there because it has no editor to show.
    auto stack = std::make_shared<StackDynProperty>(DynPropertyList{first, group, last},
                                                    EPropertyGroupID::points, EPropertySubGroupID::view);
    QWidget* row = stack->presentationView();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->layout(), nullptr);
    // Three properties give two layout entries. The group is skipped without leaving a gap, so
    // position 1 holds the editor of the last property. The stack places the inner views that the
    // properties themselves keep.
    ASSERT_EQ(row->layout()->count(), 2);
    EXPECT_EQ(row->layout()->itemAt(0)->widget(), first->innerView());
    EXPECT_EQ(row->layout()->itemAt(1)->widget(), last->innerView());

    nlohmann::json out;
    stack->encode(out);
    // The stack writes nothing about its properties, neither their keys nor their values; 21 is
    // the stored number of the points group.
    EXPECT_EQ(out, (nlohmann::json{{"key", ""}, {"groupID", 21}}));
    StackDynProperty other({first}, EPropertyGroupID::points, EPropertySubGroupID::view);
    stack->copyValue(other);
    // The source has one property and the stack still has three, so copying a stack leaves its
    // contents alone.
    EXPECT_EQ(stack->properties.size(), 3U);
}

} // namespace
} // namespace quantelo
