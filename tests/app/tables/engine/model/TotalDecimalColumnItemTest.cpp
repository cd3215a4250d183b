/*
 * Drives a totals column by hand through the cycle a table would use: each value goes through
 * totalValue(), which returns what to add and counts it in the column, then addValue() or
 * addValueOrStart() sums it, and a finishing call turns the sum into the total. The count lives in
 * the column, so the order of these calls matters. The same column is then changed through its
 * settings, whose handlers write back to it, and asked for text colours that depend on the values
 * a cell was given.
 */
#include "../../TableTestSupport.h"

#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using Method = TotalDecimalColumnItem::CalculationMethod;

struct TotalCase {
    Method method;
    bool skipNegative;
    double total;
    double counted;    // before finishing
    // Finishing an average sets the count back to 0; the other methods leave it as it was.
    double countAfter; // after finishing
};

// A zero counts whether negatives are skipped or not.
TEST(TotalDecimalColumnItemTest, TotalsOverThreeMinusOneZeroAndAbsent) {
    test::tablesApplication();
    const std::vector<std::optional<double>> values = {3, -1, 0, std::nullopt};
    const std::vector<TotalCase> cases = {
        {Method::sum, false, 2, 3, 3},           {Method::sum, true, 3, 2, 2},
        {Method::count, false, 3, 3, 3},         {Method::count, true, 2, 2, 2},
        {Method::absoluteSum, false, 4, 3, 3},   {Method::absoluteSum, true, 3, 2, 2},
        {Method::average, false, 2.0 / 3, 3, 0}, {Method::average, true, 1.5, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.skipNegative);
        // The count accumulates in the column, so each case needs a new one.
        TotalDecimalColumnItem column("amount", "Amount", 100);
        column.calculationMethod = c.method;
        std::optional<double> optionalTotal;
        double plainTotal = 0;
        for (const auto& value : values) {
            // Called once per value and its result used for both totals: a second call would count
            // the value twice.
            const auto contribution = column.totalValue(value, c.skipNegative);
            TotalDecimalColumnItem::addValueOrStart(optionalTotal, contribution);
            TotalDecimalColumnItem::addValue(plainTotal, contribution);
        }
        EXPECT_DOUBLE_EQ(column.count, c.counted);
        const double counted = column.count;
        column.finishOptionalTotal(optionalTotal);
        EXPECT_EQ(optionalTotal, c.total);
        EXPECT_DOUBLE_EQ(column.count, c.countAfter);
        // Finishing the optional total of an average has just cleared the count, and the plain
        // total still needs it as its divisor.
        column.count = counted;
        column.finishTotal(plainTotal);
        EXPECT_DOUBLE_EQ(plainTotal, c.total);
        EXPECT_DOUBLE_EQ(column.count, c.countAfter);
    }

    // An average over no counted value gives no total; the plain form NaN.
    TotalDecimalColumnItem column("amount", "Amount", 100);
    column.calculationMethod = Method::average;
    std::optional<double> none;
    TotalDecimalColumnItem::addValueOrStart(none, column.totalValue(std::nullopt, false));
    column.finishOptionalTotal(none);
    EXPECT_FALSE(none.has_value());
    double plain = 0;
    column.finishTotal(plain);
    // NaN equals nothing, itself included, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(plain));
    // A raw number past the last method, 3, is refused, not brought into range.
    EXPECT_FALSE(TotalDecimalColumnItem::calculationMethodFromRaw(4).has_value());
    EXPECT_EQ(TotalDecimalColumnItem::calculationMethodFromRaw(3), Method::absoluteSum);
}

TEST(TotalDecimalColumnItemTest, TotalsSettingsInTheColumnsGroup) {
    test::tablesApplication();
    auto column = std::make_shared<TotalDecimalColumnItem>("amount", "Amount", 100);
    column->qtyNetTotal = true;
    // Leaves the count above zero, so that the 0 expected after the switch to average shows a
    // reset.
    column->totalValue(5, false); // sums counted before
    const auto properties = column->getProperties();
    ASSERT_EQ(properties.size(), 1U);
    const auto group = std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
    ASSERT_NE(group, nullptr);
    // The decimal column's six settings come first, the five of the totals after.
    ASSERT_EQ(group->properties.size(), 11U);
    // Index 6 holds the label, 7 the switch and 8 to 10 the three choices it hides.
    const std::size_t first = 6;
    EXPECT_NE(std::dynamic_pointer_cast<LabelDynProperty>(group->properties[first]), nullptr);
    const auto show = std::dynamic_pointer_cast<BoolDynProperty>(group->properties[first + 1]);
    const auto type = std::dynamic_pointer_cast<PopUpDynProperty>(group->properties[first + 2]);
    const auto text = std::dynamic_pointer_cast<StringDynProperty>(group->properties[first + 3]);
    const auto alignment = std::dynamic_pointer_cast<AlignmentDynProperty>(group->properties[first + 4]);
    ASSERT_TRUE(show && type && text && alignment);
    EXPECT_EQ(show->key, "property.ShowTotals");
    EXPECT_EQ(type->key, "property.TotalType");
    EXPECT_EQ(text->key, "property.TotalText");
    EXPECT_EQ(alignment->key, "property.TotalAlignment");
    EXPECT_EQ(alignment->value(), TextAlignment::right);
    EXPECT_EQ(type->items.front(), "property.NetQty");
    // Totals off: the choices start hidden and follow the switch.
    EXPECT_TRUE(type->hidden() && text->hidden() && alignment->hidden());
    show->setValue(true);
    EXPECT_TRUE(column->showTotal);
    EXPECT_FALSE(type->hidden() || text->hidden() || alignment->hidden());
    show->setValue(false);
    EXPECT_TRUE(type->hidden() && text->hidden() && alignment->hidden());

    // Switching to average starts counting afresh; index 4 changes nothing.
    EXPECT_TRUE(type->setValue(1));
    EXPECT_EQ(column->calculationMethod, Method::average);
    EXPECT_DOUBLE_EQ(column->count, 0);
    EXPECT_FALSE(type->setValue(4));
    // Calling the handler directly goes round the check in setValue(), so the handler must refuse
    // the index by itself.
    type->closure(4);
    EXPECT_EQ(column->calculationMethod, Method::average);
    text->setValue("Σ");
    EXPECT_EQ(column->totalPrefix(), "Σ");
    alignment->segmentClicked(1);
    EXPECT_EQ(column->alignmentOfTotal(), Qt::AlignHCenter);

    // A column gone: the handlers do nothing.
    const auto weakType = type;
    // Drops the test's only owning pointer to the column while the setting lives on: its handler
    // must not rely on the column being there.
    column.reset();
    EXPECT_NO_THROW(weakType->closure(2));
}

TEST(TotalDecimalColumnItemTest, DecimalCellsColourByTheirMode) {
    test::tablesApplication();
    auto column = std::make_shared<TotalDecimalColumnItem>("amount", "Amount", 100);
    column->increaseTextColor = KXColor(Qt::green);
    column->decreaseTextColor = KXColor(Qt::red);
    column->coloringMode = ColoringMode::difference;
    auto row = std::make_shared<RowItem>();
    DecimalCellItem cell(row, column);
    // The direction is that of the step before the latest value: 10 → 12 rose.
    for (const double value : {10.0, 12.0, 11.0}) {
        cell.setRealValue(value);
    }
    // Green although the latest step, 12 → 11, fell.
    EXPECT_EQ(column->textColorForCell(cell), QColor(Qt::green));
    cell.setRealValue(-3); // 12 → 11 fell
    EXPECT_EQ(column->textColorForCell(cell), QColor(Qt::red));
    column->coloringMode = ColoringMode::sign;
    // Red again, but now because -3 is below zero, whatever came before it.
    EXPECT_EQ(column->textColorForCell(cell), QColor(Qt::red));
    // Zero has no sign, so this mode gives no colour and the caller gets an empty optional.
    cell.setRealValue(0);
    EXPECT_FALSE(column->textColorForCell(cell).has_value());
    column->coloringMode = ColoringMode::none;
    // A value other than zero, so that the missing colour comes from the mode alone.
    cell.setRealValue(5);
    EXPECT_FALSE(column->textColorForCell(cell).has_value());
    EXPECT_FALSE(coloringModeFromRaw(3).has_value());
    EXPECT_EQ(coloringModeFromRaw(2), ColoringMode::sign);
}

} // namespace
} // namespace quantelo
