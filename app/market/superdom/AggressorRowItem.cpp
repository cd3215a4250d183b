#include "market/superdom/AggressorRowItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/superdom/AggressorObject.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace quantelo {

namespace {

// An average of a sum over a quantity; none over no quantity.
std::optional<double> average(double sum, double quantity) {
    if (quantity == 0 || !std::isfinite(quantity)) {
        return std::nullopt;
    }
    return sum / quantity;
}

// A figure that is no number (a share of nothing counted) is no value.
std::optional<double> finite(std::optional<double> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

} // namespace

AggressorRowItem::AggressorRowItem(std::shared_ptr<const AggressorObject> object, bool isTotal,
                                   bool isChecked)
    : RowItem(object, isTotal, isChecked), aggressor_(std::move(object)) {}

std::shared_ptr<AggressorRowItem> AggressorRowItem::make(std::shared_ptr<const AggressorObject> object,
                                                         const ColumnsDictionary& columns, bool isTotal,
                                                         AggressorCalculationType calcType, bool isChecked) {
    auto row = std::make_shared<AggressorRowItem>(std::move(object), isTotal, isChecked);
    row->aggressorCalcType = calcType;
    const std::weak_ptr<RowItem> weakRow = row;
    // Each cell made against its column, when the table has one.
    const auto columnOf = [&](const char* key) { return columns.column(key); };
    const auto plain = [&](const char* key) {
        return std::make_shared<CellItem>(weakRow, std::weak_ptr<ColumnItem>(columnOf(key)));
    };
    row->checkBox = plain(checkBoxKey);
    row->broker = plain(brokerKey);
    row->brokerID = plain(brokerIDKey);
    row->percent = plain(percentKey);
    row->financialVolume =
        std::make_shared<DecimalCellItem>(weakRow, std::weak_ptr<ColumnItem>(columnOf(financialVolumeKey)));
    row->quantity =
        std::make_shared<DecimalCellItem>(weakRow, std::weak_ptr<ColumnItem>(columnOf(quantityKey)));
    row->midPrice = plain(midPriceKey);
    if (isChecked) {
        row->checkBox->state = CellState::active;
    }
    const std::weak_ptr<AggressorRowItem> self = row;
    row->broker->setFormatterString([self]() -> std::optional<std::string> {
        const auto shown = self.lock();
        return shown && shown->aggressor_ ? std::optional<std::string>(shown->aggressor_->brokerName)
                                          : std::nullopt;
    });
    row->brokerID->setFormatterString([self]() -> std::optional<std::string> {
        const auto shown = self.lock();
        return shown && shown->aggressor_ ? std::optional<std::string>(shown->aggressor_->extBrokerID)
                                          : std::nullopt;
    });
    row->broker->isNeedUpdate = true;
    row->brokerID->isNeedUpdate = true;
    const std::pair<const char*, std::shared_ptr<CellItem>> cells[] = {
        {checkBoxKey, row->checkBox},
        {brokerKey, row->broker},
        {brokerIDKey, row->brokerID},
        {percentKey, row->percent},
        {financialVolumeKey, row->financialVolume},
        {quantityKey, row->quantity},
        {midPriceKey, row->midPrice},
    };
    for (const auto& [key, cell] : cells) {
        if (const std::shared_ptr<ColumnItem> column = columnOf(key)) {
            row->setCell(column->tag, cell);
        }
    }
    return row;
}

bool AggressorRowItem::updateCells() {
    const std::shared_ptr<const SymbolInfo> symbol = aggressor_ ? aggressor_->symbol : nullptr;
    if (!symbol) {
        return false;
    }
    const AggressorObject& sums = *aggressor_;
    checkBox->objectValue() = sums.isChecked ? 1 : 0;
    const double k = sums.volumeMultiplier();
    std::optional<double> share = 0;
    double amount = 0;
    std::optional<double> money;
    std::optional<double> mid;
    if (isTotal) {
        amount = sums.sumTotalQty;
        money = sums.sumTotalVolume;
        mid = 0;
    } else {
        switch (aggressorCalcType) {
        case AggressorCalculationType::buyers:
            share = sums.buyerPercents;
            amount = sums.buyerQty;
            mid = average(sums.buyerPriceToSizeSum, sums.buyerQty);
            money = sums.buyerPriceToSizeSum * k;
            break;
        case AggressorCalculationType::sellers:
            share = sums.sellerPercents;
            amount = sums.sellerQty;
            mid = average(sums.sellerPriceToSizeSum, sums.sellerQty);
            money = sums.sellerPriceToSizeSum * k;
            break;
        case AggressorCalculationType::balance:
            share = std::abs(sums.buyerPercents - sums.sellerPercents);
            amount = sums.buyerQty - sums.sellerQty;
            mid = sums.balanceMidPrice();
            money = sums.buyerPriceToSizeSum * k - sums.sellerPriceToSizeSum * k;
            break;
        case AggressorCalculationType::total:
            share = sums.totalPercents;
            amount = sums.buyerQty + sums.sellerQty;
            mid =
                average(sums.buyerPriceToSizeSum + sums.sellerPriceToSizeSum, sums.buyerQty + sums.sellerQty);
            money = sums.buyerPriceToSizeSum * k + sums.sellerPriceToSizeSum * k;
            break;
        }
    }
    // A figure that is no value reads "nothing".
    const std::string nothing = localized("nothing");
    const int moneyDecimals = symbol->instrument() ? symbol->instrument()->baseAssetPrecision : 2;
    const int priceDecimals = symbol->defaultTickGroup() ? symbol->defaultTickGroup()->precision() : 2;
    percent->configure(finite(share), 2, 2, std::string("%"), nothing, true);
    financialVolume->configure(finite(money), moneyDecimals, moneyDecimals, std::nullopt, nothing, false);
    quantity->configure(amount, symbol->qtyStepPrecision(), symbol->qtyStepPrecision(), std::nullopt,
                        std::nullopt, false);
    midPrice->configure(finite(mid), priceDecimals, priceDecimals, std::nullopt, nothing, false);
    return true;
}

} // namespace quantelo
