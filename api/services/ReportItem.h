#pragma once

#include "protocol/ReportsType.h"
#include "services/ReportStyle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class ReportMessage;

// A report the library knows without the server's list: its identity on the
// wire, the key of its display name, its dates and whether the built-in list
// offers it.
struct BuiltInReport {
    ReportsType type;
    // None for reports that are never shown by themselves.
    std::optional<std::string_view> displayKey;
    std::optional<ReportStyle> style;
    bool inBuiltInList = false;
};

// Every built-in report, the listed ones first in the order the list shows
// them. The names and keys are the server's and the strings files' own,
// spelling included ("Commisions Report" has id -1, and its key starts with a
// Cyrillic letter after "report.keys.").
const std::vector<BuiltInReport>& builtInReports();

// The built-in report of the id; nullptr for an unknown id.
const BuiltInReport* builtInReport(std::int64_t id);

// The id of "Summary Report", which the server's list never offers.
inline constexpr std::int64_t summaryReportID = 113;

// One report offered to the user, with the parameters it accepts. A value:
// the list hands out copies.
struct ReportItem {
    // The names of the report parameters.
    static constexpr std::string_view fromDateParameter = "fromDate";
    static constexpr std::string_view toDateParameter = "toDate";
    static constexpr std::string_view beginParameter = "begin";
    static constexpr std::string_view endParameter = "end";
    static constexpr std::string_view loginParameter = "login";
    static constexpr std::string_view userIDParameter = "userid";
    static constexpr std::string_view instrumentsParameter = "instruments";
    static constexpr std::string_view orderIDParameter = "OrderId";
    static constexpr std::string_view positionIDParameter = "PositionId";
    static constexpr std::string_view showLotsParameter = "IsShowLots";
    static constexpr std::string_view reportTypeParameter = "reporttype";
    static constexpr std::string_view assetParameter = "asset";
    static constexpr std::string_view typesParameter = "Types";

    bool allowAccountSelect = false;
    bool allowSymbolSelect = false;
    bool allowFrom = false;
    bool allowTo = false;
    bool allowTypes = false;
    // The choices of the "Types" parameter.
    std::map<std::string, std::string> availableTypes;
    // The display name.
    std::string name;
    ReportsType reportsType;
    // Set for built-in items only.
    std::optional<ReportStyle> style;
    // The server's description, for items of the server's list.
    std::shared_ptr<const ReportMessage> reportMessage;

    // A built-in item: a dated one takes a from and a to date, nothing else.
    static ReportItem makeBuiltIn(const ReportsType& type, bool dated, std::string displayName);
    // An item of the server's list, its parameters read from the message's
    // groups by exact name; none when the report id does not fit 32 bits
    // (the request could not carry it).
    static std::optional<ReportItem> fromReportMessage(const std::shared_ptr<const ReportMessage>& message);

    // Items are the same report when their ids are.
    friend bool operator==(const ReportItem& left, const ReportItem& right) {
        return left.reportsType.id == right.reportsType.id;
    }
};

} // namespace quantelo
