/*
 * Covers table columns from two sides, their settings and their colours. getProperties gives a
 * check box that shows or hides the column, with child editors beneath it for columns that have
 * them; setting one writes to the column, which can then tell its delegate. For colours, a column
 * is asked about a cell and answers from its mode, the cell's numbers and the theme read at that
 * moment. The theme reader is shared between tests, so the test that installs it clears it at the
 * end.
 */
#include "../../TableTestSupport.h"

#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/ColorCellItem.h"
#include "tables/engine/model/ColorColumnItem.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "theme/ColorTheme.h"

#include <gtest/gtest.h>

#include <QObject>

namespace quantelo {
namespace {

// Logs what a column reports. The hidden values are kept in order and appearance changes are
// counted, so a missing call can be told from a doubled one.
class RecordingColumnDelegate : public ColumnItemDelegate {
public:
    void columnHiddenDidChange(ColumnItem& /*column*/, bool isHidden) override {
        hiddenCalls.push_back(isHidden);
    }
    void columnAppearanceDidChange(ColumnItem& /*column*/) override { ++appearanceCalls; }

    std::vector<bool> hiddenCalls;
    int appearanceCalls = 0;
};

// Expects the column to offer exactly one property. An empty list or a property of another kind
// gives null, which the callers assert against.
std::shared_ptr<CheckListDynProperty> checkBoxOf(ColumnItem& column) {
    const auto properties = column.getProperties();
    EXPECT_EQ(properties.size(), 1U);
    return properties.empty() ? nullptr : std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
}

// Looks through the direct children and takes the first with the key. Null means that the key is
// absent or its child is of another kind, since the pointer cast fails without throwing.
template <typename Kind>
std::shared_ptr<Kind> childKeyed(const CheckListDynProperty& group, const std::string& key) {
    for (const auto& child : group.properties) {
        if (child->key == key) {
            return std::dynamic_pointer_cast<Kind>(child);
        }
    }
    return nullptr;
}

TEST(ColumnItemTest, HiddenOrUnavailableColumnsAndTheSettingsCheckBox) {
    test::tablesApplication();
    struct Case {
        const char* name;
        bool hidden;
        bool available;
        bool tick;
        bool hiddenAfter;
        std::vector<bool> delegateCalls;
    };
    // An unavailable column is hidden whatever its own flag says, and ticking the box cannot show
    // it. If the tick does change the box, the delegate is still called, but with true, because
    // the column remains hidden.
    const Case cases[] = {
        {"hidden, ticked: shows", true, true, true, false, {false}},
        {"unavailable, ticked: stays hidden", false, false, true, true, {}},
        {"unavailable and hidden, ticked: stays hidden", true, false, true, true, {true}},
        {"shown, unticked: hides", false, true, false, true, {true}},
        {"hidden, unticked again: nothing", true, true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto column = std::make_shared<ColumnItem>("panel.column", c.hidden, c.available, Qt::AlignLeft,
                                                   ColumnFilterType::none, false);
        EXPECT_EQ(column->hidden, c.hidden || !c.available);
        EXPECT_EQ(column->localizabeStringKey, "panel.column");
        // This constructor is given no width, so the column has to arrive at one itself, no
        // smaller than the minimum.
        EXPECT_GE(column->width, ColumnItem::minimumWidth);
        RecordingColumnDelegate delegate;
        QObject lifetime;
        column->setColumnItemDelegate(&delegate, &lifetime);
        const auto box = checkBoxOf(*column);
        ASSERT_NE(box, nullptr);
        // The box starts from the hidden argument, not from column->hidden: an unavailable column
        // made with hidden false has a ticked box although it is not shown.
        EXPECT_EQ(box->value(), !c.hidden);
        box->setValue(c.tick);
        EXPECT_EQ(column->hidden, c.hiddenAfter);
        // Setting the box to the value it already has makes no call, as in the second and the last
        // case.
        EXPECT_EQ(delegate.hiddenCalls, c.delegateCalls);
    }
}

TEST(ColumnItemTest, SettingsKeysOfSecondaryColumnsAndAppearanceChanges) {
    test::tablesApplication();
    for (const bool secondary : {false, true}) {
        SCOPED_TRACE(secondary);
        auto column = std::make_shared<DecimalColumnItem>("panel.bid", false, true, Qt::AlignRight,
                                                          ColumnFilterType::none, false);
        // Set before the properties are asked for, because their keys depend on it.
        column->isSecondary = secondary;
        RecordingColumnDelegate delegate;
        QObject lifetime;
        column->setColumnItemDelegate(&delegate, &lifetime);
        const auto box = checkBoxOf(*column);
        ASSERT_NE(box, nullptr);
        const std::string suffix = secondary ? ".secondary" : "";
        EXPECT_EQ(box->key, "panel.bid" + suffix);
        EXPECT_EQ(box->groupID, EPropertyGroupID::column);
        std::vector<std::string> keys;
        for (const auto& child : box->properties) {
            keys.push_back(child->key.value_or(""));
        }
        // Alignment and column colours are keyed apart for a secondary column, while the three
        // value-colouring keys are the same for both kinds. The first child has no key text, hence
        // the empty string in front.
        EXPECT_EQ(keys, (std::vector<std::string>{"", "property.ContentAlignment" + suffix,
                                                  "property.columnColors" + suffix, "property.ColouringMode",
                                                  "property.valueUpColors", "property.valueDownColors"}));

        // Alignment and column colours tell the delegate; an absent colour changes nothing.
        childKeyed<AlignmentDynProperty>(*box, "property.ContentAlignment" + suffix)
            ->setValue(TextAlignment::center);
        EXPECT_EQ(column->alignment, Qt::AlignHCenter);
        const auto colours = childKeyed<ColorDoubleDynProperty>(*box, "property.columnColors" + suffix);
        colours->setValue2(KXColor(Qt::magenta));
        // In this editor the second value is the text colour and the first the background.
        EXPECT_EQ(column->textColor.light, QColor(Qt::magenta));
        colours->setValue1(std::nullopt);
        EXPECT_EQ(column->backgroundColor.light.alpha(), 0);
        // One call for the alignment and one for the text colour. The absent background colour
        // adds none, and the background stays fully transparent.
        EXPECT_EQ(delegate.appearanceCalls, 2);
    }
}

TEST(ColumnItemTest, DecimalCellsColourByDifferenceAndSign) {
    test::tablesApplication();
    auto column = std::make_shared<DecimalColumnItem>("amount", "Amount", 100);
    EXPECT_EQ(column->coloringMode, ColoringMode::none);
    column->increaseTextColor = KXColor(Qt::green);
    column->decreaseTextColor = KXColor(Qt::red);
    column->increaseBackgroundColor = KXColor(Qt::darkGreen);
    column->decreaseBackgroundColor = KXColor(Qt::darkRed);
    const auto row = std::make_shared<RowItem>();
    struct Case {
        const char* name;
        ColoringMode mode;
        std::optional<double> value;
        std::optional<double> old;
        std::optional<int> direction;
        std::optional<QColor> text;
        std::optional<QColor> background;
    };
    // In difference mode a given direction wins over the numbers: 5 to 9 with -1 counts as a fall.
    // Without a direction the old value decides, and then the text alone is coloured, so 5 to 7
    // gives green on no background. In sign mode just the number's own sign counts: -0.5 is red
    // even with direction 1, and 0 has no colour. A missing number is not coloured.
    const Case cases[] = {
        {"uncoloured", ColoringMode::none, 7.0, 5.0, 1, {}, {}},
        {"no direction, no old value", ColoringMode::difference, 7.0, {}, {}, {}, {}},
        {"5 to 7 without direction", ColoringMode::difference, 7.0, 5.0, {}, QColor(Qt::green), {}},
        {"equal values", ColoringMode::difference, 5.0, 5.0, {}, {}, {}},
        {"a fall by direction", ColoringMode::difference, 9.0, 5.0, -1, QColor(Qt::red), QColor(Qt::darkRed)},
        {"no value", ColoringMode::difference, {}, 5.0, 1, {}, {}},
        {"sign of 0", ColoringMode::sign, 0.0, {}, {}, {}, {}},
        {"sign of -0.5", ColoringMode::sign, -0.5, {}, 1, QColor(Qt::red), QColor(Qt::darkRed)},
        {"sign of 3", ColoringMode::sign, 3.0, {}, {}, QColor(Qt::green), QColor(Qt::darkGreen)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        column->coloringMode = c.mode;
        DecimalCellItem cell(row, column);
        // Calls the base version by name, so that DecimalCellItem does not set the old value and
        // direction itself; the case puts in both by hand below.
        cell.CellItem::setRealValue(c.value);
        cell.oldValue = c.old;
        cell.direction = c.direction;
        EXPECT_EQ(column->textColorForCell(cell), c.text);
        EXPECT_EQ(column->backgroundColorForCell(cell), c.background);
    }

    // One-colour columns keep their colour whatever the mode and value.
    auto fixed = std::make_shared<ColorForColumnItem>("fixed", "Fixed", 100);
    fixed->changeTextColor = KXColor(Qt::cyan);
    auto informative = std::make_shared<InformativeColumnItem>("info", "Info", 100);
    informative->changeTextColor = KXColor(Qt::cyan);
    for (const ColumnItem* oneColour :
         {static_cast<ColumnItem*>(fixed.get()), static_cast<ColumnItem*>(informative.get())}) {
        // The cell belongs to the decimal column and has no number, which shows that neither
        // matters to a one-colour column.
        DecimalCellItem cell(row, column);
        EXPECT_EQ(oneColour->textColorForCell(cell), QColor(Qt::cyan));
    }
    EXPECT_EQ(informative->typeFor(*row), InformativeColumnType::info);
}

TEST(ColumnItemTest, ColouringNoneHidesAndDisablesTheUpAndDownEditors) {
    test::tablesApplication();
    auto column = std::make_shared<DecimalColumnItem>("amount", "Amount", 100);
    column->increaseBackgroundColor = KXColor(Qt::yellow);
    const auto box = checkBoxOf(*column);
    ASSERT_NE(box, nullptr);
    const auto mode = childKeyed<PopUpDynProperty>(*box, "property.ColouringMode");
    const auto up = childKeyed<ColorDoubleDynProperty>(*box, "property.valueUpColors");
    const auto down = childKeyed<ColorDoubleDynProperty>(*box, "property.valueDownColors");
    ASSERT_TRUE(mode && up && down);
    // As with the column colours, value 1 is the background and value 2 the text. The yellow shows
    // up because it was set before the properties were built.
    EXPECT_EQ(up->value1()->light, QColor(Qt::yellow));
    EXPECT_EQ(up->value2()->light, column->increaseTextColor.light);
    // Looks at both editors and both flags, since a hidden editor must be disabled too.
    const auto expectShown = [&](bool shown) {
        for (const auto& editor : {up, down}) {
            EXPECT_EQ(editor->hidden(), !shown);
            EXPECT_EQ(editor->enable(), shown);
        }
    };
    // The mode of a new column is none, so the editors start out hidden.
    expectShown(false);
    struct Step {
        int index;
        ColoringMode mode;
        bool shown;
    };
    // Index 0 is none, 1 is difference and 2 is sign. Index 7 lies past these; it is tried right
    // after sign and the mode is still sign, so the order of the steps counts.
    for (const Step step : {Step{2, ColoringMode::sign, true}, Step{7, ColoringMode::sign, true},
                            Step{0, ColoringMode::none, false}, Step{1, ColoringMode::difference, true}}) {
        SCOPED_TRACE(step.index);
        mode->closure(step.index);
        EXPECT_EQ(column->coloringMode, step.mode);
        expectShown(step.shown);
    }
    up->setValue2(KXColor(Qt::blue));
    EXPECT_EQ(column->increaseTextColor.light, QColor(Qt::blue));
}

TEST(ColumnItemTest, TheDarkThemeTakesTheDarkHalves) {
    test::tablesApplication();
    auto column = std::make_shared<DecimalColumnItem>("amount", "Amount", 100);
    column->coloringMode = ColoringMode::sign;
    // The light and dark halves are given different colours, so that the answer shows which one
    // was taken.
    column->increaseTextColor.light = Qt::green;
    column->increaseTextColor.dark = Qt::darkGreen;
    DecimalCellItem cell(std::make_shared<RowItem>(), column);
    // A number above zero in sign mode picks the increase colours.
    cell.setRealValue(1);
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        // Column and cell are not touched between the rounds, so the theme has to be read when the
        // colour is asked for, not when the column is made.
        installColorThemeReader([theme] { return theme; });
        EXPECT_EQ(column->textColorForCell(cell),
                  theme == ColorTheme::dark ? QColor(Qt::darkGreen) : QColor(Qt::green));
    }
    // Takes the reader out again; otherwise later tests would go on getting the dark halves.
    installColorThemeReader({});
}

TEST(ColumnItemTest, SeparatorsAndTheRowSeparatorsCheckBox) {
    test::tablesApplication();
    const auto separator = std::make_shared<RowItemSeparator>();
    EXPECT_EQ(separator->identifier, ColumnItem::separatorIdentifier);
    EXPECT_FALSE(separator->hidden);
    const auto properties = separator->getProperties();
    ASSERT_EQ(properties.size(), 1U);
    const auto box = std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->groupID, EPropertyGroupID::row);
    EXPECT_TRUE(box->properties.empty());
    // Unticking hides the separator as it hides a column, though its box is in the row group and
    // has no child editors.
    box->setValue(false);
    EXPECT_TRUE(separator->hidden);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

TEST(ColorColumnItemTest, ItsCellsAreColourCellsWithoutAColour) {
    auto column = std::make_shared<ColorColumnItem>("color", "Colour", 60);
    auto row = std::make_shared<RowItem>();
    // The column is passed to its own method as a shared pointer, which gives the new cell
    // something to refer back to.
    const std::shared_ptr<CellItem> cell = column->makeCellItem(row, column);
    const auto* colourCell = dynamic_cast<const ColorCellItem*>(cell.get());
    ASSERT_NE(colourCell, nullptr);
    // An empty optional means that no colour has been set, which is not the same as holding a
    // default colour.
    EXPECT_FALSE(colourCell->presetColor.has_value());
    // Both links are weak: lock gives the objects back as long as the test's own pointers keep
    // them alive.
    EXPECT_EQ(colourCell->columnItem.lock(), column);
    EXPECT_EQ(colourCell->rowItem.lock(), row);
}

} // namespace
} // namespace quantelo
