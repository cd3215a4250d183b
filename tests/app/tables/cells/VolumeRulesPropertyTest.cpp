/*
 * Checks a property that holds a list of volume colouring rules, together with the table that
 * edits it. Edits start in a cell or a segment action, pass through the table into coloringRules
 * and come out at the handler, which the fixture logs in heard. A copied value changes the
 * property and reaches the handler, but does not go on to the open table. Encoding and decoding
 * are tested on the same kind of list, and one test saves a picture of three rules in each theme.
 */
#include "../TableTestSupport.h"

#include "properties/kinds/ColoringMethodVolumeTableDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "tables/cells/ColoringMethodVolumeCell.h"
#include "tables/cells/TablePropertyEditors.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

using Rules = std::vector<ColoringRule>;

// The application object has to exist before a widget is made, and the editors are installed up
// front because editorOf asks the property for its table.
class VolumeRulesPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::tablesApplication();
        installTablePropertyEditors();
    }

    // The handler captures the fixture and appends the list it is given, so a property built here
    // must not outlive the fixture.
    std::shared_ptr<ColoringMethodVolumeTableDynProperty> rulesProperty(Rules rules) {
        return std::make_shared<ColoringMethodVolumeTableDynProperty>(
            std::move(rules), [this](const Rules& list) { heard.push_back(list); });
    }

    static ColoringMethodVolumeTable& editorOf(DynProperty& property) {
        auto* table = dynamic_cast<ColoringMethodVolumeTable*>(property.presentationView());
        EXPECT_NE(table, nullptr);
        return *table;
    }

    // Null when the row has no cell widget or one of another kind, since a dynamic_cast of null
    // gives null.
    static ColoringMethodVolumeCell* cellAt(ColoringMethodVolumeTable& table, int row) {
        return dynamic_cast<ColoringMethodVolumeCell*>(table.tableView()->cellWidget(row, 0));
    }

    static ColoringRule rule(ComparationType type, const char* condition) {
        return {type, condition, QColor(Qt::black), QColor(Qt::white)};
    }

    // One entry per handler call, oldest first, each a whole list and not a single change.
    // GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<Rules> heard;
};

TEST_F(VolumeRulesPropertyTest, AnAddedRuleIsSelectedAndEditsReachTheProperty) {
    auto property = rulesProperty({});
    EXPECT_EQ(property->key, "ColoringMethodVolumeTableDynProperty");
    EXPECT_EQ(property->height, 130);
    EXPECT_FALSE(property->centeredLabel);
    ColoringMethodVolumeTable& table = editorOf(*property);
    EXPECT_EQ(table.width(), 330);
    EXPECT_EQ(table.numberOfRows(), 0);
    EXPECT_TRUE(heard.empty());

    // The flag false asks for a new row, true for removal of the selected one.
    table.segmentAction(*table.tableView(), false);
    ASSERT_EQ(table.numberOfRows(), 1);
    EXPECT_EQ(table.selectedRow(), 0);
    ColoringMethodVolumeCell* cell = cellAt(table, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rulePopUp->currentText(), QStringLiteral("="));
    EXPECT_EQ(cell->conditionCounter->value, Decimal::zero());
    // One call for the added row; opening the editor made none. The default rule's condition is an
    // empty text although its counter shows zero.
    ASSERT_EQ(heard.size(), 1U);
    ASSERT_EQ(heard[0].size(), 1U);
    EXPECT_EQ(heard[0][0].condition, "");
    EXPECT_EQ(heard[0][0], ColoringRule::makeDefault());
    EXPECT_EQ(property->coloringRules, heard[0]);

    cell->stripeTextFieldValueChanged(*cell->conditionCounter, Decimal::fromString("1500"));
    cell->rulePopUp->setCurrentIndex(2);
    ASSERT_FALSE(heard.empty());
    // The last list carries both edits: changing the comparison must not drop the 1500 set just
    // before. Index 2 of the pop-up is greater, yet it is stored as 3, so the menu position is not
    // the stored number.
    EXPECT_EQ(heard.back()[0].comparationType, ComparationType::greater);
    EXPECT_EQ(heard.back()[0].condition, "1500");
    nlohmann::json out;
    property->encode(out);
    EXPECT_EQ(out["coloringRules"][0]["comparationType"], 3);
    EXPECT_EQ(out["coloringRules"][0]["condition"], "1500");
    EXPECT_EQ(out["key"], "ColoringMethodVolumeTableDynProperty");
}

TEST_F(VolumeRulesPropertyTest, RemovingSelectsTheRowAboveOrTheNewFirst) {
    struct Case {
        const char* what;
        int rules;
        int selected;
        int left;
        int selectedAfter;
    };
    // The numbers are the starting count, the selected row, the rows left and the row selected
    // afterwards. Removing row 2 of three selects row 1, and removing row 0 selects the new row 0.
    // A selection of -1 means none, and then nothing is removed.
    const Case cases[] = {
        {"the first of three", 3, 0, 2, 0},
        {"the last of three", 3, 2, 2, 1},
        {"the only one", 1, 0, 0, -1},
        {"none selected", 2, -1, 2, -1},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the log of the case before has to go, or the call count
        // below would add up.
        heard.clear();
        Rules rules;
        for (int index = 0; index < c.rules; ++index) {
            rules.push_back(rule(ComparationType::less, std::to_string(100 * (index + 1)).c_str()));
        }
        auto property = rulesProperty(rules);
        ColoringMethodVolumeTable& table = editorOf(*property);
        if (c.selected >= 0) {
            table.selectRow(c.selected);
        }
        table.segmentAction(*table.tableView(), true);
        EXPECT_EQ(table.numberOfRows(), c.left) << c.what;
        EXPECT_EQ(table.selectedRow(), c.selectedAfter) << c.what;
        EXPECT_EQ(property->coloringRules.size(), static_cast<std::size_t>(c.left)) << c.what;
        // A removal reports once. Selecting a row reports nothing, and neither does a removal with
        // no row selected.
        EXPECT_EQ(heard.size(), c.selected >= 0 ? 1U : 0U) << c.what;
    }
}

TEST_F(VolumeRulesPropertyTest, ACopyReachesTheHandlerAndLeavesTheEditorAlone) {
    const Rules rules{rule(ComparationType::greater, "1000"), rule(ComparationType::less, "10")};
    auto property = rulesProperty(rules);
    ColoringMethodVolumeTable& table = editorOf(*property);
    // The source of the copy has no handler of its own here, so what arrives in heard comes from
    // the property under test.
    ColoringMethodVolumeTableDynProperty same(rules);
    property->copyValue(same);
    EXPECT_EQ(heard, std::vector<Rules>{rules}) << "an equal list is handed on too";
    ColoringMethodVolumeTableDynProperty other(Rules{rule(ComparationType::equal, "5")});
    property->copyValue(other);
    // From here the property has one rule while its table still shows two rows.
    EXPECT_EQ(property->coloringRules, other.coloringRules);
    EXPECT_EQ(table.numberOfRows(), 2) << "the open editor keeps its rows";

    // Stored and read back through the class table; a rule without one of
    // its keys fails the whole entry.
    nlohmann::json stored;
    property->encode(stored);
    const DynPropertyEncoder read = DynPropertyEncoder::fromJson(
        {{"type", "ColoringMethodVolumeTableDynProperty"}, {"dynProperty", stored}});
    // The type name in the entry picks the class to decode, so the result comes back as a general
    // property and has to be cast.
    const auto* decoded = dynamic_cast<const ColoringMethodVolumeTableDynProperty*>(read.dynProperty.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->coloringRules, other.coloringRules);
    // Changed as a copy, since the complete entry is needed for the next check, where the whole
    // list is taken away.
    nlohmann::json missing = stored;
    missing["coloringRules"][0].erase("backgroundColor");
    EXPECT_EQ(ColoringMethodVolumeTableDynProperty::decode(missing), nullptr);
    stored.erase("coloringRules");
    EXPECT_EQ(ColoringMethodVolumeTableDynProperty::decode(stored), nullptr);
}

TEST_F(VolumeRulesPropertyTest, PictureOfThreeRulesInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        // Property and table are made anew in each round, after the theme has been applied, so the
        // dark picture does not reuse the light round's widgets.
        auto property =
            rulesProperty({{ComparationType::greater, "1000", QColor(Qt::white), QColor(0, 120, 60)},
                           {ComparationType::lessThanOrEqual, "10", QColor(Qt::black), QColor(250, 220, 120)},
                           rule(ComparationType::equal, "")});
        ColoringMethodVolumeTable& table = editorOf(*property);
        table.selectRow(1);
        table.show();
        const QImage picture = table.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const std::string name =
            std::string("volume-rules-three-") + (theme == ColorTheme::dark ? "dark" : "light") + ".png";
        picture.save(QString::fromStdString((test::tablesArtefactFolder() / name).string()));
        // The counter shows an empty condition as zero, but that zero must not be written back, or
        // opening the editor would change a rule nobody edited.
        EXPECT_EQ(cellAt(table, 2)->conditionCounter->value, Decimal::zero());
        EXPECT_EQ(cellAt(table, 2)->rule.condition, "") << "an empty condition stays empty in the rule";
    }
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
