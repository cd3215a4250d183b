#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>
#include <utility>

namespace quantelo {

class AggressorObject;
class CellItem;
class ColumnsDictionary;
class DecimalCellItem;

// Which side of the aggressors a row counts.
enum class AggressorCalculationType { buyers, sellers, balance, total };

// One row of the aggressor balance table: one broker's sums shown as the
// share, money, quantity and average price of the calculation the row was
// made for (or, for the totals row, the instrument's totals). Its broker
// cells read the broker's current texts whenever they are formatted. Main
// thread.
class AggressorRowItem : public RowItem {
public:
    // Column identifiers of the seven cells.
    static constexpr const char* checkBoxKey = "panel.aggressorBalance.table.checkboxes";
    static constexpr const char* brokerKey = "panel.aggressorBalance.table.brokers";
    static constexpr const char* brokerIDKey = "panel.aggressorBalance.table.brokersID";
    static constexpr const char* percentKey = "panel.aggressorBalance.table.percent";
    static constexpr const char* financialVolumeKey = "panel.aggressorBalance.table.financialVolume";
    static constexpr const char* quantityKey = "panel.aggressorBalance.table.quantity";
    static constexpr const char* midPriceKey = "panel.aggressorBalance.table.midPrice";

    AggressorRowItem(std::shared_ptr<const AggressorObject> object, bool isTotal, bool isChecked);

    // A row with its cells filed under the tags of the columns present.
    static std::shared_ptr<AggressorRowItem> make(std::shared_ptr<const AggressorObject> object,
                                                  const ColumnsDictionary& columns, bool isTotal,
                                                  AggressorCalculationType calcType, bool isChecked);

    std::shared_ptr<CellItem> checkBox;
    std::shared_ptr<CellItem> broker;
    std::shared_ptr<CellItem> brokerID;
    std::shared_ptr<CellItem> percent;
    std::shared_ptr<DecimalCellItem> financialVolume;
    std::shared_ptr<DecimalCellItem> quantity;
    std::shared_ptr<CellItem> midPrice;
    AggressorCalculationType aggressorCalcType = AggressorCalculationType::balance;

    const std::shared_ptr<const AggressorObject>& aggressor() const { return aggressor_; }
    // Shows another record of the same broker (newer figures).
    void setAggressor(std::shared_ptr<const AggressorObject> object) { aggressor_ = std::move(object); }
    // Refreshes the figures from the object; false, nothing changed, when the
    // object has no instrument. An average over no quantity shows nothing.
    bool updateCells();

private:
    std::shared_ptr<const AggressorObject> aggressor_;
};

} // namespace quantelo
