/*
 * Defines the columns of the product request table as callbacks that turn a row into text, a
 * number or a cell type. createColumns builds the columns and appends them to columnsDictionary;
 * the callbacks later find a row's record through responseOf. Those that need the adapter hold it
 * weakly, so a column that outlives it still answers. Product names and the cancel decision come
 * from the two functions given to the constructor.
 */
#include "messages/products/ProductsRequestTableAdapter.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/products/ProductTexts.h"
#include "messages/products/ProductsRequestRowItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "trading/Product.h"

#include <utility>

namespace quantelo {

ProductsRequestTableAdapter::ProductsRequestTableAdapter(std::function<std::shared_ptr<DataCache>()> cache,
                                                         Cancelable cancelable)
    : nothing(localized("nothing")), cache_(std::move(cache)), cancelable_(std::move(cancelable)) {}

// A row of another type fails the dynamic_cast and gives nullptr, the same answer as a request row
// without a record, so callers need one check for both.
const ProductSubscriptionManagementResponse* ProductsRequestTableAdapter::responseOf(const RowItem& row) {
    const auto* requestRow = dynamic_cast<const ProductsRequestRowItem*>(&row);
    return requestRow != nullptr ? requestRow->response() : nullptr;
}

bool ProductsRequestTableAdapter::isCancelable(const RowItem& row) const {
    const ProductSubscriptionManagementResponse* response = responseOf(row);
    // An empty cancelable_ has to be caught here because calling an empty std::function throws. A
    // record without a request type is refused too, as the callback takes the type by value.
    if (response == nullptr || !cancelable_ || !response->productRequestType) {
        return false;
    }
    // A missing id or time is passed on as -1: a record with a type and the time 500 but no id
    // asks cancelable_(type, -1, 500).
    return cancelable_(*response->productRequestType, response->productID.value_or(-1),
                       response->productRequestTime.value_or(-1));
}

std::string ProductsRequestTableAdapter::productName(const RowItem& row) const {
    const ProductSubscriptionManagementResponse* response = responseOf(row);
    const std::shared_ptr<DataCache> cache = cache_ ? cache_() : nullptr;
    if (response == nullptr || !response->productID || !cache) {
        return {};
    }
    // The iterator below points into this local copy, so products must stay alive until the name
    // has been read.
    const auto products = cache->productByID.get();
    const auto found = products.find(*response->productID);
    return found != products.end() && found->second ? found->second->name() : std::string();
}

// Must run once a shared_ptr owns the adapter: before that weak_from_this is empty, so the text
// cells would stay blank and no row would offer cancel.
void ProductsRequestTableAdapter::createColumns() {
    const std::weak_ptr<QuickTableAdapter> weak = weak_from_this();
    // A text column whose cells come from the row's record; `nothing` for
    // a row without one, empty once the adapter has gone.
    const auto textColumn = [this, weak](const char* identifier, ColumnFilterType filter, bool hidden,
                                         auto text) {
        auto column = std::make_shared<ColumnItem>(identifier, hidden, true, Qt::AlignLeft, filter, true);
        column->minWidth = ColumnItem::minimumWidth;
        column->stringValue = [weak, text](const RowItem& row) -> std::optional<std::string> {
            const auto held = weak.lock();
            if (!held) {
                return std::string();
            }
            const auto& adapter = static_cast<const ProductsRequestTableAdapter&>(*held);
            const ProductSubscriptionManagementResponse* response = responseOf(row);
            return response != nullptr ? text(adapter, row, *response) : adapter.nothing;
        };
        columnsDictionary.append(column);
        return column;
    };
    // A record whose product is not found gives an empty cell; in this column adapter.nothing
    // stands only for a row without a record.
    textColumn(productColumn, ColumnFilterType::simple, false,
               [](const ProductsRequestTableAdapter& adapter, const RowItem& row,
                  const ProductSubscriptionManagementResponse&) { return adapter.productName(row); });
    textColumn(requestTypeColumn, ColumnFilterType::simple, false,
               [](const ProductsRequestTableAdapter&, const RowItem&,
                  const ProductSubscriptionManagementResponse& response) {
                   return productRequestTypeText(response.productRequestType).toStdString();
               });
    textColumn(requestStatusColumn, ColumnFilterType::simple, false,
               [](const ProductsRequestTableAdapter&, const RowItem&,
                  const ProductSubscriptionManagementResponse& response) {
                   return productRequestStatusText(response.productRequestStatus).toStdString();
               });
    auto date = textColumn(dateTimeColumn, ColumnFilterType::date, false,
                           [](const ProductsRequestTableAdapter& adapter, const RowItem&,
                              const ProductSubscriptionManagementResponse& response) {
                               return response.productRequestTime
                                          ? productRequestTimeText(response.productRequestTime).toStdString()
                                          : adapter.nothing;
                           });
    // The cell's number is the raw time, or -1 when there is none and the text shows
    // adapter.nothing. A stored time of 0 counts as present.
    date->realValue = [](const RowItem& row) -> std::optional<double> {
        const ProductSubscriptionManagementResponse* response = responseOf(row);
        return response != nullptr && response->productRequestTime
                   ? static_cast<double>(*response->productRequestTime)
                   : -1.0;
    };
    textColumn(
        commentColumn, ColumnFilterType::simple, true,
        [](const ProductsRequestTableAdapter&, const RowItem&,
           const ProductSubscriptionManagementResponse& response) { return response.comment.value_or(""); });

    auto cancel = std::make_shared<InformativeColumnItem>(cancelColumn, false, true, Qt::AlignRight,
                                                          ColumnFilterType::none, false);
    cancel->minWidth = ColumnItem::minimumWidth;
    cancel->stringValue = [](const RowItem&) -> std::optional<std::string> { return std::string(); };
    // Decided whenever the type is asked for, not when the column is made, so the answer can
    // change for the same row. Once the adapter has gone it is none.
    cancel->type = [weak](const RowItem& row) {
        const auto held = weak.lock();
        return held && static_cast<const ProductsRequestTableAdapter&>(*held).isCancelable(row)
                   ? InformativeColumnType::close
                   : InformativeColumnType::none;
    };
    columnsDictionary.append(cancel);
}

} // namespace quantelo
