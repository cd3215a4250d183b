/*
 * Maps control kinds to their raw texts and back through one table, by position in one direction
 * and by search in the other.
 */
#include "controls/inputs/ControlType.h"

#include <array>
#include <utility>

namespace quantelo {
namespace {

// The rows must stand in the order of the enum, since rawValue uses the enum's number as index:
// buy is 3 and finds the fourth row. A new kind needs its row at the matching place and a larger
// array size.
const std::array<std::pair<ControlType, std::string>, 15>& controlTypeTexts() {
    static const std::array<std::pair<ControlType, std::string>, 15> texts{{
        {ControlType::instrumentLookUp, "control.instrumentLookUp"},
        {ControlType::accountLookUp, "control.accountLookUp"},
        {ControlType::cancelAll, "control.cancelAll"},
        {ControlType::buy, "control.buy"},
        {ControlType::sell, "control.sell"},
        {ControlType::closeAll, "control.closeAll"},
        {ControlType::quantity, "control.quantity"},
        {ControlType::orderType, "control.orderType"},
        {ControlType::tif, "control.tif"},
        {ControlType::sl, "control.sl"},
        {ControlType::price, "control.price"},
        {ControlType::stopPrice, "control.stopPrice"},
        {ControlType::tp, "control.tp"},
        {ControlType::productType, "control.productType"},
        {ControlType::noType, "noType"},
    }};
    return texts;
}

} // namespace

const std::string& rawValue(ControlType type) {
    return controlTypeTexts()[static_cast<std::size_t>(type)].second;
}

std::optional<ControlType> controlTypeFromRaw(std::string_view raw) {
    for (const auto& [type, text] : controlTypeTexts()) {
        if (text == raw) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace quantelo
