#pragma once

#include "market/superdom/AggressorObject.h"
#include "tables/engine/view/QuickTableAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace quantelo {

class AggressorDataViewController;

// The columns of the aggressor data table (check box, broker, share, money,
// quantity, mean price, broker id) and its rows: one per broker, each over a
// copy of the broker's figures taken holding the calculation's lock, and a
// totals row that sums the money and quantity shown.
class AggressorTableAdapter : public QuickTableAdapter {
public:
    AggressorTableAdapter();

    // The controller whose calculation type the rows are built for.
    AggressorDataViewController* aggressorDataViewController = nullptr;

    void createColumns() override;
    void loadRows() override;
    // One row per object; the caller holds the calculation's lock.
    void loadRows(const std::map<std::int16_t, std::shared_ptr<AggressorObject>>& objects);
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;
};

} // namespace quantelo
