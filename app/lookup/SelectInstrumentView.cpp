#include "lookup/SelectInstrumentView.h"

#include "cache/DataCache.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "instruments/SymbolInfo.h"

#include <QHBoxLayout>

namespace quantelo {

SelectInstrumentView::SelectInstrumentView(SessionLookups lookups, QWidget* parent)
    : QWidget(parent), lookups_(std::move(lookups)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    instrumentField = new LeftRighthButtonTextEdit(this);
    instrumentField->useLeftButton = false;
    instrumentField->updateLayout();
    layout->addWidget(instrumentField);
}

void SelectInstrumentView::showSymbol(const std::optional<SymbolID>& id, bool silent) {
    std::shared_ptr<const SymbolInfo> found;
    if (id) {
        const std::shared_ptr<DataCache> cache = lookups_.dataCache();
        const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
        if (symbols) {
            found = symbols->valueForKey(*id).value_or(nullptr);
        }
    }
    show(found);
    if (!silent && symbolSelected) {
        symbolSelected(found);
    }
}

void SelectInstrumentView::pick(std::shared_ptr<const SymbolInfo> instrument) {
    show(instrument);
    if (symbolSelected) {
        symbolSelected(std::move(instrument));
    }
}

void SelectInstrumentView::show(std::shared_ptr<const SymbolInfo> instrument) {
    symbol_ = std::move(instrument);
    instrumentField->textEdit->setText(symbol_ ? QString::fromStdString(symbol_->name()) : QString());
}

} // namespace quantelo
