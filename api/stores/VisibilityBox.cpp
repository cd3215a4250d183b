/*
 * Reports count as visible when a list was given and currently names at least one.
 */
#include "stores/VisibilityBox.h"

namespace quantelo {

VisibilityBox::VisibilityBox(std::shared_ptr<const AvailableReportList> reports)
    : reports_(std::move(reports)) {}

bool VisibilityBox::reportsVisible() const { return reports_ && !reports_->availableReports().empty(); }

} // namespace quantelo
