/*
 * Replaces the single-symbol behavior of the base selector with a set of checked instruments. The
 * list button opens a check-box lookup limited to the scanners' coverage; its result arrives in
 * lookupDidCheckSymbols, which stores the set, tells the host and redraws the caption. The base
 * class still writes to the text field on its own occasions, so the caption is derived from
 * checkedSymbolIDs_ again after a text change or a layout.
 */
#include "lookup/HighLowSelectInstrumentView.h"

#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace quantelo {

HighLowSelectInstrumentView::HighLowSelectInstrumentView(InstrumentSelectorServices services,
                                                         std::function<ScannerCoverage()> coverage,
                                                         QWidget* parent)
    : SelectInstrumentView(std::move(services), parent), coverage_(std::move(coverage)) {
    // The base selection stays underneath; the caption shows the checked set.
    textEdit->setReadOnly(true);
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    textEdit->setPalette(palette);
    // Whatever the base selection writes (stepping, the end of a transfer), the caption comes back.
    connect(textEdit, &QLineEdit::textChanged, this, [this] { updateTitle(); });
    updateTitle();
}

// Gives the caption from the set alone: no set reads as all, one known id as its full symbol name,
// and the rest as a count. Three ids put 3 in place of "%d"; an empty set puts 0, which differs
// from having no set.
QString HighLowSelectInstrumentView::title() const {
    if (!checkedSymbolIDs_) {
        return QString::fromStdString(localized("panel.highLowList.allSelected"));
    }
    if (checkedSymbolIDs_->size() == 1) {
        const auto data = cache();
        const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
        if (const auto symbol =
                symbols ? symbols->valueForKey(*checkedSymbolIDs_->begin()).value_or(nullptr) : nullptr) {
            return QString::fromStdString(symbol->fullSymbolName());
        }
    }
    // No id, several, or one the cache does not know: the count.
    return QString::fromStdString(localized("panel.highLowList.symbolsSelected"))
        .replace("%d", QString::number(checkedSymbolIDs_->size()));
}

void HighLowSelectInstrumentView::updateTitle() {
    const QString caption = title();
    // This comparison ends the recursion: setText fires textChanged, which calls updateTitle
    // again, and the second call finds the text equal.
    if (textEdit->text() != caption) {
        textEdit->setText(caption);
    }
}

// Left empty so that a single symbol cannot replace the checked set; didSelectSymbol ends here
// too.
void HighLowSelectInstrumentView::selectSymbol(const std::optional<SymbolID>&) {}

void HighLowSelectInstrumentView::lookupDidCheckSymbols(InstrumentLookupViewController&,
                                                        const std::unordered_set<SymbolID>& symbols,
                                                        bool allSelected) {
    // When all are selected the ids are dropped, so the state does not depend on which instruments
    // existed at that moment. The host is told afterwards and can already read the new set.
    checkedSymbolIDs_ = allSelected ? std::nullopt : std::optional<SymbolIDSet>(symbols);
    if (SelectInstrumentViewDelegate* host = delegate()) {
        host->checkedInstrumentsChanged(symbols, allSelected);
    }
    updateTitle();
}

std::unique_ptr<InstrumentLookupViewController> HighLowSelectInstrumentView::makeLookup() {
    // Without a coverage source both sets stay empty. The source is asked at each opening, so a
    // changed coverage shows the next time.
    const ScannerCoverage coverage = coverage_ ? coverage_() : ScannerCoverage{};
    // The lookup takes 64-bit group ids, the coverage holds 32-bit ones; the copy widens them.
    std::set<std::int64_t> groups(coverage.instrumentGroupIDs.begin(), coverage.instrumentGroupIDs.end());
    auto lookup = std::make_unique<InstrumentLookupViewController>(
        lookupWindowServices(), InstrumentLookupType::checkBoxes,
        std::vector<std::shared_ptr<const SymbolInfo>>{selectedSymbol()}, checkedSymbolIDs_,
        coverage.routeIDs, std::move(groups));
    // The answer goes to the host if it handles lookup answers itself, otherwise to this view. A
    // null delegate fails the cast and so also selects this view.
    QObject* host = dynamic_cast<QObject*>(delegate());
    lookup->setDelegate(dynamic_cast<InstrumentLookupViewControllerDelegate*>(delegate()) != nullptr
                            ? host
                            : static_cast<QObject*>(this));
    return lookup;
}

// The lookup is owned here and destroyed on return, so it must not be used after runLookup comes
// back.
void HighLowSelectInstrumentView::rightButtonPressed() {
    const auto lookup = makeLookup();
    QObject* host = dynamic_cast<QObject*>(delegate());
    runLookup(*lookup, dynamic_cast<InstrumentLookupViewControllerDelegate*>(delegate()) != nullptr
                           ? host
                           : static_cast<QObject*>(this));
}

QRect HighLowSelectInstrumentView::textEditFrame() const {
    // No room for a type plate or the delayed-quotes mark; narrower while the list button shows.
    double width = this->width() - textEditPadding;
    if (useRightButton) {
        width -= textEditPadding + rightButtonWidth;
    }
    // One pixel stays free above and below: a height of 24 gives a field 22 high at y 1. The lower
    // bound of 0 keeps a very small view from producing a negative size.
    return QRect(0, 1, std::max(0, static_cast<int>(width)), std::max(0, height() - 2));
}

void HighLowSelectInstrumentView::layoutButtons() {
    SelectInstrumentView::layoutButtons();
    // Whatever the base selection wrote, the caption comes back with the layout.
    if (textEdit != nullptr) {
        updateTitle();
    }
}

} // namespace quantelo
