#pragma once

#include "foundation/numbers/Decimal.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/KXColor.h"
#include "theme/branding/CommissionInfoData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class CheckMarginResponse;
class CommissionConversion;
class DualRowItem;
class MarketOperationsBuilder;
class SymbolInfo;

// The rows of the order entry's margin block: the funds and margins of the
// asset account the order spends, with the server's margins for the order,
// and the order's fees. Amounts are printed at the asset's precision, cut
// toward zero. The rows live as long as the adapter; every build refills
// them. Main thread only.
class MarginTableAdapter : public QuickTableAdapter {
public:
    // The branding's hidden rows ("forbidden_margin_rows") and fee rows
    // ("default_commission_info"), read when the adapter is made.
    struct Branding {
        std::vector<std::string> forbiddenRows;
        std::vector<CommissionInfoData> commissionInfo;
        static Branding fromSettings();
    };

    // The fees convert with `commissions` (none: no rate is known).
    explicit MarginTableAdapter(Branding branding = Branding::fromSettings(),
                                std::shared_ptr<const CommissionConversion> commissions = nullptr);

    // Two left-aligned columns, "panel.dualRow.name" and "panel.dualRow.value".
    void createColumns() override;

    // Keeps the response as lastResponse, then builds the two groups; none
    // without a builder, an instrument, the account, the instrument's record,
    // the asset account or its asset.
    std::optional<std::vector<TableGroup>> buildGroups(MarketOperationsBuilder* builder,
                                                       std::shared_ptr<const CheckMarginResponse> response);

    // The colour of an amount: its text read as a number (the given number when
    // the whole text is not one) above 0 positive, below 0 negative, else neutral.
    KXColor valueColor(const std::optional<std::string>& text, std::optional<double> number) const;
    // Appends the row unless its key is the localised text of a forbidden row.
    void addRow(const std::shared_ptr<DualRowItem>& item, TableGroup& group) const;
    // The fee rows the branding lists, made on first use.
    const std::map<CommissionInfoData, std::shared_ptr<DualRow>>& feeDualRows();

    // The money value of `amount` moving one tick at `price`, times `rate`.
    static Decimal tickValueForAmount(const SymbolInfo& symbol, const Decimal& rate, const Decimal& amount,
                                      const Decimal& price);

    std::shared_ptr<const CheckMarginResponse> lastResponse;
    std::vector<std::string> forbiddenRows;
    std::shared_ptr<DualRow> balanceRow;
    std::shared_ptr<DualRow> availableFundsRow;
    std::shared_ptr<DualRow> incomingFundsRow;
    std::shared_ptr<DualRow> marginAvailableRow;
    std::shared_ptr<DualRow> initMarginRow;
    std::shared_ptr<DualRow> maintMarginRow;
    std::shared_ptr<DualRow> warnMarginRow;
    std::shared_ptr<DualRow> impactOnPortfolioRow;
    std::shared_ptr<DualRow> afterTradeFundsRow;
    std::shared_ptr<DualRow> blockedForStocksRow;
    std::shared_ptr<DualRow> spreadInitLossRow;
    std::shared_ptr<DualRow> plPerTicksRow;
    // Whether the account may go short in the instrument (its risk plan and
    // the instrument's short allowance); not for indices, only on a route
    // whose trade mode allows shorts.
    std::shared_ptr<DualRow> allowShortPositionsRow;
    // The value colours, from the theme in force when the adapter is made
    // and again at each takeThemeColors().
    QColor colorPositive;
    QColor colorNegative;
    QColor colorNeutral;
    void takeThemeColors();

private:
    std::vector<CommissionInfoData> commissionInfo_;
    std::shared_ptr<const CommissionConversion> commissions_;
    std::optional<std::map<CommissionInfoData, std::shared_ptr<DualRow>>> feeDualRows_;
};

} // namespace quantelo
