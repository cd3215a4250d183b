/*
 * Places the symbols of one instrument on one route: the node itself is the leaf, or it holds
 * dates, series, or both. addSymbol chooses the branch, and nodeForSymbol repeats the same choice
 * to find a node again, so the two must change together. applyFilter rebuilds both display lists
 * from the owning dictionaries, while setChecked and recountElements walk those lists and so
 * depend on an earlier applyFilter. Check states live in the leaves; recountElements sums them
 * upwards and collects the ids of the checked ones.
 */
#include "lookup/tree/FilteredInstrument.h"

#include "instruments/SymbolInfo.h"
#include "lookup/tree/QuoteDelaySource.h"

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

// An absent text stays absent, while one made up of blanks becomes an empty string. For "  ab ",
// begin is at index 2 and end at index 4, which leaves "ab".
std::optional<std::string> trimmedOverview(std::optional<std::string> text) {
    if (!text) {
        return text;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto begin = std::find_if_not(text->begin(), text->end(), blank);
    // The backward search stops at begin, so for a text of blanks the two iterators meet instead
    // of crossing. base() turns the reverse position into the end just past the last character
    // kept.
    const auto end = std::find_if_not(text->rbegin(), std::make_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

// Adds to the counts of the parent node, so the caller must set them to zero before its first
// series.
void recountSeries(FilteredOptionSeries& series, FilteredObject& into, DefaultInstrumentIDSet& selectedIDs) {
    series.recountStrikes(selectedIDs);
    into.elementsCount += series.elementsCount;
    into.checkedElementsCount += series.checkedElementsCount;
}

} // namespace

FilteredInstrument::FilteredInstrument(std::int32_t id, std::string shownName,
                                       std::optional<std::string> text, SymbolPtr made,
                                       const QuoteDelaySource* delays)
    : symbol(std::move(made)), name(std::move(shownName)), overview(trimmedOverview(std::move(text))),
      instrumentID(id), delays_(delays) {
    if (symbol) {
        ranking.emplace(*symbol);
    }
    readSymbol();
}

// Without a symbol the given ranking is dropped, which keeps the rule that ranking is present
// exactly when symbol is.
FilteredInstrument::FilteredInstrument(std::int32_t id, std::string shownName,
                                       std::optional<std::string> text, SymbolPtr made,
                                       const QuoteDelaySource* delays, SymbolRanking symbolRanking)
    : symbol(std::move(made)), name(std::move(shownName)), overview(trimmedOverview(std::move(text))),
      instrumentID(id), delays_(delays) {
    if (symbol) {
        ranking.emplace(std::move(symbolRanking));
    }
    readSymbol();
}

// Runs last in both constructors, when symbol is already in place. A missing symbol leaves the
// display symbol and exchange empty and the option flag false.
void FilteredInstrument::readSymbol() {
    if (symbol) {
        displaySymbol_ = symbol->symbol();
        isOptionNode_ = symbol->isOption();
        if (symbol->instrument()) {
            exchange = symbol->instrument()->tradingEx;
        }
    }
}

int FilteredInstrument::hitCount() const { return isOptionNode_ ? 0 : FilteredObject::hitCount(); }

void FilteredInstrument::addSymbol(const SymbolPtr& added, const SymbolIDSet* checkedSymbols) {
    if (!added || !added->instrument()) {
        return;
    }
    // Overwritten by each symbol that has an instrument, also by one that is then not placed.
    isDelayedQuotes = delays_ != nullptr ? delays_->quoteDelay(added->symbolID()) : 0;
    isNonFixed = false;
    // With no contract levels the node is the leaf itself, so the check state is kept here and
    // nothing is created beneath.
    if (!hasContractLevels(*added)) {
        checkedElementsCount =
            checkedSymbols == nullptr || checkedSymbols->contains(added->symbolID()) ? 1 : 0;
        symbolIDs.insert(added->symbolID());
        return;
    }
    isExpandable = true;
    const auto& fields = added->fields();
    // An underlier date of -1 means no dated underlier, so the option's series hangs directly
    // under the instrument, keyed by contract id.
    if (added->isOption() && fields.underlierDate == -1) {
        if (!fields.contractID) {
            return;
        }
        auto& series = optionSeriesDictionary[*fields.contractID];
        if (!series) {
            series = std::make_unique<FilteredOptionSeries>(added);
            series->parent = this;
        }
        series->addSymbol(added, checkedSymbols);
    } else {
        std::optional<std::int64_t> contract;
        if (added->isOption()) {
            contract = fields.underlierContractTradableID;
            // Leaves before the dictionary is touched, so no date is created for an option whose
            // underlier contract is unknown.
            if (!contract) {
                return;
            }
        } else {
            contract = added->symbolID().tradableID();
        }
        // The flag is part of the key: tradable id 7 gives {7, true} for the continuous contract
        // and {7, false} for the dated one, hence two dates.
        auto& date = expDateDictionary[ContractData{contract, added->symbolID().isContinuous()}];
        if (!date) {
            // The first symbol to arrive becomes the date's own symbol, which settles its hit
            // count rule and its place in the sort.
            date = std::make_unique<FilteredExpirationDate>(fields.maturityDate, added, delays_);
            date->parent = this;
        }
        date->addSymbol(added, checkedSymbols);
    }
    // Reached only by a symbol that was handed to a series or a date; the early returns above
    // leave symbolIDs unchanged.
    if (!isSeriesPlaceholder(*added)) {
        symbolIDs.insert(added->symbolID());
    }
}

void FilteredInstrument::applyFilter(const std::string& searchText) {
    sortedArray.clear();
    // A leaf matches its display symbol as a whole, not the longer name it shows. An expandable
    // node starts from 0 and collects from below.
    setHitCount(!isExpandable && displaySymbol_ == searchText ? 1 : 0);
    for (auto& [key, date] : expDateDictionary) {
        date->applyFilter(searchText);
        setHitCount(hitCount() + date->hitCount());
        sortedArray.push_back(date.get());
    }
    // The first date speaks for all of them: if it is expandable, the dates are taken as
    // underliers of options and sorted by hits and name. Otherwise they are contracts, ranked by
    // how their symbols fit the search text.
    if (!expDateDictionary.empty() && expDateDictionary.begin()->second->isExpandable) {
        std::stable_sort(sortedArray.begin(), sortedArray.end(),
                         [](const FilteredExpirationDate* a, const FilteredExpirationDate* b) {
                             return expirationHitOrder(*a, *b);
                         });
    } else {
        std::stable_sort(sortedArray.begin(), sortedArray.end(),
                         [&searchText](const FilteredExpirationDate* a, const FilteredExpirationDate* b) {
                             return isSymbolOrderedBefore(*a->symbol, *b->symbol, searchText);
                         });
    }
    sortedArrayOpt.clear();
    for (auto& [contractID, series] : optionSeriesDictionary) {
        series->countHits(searchText);
        setHitCount(hitCount() + series->storedHitCount());
        sortedArrayOpt.push_back(series.get());
    }
    std::stable_sort(
        sortedArrayOpt.begin(), sortedArrayOpt.end(),
        [](const FilteredOptionSeries* a, const FilteredOptionSeries* b) { return seriesOrder(*a, *b); });
}

// Ids are added to selectedIDs and earlier ones stay, so one set can gather the selection of many
// nodes.
void FilteredInstrument::recountElements(DefaultInstrumentIDSet& selectedIDs) {
    if (!isExpandable) {
        elementsCount = 1;
        if (checkedElementsCount == 1) {
            selectedIDs.insert(symbol->defaultInstrumentID());
        }
        return;
    }
    // The sums below start from zero, or a second recount would double them. With three futures
    // dates, one of them checked, the node ends at 3 elements and 1 checked.
    elementsCount = 0;
    checkedElementsCount = 0;
    for (FilteredExpirationDate* date : sortedArray) {
        if (!date->isExpandable) {
            date->elementsCount = 1;
            if (date->checkedElementsCount == 1) {
                selectedIDs.insert(date->symbol->defaultInstrumentID());
            }
        } else {
            // Series add into the date first, and the date's total then goes into the instrument
            // once, after this branch.
            date->elementsCount = 0;
            date->checkedElementsCount = 0;
            for (FilteredOptionSeries* series : date->sortedArray) {
                recountSeries(*series, *date, selectedIDs);
            }
        }
        elementsCount += date->elementsCount;
        checkedElementsCount += date->checkedElementsCount;
    }
    // Series without a dated underlier have no date in between and add straight to this node.
    for (FilteredOptionSeries* series : sortedArrayOpt) {
        recountSeries(*series, *this, selectedIDs);
    }
}

// An expandable node's own counts are not set here; recountElements derives them from the leaves.
void FilteredInstrument::setChecked(bool checked) {
    if (!isExpandable) {
        elementsCount = 1;
        checkedElementsCount = checked ? 1 : 0;
        return;
    }
    for (FilteredExpirationDate* date : sortedArray) {
        date->setChecked(checked);
    }
    for (FilteredOptionSeries* series : sortedArrayOpt) {
        series->setChecked(checked);
    }
}

FilteredObject* FilteredInstrument::nodeForSymbol(const SymbolInfo& wanted) {
    if (!wanted.instrument()) {
        return nullptr;
    }
    if (!hasContractLevels(wanted)) {
        return this;
    }
    const auto& fields = wanted.fields();
    if (wanted.isOption() && fields.underlierDate == -1) {
        if (!fields.contractID) {
            return nullptr;
        }
        const auto found = optionSeriesDictionary.find(*fields.contractID);
        if (found == optionSeriesDictionary.end()) {
            return nullptr;
        }
        // A series holds many strikes, so the contract id finds the series and the full name finds
        // the option within it.
        const std::string fullName = wanted.fullSymbolName();
        for (FilteredStrike* strike : found->second->sortedArray) {
            if (strike->symbol->fullSymbolName() == fullName) {
                return strike;
            }
        }
        return nullptr;
    }
    std::optional<std::int64_t> contract = wanted.symbolID().tradableID();
    if (wanted.isOption()) {
        contract = fields.underlierContractTradableID;
        if (!contract) {
            return nullptr;
        }
    }
    // find is used because operator[] would add an empty entry for an unknown contract, and
    // applyFilter follows every pointer in the dictionary.
    const auto found = expDateDictionary.find(ContractData{contract, wanted.symbolID().isContinuous()});
    return found == expDateDictionary.end() ? nullptr : found->second->nodeForSymbol(wanted);
}

// Each step decides only when the one before is equal: 3 hits go before 1 whatever the names, and
// at equal hits "A" goes before "B".
bool expirationHitOrder(const FilteredExpirationDate& a, const FilteredExpirationDate& b) {
    if (a.hitCount() != b.hitCount()) {
        return a.hitCount() > b.hitCount();
    }
    if (a.name != b.name) {
        return a.name < b.name;
    }
    return isTieOrderedBefore(*a.symbol, *b.symbol);
}

} // namespace quantelo
