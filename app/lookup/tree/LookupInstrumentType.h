#pragma once

#include "controls/inputs/SelectorObject.h"
#include "protocol/InstrumentEnums.h"

#include <QColor>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The instrument types of the lookup's type picker and tree. Several library
// types may share one (CFD equities and CFD futures); general, portfolio and
// unknown instruments have none. The raw values are the picker's stored choice
// keys ("indicies" as spelt).
enum class ELookupInstrumetnType {
    forex,
    equities,
    cfds,
    indicies,
    futures,
    forward,
    options,
    crypto,
    spreadBet,
    bond,
    exchangeTradedFund,
    tBill,
    spot,
    corporate,
};

std::string_view rawValue(ELookupInstrumetnType type) noexcept;
// The case of a raw value; nothing for any other text.
std::optional<ELookupInstrumetnType> lookupInstrumentTypeFromRawValue(std::string_view raw) noexcept;
// The library types a case covers: CFD futures and CFD equities for `cfds`,
// the one type of the same meaning for every other case.
std::vector<KXInstrumentType> instrumentTypes(ELookupInstrumetnType type);

// One lookup type: its colour (the palette's at first use), the keys of its
// full and short names, its choice for the type picker (selected at first)
// and its case. The entries are shared, made on first use and never released;
// two entries are equal when their cases are, so "spot shown as futures"
// stands in the place of spot wherever entries are compared or collected.
// Main thread only.
class LookupInstrumentType {
public:
    LookupInstrumentType(QColor color, std::string nameKey, std::string shortNameKey,
                         ELookupInstrumetnType type);
    LookupInstrumentType(const LookupInstrumentType&) = delete;
    LookupInstrumentType& operator=(const LookupInstrumentType&) = delete;

    QColor color;
    std::string shortNameKey;
    std::string nameKey;
    SelectorObject selectorObject;
    ELookupInstrumetnType lookupInstrumentType;

    // The picker's key, the case's raw value.
    std::string_view rawName() const { return rawValue(lookupInstrumentType); }
    // The localized full name.
    std::string name() const;

    // The shared entry of a library type (spot: the entry shown as futures
    // when `futuresInsteadOfSpot`); nullptr for general, portfolio, unknown or
    // no type.
    static const LookupInstrumentType* forInstrumentType(std::optional<KXInstrumentType> type,
                                                         bool futuresInsteadOfSpot = false);
    // The distinct entries of the library types, in case order.
    static std::vector<const LookupInstrumentType*>
    forInstrumentTypes(const std::set<KXInstrumentType>& types, bool futuresInsteadOfSpot = false);
    // The shared entry of a case (spot: the plain spot entry).
    static const LookupInstrumentType& forCase(ELookupInstrumetnType type);
    // The spot entry titled and coloured as futures.
    static const LookupInstrumentType& spotAsFutures();

    bool operator==(const LookupInstrumentType& other) const {
        return lookupInstrumentType == other.lookupInstrumentType;
    }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::LookupInstrumentType> {
    std::size_t operator()(const quantelo::LookupInstrumentType& type) const noexcept {
        return std::hash<std::string_view>()(type.rawName());
    }
};
