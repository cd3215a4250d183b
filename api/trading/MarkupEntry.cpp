/*
 * Finds a pair's markup by trying its two names in both orders, the given order first.
 */
#include "trading/MarkupEntry.h"

namespace quantelo {

double MarkupEntry::markupForPair(const std::optional<std::string>& first,
                                  const std::optional<std::string>& second) const {
    if (!first || !second || *first == *second) {
        return 0.0;
    }
    auto found = markupDictionary.find(*first + "/" + *second);
    if (found == markupDictionary.end()) {
        found = markupDictionary.find(*second + "/" + *first);
    }
    // A stored 2.5 percent comes back as 0.025.
    return found == markupDictionary.end() ? 0.0 : found->second / 100;
}

} // namespace quantelo
