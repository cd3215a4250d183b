#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class Trade;

// The row of one trade in the filled orders table; the totals row's object
// is its own total trade. Main thread only.
class FilledOrdersRowItem : public RowItem {
public:
    explicit FilledOrdersRowItem(std::shared_ptr<const Trade> trade, bool isTotal = false);

    // The trade shown; none for a row over something else.
    const Trade* trade() const;
    bool belongsToAccount() const override;
    std::optional<std::string> accountID() const override;
    // The totals row's trade, which the totals are written into.
    std::shared_ptr<Trade> totalTrade;
};

} // namespace quantelo
