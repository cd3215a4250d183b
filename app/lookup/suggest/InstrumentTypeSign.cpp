#include "lookup/suggest/InstrumentTypeSign.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

namespace quantelo {

QString InstrumentTypeSign::text() const { return QString::fromStdString(localized(shortNameKey)); }

std::optional<InstrumentTypeSign> InstrumentTypeSign::forInstrumentType(KXInstrumentType type) {
    const Colors& colors = Colors::shared();
    switch (type) {
    case KXInstrumentType::forex:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.forex", colors.itColorForex()};
    case KXInstrumentType::equities:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.equities", colors.itColorEquities()};
    case KXInstrumentType::futures:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.futures", colors.itColorFutures()};
    case KXInstrumentType::options:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.options", colors.itColorOption()};
    case KXInstrumentType::cfdEquities:
    case KXInstrumentType::cfdFutures:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.cfd", colors.itColorCFD()};
    case KXInstrumentType::forward:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.forward", colors.itColorForward()};
    case KXInstrumentType::indices:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.indices", colors.itColorIndices()};
    case KXInstrumentType::crypto:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.crypto", colors.itColorCrypto()};
    case KXInstrumentType::spteadbet:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.spreadbet",
                                  colors.itColorSpreadbet()};
    case KXInstrumentType::bond:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.bonds", colors.itColorBonds()};
    case KXInstrumentType::exchangeTradedFund:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.etf",
                                  colors.itColorExchangeTradedFund()};
    case KXInstrumentType::tBill:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.tbill", colors.itColorTBill()};
    case KXInstrumentType::spot:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.spot", colors.itColorSpot()};
    case KXInstrumentType::corporate:
        return InstrumentTypeSign{"panel.SymbolLookupDropDownForm.short.corporate",
                                  colors.itColorCorporate()};
    case KXInstrumentType::general:
    case KXInstrumentType::portfolio:
    case KXInstrumentType::unknown: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quantelo
