/*
 * Chooses a broker button's caption and tooltip by asking for the application language on every
 * call, so neither text is kept between calls.
 */
#include "messages/InformationGroups.h"

#include "foundation/locale/AppLocale.h"

namespace quantelo {

namespace {

// The result points into the map passed in, so it must not outlive that map's entry.
const InstrumentLocalizationGroup*
currentLanguageEntry(const std::map<std::string, InstrumentLocalizationGroup>& localizationMap) {
    if (localizationMap.empty()) {
        return nullptr;
    }
    const auto found = localizationMap.find(std::string(AppLocale::current().code()));
    return found == localizationMap.end() ? nullptr : &found->second;
}

} // namespace

std::string CustomButtonsGroup::localizedTitle() const {
    const auto* entry = currentLanguageEntry(localizationMap);
    return entry ? entry->name() : title;
}

std::string CustomButtonsGroup::localizedTooltip() const {
    const auto* entry = currentLanguageEntry(localizationMap);
    // An entry with an empty tooltip still wins over `tooltip`.
    return entry ? entry->owerview() : tooltip.value_or(std::string());
}

} // namespace quantelo
