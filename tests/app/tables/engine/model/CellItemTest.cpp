/*
 * Pins down how table cells turn a number into text, when they count as stale, and how the ordered
 * containers behind the columns keep their entries. A cell gets its value directly, through calls
 * such as configure or setValue, or from its column's functions on update. A change sets
 * isNeedUpdate; stringValue then gives the text and clears the flag. Cells hold row and column
 * weakly, so tests that use them keep both in local shared pointers. Several tests use one cell
 * throughout, and there the order of calls matters.
 */
#include "../../TableTestSupport.h"

#include "foundation/numbers/NotANumber.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/cells/CheckBoxCell.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

// One row of the format table. An expected value of nullopt means that stringValue returns no text
// at all, which is not the same as the empty string expected for a missing number.
struct CellTextCase {
    const char* name;
    CellItemType type;
    std::optional<double> value;
    double tickSize;
    std::optional<int> minPrecision;
    std::optional<int> maxPrecision;
    std::optional<std::string> suffix;
    std::optional<std::string> customString;
    bool alwaysPositive;
    std::optional<std::string> expected;
};

TEST(CellItemTest, FormatsItsOwnNumberByType) {
    // 1.2 is 4.8 ticks of 0.25: cutting keeps 4 and gives 1.00, rounding goes to 5 and gives 1.25.
    // Cutting goes towards zero, so -0.1 becomes 0.00 and not -0.25, and shows no minus sign.
    // Where the maximum precision is below the minimum, the minimum wins: 3 and 1 give three
    // decimals.
    const std::vector<CellTextCase> cases = {
        {"cut to the tick", CellItemType::cut, 1.2, 0.25, {}, {}, {}, {}, false, "1.00"},
        {"rounded to the tick", CellItemType::rounding, 1.2, 0.25, {}, {}, {}, {}, false, "1.25"},
        {"negative cut to zero", CellItemType::cut, -0.1, 0.25, {}, {}, {}, {}, false, "0.00"},
        {"trimmed decimals", CellItemType::base, 1.5, 0, 0, 4, {}, {}, false, "1.5"},
        {"whole number", CellItemType::base, 2.0, 0, 0, 4, {}, {}, false, "2"},
        {"tiny shows zero", CellItemType::base, 1e-11, 0, 0, 4, {}, {}, false, "0"},
        {"max below min", CellItemType::base, 2.0, 0, 3, 1, {}, {}, false, "2.000"},
        {"suffix after a blank", CellItemType::base, 12.0, 0, {}, {}, "%", {}, false, "12 %"},
        {"no value, custom text", CellItemType::base, {}, 0, {}, {}, {}, "n/a", false, "n/a"},
        {"no value, no custom text", CellItemType::base, {}, 0, {}, {}, {}, {}, false, ""},
        {"always positive with -3", CellItemType::base, -3.0, 0, {}, {}, {}, "n/a", true, "n/a"},
        {"NaN shows an empty cell", CellItemType::base, kNaN, 0, {}, {}, {}, "n/a", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With neither row nor column, the cell has just its own number and format to work from.
        CellItem cell({}, {});
        cell.setRealValue(c.value);
        cell.type = c.type;
        cell.tickSize = c.tickSize;
        // Filled by position. The two precisions share a type, so swapping them would still
        // compile.
        cell.editOwnFormat() = {c.suffix, c.minPrecision, c.maxPrecision, c.customString, c.alwaysPositive};
        EXPECT_EQ(cell.stringValue(), c.expected);
    }
}

TEST(CellItemTest, AlwaysPositiveNeverShowsTheNumber) {
    CellItem cell({}, {});
    // For a number below zero the flag drops the number altogether. Showing 3 without its sign
    // would mislead just as much, hence the search for the digit and not for the minus.
    cell.configure(-3, {}, {}, {}, {}, true);
    const auto text = cell.stringValue();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find('3'), std::string::npos) << *text;
}

// A cell given the same plain format again keeps its format as it is: the
// format it holds must be the plain one, whatever was done to it between.
TEST(CellItemTest, PlainConfigureAgainRestoresAFormatChangedBetween) {
    // The steps run on one cell, so each starts from the format the last one left; reordering them
    // would change what is tested.
    struct Step {
        const char* name;
        bool throughPlain; // configurePlain, else configure
        double value;
        bool alwaysPositive;
        std::optional<std::string> editedSuffix; // set through editOwnFormat after the step
        const char* text; // the cell's text after the step (and edit); none: not the number
    };
    const Step steps[] = {
        {"plain, signed", true, -3, false, {}, "-3"},
        {"the same again", true, -3, false, {}, "-3"},
        {"always positive hides the number", true, -3, true, {}, nullptr},
        {"back to signed", false, -3, false, {}, "-3"},
        {"a suffix edited in", true, 5, false, "USD", "5 USD"},
        {"plain again drops the suffix", true, 5, false, {}, "5"},
        {"edited, then configured", false, 6, false, "EUR", "6 EUR"},
        {"plain after configure", true, 6, false, {}, "6"},
    };
    DecimalCellItem cell({}, {});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.throughPlain) {
            cell.configurePlain(step.value, step.alwaysPositive);
        } else {
            cell.configure(step.value, {}, {}, {}, {}, step.alwaysPositive);
        }
        // Checked before the edit below, so a suffix edited in by the previous step must already
        // be gone at this point.
        EXPECT_EQ(cell.suffix(), std::nullopt);
        EXPECT_EQ(cell.ownFormat().alwaysPositiveValue, step.alwaysPositive);
        if (step.editedSuffix) {
            cell.editOwnFormat().suffix = step.editedSuffix;
        }
        // Marked stale by hand, so that the text below comes from the format just set even where
        // the number is the same as in the last step.
        cell.isNeedUpdate = true;
        if (step.text != nullptr) {
            EXPECT_EQ(cell.stringValue(), step.text);
        } else {
            EXPECT_EQ(cell.stringValue().value_or("").find('3'), std::string::npos);
        }
    }
    // Whichever way it came, the plain cell with another number is stale; the same number is not.
    cell.stringValue();
    // Taking the text cleared the flag, so these checks see what configurePlain does by itself: 6
    // again changes nothing, while 7 marks the cell stale and moves 6 into oldValue.
    cell.configurePlain(6, false);
    EXPECT_FALSE(cell.isNeedUpdate);
    cell.configurePlain(7, false);
    EXPECT_TRUE(cell.isNeedUpdate);
    EXPECT_EQ(cell.oldValue, 6);
    EXPECT_EQ(cell.direction, 1);
}

TEST(CellItemTest, ConfigureCutCutsToTheTick) {
    CellItem cell({}, {});
    cell.configureCut(1.2, 0.25, std::nullopt, false);
    EXPECT_EQ(cell.stringValue(), "1.00");
    cell.configureCut(-0.1, 0.25, std::nullopt, false);
    EXPECT_EQ(cell.stringValue(), "0.00");
}

TEST(CellItemTest, SetValueMarksStaleOnlyOnChange) {
    CellItem cell({}, {});
    cell.configure(5, 0, 2, std::string("USD"), {}, false);
    EXPECT_EQ(cell.stringValue(), "5 USD");
    cell.setValue(5, std::string("USD"));
    EXPECT_FALSE(cell.isNeedUpdate);
    // A new suffix is enough to make the cell stale, even with the number unchanged.
    cell.setValue(5, std::string("EUR"));
    EXPECT_TRUE(cell.isNeedUpdate);
    EXPECT_EQ(cell.suffix(), "EUR");
    cell.setValue(6, std::string("GBP"));
    EXPECT_EQ(cell.realValue(), 6);
    // In the last call the number moves to 6 while the suffix stays EUR; GBP is not taken.
    EXPECT_EQ(cell.suffix(), "EUR");
}

TEST(CellItemTest, DecimalCellRecordsTheDirectionOfTheLastStep) {
    DecimalCellItem cell({}, {});
    cell.setRealValue(10);
    cell.setRealValue(12);
    cell.setRealValue(11);
    // Of the steps 10, 12, 11, the old value is the number just before the current one, not the
    // first.
    EXPECT_EQ(cell.oldValue, 12);
    EXPECT_EQ(cell.direction, 1);
    EXPECT_EQ(cell.realValue(), 11);
}

TEST(CellItemTest, ColumnThatSuppliesTheDirectionKeepsIt) {
    auto column = std::make_shared<ColumnItem>("c", "C", 10);
    ValueWithDirection next{10.0, -1};
    // Captures next by reference, so assigning to it changes what the cell reads at its next
    // update.
    column->realValueWithDirection = [&next](const RowItem&) { return next; };
    auto row = std::make_shared<RowItem>();
    DecimalCellItem cell(row, column);
    EXPECT_TRUE(cell.update());
    EXPECT_EQ(cell.direction, -1);
    // Number and direction are the same as at the last update, so there is nothing to report.
    EXPECT_FALSE(cell.update());

    // A rise the column calls a fall stays a fall; the cell only remembers the value.
    next = {12.0, -1};
    EXPECT_TRUE(cell.update());
    next = {13.0, -1};
    EXPECT_TRUE(cell.update());
    EXPECT_EQ(cell.direction, -1);
    EXPECT_EQ(cell.oldValue, 12);
    EXPECT_EQ(cell.realValue(), 13);

    // With a text function the number and direction are taken while formatting.
    column->stringValue = [](const RowItem&) { return std::optional<std::string>("text"); };
    next = {14.0, 1};
    // Set by hand because update is not called here: stringValue has to fetch the number and
    // direction itself while it produces the text.
    cell.isNeedUpdate = true;
    EXPECT_EQ(cell.stringValue(), "text");
    EXPECT_EQ(cell.realValue(), 14);
    EXPECT_EQ(cell.direction, 1);
}

TEST(CellItemTest, ButtonImagesFollowTheCellsState) {
    struct ImageCase {
        bool isActive;
        bool isFocused;
        const char* expected;
    };
    ButtonCellItem cell({}, {});
    // The name is a stem to which the state adds the ending. Focus counts only in an active
    // button, so an inactive one gives closeDefault either way.
    cell.imgName = "close";
    for (const auto& c : std::vector<ImageCase>{{false, false, "closeDefault"},
                                                {false, true, "closeDefault"},
                                                {true, false, "closeHover"},
                                                {true, true, "closeActive"}}) {
        cell.isActive = c.isActive;
        cell.isFocused = c.isFocused;
        EXPECT_EQ(cell.imageName(), c.expected);
    }
    // Without the image in the resources nothing is drawn.
    EXPECT_TRUE(cell.image().isNull());

    ComboBoxCellItem combo({}, {});
    EXPECT_EQ(combo.imgArrSize, QSizeF(8, 5));
    EXPECT_EQ(combo.selectedIndex, 0);
    EXPECT_FALSE(combo.items.has_value());
    EXPECT_FALSE(combo.tappedAction);
    EXPECT_TRUE(combo.isNeedUpdate);
}

TEST(CellItemTest, CheckBoxClickNeverReachesTheMixedState) {
    test::tablesApplication();
    CheckBoxCell box;
    // The mixed state can still be set from code. A plain tristate QCheckBox goes from unchecked
    // to mixed on a click, which is the step ruled out here.
    box.setTristate(true);
    for (const auto& [from, to] :
         std::vector<std::pair<Qt::CheckState, Qt::CheckState>>{{Qt::PartiallyChecked, Qt::Checked},
                                                                {Qt::Checked, Qt::Unchecked},
                                                                {Qt::Unchecked, Qt::Checked}}) {
        box.setCheckState(from);
        box.click();
        EXPECT_EQ(box.checkState(), to);
    }
}

TEST(CellItemTest, OrderedDictionaryChangesEveryEntryOfAKey) {
    OrderedDictionary<int> dictionary;
    dictionary.append("a", 1);
    dictionary.append("b", 2);
    dictionary.append("a", 3);
    // A key may occur more than once. Setting a writes 9 to both of its entries, an empty value
    // leaves b at 2, and the unknown key c is added at the end.
    dictionary.setValue("a", 9);
    EXPECT_EQ(dictionary.values(), (std::vector<int>{9, 2, 9}));
    dictionary.setValue("b", std::nullopt);
    dictionary.setValue("c", 4);
    EXPECT_EQ(dictionary.values(), (std::vector<int>{9, 2, 9, 4}));
    // One entry in both lists: a change is seen through either.
    std::swap(dictionary.entries[0], dictionary.entries[3]);
    dictionary.entry("b")->value = 7;
    EXPECT_EQ(dictionary.defaultEntries[1]->value, 7);
    // After the swap, entries reads c, b, a, a, so the first a is found at index 2, while
    // defaultEntries keeps the order of appending. An unknown key gives null.
    EXPECT_EQ(dictionary.entry("a"), dictionary.entries[2]);
    EXPECT_EQ(dictionary.defaultEntries[0]->key, "a");
    EXPECT_EQ(dictionary.entry("none"), nullptr);
}

TEST(CellItemTest, ConstantColumnIsComputedOnce) {
    auto column = std::make_shared<ColumnItem>("c", "C", 10);
    int calls = 0;
    column->isConstant = true;
    column->stringValue = [&calls](const RowItem&) {
        ++calls;
        return std::optional<std::string>("x");
    };
    auto row = std::make_shared<RowItem>();
    CellItem cell(row, column);
    EXPECT_EQ(cell.stringValue(), "x");
    // The count is taken after the first text, so the test does not fix how often building it
    // calls the function; it forbids further calls.
    const int before = calls;
    EXPECT_FALSE(cell.update());
    EXPECT_EQ(calls, before);
}

TEST(CellItemTest, UpdateReportsOnlyAMovedNumber) {
    auto column = std::make_shared<ColumnItem>("c", "C", 10);
    double price = 1;
    // Reads the local price anew at each call, so the test moves the number by assigning to it.
    column->realValue = [&price](const RowItem&) { return std::optional<double>(price); };
    auto row = std::make_shared<RowItem>();
    CellItem cell(row, column);
    EXPECT_TRUE(cell.update());
    EXPECT_EQ(cell.stringValue(), "1");
    EXPECT_FALSE(cell.update());
    price = 2;
    EXPECT_TRUE(cell.update());
    EXPECT_TRUE(cell.isNeedUpdate);
    EXPECT_EQ(cell.stringValue(), "2");
    // The cell does not keep its row alive, so this ends the row. Update then has nothing to read
    // and reports no change.
    row.reset();
    EXPECT_FALSE(cell.update());
}

TEST(CellItemTest, ColumnsAreNumberedInCreationOrder) {
    ColumnsDictionary columns;
    for (const char* id : {"a", "b", "c"}) {
        columns.append(std::make_shared<ColumnItem>(id, id, 10));
    }
    // Turns a, b, c into b, c, a in the shown order. The default order still starts with a, and
    // the tags stay with their columns.
    columns.move(0, 2);
    EXPECT_EQ(columns.orderedColumns()[0]->identifier, "b");
    EXPECT_EQ(columns.dictionary.defaultEntries[0]->key, "a");
    EXPECT_EQ(columns.column("a")->tag, 0);
    EXPECT_EQ(columns.column("c")->tag, 2);

    // The user's order, stable for equal orders.
    columns.column("c")->columnOrder = 0;
    columns.column("a")->columnOrder = 1;
    columns.column("b")->columnOrder = 1;
    columns.sortByColumnOrder();
    std::vector<std::string> order;
    for (const auto& column : columns.orderedColumns()) {
        order.push_back(column->identifier);
    }
    // c has order 0 and comes first. a and b tie at 1, and b has stood before a since the move, so
    // the stable sort keeps b ahead.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(columns.dictionary.defaultEntries[0]->key, "a");
}

} // namespace
} // namespace quantelo
