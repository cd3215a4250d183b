/*
 * Holds the on/off state of a heading and offers a select-all over a list of such headings. A
 * change made in code or copied in runs through setValue and applyValue, which announce the state
 * and then call the callback; a click takes the shorter way through editorDidChange. The two free
 * functions look only at the check-list entries of the list they are given and skip other kinds.
 */
#include "properties/model/CheckListDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

DynProperty::Init checkListInit(std::optional<std::string> key, std::optional<std::string> label,
                                EPropertyGroupID groupID, EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    // The text must be looked up before the next line moves the key away. Without a key there is
    // no description either.
    init.descrip = key ? std::optional<std::string>(localized(*key)) : std::nullopt;
    init.key = std::move(key);
    init.label = std::move(label);
    init.descrip2 = std::string{};
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

CheckListDynProperty::CheckListDynProperty(bool value, std::optional<std::string> key,
                                           std::optional<std::string> label, EPropertyGroupID groupID,
                                           EPropertySubGroupID subGroupId, std::function<void(bool)> closure)
    : DynProperty(checkListInit(std::move(key), std::move(label), groupID, subGroupId)),
      closure(std::move(closure)), value_(value) {}

void CheckListDynProperty::setValue(bool value) {
    value_ = value;
    applyValue();
}

void CheckListDynProperty::editorDidChange(bool value) {
    // The change comes from the editor, so it is stored and reported without being announced back.
    value_ = value;
    if (closure) {
        closure(value_);
    }
}

void CheckListDynProperty::applyValue() {
    announceValue();
    if (closure) {
        closure(value_);
    }
}

void CheckListDynProperty::copyValue(const DynProperty& other) {
    if (const auto* checkList = dynamic_cast<const CheckListDynProperty*>(&other)) {
        // Only the state is taken over; the children of both properties stay as they are.
        setValue(checkList->value_);
    }
}

void CheckListDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> CheckListDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    if (value == in.end() || !value->is_boolean()) {
        return nullptr;
    }
    auto property =
        std::make_shared<CheckListDynProperty>(value->get<bool>(), std::nullopt, std::nullopt,
                                               EPropertyGroupID::general, EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

CheckListSelection checkListSelection(const DynPropertyList& properties) {
    bool anyOn = false;
    bool anyOff = false;
    for (const auto& property : properties) {
        if (const auto* checkList = dynamic_cast<const CheckListDynProperty*>(property.get())) {
            (checkList->value() ? anyOn : anyOff) = true;
        }
    }
    if (anyOn && anyOff) {
        return CheckListSelection::mixed;
    }
    // Reached when the rows agree or there are none. On and on gives on, off and off gives off,
    // and an empty list sets neither flag and so gives on.
    return anyOff ? CheckListSelection::off : CheckListSelection::on;
}

void selectAllCheckLists(const DynPropertyList& properties, bool checked) {
    // Rows already in the wanted state are set again and their callbacks run too. These run during
    // the walk, so they must not add or remove entries of this list.
    for (const auto& property : properties) {
        if (auto* checkList = dynamic_cast<CheckListDynProperty*>(property.get())) {
            checkList->setValue(checked);
        }
    }
}

} // namespace quantelo
