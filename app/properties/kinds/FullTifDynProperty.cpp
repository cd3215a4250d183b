/*
 * Holds an order's validity and expiry date for an editor and passes each choice on to the owner's
 * callbacks. Picks arrive through validityPicked as a position in availableValidities, dates
 * through setGtd; each is stored first and then reported. The initial validity in value and the
 * user's pick in orderValidity are kept apart.
 */
#include "properties/kinds/FullTifDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

#include <chrono>

namespace quantelo {

namespace {

DynProperty::Init fullTifRowInit(const std::string& key, const std::string& descriptionKey,
                                 const std::optional<std::string>& tooltipKey) {
    return DynProperty::localizedInit(key, descriptionKey, tooltipKey);
}

} // namespace

// Without an expiry date the current time is taken, cut to whole milliseconds, so gtd() has a
// usable date from the start. No callback runs here, and orderValidity stays empty until the first
// pick.
FullTifDynProperty::FullTifDynProperty(OrderValidity value, std::optional<Date> gtd,
                                       std::vector<OrderValidity> availableValidities, const std::string& key,
                                       const std::string& descriptionKey,
                                       const std::optional<std::string>& tooltipKey,
                                       std::function<void(OrderValidity)> tifClosure,
                                       std::function<void(const Date&)> gtdClosure)
    : DynProperty(fullTifRowInit(key, descriptionKey, tooltipKey)), gtdClosure(std::move(gtdClosure)),
      tifClosure(std::move(tifClosure)), availableValidities(std::move(availableValidities)), value(value),
      gtd_(gtd.value_or(
          std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()))) {
    allowResizeContentWidth = true;
    title = label();
}

std::shared_ptr<DynProperty> FullTifDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<FullTifDynProperty>(OrderValidity::null, std::nullopt,
                                                         std::vector<OrderValidity>{}, "", "", std::nullopt);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

void FullTifDynProperty::setGtd(const Date& date) {
    gtd_ = date;
    if (gtdClosure) {
        gtdClosure(date);
    }
}

void FullTifDynProperty::validityPicked(std::size_t position) {
    // With three validities the positions 0 to 2 are accepted; 3 or more changes nothing and calls
    // nobody.
    if (position >= availableValidities.size()) {
        return;
    }
    orderValidity = availableValidities[position];
    if (tifClosure) {
        tifClosure(*orderValidity);
    }
}

} // namespace quantelo
