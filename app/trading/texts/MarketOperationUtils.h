#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class MarketOperation;
class MarketOperationsBuilder;
class Order;
class SymbolInfo;
struct OrderEntryEnvironment;

// The words a trading view asks the user to confirm before it places,
// modifies or cancels an order or closes, reverses or modifies a position;
// the default stop-loss and take-profit prices a protective row starts from;
// the offered product types in order; and the checks of what the user typed
// before an order is sent. Texts come from the string tables, numbers in the
// number locale. Class operations only; main thread.
class MarketOperationUtils {
public:
    MarketOperationUtils() = delete;

    struct Confirmation {
        std::string title;
        std::string message;
    };

    // The confirmation of an order operation. Making the order may write the
    // default stop-loss and take-profit offsets into the builder; nothing
    // else of it changes (see confirmCancel()).
    static Confirmation orderConfirmationText(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                                              const Account& account, OrderAction action, bool withWarnings);
    // What a confirmed cancel writes into the builder: the trailing stop price
    // becomes the order's price while the rules allow trailing stops by price.
    // Call it only once the user has confirmed.
    static void confirmCancel(MarketOperationsBuilder& builder);
    // The confirmation of a position operation; exercise gives two empty texts.
    static Confirmation positionConfirmationText(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                                                 const Account& account, PositionAction action);
    // The stop-loss and take-profit summary; empty with neither.
    static std::string slTpText(const MarketOperationsBuilder& builder, const SymbolInfo& symbol);
    // One order as a sentence: side, type, validity and product, quantity,
    // instrument, price and leverage.
    static std::string orderLineText(const OrderEntryEnvironment& environment, const Order* order,
                                     MarketOperationType side, OrderType orderType, OrderValidity validity,
                                     ProductType productType, const std::string& quantityText,
                                     const SymbolInfo& symbol, const std::optional<Decimal>& price,
                                     const std::optional<Decimal>& price2,
                                     const std::optional<Decimal>& trailingOffsetInTicks,
                                     const std::optional<Decimal>& trailingStopPrice);
    static std::string orderPriceText(const OrderEntryEnvironment& environment, const SymbolInfo& symbol,
                                      OrderType orderType, const std::optional<Decimal>& price,
                                      const std::optional<Decimal>& price2,
                                      const std::optional<Decimal>& trailingOffsetInTicks,
                                      const std::optional<Decimal>& trailingStopPrice);

    // The default protective prices of an order or a position, `ticks` ticks
    // on the protected side of its price (or of the market); zero for no
    // default.
    static Decimal defaultSlPrice(const MarketOperation& operation, const Decimal& ticks,
                                  bool useOrderPriceForMarket, const SymbolInfo& symbol);
    static Decimal defaultTpPrice(const MarketOperation& operation, const Decimal& ticks,
                                  bool useOrderPriceForMarket, const SymbolInfo& symbol);

    // General, intraday, delivery as present; intraday delivery brings in the
    // two it stands for.
    static std::vector<ProductType> sortedProductTypes(const std::set<ProductType>& types);

    // --- Input checks: the error text to show, or none ---

    static std::optional<std::string> slPriceError(const MarketOperationsBuilder& builder,
                                                   const Account& account, const SymbolInfo& symbol);
    static std::optional<std::string> tpPriceError(const MarketOperationsBuilder& builder,
                                                   const Account& account, const SymbolInfo& symbol);
    static std::optional<std::string> quantityError(const MarketOperationsBuilder& builder,
                                                    const SymbolInfo& symbol);
    static std::optional<std::string> disclosedQuantityError(const MarketOperationsBuilder& builder,
                                                             const SymbolInfo& symbol);

private:
    static Decimal defaultProtectivePrice(const MarketOperation& operation, const Decimal& ticks,
                                          bool useOrderPriceForMarket, const SymbolInfo& symbol,
                                          bool stopLoss);
};

} // namespace quantelo
