#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace quantelo {

// One data file of a series in its index: its name inside the History
// folder, the interval [fromDate, toDate] it covers (ms since 1970), its
// number of records and when it was last used.
struct FileDescription {
    std::string fileName;
    std::int64_t fromDate = 0;
    std::int64_t toDate = 0;
    std::int64_t countOfQuotes = 0;
    std::int64_t lastUsed = 0;

    // Equal by name, interval and count; the last use is not compared.
    friend bool operator==(const FileDescription& a, const FileDescription& b) {
        return a.fileName == b.fileName && a.fromDate == b.fromDate && a.toDate == b.toDate &&
               a.countOfQuotes == b.countOfQuotes;
    }

    // Time order of index entries: by fromDate, then toDate, then name (a
    // strict order even for entries whose spans overlap).
    static bool inTimeOrder(const FileDescription& a, const FileDescription& b);
};

// JSON keys are the field names; a missing key or a value of another type
// throws (nlohmann::json's errors).
void to_json(nlohmann::json& json, const FileDescription& file);
void from_json(const nlohmann::json& json, FileDescription& file);

} // namespace quantelo
