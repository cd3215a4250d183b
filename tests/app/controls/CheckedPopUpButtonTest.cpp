/*
 * Checks a pop-up button whose list of check boxes lets several choices be on at once, along with
 * the list and the coding of a single choice. The choices are shared pointers, so the test, the
 * pop-up and the list work on the same objects and a click can be read back from the test's own
 * vector. The pop-up tests go through one order: set the titles, build the list with
 * showCheckTable, then call setValues and read the text. The list is also made alone, to check its
 * heights and its rule of keeping one box on.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/CheckedPopUpButton.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Keys are numbered by position, so the third title gets "k2" whatever it says; the tests rely on
// this when they compare reported keys.
SelectorObjects checkedChoices(const std::vector<std::pair<std::string, bool>>& titles) {
    SelectorObjects choices;
    int index = 0;
    for (const auto& [title, selected] : titles) {
        choices.push_back(
            std::make_shared<SelectorObject>(SelectorObject{"k" + std::to_string(index++), title, selected}));
    }
    return choices;
}

// Owner of a pop-up: records every selection it hears of.
class ChoiceOwner : public QObject, public CheckedPopUpButtonDelegate {
public:
    void selectionChanged(CheckedPopUpButton&, const std::vector<std::string>& keys) override {
        heard.push_back(keys);
    }
    std::vector<std::vector<std::string>> heard;
};

class CheckedPopUpButtonTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }

    static void prepare(CheckedPopUpButton& popUp) {
        // The "%@" is the place of the count: with two of five selected the text becomes "Some
        // 2/5".
        popUp.titleSome = QStringLiteral("Some %@");
        popUp.titleNo = QStringLiteral("No");
        popUp.titleAll = QStringLiteral("Every");
    }
};

TEST_F(CheckedPopUpButtonTest, TitleSumsUpTheChoice) {
    struct Case {
        std::vector<std::pair<std::string, bool>> choices;
        CheckedPopUpButtonTitleType type;
        const char* expected;
    };
    using T = CheckedPopUpButtonTitleType;
    // The counted title appears only for a real mixture: two of five gives "Some 2/5", while a
    // single selected choice gives its own title and a full set gives "Every". A lone choice with
    // an empty title reads as no choice, even though it is selected. With allItems the selected
    // titles are joined instead, so A and C give "A, C".
    const std::vector<Case> cases{
        {{}, T::standard, "No"},
        {{{"", true}}, T::standard, "No"},
        {{{"Only", true}}, T::standard, "Only"},
        {{{"A", false}, {"B", true}, {"C", false}}, T::standard, "B"},
        {{{"A", false}, {"B", false}}, T::standard, "No"},
        {{{"A", true}, {"B", true}}, T::standard, "Every"},
        {{{"A", true}, {"B", false}, {"C", true}, {"D", false}, {"E", false}}, T::standard, "Some 2/5"},
        {{{"A", true}, {"B", false}, {"C", true}}, T::allItems, "A, C"},
        {{{"A", false}}, T::allItems, "No"},
    };
    for (const Case& c : cases) {
        CheckedPopUpButton popUp;
        prepare(popUp);
        popUp.titleType = c.type;
        const auto choices = checkedChoices(c.choices);
        popUp.setValues(choices);
        // Without a list, setValues must leave the pop-up with no item. The same call is repeated
        // after showCheckTable, and only then is the text compared, so the order of these calls is
        // part of what is tested.
        EXPECT_EQ(popUp.count(), 0) << "no selected item: nothing happens";
        popUp.showCheckTable(choices);
        popUp.setValues(choices);
        EXPECT_EQ(popUp.currentText().toStdString(), c.expected);
    }
}

TEST_F(CheckedPopUpButtonTest, ClicksWriteTheSharedChoicesAndTellTheOwner) {
    ChoiceOwner owner;
    CheckedPopUpButton popUp;
    prepare(popUp);
    popUp.resize(120, 22);
    popUp.setDelegate(&owner);
    const auto choices = checkedChoices({{"A", true}, {"B", false}, {"C", true}, {"D", false}, {"E", false}});
    popUp.values = choices;
    popUp.showCheckTable(choices);
    popUp.setValues(choices);
    // The count is asserted before heard[0] is read, as indexing an empty vector would be
    // undefined.
    ASSERT_EQ(owner.heard.size(), 1u) << "building the list reports the selection once";
    EXPECT_EQ(owner.heard[0], (std::vector<std::string>{"k0", "k2"}));
    EXPECT_EQ(popUp.accessibleName(), QStringLiteral("[\"k0\", \"k2\"]"));
    CheckBoxTableView* list = popUp.checkTable();
    ASSERT_NE(list, nullptr);
    // Five rows of 20 plus 25 for the select-all box make 125.
    EXPECT_EQ(list->height(), 5 * 20 + 25);
    EXPECT_EQ(list->checkBoxAll()->checkState(), Qt::PartiallyChecked);

    list->show();
    test::savePicture(popUp, "checked-popup-2of5.png");
    test::savePicture(*list, "checked-popup-2of5-list.png");
    EXPECT_EQ(popUp.currentText(), QStringLiteral("Some 2/5"));

    // Box 1 belongs to "B", which starts unselected, so the click raises the count from 2/5 to
    // 3/5.
    list->checkBoxViews()[1]->click();
    EXPECT_TRUE(choices[1]->selected);
    EXPECT_EQ(popUp.currentText(), QStringLiteral("Some 3/5"));
    // The select-all box, mixed after a click, turns on and checks everything.
    list->checkBoxAll()->click();
    EXPECT_EQ(list->checkBoxAll()->checkState(), Qt::Checked);
    EXPECT_EQ(popUp.currentText(), QStringLiteral("Every"));
    EXPECT_EQ(popUp.accessibleName(), QStringLiteral("isAll"));
    // Only the latest report is looked at, so the test does not fix how many reports one click on
    // the select-all box may cause.
    EXPECT_EQ(owner.heard.back().size(), 5u);
}

TEST_F(CheckedPopUpButtonTest, AtLeastOneKeepsTheLastCheckedBox) {
    const auto choices = checkedChoices({{"A", false}, {"B", true}, {"C", false}});
    // The list comes back as a raw pointer that the test must delete, hence the unique_ptr.
    std::unique_ptr<CheckBoxTableView> list(
        CheckBoxTableView::make(choices, nullptr, CheckBoxTableViewType::atLeastOne, false, 100));
    // This type adds no 25 for a select-all box: three rows give 60.
    EXPECT_EQ(list->height(), 3 * 20);
    list->show();
    list->checkBoxViews()[1]->click();
    EXPECT_TRUE(list->checkBoxViews()[1]->isChecked());
    EXPECT_TRUE(choices[1]->selected);

    // The hidden select-all box cannot empty the list either.
    list->checkBoxViews()[0]->setChecked(true);
    list->checkBoxViews()[2]->setChecked(true);
    // The box is put to Checked first so that the click asks for everything to be turned off. The
    // list gives way only in part: A is cleared, C stays selected, and the box falls back to the
    // mixed state.
    list->checkBoxAll()->setCheckState(Qt::Checked);
    list->checkBoxAll()->click();
    EXPECT_EQ(list->checkBoxAll()->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(choices[0]->selected);
    EXPECT_TRUE(choices[2]->selected);
}

TEST_F(CheckedPopUpButtonTest, ListHeights) {
    std::vector<std::pair<std::string, bool>> ten;
    for (int i = 0; i < 10; ++i) {
        ten.emplace_back("T" + std::to_string(i), false);
    }
    std::unique_ptr<CheckBoxTableView> tall(
        CheckBoxTableView::make(checkedChoices(ten), nullptr, CheckBoxTableViewType::all, false, 100));
    // Ten rows of 20 would need 200, but the rows stop at 160, the room of eight; the select-all
    // box is added on top of that limit.
    EXPECT_EQ(tall->height(), 160 + 25);
    std::unique_ptr<CheckBoxTableView> empty(CheckBoxTableView::make(checkedChoices({{"", false}}), nullptr,
                                                                     CheckBoxTableViewType::all, false, 100));
    // A lone choice without a title counts as no row, which leaves just the 25 of the select-all
    // box.
    EXPECT_EQ(empty->height(), 25);
    std::unique_ptr<CheckBoxTableView> none(
        CheckBoxTableView::make(checkedChoices({}), nullptr, CheckBoxTableViewType::noAll, false, 100));
    // With neither rows nor a select-all box nothing is left of the height, yet a width of 15 is
    // still asked for.
    EXPECT_EQ(none->height(), 0);
    EXPECT_EQ(none->requiredWidth(), 15);
}

TEST_F(CheckedPopUpButtonTest, SelectorObjectCoding) {
    const SelectorObject choice{"NYSE", "New York", true};
    const nlohmann::json coded = choice.encode();
    const auto back = SelectorObject::decode(coded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, "NYSE");
    EXPECT_EQ(back->title, "New York");
    EXPECT_TRUE(back->selected);

    // A missing key is tolerated and read as an empty string, whereas a missing title or selected
    // flag makes decode give nothing.
    const auto keyless = SelectorObject::decode(nlohmann::json::parse(R"({"title":"T","selected":false})"));
    ASSERT_TRUE(keyless);
    EXPECT_EQ(keyless->key, "");
    EXPECT_FALSE(SelectorObject::decode(nlohmann::json::parse(R"({"key":"k","selected":false})")));
    EXPECT_FALSE(SelectorObject::decode(nlohmann::json::parse(R"({"key":"k","title":"T"})")));
}

} // namespace
} // namespace quantelo
