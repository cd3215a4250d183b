// The lot rules of a symbol: precisions that follow the lot step and size, the
// lot-based test, the factors from lots to quantities and money, the minimal
// quantity from the account's risk plan, and the text of a quantity in lots.
#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/SymbolInfo.h"

#include <cmath>

namespace quantelo {

namespace {

bool quantitiesShownInLots() { return FormattingSettings::installedShowsQuantityInLots(); }

} // namespace

// The step is stored before lotStepChanged runs, because that method reads the field to work out
// the decimals. Writing fields_.lotStep directly would leave the old precisions in use by
// formatQuantityInto and formatLots.
void SymbolInfo::setLotStep(std::optional<Decimal> value) {
    fields_.lotStep = std::move(value);
    lotStepChanged();
}

void SymbolInfo::setLotSize(std::optional<Decimal> value) {
    fields_.lotSize = std::move(value);
    lotSizeChanged();
}

// Works out the decimals for amounts in lots and in units from the new step. A zero lot size is
// first replaced by one; setLotSize then runs lotSizeChanged, so the double copy and the unit
// precision follow that replacement too.
void SymbolInfo::lotStepChanged() {
    if (fields_.lotSize && fields_.lotSize->isZero()) {
        setLotSize(Decimal::one());
    }
    // Without a step the precisions stay as they are.
    if (!fields_.lotStep) {
        return;
    }
    // With a step of 0.01 and a lot size of 10, lots get the decimals of 0.01, which is 2, and
    // units those of 0.01 * 10 = 0.1, which is 1. The product is taken in Decimal and converted
    // afterwards, so binary multiplication errors add no false decimals.
    fields_.lotStepPrecision = Utils::decimalPlaces(fields_.lotStep->doubleValue());
    if (fields_.lotSize) {
        fields_.qtyStepPrecision =
            Utils::decimalPlaces(fields_.lotStep->multiplying(*fields_.lotSize).doubleValue());
    }
}

// Keeps lotSizeDoubleValue in step with the decimal lot size, since the double methods below read
// only that copy. An absent size returns early, so the copy and the unit precision keep their last
// values.
void SymbolInfo::lotSizeChanged() {
    if (!fields_.lotSize) {
        return;
    }
    fields_.lotSizeDoubleValue = fields_.lotSize->doubleValue();
    if (fields_.lotStep) {
        fields_.qtyStepPrecision =
            Utils::decimalPlaces(fields_.lotStep->multiplying(*fields_.lotSize).doubleValue());
    }
}

// Spread bets and spot are not lot-based, whatever the instrument says. Futures, options, forwards
// and crypto are lot-based only when the instrument quotes by lot size; without an instrument that
// flag counts as false. Other symbols are lot-based.
bool SymbolInfo::isLotBased() const {
    if (isSpreadBet() || isSpot()) {
        return false;
    }
    const bool lotSizeQuoting = fields_.instrument && fields_.instrument->isLotSizeQuoting();
    if ((isFuturesOptionOrForward() || isCrypto()) && !lotSizeQuoting) {
        return false;
    }
    return true;
}

// Factor from lots to the quantity that is shown: with a lot size of 100, 3 lots become 300 units.
// It is 1 when the symbol is not lot-based or when the installed settings show quantities in lots.
double SymbolInfo::quantityMultiplier() const {
    if (!isLotBased() || quantitiesShownInLots()) {
        return 1.0;
    }
    return fields_.lotSizeDoubleValue;
}

// Follows the same cases as quantityMultiplier but reads the optional lot size itself, so an
// absent size gives not-a-number here instead of the kept double.
Decimal SymbolInfo::quantityMultiplierDecimal() const {
    if (isLotBased() && !quantitiesShownInLots()) {
        return fields_.lotSize ? *fields_.lotSize : Decimal::notANumber();
    }
    return Decimal::one();
}

// Money moved by one whole point of price. A lot-based symbol uses its lot size; others divide the
// tick's cost by its size, so a tick of 0.25 costing 12.5 gives 50. A missing group or a zero tick
// size gives 0 and avoids the division.
double SymbolInfo::pointCost() const {
    if (isLotBased()) {
        return fields_.lotSizeDoubleValue;
    }
    const auto& tick = fields_.defaultTickGroup;
    if (!tick || tick->tickSizeDN().isZero() || tick->tickSize() == 0) {
        return 0.0;
    }
    return tick->tickCost() / tick->tickSize();
}

Decimal SymbolInfo::pointCostDecimal() const {
    if (isLotBased()) {
        return fields_.lotSize ? *fields_.lotSize : Decimal::notANumber();
    }
    const auto& tick = fields_.defaultTickGroup;
    return tick ? tick->unitCostDN() : Decimal::zero();
}

// Returns the account's risk entries for this symbol, from the cache while the source's revision
// is unchanged. The revision is read before the entries: if the source changes in between, the
// newer entries are kept under the older number and the next call simply fetches again.
RiskPlanEntries SymbolInfo::riskPlanEntries(std::int64_t accountID) const {
    if (!fields_.environment) {
        return {};
    }
    const auto source = fields_.environment->riskPlans();
    const std::int64_t revision = source->riskPlanUpdate();
    RiskPlanEntries result;
    caches_.get().riskPlans.change([&](RiskCache& cache) {
        // A hit needs the same revision and a non-empty entry. Empty results are not stored below,
        // so an account without entries asks the source on each call.
        if (cache.revision == revision) {
            const auto found = cache.byAccount.find(accountID);
            if (found != cache.byAccount.end() && !found->second.empty()) {
                result = found->second;
                return;
            }
        }
        // Entries of an older revision are dropped for every account.
        if (cache.revision != revision) {
            cache.byAccount.clear();
            cache.revision = revision;
        }
        result = source->entriesForSymbol(*this, accountID);
        if (!result.empty()) {
            cache.byAccount[accountID] = result;
        }
    });
    return result;
}

// A call without an account asks for the level of account -1. The result is null when the symbol
// has no instrument or no environment.
std::shared_ptr<const ISpreadLevel> SymbolInfo::spreadLevel(std::optional<std::int64_t> accountID) const {
    const auto& instrument = fields_.instrument;
    if (!instrument || !fields_.environment) {
        return nullptr;
    }
    return fields_.environment->spreadLevels()->spreadLevel(*instrument, accountID.value_or(-1));
}

// Entries are keyed by the numeric product type, with 0 used when none is given. The returned
// pointer refers to an object held by the map, so the map must outlive its use.
const IRiskPlanEntry* SymbolInfo::riskEntryFor(const RiskPlanEntries& entries,
                                               std::optional<ProductType> productType) const {
    const std::int64_t key = productType ? static_cast<std::int64_t>(*productType) : 0;
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : found->second.get();
}

Decimal SymbolInfo::minimalLotOf(const RiskPlanEntries& entries,
                                 std::optional<ProductType> productType) const {
    if (const IRiskPlanEntry* entry = riskEntryFor(entries, productType)) {
        return entry->minimalLotBDForSymbol(*this);
    }
    // No entry for the product type: the instrument's own minimal lot.
    const auto* limits = lotLimits_.find();
    // The instrument's limit counts only when it is positive and its decimal form is present;
    // otherwise the minimum is one lot.
    if (limits && limits->minimalLot && *limits->minimalLot > 0 && limits->minimalLotBD) {
        return *limits->minimalLotBD;
    }
    return Decimal::one();
}

namespace {

// The greater of the step and m; the step when they are equal or m is NaN.
Decimal greaterOfStep(const Decimal& step, const Decimal& m) { return m > step ? m : step; }

} // namespace

// With a step of 5 and a minimal lot of 1 the result is 5; with a step of 0.1 it is 1. A missing
// step enters the comparison as not-a-number.
Decimal SymbolInfo::minimalQuantity(std::int64_t accountID, std::optional<ProductType> productType) const {
    const Decimal step = fields_.lotStep ? *fields_.lotStep : Decimal::notANumber();
    return greaterOfStep(step, minimalLotOf(riskPlanEntries(accountID), productType));
}

Decimal SymbolInfo::adjustedMinimalQuantity(std::int64_t accountID, std::optional<ProductType> productType,
                                            const std::optional<Decimal>& minimal) const {
    // A minimum given by the caller replaces the risk plan lookup altogether. The same m is later
    // passed to the rounding as its lower bound, beside the step.
    const Decimal m = minimal ? *minimal : minimalLotOf(riskPlanEntries(accountID), productType);
    const Decimal step = fields_.lotStep ? *fields_.lotStep : Decimal::notANumber();
    const Decimal value = greaterOfStep(step, m);
    return Utils::roundDecimalInRange(value, m, Utils::largestDecimal(), step, true);
}

std::optional<std::string> SymbolInfo::formatQuantity(std::optional<double> quantity) const {
    if (!quantity || std::isnan(*quantity) || *quantity < 0) {
        return std::nullopt;
    }
    const auto locale = NumberFormatting::numberLocale();
    std::string text;
    formatQuantityInto(text, *quantity, locale ? NumberFormatting::Locale(*locale) : std::nullopt,
                       isLotBased() && quantitiesShownInLots());
    return text;
}

// Returns false for NaN or a negative quantity and leaves the text untouched. The quantity is in
// units: 250 with a lot size of 100 is written as 2.5 lots using the lot step's decimals, or as
// 250 using the unit decimals.
bool SymbolInfo::formatQuantityInto(std::string& text, double quantity,
                                    std::optional<std::string_view> locale, bool shownInLots) const {
    if (std::isnan(quantity) || quantity < 0) {
        return false;
    }
    // A lot size that cannot divide leaves the quantity in units.
    const double lotSize = fields_.lotSizeDoubleValue;
    if (shownInLots && isLotBased() && std::isfinite(lotSize) && lotSize > 0) {
        NumberFormatting::formatDoubleInto(text, quantity / lotSize, fields_.lotStepPrecision,
                                           fields_.lotStepPrecision, locale);
    } else {
        NumberFormatting::formatDoubleInto(text, quantity, fields_.qtyStepPrecision, fields_.qtyStepPrecision,
                                           locale);
    }
    return true;
}

// Takes lots, unlike formatQuantity, which takes units. When the settings show units, the amount
// is multiplied by the lot size and the decimals change with it, so both must be switched
// together.
std::optional<std::string> SymbolInfo::formatLots(std::optional<double> lots, MarketOperationType side,
                                                  bool withoutSign,
                                                  const std::optional<std::string>& locale) const {
    if (!lots) {
        return std::nullopt;
    }
    double value = *lots;
    int decimals = fields_.lotStepPrecision;
    if (isLotBased() && !quantitiesShownInLots()) {
        value = quantityMultiplier() * *lots;
        decimals = fields_.qtyStepPrecision;
    }
    std::string text = NumberFormatting::formatDouble(
        value, decimals, decimals, locale ? NumberFormatting::Locale(*locale) : std::nullopt);
    // The minus marks a sale and is tested on the lots passed in, so zero gets no sign and a
    // negative amount does not get a second one.
    if (side == MarketOperationType::sell && !withoutSign && *lots > 0) {
        text.insert(0, "-");
    }
    return text;
}

} // namespace quantelo
