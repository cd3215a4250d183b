/*
 * Keeps the common state of an operation and derives prices, assets and display texts from it.
 * Data comes in through the setters, updateFromMessage() or initCopy(); the price methods then
 * turn tick offsets into absolute prices, counted from the operation's own price. Bought and sold
 * values take two steps: fillBoughtSold() stores numbers and the side it saw, and bought() and
 * sold() format them on request. Later changes to quantity, price or side reach those texts only
 * after another fillBoughtSold().
 */
#include "trading/MarketOperation.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "messages/MarketOperationMessages.h"
#include "trading/OperationAssets.h"
#include "trading/OperationTicks.h"
#include "trading/TradingContext.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace quantelo {

namespace {

// The grouping separator of a locale identifier; empty when it has none.
std::string groupingSeparator(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    // If ICU has no symbols to give, the empty result makes removeAll() leave the text as it is.
    if (U_FAILURE(status)) {
        return {};
    }
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(separator);
    return separator;
}

void removeAll(std::string& text, const std::string& part) {
    // An empty part is found at every position and erasing it removes nothing, so the loop below
    // would never end.
    if (part.empty()) {
        return;
    }
    // After an erase the rest of the text moves up to the same index, so the search goes on from
    // there: "1,234,567" without "," becomes "1234567".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

// For these types the base side is counted in contracts or bets, so fillBoughtSold() leaves the
// multiplier out of it.
bool isContractLike(KXInstrumentType type) {
    switch (type) {
    case KXInstrumentType::futures:
    case KXInstrumentType::cfdEquities:
    case KXInstrumentType::options:
    case KXInstrumentType::forward:
    case KXInstrumentType::spteadbet:
    case KXInstrumentType::spot: return true;
    default: return false;
    }
}

} // namespace

// The accessors for rarely set fields return references, so their empty fallback has to be an
// object that outlives the call.
const std::optional<std::string> MarketOperation::kNoText;
const std::optional<Decimal> MarketOperation::kNoDecimal;
const std::optional<std::int64_t> MarketOperation::kNoInteger;

// The creation time starts as the current time and stays so until a message or a copied operation
// supplies another.
MarketOperation::MarketOperation() : createdDate(dateNow()) {}

void MarketOperation::setSymbol(std::shared_ptr<const SymbolInfo> symbol) {
    symbol_ = std::move(symbol);
    // Reads the member, because the parameter has just been moved from and is empty.
    symbolID = symbol_ ? std::optional<SymbolID>(symbol_->symbolID()) : std::nullopt;
}

void MarketOperation::setAmount(const Decimal& amount) {
    amount_ = amount;
    amountDouble_ = amount.doubleValue();
}

void MarketOperation::setPrice(const Decimal& price) {
    price_ = price;
    priceDouble_ = price.doubleValue();
}

// The message's own double is kept instead of one computed from the decimal, which is rounded to
// 10 places, so the two can differ slightly here.
void MarketOperation::setAmount(const OperationTicks::MessageNumber& amount) {
    amount_ = amount.decimal;
    amountDouble_ = amount.value;
}

void MarketOperation::setPrice(const OperationTicks::MessageNumber& price) {
    price_ = price.decimal;
    priceDouble_ = price.value;
}

void MarketOperation::initCopy(const MarketOperation& other) {
    symbol_ = other.symbol_;
    account = other.account;
    symbolID = other.symbolID;
    accountID = other.accountID;
    orderID = other.orderID;
    orderType = other.orderType;
    operationType = other.operationType;
    createdDate = other.createdDate;
    amount_ = other.amount_;
    price_ = other.price_;
    // A copy edited in a dialog shows and computes with the same doubles as
    // the original.
    amountDouble_ = other.amountDouble_;
    priceDouble_ = other.priceDouble_;
    clientPanelID = other.clientPanelID;
    stopLossPrice = other.stopLossPrice;
    slPriceType = other.slPriceType;
    takeProfitPrice = other.takeProfitPrice;
    slPriceDouble = other.slPriceDouble;
    tpPriceDouble = other.tpPriceDouble;
    slOffset = other.slOffset;
    tpOffset = other.tpOffset;
    tpPriceType = other.tpPriceType;
    stopLossOrderID = other.stopLossOrderID;
    takeProfitOrderID = other.takeProfitOrderID;
    productType = other.productType;
    // The external id lives in the separate extras block, hence the setter instead of a plain
    // member assignment.
    setExtOrderID(other.extOrderID());
    slTrigger = other.slTrigger;
    tpTrigger = other.tpTrigger;
    leverageShort = other.leverageShort;
}

void MarketOperation::updateFromMessage(const MarketOperationMessage& message) {
    // Just the id changes here. The symbol object stays as it was, and it takes setSymbol() to
    // bring the two in line.
    symbolID = message.symbolId;
    if (message.accountId) {
        accountID = *message.accountId;
    }
    orderID = message.orderId;
    if (message.orderType) {
        orderType = *message.orderType;
    }
    if (message.operationType) {
        operationType = *message.operationType;
    }
    if (message.createdDate) {
        createdDate = dateFromMilliseconds(*message.createdDate);
    }
    if (message.amount) {
        setAmount(OperationTicks::numberFromMessage(*message.amount));
    }
    if (message.price) {
        setPrice(OperationTicks::numberFromMessage(*message.price));
    }
    if (message.clientPanelID) {
        clientPanelID = *message.clientPanelID;
    }
    if (message.productType) {
        productType = *message.productType;
    }
    if (message.extOrderId) {
        setExtOrderID(message.extOrderId);
    }
}

std::string MarketOperation::amountText(bool unsignedText, const std::optional<std::string>& locale,
                                        bool keepGroupingSeparator) const {
    std::optional<std::string> text;
    if (symbol_) {
        text = OperationTicks::formatQuantity(*symbol_, amount_.doubleValue(), operationType, unsignedText,
                                              locale);
    }
    // Reached without a symbol, or when the quantity formatter returns no text.
    if (!text) {
        // The decimal's own text is not localized: its "." is the decimal
        // separator even where the locale groups with "." (de_DE), so no
        // grouping separator is taken out of it.
        return amount_.description();
    }
    // Without a locale there is no separator to look up, so the text keeps its grouping even when
    // the caller asked for none.
    if (!keepGroupingSeparator && locale) {
        removeAll(*text, groupingSeparator(*locale));
    }
    return *text;
}

std::optional<Decimal> MarketOperation::stopLossOffsetTicks() const { return std::nullopt; }

std::optional<Decimal> MarketOperation::takeProfitOffsetTicks() const { return std::nullopt; }

// Absolute types return the stored value as it is; other types treat it as a tick offset. With
// ticks of 0.01 and a price of 100.00, an offset of 50 gives 99.50 for a buy and 100.50 for a
// sell. An operation without a side is computed like a sell.
std::optional<Decimal> MarketOperation::stopLossPriceValue() const {
    if (slPriceType == PriceType::price || slPriceType == PriceType::protectiveAbsolute) {
        return stopLossPrice;
    }
    if (!stopLossPrice) {
        return std::nullopt;
    }
    // Comes before the symbol check because the price of the stop-loss order needs no tick
    // conversion, so it is available without a symbol too.
    if (slPriceType == PriceType::trailingOffset && holdsStopLossOrder()) {
        return stopLossOrderPrice();
    }
    if (!symbol_) {
        return std::nullopt;
    }
    const Decimal ticks = OperationTicks::ticksOfPrice(*symbol_, price_);
    const Decimal moved = isBuy() ? ticks.subtracting(*stopLossPrice) : ticks.adding(*stopLossPrice);
    return OperationTicks::priceOfTicks(*symbol_, moved);
}

std::optional<Decimal> MarketOperation::stopLimitPriceValue() const {
    if (slPriceType == PriceType::price) {
        return slLimitPrice;
    }
    if (!stopLossPrice || !symbol_ || !slLimitPrice) {
        return std::nullopt;
    }
    const Decimal ticks = OperationTicks::ticksOfPrice(*symbol_, price_);
    // The limit lies beyond the stop, so both offsets add up in the same direction: a buy at
    // 100.00 with ticks of 0.01, a stop offset of 50 and a limit offset of 10 gives 99.40.
    const Decimal moved = isBuy() ? ticks.subtracting(*stopLossPrice).subtracting(*slLimitPrice)
                                  : ticks.adding(*stopLossPrice).adding(*slLimitPrice);
    return OperationTicks::priceOfTicks(*symbol_, moved);
}

std::optional<Decimal> MarketOperation::takeProfitPriceValue() const {
    if (tpPriceType == PriceType::price || tpPriceType == PriceType::protectiveAbsolute) {
        return takeProfitPrice;
    }
    if (!takeProfitPrice || !symbol_) {
        return std::nullopt;
    }
    const Decimal ticks = OperationTicks::ticksOfPrice(*symbol_, price_);
    // The mirror image of the stop-loss: profit lies above the price for a buy and below it
    // otherwise, so an offset of 50 ticks of 0.01 from 100.00 gives 100.50 or 99.50.
    const Decimal moved = isBuy() ? ticks.adding(*takeProfitPrice) : ticks.subtracting(*takeProfitPrice);
    return OperationTicks::priceOfTicks(*symbol_, moved);
}

std::shared_ptr<const AssetType> MarketOperation::operationAsset(bool counterSide) const {
    if (account && account->accountType == AccountType::multiAsset) {
        if (!symbol_ || !symbol_->instrument()) {
            return nullptr;
        }
        const auto context = TradingContext::of(symbol_.get());
        const Instrument& instrument = *symbol_->instrument();
        // The counterSide flag matters just for a buy; any other operation gets the quote asset
        // either way.
        return isBuy() && !counterSide ? context->baseAsset(instrument) : context->quoteAsset(instrument);
    }
    if (!account) {
        return nullptr;
    }
    const auto primary = OperationAssets::primaryAssetAccount(*account);
    return primary ? primary->assetType : nullptr;
}

// Quantity 2 at price 50 with multiplier 10 has a counter value of 1000. The base quantity is 2
// for a contract-like instrument and 20 for others. A buy gets the base side and gives the counter
// value; a sell is the reverse.
void MarketOperation::fillBoughtSold() {
    if (!symbol_ || !symbol_->instrument() || !amountDouble_) {
        return;
    }
    const Instrument& instrument = *symbol_->instrument();
    const double quantity = *amountDouble_;
    // With no price known, the counter value becomes 0 while the base quantity is still filled.
    const double priceValue = priceDouble_.value_or(0.0);
    const double multiplier = OperationTicks::contractMultiplierDouble(*symbol_);
    const double baseQuantity = isContractLike(instrument.type) ? quantity : quantity * multiplier;
    const double counterValue = priceValue * quantity * multiplier;
    // Texts given earlier would win over the numbers in bought() and sold(), so they are dropped
    // once fresh numbers are computed.
    extras_.set(&Extras::givenBought, std::nullopt);
    extras_.set(&Extras::givenSold, std::nullopt);
    if (isBuy()) {
        boughtSoldFill_ = BoughtSoldFill::buy;
        boughtRealValue = baseQuantity;
        soldRealValue = counterValue;
        return;
    }
    boughtRealValue = counterValue;
    if (isSell()) {
        boughtSoldFill_ = BoughtSoldFill::sell;
        soldRealValue = baseQuantity;
    } else {
        // soldRealValue keeps its former value here; boughtSoldText() does not read it for this
        // state and returns an empty sold text.
        boughtSoldFill_ = BoughtSoldFill::sideless;
    }
}

std::string MarketOperation::bought() const {
    const auto* extras = extras_.find();
    return extras && extras->givenBought ? *extras->givenBought : boughtSoldText(true);
}

std::string MarketOperation::sold() const {
    const auto* extras = extras_.find();
    return extras && extras->givenSold ? *extras->givenSold : boughtSoldText(false);
}

// Both texts are set together, and an empty string counts as given: it is shown instead of text
// made from the numbers.
void MarketOperation::setBoughtSoldTexts(std::string bought, std::string sold) {
    Extras& extras = extras_.edit();
    extras.givenBought = std::move(bought);
    extras.givenSold = std::move(sold);
}

std::string MarketOperation::boughtSoldText(bool boughtSide) const {
    // The symbol is checked again because it may have been replaced or cleared since the fill.
    // Units and precisions come from the symbol held now, the numbers from the last fill.
    if (boughtSoldFill_ == BoughtSoldFill::none || !symbol_ || !symbol_->instrument()) {
        return {};
    }
    const Instrument& instrument = *symbol_->instrument();
    const bool contractLike = isContractLike(instrument.type);
    // Base quantities show decimals for forex alone; for other types the precision is 0.
    const int basePrecision = instrument.type == KXInstrumentType::forex ? instrument.baseAssetPrecision : 0;
    const int quotePrecision = instrument.quoteAssetPrecision;
    // The base side: a quantity of contracts, bets, securities or the base
    // currency, in the side's own words.
    auto baseText = [&](double value) {
        std::string unit;
        if (contractLike) {
            unit = instrument.type == KXInstrumentType::spteadbet
                       ? LanguageSwitch::localizedString("Instrument.Spreadbet.bet",
                                                         boughtSide ? "BETS" : "SOLD")
                       : LanguageSwitch::localizedString("Instrument.Futures.contract", "CONTRACT");
        } else if (instrument.type == KXInstrumentType::forex && !instrument.exp1.empty()) {
            unit = instrument.exp1;
        } else if (instrument.type == KXInstrumentType::corporate) {
            unit = LanguageSwitch::localizedString("Instrument.Corporate.securities", "SECURITIES");
        } else {
            // Also serves forex instruments whose exp1 is empty, so the number still gets a unit.
            unit = instrument.name;
        }
        return NumberFormatting::formatLocalized(basePrecision, basePrecision, value) + " " + unit;
    };
    // The counter side: the value in the quote currency.
    auto counterText = [&](double value) {
        std::string text = NumberFormatting::formatLocalized(quotePrecision, quotePrecision, value);
        // Without a currency name the number stands alone, with no trailing space.
        if (!instrument.exp2.empty()) {
            text += " " + instrument.exp2;
        }
        return text;
    };
    // Chooses by the side stored at fill time, not the current operationType, so that each number
    // is paired with the unit it was computed for.
    switch (boughtSoldFill_) {
    case BoughtSoldFill::buy: return boughtSide ? baseText(boughtRealValue) : counterText(soldRealValue);
    case BoughtSoldFill::sell: return boughtSide ? counterText(boughtRealValue) : baseText(soldRealValue);
    case BoughtSoldFill::sideless: return boughtSide ? counterText(boughtRealValue) : std::string();
    case BoughtSoldFill::none: break;
    }
    return {};
}

} // namespace quantelo
