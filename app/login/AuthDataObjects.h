#pragma once

#include "properties/model/PropertyObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quantelo {

// The root of "AuthDataProperties.json":
//   "activeConnection": the alias of the active record ("" for none);
//   "connectionPropertyObjects": the records' stored properties by record ID,
//     written as one array that alternates an ID (a JSON integer) and its
//     property object, in ID order.
// Both members are required. An array of odd length, an ID that is not a
// 64-bit integer or an object in place of the array refuses the whole file;
// an ID given twice keeps its later object.
class AuthDataObjects {
public:
    static constexpr std::string_view jsonTypeText = "AuthDataObjects";

    std::string activeServerName;
    std::map<std::int64_t, PropertyObject> authDataPropertyObjects;

    nlohmann::json toJson() const;
    // Throws on a refused file.
    static AuthDataObjects fromJson(const nlohmann::json& in);
};

void to_json(nlohmann::json& out, const AuthDataObjects& objects);
void from_json(const nlohmann::json& in, AuthDataObjects& objects);

} // namespace quantelo
