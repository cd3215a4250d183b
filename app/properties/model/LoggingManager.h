#pragma once

#include "properties/model/DynProperty.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quantelo {

// Makes the change-log records of settings and hands them to the server. Until
// the change log itself is built, sending only records the text: nothing
// reaches the server. Main thread.
class LoggingManager {
public:
    static LoggingManager& shared();

    // {"header": "General settings - snapshot" (or "General settings"),
    //  "msgBody": [one {"key", "value"} per stored property, in list order]}.
    nlohmann::json makeSnapshotMessage(const DynPropertyList& properties, bool snapshot) const;

    // Sends one record's JSON text.
    void send(const std::string& text);

    // The texts sent so far, oldest first.
    const std::vector<std::string>& sentRecords() const { return sent_; }
    void clearSentRecords() { sent_.clear(); }

private:
    std::vector<std::string> sent_;
};

} // namespace quantelo
