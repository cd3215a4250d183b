/*
 * Works the controls of a single volume rule cell, then renders a table made of such cells. The
 * results are read back through coloringRule, or caught by a delegate that keeps a copy of the
 * rule at each report. The order of those copies therefore matches the order of the edits.
 */
#include "../TableTestSupport.h"

#include "foundation/numbers/StepRounding.h"
#include "properties/editors/KXColorWell.h"
#include "tables/cells/ColoringMethodVolumeCell.h"
#include "theme/SwatchColor.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

class ChangesDelegate : public QObject, public ColoringMethodTableCellDelegate {
public:
    // A copy is needed because the cell goes on changing the same rule with later edits.
    void ruleDidChange(ColoringMethodTableCell& cell) override { rules.push_back(cell.rule); }
    std::vector<ColoringRule> rules;
};

TEST(ColoringMethodVolumeCellTest, OffersSixComparisonsAndReadsTheRuleFromItsControls) {
    test::tablesApplication();
    ColoringMethodVolumeCell cell;
    QStringList titles;
    for (int at = 0; at < cell.rulePopUp->count(); ++at) {
        titles << cell.rulePopUp->itemText(at);
    }
    EXPECT_EQ(titles, (QStringList{"=", "!=", ">", "<", ">=", "<="}));
    // Without a delegate a change does nothing.
    cell.rulePopUp->setCurrentIndex(2);
    // Index 2 is ">" in the titles checked above, so this ties the pop-up's position to the
    // comparison type.
    EXPECT_EQ(cell.coloringRule().comparationType, ComparationType::greater);
    // The condition steps by 1 from 0 up to the largest decimal number.
    EXPECT_EQ(cell.conditionCounter->step, Decimal::one());
    EXPECT_EQ(cell.conditionCounter->minValue, Decimal::zero());
    EXPECT_EQ(cell.conditionCounter->maxValue, Utils::largestDecimal());
    // One step of 1 lands on 1, so the counter stood at 0. The condition is kept as text, without
    // decimals.
    cell.conditionCounter->stepUp();
    EXPECT_EQ(cell.coloringRule().condition, "1");
}

TEST(ColoringMethodVolumeCellTest, EveryChangeTellsTheDelegateOnceAndCaptionsStayReadable) {
    test::tablesApplication();
    ColoringMethodVolumeCell cell;
    cell.showRule({ComparationType::less, "250", QColor(Qt::black), QColor(Qt::white)});
    ChangesDelegate delegate;
    // Attached after showRule, so the three edits below are the only reports counted.
    // ChangesDelegate is both a QObject and the delegate interface, and so fills both parameters.
    cell.setCellDelegate(&delegate, &delegate);
    // The shown rule has "<" and index 0 is "=", so this is a real change; a QComboBox does not
    // signal when the index stays the same.
    cell.rulePopUp->setCurrentIndex(0);
    cell.textColorPanel->setColor(QColor(Qt::red));
    cell.backgroundColorPanel->setColor(QColor(10, 10, 40));
    ASSERT_EQ(delegate.rules.size(), 3U);
    EXPECT_EQ(delegate.rules[0].comparationType, ComparationType::equal);
    // The condition from showRule is still there: a report carries the full rule, not just the
    // part that was edited.
    EXPECT_EQ(delegate.rules[0].condition, "250");
    EXPECT_EQ(delegate.rules[1].textColor, QColor(Qt::red));
    EXPECT_EQ(delegate.rules[2].backgroundColor, QColor(10, 10, 40));
    // Reading the rule recolours the dark well's caption so that it stays readable.
    (void)cell.coloringRule();
    const auto captions = cell.backgroundColorPanel->findChildren<QLabel*>();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front()->palette().color(QPalette::WindowText), swatchColor(QColor(10, 10, 40)));
    // Pins the colour itself. The check before it only compares the caption with whatever
    // swatchColor returns.
    EXPECT_EQ(swatchColor(QColor(10, 10, 40)), QColor(Qt::white));
}

TEST(ColoringMethodVolumeCellTest, PictureOfTheVolumeRulesEditor) {
    test::tablesApplication();
    // Declared before the table, so the light theme is in force while the widgets are built and
    // painted, and is released after they are gone.
    test::LightPalette palette;
    ColoringMethodVolumeTable table;
    table.coloringRules = {
        {ComparationType::greater, "1000", QColor(Qt::white), QColor(0, 120, 60)},
        {ComparationType::lessThanOrEqual, "10", QColor(Qt::black), QColor(250, 220, 120)},
    };
    table.reloadData();
    // false adds a rule: two become three, with the default one at the end.
    table.segmentAction(*table.tableView(), false);
    ASSERT_EQ(table.numberOfRows(), 3);
    EXPECT_EQ(table.coloringRules[2], ColoringRule::makeDefault());
    EXPECT_EQ(table.tableView()->rowHeight(0), ColoringMethodVolumeCell::kRowHeight);
    table.resize(560, 3 * 32 + 21 + 30);
    const QImage picture = table.grab().toImage();
    picture.save(QString::fromStdString((test::tablesArtefactFolder() / "volume-rules-editor.png").string()));
    auto* first = static_cast<ColoringMethodVolumeCell*>(table.tableView()->cellWidget(0, 0));
    EXPECT_EQ(first->rulePopUp->currentText(), QStringLiteral(">"));
}

} // namespace
} // namespace quantelo
