/*
 * Stores a trade as the base row's market operation and casts it back to answer the account
 * questions; a totals row never belongs to an account, yet it still reports the account id its
 * trade carries.
 */
#include "trading/orders/FilledOrdersRowItem.h"

#include "trading/Trade.h"

#include <string>

namespace quantelo {

FilledOrdersRowItem::FilledOrdersRowItem(std::shared_ptr<const Trade> trade, bool isTotal)
    : RowItem(nullptr, isTotal) {
    setMarketOperation(std::move(trade));
}

const Trade* FilledOrdersRowItem::trade() const {
    return dynamic_cast<const Trade*>(marketOperation().get());
}

bool FilledOrdersRowItem::belongsToAccount() const { return !isTotal && trade() != nullptr; }

std::optional<std::string> FilledOrdersRowItem::accountID() const {
    const Trade* shown = trade();
    return shown != nullptr ? std::optional<std::string>(std::to_string(shown->accountID)) : std::nullopt;
}

} // namespace quantelo
