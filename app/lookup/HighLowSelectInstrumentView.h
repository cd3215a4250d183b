#pragma once

#include "lookup/SelectInstrumentView.h"
#include "lookup/window/InstrumentLookupViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>

namespace quantelo {

// The routes and instrument groups the server's high/low scanners cover.
struct ScannerCoverage {
    std::set<std::int32_t> routeIDs;
    std::set<std::int32_t> instrumentGroupIDs;
};

// The instrument filter of the high and low list: a read-only caption of the
// checked instruments (all, one by name, or a count) and a list button that
// opens the instrument lookup in check-box mode over the instruments the
// scanners cover. Typing, Enter, Escape and a single symbol from outside
// change nothing. The host hands in where the coverage comes from, so the
// selector reaches no store itself. Main thread only.
class HighLowSelectInstrumentView : public SelectInstrumentView,
                                    public InstrumentLookupViewControllerDelegate {
    Q_OBJECT
public:
    HighLowSelectInstrumentView(InstrumentSelectorServices services,
                                std::function<ScannerCoverage()> coverage, QWidget* parent = nullptr);

    // None: every instrument.
    const std::optional<SymbolIDSet>& checkedSymbolIDs() const { return checkedSymbolIDs_; }
    void updateTitle();
    // The caption the checked set gives.
    QString title() const;
    // The lookup the list button opens (check boxes, the coverage's routes and groups).
    std::unique_ptr<InstrumentLookupViewController> makeLookup();

    // SelectInstrumentView
    void selectSymbol(const std::optional<SymbolID>& symbolID) override;
    void updateTypePlate() override {}
    void lookupDidCheckSymbols(InstrumentLookupViewController& lookup,
                               const std::unordered_set<SymbolID>& symbols, bool allSelected) override;
    void cancelIntellisense() override {}
    void commitInput() override {}
    void controlTextDidChange() override {}
    void rightButtonPressed() override;
    QRect textEditFrame() const override;
    void layoutButtons() override;

    // InstrumentLookupViewControllerDelegate
    void didSelectSymbols(InstrumentLookupViewController& lookup, const std::unordered_set<SymbolID>& symbols,
                          bool allSelected) override {
        lookupDidCheckSymbols(lookup, symbols, allSelected);
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID& symbol) override {
        selectSymbol(symbol);
    }

private:
    std::function<ScannerCoverage()> coverage_;
    std::optional<SymbolIDSet> checkedSymbolIDs_;
};

} // namespace quantelo
