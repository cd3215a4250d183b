#pragma once

#include "chart/tools/DataCacheTool.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The stored record of one drawing: {"type": class name, "tool": its own
// form}. No drawing is lost: a record this program cannot read (a class
// outside the table, a class whose reader is not built, a record of a known
// class that fails to read, a record without "type") keeps its JSON and is
// written back unchanged in its place.
struct ToolViewEncoder {
    std::shared_ptr<DataCacheTool> tool;
    std::optional<nlohmann::ordered_json> unknown;

    // The class names a record can carry, in table order.
    static const std::array<std::string_view, 23>& classNames();
    // The row of a class name (exact, case-sensitive); none for any other.
    static std::optional<int> classIndex(std::string_view name);
    // The name of row 0…22; empty outside the table.
    static std::string_view className(int index);

    // Reads a drawing of one class; throws nlohmann::ordered_json::exception
    // on a bad form.
    using Decoder = std::shared_ptr<DataCacheTool> (*)(const nlohmann::ordered_json&,
                                                       const DataCacheTool::Environment&);
    // The same reader of plain JSON (a panel file's document), so that such
    // a record is read without an ordered copy.
    using PlainDecoder = std::shared_ptr<DataCacheTool> (*)(const nlohmann::json&,
                                                            const DataCacheTool::Environment&);
    // Adds the reader of a class of the table (names outside it are
    // ignored); the tool library registers its classes at start-up. Without
    // a plain reader, plain records of the class are copied to ordered JSON
    // and read by `decoder`.
    static void registerClass(std::string_view name, Decoder decoder, PlainDecoder plain = nullptr);
    static Decoder decoderOf(std::string_view name);
    static PlainDecoder plainDecoderOf(std::string_view name);

    // {} without a tool; no "type" for a class outside the table.
    nlohmann::ordered_json toJson() const;
    // Writes the text of toJson().dump() to `out`, a drawing's settings
    // written as they are made. Throws as dump.
    void writeText(const nlohmann::detail::output_adapter_t<char>& out) const;
    // The same appended to `out`.
    void appendText(std::string& out) const;
    // Throws nlohmann::ordered_json::exception only when the value is not an
    // object; everything else reads as a drawing or as a kept record.
    static ToolViewEncoder fromJson(const nlohmann::ordered_json& json,
                                    const DataCacheTool::Environment& environment = {});
    // The same from plain JSON: the same drawing, or the record kept as the
    // ordered copy of it.
    static ToolViewEncoder fromJson(const nlohmann::json& json,
                                    const DataCacheTool::Environment& environment = {});
};

} // namespace quantelo
