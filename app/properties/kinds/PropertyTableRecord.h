#pragma once

#include "platform/JsonTextWriter.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// One row of a level or point table, as the table properties see it: a
// record of some kind (a Fibonacci level, an anchor point) that writes its
// own stored form. The records themselves belong to the drawing tools.
class PropertyTableRecord {
public:
    virtual ~PropertyTableRecord() = default;
    // Which table the record belongs in: "level" or "point".
    virtual std::string_view recordKind() const = 0;
    // The record's own stored form (a level: "screenPoints" and "level"; a
    // point: "point").
    virtual nlohmann::json toJson() const = 0;
    // Writes the text of toJson() as its dump() would; the base writes
    // toJson() itself.
    virtual void writeText(JsonTextWriter& out) const;
};

inline void PropertyTableRecord::writeText(JsonTextWriter& out) const { out.value(toJson()); }

using PropertyTableRecords = std::vector<std::shared_ptr<PropertyTableRecord>>;

// A row read back from a settings file: its stored form kept as it stood,
// written back unchanged, for the tool that owns the table to read. It never
// changes once made, so tables may share it.
class StoredTableRecord final : public PropertyTableRecord {
public:
    StoredTableRecord(std::string kind, nlohmann::json stored)
        : kind_(std::move(kind)), stored_(std::move(stored)) {}

    std::string_view recordKind() const override { return kind_; }
    nlohmann::json toJson() const override { return stored_; }
    // The stored form itself, read without a copy.
    const nlohmann::json& stored() const { return stored_; }

private:
    const std::string kind_;
    const nlohmann::json stored_;
};

} // namespace quantelo
