#pragma once

#include "messages/products/ProductSubscriptionManagementResponse.h"
#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

// A row of the product request table: its object is one request record.
class ProductsRequestRowItem : public RowItem {
public:
    explicit ProductsRequestRowItem(std::shared_ptr<const ProductSubscriptionManagementResponse> response);

    // The record when the row carries one.
    const ProductSubscriptionManagementResponse* response() const { return response_; }
    // A row of the record with the columns' cells made.
    static std::shared_ptr<ProductsRequestRowItem>
    make(std::shared_ptr<const ProductSubscriptionManagementResponse> response,
         const ColumnsDictionary& columns);

private:
    const ProductSubscriptionManagementResponse* response_ = nullptr;
};

} // namespace quantelo
