// The kinds of the entry forms: multi-select, date and time, buttons and the
// multi-line text field, with the editors they build.

#include "controls/inputs/CheckedPopUpButton.h"
#include "controls/pickers/DatePickerControl.h"
#include "controls/views/InfoView.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DateTimePickerDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using Keys = std::vector<std::string>;

// Marks the item whose index equals selected, so an argument outside 0 to 2 would leave all three
// unselected. With 1, only the item keyed "email" is selected, and its title is "Title email".
SelectorObjects threeChoices(int selected) {
    SelectorObjects items;
    const char* keys[] = {"sound", "email", "push"};
    for (int index = 0; index < 3; ++index) {
        items.push_back(std::make_shared<SelectorObject>(
            SelectorObject{keys[index], std::string("Title ") + keys[index], index == selected}));
    }
    return items;
}

// The callback holds a reference to heard, so the vector has to outlive the property. Each
// notification appends the complete key list it was given, which lets the tests check both how
// often the callback ran (the size) and with what. The chosen item is index 1, "email", under the
// atLeastOne rule.
std::shared_ptr<MultiselectDynProperty> notifyChoice(std::vector<Keys>& heard) {
    return std::make_shared<MultiselectDynProperty>(threeChoices(1), "settings.alort.notify", std::nullopt,
                                                    EPropertyGroupID::general, EPropertySubGroupID::view,
                                                    CheckBoxTableViewType::atLeastOne,
                                                    [&heard](const Keys& keys) { heard.push_back(keys); });
}

TEST(EntryKindsTest, MultiselectShowsItsChoiceAndHandsTicksOn) {
    test::testApplication();
    std::vector<Keys> heard;
    auto property = notifyChoice(heard);
    // No keys were passed in: the value is worked out from the selected flags of the items.
    EXPECT_EQ(property->value(), Keys{"email"});
    auto* popUp = qobject_cast<CheckedPopUpButton*>(property->presentationView());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Title email"));
    EXPECT_EQ(popUp->objectName(), QStringLiteral("settings.alort.notify"));
    EXPECT_EQ(popUp->height(), 22);
    ASSERT_NE(popUp->checkTable(), nullptr);
    // The boxes follow the order of the items, so index 1 is "email" and index 2 is "push" in the
    // steps below.
    const auto& boxes = popUp->checkTable()->checkBoxViews();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(heard.empty()) << "building the editor tells nobody";

    popUp->checkTable()->show();
    boxes[2]->click();
    ASSERT_EQ(heard.size(), 1U);
    // The callback receives the whole selection after the tick, not just the key that changed. The
    // earlier choice "email" stays because a tick adds to the selection instead of replacing it.
    EXPECT_EQ(heard[0], (Keys{"email", "push"}));
    EXPECT_EQ(property->value(), heard[0]);
    // The selected flags of the items must move together with the value, otherwise the two would
    // tell different stories about the same choice.
    EXPECT_TRUE(property->items[1]->selected);
    EXPECT_TRUE(property->items[2]->selected);
}

TEST(EntryKindsTest, MultiselectCopiesKeysOfItsOwnClassOnly) {
    std::vector<Keys> heard;
    auto property = notifyChoice(heard);
    MultiselectDynProperty source(SelectorObjects{}, "other", std::nullopt, EPropertyGroupID::general,
                                  EPropertySubGroupID::view);
    // The source has no items, so its keys are held without anything to match them against.
    // Copying replaces the old choice: "email" loses its flag, "push" gains one, and "pager",
    // which matches no item, survives in the value alone.
    source.setValue({"push", "pager"});
    property->copyValue(source);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"})) << "a key naming no item is kept";
    EXPECT_FALSE(property->items[0]->selected);
    EXPECT_FALSE(property->items[1]->selected);
    EXPECT_TRUE(property->items[2]->selected);
    // A copy counts as a change, so the callback runs once with the full copied list, the unknown
    // key included.
    EXPECT_EQ(heard, std::vector<Keys>{property->value()});

    // A property of another class carries no keys. The copy is ignored without clearing the value
    // and without a second notification, so the count stays at 1.
    DatePickerDynProperty date(std::nullopt, false, "d", "");
    property->copyValue(date);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"}));
    EXPECT_EQ(heard.size(), 1U);

    // The editor built afterwards keeps the unknown key in the value.
    test::testApplication();
    // Building the editor reads the items, and none of them carries "pager". If the value were
    // rebuilt from the ticks at this point, that key would be lost.
    ASSERT_NE(property->presentationView(), nullptr);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"}));
}

TEST(EntryKindsTest, MultiselectStoresItsKeysOnly) {
    std::vector<Keys> heard;
    auto property = notifyChoice(heard);
    nlohmann::json out;
    property->encode(out);
    // The choices on offer are not part of the record: titles and unselected items are left out,
    // and the general group is stored as the number 0.
    EXPECT_EQ(out, (nlohmann::json{{"value", {"email"}}, {"key", "settings.alort.notify"}, {"groupID", 0}}));

    // The encoder picks the class from the type name. The decoded property has keys but no items,
    // since the record holds none, and the keys keep their stored order "push", "sound" and not
    // the order of the items above.
    const DynPropertyEncoder decoded = DynPropertyEncoder::fromJson(
        {{"type", "MultiselectDynProperty"},
         {"dynProperty", {{"value", {"push", "sound"}}, {"key", "k"}, {"groupID", 0}}}});
    const auto* multi = dynamic_cast<const MultiselectDynProperty*>(decoded.dynProperty.get());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->value(), (Keys{"push", "sound"}));
    EXPECT_TRUE(multi->items.empty());
    // Three malformed records: no value, a bare string where an array is needed, and an array with
    // a number among the strings. Each must give a null pointer and not a property with part of
    // its keys.
    for (const nlohmann::json& bad : {nlohmann::json{{"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", "push"}, {"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", {"a", 2}}, {"key", "k"}, {"groupID", 0}}}) {
        EXPECT_EQ(MultiselectDynProperty::decode(bad), nullptr) << bad.dump();
    }
}

// Dates are fixed in UTC so that the expected values do not depend on the time zone of the
// machine. Seconds are zero, which matters where dates are compared for equality.
QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

TEST(EntryKindsTest, DateTimeRowShowsItsIconOnlyWithAHelpText) {
    test::testApplication();
    for (const bool withHelp : {true, false}) {
        auto property = std::make_shared<DateTimePickerDynProperty>(
            utc(2030, 5, 1, 9, 30), false, "alort.title.expiration", "",
            withHelp ? std::optional<std::string>("Expires then") : std::nullopt);
        QWidget* row = property->presentationView();
        ASSERT_NE(row, nullptr);
        // The search goes through nested children too, so the icon is found wherever the row
        // places it. Its object name is the property key with "_tooltip" appended, while the date
        // field below carries the plain key.
        const auto icons = row->findChildren<InfoView*>();
        ASSERT_EQ(icons.size(), withHelp ? 1 : 0);
        if (withHelp) {
            EXPECT_EQ(icons[0]->objectName(), QStringLiteral("alort.title.expiration_tooltip"));
            EXPECT_EQ(icons[0]->infoViewText, QStringLiteral("Expires then"));
        }
        auto* control = row->findChild<DatePickerControl*>();
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->datePicker, nullptr);
        EXPECT_EQ(control->datePicker->objectName(), QStringLiteral("alort.title.expiration"));
        EXPECT_EQ(control->height(), 20);
        EXPECT_EQ(control->dateValue(), utc(2030, 5, 1, 9, 30));
        // The field works to the minute: hours and minutes are shown, seconds are not.
        EXPECT_TRUE(control->datePicker->displayFormat().contains(QStringLiteral("HH:mm")));
        EXPECT_FALSE(control->datePicker->displayFormat().contains(QStringLiteral("ss")));
    }
}

TEST(EntryKindsTest, DateTimeRowWithAMinimumRefusesYesterday) {
    test::testApplication();
    // No date is given here, and the second argument, true, is what sets the minimum. The limit is
    // the start of the current day in UTC, not in local time.
    auto property = std::make_shared<DateTimePickerDynProperty>(std::nullopt, true, "alort.title.expiration",
                                                                "", std::nullopt);
    auto* control = property->presentationView()->findChild<DatePickerControl*>();
    ASSERT_NE(control, nullptr);
    const QDateTime startOfToday = DatePickerDynProperty::startOfCurrentUtcDay();
    EXPECT_EQ(control->minimumDate(), startOfToday);
    // One hour before midnight is 23:00 UTC of the previous day. The check accepts any date from
    // the minimum onwards, because the rule is that the control never ends up below it, whichever
    // date it settles on.
    control->setDateValue(startOfToday.addSecs(-3600));
    EXPECT_GE(*control->dateValue(), startOfToday) << "yesterday is refused";
    control->setDateValue(startOfToday.addSecs(60));
    EXPECT_EQ(*control->dateValue(), startOfToday.addSecs(60)) << "today is allowed";
}

TEST(EntryKindsTest, DateTimeProposalsGoToTheCallbackAndTheValueStays) {
    test::testApplication();
    std::vector<QDateTime> heard;
    const QDateTime built = utc(2030, 5, 1, 9, 30);
    auto property = std::make_shared<DateTimePickerDynProperty>(
        built, false, "alort.title.expiration", "", std::nullopt,
        [&heard](const QDateTime& date) { heard.push_back(date); });
    auto* control = property->presentationView()->findChild<DatePickerControl*>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(heard.empty());
    // A date set in the control is just a proposal. The callback hears it, but the property keeps
    // the date it was built with, and encode therefore writes that date as well.
    control->setDateValue(utc(2030, 6, 2, 18, 45));
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0], utc(2030, 6, 2, 18, 45));
    EXPECT_EQ(property->value(), built);
    nlohmann::json out;
    property->encode(out);
    // The stored form is a number made by the conversion of the plain date property, so the two
    // date kinds share one format.
    EXPECT_EQ(out["value"], DatePickerDynProperty::secondsSince2001(built));

    // Only a date property is copied from; the field shows the copied date.
    heard.clear();
    // The rule is the reverse of what one might expect: a source of the very same class is
    // ignored, while a DatePickerDynProperty is accepted.
    DateTimePickerDynProperty sameClass(utc(2031, 1, 1, 0, 0), false, "other", "", std::nullopt);
    property->copyValue(sameClass);
    EXPECT_EQ(property->value(), built);
    EXPECT_TRUE(heard.empty());
    DatePickerDynProperty date(utc(2032, 3, 4, 5, 6), false, "d", "");
    property->copyValue(date);
    EXPECT_EQ(property->value(), utc(2032, 3, 4, 5, 6));
    EXPECT_EQ(control->dateValue(), utc(2032, 3, 4, 5, 6));
    // The copy also updates the field, whose own changes reach the callback too. A single entry
    // shows that one copy is not reported twice.
    EXPECT_EQ(heard, std::vector<QDateTime>{utc(2032, 3, 4, 5, 6)});
}

TEST(EntryKindsTest, DateTimeReadsBackItsStoredDate) {
    DateTimePickerDynProperty property(utc(2030, 5, 1, 9, 30), false, "alort.title.expiration", "", "help");
    nlohmann::json out;
    property.encode(out);
    const auto decoded = DateTimePickerDynProperty::decode(out);
    ASSERT_NE(decoded, nullptr);
    // The null check above has to come first, because decode returns a base pointer and this cast
    // does not verify the class.
    EXPECT_EQ(static_cast<DateTimePickerDynProperty&>(*decoded).value(), property.value());
    EXPECT_EQ(decoded->key, property.key);
    for (const nlohmann::json& bad : {nlohmann::json{{"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", "today"}, {"key", "k"}, {"groupID", 0}}}) {
        EXPECT_EQ(DateTimePickerDynProperty::decode(bad), nullptr) << bad.dump();
    }
}

} // namespace
} // namespace quantelo
