#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// A kind of control in a user-editable Tab order. Its raw text is also the
// localization key of the entry's name; equality and coding go by that text.
enum class ControlType : std::uint8_t {
    instrumentLookUp,
    accountLookUp,
    cancelAll,
    buy,
    sell,
    closeAll,
    quantity,
    orderType,
    tif,
    sl,
    price,
    stopPrice,
    tp,
    productType,
    noType,
};

// "control.instrumentLookUp" … "control.productType", and "noType".
const std::string& rawValue(ControlType type);
// The kind whose raw text this is; none for any other text.
std::optional<ControlType> controlTypeFromRaw(std::string_view raw);

} // namespace quantelo
