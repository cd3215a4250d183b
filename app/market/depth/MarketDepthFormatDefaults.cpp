#include "market/depth/MarketDepthFormatDefaults.h"

#include "foundation/locale/AppLocale.h"
#include "session/settings/ICommonSettings.h"

namespace quantelo {

std::optional<std::string> marketDepthFormatLocale(const ICommonSettings& settings,
                                                   const std::string& currentLocale) {
    if (settings.disableRegionalFormattingNumbers()) {
        return std::nullopt;
    }
    return currentLocale;
}

std::optional<std::string> marketDepthFormatLocale(const ICommonSettings& settings) {
    return marketDepthFormatLocale(settings, SystemLocale::identifier());
}

} // namespace quantelo
