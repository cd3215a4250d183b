#pragma once

#include <cstdint>

namespace quantelo {

class ProductDocumentResponseMessage;

// Told when the user has filled in and accepted every document of a product
// in the signing dialog: `documents` holds them in order, each with its page
// as the user filled it in. The implementation sends the subscription
// request with them. Main thread.
class DocumentsBookViewControllerDelegate {
public:
    virtual ~DocumentsBookViewControllerDelegate() = default;
    virtual void documentsSigned(const ProductDocumentResponseMessage& documents, std::int32_t productID) = 0;
};

} // namespace quantelo
