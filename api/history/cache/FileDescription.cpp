/*
 * Orders index entries and converts them to and from JSON, strictly on the way in.
 */
#include "history/cache/FileDescription.h"

#include <nlohmann/json.hpp>

#include <tuple>

namespace quantelo {

bool FileDescription::inTimeOrder(const FileDescription& a, const FileDescription& b) {
    return std::tie(a.fromDate, a.toDate, a.fileName) < std::tie(b.fromDate, b.toDate, b.fileName);
}

void to_json(nlohmann::json& json, const FileDescription& file) {
    json = nlohmann::json{{"fileName", file.fileName},
                          {"fromDate", file.fromDate},
                          {"toDate", file.toDate},
                          {"countOfQuotes", file.countOfQuotes},
                          {"lastUsed", file.lastUsed}};
}

namespace {
// get alone would silently turn a fraction such as 1.5 into 1, so the type is checked first. A
// missing key already throws in at.
std::int64_t strictHistoryInteger(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number_integer())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", &value);
    return value.get<std::int64_t>();
}
} // namespace

// Fields are assigned one after another, so an error at a later key leaves `file` partly filled; a
// caller that catches it must not use the entry.
void from_json(const nlohmann::json& json, FileDescription& file) {
    const auto& name = json.at("fileName");
    if (!name.is_string())
        throw nlohmann::json::type_error::create(302, "fileName is not a string", &name);
    file.fileName = name.get<std::string>();
    file.fromDate = strictHistoryInteger(json, "fromDate");
    file.toDate = strictHistoryInteger(json, "toDate");
    file.countOfQuotes = strictHistoryInteger(json, "countOfQuotes");
    file.lastUsed = strictHistoryInteger(json, "lastUsed");
}

} // namespace quantelo
