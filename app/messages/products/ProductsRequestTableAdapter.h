#pragma once

// The product request table: product, type, status, date and time, comment
// (hidden at first) and the cancel cell, one row per request record. The
// panel gives the rows. Main thread only.

#include "tables/engine/view/QuickTableAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class DataCache;
class RowItem;
class ProductSubscriptionManagementResponse;
enum class ProductRequestType : std::int8_t;

class ProductsRequestTableAdapter : public QuickTableAdapter {
public:
    using Cancelable =
        std::function<bool(ProductRequestType type, std::int32_t productID, std::int64_t time)>;

    static constexpr const char* productColumn = "products.request.title.product";
    static constexpr const char* requestTypeColumn = "products.request.title.requestType";
    static constexpr const char* requestStatusColumn = "products.request.title.requestStatus";
    static constexpr const char* dateTimeColumn = "products.request.title.dateTime";
    static constexpr const char* commentColumn = "products.request.title.comment";
    static constexpr const char* cancelColumn = "products.request.title.cancel";

    // `cache` names the products; `cancelable` decides the cancel cell (none:
    // no row is cancellable).
    ProductsRequestTableAdapter(std::function<std::shared_ptr<DataCache>()> cache, Cancelable cancelable);

    void createColumns() override;

    // The record of a row; nullptr when it carries none.
    static const ProductSubscriptionManagementResponse* responseOf(const RowItem& row);
    // Whether the row's record may be cancelled.
    bool isCancelable(const RowItem& row) const;
    // The product's name; empty without a product id or a product.
    std::string productName(const RowItem& row) const;

    // The text of the key "nothing".
    const std::string nothing;

private:
    std::function<std::shared_ptr<DataCache>()> cache_;
    Cancelable cancelable_;
};

} // namespace quantelo
