#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

// The reports the user may request, as the report store lists them.
class AvailableReportList {
public:
    virtual ~AvailableReportList() = default;
    virtual std::vector<std::string> availableReports() const = 0;
};

// Whether the main menu has any report to offer. Asks the report list at
// every read; without one there are no reports. Read on the main thread.
class VisibilityBox {
public:
    explicit VisibilityBox(std::shared_ptr<const AvailableReportList> reports = nullptr);
    virtual ~VisibilityBox() = default;

    virtual bool reportsVisible() const;

private:
    const std::shared_ptr<const AvailableReportList> reports_;
};

} // namespace quantelo
