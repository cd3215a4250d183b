#include "properties/model/DynPropertyEncoder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace quantelo {

const DynPropertyClass* findDynPropertyClass(std::string_view name) noexcept {
    const auto table = dynPropertyClassTable();
    const auto it =
        std::find_if(table.begin(), table.end(), [name](const auto& row) { return row.name == name; });
    return it == table.end() ? nullptr : &*it;
}

nlohmann::json DynPropertyEncoder::toJson() const {
    if (!dynProperty) {
        return unread;
    }
    nlohmann::json out = nlohmann::json::object();
    if (findDynPropertyClass(dynProperty->className()) != nullptr) {
        out["type"] = dynProperty->className();
    }
    nlohmann::json& body = out["dynProperty"];
    body = nlohmann::json::object();
    dynProperty->encode(body);
    return out;
}

DynPropertyEncoder DynPropertyEncoder::fromJson(const nlohmann::json& entry, int depth) {
    if (!jsonNestsWithin(entry, depth)) {
        throw std::invalid_argument("a stored property nests too deep");
    }
    // What gives no property is kept as it was read.
    DynPropertyEncoder out;
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (type == entry.end() || !type->is_string()) {
        out.unread = entry;
        return out;
    }
    const DynPropertyClass* row = findDynPropertyClass(type->get_ref<const std::string&>());
    const auto body = entry.find("dynProperty");
    if (row == nullptr || row->decode == nullptr || body == entry.end() || body->is_null()) {
        out.unread = entry;
        return out;
    }
    out.dynProperty = row->decode(*body);
    if (!out.dynProperty) {
        out.unread = entry;
        // The record's key, when it has one, says which setting kept its default.
        const auto key = body->is_object() ? body->find("key") : body->end();
        const std::string named =
            key != body->end() && key->is_string() ? ": \"" + key->get<std::string>() + "\"" : std::string{};
        std::printf(" 🤬 %.*s decode failed%s\n", static_cast<int>(row->failureName.size()),
                    row->failureName.data(), named.c_str());
        std::fflush(stdout);
    }
    return out;
}

} // namespace quantelo
