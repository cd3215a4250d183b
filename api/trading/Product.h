#pragma once

#include "codec/requests/ProductDocument.h"
#include "foundation/text/ByteBuffer.h"
#include "instruments/CountryExchange.h"
#include "messages/ProductDefinitionGroups.h"
#include "protocol/PortfolioEnums.h"
#include "trading/ProductDefinitionKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

struct AlgorithmInfo;
class ProductMessage;
class ProductSubscriptionManagementResponseMessage;
class SymbolInfo;

enum class ProductDataType : std::int8_t {
    market = 0,
    fundamental = 1,
    notification = 2,
};

// The case of a raw value 0 to 2; none for any other.
std::optional<ProductDataType> productDataTypeFromRaw(std::int64_t raw);

// The parent of an instrument group as the data cache knows it: the group's
// superID, none when the cache does not hold the group.
using InstrumentGroupParent = std::function<std::optional<std::int64_t>(std::int64_t groupID)>;

// A market-data product that the user can subscribe to, with the state of the
// user's last subscription request. The product store builds it and changes
// it only through update and applySubscriptionResponse.
class Product {
public:
    explicit Product(std::int32_t productID) : productID_(productID) {}

    std::int32_t productID() const { return productID_; }
    bool isDefault() const { return isDefault_; }
    bool isEnabled() const { return isEnabled_; }
    std::optional<ProductDataType> productDataType() const { return productDataType_; }
    const std::string& name() const { return name_; }
    const std::string& overview() const { return overview_; }
    std::int32_t currencyID() const { return currencyID_; }
    std::optional<double> productProPrice() const { return productProPrice_; }
    std::optional<double> productNonProPrice() const { return productNonProPrice_; }
    bool productHasDocuments() const { return productHasDocuments_; }
    const std::optional<Bytes>& productImage() const { return productImage_; }
    const std::string& productCategory() const { return productCategory_; }
    bool showInSettings() const { return showInSettings_; }
    std::optional<ProductRequestStatus> productRequestStatus() const { return productRequestStatus_; }
    std::optional<ProductRequestType> productRequestType() const { return productRequestType_; }
    std::optional<std::int64_t> productRequestTime() const { return productRequestTime_; }
    const std::string& frontColor() const { return frontColor_; }
    const std::vector<ProductDefinitionGroup>& productDefinitionGroups() const {
        return productDefinitionGroups_;
    }
    const std::vector<FdProductDefinitionGroup>& fdProductDefinitionGroups() const {
        return fdProductDefinitionGroups_;
    }

    // Takes every value the message carries and keeps the others; the data
    // type is cleared by a message without one (or with an unknown one), and
    // both definition lists are emptied by a message without them.
    void update(const ProductMessage& message);
    // A cancel flips the request type between subscribe and unsubscribe;
    // otherwise the response's type, status and time replace the stored ones
    // where it carries them.
    void applySubscriptionResponse(const ProductSubscriptionManagementResponseMessage& response);

    // Enabled, and subscribed and approved, or an unsubscription that is
    // pending, rejected or canceled.
    bool isSubscribed() const;
    bool isProcessing() const;
    // Whether the product's own current request may be cancelled: the
    // product enabled, the request a subscribe or an unsubscribe, still
    // processing (the platform takes a cancel of either).
    bool isOwnRequestCancelable() const;
    // Whether a request of the history (its type and time) is that one.
    bool isRequestCancelable(ProductRequestType type, std::int64_t requestTime) const;
    // Enabled notification products that are shown in the settings.
    bool isShownAsNotification() const;

    // The definition covers the group, one of its parents or, once the chain
    // leaves the known groups, -1. A chain that loops ends there (not covered).
    static bool groupCoversInstrumentGroup(const ProductDefinitionGroup& group,
                                           std::int32_t instrumentGroupID,
                                           const InstrumentGroupParent& parent);
    // The definitions, in order, that cover the instrument: by its id, its
    // group (with parents) or its exchange.
    std::vector<ProductDefinitionGroup> matchingDefinitionGroups(std::int32_t instrumentID,
                                                                 std::int32_t instrumentGroupID,
                                                                 const std::string& exchange,
                                                                 const InstrumentGroupParent& parent) const;
    // Some definition covers the symbol's instrument; false for a symbol
    // without an instrument.
    bool coversSymbol(const SymbolInfo& symbol, const InstrumentGroupParent& parent) const;
    // The definitions that cover a scanner result's instrument, group and
    // exchange; a group id beyond 32 bits names no group.
    std::vector<ProductDefinitionGroup>
    definitionGroupsForAlgorithmInfo(const AlgorithmInfo& algorithm,
                                     const InstrumentGroupParent& parent) const;
    // The exchanges of the calendar definitions of the kind (dividend when
    // set, IPO when clear) by country; a later definition of a country
    // replaces an earlier one, and unknown countries are skipped.
    std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash>
    exchangesByCountry(bool dividend) const;

private:
    std::int32_t productID_;
    bool isDefault_ = false;
    bool isEnabled_ = true;
    std::optional<ProductDataType> productDataType_;
    std::string name_;
    std::string overview_;
    std::int32_t currencyID_ = -1;
    std::optional<double> productProPrice_;
    std::optional<double> productNonProPrice_;
    bool productHasDocuments_ = false;
    std::optional<Bytes> productImage_;
    std::string productCategory_;
    bool showInSettings_ = false;
    std::optional<ProductRequestStatus> productRequestStatus_;
    std::optional<ProductRequestType> productRequestType_;
    std::optional<std::int64_t> productRequestTime_;
    std::string frontColor_;
    std::vector<ProductDefinitionGroup> productDefinitionGroups_;
    std::vector<FdProductDefinitionGroup> fdProductDefinitionGroups_;
};

// The products of one category.
class ProductsCategory {
public:
    explicit ProductsCategory(std::string category) : category_(std::move(category)) {}
    const std::string& category() const { return category_; }
    std::vector<std::shared_ptr<const Product>> products;

private:
    std::string category_;
};

} // namespace quantelo
