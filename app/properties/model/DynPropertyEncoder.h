#pragma once

#include "platform/JsonFileStore.h"
#include "properties/model/DynProperty.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <string_view>

namespace quantelo {

// Builds a property of one class from its stored object; nothing when a
// required member is missing or of the wrong JSON type.
using DynPropertyDecoder = std::shared_ptr<DynProperty> (*)(const nlohmann::json& dynProperty);

// One row of the class table: the "type" name (compared exactly, case
// included), its decoder (none while the class is not built in this program)
// and the name its decode-failure line prints.
struct DynPropertyClass {
    std::string_view name;
    DynPropertyDecoder decode;
    std::string_view failureName;
};

// The 37 stored class names, in table order (properties/kinds/DynPropertyClassTable.cpp).
std::span<const DynPropertyClass> dynPropertyClassTable() noexcept;
const DynPropertyClass* findDynPropertyClass(std::string_view name) noexcept;
// Gives a class of the table whose decoder lives above this layer (its row
// has none) the decoder the reading uses from then on; the program's start
// registers each such class once, before anything is read. False (and
// nothing changed) for a name outside the table, a row with a decoder or one
// registered already.
bool registerDynPropertyDecoder(std::string_view name, DynPropertyDecoder decode) noexcept;
// The row's decoder, else the one registered for it; none for neither.
DynPropertyDecoder decoderOf(const DynPropertyClass& row) noexcept;

// One stored property with the name of its class, so that reading builds the
// right class again. An entry that gives no property keeps what it held
// (`unread`) and is written back as it stood, so a value this program cannot
// read is not lost; an entry holding neither is left out when writing.
struct DynPropertyEncoder {
    std::shared_ptr<DynProperty> dynProperty;
    nlohmann::json unread;

    bool holdsSomething() const { return dynProperty != nullptr || !unread.is_null(); }

    // {"type": <class name, when the class is in the table>, "dynProperty": {...}}
    // for a property; the unread entry otherwise.
    nlohmann::json toJson() const;

    // An entry without a usable "type", of a class outside the table or
    // without "dynProperty" gives no property silently; a class whose decoder
    // refuses the object prints " 🤬 <class> decode failed", followed by
    // ": "<key>"" when the object names its key. Only an entry nesting deeper
    // than `depth` levels fails: it is not kept, and throws
    // std::invalid_argument, refusing what holds it.
    static DynPropertyEncoder fromJson(const nlohmann::json& entry, int depth = kMaxJsonDepth);
};

} // namespace quantelo
