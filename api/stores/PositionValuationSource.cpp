/*
 * Hands the cached open positions to a valuation pass and writes the resulting figures back.
 * positions() wraps the current records in read-only views; the two write methods take such a
 * view, use only its position ID, look the record up again, and publish an altered copy. A view
 * therefore keeps showing the record it was made from, while a write builds on whatever is stored
 * at that moment. Reads and writes share one queue check and must stay on the same queue.
 */
#include "stores/PositionValuationSource.h"

#include "cache/DataCache.h"
#include "stores/PositionBox.h"
#include "stores/ValuedSymbol.h"
#include "trading/Position.h"

#include <cmath>

namespace quantelo {

namespace {

// One published position record; its answers never change.
class PublishedValuedPosition final : public IValuedPosition {
public:
    // Neither pointer is checked here, and the getters dereference position_ directly, so the
    // caller must pass an existing record, as positions() does.
    PublishedValuedPosition(std::shared_ptr<const Position> position,
                            std::shared_ptr<const IValuedSymbol> symbol)
        : position_(std::move(position)), symbol_(std::move(symbol)) {}

    std::int64_t accountID() const override { return position_->accountID; }
    std::int64_t positionID() const override { return position_->positionID; }
    std::optional<std::int64_t> superPositionID() const override { return position_->superPositionID; }
    ProductType productType() const override { return position_->productType; }
    MarketOperationType operationType() const override { return position_->operationType; }
    double amount() const override { return position_->amount().doubleValue(); }
    double price() const override { return position_->price().doubleValue(); }
    double openCrossPrice() const override { return position_->openCrossPrice; }
    double commission() const override { return position_->commission; }
    double swap() const override { return position_->swap; }
    std::optional<double> stopLossPrice() const override {
        // The stored price counts only while the record has a stop loss order; without one the
        // answer is empty, even if slPriceDouble still holds a number.
        return position_->stopLossOrder() ? position_->slPriceDouble : std::nullopt;
    }
    std::shared_ptr<const IValuedSymbol> symbol() const override { return symbol_; }
    ValuationCurrentPrice currentPrice() const override {
        const Position::ClosePrice closing = position_->currentClosePrice();
        ValuationCurrentPrice result;
        result.price = closing.price;
        // The direction keeps its default when the closing price has none.
        if (closing.direction) {
            result.direction = static_cast<int>(*closing.direction);
        }
        return result;
    }

private:
    const std::shared_ptr<const Position> position_;
    const std::shared_ptr<const IValuedSymbol> symbol_;
};

// NaN never equals itself, so a plain comparison would see a change in an unset NaN figure on
// every pass and publish the record again and again.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    // Two empty values are the same, while empty and 0.0 differ. The numbers are read only once
    // both are known to be present.
    return a.has_value() == b.has_value() && (!a || sameNumber(*a, *b));
}

// The figures a valuation writes are those of the other record.
bool sameValuation(const Position& a, const Position& b) {
    // Compares the figures writeValuation sets. A figure added there must be added here too, or a
    // change in that figure alone would be dropped.
    return sameNumber(a.exposure, b.exposure) &&
           sameNumber(a.exposureValueServCurr, b.exposureValueServCurr) &&
           sameNumber(a.grossPnL, b.grossPnL) && sameNumber(a.grossPnLServCurr, b.grossPnLServCurr) &&
           sameNumber(a.netPnL, b.netPnL) && sameNumber(a.netPnLServerCurr, b.netPnLServerCurr) &&
           sameNumber(a.positionValueAccCurr, b.positionValueAccCurr) &&
           sameNumber(a.positionValueServCurr, b.positionValueServCurr) && sameNumber(a.SLValue, b.SLValue) &&
           sameNumber(a.PnLTicks, b.PnLTicks) && sameNumber(a.stockValueAccCurr, b.stockValueAccCurr);
}

} // namespace

PositionValuationSource::PositionValuationSource(std::shared_ptr<DataCache> cache,
                                                 std::weak_ptr<PositionBox> box)
    : cache_(std::move(cache)), box_(std::move(box)) {}

std::vector<std::shared_ptr<const IValuedPosition>> PositionValuationSource::positions() const {
    queueChecker_.check();
    std::vector<std::shared_ptr<const IValuedPosition>> result;
    for (auto& position : cache_->allPositionDictionary.allValues()) {
        if (!position || !position->symbol() || !position->account) {
            continue;
        }
        // The main record is the newest one of a main position.
        auto current = PositionBox::storedPosition(*cache_, position->positionID);
        if (!current) {
            continue;
        }
        // Built before the next line moves current away, because the symbol is read from it.
        auto symbol = std::make_shared<ValuedSymbol>(current->symbol(), cache_);
        result.push_back(std::make_shared<PublishedValuedPosition>(std::move(current), std::move(symbol)));
    }
    return result;
}

void PositionValuationSource::writeCurrentPrice(const IValuedPosition& position,
                                                const ValuationCurrentPrice& price) {
    queueChecker_.check();
    const auto stored = PositionBox::storedPosition(*cache_, position.positionID());
    const std::optional<std::int64_t> direction =
        price.direction ? std::optional<std::int64_t>(*price.direction) : std::nullopt;
    // Both parts must match to skip the write: a stored 1.25 with direction 1 is published again
    // if 1.25 arrives without a direction.
    if (!stored || (stored->currentPriceDirection == direction &&
                    (stored->currentPrice == price.price ||
                     (std::isnan(stored->currentPrice) && std::isnan(price.price))))) {
        return;
    }
    auto changed = std::make_shared<Position>(*stored);
    changed->currentPrice = price.price;
    changed->currentPriceDirection = direction;
    PositionBox::publish(*cache_, changed);
}

void PositionValuationSource::writeValuation(const IValuedPosition& position,
                                             const PositionValuation& valuation) {
    queueChecker_.check();
    const auto stored = PositionBox::storedPosition(*cache_, position.positionID());
    if (!stored) {
        return;
    }
    auto changed = std::make_shared<Position>(*stored);
    changed->exposure = valuation.exposure;
    changed->exposureValueServCurr = valuation.exposureValueServCurr;
    changed->grossPnL = valuation.grossPnL;
    changed->grossPnLServCurr = valuation.grossPnLServCurr;
    changed->netPnL = valuation.netPnL;
    // An empty optional keeps the figure copied from the stored record: an earlier 12.5 stays 12.5
    // instead of being cleared. The stock value below follows the same rule.
    if (valuation.netPnLServerCurr) {
        changed->netPnLServerCurr = *valuation.netPnLServerCurr;
    }
    changed->positionValueAccCurr = valuation.positionValueAccCurr;
    changed->positionValueServCurr = valuation.positionValueServCurr;
    changed->SLValue = valuation.SLValue;
    changed->PnLTicks = valuation.PnLTicks;
    if (valuation.stockValueAccCurr) {
        changed->stockValueAccCurr = *valuation.stockValueAccCurr;
    }
    // A pass that changes nothing publishes nothing: the panels take in
    // every new record.
    if (sameValuation(*stored, *changed)) {
        return;
    }
    PositionBox::publish(*cache_, changed);
}

void PositionValuationSource::recalculatePositionBalances() {
    // The lock keeps the box alive for the length of the call; once the box is gone, this does
    // nothing.
    if (const auto box = box_.lock()) {
        box->recalculateBalances();
    }
}

} // namespace quantelo
