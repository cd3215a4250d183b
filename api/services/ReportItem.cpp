#include "services/ReportItem.h"

#include "messages/ReportMessages.h"

#include <limits>

namespace quantelo {

const std::vector<BuiltInReport>& builtInReports() {
    static const std::vector<BuiltInReport> reports{
        {{119, "Account Statement Report"}, "report.keys.accountStatement", ReportStyle::noDate, true},
        {{117, "Trades Report"}, "report.keys.trades", ReportStyle::dateFromTo, true},
        {{115, "Balance Report"}, "report.keys.balance", ReportStyle::dateFromTo, true},
        {{102, "Balance Summary Report"}, "report.keys.balanceSummary", ReportStyle::dateFromTo, true},
        // The name's spelling and the key's first letter (U+0441) are the
        // server's and the strings files' own.
        {{-1, "Commisions Report"}, "report.keys.\u0441ommissions", ReportStyle::dateFromTo, true},
        {{112, "Order History Report"}, "report.keys.orderHistory", ReportStyle::dateFromTo, true},
        {{141, "Order Book Report"}, "report.keys.orderBook", ReportStyle::dateFromTo, true},
        {{summaryReportID, "Summary Report"}, std::nullopt, std::nullopt, false},
        {{176, "Statement Report"}, std::nullopt, std::nullopt, false},
        {{188, "MAM Summary Report"}, std::nullopt, std::nullopt, false},
    };
    return reports;
}

const BuiltInReport* builtInReport(std::int64_t id) {
    for (const auto& report : builtInReports()) {
        if (report.type.id == id)
            return &report;
    }
    return nullptr;
}

ReportItem ReportItem::makeBuiltIn(const ReportsType& type, bool dated, std::string displayName) {
    ReportItem item;
    item.name = std::move(displayName);
    item.reportsType = type;
    item.style = dated ? ReportStyle::dateFromTo : ReportStyle::noDate;
    item.allowFrom = dated;
    item.allowTo = dated;
    return item;
}

std::optional<ReportItem> ReportItem::fromReportMessage(const std::shared_ptr<const ReportMessage>& message) {
    if (!message || message->reportID < std::numeric_limits<std::int32_t>::min() ||
        message->reportID > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    ReportItem item;
    item.reportMessage = message;
    item.name = message->name;
    item.reportsType = ReportsType{message->reportID, message->name};
    for (const auto& group : message->groups) {
        if (group.name == fromDateParameter) {
            item.allowFrom = true;
        } else if (group.name == toDateParameter) {
            item.allowTo = true;
        } else if (group.name == loginParameter) {
            item.allowAccountSelect = true;
        } else if (group.name == instrumentsParameter) {
            item.allowSymbolSelect = true;
        } else if (group.name == typesParameter && group.params && !group.params->empty()) {
            item.allowTypes = true;
            item.availableTypes = *group.params;
        }
    }
    return item;
}

} // namespace quantelo
