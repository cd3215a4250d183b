#pragma once

#include "market/superdom/DomTradingObjectBase.h"
#include "market/superdom/TradingObjectKey.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class MarketOperation;

// One ladder marker: an order, a position or a protective order of one, at
// its price in ticks, with the markers it is linked to. The marker model
// fills the rest of its behaviour; this is the record the box reads. Main
// thread only.
class DomTradingObject : public DomTradingObjectBase {
public:
    TradingObjectKey key;
    std::shared_ptr<const MarketOperation> marketOperation;
    // Waiting for the server's answer to a change.
    bool pending = false;
    bool isTrailing = false;
    std::int64_t priceInTicks = -1;
    // The price in ticks a drag started from; -1 when none.
    std::int64_t startMovingPriceInTicks = -1;
    std::shared_ptr<DomTradingObject> linkedSL;
    std::shared_ptr<DomTradingObject> linkedTP;
    // The order or position a protective marker belongs to.
    std::weak_ptr<DomTradingObject> linkedObject;

    bool isPending() const override { return pending; }
    bool isTrailingActive() const override { return isTrailing; }
    void acceptMove() override;
};

} // namespace quantelo
