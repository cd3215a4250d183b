#pragma once

#include "chart/tools/ToolViewEncoder.h"
#include "properties/model/PropertyManager.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <vector>

namespace quantelo {

// Drawing records read while a file's text is still being read
// (parseJsonText's taker): each record is decoded as soon as its JSON is
// whole, while that JSON was just built, and freed; its place in the document
// keeps a marker — a binary value, which JSON text never gives — that `claim`
// turns back into the record's reading when the pane that holds it is
// decoded. The reading is the one ToolViewEncoder::fromJson gives, its
// exception included, which `claim` throws in its turn. The class defaults
// are compared once for every record read (a restore batch lives as long as
// this object), as a pane's decoding compares them once for its drawings.
// Main thread, like every drawing's decoding.
class ToolRecordsReadAhead {
public:
    ToolRecordsReadAhead() = default;
    ToolRecordsReadAhead(const ToolRecordsReadAhead&) = delete;
    ToolRecordsReadAhead& operator=(const ToolRecordsReadAhead&) = delete;

    // Decodes the record and answers its marker.
    nlohmann::json take(nlohmann::json&& record);
    // The reading a marker of this object stands for, once; nothing for any
    // other value (or a marker claimed already).
    std::optional<ToolViewEncoder> claim(const nlohmann::json& value);

private:
    struct Read {
        ToolViewEncoder record;
        std::exception_ptr error;
        bool claimed = false;
    };

    PropertyManager::RestoreBatch batch_;
    std::vector<Read> reads_;
};

} // namespace quantelo
