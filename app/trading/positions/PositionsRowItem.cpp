#include "trading/positions/PositionsRowItem.h"

#include "trading/Position.h"

namespace quantelo {

PositionsRowItem::PositionsRowItem(std::shared_ptr<const Position> position, bool isTotal)
    : RowItem(nullptr, isTotal) {
    setMarketOperation(std::move(position));
}

const Position* PositionsRowItem::position() const {
    return dynamic_cast<const Position*>(marketOperation().get());
}

std::optional<std::string> PositionsRowItem::accountID() const {
    const Position* shown = position();
    if (shown == nullptr) {
        return std::nullopt;
    }
    return std::to_string(shown->accountID);
}

double PositionsRowItem::sortTime() const {
    const Position* shown = position();
    return shown == nullptr ? 0 : static_cast<double>(millisecondsSince1970(shown->createdDate));
}

} // namespace quantelo
