/*
 * Keeps a product's description and the state of its last subscription request, and answers
 * questions from both. Messages go through update, which refreshes the description and
 * definitions, while subscription responses change only the request's type, status and time; the
 * subscription checks read those fields together with the enabled flag. Coverage questions about a
 * symbol or a scanner result end in one matching routine that tests the stored definitions,
 * climbing the instrument group tree through a lookup the caller supplies.
 */
#include "trading/Product.h"

#include "instruments/AlgorithmInfo.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ProductMessages.h"

#include <functional>
#include <limits>
#include <set>

namespace quantelo {

namespace {

// An absent value leaves the field as it was, which lets a partial message update a product.
template <typename Field, typename Value>
void takeProductField(Field& field, const std::optional<Value>& value) {
    if (value) {
        field = *value;
    }
}

bool fits32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::optional<ProductDataType> productDataTypeFromRaw(std::int64_t raw) {
    // The range is tested on the full 64-bit value before narrowing; a raw 256 cast straight to
    // the 8-bit enum would become 0, a valid case. A new case needs the upper bound raised too.
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<ProductDataType>(raw);
}

void Product::update(const ProductMessage& message) {
    takeProductField(isDefault_, message.isDefault);
    takeProductField(isEnabled_, message.isEnabled);
    productDataType_ =
        message.productDataType ? productDataTypeFromRaw(*message.productDataType) : std::nullopt;
    takeProductField(name_, message.name);
    takeProductField(overview_, message.overview);
    takeProductField(currencyID_, message.currencyID);
    if (message.productProPrice) {
        productProPrice_ = message.productProPrice;
    }
    if (message.productNonProPrice) {
        productNonProPrice_ = message.productNonProPrice;
    }
    takeProductField(productHasDocuments_, message.productHasDocuments);
    if (message.productImage) {
        productImage_ = message.productImage;
    }
    takeProductField(productCategory_, message.productCategory);
    takeProductField(showInSettings_, message.showInSettings);
    takeProductField(frontColor_, message.frontColor);
    // Both lists are replaced whole, never merged. After a message without definitions,
    // coversSymbol is false until a later message brings them again.
    productDefinitionGroups_ =
        message.productDefinitionGroups.value_or(std::vector<ProductDefinitionGroup>{});
    fdProductDefinitionGroups_ =
        message.fdProductDefinitionGroups.value_or(std::vector<FdProductDefinitionGroup>{});
}

void Product::applySubscriptionResponse(const ProductSubscriptionManagementResponseMessage& response) {
    // The new type is derived from the stored one, so a cancel response must be applied once: a
    // second pass flips subscribe or unsubscribe back. With no stored type the result is
    // subscribe. Cancelling an unsubscribe with status approved leaves subscribe and approved,
    // which isSubscribed reads as true.
    if (response.productRequestType == ProductRequestType::cancel) {
        productRequestType_ = productRequestType_ == ProductRequestType::subscribe
                                  ? ProductRequestType::unsubscribe
                                  : ProductRequestType::subscribe;
    } else if (response.productRequestType) {
        productRequestType_ = response.productRequestType;
    }
    if (response.productRequestStatus) {
        productRequestStatus_ = response.productRequestStatus;
    }
    if (response.productRequestTime) {
        productRequestTime_ = response.productRequestTime;
    }
}

bool Product::isSubscribed() const {
    if (!isEnabled_ || !productRequestType_ || !productRequestStatus_) {
        return false;
    }
    if (*productRequestType_ == ProductRequestType::subscribe) {
        return *productRequestStatus_ == ProductRequestStatus::approved;
    }
    // An unsubscribe request ends the subscription only once approved; until then the user still
    // counts as subscribed.
    if (*productRequestType_ == ProductRequestType::unsubscribe) {
        return *productRequestStatus_ != ProductRequestStatus::approved;
    }
    return false;
}

// Without a status the comparison is false, so a product with no request is not processing.
bool Product::isProcessing() const { return productRequestStatus_ == ProductRequestStatus::processing; }

bool Product::isOwnRequestCancelable() const {
    return isEnabled_ && isProcessing() && productRequestType_ &&
           (*productRequestType_ == ProductRequestType::subscribe ||
            *productRequestType_ == ProductRequestType::unsubscribe);
}

bool Product::isRequestCancelable(ProductRequestType type, std::int64_t requestTime) const {
    // The time tells the current request from an earlier one of the same type. A product without a
    // stored time matches no request.
    return isOwnRequestCancelable() && productRequestType_ == type && productRequestTime_ == requestTime;
}

bool Product::isShownAsNotification() const {
    return isEnabled_ && productDataType_ == ProductDataType::notification && showInSettings_;
}

// Tests the group itself, then each parent in turn. With 30 under 20 under 10 and a definition
// listing 10, the walk checks 30, 20 and 10 and succeeds.
bool Product::groupCoversInstrumentGroup(const ProductDefinitionGroup& group, std::int32_t instrumentGroupID,
                                         const InstrumentGroupParent& parent) {
    if (!group.instrumentGroupIDs) {
        return false;
    }
    std::set<std::int64_t> visited;
    std::int64_t id = instrumentGroupID;
    while (true) {
        // An id beyond 32 bits cannot be in the set, so it is not looked up, but its parent is
        // still followed.
        if (fits32(id) && group.instrumentGroupIDs->count(static_cast<std::int32_t>(id)) != 0) {
            return true;
        }
        // This exit comes after the lookup, so a definition that lists -1 still matches at the end
        // of a chain. The visited set stops a loop: with 5 and 6 as each other's parent, the
        // second arrival at 5 returns false.
        if (id == -1 || !visited.insert(id).second) {
            return false;
        }
        // An empty lookup function acts like an unknown group and leads to -1.
        const auto super = parent ? parent(id) : std::nullopt;
        id = super.value_or(-1);
    }
}

std::vector<ProductDefinitionGroup>
Product::matchingDefinitionGroups(std::int32_t instrumentID, std::int32_t instrumentGroupID,
                                  const std::string& exchange, const InstrumentGroupParent& parent) const {
    std::vector<ProductDefinitionGroup> result;
    for (const auto& group : productDefinitionGroups_) {
        // A definition without a basis type matches nothing, and one whose basis type has no set
        // filled in does not match either.
        if (!group.productBasisType) {
            continue;
        }
        bool matches = false;
        switch (*group.productBasisType) {
        case ProductBasisType::instrument:
            matches = group.instrumentIDs && group.instrumentIDs->count(instrumentID) != 0;
            break;
        case ProductBasisType::instrumentGroup:
            matches = groupCoversInstrumentGroup(group, instrumentGroupID, parent);
            break;
        case ProductBasisType::tradingExchange:
            matches = group.tradingExchanges && group.tradingExchanges->count(exchange) != 0;
            break;
        }
        if (matches) {
            result.push_back(group);
        }
    }
    return result;
}

bool Product::coversSymbol(const SymbolInfo& symbol, const InstrumentGroupParent& parent) const {
    const auto& instrument = symbol.instrument();
    // The group id is checked before narrowing; one beyond 32 bits ends the test here, before
    // instrument ids or exchanges are compared.
    if (!instrument || !fits32(instrument->instrumentGroupID)) {
        return false;
    }
    return !matchingDefinitionGroups(instrument->instrumentID,
                                     static_cast<std::int32_t>(instrument->instrumentGroupID),
                                     instrument->tradingEx, parent)
                .empty();
}

std::vector<ProductDefinitionGroup>
Product::definitionGroupsForAlgorithmInfo(const AlgorithmInfo& algorithm,
                                          const InstrumentGroupParent& parent) const {
    // An oversized group id becomes -1 and the search goes on, so definitions by instrument or
    // exchange can still match.
    const std::int32_t groupID =
        fits32(algorithm.instrumentGroupID) ? static_cast<std::int32_t>(algorithm.instrumentGroupID) : -1;
    return matchingDefinitionGroups(algorithm.instrumentID, groupID, algorithm.tradingExchange, parent);
}

std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash>
Product::exchangesByCountry(bool dividend) const {
    const FdDateType wanted = dividend ? FdDateType::dividend : FdDateType::IPO;
    std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash> result;
    for (const auto& group : fdProductDefinitionGroups_) {
        if (group.dateType != wanted || !group.countryID) {
            continue;
        }
        const auto* country = CountryExchange::find(*group.countryID);
        // A definition without exchanges is skipped before the assignment, so it does not wipe an
        // earlier entry for the same country.
        if (!country || !group.tradingExchanges) {
            continue;
        }
        result[*country] =
            std::vector<std::string>(group.tradingExchanges->begin(), group.tradingExchanges->end());
    }
    return result;
}

} // namespace quantelo
