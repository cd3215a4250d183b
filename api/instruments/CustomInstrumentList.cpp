#include "instruments/CustomInstrumentList.h"

#include "foundation/locale/AppLocale.h"

namespace quantelo {

std::string CustomInstrumentList::localizedName() const {
    auto found = localizationMap.find(std::string(AppLocale::current().code()));
    return found != localizationMap.end() ? found->second.name() : name;
}

std::string CustomInstrumentList::localizedOverview() const {
    auto found = localizationMap.find(std::string(AppLocale::current().code()));
    return found != localizationMap.end() ? found->second.owerview() : overview;
}

} // namespace quantelo
