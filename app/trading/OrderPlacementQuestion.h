#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quantelo {

class Alert;
class AlertEnvironment;
class MarketOperationsBuilder;
class Order;
class SymbolInfo;
struct Account;

// The question every order form asks before it places the new order its
// builder describes (the order entry panel, the compact order bar, the
// chart's trade panel). It collects the warnings of the order the builder
// makes (a repeat of the order sent last, within the settings' seconds; a
// limit price far from the market) and asks when the settings ask for
// placement confirmations, when the order carries a placing warning, or when
// its price is aggressive and the settings warn of that; warnings alone show
// the box without a title. The do-not-ask box, offered unless only the
// aggressive price asks, turns the confirmations off on OK only. Main thread.
class OrderPlacementQuestion {
public:
    // Whether the order repeats the one sent last less than `seconds` ago;
    // empty: never.
    std::function<bool(std::int64_t seconds, const Order& order)> isRepeatOfLastSentOrder;
    // Runs the box modally; true on OK. Empty: Alert::show over the window
    // the boxes open over.
    std::function<bool(Alert& alert)> runConfirmation;
    // What the box plays and opens over (the form's panel's); none: it plays
    // nothing and opens over `parent` or on its own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;

    // The order to send: the one the builder makes now, once nothing asks or
    // the user said OK; none when the builder makes none or the user
    // declined. A market order goes out at the price its builder holds: the
    // caller takes the side's price again before it sends (sidePrice). The
    // box belongs to `parent` while it is open.
    std::optional<Order> ask(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                             const Account& account, QWidget* parent) const;

    // The price a market order of the side takes now for the account: the
    // ask for a buy, the bid for a sell; none while that side has no price.
    static std::optional<Decimal> sidePrice(const SymbolInfo& symbol, std::int64_t accountID,
                                            MarketOperationType side);

private:
    bool run(Alert& alert) const;
};

} // namespace quantelo
