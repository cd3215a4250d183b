#pragma once

#include "protocol/OrderEnums.h"
#include "tables/engine/model/CellItem.h"

#include <memory>
#include <optional>

namespace quantelo {

class SymbolInfo;

// The cell of an order's or a position's quantity: signed by side (sells
// negative) or absolute, in lots or in units as the settings say, written with
// the instrument's own quantity rules. The settings are those installed for
// number formatting. Main thread only.
class QuantityCellItem : public DecimalCellItem {
public:
    using DecimalCellItem::DecimalCellItem;

    std::optional<MarketOperationType> operationType;
    std::shared_ptr<const SymbolInfo> symbol;
    bool showInAbsolute = false;
    // The lots setting at the last assignment.
    bool showQuantityInLots = false;
    // The quantity as assigned.
    std::optional<double> value;

    // Stores and shows the quantity; without an instrument the cell keeps its
    // previous quantity and text.
    void setQuantity(std::optional<double> quantity, std::optional<MarketOperationType> side,
                     const std::shared_ptr<const SymbolInfo>& instrument, bool absolute);

    std::optional<std::string> formattedText() override;
};

} // namespace quantelo
