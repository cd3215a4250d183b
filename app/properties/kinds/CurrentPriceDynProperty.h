#pragma once

#include "properties/model/DynProperty.h"
#include "protocol/OrderEnums.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class QuoteBox;
class SymbolInfo;
struct Account;

// The instrument's current price in the modify-order dialog, with a
// to-market button (none for a trailing stop). It holds no setting: base keys
// only, nothing copied in. Its editor (the trading forms' current price
// control, installed by them) is built only with an instrument and an
// account. Main thread only.
class CurrentPriceDynProperty : public DynProperty {
public:
    CurrentPriceDynProperty(OrderType orderType, MarketOperationType side,
                            std::shared_ptr<const SymbolInfo> symbol, std::shared_ptr<const Account> account,
                            const std::string& key, const std::string& descriptionKey,
                            const std::optional<std::string>& tooltipKey, std::function<void()> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(CurrentPriceDynProperty)

    // Base keys only.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    // The to-market button was pressed: closure.
    void toMarketAction();

    std::function<void()> closure;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    // The quote store the control follows; none: the price is shown once.
    std::shared_ptr<QuoteBox> quoteBox;
    OrderType orderType = OrderType::null;
    MarketOperationType side = MarketOperationType::null;
};

} // namespace quantelo
