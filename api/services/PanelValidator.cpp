#include "services/PanelValidator.h"

#include "accounts/Account.h"
#include "cache/SnapshotBox.h"
#include "foundation/locale/LanguageSwitch.h"
#include "services/AlortUtils.h"
#include "trading/TradingContext.h"

namespace quantelo {

PanelValidator::Text PanelValidator::checkAlortPrice(AlortType alortType, const SymbolInfo& symbolInfo,
                                                     const Account* account) {
    if (!TradingContext::of(&symbolInfo)->isReady()) {
        return localized("alert_function_is_not_allowed_in_disconnect");
    }
    if (!AlortUtils::currentValue(alortType, symbolInfo, account ? account->accountID : -1)) {
        return localized("alort.type.noPrice.error");
    }
    return std::nullopt;
}

PanelValidator::Text PanelValidator::snapshotLimitText(const SnapshotBox& snapshotBox) {
    if (snapshotBox.availableQuantity() == 0) {
        return localized("snapshot.btn.maxLimit");
    }
    return std::nullopt;
}

} // namespace quantelo
