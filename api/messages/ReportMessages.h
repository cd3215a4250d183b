#pragma once

// Reports: the description of a report the user can run, with its
// parameters, and one part of a report's result table. The report store joins
// the parts of one request and, once the last part is in, turns the raw rows
// into rows keyed by column name.

#include "messages/IMessage.h"
#include "messages/InformationGroups.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

// One report the server offers.
class ReportMessage : public IMessage {
public:
    std::string name;
    std::int64_t reportID = 0;
    // The report's raw type.
    std::int8_t type = 0;
    // The report's parameters, in the order received.
    std::vector<ReportParamGroup> groups;
};

// One part of a report's result table. Not safe to change while another
// thread reads it: buildRows runs on the thread that delivers the last part.
class ReportTableMessage : public IMessage {
public:
    // Column name to cell text.
    using Row = std::map<std::string, std::string>;

    // The finished rows, filled only by buildRows. Shared by every copy of the
    // message.
    std::shared_ptr<std::vector<Row>> mutableRows = std::make_shared<std::vector<Row>>();
    // The column names in column order.
    std::vector<std::string> headerRow;
    // Work area of buildRows; afterwards the last row built.
    Row currentRow;
    // True on the last part of the table.
    bool isLatestPart = false;
    // The number of the report request answered.
    std::int32_t requestID = 0;
    // The cell texts of each raw line in column order, not yet keyed.
    std::vector<std::vector<std::string>> tmpContentRows;

    // Appends one keyed row per raw row to mutableRows (each cell under the
    // name of its column, a later column of the same name replacing an earlier
    // one; cells beyond the last column are left out), then calls `completion`
    // when there is one. Rows built before stay, so a second run appends every
    // row again.
    void buildRows(const std::function<void()>& completion = {});
};

} // namespace quantelo
