#pragma once

// The market-data products the broker sells: the definition of one product,
// the documents to sign before subscribing, and the answer about a request to
// subscribe, unsubscribe or cancel. Every optional starts absent: absent means
// the message did not say.

#include "codec/requests/ProductDocument.h"
#include "foundation/text/ByteBuffer.h"
#include "messages/IMessage.h"
#include "messages/InformationGroups.h"
#include "messages/ProductDefinitionGroups.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The definition of one product.
class ProductMessage : public IMessage {
public:
    std::optional<bool> isDefault;
    // The product is active.
    std::optional<bool> isEnabled;
    std::optional<std::int32_t> productID;
    // Raw kind of data: 0 market, 1 fundamental, 2 notification.
    std::optional<std::int8_t> productDataType;
    std::optional<std::string> name;
    std::optional<std::string> overview;
    // The currency of the prices.
    std::optional<std::int32_t> currencyID;
    // Prices for professional and non-professional users.
    std::optional<double> productProPrice;
    std::optional<double> productNonProPrice;
    // Documents must be signed to subscribe.
    std::optional<bool> productHasDocuments;
    std::optional<Bytes> productImage;
    std::optional<std::string> productCategory;
    std::optional<bool> showInSettings;
    std::optional<std::string> frontColor;
    // The market data the product gives, one record per definition.
    std::optional<std::vector<ProductDefinitionGroup>> productDefinitionGroups;
    // The fundamental data the product gives.
    std::optional<std::vector<FdProductDefinitionGroup>> fdProductDefinitionGroups;
};

// The documents of a product that the user has to sign.
class ProductDocumentResponseMessage : public IMessage {
public:
    std::vector<DocumentGroup> documentGroups;

    // The documents as a subscription request carries them back, in order.
    std::vector<ProductDocument> signedDocuments() const {
        std::vector<ProductDocument> documents;
        documents.reserve(documentGroups.size());
        for (const DocumentGroup& group : documentGroups) {
            documents.push_back(
                {group.documentID.value_or(0), group.name.value_or(""), group.documentContent.value_or("")});
        }
        return documents;
    }
};

// The server's answer about one product request, or one entry of the request
// history.
class ProductSubscriptionManagementResponseMessage : public IMessage {
public:
    std::optional<std::int32_t> productID;
    std::optional<ProductRequestStatus> productRequestStatus;
    std::optional<ProductRequestType> productRequestType;
    std::optional<std::int64_t> productRequestTime;
    // The number of the request answered.
    std::optional<std::int32_t> requestID;
    // This is the last message of the answer.
    std::optional<bool> responseEnd;
    std::optional<std::int64_t> errorCode;
    std::optional<std::string> comment;
};

} // namespace quantelo
