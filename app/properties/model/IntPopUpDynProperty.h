#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

// A pop-up of (value, text key) items; the value is the selected item's value.
// Setting the value (also a stored value copied in) tells the change callback; a
// value that names no item is refused.
class IntPopUpDynProperty : public DynProperty, public ChangesLoggingDynPropertyProtocol {
public:
    using Item = std::pair<int, std::string>;

    IntPopUpDynProperty(std::vector<Item> items, int value, DynProperty::Init init,
                        std::function<void(int)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(IntPopUpDynProperty)

    int value() const { return value_; }
    // Answers false (and changes nothing) for a value of no item.
    bool setValue(int value);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::vector<Item> items;
    std::function<void(int)> closure;

private:
    int value_ = 0;
};

} // namespace quantelo
