/*
 * Tests the property that holds source colouring rules together with the table editor it presents:
 * adding and removing rows, what the pop-ups offer, copying, the stored form, and pictures in two
 * themes. A change made in a cell or with the table's segments reaches the property, whose handler
 * appends the whole rule list to heard. The size of heard thus tells a reported change from a
 * silent step, and its last entry shows the state after the latest change.
 */
#include "../TableTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/editors/KXColorWell.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "tables/cells/ColoringMethodSourceCell.h"
#include "tables/cells/TablePropertyEditors.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using Rules = std::vector<ColoringRule>;
using Names = std::vector<std::string>;

class SourceRulesPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::tablesApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The editors are installed before a test asks a property for its presentationView.
        installTablePropertyEditors();
    }

    std::shared_ptr<ColoringMethodSourceTableDynProperty> rulesProperty(Rules rules, Names names) {
        // The handler captures the fixture, so a property must not outlive its test. Properties
        // made in the same test report into the same heard list.
        return std::make_shared<ColoringMethodSourceTableDynProperty>(
            std::move(rules), std::move(names), [this](const Rules& list) { heard.push_back(list); });
    }

    static ColoringMethodSourceTable& editorOf(DynProperty& property) {
        // The property must present a ColoringMethodSourceTable, as the returned reference relies
        // on this cast.
        auto* table = dynamic_cast<ColoringMethodSourceTable*>(property.presentationView());
        EXPECT_NE(table, nullptr);
        return *table;
    }

    static ColoringMethodSourceCell* cellAt(ColoringMethodSourceTable& table, int row) {
        // Gives null when the row does not exist or holds another kind of widget, so callers can
        // check for a missing cell.
        return dynamic_cast<ColoringMethodSourceCell*>(table.tableView()->cellWidget(row, 0));
    }

    static QStringList items(const QComboBox& box) {
        QStringList list;
        for (int i = 0; i < box.count(); ++i) {
            list << box.itemText(i);
        }
        return list;
    }

    // Black text and a white background are filled in, so a test names a colour only where it
    // matters.
    static ColoringRule rule(ComparationType type, const char* source, QColor back = QColor(Qt::white)) {
        return {type, source, QColor(Qt::black), back};
    }

    std::vector<Rules> heard;
};

TEST_F(SourceRulesPropertyTest, AddingAndRemovingAndWhatARowOffers) {
    // No sources: empty pop-ups and an empty condition read back.
    auto property = rulesProperty({}, {});
    EXPECT_EQ(property->key, "ColoringMethodSourceTableDynProperty");
    EXPECT_EQ(property->title, "Source condition");
    EXPECT_EQ(property->height, 130);
    EXPECT_FALSE(property->centeredLabel);
    ColoringMethodSourceTable& table = editorOf(*property);
    EXPECT_EQ(table.size(), QSize(330, 130));
    EXPECT_EQ(table.selectedRow(), -1);

    table.segmentAction(*table.tableView(), false);
    ASSERT_EQ(table.numberOfRows(), 1);
    // The new row is selected at once. That matters for the pop-up change further down, since an
    // edit is taken over only for the selected row.
    EXPECT_EQ(table.selectedRow(), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], Rules{ColoringRule::makeDefault()});
    ColoringMethodSourceCell* cell = cellAt(table, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(table.heightOfRow(0), 32);
    // With no sources there is nothing to choose, so the pop-up shows its placeholder and the rule
    // reads back an empty condition.
    EXPECT_EQ(cell->conditionPopUp->count(), 0);
    EXPECT_EQ(cell->conditionPopUp->placeholderText(), QStringLiteral("None"));
    EXPECT_EQ(items(*cell->rulePopUp), (QStringList{"=", "!="})) << "never >=, >, <= or <";
    EXPECT_EQ(cell->rulePopUp->currentText(), QStringLiteral("="));
    // Index 1 is "!=", so the list reported next must hold notEqual, with the condition still
    // empty.
    cell->rulePopUp->setCurrentIndex(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1][0].comparationType, ComparationType::notEqual);
    EXPECT_EQ(heard[1][0].condition, "");

    // Removing the only rule: none left, none selected.
    table.segmentAction(*table.tableView(), true);
    // The table, the handler and the property must all agree that the list is now empty.
    EXPECT_EQ(table.numberOfRows(), 0);
    EXPECT_EQ(table.selectedRow(), -1);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[2].empty());
    EXPECT_TRUE(property->coloringRules.empty());
    table.segmentAction(*table.tableView(), true);
    EXPECT_EQ(heard.size(), 3u) << "nothing selected: nothing removed";

    // Sources sorted by code point in the pop-up, kept as given; a rule
    // shows its comparison and source; one not offered selects nothing.
    heard.clear();
    // This second property also reports into heard, which is why the list was cleared just before.
    // Its rules name two sources that are offered, NYSE and ARCA, and one that is not, OTC.
    auto named = rulesProperty({rule(ComparationType::notEqual, "NYSE"), rule(ComparationType::equal, "OTC"),
                                rule(ComparationType::equal, "ARCA")},
                               {"NYSE", "arca", "ARCA", "Ärca"});
    ColoringMethodSourceTable& sources = editorOf(*named);
    ColoringMethodSourceCell* first = cellAt(sources, 0);
    ASSERT_NE(first, nullptr);
    // Code point order puts capitals before small letters and accented letters after both: A is
    // 65, N is 78, a is 97 and Ä is 196. The pop-up's order therefore differs from that of
    // sourcesNames, and an index into one does not fit the other.
    EXPECT_EQ(items(*first->conditionPopUp), (QStringList{"ARCA", "NYSE", "arca", "Ärca"}));
    EXPECT_EQ(first->sourcesNames, (Names{"NYSE", "arca", "ARCA", "Ärca"}));
    EXPECT_EQ(first->rulePopUp->currentText(), QStringLiteral("!="));
    EXPECT_EQ(first->conditionPopUp->currentText(), QStringLiteral("NYSE"));
    // Row 1 holds OTC, which is not among the names. The pop-up selects nothing, while the rule
    // keeps its source.
    EXPECT_EQ(cellAt(sources, 1)->conditionPopUp->currentIndex(), -1);
    EXPECT_TRUE(heard.empty()) << "showing rules tells nobody";
    // Remove selects the last row afterwards.
    sources.selectRow(0);
    // Removing row 0 of NYSE, OTC and ARCA leaves OTC and ARCA, and the selection moves to row 1,
    // the last. Row 0 has to be selected again before its pop-up is edited.
    sources.segmentAction(*sources.tableView(), true);
    EXPECT_EQ(sources.selectedRow(), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].front().condition, "OTC") << "a source not offered stays until edited";
    sources.selectRow(0);
    // The pop-up of the OTC rule stands at -1, so index 0 is a real change. It picks ARCA, the
    // first name in sorted order, and replaces OTC.
    cellAt(sources, 0)->conditionPopUp->setCurrentIndex(0);
    EXPECT_EQ(heard.back().front().condition, "ARCA");
}

TEST_F(SourceRulesPropertyTest, CopiesStoredFormAndCaptions) {
    const Rules three{rule(ComparationType::equal, "NYSE", QColor(10, 20, 30)),
                      rule(ComparationType::notEqual, "ARCA"), rule(ComparationType::equal, "")};
    auto property = rulesProperty({rule(ComparationType::equal, "OTC")}, {"OTC", "NYSE"});
    ColoringMethodSourceTableDynProperty other(three, {"ELSEWHERE"});
    // Only the rules are taken over, with a single report to the handler. The property keeps its
    // own source names and does not pick up those of the other one.
    property->copyValue(other);
    EXPECT_EQ(property->coloringRules, three);
    EXPECT_EQ(heard, std::vector<Rules>{three});
    EXPECT_EQ(property->sourcesNames, (Names{"OTC", "NYSE"}));
    property->copyValue(DynProperty(DynProperty::Init{}));
    EXPECT_EQ(heard.size(), 1u) << "another kind is ignored";

    nlohmann::json stored;
    property->encode(stored);
    EXPECT_EQ(stored["coloringRules"].size(), 3u);
    EXPECT_EQ(stored["key"], "ColoringMethodSourceTableDynProperty");
    // The stored fields are wrapped for reading: type names the kind of property to decode, and
    // dynProperty carries its fields.
    const DynPropertyEncoder read = DynPropertyEncoder::fromJson(
        {{"type", "ColoringMethodSourceTableDynProperty"}, {"dynProperty", stored}});
    // Points into the object held by read, so it is valid only as long as read is.
    const auto* decoded = dynamic_cast<const ColoringMethodSourceTableDynProperty*>(read.dynProperty.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->coloringRules, three);
    EXPECT_TRUE(decoded->sourcesNames.empty()) << "names are not stored";
    // Without its rule list the stored form does not count as an empty set of rules: decode gives
    // null.
    stored.erase("coloringRules");
    EXPECT_EQ(ColoringMethodSourceTableDynProperty::decode(stored), nullptr);

    // A dark well gets a white caption, a light one black.
    ColoringMethodSourceCell cell;
    // The caption colour is looked up in the style sheet text, where Qt writes alpha first:
    // #ffffffff is opaque white and #ff000000 opaque black.
    const auto captionOf = [](KXColorWell& well) {
        return well.findChild<QLabel*>()->styleSheet().toStdString();
    };
    // Setting the colour is enough to update the caption here; the rule does not have to be read
    // first.
    cell.backgroundColorPanel->setColor(QColor(20, 20, 40));
    cell.textColorPanel->setColor(QColor(240, 240, 200));
    EXPECT_NE(captionOf(*cell.backgroundColorPanel).find("#ffffffff"), std::string::npos);
    EXPECT_NE(captionOf(*cell.textColorPanel).find("#ff000000"), std::string::npos);
}

TEST_F(SourceRulesPropertyTest, PictureOfThreeRulesInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader captures theme by value, because it stays installed after the loop body ends.
        // It is set before applyTheme, so both give the same answer while the editor is built and
        // painted.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        auto property =
            rulesProperty({{ComparationType::equal, "NYSE", QColor(Qt::white), QColor(0, 90, 160)},
                           {ComparationType::notEqual, "ARCA", QColor(Qt::black), QColor(250, 220, 120)},
                           rule(ComparationType::equal, "")},
                          {"NYSE", "ARCA", "BATS"});
        ColoringMethodSourceTable& table = editorOf(*property);
        table.selectRow(1);
        table.show();
        const QImage picture = table.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // The theme is part of the name, so the dark picture does not overwrite the light one.
        const std::string name =
            std::string("source-rules-three-") + (theme == ColorTheme::dark ? "dark" : "light") + ".png";
        picture.save(QString::fromStdString((test::tablesArtefactFolder() / name).string()));
    }
    // The last pass installed a reader that answers dark. Clearing it keeps that answer from
    // reaching the tests that run later.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
