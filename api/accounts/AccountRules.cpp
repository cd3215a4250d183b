/*
 * Applies named rules to the rule set and answers which routes and instrument groups are visible.
 * applyRule finds the saver in the table and lets it write the field; the two visibility savers
 * come back here, where list texts become id sets.
 */
#include "accounts/AccountRules.h"

#include "accounts/AccountLookups.h"
#include "accounts/AssetType.h"
#include "messages/RuleMessages.h"

#include <charconv>
#include <limits>
#include <optional>

namespace quantelo {

namespace {

// A signed decimal integer: an optional "+" or "-", then digits only, within
// the range of T.
template <typename T>
std::optional<T> readSignedDecimal(std::string_view text) {
    // The sign is taken off by hand because from_chars reads no plus sign, and no minus sign into
    // an unsigned type.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects a lone sign and doubled signs such as "+-5".
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    // Read the magnitude unsigned so that the lowest value of T reads too.
    std::uint64_t magnitude = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, magnitude);
    // Stopping before the end means trailing characters, so "12a" is refused rather than read as
    // 12.
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    const auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (negative) {
        if (magnitude > maxPositive + 1) {
            return std::nullopt;
        }
        // For 32 bits, "-2147483648" has magnitude 2147483648, one above the maximum. It cannot be
        // cast and then negated, so the minimum is returned directly.
        return magnitude == maxPositive + 1 ? std::numeric_limits<T>::min()
                                            : static_cast<T>(-static_cast<T>(magnitude));
    }
    if (magnitude > maxPositive) {
        return std::nullopt;
    }
    return static_cast<T>(magnitude);
}

template <typename T>
std::set<T> visibilitySet(const std::vector<std::string>& texts) {
    // Starts empty, so ids from an earlier rule do not survive, and repeated texts collapse into
    // one id.
    std::set<T> ids;
    for (const auto& text : texts) {
        if (text == AccountRules::kAll) {
            ids.insert(static_cast<T>(AccountRules::kAllID));
        } else if (!text.empty()) {
            if (const auto id = readSignedDecimal<T>(text)) {
                ids.insert(*id);
            }
        }
    }
    return ids;
}

} // namespace

bool AccountRules::applyRule(const RuleMessage& rule) {
    const auto& savers = ruleSavers();
    const auto found = savers.find(rule.name);
    if (found == savers.end()) {
        return false;
    }
    found->second(*this, rule);
    return true;
}

std::shared_ptr<const AssetType> AccountRules::serverCurrencyAssetType(const AccountLookups& cache) const {
    return cache.assetTypeNamed(serverCurrency);
}

void AccountRules::setVisibilityInstrumentGroups(const std::vector<std::string>& texts) {
    visibilityInstrumentGroup = visibilitySet<std::int64_t>(texts);
}

void AccountRules::setVisibilityRoutes(const std::vector<std::string>& texts) {
    visibilityRoutes = visibilitySet<std::int32_t>(texts);
}

bool AccountRules::isInstrumentGroupVisible(std::int64_t groupID) const {
    // An empty set makes no group visible; the marker for all makes every group visible.
    return visibilityInstrumentGroup.count(kAllID) != 0 || visibilityInstrumentGroup.count(groupID) != 0;
}

bool AccountRules::isRouteVisible(std::int32_t routeID) const {
    // The marker is narrowed to the 32 bits of the route set; -1 keeps its value.
    return visibilityRoutes.count(static_cast<std::int32_t>(kAllID)) != 0 ||
           visibilityRoutes.count(routeID) != 0;
}

} // namespace quantelo
