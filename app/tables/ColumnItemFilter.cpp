#include "tables/ColumnItemFilter.h"

#include "tables/ColumnItem.h"

namespace quantelo {

ColumnItemFilter::~ColumnItemFilter() = default;

std::shared_ptr<ColumnItemFilter> ColumnItemFilter::make(const ColumnItem& column) {
    if (column.filterType == ColumnFilterType::none) {
        return nullptr;
    }
    return std::make_shared<ColumnItemFilter>();
}

} // namespace quantelo
