#pragma once

#include "properties/kinds/PropertyTableRecord.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quantelo {

// What the level and the point tables share: a list of records of one kind
// shown as a two-column table, one row property per record, 440 points high.
// The owner makes new rows (addClosure), takes changed lists (changeClosure)
// and makes the property that presents a row; the table is editable only
// with the first two. Stored as "value", the records' stored forms in table
// order; a decoded property keeps them as stored rows.
class TableDynProperty : public DynProperty {
public:
    // The record kind of the rows: "level" or "point".
    virtual std::string_view recordKind() const = 0;

    // Rows may be added, changed and removed: both addClosure and
    // changeClosure are set.
    bool editable() const;

    // The record of a row the user adds; nothing without addClosure or when
    // it makes none.
    std::shared_ptr<PropertyTableRecord> newValue() const;
    // The table's rows after a change: val becomes them when every one is of
    // this kind, else empty; then changeClosure is told.
    void valuesChanged(const PropertyTableRecords& records);
    // The property that presents a record of this kind at a row; nothing for
    // another kind or without a presenting callback.
    std::shared_ptr<DynProperty> propertyForValue(const std::shared_ptr<PropertyTableRecord>& record,
                                                  int row) const;

    // Another table of the same class: its list becomes this one's and
    // changeClosure is told (the built table is not reloaded).
    void copyValue(const DynProperty& other) override;
    // The rows are shared records: state either table may change, unless
    // every row is a stored one (StoredTableRecord cannot change), as in a
    // table read back from a file.
    bool copyValueSharesState() const override;
    void encode(nlohmann::json& out) const override;
    void writeEncodedText(JsonTextWriter& out) const override;

    PropertyTableRecords val;
    std::function<std::shared_ptr<PropertyTableRecord>()> addClosure;
    std::function<void(const PropertyTableRecords&)> changeClosure;

protected:
    TableDynProperty(PropertyTableRecords records, std::string key, EPropertyGroupID groupID,
                     EPropertySubGroupID subGroupId);
    virtual std::shared_ptr<DynProperty> propertyForRow(const std::shared_ptr<PropertyTableRecord>& record,
                                                        int row) const = 0;
    // Reads "value" (required, an array) into stored rows and the base keys.
    bool decodeRows(const nlohmann::json& in);
};

} // namespace quantelo
