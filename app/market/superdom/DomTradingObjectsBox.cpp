#include "market/superdom/DomTradingObjectsBox.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "trading/MarketOperation.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

DomTradingObjectsBox::DomTradingObjectsBox(bool isBuy, Services services)
    : _isBuy(isBuy), services_(std::move(services)) {}

const DomTradingObject* DomTradingObjectsBox::single() const {
    return marketOperations.size() == 1 ? marketOperations.begin()->second.get() : nullptr;
}

bool DomTradingObjectsBox::isGroup() const { return marketOperations.size() > 1; }

bool DomTradingObjectsBox::canBeTrailing() const {
    const DomTradingObject* member = single();
    return member != nullptr && member->canBeTrailing();
}

bool DomTradingObjectsBox::isTrailingActive() const {
    const DomTradingObject* member = single();
    return member != nullptr && member->isTrailing;
}

bool DomTradingObjectsBox::isPending() const {
    for (const auto& [key, member] : marketOperations) {
        if (!member->pending) {
            return false;
        }
    }
    return true;
}

bool DomTradingObjectsBox::canAddSL() const {
    const DomTradingObject* member = single();
    if (member == nullptr || !member->marketOperation || !member->isOrderOrPosition() ||
        !member->linkedSL.expired()) {
        return false;
    }
    const bool stopLimit = services_.useStopLimitInsteadStop && services_.useStopLimitInsteadStop();
    return Validator::canSetStopLoss(*TradingContext::of(*member->marketOperation), *member->marketOperation,
                                     true, stopLimit);
}

bool DomTradingObjectsBox::canAddTP() const {
    const DomTradingObject* member = single();
    if (member == nullptr || !member->marketOperation || !member->isOrderOrPosition() ||
        !member->linkedTP.expired()) {
        return false;
    }
    return Validator::canSetTakeProfit(*TradingContext::of(*member->marketOperation),
                                       *member->marketOperation, true);
}

void DomTradingObjectsBox::acceptMove() {
    for (const auto& [key, member] : marketOperations) {
        member->acceptMove();
    }
}

QString DomTradingObjectsBox::infoText() const {
    if (marketOperations.empty()) {
        return {};
    }
    const DomTradingObject& first = *marketOperations.begin()->second;
    const std::shared_ptr<DomTradingObject> linked = first.linkedObject.lock();
    const MarketOperation* own = first.marketOperation.get();
    const MarketOperation* other = linked ? linked->marketOperation.get() : nullptr;
    std::shared_ptr<const SymbolInfo> symbol = own != nullptr ? own->symbol() : nullptr;
    if (!symbol && other != nullptr) {
        symbol = other->symbol();
    }
    std::shared_ptr<const Account> account = own != nullptr ? own->account : nullptr;
    if (!account && other != nullptr) {
        account = other->account;
    }
    if (!symbol || !account) {
        return {};
    }

    if (first.key.type == TradingObjectType::position) {
        // The positions' gross P/L, as the positions bar adds it up and
        // writes it.
        const bool inServer = services_.plInServerCurrency && services_.plInServerCurrency();
        double sum = 0;
        for (const auto& [key, member] : marketOperations) {
            const auto* position = dynamic_cast<const Position*>(member->marketOperation.get());
            const double pl = position != nullptr ? PositionBalance::grossPlOf(*position, inServer)
                                                  : std::numeric_limits<double>::quiet_NaN();
            if (std::isnan(pl)) {
                continue;
            }
            sum += pl;
        }
        const std::shared_ptr<const AssetType> asset =
            account->currentAsset ? account->currentAsset->assetType : nullptr;
        std::string text = PositionBalance::moneyPlText(
            sum, account.get(), asset ? std::optional<std::string_view>(asset->name) : std::nullopt);
        if (text.empty()) {
            return {};
        }
        const QString shown = QString::fromStdString(text);
        return sum > 0 ? QStringLiteral("+") + shown : shown;
    }

    Decimal total = Decimal::zero();
    for (const auto& [key, member] : marketOperations) {
        if (const std::shared_ptr<const MarketOperation> operation = member->familyOperation()) {
            total = total + operation->amount();
        }
    }
    const std::optional<std::string> locale =
        services_.numberLocale ? services_.numberLocale() : std::optional<std::string>();
    const bool lots = services_.showQuantityInLots && services_.showQuantityInLots();
    std::string text;
    if (!symbol->formatQuantityInto(text, total.doubleValue(), locale, lots)) {
        return {};
    }
    return QString::fromStdString(text);
}

} // namespace quantelo
