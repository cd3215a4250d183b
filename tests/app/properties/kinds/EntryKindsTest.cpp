// The kinds of the entry forms: multi-select, date and time, buttons and the
// multi-line text field, with the editors they build.

#include "controls/inputs/CheckedPopUpButton.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using Keys = std::vector<std::string>;

SelectorObjects threeChoices(int selected) {
    SelectorObjects items;
    const char* keys[] = {"sound", "email", "push"};
    for (int index = 0; index < 3; ++index) {
        items.push_back(std::make_shared<SelectorObject>(
            SelectorObject{keys[index], std::string("Title ") + keys[index], index == selected}));
    }
    return items;
}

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
    EXPECT_EQ(property->value(), Keys{"email"});
    auto* popUp = qobject_cast<CheckedPopUpButton*>(property->presentationView());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Title email"));
    EXPECT_EQ(popUp->objectName(), QStringLiteral("settings.alort.notify"));
    EXPECT_EQ(popUp->height(), 22);
    ASSERT_NE(popUp->checkTable(), nullptr);
    const auto& boxes = popUp->checkTable()->checkBoxViews();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    EXPECT_TRUE(heard.empty()) << "building the editor tells nobody";

    popUp->checkTable()->show();
    boxes[2]->click();
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0], (Keys{"email", "push"}));
    EXPECT_EQ(property->value(), heard[0]);
    EXPECT_TRUE(property->items[1]->selected);
    EXPECT_TRUE(property->items[2]->selected);
}

TEST(EntryKindsTest, MultiselectCopiesKeysOfItsOwnClassOnly) {
    std::vector<Keys> heard;
    auto property = notifyChoice(heard);
    MultiselectDynProperty source(SelectorObjects{}, "other", std::nullopt, EPropertyGroupID::general,
                                  EPropertySubGroupID::view);
    source.setValue({"push", "pager"});
    property->copyValue(source);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"})) << "a key naming no item is kept";
    EXPECT_FALSE(property->items[0]->selected);
    EXPECT_FALSE(property->items[1]->selected);
    EXPECT_TRUE(property->items[2]->selected);
    EXPECT_EQ(heard, std::vector<Keys>{property->value()});

    DatePickerDynProperty date(std::nullopt, false, "d", "");
    property->copyValue(date);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"}));
    EXPECT_EQ(heard.size(), 1U);

    // The editor built afterwards keeps the unknown key in the value.
    test::testApplication();
    ASSERT_NE(property->presentationView(), nullptr);
    EXPECT_EQ(property->value(), (Keys{"push", "pager"}));
}

TEST(EntryKindsTest, MultiselectStoresItsKeysOnly) {
    std::vector<Keys> heard;
    auto property = notifyChoice(heard);
    nlohmann::json out;
    property->encode(out);
    EXPECT_EQ(out, (nlohmann::json{{"value", {"email"}}, {"key", "settings.alort.notify"}, {"groupID", 0}}));

    const DynPropertyEncoder decoded = DynPropertyEncoder::fromJson(
        {{"type", "MultiselectDynProperty"},
         {"dynProperty", {{"value", {"push", "sound"}}, {"key", "k"}, {"groupID", 0}}}});
    const auto* multi = dynamic_cast<const MultiselectDynProperty*>(decoded.dynProperty.get());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->value(), (Keys{"push", "sound"}));
    EXPECT_TRUE(multi->items.empty());
    for (const nlohmann::json& bad : {nlohmann::json{{"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", "push"}, {"key", "k"}, {"groupID", 0}},
                                      nlohmann::json{{"value", {"a", 2}}, {"key", "k"}, {"groupID", 0}}}) {
        EXPECT_EQ(MultiselectDynProperty::decode(bad), nullptr) << bad.dump();
    }
}

} // namespace
} // namespace quantelo
