/*
 * Builds the buy and sell row of an order form as a two-way choice whose value is true for the
 * left side. The swap flag moves sides, labels and starting value together, so callers deal in
 * sides only.
 */
#include "trading/OrderSideRow.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::shared_ptr<DoubleRadioBoxProperty>
makeOrderSideRow(MarketOperationType side, bool reversButtonsOrders,
                 std::function<void(MarketOperationType)> sideChanged) {
    // With reversButtonsOrders set and side buy, leftSide is sell: the row starts as false, and
    // picking the left choice reports sell.
    const MarketOperationType leftSide =
        reversButtonsOrders ? MarketOperationType::sell : MarketOperationType::buy;
    const MarketOperationType rightSide = opposite(leftSide);
    const std::string buy = localized("panel.newOrderEntry.buySideCheckBox");
    const std::string sell = localized("panel.newOrderEntry.sellSideCheckBox");
    return std::make_shared<DoubleRadioBoxProperty>(
        side == leftSide, "panel.newOrderEntry.Side", true, "", std::nullopt,
        reversButtonsOrders ? sell : buy, reversButtonsOrders ? buy : sell, EPropertyGroupID::general,
        EPropertySubGroupID::view, [leftSide, rightSide, sideChanged = std::move(sideChanged)](bool left) {
            if (sideChanged) {
                sideChanged(left ? leftSide : rightSide);
            }
        });
}

} // namespace quantelo
