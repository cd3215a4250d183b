#pragma once

#include "foundation/numbers/Decimal.h"
#include "market/superdom/DomTradingObjectBase.h"
#include "market/superdom/TradingObjectKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class MarketOperation;
class Order;
class Position;
enum class OffsetType : int;

// What a marker's text reads of the user's settings; a missing member reads
// as ticks and as no locale.
struct DomMarkerSettings {
    std::function<OffsetType()> offsetType;
    // The locale quantities are printed in: none while regional formatting
    // is off.
    std::function<std::optional<std::string>()> numberLocale;
    // Whether the session counts the positions' balances in the server
    // currency (the P/L a position's marker reads is then that one).
    std::function<bool()> plInServerCurrency;
};

// One ladder marker: an order, a position, a protective level of one (stop
// loss, its limit, take profit) or the second price of a stop-limit order,
// filed at a price row in ticks. Markers of one operation are linked weakly
// both ways; the trading renderer's key table owns them. A marker compares
// and hashes as its key. Main thread only.
class DomTradingObject : public DomTradingObjectBase {
public:
    DomTradingObject() = default;
    DomTradingObject(const DomTradingObject&) = delete;
    DomTradingObject& operator=(const DomTradingObject&) = delete;

    // The price row when the current drag started; -1 before any.
    std::int64_t startMovingPriceInTicks = -1;
    // The row the marker is filed and drawn at; follows a drag.
    std::int64_t currentPriceInTicks = 0;
    // In the box being dragged: a refresh leaves it alone.
    bool isModifyingRightNow = false;
    // A change was sent and not yet answered.
    bool pending = false;
    // Made on the ladder, with no server counterpart yet.
    bool temp = false;
    // A stop loss that trails.
    bool isTrailing = false;
    TradingObjectKey key;
    // The order or position; none for a protective level of a working order.
    std::shared_ptr<const MarketOperation> marketOperation;
    // On a stop loss: its limit marker.
    std::weak_ptr<DomTradingObject> linkedSLL;
    // On an order or position: its stop loss and take profit.
    std::weak_ptr<DomTradingObject> linkedSL;
    std::weak_ptr<DomTradingObject> linkedTP;
    // The parent of a protective or stop-limit marker (an SLL's: its stop
    // loss); on an order: its stop-limit marker or the order it is bound to.
    std::weak_ptr<DomTradingObject> linkedObject;
    std::shared_ptr<const DomMarkerSettings> settings;

    // A position's marker at its open price.
    static std::shared_ptr<DomTradingObject> makePosition(std::shared_ptr<const Position> position);
    // A marker owning the order, of the kind.
    static std::shared_ptr<DomTradingObject> makeOrder(std::shared_ptr<const Order> order,
                                                       TradingObjectType type);
    // A protective level of a working order, with no order of its own, under
    // the parent (an SLL under the SL marker).
    static std::shared_ptr<DomTradingObject> makeForParent(const std::shared_ptr<DomTradingObject>& parent,
                                                           TradingObjectType type);
    // A temp child the user adds on the ladder; its row is the caller's.
    static std::shared_ptr<DomTradingObject> makeLinkedTo(const std::shared_ptr<DomTradingObject>& parent,
                                                          TradingObjectType type);
    // A marker owning a position's protective order: take profit for a limit,
    // else stop loss.
    static std::shared_ptr<DomTradingObject> makeProtective(std::shared_ptr<const Order> order);

    bool isBuy() const override;
    bool canBeTrailing() const override;
    bool isTrailingActive() const override { return isTrailing; }
    bool isPending() const override { return pending; }
    // Sets the drag start of the whole family from where it stands.
    void acceptMove() override;
    QString infoText() const override;

    // The operation's quantity (own, parent's, grandparent's); zero for none.
    Decimal quantity() const;
    // Whether a protective marker may sit at the row; other kinds always may.
    bool isValidPrice(std::int64_t priceInTicks) const;
    // The operation's price for this kind in ticks; -1 when unknown or temp.
    std::int64_t operationPriceInTicks() const;
    // Whether the user may drag it.
    bool canModify() const;
    // Ticks between the marker and its anchor (parent; for an SLL the SL's
    // parent).
    std::int64_t offsetInTicks() const;

    // The operation of the marker, else its parent's, else its grandparent's.
    std::shared_ptr<const MarketOperation> familyOperation() const;
    std::shared_ptr<DomTradingObject> parent() const { return linkedObject.lock(); }
    bool isOrderOrPosition() const {
        return key.type == TradingObjectType::order || key.type == TradingObjectType::position;
    }

    friend bool operator==(const DomTradingObject& a, const DomTradingObject& b) { return a.key == b.key; }
};

} // namespace quantelo
