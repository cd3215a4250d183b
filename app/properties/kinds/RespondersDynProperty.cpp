/*
 * Keeps the chain in values_ and hands each change to changeClosure. A new order, from dragged
 * rows or from another property, goes through applyChain, which merges it with the template first.
 * A click on a check row edits one flag in place and skips the merge. A property made by decode
 * has an empty template, so a chain applied to it would merge to an empty list.
 */
#include "properties/kinds/RespondersDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/CheckListDynProperty.h"

#include <algorithm>
#include <map>

namespace quantelo {

RespondersDynProperty::RespondersDynProperty(std::vector<Control> chain,
                                             std::vector<Control> templateControls,
                                             std::function<void(const std::vector<Control>&)> changeClosure)
    : DynProperty(Init{.key = std::string(),
                       .label = std::string(),
                       .descrip = std::string(),
                       .descrip2 = std::string(),
                       .groupID = EPropertyGroupID::tabOrder,
                       .subGroupId = EPropertySubGroupID::view}),
      changeClosure(std::move(changeClosure)), template_(std::move(templateControls)),
      values_(std::move(chain)) {
    height = 440;
}

// With a template A, B, C and a chain C, X, A, the kept part is C, A; two is less than three, so B
// is added and the result is C, A, B. Kept controls carry the chain's own flags, added ones the
// template's.
std::vector<Control> RespondersDynProperty::mergeWithTemplate(const std::vector<Control>& chain) const {
    std::map<ControlType, Control> byType;
    for (const Control& control : template_) {
        byType.insert_or_assign(control.type, control);
    }
    std::vector<Control> kept;
    for (const Control& control : chain) {
        if (byType.contains(control.type)) {
            kept.push_back(control);
        }
    }
    if (kept.size() >= template_.size()) {
        return kept;
    }
    const auto present = [&kept](ControlType type) {
        return std::any_of(kept.begin(), kept.end(), [type](const Control& c) { return c.type == type; });
    };
    std::vector<Control> missing;
    for (const Control& control : template_) {
        // A kind that stands twice in the template is still added only once.
        const bool listed = std::any_of(missing.begin(), missing.end(),
                                        [&control](const Control& c) { return c.type == control.type; });
        if (!present(control.type) && !listed) {
            missing.push_back(control);
        }
    }
    // Added at the end, so the order the user chose stays in front.
    kept.insert(kept.end(), missing.begin(), missing.end());
    return kept;
}

void RespondersDynProperty::applyChain(std::vector<Control> chain) {
    values_ = mergeWithTemplate(chain);
    if (changeClosure) {
        changeClosure(values_);
    }
}

DynPropertyList RespondersDynProperty::makeCheckRows() {
    DynPropertyList rows;
    // The rows hold the property weakly: a row that outlives it does nothing when clicked, and its
    // callback does not keep the property alive. This needs the property to be owned by a
    // shared_ptr, otherwise the pointer is empty from the start.
    std::weak_ptr<DynProperty> weak = weak_from_this();
    for (const Control& control : values_) {
        const std::string& raw = rawValue(control.type);
        // The callback remembers the kind rather than a position or a reference, because
        // applyChain replaces values_ and may move the control elsewhere.
        const ControlType type = control.type;
        auto row = std::make_shared<CheckListDynProperty>(
            control.isEnabled, raw, localized(raw), EPropertyGroupID::view, EPropertySubGroupID::view,
            [weak, type](bool checked) {
                // Casting an empty pointer gives an empty pointer, so the one check below covers a
                // property that is gone.
                auto owner = std::static_pointer_cast<RespondersDynProperty>(weak.lock());
                if (!owner) {
                    return;
                }
                const auto it = std::find_if(owner->values_.begin(), owner->values_.end(),
                                             [type](const Control& c) { return c.type == type; });
                if (it != owner->values_.end()) {
                    it->isEnabled = checked;
                }
                if (owner->changeClosure) {
                    owner->changeClosure(owner->values_);
                }
            });
        rows.push_back(std::move(row));
    }
    return rows;
}

void RespondersDynProperty::dynPropertiesDidReorder(const DynPropertyList& rows) {
    std::vector<Control> chain;
    for (const auto& row : rows) {
        const auto* check = dynamic_cast<const CheckListDynProperty*>(row.get());
        if (check == nullptr) {
            // One row of another kind discards the whole list. The merge then fills the empty
            // chain from the template, so the result is the default order with the template's
            // flags.
            chain.clear();
            break;
        }
        // A control of kind noType is dropped by the merge unless the template has that kind, and
        // the kind that is then missing comes back from the template at the end.
        const auto type = controlTypeFromRaw(check->key.value_or(std::string()));
        chain.push_back(Control{check->value(), type.value_or(ControlType::noType)});
    }
    applyChain(std::move(chain));
}

void RespondersDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const RespondersDynProperty*>(&other)) {
        // The merge uses this property's template, not the source's: kinds this panel lacks fall
        // out, and kinds the source lacked are added.
        applyChain(source->values_);
    }
}

void RespondersDynProperty::encode(nlohmann::json& out) const {
    nlohmann::json chain = nlohmann::json::array();
    for (const Control& control : values_) {
        chain.push_back(control.encode());
    }
    out["value"] = std::move(chain);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> RespondersDynProperty::decode(const nlohmann::json& in) {
    // The key is checked first because operator[] on a const json must not be used with a key that
    // is absent.
    if (!in.is_object() || !in.contains("value")) {
        return nullptr;
    }
    std::optional<std::vector<Control>> chain = Control::decodeList(in["value"]);
    if (!chain) {
        return nullptr;
    }
    auto property = std::make_shared<RespondersDynProperty>(std::move(*chain), std::vector<Control>{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
