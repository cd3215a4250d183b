/*
 * Holds what a row needs to show an instrument's current price and passes a button press on to its
 * owner. It has no value of its own to store, so decode restores the base keys and leaves the
 * instrument, account and callback empty. A property read from a record therefore ignores a press
 * until an owner sets closure.
 */
#include "properties/kinds/CurrentPriceDynProperty.h"

#include "accounts/Account.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

CurrentPriceDynProperty::CurrentPriceDynProperty(OrderType orderType, MarketOperationType side,
                                                 std::shared_ptr<const SymbolInfo> symbol,
                                                 std::shared_ptr<const Account> account,
                                                 const std::string& key, const std::string& descriptionKey,
                                                 const std::optional<std::string>& tooltipKey,
                                                 std::function<void()> closure)
    : DynProperty(DynProperty::localizedInit(key, descriptionKey, tooltipKey)), closure(std::move(closure)),
      symbol(std::move(symbol)), account(std::move(account)), orderType(orderType), side(side) {
    allowResizeContentWidth = true;
    title = label();
}

std::shared_ptr<DynProperty> CurrentPriceDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<CurrentPriceDynProperty>(OrderType::null, MarketOperationType::null,
                                                              nullptr, nullptr, "", "", std::nullopt);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

void CurrentPriceDynProperty::toMarketAction() {
    // An empty std::function throws when called, so a row without a callback has to skip the call.
    if (closure) {
        closure();
    }
}

} // namespace quantelo
