/*
 * Keeps the rows of a table as shared records in val and reports each replaced list to
 * changeClosure. Edits come in through valuesChanged and copies through copyValue; decodeRows
 * fills the list without telling anyone. Derived classes supply the record kind and the property
 * that presents a row. There are two ways out, encode and writeEncodedText, and both skip null
 * records.
 */
#include "properties/kinds/TableDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonTextWriter.h"

#include <algorithm>

namespace quantelo {

namespace {

DynProperty::Init tableInit(std::string key, EPropertyGroupID groupID, EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    // The key is read here and moved from below, so this line has to stay ahead of the move.
    init.label = localized(key);
    init.descrip = init.label;
    init.descrip2 = std::string();
    init.key = std::move(key);
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

TableDynProperty::TableDynProperty(PropertyTableRecords records, std::string key, EPropertyGroupID groupID,
                                   EPropertySubGroupID subGroupId)
    : DynProperty(tableInit(std::move(key), groupID, subGroupId)), val(std::move(records)) {
    height = 440;
}

bool TableDynProperty::editable() const { return addClosure && changeClosure; }

std::shared_ptr<PropertyTableRecord> TableDynProperty::newValue() const {
    return addClosure ? addClosure() : nullptr;
}

void TableDynProperty::valuesChanged(const PropertyTableRecords& records) {
    // A null record counts as a wrong kind. Two levels and one point given to a level table leave
    // val empty, and changeClosure is told of the empty list.
    const bool allOfKind = std::all_of(records.begin(), records.end(), [this](const auto& record) {
        return record != nullptr && record->recordKind() == recordKind();
    });
    val = allOfKind ? records : PropertyTableRecords{};
    if (changeClosure) {
        changeClosure(val);
    }
}

std::shared_ptr<DynProperty>
TableDynProperty::propertyForValue(const std::shared_ptr<PropertyTableRecord>& record, int row) const {
    if (record == nullptr || record->recordKind() != recordKind()) {
        return nullptr;
    }
    return propertyForRow(record, row);
}

void TableDynProperty::copyValue(const DynProperty& other) {
    // Equal class names are what permits the static_cast below.
    if (other.className() != className()) {
        return;
    }
    // Copies the pointers, not the records, so both tables now refer to the same rows.
    val = static_cast<const TableDynProperty&>(other).val;
    if (changeClosure) {
        changeClosure(val);
    }
}

bool TableDynProperty::copyValueSharesState() const {
    // Two stored rows and one record of another class give true, as does a null record. An empty
    // table gives false, because all_of holds for an empty list.
    return !std::all_of(val.begin(), val.end(), [](const auto& record) {
        return dynamic_cast<const StoredTableRecord*>(record.get()) != nullptr;
    });
}

void TableDynProperty::encode(nlohmann::json& out) const {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& record : val) {
        if (record != nullptr) {
            rows.push_back(record->toJson());
        }
    }
    out["value"] = std::move(rows);
    DynProperty::encode(out);
}

// Writes the rows one by one instead of collecting them in an array first. It has to describe the
// same object as encode, so a field added to one belongs in the other too.
void TableDynProperty::writeEncodedText(JsonTextWriter& out) const {
    out.beginObject();
    writeBaseKeys(out);
    out.key("value");
    out.beginArray();
    for (const auto& record : val) {
        if (record != nullptr) {
            record->writeText(out);
        }
    }
    out.endArray();
    out.endObject();
}

bool TableDynProperty::decodeRows(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("value") || !in["value"].is_array()) {
        return false;
    }
    val.clear();
    for (const nlohmann::json& row : in["value"]) {
        // Each row is labelled with this table's kind and kept as it stands, without a look at its
        // contents.
        val.push_back(std::make_shared<StoredTableRecord>(std::string(recordKind()), row));
    }
    // val has already been replaced at this point, so a false result does not mean the old rows
    // are still there.
    return decodeBaseKeys(in);
}

} // namespace quantelo
