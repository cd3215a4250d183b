#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <string>
#include <vector>

namespace quantelo {

// A pop-up of texts; the value is the selected index. Setting the value (also a
// stored value copied in) tells the change callback, even when the index is
// unchanged, and selects the item in the editor (built when it may be); an
// index outside the items is refused. The editor is a pop-up control of the
// items, 165 wide.
class PopUpDynProperty : public DynProperty, public ChangesLoggingDynPropertyProtocol {
public:
    PopUpDynProperty(std::vector<std::string> items, int value, DynProperty::Init init,
                     std::function<void(int)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(PopUpDynProperty)

    int value() const { return value_; }
    // Answers false (and changes nothing) for an index outside the items.
    bool setValue(int value);
    // The user picked the item at this index: it is set, then the change is
    // logged. An index outside the items changes nothing.
    void userChose(int index);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    void writeEncodedText(JsonTextWriter& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::vector<std::string> items;
    // The localization keys of the items when they are shown localized: the
    // change log names the choice by its key's English text (by the item's
    // own text when no key is given).
    std::vector<std::string> itemKeys;
    std::function<void(int)> closure;
    // Indexes of items the editor does not offer; they keep their places (and
    // indexes) in the list. Set before the editor is built, or hidden then.
    std::vector<int> hiddenItems;

private:
    int value_ = 0;
};

} // namespace quantelo
