/*
 * Turns found symbols into suggestion rows and puts them in order for display. suggestionItems
 * takes one symbol at a time and groups options as underlier, then series, then contract, using
 * the underliers map to find the rows that earlier calls made. sortSuggestionItems orders the
 * collected rows and their nested levels, and visibleSuggestionItems flattens them into the list
 * to show, following the isOpen flags. Rows are shared pointers, so a change to a nested level
 * shows wherever the row is held.
 */
#include "lookup/suggest/InstrumentSuggestions.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/UnderlierObject.h"
#include "lookup/tree/FilteredObject.h"

#include <algorithm>

namespace quantelo {

namespace {

bool isCall(const SymbolInfo& symbol) {
    const auto type = symbol.fields().optionType;
    return type == SymbolOptionType::callVanilla || type == SymbolOptionType::callBinary;
}

// Whether the text, upper-cased, holds the upper-cased needle. ASCII texts
// are compared in place in one pass; a text with any other byte is
// upper-cased whole first (some letters upper-case into ASCII ones).
bool containsUpper(const std::string& text, const std::string& needle) {
    // The needle must already be upper-cased, since only the text's bytes are folded. For "Gold"
    // and "LD" the loop passes over G and o, then matches at i = 2.
    const std::size_t m = needle.size();
    if (m == 0) {
        return true;
    }
    const std::size_t n = text.size();
    if (n < m) {
        return false;
    }
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const char* data = text.data();
    const char first = needle[0];
    for (std::size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            return upperCasedText(text).find(needle) != std::string::npos;
        }
        // The scan goes on even where the needle no longer fits, because a non-ASCII byte near the
        // end must still lead to the full upper-casing above.
        if (i + m > n || upper(c) != first) {
            continue;
        }
        std::size_t k = 1;
        while (k < m && upper(data[i + k]) == needle[k]) {
            ++k;
        }
        if (k == m) {
            return true;
        }
    }
    return false;
}

// Gives the symbol a top-level row is ordered by: its own, or its underlier's. A series row has
// none and gives null.
std::shared_ptr<const SymbolInfo> rowSymbol(const IntellisenseObject& row) {
    if (const auto* symbol = row.symbol()) {
        return *symbol;
    }
    if (const UnderlierObject* underlier = row.underlier()) {
        return underlier->symbol;
    }
    return nullptr;
}

// The underlier symbol made from an option whose underlier contract is not known.
std::shared_ptr<const SymbolInfo> builtUnderlier(const SymbolInfo& option, std::int64_t key,
                                                 const QString& name) {
    const auto& instrument = option.instrument();
    const auto base = instrument ? instrument->baseInstrument() : nullptr;
    // The id combines the option's route with the underlier key, the same key under which
    // suggestionItems files the row.
    const SymbolID id(option.symbolID().routeID(), key, false, -1);
    auto made = std::make_shared<SymbolInfo>(
        SymbolInfo::stub(id, instrument ? instrument->baseInstrumentID.value_or(0) : 0));
    auto underlierInstrument = std::make_shared<Instrument>();
    underlierInstrument->initDefaults();
    // Without a base instrument the id is 0; without an instrument on the option, directory,
    // country and exchange also keep what initDefaults left.
    underlierInstrument->instrumentID = base ? base->instrumentID : 0;
    made->editFields().environment = option.fields().environment;
    if (instrument) {
        underlierInstrument->setDirectory(instrument->directory());
        underlierInstrument->countryID = instrument->baseInstrumentCountryID();
        underlierInstrument->tradingEx = instrument->baseInstrumentExchange().value_or(std::string());
    }
    made->editFields().instrument = std::move(underlierInstrument);
    made->setDefaultSymbol(name.toStdString());
    made->setDefaultFullSymbolName(name.toStdString());
    made->setDefaultOverview(instrument ? instrument->baseInstrumentDescription() : std::nullopt);
    return made;
}

} // namespace

// Expects upperText already upper-cased, and an empty one matches every symbol. The overview is
// tried only when the full name does not match. The rule has to agree with
// InstrumentSearchIndex::matches, which calls this for localised symbols and compares prepared
// texts for the others.
bool symbolMatchesSearch(const SymbolInfo& symbol, const std::string& upperText) {
    // Without localisations the names are the default texts: read in place,
    // not copied out of the symbol's kept names.
    const auto& fields = symbol.fields();
    if (!fields.localizationMap || fields.localizationMap->empty()) {
        if (containsUpper(fields.defaultFullSymbolName, upperText)) {
            return true;
        }
        return fields.defaultOverview && containsUpper(*fields.defaultOverview, upperText);
    }
    if (containsUpper(symbol.fullSymbolName(), upperText)) {
        return true;
    }
    const auto overview = symbol.overview();
    return overview && containsUpper(*overview, upperText);
}

// Returns only the top-level rows that this call created. A symbol that is not an option gives a
// new row each time. An option gives its underlier's row the first time that underlier is met;
// later options are added beneath the existing row and return an empty list. Three options on one
// underlier therefore return one row, none and none, so a caller has to collect the results.
std::vector<IntellisenseObjectPtr>
InstrumentSuggestions::suggestionItems(const std::shared_ptr<const SymbolInfo>& symbol) {
    if (!symbol) {
        return {};
    }
    if (!symbol->isOption()) {
        return {
            std::make_shared<IntellisenseObject>(symbol, QString::fromStdString(symbol->fullSymbolName()))};
    }
    const auto& instrument = symbol->instrument();
    const std::int64_t key = symbol->underlierTradableID().value_or(0);
    std::vector<IntellisenseObjectPtr> made;
    IntellisenseObjectPtr underlierRow;
    if (const auto found = underliers.find(key); found != underliers.end()) {
        underlierRow = found->second;
    } else {
        auto underlier = std::make_shared<UnderlierObject>();
        const auto contract = symbol->underlierContract();
        // The name comes from the underlier contract, else from the option's own underlier text if
        // not empty, else from the instrument's base name, which may leave it empty.
        if (contract) {
            underlier->name = QString::fromStdString(contract->fullSymbolName());
        } else if (const auto& text = symbol->fields().underlier; text && !text->empty()) {
            underlier->name = QString::fromStdString(*text);
        } else {
            underlier->name = QString::fromStdString(instrument ? instrument->baseInstrumentName() : "");
        }
        // A known contract without an overview still falls back to the instrument's base
        // description.
        if (const auto overview = contract ? contract->overview() : std::nullopt) {
            underlier->description = QString::fromStdString(*overview);
        } else if (const auto description =
                       instrument ? instrument->baseInstrumentDescription() : std::nullopt) {
            underlier->description = QString::fromStdString(*description);
        }
        if (contract && contract->instrument() && contract->instrument()->countryID) {
            underlier->countryID = *contract->instrument()->countryID;
        } else if (instrument && instrument->countryID) {
            underlier->countryID = *instrument->countryID;
        }
        underlier->symbol = contract ? contract : builtUnderlier(*symbol, key, underlier->name);
        // Copied out first, because the pointer to the underlier is moved away in the next call.
        const QString name = underlier->name;
        underlierRow = std::make_shared<IntellisenseObject>(std::move(underlier), name);
        // The map and the returned list hold the same row, so options added by later calls appear
        // under the row the caller already has.
        underliers.emplace(key, underlierRow);
        made.push_back(underlierRow);
    }
    UnderlierObject& underlier = *underlierRow->underlier();

    const QString seriesName = QString::fromStdString(symbol->fields().optionSerrie.value_or(std::string()));
    IntellisenseObjectPtr serieRow;
    // Series are told apart by name within their underlier. The first symbol met for a series
    // settles its overview and expiry date; later ones do not alter them.
    if (const auto found = underlier.series.find(seriesName); found != underlier.series.end()) {
        serieRow = found->second;
    } else {
        auto serie = std::make_shared<SerieObject>();
        serie->name = seriesName;
        const auto& seriesOverview = symbol->fields().optionSeriesOverview;
        serie->overview = QString::fromStdString(seriesOverview && !seriesOverview->empty()
                                                     ? *seriesOverview
                                                     : (instrument ? instrument->overview : std::string()));
        serie->expDate = symbol->fields().maturityDate;
        // The stub is set only when the placeholder is what creates the series, so a placeholder
        // that arrives after real contracts changes nothing.
        if (isSeriesPlaceholder(*symbol)) {
            serie->stub = symbol;
        }
        serieRow = std::make_shared<IntellisenseObject>(std::move(serie), seriesName);
        underlier.series.emplace(seriesName, serieRow);
        underlier.subObjects.push_back(serieRow);
    }
    // A placeholder creates the underlier and series rows but is never listed as a contract
    // itself.
    if (isSeriesPlaceholder(*symbol)) {
        return made;
    }
    SerieObject& serie = *serieRow->serie();
    // A real contract has arrived, so the series no longer needs its placeholder.
    serie.stub.reset();
    // The set lets each symbol id in once, so a symbol passed in again adds no second contract
    // row.
    if (serie.subObjectsSet.insert(symbol->symbolID()).second) {
        serie.subObjects.push_back(
            std::make_shared<IntellisenseObject>(symbol, QString::fromStdString(symbol->fullSymbolName())));
    }
    return made;
}

// Orders contracts by rising strike, calls before others at the same strike: 100 put, 90 call, 100
// call becomes 90 call, 100 call, 100 put. Remaining ties keep their order.
void sortSeriesContracts(SerieObject& serie) {
    std::stable_sort(serie.subObjects.begin(), serie.subObjects.end(), [](const auto& a, const auto& b) {
        const auto* left = a->symbol();
        const auto* right = b->symbol();
        if (left == nullptr || right == nullptr || !*left || !*right) {
            return false;
        }
        const double leftStrike = (*left)->fields().strikePrice;
        const double rightStrike = (*right)->fields().strikePrice;
        if (leftStrike != rightStrike) {
            return leftStrike < rightStrike;
        }
        return isCall(**left) && !isCall(**right);
    });
}

std::vector<IntellisenseObjectPtr> sortSuggestionItems(std::vector<IntellisenseObjectPtr> rows,
                                                       const std::string& upperText) {
    std::vector<std::pair<std::shared_ptr<const SymbolInfo>, IntellisenseObjectPtr>> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        // The symbol is looked up once per row here rather than in every comparison, and travels
        // with its row through the sort.
        keyed.emplace_back(rowSymbol(*row), std::move(row));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&upperText](const auto& a, const auto& b) {
        return a.first && b.first && isSymbolOrderedBefore(*a.first, *b.first, upperText);
    });
    // The vector still holds the emptied pointers left by the moves, so it is cleared before the
    // sorted rows go back in.
    rows.clear();
    for (auto& [symbol, row] : keyed) {
        rows.push_back(std::move(row));
    }
    for (const auto& row : rows) {
        UnderlierObject* underlier = row->underlier();
        if (underlier == nullptr) {
            continue;
        }
        // Series run from the earliest expiry date to the latest. This reorders the shared
        // underlier itself, not a copy, as does the contract sort below.
        std::stable_sort(underlier->subObjects.begin(), underlier->subObjects.end(),
                         [](const auto& a, const auto& b) {
                             const SerieObject* left = a->serie();
                             const SerieObject* right = b->serie();
                             return (left ? left->expDate : 0) < (right ? right->expDate : 0);
                         });
        for (const auto& serieRow : underlier->subObjects) {
            if (SerieObject* serie = serieRow->serie()) {
                sortSeriesContracts(*serie);
            }
        }
    }
    return rows;
}

// Lists rows depth first, each parent just before its children. An open underlier with two series,
// the second open with three contracts, gives 1 + 2 + 3 = 6 rows; with the underlier closed it
// gives 1, whatever the series' own flags say.
std::vector<IntellisenseObjectPtr> visibleSuggestionItems(const std::vector<IntellisenseObjectPtr>& rows) {
    std::vector<IntellisenseObjectPtr> shown;
    for (const auto& row : rows) {
        if (row->symbol() != nullptr) {
            shown.push_back(row);
            continue;
        }
        const UnderlierObject* underlier = row->underlier();
        // A top-level row that is neither a symbol nor an underlier is left out.
        if (underlier == nullptr) {
            continue;
        }
        shown.push_back(row);
        if (!underlier->isOpen) {
            continue;
        }
        for (const auto& serieRow : underlier->subObjects) {
            shown.push_back(serieRow);
            const SerieObject* serie = serieRow->serie();
            if (serie != nullptr && serie->isOpen) {
                shown.insert(shown.end(), serie->subObjects.begin(), serie->subObjects.end());
            }
        }
    }
    return shown;
}

} // namespace quantelo
