#pragma once

#include "foundation/dates/DateUtils.h"
#include "properties/model/DynProperty.h"
#include "protocol/RouteEnums.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The validity of the order being edited, with the expiry date of a
// good-till-date order. Its editor (the trading forms' validity picker) offers
// availableValidities and a date button at the good-till-date position. It
// holds no setting: base keys only, nothing copied in. Main thread only.
class FullTifDynProperty : public DynProperty {
public:
    FullTifDynProperty(OrderValidity value, std::optional<Date> gtd,
                       std::vector<OrderValidity> availableValidities, const std::string& key,
                       const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                       std::function<void(OrderValidity)> tifClosure = {},
                       std::function<void(const Date&)> gtdClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(FullTifDynProperty)

    // Base keys only: no validity, an empty list, the date now.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    const Date& gtd() const { return gtd_; }
    // A new expiry date: stored and told to gtdClosure.
    void setGtd(const Date& date);
    // The user picked the validity at this position of availableValidities:
    // it becomes orderValidity and is told to tifClosure; value stays.
    void validityPicked(std::size_t position);

    std::optional<OrderValidity> orderValidity;
    std::function<void(const Date&)> gtdClosure;
    std::function<void(OrderValidity)> tifClosure;
    std::vector<OrderValidity> availableValidities;
    // The validity selected when the editor is built.
    OrderValidity value = OrderValidity::null;

private:
    Date gtd_;
};

} // namespace quantelo
