#pragma once

// Readings that several decoders share: the broker's extra fields and the
// localized texts of instruments, price-dependent tick sizes and the history
// aggregations of a cluster node.

#include "messages/ExtendedFields.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "messages/QuoteGroups.h"
#include "messages/VariableTickGroupBean.h"

#include <map>
#include <optional>
#include <string>

namespace quantelo {

class FieldOwner;

// Localized texts by language code.
using LocalizationMap = std::map<std::string, InstrumentLocalizationGroup>;

// The extra fields of the keyValueBean groups of `owner`. With the group
// present, `fields` is emptied first; then each element's key is matched
// without regard to letter case with the names of the extra fields, and its
// value stored under the field's own name (a later element replaces an earlier
// one of the same field); keys that name no field are dropped. Without the
// group `fields` is left as it is.
void readExtendedFields(const FieldOwner& owner, ExtendedFields& fields);

// The localized texts of the i18N groups of `owner`, one per language (a later
// element replaces an earlier one of the same language; no language is the
// empty key); nothing when the group is missing or has no elements.
std::optional<LocalizationMap> readLocalizationMap(const FieldOwner& owner);

// One band of a price-dependent tick table.
class VariableTickGroupDecoder {
public:
    // A tick size or tick cost that is missing, zero, negative or not a number
    // reads as 1; the band's low limit is taken as sent, 0 when missing.
    static VariableTickGroupBean decode(const FieldOwner& element);
};

// One history aggregation a cluster node serves; raw numbers, each absent
// when not sent.
class SupportedAggregationsGroupDecoder {
public:
    static SupportedAggregationsGroup decode(const FieldOwner& element);
};

} // namespace quantelo
