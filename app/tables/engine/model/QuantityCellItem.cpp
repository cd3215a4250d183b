#include "tables/engine/model/QuantityCellItem.h"

#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"

namespace quantelo {

void QuantityCellItem::setQuantity(std::optional<double> quantity, std::optional<MarketOperationType> side,
                                   const std::shared_ptr<const SymbolInfo>& instrument, bool absolute) {
    assertOnMainThread();
    // The thread's kept answer: no lock on the installed settings per cell.
    const bool inLots = FormattingSettings::installedShowsQuantityInLots();
    // Most assignments keep the instrument: no count to touch then.
    if (symbol != instrument) {
        symbol = instrument;
    }
    const bool displayChanged = !(operationType && operationType == side && showInAbsolute == absolute &&
                                  showQuantityInLots == inLots);
    assignOptional(operationType, side);
    showInAbsolute = absolute;
    showQuantityInLots = inLots;
    if (!symbol) {
        return;
    }

    // The shown number is made from the quantity's value, not a copy of the
    // whole optional (see assignOptional).
    std::optional<double> display;
    if (quantity) {
        double shown = *quantity;
        if (side == MarketOperationType::sell && !absolute) {
            shown = -shown;
        }
        if (!inLots && symbol->isLotBased()) {
            const double factor = symbol->lotSizeDoubleValue();
            shown *= factor > 0 ? factor : 1.0;
        }
        display = shown;
    }
    if (displayChanged) {
        // The tracking takes the shown number in, then the cache is emptied: the
        // jump to the new way of showing is no change of the quantity.
        DecimalCellItem::setRealValue(std::nullopt);
        isNeedUpdate = true;
    }
    configurePlain(display, true);
    assignOptional(value, quantity);
}

std::optional<std::string> QuantityCellItem::formattedText() {
    if (!symbol || !operationType) {
        return CellItem::formattedText();
    }
    // The thread's kept locale: no lock on the installed settings per cell.
    return symbol->formatLots(value, *operationType, showInAbsolute,
                              FormattingSettings::installedNumberLocale());
}

} // namespace quantelo
