#pragma once

#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectBase.h"
#include "market/superdom/TradingObjectKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace quantelo {

// The markers of one kind (orders with their protective orders, or
// positions) and one side at one price row, drawn as one box: it answers as
// one marker would, a group's questions from all its members, and starts a
// drag for all of them at once. Main thread only.
class DomTradingObjectsBox : public DomTradingObjectBase {
public:
    // What the box reads of the application's settings; a missing one reads
    // as off.
    struct Services {
        // Stop losses are stop-limit orders (the setting, where the broker
        // offers it).
        std::function<bool()> useStopLimitInsteadStop;
        // The locale quantities are printed in: none while regional
        // formatting is off.
        std::function<std::optional<std::string>()> numberLocale;
        // Quantities are shown in lots.
        std::function<bool()> showQuantityInLots;
        // The positions' balances are counted in the server currency.
        std::function<bool()> plInServerCurrency;
    };

    explicit DomTradingObjectsBox(bool isBuy, Services services = {});

    const bool _isBuy;
    std::unordered_map<TradingObjectKey, std::shared_ptr<DomTradingObject>> marketOperations;

    bool isBuy() const override { return _isBuy; }
    bool isGroup() const override;
    // Only a box of one marker answers from it.
    bool canBeTrailing() const override;
    bool isTrailingActive() const override;
    // Every member is pending; an empty box is.
    bool isPending() const override;
    // Only for a single order or position without such a protective order
    // yet, when the trading rules allow one.
    bool canAddSL() const override;
    bool canAddTP() const override;
    void acceptMove() override;
    // The summed quantity of an order box in the instrument's format, or the
    // summed net profit of a position box in the account's asset; empty when
    // the first member leads to no instrument or no account.
    QString infoText() const override;

private:
    // The one member, when there is exactly one.
    const DomTradingObject* single() const;

    Services services_;
};

} // namespace quantelo
