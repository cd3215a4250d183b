#pragma once

#include "tables/engine/model/RowItem.h"

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class AssetBalance;
class ButtonCellItem;
class CellItem;
class ColumnsDictionary;
class ComboBoxCellItem;
class DataCache;
class DecimalCellItem;

// What the assets rows read of the session besides their balance: the data
// cache of the moment and the cross rate between two currencies (NaN when
// none is known). Either empty: nothing is found, no rate.
struct AssetPanelRowContext {
    std::function<std::shared_ptr<const DataCache>()> dataCache;
    std::function<double(const std::string& from, const std::string& to)> crossRate;

    double rate(const std::string& from, const std::string& to) const;
};

// One row of the assets table: one asset balance of an account with its
// quantities, price, values, the exchanges it can be sold on and the sell
// button; marked as total, the totals row over a balance that holds the sums
// (availableQtyForSellTotal, currVolumeForSellTotal, totalCurrency). Every
// refresh recomputes the cells from the balance, its asset type, its account
// and the pricing symbol's quote. A value that cannot be computed is NaN.
// Main thread only.
class AssetPanelRowItem final : public RowItem {
public:
    // The fifteen cells, each filed under its column's tag when the table has
    // that column (a column the branding hides gets no cell).
    static std::shared_ptr<AssetPanelRowItem> make(std::shared_ptr<const AssetBalance> balance,
                                                   const ColumnsDictionary& columns, bool isTotal,
                                                   std::shared_ptr<const AssetPanelRowContext> context);

    AssetPanelRowItem(std::shared_ptr<const AssetBalance> balance, bool isTotal,
                      std::shared_ptr<const AssetPanelRowContext> context);

    const std::shared_ptr<const AssetBalance>& balance() const { return balance_; }
    bool belongsToAccount() const override;
    std::optional<std::string> accountID() const override;

    // Recomputes every cell; always reports a change.
    bool refreshCells() override;

    std::shared_ptr<CellItem> account;
    std::shared_ptr<CellItem> assetName;
    std::shared_ptr<CellItem> defaultSymbol;
    std::shared_ptr<CellItem> exchange;
    std::shared_ptr<CellItem> startDayQty;
    std::shared_ptr<CellItem> startDayQtyForMarginAvailable;
    std::shared_ptr<CellItem> liquidityRate;
    std::shared_ptr<CellItem> todayTradedQty;
    std::shared_ptr<CellItem> availableQtyForSell;
    std::shared_ptr<CellItem> currentQty;
    std::shared_ptr<DecimalCellItem> currentPrice;
    std::shared_ptr<DecimalCellItem> currentValue;
    std::shared_ptr<DecimalCellItem> currentValueForSell;
    std::shared_ptr<ComboBoxCellItem> sellExchange;
    std::shared_ptr<ButtonCellItem> sellAsset;
    // The totals row's own balance (the row's object), which the totals are
    // written into; none on other rows.
    std::shared_ptr<AssetBalance> sums;

    // The integer part (toward zero) of a liquidity rate; none for a rate that
    // is not finite or beyond 64 bits.
    static std::optional<std::string> liquidityRateText(double rate);

private:
    std::shared_ptr<const AssetBalance> balance_;
    std::shared_ptr<const AssetPanelRowContext> context_;
};

} // namespace quantelo
