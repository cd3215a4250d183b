#pragma once

#include "controls/inputs/Control.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <vector>

namespace quantelo {

// The Tab order of a trading panel: which of its input controls take part
// and in which order, edited as a table of check rows that can be dragged.
// The panel gives its current chain and its controls in default order (the
// template) and rebuilds its focus chain from every list it is handed.
// Stored as "value", the chain; the template is not stored. 440 points high.
class RespondersDynProperty : public DynProperty {
public:
    // An empty key in the group tabOrder; the chain is kept as given
    // (unmerged) and the callback is not called.
    RespondersDynProperty(std::vector<Control> chain, std::vector<Control> templateControls,
                          std::function<void(const std::vector<Control>&)> changeClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(RespondersDynProperty)

    const std::vector<Control>& values() const { return values_; }
    const std::vector<Control>& templateControls() const { return template_; }

    // The chain brought into line with the template: its own controls of a
    // kind the template has, in its order, then (when that is shorter than
    // the template) the template's controls of the kinds still missing, in
    // template order. Empty for an empty template.
    std::vector<Control> mergeWithTemplate(const std::vector<Control>& chain) const;

    // One check row per control of the chain, in order, keyed by the
    // control's kind; a click sets that control's flag and tells the
    // callback (no reorder, no merge).
    DynPropertyList makeCheckRows();
    // The table's rows in their new order: each check row becomes a control
    // (its kind from its key, noType for an unknown key; any other row kind
    // makes the list empty), applied as a new chain.
    void dynPropertiesDidReorder(const DynPropertyList& rows);

    // Another Tab-order property's chain, applied as a new chain.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (an array of controls) and the base keys, all required; the
    // chain is kept unmerged.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::vector<Control>&)> changeClosure;

private:
    // Stores the chain merged with the template and tells the callback.
    void applyChain(std::vector<Control> chain);

    std::vector<Control> template_;
    std::vector<Control> values_;
};

} // namespace quantelo
