/*
 * Wraps one position as a table row and answers account, selection and sort questions from it. The
 * position is held twice, typed here and untyped in the base class, and position() compares the
 * two pointers so that a replacement made through the base is still noticed.
 */
#include "trading/positions/PositionsRowItem.h"

#include "trading/Position.h"

namespace quantelo {

PositionsRowItem::PositionsRowItem(std::shared_ptr<const Position> position, bool isTotal)
    : RowItem(nullptr, isTotal) {
    setPosition(std::move(position));
}

void PositionsRowItem::setPosition(std::shared_ptr<const Position> position) {
    // Copied before the next line moves from the parameter. Both members must end up with the same
    // pointer, or position() falls back to its dynamic cast.
    position_ = position;
    setMarketOperation(std::move(position));
}

const Position* PositionsRowItem::position() const {
    const MarketOperation* shown = marketOperation().get();
    if (shown == position_.get()) {
        return position_.get();
    }
    // Replaced through the base since.
    return dynamic_cast<const Position*>(shown);
}

bool PositionsRowItem::belongsToAccount() const { return !isTotal && position() != nullptr; }

std::optional<std::string> PositionsRowItem::accountID() const {
    const Position* shown = position();
    if (shown == nullptr) {
        return std::nullopt;
    }
    return std::to_string(shown->accountID);
}

RowSelectionKey PositionsRowItem::selectionKey() const {
    const Position* shown = position();
    if (shown == nullptr || isTotal) {
        return RowItem::selectionKey();
    }
    return {RowSelectionKey::Kind::position, shown->positionID, nullptr};
}

double PositionsRowItem::sortTime() const {
    const Position* shown = position();
    return shown == nullptr ? 0 : static_cast<double>(millisecondsSince1970(shown->createdDate));
}

} // namespace quantelo
