#include "market/superdom/LadderServices.h"

#include "foundation/locale/AppLocale.h"

namespace quantelo {

std::optional<std::string> LadderServices::numberLocale() const {
    if (disableRegionalFormattingNumbers && disableRegionalFormattingNumbers()) {
        return std::nullopt;
    }
    return std::string(AppLocale::current().code());
}

} // namespace quantelo
