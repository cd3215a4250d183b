/*
 * Translates between a bit mask of notify types, the list a picker shows and the localized names.
 * `allCases` decides which types are on offer, and the three mask functions call it afresh, so a
 * position is meaningful only while the account rules stay the same.
 */
#include "services/AlortNotifyTypes.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"

#include <algorithm>

namespace quantelo::AlortNotifyTypes {

std::string_view key(std::int64_t raw) {
    switch (raw) {
    case 1: return "alort.notify.popup";
    case 2: return "alort.notify.sound";
    case 4: return "alort.notify.email";
    case 8: return "alort.notify.push";
    default: return {};
    }
}

std::string localizedName(std::int64_t raw) {
    const auto found = key(raw);
    return found.empty() ? std::string() : localized(found);
}

// The bound is tested before the cast, so a raw value too large for the signed type never reaches
// `localizedName`. Combined masks below 8, such as 3, pass the bound but have no key and also give
// empty text.
std::string description(AlortNotifyType type) {
    const auto raw = type.rawValue();
    return raw > 8 ? std::string() : localizedName(static_cast<std::int64_t>(raw));
}

std::vector<std::int64_t> allCases(const DataCache* cache) {
    std::vector<std::int64_t> cases{1, 2};
    const auto main = cache ? cache->mainUsersAccount() : nullptr;
    // When e-mail is not allowed but push is, the list is 1, 2, 8 and push moves from position 3
    // to 2.
    if (!main || main->rules.allowAlortsEmail) {
        cases.push_back(4);
    }
    if (!main || main->rules.allowAlortsPush) {
        cases.push_back(8);
    }
    return cases;
}

std::int64_t typesFromMask(std::int64_t mask, const DataCache* cache) {
    const auto cases = allCases(cache);
    std::int64_t result = mask;
    for (int bit = 0; bit < 64; ++bit) {
        // The shift is done unsigned so that bit 63 is well defined. For example, mask 23 (1, 2, 4
        // and 16) becomes 3 when e-mail is not allowed and 7 when it is.
        const std::uint64_t single = std::uint64_t{1} << bit;
        if ((static_cast<std::uint64_t>(mask) & single) == 0) {
            continue;
        }
        if (std::find(cases.begin(), cases.end(), static_cast<std::int64_t>(single)) == cases.end()) {
            result = static_cast<std::int64_t>(static_cast<std::uint64_t>(result) & ~single);
        }
    }
    return result;
}

std::int64_t maskFromIndices(const std::vector<std::size_t>& indices, const DataCache* cache) {
    const auto cases = allCases(cache);
    std::int64_t mask = 0;
    for (const auto index : indices) {
        if (index < cases.size()) {
            // The values are added, not combined by OR, so the indices are expected to be
            // distinct. With all four types offered, {0, 2} gives 1 + 4 = 5.
            mask += cases[index];
        }
    }
    return mask;
}

std::vector<std::size_t> indicesFromMask(std::int64_t mask, const DataCache* cache) {
    const auto cases = allCases(cache);
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        if ((mask & cases[index]) == cases[index]) {
            indices.push_back(index);
        }
    }
    return indices;
}

} // namespace quantelo::AlortNotifyTypes
