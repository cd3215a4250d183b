#pragma once

// Market-data products: their definitions, their documents and the answers to
// product requests. Every field is absent when not sent; an enumeration number
// that names no case stays absent too.

#include "messages/ProductMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The two definition lists are lists whenever their group is present (even
// with no element) and absent otherwise.
class ProductMessageDecoder {
public:
    static std::shared_ptr<ProductMessage> decode(const Message& message);
};

// One market-data definition; the id and exchange lists become sets (a sent
// empty list an empty set), the six flags are false when not sent.
class ProductDefinitionGroupDecoder {
public:
    static ProductDefinitionGroup decode(const FieldOwner& element);
};

// One record per document element, also for an element without fields.
class ProductDocumentResponseMessageDecoder {
public:
    static std::shared_ptr<ProductDocumentResponseMessage> decode(const Message& message);
};

class ProductSubscriptionManagementResponseMessageDecoder {
public:
    static std::shared_ptr<ProductSubscriptionManagementResponseMessage> decode(const Message& message);
};

} // namespace quantelo
