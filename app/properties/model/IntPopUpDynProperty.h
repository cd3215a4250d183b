#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

// A pop-up of (value, text key) items; the value is the selected item's value.
// Setting the value (also a stored value copied in) tells the change callback,
// selects the item in the editor (built when it may be) and runs valueApplied;
// a value that names no item is refused. The editor is a pop-up control of the
// items' localized titles, 165 wide, showing the last item of the value (the
// first item when none has it).
class IntPopUpDynProperty : public DynProperty, public ChangesLoggingDynPropertyProtocol {
public:
    using Item = std::pair<int, std::string>;

    IntPopUpDynProperty(std::vector<Item> items, int value, DynProperty::Init init,
                        std::function<void(int)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(IntPopUpDynProperty)

    int value() const { return value_; }
    // Answers false (and changes nothing) for a value of no item.
    bool setValue(int value);
    // The user picked the item at this position: its value is set, then the
    // change is logged. A position outside the items changes nothing.
    void userChose(int position);
    // The position the editor shows for the value: the last item that has it,
    // else 0.
    int shownPosition() const;

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::vector<Item> items;
    // The localized tooltip of each item, by position; an item beyond the
    // list, or of an empty text, has none.
    std::vector<std::string> itemTooltips;
    std::function<void(int)> closure;

protected:
    // Runs after each value set (not after construction or decoding).
    virtual void valueApplied(int value);

private:
    int value_ = 0;
};

} // namespace quantelo
