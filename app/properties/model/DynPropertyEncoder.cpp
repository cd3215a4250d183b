/*
 * Turns stored properties into JSON entries and back, choosing the class by name through the class
 * table. A row's decoder comes from the table itself or, when the table has none, from a
 * process-wide array of atomic slots indexed by the row's position. Reading finds the row, then
 * its decoder, and hands it the entry's body; whatever yields no property stays as raw JSON and is
 * written back unchanged. Registration has to come before reading, since an entry read earlier
 * stays raw.
 */
#include "properties/model/DynPropertyEncoder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace quantelo {

// The result points into the table's own storage, which the position arithmetic of the functions
// below depends on; a row copied elsewhere has no position.
const DynPropertyClass* findDynPropertyClass(std::string_view name) noexcept {
    const auto table = dynPropertyClassTable();
    const auto it =
        std::find_if(table.begin(), table.end(), [name](const auto& row) { return row.name == name; });
    return it == table.end() ? nullptr : &*it;
}

namespace {

// The decoders registered for the table's rows, by row; read from any thread.
constexpr std::size_t kMaxRegisteredRows = 64;
std::array<std::atomic<DynPropertyDecoder>, kMaxRegisteredRows>& registeredDecoders() noexcept {
    static std::array<std::atomic<DynPropertyDecoder>, kMaxRegisteredRows> decoders{};
    return decoders;
}

} // namespace

bool registerDynPropertyDecoder(std::string_view name, DynPropertyDecoder decode) noexcept {
    const DynPropertyClass* row = findDynPropertyClass(name);
    if (row == nullptr || row->decode != nullptr || decode == nullptr) {
        return false;
    }
    const auto index = static_cast<std::size_t>(row - dynPropertyClassTable().data());
    if (index >= kMaxRegisteredRows) {
        return false;
    }
    // Exchanges only against null, so the first registration of a row wins and a second one, even
    // a concurrent one, returns false.
    DynPropertyDecoder none = nullptr;
    return registeredDecoders()[index].compare_exchange_strong(none, decode);
}

DynPropertyDecoder decoderOf(const DynPropertyClass& row) noexcept {
    if (row.decode != nullptr) {
        return row.decode;
    }
    const auto table = dynPropertyClassTable();
    if (&row < table.data() || &row >= table.data() + table.size()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(&row - table.data());
    return index < kMaxRegisteredRows ? registeredDecoders()[index].load() : nullptr;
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
    // An empty object rather than null, because fromJson keeps an entry with a null body unread.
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
    const DynPropertyDecoder decode = row != nullptr ? decoderOf(*row) : nullptr;
    if (decode == nullptr || body == entry.end() || body->is_null()) {
        out.unread = entry;
        return out;
    }
    out.dynProperty = decode(*body);
    if (!out.dynProperty) {
        out.unread = entry;
        // The record's key, when it has one, says which setting kept its default.
        const auto key = body->is_object() ? body->find("key") : body->end();
        const std::string named =
            key != body->end() && key->is_string() ? ": \"" + key->get<std::string>() + "\"" : std::string{};
        // A string_view need not end in a zero byte, so its length is passed along. The row is not
        // null here, because the decoder was found through it.
        std::printf(" 🤬 %.*s decode failed%s\n", static_cast<int>(row->failureName.size()),
                    row->failureName.data(), named.c_str());
        std::fflush(stdout);
    }
    return out;
}

} // namespace quantelo
