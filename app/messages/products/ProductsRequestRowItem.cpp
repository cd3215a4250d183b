/*
 * Builds table rows that hold one request record, both as the row's object and as a typed pointer.
 */
#include "messages/products/ProductsRequestRowItem.h"

#include <utility>

namespace quantelo {

// The record is passed to the base without a move because response is read again for response_.
ProductsRequestRowItem::ProductsRequestRowItem(
    std::shared_ptr<const ProductSubscriptionManagementResponse> response)
    : RowItem(response), response_(response.get()) {}

std::shared_ptr<ProductsRequestRowItem>
ProductsRequestRowItem::make(std::shared_ptr<const ProductSubscriptionManagementResponse> response,
                             const ColumnsDictionary& columns) {
    return RowItem::make<ProductsRequestRowItem>(&columns, std::move(response));
}

} // namespace quantelo
