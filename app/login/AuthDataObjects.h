#pragma once

#include "properties/model/PropertyObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The root of "AuthDataProperties.json":
//   "activeConnection": the alias of the active record ("" for none);
//   "connectionPropertyObjects": the records' stored properties by record ID,
//     written as one array that alternates an ID (a JSON integer) and its
//     property object, in ID order.
// Both members are required. An array of odd length, an ID that is not a
// number or an object in place of the array refuses the whole file; a record
// under a number that no 64-bit integer holds (1.5, 1e300) is left out and
// named in `leftOut`, the others read; an ID given twice keeps its later
// object.
class AuthDataObjects {
public:
    static constexpr std::string_view jsonTypeText = "AuthDataObjects";

    std::string activeServerName;
    std::map<std::int64_t, PropertyObject> authDataPropertyObjects;
    // The IDs, as the file wrote them, of the records a reading left out.
    // Never written.
    std::vector<std::string> leftOut;

    nlohmann::json toJson() const;
    // Throws on a refused file.
    static AuthDataObjects fromJson(const nlohmann::json& in);
};

void to_json(nlohmann::json& out, const AuthDataObjects& objects);
void from_json(const nlohmann::json& in, AuthDataObjects& objects);

} // namespace quantelo
