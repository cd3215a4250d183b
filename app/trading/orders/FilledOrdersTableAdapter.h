#pragma once

#include "tables/engine/view/QuickTableAdapter.h"
#include "theme/branding/FilledOrdersInfoData.h"
#include "trading/TradingTableContext.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quantelo {

class AssetType;
class Trade;

// The user's trades as a table: up to 24 columns with their sort values and
// texts, and a totals row of the money figures, the quantity, the exposure
// and the rebates in one asset: the rows' own when they agree, else the
// main account's server currency, the others converted at the cross rate.
// The panel hands the rows in; the adapter loads none. Main thread only.
class FilledOrdersTableAdapter : public QuickTableAdapter {
public:
    explicit FilledOrdersTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;
    // A totals row over a total trade of the sample's instrument and a copy
    // of its account (the real account stays as it is); none for a sample
    // that is not a trade's row.
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;

    // The asset of a trade's money: a multi-asset account's asset of the
    // instrument's second currency, else the account's current asset.
    static std::shared_ptr<const AssetType> tradeAsset(const Trade& trade);

    // The text of the key "nothing", read when the adapter was made.
    const std::string nothing;

private:
    std::shared_ptr<const TradingTableContext> context_;
};

} // namespace quantelo
