#include "market/superdom/DomTradingObject.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "services/EventLogTexts.h"
#include "trading/MarketOperation.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// A price in whole ticks of the operation's instrument; -1 for no price or
// one off the 64-bit range.
std::int64_t ticksOf(const MarketOperation* operation, const std::optional<Decimal>& price) {
    if (operation == nullptr || !price || !operation->symbol()) {
        return -1;
    }
    const double ticks = operation->symbol()->exactTicksForPrice(price->doubleValue());
    if (!std::isfinite(ticks) || std::abs(ticks) >= 9.2e18) {
        return -1;
    }
    return std::lround(ticks);
}

std::shared_ptr<DomTradingObject> made(const TradingObjectKey& key,
                                       std::shared_ptr<const MarketOperation> operation) {
    auto marker = std::make_shared<DomTradingObject>();
    marker->key = key;
    marker->marketOperation = std::move(operation);
    return marker;
}

AccountTradingRules tradingRules(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

} // namespace

std::shared_ptr<DomTradingObject> DomTradingObject::makePosition(std::shared_ptr<const Position> position) {
    const std::int64_t id = position ? position->positionID : 0;
    auto marker = made({id, TradingObjectType::position}, std::move(position));
    marker->currentPriceInTicks = marker->operationPriceInTicks();
    return marker;
}

std::shared_ptr<DomTradingObject> DomTradingObject::makeOrder(std::shared_ptr<const Order> order,
                                                              TradingObjectType type) {
    const std::int64_t id = order ? order->orderID : 0;
    const bool trailing = order && order->orderType == OrderType::trailingStop;
    auto marker = made({id, type}, std::move(order));
    marker->isTrailing = type == TradingObjectType::sl && trailing;
    marker->currentPriceInTicks = marker->operationPriceInTicks();
    return marker;
}

std::shared_ptr<DomTradingObject>
DomTradingObject::makeForParent(const std::shared_ptr<DomTradingObject>& parent, TradingObjectType type) {
    auto marker = made({parent ? parent->key.id : 0, type}, nullptr);
    if (parent) {
        marker->linkedObject = parent;
        switch (type) {
        case TradingObjectType::sl: parent->linkedSL = marker; break;
        case TradingObjectType::tp: parent->linkedTP = marker; break;
        case TradingObjectType::sll: parent->linkedSLL = marker; break;
        default: break;
        }
        if (type == TradingObjectType::sl && parent->marketOperation) {
            marker->isTrailing = parent->marketOperation->slPriceType == PriceType::trailingOffset;
        }
    }
    marker->currentPriceInTicks = marker->operationPriceInTicks();
    return marker;
}

std::shared_ptr<DomTradingObject>
DomTradingObject::makeLinkedTo(const std::shared_ptr<DomTradingObject>& parent, TradingObjectType type) {
    std::int64_t id = 0;
    if (parent && parent->marketOperation) {
        if (const auto* position = dynamic_cast<const Position*>(parent->marketOperation.get())) {
            id = position->positionID;
        } else if (dynamic_cast<const Order*>(parent->marketOperation.get()) != nullptr) {
            id = parent->marketOperation->orderID;
        }
    }
    auto marker = made({id, type}, nullptr);
    marker->temp = true;
    if (!parent) {
        return marker;
    }
    switch (type) {
    case TradingObjectType::tp:
        marker->linkedObject = parent;
        parent->linkedTP = marker;
        break;
    case TradingObjectType::sl:
        marker->linkedObject = parent;
        parent->linkedSL = marker;
        break;
    case TradingObjectType::sll:
        if (const auto sl = parent->linkedSL.lock()) {
            sl->linkedSLL = marker;
            marker->linkedObject = sl;
        }
        break;
    default: marker->linkedObject = parent; break;
    }
    return marker;
}

std::shared_ptr<DomTradingObject> DomTradingObject::makeProtective(std::shared_ptr<const Order> order) {
    const TradingObjectType type =
        order && order->orderType == OrderType::limit ? TradingObjectType::tp : TradingObjectType::sl;
    return makeOrder(std::move(order), type);
}

std::shared_ptr<const MarketOperation> DomTradingObject::familyOperation() const {
    if (marketOperation) {
        return marketOperation;
    }
    const auto up = parent();
    if (!up) {
        return nullptr;
    }
    if (up->marketOperation) {
        return up->marketOperation;
    }
    const auto further = up->parent();
    return further ? further->marketOperation : nullptr;
}

bool DomTradingObject::isBuy() const {
    if (marketOperation) {
        return marketOperation->operationType == MarketOperationType::buy;
    }
    const auto up = parent();
    if (!up) {
        return false;
    }
    if (up->marketOperation) {
        return up->marketOperation->operationType == MarketOperationType::sell;
    }
    const auto further = up->parent();
    return further && further->marketOperation &&
           further->marketOperation->operationType == MarketOperationType::sell;
}

Decimal DomTradingObject::quantity() const {
    const auto operation = familyOperation();
    return operation ? operation->amount() : Decimal::zero();
}

std::int64_t DomTradingObject::operationPriceInTicks() const {
    if (temp) {
        return -1;
    }
    const MarketOperation* own = marketOperation.get();
    const auto up = parent();
    const auto* parentOrder = up ? dynamic_cast<const Order*>(up->marketOperation.get()) : nullptr;
    switch (key.type) {
    case TradingObjectType::order:
    case TradingObjectType::position: return own != nullptr ? ticksOf(own, own->price()) : -1;
    case TradingObjectType::stopLimit: {
        const auto* order = dynamic_cast<const Order*>(own);
        return order != nullptr ? ticksOf(order, order->price2()) : -1;
    }
    case TradingObjectType::sl:
        if (const auto* order = dynamic_cast<const Order*>(own)) {
            if (order->orderType == OrderType::stopLimit && !order->isActivated) {
                return ticksOf(order, order->price2().value_or(Decimal::zero()));
            }
            return ticksOf(order, order->price());
        }
        return parentOrder != nullptr ? ticksOf(parentOrder, parentOrder->stopLossPriceValue()) : -1;
    case TradingObjectType::tp:
        if (own != nullptr) {
            return ticksOf(own, own->price());
        }
        return parentOrder != nullptr ? ticksOf(parentOrder, parentOrder->takeProfitPriceValue()) : -1;
    case TradingObjectType::sll: {
        if (own != nullptr) {
            return ticksOf(own, own->price());
        }
        const auto further = up ? up->parent() : nullptr;
        const auto* root = further ? dynamic_cast<const Order*>(further->marketOperation.get()) : nullptr;
        return root != nullptr ? ticksOf(root, root->stopLimitPriceValue()) : -1;
    }
    }
    return -1;
}

bool DomTradingObject::isValidPrice(std::int64_t priceInTicks) const {
    if (key.type != TradingObjectType::sl && key.type != TradingObjectType::tp) {
        return true;
    }
    const auto up = parent();
    if (!up || !up->marketOperation) {
        return false;
    }
    const bool sl = key.type == TradingObjectType::sl;
    std::int64_t reference = 0;
    bool buy = false;
    if (const auto* position = dynamic_cast<const Position*>(up->marketOperation.get())) {
        if (!std::isfinite(position->currentPrice) || position->currentPrice < 0 || !position->symbol()) {
            return false;
        }
        if (sl) {
            const auto* own = dynamic_cast<const Order*>(marketOperation.get());
            if (own != nullptr && own->isActivated && own->orderType == OrderType::stopLimit) {
                return priceInTicks > 0;
            }
        }
        reference = std::llround(position->symbol()->ticksForPrice(position->currentPrice));
        buy = position->isBuy();
    } else if (dynamic_cast<const Order*>(up->marketOperation.get()) != nullptr) {
        reference = up->currentPriceInTicks;
        buy = up->marketOperation->isBuy();
    } else {
        return false;
    }
    // A stop loss lies on the losing side of its anchor, a take profit on the
    // winning side.
    const bool below = reference > priceInTicks;
    const bool above = reference < priceInTicks;
    return sl ? (buy ? below : above) : (buy ? above : below);
}

bool DomTradingObject::canBeTrailing() const {
    if (key.type != TradingObjectType::sl) {
        return false;
    }
    std::shared_ptr<const MarketOperation> operation = marketOperation;
    if (!operation) {
        const auto up = parent();
        operation = up ? up->marketOperation : nullptr;
    }
    if (!operation || !operation->symbol() || !operation->account) {
        return false;
    }
    return operation->symbol()->isOrderTypeAllowed(OrderType::trailingStop,
                                                   tradingRules(*operation->account));
}

bool DomTradingObject::canModify() const {
    const auto operation = familyOperation();
    const auto* order = dynamic_cast<const Order*>(operation.get());
    if (order == nullptr || !order->account || pending || key.type == TradingObjectType::position) {
        return false;
    }
    return Validator::canModifyOperation(*TradingContext::of(*order), *order, order->account.get(), true,
                                         false, false, order->productType);
}

std::int64_t DomTradingObject::offsetInTicks() const {
    std::shared_ptr<DomTradingObject> anchor = parent();
    if (key.type == TradingObjectType::sll) {
        anchor = anchor ? anchor->parent() : nullptr;
    }
    const std::int64_t from = anchor ? anchor->currentPriceInTicks : 0;
    return std::llabs(from - currentPriceInTicks);
}

void DomTradingObject::acceptMove() {
    DomTradingObject* root = this;
    const auto up = parent();
    switch (key.type) {
    case TradingObjectType::order:
    case TradingObjectType::position: break;
    case TradingObjectType::stopLimit:
    case TradingObjectType::sl:
    case TradingObjectType::tp:
        if (up) {
            root = up.get();
        }
        break;
    case TradingObjectType::sll:
        if (const auto further = up ? up->parent() : nullptr) {
            root = further.get();
        }
        break;
    }
    root->startMovingPriceInTicks = root->currentPriceInTicks;
    const auto sl = root->linkedSL.lock();
    if (sl) {
        sl->startMovingPriceInTicks = sl->currentPriceInTicks;
        if (const auto sll = sl->linkedSLL.lock()) {
            sll->startMovingPriceInTicks = sll->currentPriceInTicks;
        }
    }
    if (const auto tp = root->linkedTP.lock()) {
        tp->startMovingPriceInTicks = tp->currentPriceInTicks;
    }
    if (const auto linked = root->linkedObject.lock()) {
        linked->startMovingPriceInTicks = linked->currentPriceInTicks;
    }
}

QString DomTradingObject::infoText() const {
    if (!isValidPrice(currentPriceInTicks)) {
        return QString::fromStdString(localized("chart.quickTrading.Invalid price"));
    }
    switch (key.type) {
    case TradingObjectType::sl:
    case TradingObjectType::tp:
    case TradingObjectType::sll: {
        const std::int64_t offset = offsetInTicks();
        const auto up = parent();
        std::shared_ptr<const SymbolInfo> symbol;
        if (up && up->marketOperation) {
            symbol = up->marketOperation->symbol();
        } else if (const auto further = up ? up->parent() : nullptr; further && further->marketOperation) {
            symbol = further->marketOperation->symbol();
        }
        const OffsetType offsetType =
            settings && settings->offsetType ? settings->offsetType() : OffsetType::ticks;
        if (offsetType == OffsetType::points && symbol) {
            return QString::fromStdString(NumberFormatting::formatPipsOrPoints(
                Decimal(offset), *symbol, OffsetType::points, OffsetSuffixFormatType::short_, true));
        }
        return QString::number(offset) + QLatin1Char(' ') +
               QString::fromStdString(localized("general.settings.trading.offsetTicks"));
    }
    case TradingObjectType::order:
    case TradingObjectType::stopLimit: {
        const auto* order = dynamic_cast<const Order*>(marketOperation.get());
        if (order == nullptr) {
            return QStringLiteral("Error");
        }
        std::string amount;
        if (order->symbol()) {
            const std::optional<std::string> locale =
                settings && settings->numberLocale ? settings->numberLocale() : std::nullopt;
            // The amount is in lots: shown as the panel's lots are (in units
            // where the settings say so), so that 0.01 reads 0.01, not 0.
            amount = order->symbol()
                         ->formatLots(quantity().doubleValue(), MarketOperationType::buy, true, locale)
                         .value_or(std::string());
        }
        return QString::fromStdString(amount) + QLatin1Char(' ') +
               QString::fromStdString(EventLogTexts::validityText(order->validity, std::nullopt));
    }
    case TradingObjectType::position: {
        const auto* position = dynamic_cast<const Position*>(marketOperation.get());
        if (position == nullptr) {
            return QStringLiteral("Error");
        }
        // The figure the positions bar above the ladder shows: the gross
        // P/L, cut to the account's money as the bar cuts it.
        const bool inServer = settings && settings->plInServerCurrency && settings->plInServerCurrency();
        const double pl = PositionBalance::grossPlOf(*position, inServer);
        if (std::isnan(pl)) {
            return QString::fromStdString(localized("Calculating"));
        }
        const std::shared_ptr<const AssetType> asset = position->account && position->account->currentAsset
                                                           ? position->account->currentAsset->assetType
                                                           : nullptr;
        const std::string text = PositionBalance::moneyPlText(
            pl, position->account.get(), asset ? std::optional<std::string_view>(asset->name) : std::nullopt);
        if (text.empty()) {
            return {};
        }
        const QString shown = QString::fromStdString(text);
        return pl > 0 ? QStringLiteral("+") + shown : shown;
    }
    }
    return {};
}

} // namespace quantelo
