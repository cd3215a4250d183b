#include "messages/ReportMessages.h"

#include <algorithm>

namespace quantelo {

void ReportTableMessage::buildRows(const std::function<void()>& completion) {
    mutableRows->reserve(mutableRows->size() + tmpContentRows.size());
    for (const auto& cells : tmpContentRows) {
        currentRow.clear();
        const std::size_t count = std::min(cells.size(), headerRow.size());
        for (std::size_t i = 0; i < count; ++i)
            currentRow.insert_or_assign(headerRow[i], cells[i]);
        mutableRows->push_back(currentRow);
    }
    if (completion)
        completion();
}

} // namespace quantelo
