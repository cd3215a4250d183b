/*
 * Holds what lies under one contract, either as a checkable futures leaf or as a set of option
 * series. The first option added turns the node expandable, and that flag then decides how
 * filtering and checking treat it. Series are owned by the dictionary, and applyFilter lists them
 * again for display. setChecked walks that list, so applyFilter has to run after new series are
 * added.
 */
#include "lookup/tree/FilteredExpirationDate.h"

#include "instruments/SymbolInfo.h"
#include "lookup/tree/QuoteDelaySource.h"

#include <algorithm>
#include <utility>

namespace quantelo {

FilteredExpirationDate::FilteredExpirationDate(std::int64_t maturity, SymbolPtr made,
                                               const QuoteDelaySource* delays)
    : symbol(std::move(made)), maturityDate(maturity), delays_(delays) {}

// Reads the creating symbol without a null check, so the node must be made with one. The answer
// follows that symbol's kind, whatever count is stored.
int FilteredExpirationDate::hitCount() const { return symbol->isOption() ? 0 : FilteredObject::hitCount(); }

namespace {

// The name of an underlier contract of options: the contract's full name,
// else the option's underlier text, else the base instrument's name and the
// route appendix.
std::string underlierName(const SymbolInfo& option) {
    if (const auto contract = option.underlierContract()) {
        return contract->fullSymbolName();
    }
    if (const auto& underlier = option.fields().underlier; underlier && !underlier->empty()) {
        return *underlier;
    }
    return option.instrument()->baseInstrumentName() + ":" + option.fields().routeAppendix;
}

} // namespace

void FilteredExpirationDate::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    const std::int64_t delay = delays_ != nullptr ? delays_->quoteDelay(added->symbolID()) : 0;
    if (added->isFuturesOrFuturesCfd()) {
        symbolIDs.insert(added->symbolID());
        name = added->symbol();
        quoteDelay = delay;
        // No set at all means checked; a set without this id, even an empty one, means unchecked.
        checkedElementsCount =
            checkedSymbols == nullptr || checkedSymbols->contains(added->symbolID()) ? 1 : 0;
        return;
    }
    if (!added->isOption()) {
        return;
    }
    // Set before the contract id is looked at, so an option without one still makes the node
    // expandable and names it, but creates no series.
    isExpandable = true;
    quoteDelay = delay;
    name = underlierName(*added);
    const auto& contractID = added->fields().contractID;
    if (!contractID) {
        return;
    }
    auto& series = optionSeriesDictionary[*contractID];
    if (!series) {
        series = std::make_unique<FilteredOptionSeries>(added);
        series->parent = this;
    }
    series->addSymbol(added, checkedSymbols);
    // A placeholder still creates its series above, but its id is kept out of symbolIDs.
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredExpirationDate::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    // A leaf counts one hit on an exact, case-sensitive match of the whole name: with the name
    // "ESZ4", the text "ESZ4" gives 1, while "ES" and "esz4" give 0.
    setHitCount(!isExpandable && name == searchText ? 1 : 0);
    for (auto& [contractID, series] : optionSeriesDictionary) {
        series->countHits(searchText);
        setHitCount(hitCount() + series->storedHitCount());
        sortedArray.push_back(series.get());
    }
    // The order is taken after the loop, once countHits has run on every series for this text.
    std::stable_sort(
        sortedArray.begin(), sortedArray.end(),
        [](const FilteredOptionSeries* a, const FilteredOptionSeries* b) { return seriesOrder(*a, *b); });
}

void FilteredExpirationDate::setChecked(bool checked) {
    // A leaf stands for one element, so its counts are 1 of 1 or 0 of 1. An expandable node hands
    // the change to its series and leaves its own counts alone here.
    if (!isExpandable) {
        elementsCount = 1;
        checkedElementsCount = checked ? 1 : 0;
        return;
    }
    for (FilteredOptionSeries* series : sortedArray) {
        series->setChecked(checked);
    }
}

FilteredObject* FilteredExpirationDate::nodeForSymbol(const SymbolInfo& wanted) {
    if (!wanted.instrument()) {
        return nullptr;
    }
    // The contract is not compared here: the instrument node has already picked this date by the
    // contract's key.
    if (wanted.isFuturesOrFuturesCfd()) {
        return this;
    }
    if (!wanted.isOption() || !wanted.fields().contractID) {
        return nullptr;
    }
    const auto found = optionSeriesDictionary.find(*wanted.fields().contractID);
    if (found == optionSeriesDictionary.end()) {
        return nullptr;
    }
    const std::string fullName = wanted.fullSymbolName();
    // The strikes are searched in the series' display list, and the full name tells apart the
    // options that share a contract id.
    for (FilteredStrike* strike : found->second->sortedArray) {
        if (strike->symbol->fullSymbolName() == fullName) {
            return strike;
        }
    }
    return nullptr;
}

} // namespace quantelo
