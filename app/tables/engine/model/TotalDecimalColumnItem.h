#pragma once

#include "tables/engine/model/DecimalColumnItem.h"

#include <optional>

namespace quantelo {

// A numeric column with a total: how it is computed, whether the totals row
// shows it, the text before it and its alignment, and the settings that
// choose them. An adapter totals a column by taking each row's contribution
// (totalValue), adding it (addValue or addValueOrStart) and finishing the
// total (finishTotal or finishOptionalTotal). Main thread only.
class TotalDecimalColumnItem : public DecimalColumnItem {
public:
    using DecimalColumnItem::DecimalColumnItem;

    // How the total is computed from the rows' values (the library's account
    // enumeration of the same name is another thing).
    enum class CalculationMethod : int { sum = 0, average = 1, count = 2, absoluteSum = 3 };
    // None for a raw value outside 0 to 3.
    static std::optional<CalculationMethod> calculationMethodFromRaw(int raw);

    CalculationMethod calculationMethod = CalculationMethod::sum;
    bool showTotal = false;
    // A quantity column: the sum is offered as the net quantity.
    bool qtyNetTotal = false;
    Qt::Alignment totalAlignment = Qt::AlignRight;
    // Values counted since the last average was finished.
    double count = 0;

    // The contribution of one row's value; none for an absent value, or a
    // negative one with skipNegative. Counts what it contributes.
    virtual std::optional<double> totalValue(std::optional<double> value, bool skipNegative);
    static void addValue(double& total, std::optional<double> contribution);
    static void addValueOrStart(std::optional<double>& total, std::optional<double> contribution);
    // An average divides by the count and resets it; an average over nothing
    // gives no total.
    virtual void finishOptionalTotal(std::optional<double>& total);
    virtual void finishTotal(double& total);

    bool showsTotal() const override { return showTotal; }
    Qt::Alignment alignmentOfTotal() const override { return totalAlignment; }

    // The column's group with the totals settings appended: a label, the
    // "property.ShowTotals" switch, the "property.TotalType" pop-up, the
    // "property.TotalText" field and the "property.TotalAlignment" choice; the
    // last three hide while totals are off.
    DynPropertyList getProperties() override;
};

} // namespace quantelo
