#pragma once

#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/LockedValue.h"
#include "protocol/AssetEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class AccountLookups;
class SymbolInfo;

// One asset that accounts hold and count amounts in: a currency, a share, a
// commodity or a crypto currency, with its precision and smallest change, the
// symbol that prices it and the symbols it trades on. The account store fills
// it and publishes it whole; the two symbol look-ups fill their caches lazily
// under their own locks.
struct AssetType {
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;

    // A new asset before any server data: id -1, precision 2, minChange 0.01,
    // type none, no symbols.
    AssetType() = default;
    explicit AssetType(std::string name) : name(std::move(name)) {}

    std::int64_t assetID = -1;
    // The asset's name; for a currency its code ("USD"), the key of the
    // cross-rate and currency-symbol tables.
    std::string name;
    std::string overview;
    double liquidityRate = 0;
    // minChange as a decimal number, kept in step by setType().
    Decimal minChangeDN;
    // Decimal places of amounts, kept in step by setType().
    std::int8_t precision = 2;
    double minChange = 0.01;
    bool sentInstrumentRequest = false;
    std::optional<SymbolID> pricingSymbolID;
    std::optional<std::vector<SymbolID>> tradeSymbolsID;

    KXAssetType type() const { return type_; }
    // Stores the type; with a minChange above 0 also sets precision to its
    // decimal places and minChangeDN to it rounded plainly to scale 10.
    void setType(KXAssetType type);

    // Value truncated toward zero to `precision` places after a 1e-10 nudge
    // away from zero (so 1.005 gives 1.00, not 1.01).
    double roundToPrecision(double value) const;
    // The value rounded (to precision when roundToPrecision, else to the step
    // minChange), nudged 1e-10 away from zero and printed with `precision`
    // decimals in the number locale, with the currency as `format` says. No
    // value or NaN gives no value and the localized "nothing".
    std::pair<std::optional<double>, std::string>
    formatValue(std::optional<double> value, CurrencySymbolFormat format, bool roundToPrecision) const;
    std::string formattedText(std::optional<double> value, CurrencySymbolFormat format,
                              bool roundToPrecision) const;

    // The symbol of pricingSymbolID in the cache's symbols, else the first
    // symbol of the same tradable id on a route that the id's route serves
    // quotes for. A symbol found is kept; nothing found is looked up again on
    // the next read.
    SymbolPtr pricingSymbol(const AccountLookups& cache) const;
    // The symbols of tradeSymbolsID that the cache holds, in order, with the
    // pricing symbol added when missing, sorted stably by the trading exchange
    // of their instruments (plain text order); kept once the cache holds
    // every one of them. Without trade symbol ids: the pricing symbol alone
    // (not kept), or none.
    std::optional<std::vector<SymbolPtr>> tradeSymbols(const AccountLookups& cache) const;
    // The pricing symbol, else the first trade symbol, else nullptr.
    SymbolPtr symbol(const AccountLookups& cache) const;

    // Sorts symbols by the trading exchange of their instruments (stable).
    static void sortByExchange(std::vector<SymbolPtr>& symbols);

private:
    KXAssetType type_ = KXAssetType::none;
    mutable LockedValue<SymbolPtr> pricingSymbol_;
    mutable LockedValue<std::optional<std::vector<SymbolPtr>>> tradeSymbols_;
};

} // namespace quantelo
