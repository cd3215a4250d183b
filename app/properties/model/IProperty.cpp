/*
 * Works out the tabs of a settings window: a set first reduces the properties to their distinct
 * groups in raw-value order, then a stable sort by weight keeps that order among equals.
 */
#include "properties/model/IProperty.h"

#include <algorithm>
#include <set>

namespace quantelo {

std::vector<EPropertyGroupID> propertyGroupTabOrder(const DynPropertyList& properties,
                                                    const std::optional<GroupPriorities>& priorities) {
    std::set<EPropertyGroupID> present;
    for (const auto& property : properties) {
        if (property && property->groupID != EPropertyGroupID::hidden) {
            present.insert(property->groupID);
        }
    }
    std::vector<EPropertyGroupID> tabs(present.begin(), present.end()); // raw-value order
    auto weight = [&](EPropertyGroupID group) {
        if (!priorities) {
            return 1000;
        }
        const auto it = priorities->find(group);
        return it == priorities->end() ? 1000 : it->second;
    };
    // With general at 500, view at 2000 and colors unlisted (1000), the tabs become view, colors,
    // general.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [&](EPropertyGroupID a, EPropertyGroupID b) { return weight(a) > weight(b); });
    return tabs;
}

} // namespace quantelo
