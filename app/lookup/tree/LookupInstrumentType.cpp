/*
 * Maps the library's instrument types onto the lookup's own types and serves one shared entry for
 * each. The tables kRawValues and kEntries are indexed by the enum's numeric value, so their order
 * must follow the enum. The table's entries are built together on the first forCase call and stay
 * in place until the program ends, which lets callers keep the pointers. forInstrumentType picks
 * the entry of one library type, and forInstrumentTypes gathers those of a set through it.
 */
#include "lookup/tree/LookupInstrumentType.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <algorithm>
#include <array>
#include <memory>

namespace quantelo {

namespace {

using E = ELookupInstrumetnType;

// A case's text stands at the case's number: E::crypto is 7, and so is the place of "crypto".
// Respelling an entry would make a choice stored under the old text unknown.
constexpr std::array<std::string_view, 14> kRawValues{
    "forex",  "equities",  "cfds", "indicies",           "futures", "forward", "options",
    "crypto", "spreadBet", "bond", "exchangeTradedFund", "tBill",   "spot",    "corporate"};

// The two names are the tails of localization keys, not text to display; makeEntry puts kKeyPrefix
// before them.
struct EntryRow {
    E type;
    ColorEntry color;
    const char* name;
    const char* shortName;
};

// In case order; spot shown as futures is made apart.
constexpr std::array<EntryRow, 14> kEntries{{
    {E::forex, ColorEntry::itColorForex, "Forex", "short.forex"},
    {E::equities, ColorEntry::itColorEquities, "Equities", "short.equities"},
    {E::cfds, ColorEntry::itColorCFD, "CFDs", "short.cfd"},
    {E::indicies, ColorEntry::itColorIndices, "indices", "short.indices"},
    {E::futures, ColorEntry::itColorFutures, "Futures", "short.futures"},
    {E::forward, ColorEntry::itColorForward, "Forward", "short.forward"},
    {E::options, ColorEntry::itColorOption, "Options", "short.options"},
    {E::crypto, ColorEntry::itColorCrypto, "crypto", "short.crypto"},
    {E::spreadBet, ColorEntry::itColorSpreadbet, "Spreadbet", "short.spreadbet"},
    {E::bond, ColorEntry::itColorBonds, "Bond", "short.bond"},
    {E::exchangeTradedFund, ColorEntry::itColorExchangeTradedFund, "ExchangeTradedFund",
     "short.exchangeTradedFund"},
    {E::tBill, ColorEntry::itColorTBill, "tBill", "short.tBill"},
    {E::spot, ColorEntry::itColorSpot, "spot", "short.spot"},
    {E::corporate, ColorEntry::itColorCorporate, "corporate", "short.corporate"},
}};

constexpr const char* kKeyPrefix = "panel.SymbolLookupDropDownForm.";

// The name "Bond" becomes the key "panel.SymbolLookupDropDownForm.Bond". The colour is read from
// the palette at this moment and kept.
std::unique_ptr<LookupInstrumentType> makeEntry(ColorEntry color, const char* name, const char* shortName,
                                                E type) {
    return std::make_unique<LookupInstrumentType>(Colors::shared().color(color),
                                                  std::string(kKeyPrefix) + name,
                                                  std::string(kKeyPrefix) + shortName, type);
}

} // namespace

// A value outside the enum gives an empty view; a negative one becomes a huge index and fails the
// same test. The views point to string literals, so they never dangle.
std::string_view rawValue(ELookupInstrumetnType type) noexcept {
    const auto index = static_cast<std::size_t>(type);
    return index < kRawValues.size() ? kRawValues[index] : std::string_view{};
}

// The match is exact, including upper and lower case, and the position found is the case: "bond"
// at 9 gives E::bond.
std::optional<ELookupInstrumetnType> lookupInstrumentTypeFromRawValue(std::string_view raw) noexcept {
    for (std::size_t i = 0; i < kRawValues.size(); ++i) {
        if (kRawValues[i] == raw) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// Without a default label the compiler can warn when a new case is not handled; the return after
// the switch serves values outside the enum.
std::vector<KXInstrumentType> instrumentTypes(ELookupInstrumetnType type) {
    switch (type) {
    case E::forex: return {KXInstrumentType::forex};
    case E::equities: return {KXInstrumentType::equities};
    case E::cfds: return {KXInstrumentType::cfdFutures, KXInstrumentType::cfdEquities};
    case E::indicies: return {KXInstrumentType::indices};
    case E::futures: return {KXInstrumentType::futures};
    case E::forward: return {KXInstrumentType::forward};
    case E::options: return {KXInstrumentType::options};
    case E::crypto: return {KXInstrumentType::crypto};
    case E::spreadBet: return {KXInstrumentType::spteadbet};
    case E::bond: return {KXInstrumentType::bond};
    case E::exchangeTradedFund: return {KXInstrumentType::exchangeTradedFund};
    case E::tBill: return {KXInstrumentType::tBill};
    case E::spot: return {KXInstrumentType::spot};
    case E::corporate: return {KXInstrumentType::corporate};
    }
    return {};
}

LookupInstrumentType::LookupInstrumentType(QColor color, std::string nameKey, std::string shortNameKey,
                                           ELookupInstrumetnType type)
    : color(std::move(color)), shortNameKey(std::move(shortNameKey)), nameKey(std::move(nameKey)),
      lookupInstrumentType(type) {
    // this-> is needed: the parameter of the same name hides the member and has already been moved
    // from.
    selectorObject = SelectorObject{std::string(rawValue(type)), localized(this->nameKey), true};
}

// Looks the key up at each call, while the title passed to selectorObject was looked up once, in
// the constructor.
std::string LookupInstrumentType::name() const { return localized(nameKey); }

// The type must be a real case, as the index is not checked. The static is filled by one call of
// the lambda, so later calls only index into it.
const LookupInstrumentType& LookupInstrumentType::forCase(ELookupInstrumetnType type) {
    static const auto entries = [] {
        std::array<std::unique_ptr<LookupInstrumentType>, kEntries.size()> made;
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            made[i] = makeEntry(kEntries[i].color, kEntries[i].name, kEntries[i].shortName, kEntries[i].type);
        }
        return made;
    }();
    return *entries[static_cast<std::size_t>(type)];
}

// Kept outside the table, with a static of its own. Its case is E::spot, so its raw name is "spot"
// and it sorts at spot's place, not at that of futures.
const LookupInstrumentType& LookupInstrumentType::spotAsFutures() {
    static const auto entry = makeEntry(ColorEntry::itColorFutures, "Futures", "short.futures", E::spot);
    return *entry;
}

const LookupInstrumentType* LookupInstrumentType::forInstrumentType(std::optional<KXInstrumentType> type,
                                                                    bool futuresInsteadOfSpot) {
    if (!type) {
        return nullptr;
    }
    // Both CFD types lead to the one cfds entry, the reverse of the pair that instrumentTypes
    // returns.
    switch (*type) {
    case KXInstrumentType::forex: return &forCase(E::forex);
    case KXInstrumentType::equities: return &forCase(E::equities);
    case KXInstrumentType::futures: return &forCase(E::futures);
    case KXInstrumentType::options: return &forCase(E::options);
    case KXInstrumentType::cfdEquities:
    case KXInstrumentType::cfdFutures: return &forCase(E::cfds);
    case KXInstrumentType::forward: return &forCase(E::forward);
    case KXInstrumentType::indices: return &forCase(E::indicies);
    case KXInstrumentType::crypto: return &forCase(E::crypto);
    case KXInstrumentType::spteadbet: return &forCase(E::spreadBet);
    case KXInstrumentType::bond: return &forCase(E::bond);
    case KXInstrumentType::exchangeTradedFund: return &forCase(E::exchangeTradedFund);
    case KXInstrumentType::tBill: return &forCase(E::tBill);
    case KXInstrumentType::spot: return futuresInsteadOfSpot ? &spotAsFutures() : &forCase(E::spot);
    case KXInstrumentType::corporate: return &forCase(E::corporate);
    case KXInstrumentType::general:
    case KXInstrumentType::portfolio:
    case KXInstrumentType::unknown: return nullptr;
    }
    return nullptr;
}

std::vector<const LookupInstrumentType*>
LookupInstrumentType::forInstrumentTypes(const std::set<KXInstrumentType>& types, bool futuresInsteadOfSpot) {
    std::vector<const LookupInstrumentType*> result;
    for (const KXInstrumentType type : types) {
        const LookupInstrumentType* entry = forInstrumentType(type, futuresInsteadOfSpot);
        // Entries are compared by case, not by address: CFD equities and CFD futures in the set
        // leave one cfds entry. Types without an entry are passed over.
        if (entry != nullptr && std::none_of(result.begin(), result.end(),
                                             [entry](const auto* kept) { return *kept == *entry; })) {
            result.push_back(entry);
        }
    }
    // The set runs in the order of the library's enum, so the result is sorted to get case order;
    // no two entries left share a case, so there are no ties.
    std::sort(result.begin(), result.end(),
              [](const auto* a, const auto* b) { return a->lookupInstrumentType < b->lookupInstrumentType; });
    return result;
}

} // namespace quantelo
